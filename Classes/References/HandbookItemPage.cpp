/*
 * Loads an item's web page and, independently, asks the server whether the doctor has collected
 * it. The collect button appears only once that state reply arrives, and from then on the web
 * view's callbacks switch it off and on with the page's loading. A visitor's tap opens the log-in
 * and sets needState_, which makes viewWillAppear() ask for the state again. A doctor's tap sends
 * a toggle, and the code in the reply decides the picture, the message and whether the page
 * closes.
 */
#include "References/HandbookItemPage.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "References/ReferencesApi.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace referencesKeys = ReferencesKeys;
namespace itemPageTexts = ReferencesTexts::ItemPage;

// Captures no page, so the message is taken down after half a second even if the page has been
// closed by then.
void hideLater() {
  base::dispatch::after(HandbookItemPageBase::kMessageSeconds, [] { HudHelper::hideHUD(); });
}

void showPicture(ui::Button& button, bool collected) {
  button.setBackgroundImage(
      ui::Image::named(collected ? referencesKeys::kCollectSelected : referencesKeys::kCollectNormal));
  button.setAccessibilityLabel(collected ? itemPageTexts::kCollected : itemPageTexts::kCollect);
}

}  // namespace

void HandbookItemPageBase::viewDidLoad() {
  WebPageViewController::viewDidLoad();
  needState_ = false;
  loadPage(itemUrl(), kPageTimeout);
  renewUserID();
  getState();
}

// Also runs on the first appearance, where needState_ is still false, so the state request of
// viewDidLoad() is not doubled. After a log-in the flag is cleared before asking, so one log-in
// causes one request. A visitor who comes back without logging in still has \"0\" and keeps the
// flag for the next time.
void HandbookItemPageBase::viewWillAppear(bool animated) {
  WebPageViewController::viewWillAppear(animated);
  renewUserID();
  // A doctor is any id but "0", however short.
  if (needState_ && userID_ != "0") {
    needState_ = false;
    getState();
  }
}

void HandbookItemPageBase::renewUserID() {
  const std::string& pid = DoctorInfo::doctorInfo().pid;
  userID_ = pid.empty() ? std::string("0") : pid;
}

void HandbookItemPageBase::getState() {
  auto weak = weakSelf<HandbookItemPageBase>();
  ReferencesApi::itemState(itemId(), itemChannel(), userID_, [weak](const ApiAnswer<StateModel>& answer) {
    auto self = weak.lock();
    // A failed request leaves the navigation bar as it is, so on a first failure there is no
    // collect button.
    if (!self || answer.isFailed()) return;
    // A refused reply keeps the last known state, false at first, and still installs the button.
    if (answer.isAccepted()) self->collected_ = answer.value().iscollection;
    self->installButton(self->collected_);
  });
}

void HandbookItemPageBase::installButton(bool collected) {
  auto button = UIBarButtonItemZV::buttonWithNorImage(
      collected ? referencesKeys::kCollectSelected : referencesKeys::kCollectNormal,
      collected ? referencesKeys::kCollectSelectedPressed : referencesKeys::kCollectNormalPressed,
      selfAs<HandbookItemPageBase>(), &HandbookItemPageBase::collectAction);
  button->setAccessibilityLabel(collected ? itemPageTexts::kCollected : itemPageTexts::kCollect);
  // Held weakly, as the bar item's custom view keeps the button alive; installing another one
  // replaces it in the bar.
  collectButton_ = button;
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

// Does nothing while no state reply has installed an item yet.
void HandbookItemPageBase::setRightItemEnabled(bool enabled) {
  if (auto item = navigationItem()->rightBarButtonItem()) item->setEnabled(enabled);
}

void HandbookItemPageBase::webViewDidStartLoad(ui::WebView&) {
  setRightItemEnabled(false);
  addLoading();
}

void HandbookItemPageBase::webViewDidFinishLoad(ui::WebView&) {
  setRightItemEnabled(true);
  removeLoading();
}

void HandbookItemPageBase::didFailLoadWithError(ui::WebView& webView, const net::Error& error) {
  removeLoading();
  WebPageViewController::didFailLoadWithError(webView, error);
  setRightItemEnabled(false);
}

void HandbookItemPageBase::collectAction(ui::Button& sender) {
  // Read afresh rather than from userID_, which is renewed only when the page loads or appears.
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (pid.empty() || pid == "0") {
    needState_ = true;
    presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
    return;
  }
  // Stays disabled until the reply, which keeps a second tap from sending another toggle; the
  // reply enables it again whatever its outcome.
  sender.setEnabled(false);
  std::weak_ptr<ui::Button> button = sender.selfAs<ui::Button>();
  auto weak = weakSelf<HandbookItemPageBase>();
  // Fetched now because the reply may arrive after the page is gone, and the event is still sent
  // then.
  const char* event = collectEvent();
  ReferencesApi::collectionToggle(
      itemId(), itemChannel(), pid, [weak, button, event](const ApiAnswer<ReferencesApi::Outcome>& answer) {
        auto tapped = button.lock();
        if (tapped) tapped->setEnabled(true);
        // The server answers one request for both directions: code 0 means the item was added, 2
        // that it was removed. Any other code, like a failed or refused reply, shows the error and
        // leaves the picture alone.
        const bool added = answer.isAccepted() && answer.value().code == 0;
        const bool removed = answer.isAccepted() && answer.value().code == 2;
        if (!added && !removed) {
          HudHelper::showError(itemPageTexts::kRequestFailed);
          return hideLater();
        }
        if (added) services::Analytics::shared()->event(event);
        if (tapped) showPicture(*tapped, added);
        HudHelper::showSuccess(answer.value().msg);
        if (added) return hideLater();
        // A removal may close the page, so that waits until its message has been shown.
        base::dispatch::after(kMessageSeconds, [weak] {
          HudHelper::hideHUD();
          if (auto self = weak.lock()) self->settleRemoval();
        });
      });
}

// The order of the tests matters: handBack() runs the opener's block, so it is called only for the
// collections' flag. Without a block it returns false and the page stays open.
void HandbookItemPageBase::settleRemoval() {
  if (flag_ != referencesKeys::kCollectedListFlag || !handBack()) return;
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
