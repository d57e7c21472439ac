#include "Clinic/ReservationPlusInfoEditViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/WebView.h"

namespace {

namespace ordersTexts = ClinicTexts::Orders;

std::shared_ptr<ui::Button> decisionButton(const char* title, const ui::Color& color) {
  auto button = ui::Button::create();
  button->setTitle(std::string(title));
  button->setTitleColor(ui::Color::whiteColor());
  button->setBackgroundColor(color);
  return button;
}

}  // namespace

bool ReservationPlusInfoEditViewController::waiting() const { return model().stateImageUrl == ordersTexts::kWaitSure; }

void ReservationPlusInfoEditViewController::viewDidLoad() {
  ReservationOrderPage::viewDidLoad();
  const bool isWaiting = waiting();
  leftButton_ =
      decisionButton(isWaiting ? ordersTexts::kRefuse : ordersTexts::kConfirmVisit, ui::Color::rgb255(153, 153, 153));
  rightButton_ =
      decisionButton(isWaiting ? ordersTexts::kAgree : ordersTexts::kNoShow, ui::Color::rgb255(59, 179, 235));
  auto self = selfAs<ReservationPlusInfoEditViewController>();
  leftButton_->addTarget(self, &ReservationPlusInfoEditViewController::onclickLeftButton, ui::Control::TouchUpInside);
  rightButton_->addTarget(self, &ReservationPlusInfoEditViewController::onclickRightButton, ui::Control::TouchUpInside);
  view()->addSubview(leftButton_);
  view()->addSubview(rightButton_);
}

void ReservationPlusInfoEditViewController::viewDidLayoutSubviews() {
  ReservationOrderPage::viewDidLayoutSubviews();
  if (!leftButton_) return;
  const ui::Rect bounds = view()->bounds();
  const double half = bounds.width() / 2;
  leftButton_->setFrame({0, bounds.height() - kButtonHeight, half, kButtonHeight});
  rightButton_->setFrame({half, bounds.height() - kButtonHeight, bounds.width() - half, kButtonHeight});
}

void ReservationPlusInfoEditViewController::onclickLeftButton() { decide(waiting() ? "2" : "3"); }

void ReservationPlusInfoEditViewController::onclickRightButton() { decide(waiting() ? "1" : "4"); }

void ReservationPlusInfoEditViewController::setButtonsEnabled(bool enabled) {
  leftButton_->setEnabled(enabled);
  rightButton_->setEnabled(enabled);
}

void ReservationPlusInfoEditViewController::decide(const std::string& code) {
  setButtonsEnabled(false);
  auto weak = weakSelf<ReservationPlusInfoEditViewController>();
  ClinicApi::orderDecision(model().reservationId, code, [weak](const ApiAnswer<base::Value>& answer) {
    auto page = weak.lock();
    if (page && ScreenMessage::showNotAcceptedQuietly(answer)) {
      page->setButtonsEnabled(true);
      return;
    }
    if (!answer.isAccepted()) return;
    if (auto navigation = page ? page->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
    // The order lists reload even when the doctor left the page before the decision was taken:
    // otherwise they keep the order as it was and it could be decided twice.
    base::NotificationCenter::defaultCenter().post(ClinicKeys::kReloadReservation);
  });
}

void ReservationPlusInfoEditViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
