#pragma once
// "问题广场", the introduction of the question-area service that My clinic opens with its
// row's state. The set button takes a certified doctor or expert to the push settings
// (unless the service is not open to them) and everybody else toward certification.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/AlertViewDelegate.h"

namespace ui {
class TextView;
}

class QuestionAreaSettingViewController : public BasicViewController, public ui::AlertViewDelegate {
 public:
  // The state of the question-area row of My clinic: "已开通", "未开通" or "不可开通".
  void setState(std::string state) { state_ = std::move(state); }
  const std::string& state() const { return state_; }

  void viewDidLoad() override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void onclickSetButton();
  void onclickCancelButton() {}
  void showCertificationAlert(int tag);

  std::string state_;
  std::shared_ptr<ui::TextView> textView_;
};
