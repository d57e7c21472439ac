#pragma once
// "添加分组": a new patient group, named as typed. A blank name or one with an emoji is
// refused before anything is sent; a second save while the first is on its way sends nothing.

#include <memory>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

class PlaceholderTextView;

class AddPatientGroupViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

 private:
  void RightDown();
  void endEditingEverywhere();
  void saved(const ApiAnswer<std::monostate>& answer);

  std::shared_ptr<PlaceholderTextView> textView_;
  bool saving_ = false;
};
