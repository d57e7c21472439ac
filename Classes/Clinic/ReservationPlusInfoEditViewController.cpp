/*
 * Puts two decision buttons at the foot of an order's page and sends the decision tapped. Both
 * taps end in decide, which switches the buttons off and hands the request to KeptSends under a
 * key made from the order number. An accepted answer pops the page and posts the reload
 * notification; a refusal switches the buttons on again. The same key ties the page's opening and
 * closing to that send: offerKept looks for an earlier one of unknown fate, and viewWillDisappear
 * drops one that is merely kept.
 */
#include "Clinic/ReservationPlusInfoEditViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/OrderDecisions.h"
#include "Tool/KeptSends.h"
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

// The picture name that ReservationPlusListModel::stateImage chose doubles as the order's state
// here, so a change to that choice also changes what both buttons do.
bool ReservationPlusInfoEditViewController::waiting() const { return model().stateImageUrl == ordersTexts::kWaitSure; }

void ReservationPlusInfoEditViewController::viewDidLoad() {
  ReservationOrderPage::viewDidLoad();
  // The captions are chosen once, here, so the model must be set before the view loads; the codes
  // are chosen again at each tap.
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
  offerKept();
}

void ReservationPlusInfoEditViewController::viewDidLayoutSubviews() {
  ReservationOrderPage::viewDidLayoutSubviews();
  // A layout pass that comes before viewDidLoad has made the buttons has nothing to place.
  if (!leftButton_) return;
  const ui::Rect bounds = view()->bounds();
  const double half = bounds.width() / 2;
  leftButton_->setFrame({0, bounds.height() - kButtonHeight, half, kButtonHeight});
  // The right button takes whatever width the left one leaves, so the two always fill the row: 375
  // points give 187.5 each.
  rightButton_->setFrame({half, bounds.height() - kButtonHeight, bounds.width() - half, kButtonHeight});
}

// The code must follow the same waiting() test as the caption in viewDidLoad, or a button would
// send something other than what it says.
void ReservationPlusInfoEditViewController::onclickLeftButton() { decide(waiting() ? "2" : "3"); }

void ReservationPlusInfoEditViewController::onclickRightButton() { decide(waiting() ? "1" : "4"); }

void ReservationPlusInfoEditViewController::setButtonsEnabled(bool enabled) {
  leftButton_->setEnabled(enabled);
  rightButton_->setEnabled(enabled);
}

void ReservationPlusInfoEditViewController::decide(const std::string& code) {
  // Switched off before the request starts, so a quick second tap cannot reach decide; the
  // callbacks below have to switch the buttons on again if the page stays.
  setButtonsEnabled(false);
  auto weak = weakSelf<ReservationPlusInfoEditViewController>();
  static constexpr KeptSends::Words kWords{ordersTexts::kNotKeptFull, ordersTexts::kNotKeptLasting,
                                           ordersTexts::kNotKeptNotNow, ordersTexts::kFateUnknown,
                                           ordersTexts::kAskAgain,     ordersTexts::kCancel,
                                           ordersTexts::kSendAgain};
  // Copied out of the model because the callbacks may run after the page is gone; they hold this
  // text and a weak pointer, never the page itself.
  const std::string orderId = model().reservationId;
  // Every decision on the order is the same send: after one whose answer never came, either
  // button asks first.
  KeptSends::sendRequest<base::Value>(
      OrderDecisions::keyOf(orderId), orderId, OrderDecisions::fieldsOf(code), kWords,
      [orderId, code](ApiDone<base::Value> done) { ClinicApi::orderDecision(orderId, code, std::move(done)); },
      [weak](const ApiAnswer<base::Value>& answer) {
        // With the page gone a refusal ends here unseen, while an acceptance still goes on to the
        // notification below.
        auto page = weak.lock();
        if (!answer.isAccepted()) {
          if (!page) return;
          page->setButtonsEnabled(true);
          // No answer was told that its fate is unknown.
          if (sendFateOf(answer) == SendFate::NotTaken) ScreenMessage::showNotAcceptedQuietly(answer);
          return;
        }
        if (auto navigation = page ? page->navigationController() : nullptr) navigation->popViewControllerAnimated(true);
        // The order lists reload even when the doctor left the page before the decision was taken:
        // otherwise they keep the order as it was and it could be decided twice.
        base::NotificationCenter::defaultCenter().post(ClinicKeys::kReloadReservation);
      },
      [weak] {
        if (auto page = weak.lock()) page->setButtonsEnabled(true);
      },
      OrderDecisions::lookup(orderId));
}

void ReservationPlusInfoEditViewController::offerKept() {
  auto weak = weakSelf<ReservationPlusInfoEditViewController>();
  KeptSends::offer(OrderDecisions::keyOf(model().reservationId), OrderDecisions::lookup(model().reservationId),
                   [weak](std::optional<KeptSends::Offer> offer) {
                     // The message needs both a page that still exists and an offer marked as
                     // possibly sent; a send that certainly stayed behind is not mentioned.
                     if (weak.lock() && offer && offer->mayBeSent) ScreenMessage::showMessage(ordersTexts::kMayBeSent);
                   });
}

void ReservationPlusInfoEditViewController::viewWillDisappear(bool animated) {
  ReservationOrderPage::viewWillDisappear(animated);
  // A decision has no words of his to keep: one that did not go out, or that the service
  // refused, goes with the page.
  const std::string key = OrderDecisions::keyOf(model().reservationId);
  const std::optional<KeptSends::Send> kept = KeptSends::find(key);
  // Only the Kept stage is dropped. A send in another stage is left stored, so offerKept can still
  // find it when the order is opened again.
  if (kept && kept->stage == KeptSends::Stage::Kept) KeptSends::drop(key);
}

void ReservationPlusInfoEditViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
