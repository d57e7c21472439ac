/*
 * Fills one grouped table with a feed's notices and sends a tapped one on to its screen. Two
 * requests feed the same dataArray_: requestConnection for the new notices, btnClick for pages of
 * earlier ones; both answers append, so what is already listed keeps its place. They share
 * loading_, set before asking and cleared by the answer, so at most one is under way. The number
 * must be set before viewDidLoad, which picks the title by it and sends the first request. The
 * callbacks hold the screen weakly; an answer that comes after it is gone is dropped.
 */
#include "Circle/NotificationViewController.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Circle/BoolEstance.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleFriends.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Circle/FalseReDetailViewController.h"
#include "Circle/InterestedViewController.h"
#include "Circle/NotificationTableViewCell.h"
#include "Circle/RelaNameDetailViewController.h"
#include "Contacts/ContactsScreens.h"
#include "Tool/ToolTexts.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
// The values are the sections' order in the table. The code below tests only for kNotices and
// takes whatever else for the earlier-notices row.
enum Section { kNotices = 0, kOlder = 1 };
// The height of the row and of the button laid in it: one value, so that the button fills the row.
constexpr double kOlderRowHeight = 40;
// Practically no header: a grouped table takes 0 for its default.
constexpr double kNoHeader = 1e-7;
constexpr double kFooter = 16;
constexpr double kEmptyViewRatio = 0.6;
constexpr const char* kOlderRowIdentifier = "cell";
constexpr const char* kGrey = "#666666";
constexpr int kNobodySignedIn = 0;
constexpr const char* kFriendFlag = "1";
}  // namespace

// Whatever number is not kAnonymousNotices counts as the real-name list; the title, the feed, the
// author buttons and the detail screen all follow from this one test.
bool NotificationViewController::isRealName() const { return number_ != circleKeys::kAnonymousNotices; }

CircleApi::Feed NotificationViewController::feed() const {
  return isRealName() ? CircleApi::Feed::RealName : CircleApi::Feed::Anonymous;
}

void NotificationViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  myTableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  myTableView_->setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95, 1));
  // The table gets weak pointers only: the screen owns the table, and a strong pointer back would
  // keep both alive for good.
  auto self = selfAs<NotificationViewController>();
  myTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  myTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(myTableView_);
  setTitle(isRealName() ? circleTexts::kRealNameNoticesTitle : circleTexts::kAnonymousNoticesTitle);
  // The flag lives in a shared object and serves one opening: a screen that finds it set asks for
  // the new notices and clears it, so the next one starts with the earlier notices unless the flag
  // is set again.
  auto flags = BoolEstance::sharedInstance();
  if (flags->isNotDideSelect()) {
    requestConnection();
    flags->setIsNotDideSelect(false);
  } else {
    btnClick();
  }
}

void NotificationViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The bounds viewDidLoad saw need not be the final ones, so each layout fits the table anew;
  // before viewDidLoad has made it there is nothing to fit.
  if (myTableView_) myTableView_->setFrame(view()->bounds());
}

void NotificationViewController::requestConnection() {
  if (loading_) return;
  loading_ = true;
  addLoading();
  auto weak = weakSelf<NotificationViewController>();
  CircleApi::messageList(feed(), [weak](const ApiAnswer<std::vector<NOTInformation>>& answer) {
    if (auto screen = weak.lock()) screen->newNoticesAnswered(answer);
  });
}

void NotificationViewController::newNoticesAnswered(const ApiAnswer<std::vector<NOTInformation>>& answer) {
  // Cleared before the early return, so that a refused answer does not leave the earlier-notices
  // row dead.
  loading_ = false;
  removeLoading();
  if (!answer.isAccepted()) return;
  // The new notices are no page of the earlier ones: paging_ is left alone, and the next btnClick
  // asks for the page it would have asked for anyway.
  dataArray_.insert(dataArray_.end(), answer.value().begin(), answer.value().end());
  myTableView_->reloadData();
  if (dataArray_.empty()) showEmptyView();
}

void NotificationViewController::btnClick() {
  // A second tap before the page came would ask for the same page again.
  if (loading_) return;
  loading_ = true;
  services::Analytics::shared()->event(circleKeys::kOlderNoticesEvent);
  addLoading();
  auto weak = weakSelf<NotificationViewController>();
  // The request travels with the callback, so that paging_ can tell which page the answer belongs
  // to.
  const ListPaging::Request request = paging_.next();
  // The flag goes in negated: a screen opened from the own circle menu (true) sends false.
  CircleApi::myMessage(feed(), request.page, !notificationUnread_,
                       [weak, request](const ApiAnswer<std::vector<NOTInformation>>& answer) {
                         if (auto screen = weak.lock()) screen->olderNoticesAnswered(request, answer);
                       });
}

void NotificationViewController::olderNoticesAnswered(const ListPaging::Request& request,
                                                      const ApiAnswer<std::vector<NOTInformation>>& answer) {
  loading_ = false;
  removeLoading();
  // arrived comes first in the test, so paging_ hears of a refused answer too. In either case took
  // is not reached and the list stays as it was.
  if (!paging_.arrived(request) || !answer.isAccepted()) return;
  const auto& page = answer.value();
  dataArray_.insert(dataArray_.end(), page.begin(), page.end());
  // Tests the whole list, not the page: with 12 notices listed, an empty page leaves them standing
  // and only tells the user that there are no more.
  if (dataArray_.empty()) return showEmptyView();
  if (page.empty()) CircleFeed::showNoMoreNotices();
  // An empty page still moves on: the next tap asks for the page after it.
  paging_.took(request, !page.empty());
  myTableView_->reloadData();
}

