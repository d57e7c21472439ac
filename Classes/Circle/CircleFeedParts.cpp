/*
 * Holds the steps two feeds would otherwise repeat around their tables: merging pages, covering a
 * view while it loads, flashing short messages and opening the friend request. Deletions travel by
 * notification: one function posts the id, the other subscribes a list to it, and both must use
 * the same name and key. The overlay is the one part with state of its own, and that state is just
 * whether its view exists. The rest are free functions working on what the caller passes in.
 */
#include "Circle/CircleFeedParts.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Contacts/ContactsScreens.h"
#include "Tool/BasicFunctions.h"
#include "Tool/BasicViewController.h"
#include "Tool/HudHelper.h"
#include "Tool/ListPaging.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Reachability.h"
#include "base/Text.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace CircleFeed {

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr double kBoxSide = 80;
constexpr double kBoxLift = 100;
constexpr double kBoxAlpha = 0.7;
constexpr double kBoxCorner = 6;
constexpr double kPlaceholderHeight = 0.6;
}  // namespace

std::size_t merge(ListPaging& paging, std::vector<RelaNameMode>& list, const std::vector<RelaNameMode>& page,
                  bool firstPage) {
  if (firstPage) list.clear();
  paging.appendNew(list, page, [](const RelaNameMode& post) { return post.id; });
  // Counts what the server sent, not what was added: a page of 10 posts with 3 listed already
  // still gives 10, so a caller can tell an empty page from one full of repeats.
  return page.size();
}

void tellDeleted(const std::string& id) {
  base::NotificationCenter::defaultCenter().post(circleKeys::kPostDeletedNotification, nullptr,
                                                 {{circleKeys::kPostDeletedIdKey, id}});
}

// The observer is registered under `owner`, held weakly, so subscribing does not keep a list's
// screen alive. `drop` is moved into the callback and must itself hold nothing that would.
void whenDeleted(const std::weak_ptr<void>& owner, std::function<void(const std::string& id)> drop) {
  base::NotificationCenter::defaultCenter().addObserver(
      owner, circleKeys::kPostDeletedNotification,
      [drop = std::move(drop)](const base::Notification& note) {
        drop(base::stringMember(note.userInfo, circleKeys::kPostDeletedIdKey));
      });
}

void LoadingOverlay::add(ui::View& view) {
  // A second add is ignored even for another view; call remove() first to move the overlay.
  if (backView_) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  backView_ = ui::View::create(view.bounds());
  backView_->setBackgroundColor(ui::Color::clearColor());
  backView_->setTag(circleKeys::kLoadingOverlayTag);
  // Placed by the screen, not by `view`: on a 320 by 568 screen the box starts at (120, 184), so
  // its centre lies 60 points above the middle.
  auto box = ui::View::create({screen.width() / 2 - kBoxSide / 2, screen.height() / 2 - kBoxLift, kBoxSide, kBoxSide});
  box->setBackgroundColor(ui::Color::blackColor());
  box->setAlpha(kBoxAlpha);
  box->setCornerRadius(kBoxCorner);
  box->setClipsToBounds(true);
  auto spinner = ui::ActivityIndicatorView::create(ui::ActivityIndicatorView::Style::WhiteLarge);
  spinner->setFrame({0, 0, kBoxSide, kBoxSide});
  spinner->setColor(ui::Color::whiteColor());
  spinner->startAnimating();
  box->addSubview(spinner);
  backView_->addSubview(box);
  view.addSubview(backView_);
}

void LoadingOverlay::remove() {
  if (!backView_) return;
  backView_->removeFromSuperview();
  // Dropping the pointer is what makes isShown() false and lets the next add() build a new
  // overlay.
  backView_.reset();
}

std::shared_ptr<ui::View> makeErrorView(const std::shared_ptr<ui::View>& view) {
  return BasicViewController::noDataView(view, kPlaceholderHeight, ToolTexts::Basic::kNoDataText);
}

bool isReachable() {
  const auto status = base::Reachability::shared().currentStatus();
  return status == base::Reachability::Status::reachableViaWiFi ||
         status == base::Reachability::Status::reachableViaWWAN;
}

void showNoNetwork() {
  HudHelper::showError(circleTexts::kNoNetwork);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

namespace {
void showBrief(const char* text) {
  HudHelper::showSuccess(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}
}  // namespace

void showEndOfList() { showBrief(circleTexts::kEndOfList); }

void showNoMoreComments() { showBrief(circleTexts::kNoMoreComments); }

void endRefreshing(ui::TableView& table) {
  // Header and footer are tested one by one, since a table may have just one of them or neither.
  if (auto header = table.refreshHeader()) header->endRefreshing();
  if (auto footer = table.refreshFooter()) footer->endRefreshing();
}

void showDeleteFailed(const ApiAnswer<bool>& answer) {
  // A failed request ends here, so the alert below appears only when an answer did come back.
  if (answer.isFailed()) return showNoNetwork();
  ScreenMessage::showMessage(circleTexts::kDeleteFailed)->setTag(circleKeys::kDeleteFailedAlertTag);
}

bool isServerId(const std::string& id) {
  constexpr std::size_t kLongestId = 18;
  // The empty test is needed because all_of holds for an empty string. Eighteen digits at most
  // also keep the number within a signed 64-bit integer.
  return !id.empty() && id.size() <= kLongestId &&
         std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Asking a doctor to be a friend ----

bool isRelated(const std::string& relation) {
  // Friends (2), asked already (3) or asking (4).
  constexpr int kFirstRelated = 2;
  constexpr int kLastRelated = 4;
  // Both ends count: "2" and "4" give true, "1" and "5" false.
  const int value = base::intValue(relation);
  return value >= kFirstRelated && value <= kLastRelated;
}

void presentLogin(ui::ViewController& screen) {
  screen.presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

bool askFriend(ui::ViewController& screen, const std::string& userid) {
  constexpr int kNobodySignedIn = 0;
  // The visitor test comes before the navigation test, so a visitor gets the log-in even on a
  // screen without a navigation stack. False therefore means either case.
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) {
    presentLogin(screen);
    return false;
  }
  auto navigation = screen.navigationController();
  if (!navigation) return false;
  navigation->pushViewController(ContactsScreens::inputAuth(userid), true);
  return true;
}

// The notices.
void showNoMoreNotices() { showBrief(circleTexts::kNoMoreNotices); }

}  // namespace CircleFeed
