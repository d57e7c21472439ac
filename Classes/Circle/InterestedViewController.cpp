/*
 * Runs a table of doctors fetched from the server, from which a doctor's card or a friend request
 * can be opened. viewDidLoad makes the table and starts listening for friend requests, each
 * appearance asks for the list, and takeList puts an accepted answer into arrData_, which the row
 * methods read. A tap on a row goes through getUserInfo, which loads the friends before it picks
 * the kind of card. The callbacks hold the screen weakly, so an answer that comes after it has
 * gone does nothing.
 */
#include "Circle/InterestedViewController.h"

#include <algorithm>

#include "Account/DoctorIdenTool.h"
#include "Circle/CircleApi.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "Circle/DoctorListCell.h"
#include "Contacts/ContactsScreens.h"
#include "Messaging/MessagingScreens.h"
#include "base/NotificationCenter.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr int kNobodySignedIn = 0;
constexpr const char* kAskedRelation = "3";
}  // namespace

void InterestedViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  const bool interested = base::intValue(type_) == base::intValue(circleKeys::kInterestedType);
  setTitle(interested ? circleTexts::kInterestedTitle : circleTexts::kVisitorsTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<InterestedViewController>();
  TBtableView_ = ui::TableView::create(view()->bounds());
  // The screen owns the table, so the table gets only weak pointers back; strong ones would keep
  // both alive.
  TBtableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBtableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  TBtableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  view()->addSubview(TBtableView_);
  std::weak_ptr<InterestedViewController> weak = self;
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(weak), circleKeys::kAddFriendNotification,
                                                        [weak](const base::Notification& notice) {
                                                          if (auto screen = weak.lock())
                                                            screen->reloadTableViewController(notice);
                                                        });
}

void InterestedViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  request_dcotorList_connection();
}

void InterestedViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (TBtableView_) TBtableView_->setFrame(view()->bounds());
}

void InterestedViewController::request_dcotorList_connection() {
  addLoading();
  // With two requests under way, an answer to the first that arrives after the second was started
  // carries an old ticket and is dropped, even if the second then fails.
  const RequestGeneration::Ticket ticket = lists_.start();
  auto weak = weakSelf<InterestedViewController>();
  CircleApi::doctorListAll(type_, [weak, ticket](const ApiAnswer<std::vector<userInfoMode>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Comes before the checks, so that a dropped or refused answer also takes down the loading
    // sign its request put up.
    self->removeLoading();
    if (!self->lists_.isLatest(ticket) || !answer.isAccepted()) return;
    self->takeList(answer.value());
  });
}

void InterestedViewController::takeList(std::vector<userInfoMode> doctors) {
  arrData_ = std::move(doctors);
  TBtableView_->reloadData();
  // An empty list hides the table in favour of a no-data view; the tag is how the next filled list
  // finds that view to remove it.
  TBtableView_->setHidden(arrData_.empty());
  if (arrData_.empty())
    addErrorViewNoData(view(), kNetworkErrorTag);
  else
    removeErrorView(view(), kNetworkErrorTag);
}

void InterestedViewController::getUserInfo(long index) {
  if (DoctorIdenTool::doctorOrStudent() == kNobodySignedIn) return CircleFeed::presentLogin(*this);
  if (lookingUp_ || index < 0 || static_cast<std::size_t>(index) >= arrData_.size()) return;
  // The doctor tapped, whatever the list holds by the time the answer comes.
  const std::string userid = arrData_[static_cast<std::size_t>(index)].userid;
  lookingUp_ = true;
  addLoading();
  auto weak = weakSelf<InterestedViewController>();
  MessagingScreens::loadFriends([weak, userid](const ApiAnswer<std::vector<FriendModel>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the answer is judged: after a refusal, a flag still set would block every
    // later look-up.
    self->lookingUp_ = false;
    self->removeLoading();
    if (!answer.isAccepted()) return;
    self->friendListArray_.clear();
    for (const FriendModel& friendOf : answer.value()) self->friendListArray_.push_back(friendOf.userId);
    const bool isFriend = std::ranges::find(self->friendListArray_, userid) != self->friendListArray_.end();
    // The screen may have left its navigation stack during the look-up, and then there is nothing
    // to push the card onto.
    if (auto navigation = self->navigationController())
      navigation->pushViewController(ContactsScreens::doctorCard(userid, isFriend), true);
  });
}

// Marks the doctor in the rows at hand without asking the server; the next accepted list replaces
// the mark with the relation the server gives.
void InterestedViewController::reloadTableViewController(const base::Notification& notice) {
  const std::string asked = base::stringMember(notice.userInfo, circleKeys::kAddFriendPidKey);
  // Without an id there is nothing to match, and an empty one would mark any doctor whose userid
  // is empty.
  if (asked.empty()) return;
  for (userInfoMode& doctor : arrData_)
    if (doctor.userid == asked) doctor.relation = std::string(kAskedRelation);
  TBtableView_->reloadData();
}

int InterestedViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrData_.size()); }

std::shared_ptr<ui::TableViewCell> InterestedViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  // The last argument is true for the last row: with 3 doctors, row 2 gives 2 + 1 == 3.
  auto cell = DoctorListCell::cellWithTableView(table, cellLineTool_, row + 1 == arrData_.size());
  cell->setModel(arrData_.at(row));
  auto weak = weakSelf<InterestedViewController>();
  // The row reports the doctor's id and not its position, so a list renewed meanwhile can't turn
  // the request towards someone else.
  cell->setAddF([weak](const std::string& userid) {
    auto self = weak.lock();
    if (!self) return;
    services::Analytics::shared()->event(circleKeys::kAddFriendEvent);
    CircleFeed::askFriend(*self, userid);
  });
  return cell;
}

std::optional<double> InterestedViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return DoctorListCell::kHeight;
}

void InterestedViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Deselects first, because getUserInfo may ignore the tap and the row would then stay
  // highlighted.
  table.deselectRowAtIndexPath(path, true);
  getUserInfo(path.row);
}
