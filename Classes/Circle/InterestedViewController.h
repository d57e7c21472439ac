#pragma once
// A list of doctors: those the circle suggests (type "1", "您可能感兴趣的人") or those who
// looked at the doctor's profile ("TA看了我的个人资料"). So far the titled screen of its type.

#include <string>

#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Tool/BasicViewController.h"

class InterestedViewController : public BasicViewController {
 public:
  const std::string& type() const { return type_; }
  // Set before the screen is shown.
  void setType(std::string type) { type_ = std::move(type); }

  void viewDidLoad() override {
    BasicViewController::viewDidLoad();
    setTitle(type_ == CircleKeys::kInterestedType ? CircleTexts::kInterestedTitle : CircleTexts::kVisitorsTitle);
  }

 private:
  std::string type_;
};
