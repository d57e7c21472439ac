#pragma once
// A colleague's name card ("详细资料"): so far the colleague's name; the contacts subsystem
// brings the details it loads and the send-message button. Made, given its model, then
// pushed.

#include <memory>

#include "Contacts/FriendModel.h"
#include "Tool/BasicViewController.h"

class NameCardInfoViewController : public BasicViewController {
 public:
  static constexpr const char* kTitle = "详细资料";

  const FriendModel& model() const { return model_; }
  void setModel(FriendModel model) { model_ = std::move(model); }

  void viewDidLoad() override;

 private:
  FriendModel model_;
};
