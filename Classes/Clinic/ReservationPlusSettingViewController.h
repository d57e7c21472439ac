#pragma once
// "预约加号": the introduction of the appointment-slot service to a doctor who does not have
// it. The apply button leads a certified doctor to the application, or to the rule message
// when the service is not open to them ("不可开通"); anyone else is asked to certify first.

#include <memory>

#include "Clinic/ServiceIntroductionPage.h"
#include "ui/AlertViewDelegate.h"

namespace ui {
class Button;
class TextView;
}  // namespace ui

class ReservationPlusSettingViewController : public ServiceIntroductionPage, public ui::AlertViewDelegate {
 public:
  static constexpr double kLineSpacing = 5;

  ReservationPlusSettingViewController();

  std::shared_ptr<ui::TextView> textView() const { return textView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void onclickApplyForButton();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // Nothing for an empty text.
  void showMessage(const std::string& text);

 private:
  void showCertifyAlert(int tag);

  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Button> applyButton_;
};