void NotificationViewController::showEmptyView() {
  myTableView_->setHidden(true);
  // Made once and kept; a later empty answer finds it in place.
  if (!emptyView_) emptyView_ = noDataView(view(), kEmptyViewRatio, ToolTexts::Basic::kNoDataText);
}

// ---- The list ----

int NotificationViewController::numberOfRowsInSection(ui::TableView&, int section) {
  // The second section has its one row even while no notice is listed, so the earlier ones can be
  // asked for.
  return section == kNotices ? static_cast<int>(dataArray_.size()) : 1;
}

std::optional<double> NotificationViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == kNotices ? NotificationTableViewCell::kHeight : kOlderRowHeight;
}

std::optional<double> NotificationViewController::heightForHeaderInSection(ui::TableView&, int) { return kNoHeader; }

std::optional<double> NotificationViewController::heightForFooterInSection(ui::TableView&, int) { return kFooter; }

std::shared_ptr<ui::TableViewCell> NotificationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
  if (path.section != kNotices) return olderNoticesRow(table);
  auto cell = NotificationTableViewCell::cellWithTableView(table);
  cell->setNotice(dataArray_[static_cast<std::size_t>(path.row)]);
  // Anonymous rows return here, before the author buttons: a photo or name in that list leads to
  // no author.
  if (!isRealName()) {
    cell->nameLabel()->setTextColor(CircleMeasure::colour(kGrey));
    return cell;
  }
  cell->nameLabel()->setTextColor(CircleMeasure::colour(circleKeys::kAccentColour));
  // The screen owns the table, which holds the row, which holds this callback; a strong pointer to
  // the screen would close the circle.
  auto weak = weakSelf<NotificationViewController>();
  cell->addAuthorButtons([weak](const std::string& userid) {
    if (auto screen = weak.lock()) screen->getFriendList(userid);
  });
  return cell;
}

std::shared_ptr<ui::TableViewCell> NotificationViewController::olderNoticesRow(ui::TableView& table) {
  // Counts each time the table asks for this row, not taps; those are counted in btnClick.
  services::Analytics::shared()->event(circleKeys::kOlderNoticesRowEvent);
  auto cell = table.dequeueReusableCell(kOlderRowIdentifier);
  // A reused row already carries its button and action. Adding them again would stack a second
  // button over the first.
  if (cell) return cell;
  cell = ui::TableViewCell::create(ui::TableViewCell::Style::Value1, kOlderRowIdentifier);
  auto button = ui::Button::create(ui::Button::Type::System,
                                   {0, 0, CircleMeasure::screenWidth(), kOlderRowHeight});
  button->setBackgroundColor(ui::Color::whiteColor());
  button->setTitle(circleTexts::kOlderNotices, ui::Control::Normal);
  button->setTitleColor(CircleMeasure::colour(kGrey), ui::Control::Normal);
  button->setTag(circleKeys::kOlderNoticesTag);
  button->setBackgroundImage(ui::Image::named(circleKeys::kBarHighlightImage), ui::Control::Highlighted);
  auto weak = weakSelf<NotificationViewController>();
  button->addAction(
      [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->btnClick();
      },
      ui::Control::TouchUpInside);
  cell->contentView()->addSubview(button);
  return cell;
}

void NotificationViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Taps on the earlier-notices row belong to its button. The bounds test guards the index into
  // dataArray_ below.
  if (path.section != kNotices || path.row < 0 || static_cast<std::size_t>(path.row) >= dataArray_.size()) return;
  const NOTInformation& notice = dataArray_[static_cast<std::size_t>(path.row)];
  auto navigation = navigationController();
  if (!navigation) return;
  // Tested before the feed, so a profile visit opens the visitors from either list.
  if (notice.isProfileVisit()) {
    auto visitors = AllocDeallocViewController::create<InterestedViewController>();
    visitors->setType(circleKeys::kVisitorsType);
    return navigation->pushViewController(visitors, true);
  }
  RelaNameMode post;
  // Only the id is filled in; the detail screen is handed nothing else of the post.
  post.id = notice.dynamicid;
  if (isRealName()) {
    auto detail = AllocDeallocViewController::create<RelaNameDetailViewController>();
    detail->setMode(std::move(post));
    return navigation->pushViewController(detail, true);
  }
  auto detail = AllocDeallocViewController::create<FalseReDetailViewController>();
  detail->setMode(std::move(post));
  navigation->pushViewController(detail, true);
}

void NotificationViewController::getFriendList(const std::string& userid) {
  // With nobody signed in no lookup is made: the log-in comes up over this screen, and the tap is
  // not taken up again afterwards.
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn)
    return presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
  auto weak = weakSelf<NotificationViewController>();
  // The navigation controller is fetched when the answer comes, not before, as the screen may have
  // left it meanwhile. Only the flag "1" opens the friend's card; other text, an empty one
  // included, opens the stranger's.
  friends_.ask(userid, weak, [weak, userid](const std::string& friendFlag) {
    auto screen = weak.lock();
    if (!screen) return;
    if (auto navigation = screen->navigationController())
      navigation->pushViewController(ContactsScreens::doctorCard(userid, friendFlag == kFriendFlag), true);
  });
}
