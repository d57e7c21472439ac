#pragma once
// The introduction of a clinic service to a doctor who does not have it: the service's text
// and the apply button. The button leads a certified doctor or expert to the service's
// application, or, when My clinic handed the state "不可开通", to the message that the
// service is not open to them; anyone else is asked to certify first (alert tag 100 while
// the certification is under review, 1101 for an expert not yet verified, 101 otherwise).

#include <memory>
#include <string>
#include <utility>

#include "Tool/BasicViewController.h"
#include "ui/AlertViewDelegate.h"

namespace ui {
class Button;
class TextView;
}  // namespace ui

class ServiceIntroductionPage : public BasicViewController, public ui::AlertViewDelegate {
 public:
  static constexpr double kLineSpacing = 5;

  // The state label My clinic hands the page ("未开通" or "不可开通").
  const std::string& state() const { return state_; }
  void setState(std::string state) { state_ = std::move(state); }
  std::shared_ptr<ui::TextView> textView() const { return textView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void onclickApplyForButton();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 protected:
  // What sets one service's page apart.
  struct Service {
    std::string title;
    std::string introduction;
    const char* applyEvent;  // reported on every touch of the apply button
  };
  explicit ServiceIntroductionPage(Service service) : service_(std::move(service)) {}

  // The message to a certified doctor of `identity` (DoctorIdenTool's 20 or 30) whom the
  // service is not open to.
  virtual std::string notQualifiedMessage(int identity) const = 0;
  // A new application form of the service.
  virtual std::shared_ptr<ui::ViewController> applicationPage() const = 0;

 private:
  void showCertifyAlert(int tag);
  void push(const std::shared_ptr<ui::ViewController>& page);

  Service service_;
  std::string state_;
  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Button> applyButton_;
};
