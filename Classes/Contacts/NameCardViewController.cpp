/*
 * Shows the signed-in doctor's colleagues by pinyin initial, below a row for new applications and
 * one for the assistant, with a search and a side drawer. getFriendArray counts the stored
 * applications, then asks for the relations; applyRelations turns an accepted answer into
 * friendListArray_, the flat list searched, and sortedFriendListArray_, the groups shown. One set
 * of table methods serves the main list and the search results, told apart by isResults. Group i
 * sits in table section i + 2 and takes its title from sectionTitles_[i], so both arrays must
 * change together.
 */
#include "Contacts/NameCardViewController.h"

#include <algorithm>
#include <string>

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "Contacts/AddNewFriendViewController.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/InvitationManager.h"
#include "Contacts/InviteFriendViewController.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/NameCardTableViewCell.h"
#include "Contacts/NewFirendTableViewCell.h"
#include "Contacts/QRCodeViewController.h"
#include "Messaging/MessagingScreens.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/ChineseToPinyin.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SearchText.h"
#include "Tool/UIColorExtension.h"
#include "base/LocalizedStrings.h"
#include "base/Settings.h"
#include "services/Analytics.h"
#include "services/im/Client.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/IndexedCollation.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace nameCardTexts = ContactsTexts::NameCard;

namespace {

constexpr int kNameCardTab = 2;
// Table section and group index differ by this number: section 5 shows group 3. Adding a fixed row
// means changing it together with the section tests below.
constexpr int kFixedSections = 2;  // the new-friends row, then the assistant's
constexpr double kRowHeight = 50;
constexpr double kHeaderHeight = 22;
constexpr double kRightButtonSide = 30;
constexpr double kDrawerItemHeight = 64;
constexpr double kNoFriendRatio = 0.5;
constexpr double kCountFontSize = 20;
constexpr const char* kIndexColor = "#0dc3ce";
constexpr const char* kHeaderColor = "#f3f3f3";
constexpr const char* kGrey = "#999999";
constexpr const char* kAssistantPicture = "club/clr_app/assistant.png";
constexpr const char* kStaticHostSetting = "StaticImageHostURL";

// A drawer entry: the tag that ties its button to its action, and the analytics event for a tap by
// a signed-in doctor or by a visitor.
struct DrawerItem {
  int tag;
  const char* title;
  const char* signedInEvent;
  const char* visitorEvent;
};
constexpr DrawerItem kDrawerItems[] = {
    {NameCardViewController::kAddFriendTag, nameCardTexts::kAddFriend, "yqaddfriends", "addfriends"},
    {NameCardViewController::kInviteTag, nameCardTexts::kInvite, "Invite", "Invite"},
    {NameCardViewController::kScanTag, nameCardTexts::kScan, "RichScan", "RichScan"},
};

// Text that is no valid colour gives white instead of failing.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::whiteColor()); }

}  // namespace

// The IM client is handed a plain pointer to this object for the removal, as no shared pointer to
// it can be made any more during destruction.
NameCardViewController::~NameCardViewController() { unRegisterIMDelegate(); }

// Splits the friends into one group per collation title, empty groups included, so that a group's
// index is also its title's index. Within a group the friends keep the order in which they came.
std::vector<std::vector<FriendModel>> NameCardViewController::sortDataArray(const std::vector<FriendModel>& friends) {
  const auto& collation = ui::IndexedCollation::currentCollation();
  std::vector<std::vector<FriendModel>> groups(collation.sectionTitles().size());
  for (const auto& colleague : friends) {
    // Filed by the first letter of the name's pinyin; a name without one under "#".
    const char first = ChineseToPinyin::pinyinInitial(colleague.realname);
    // The initial is 0 when the name yields none; the empty key leaves the choice of section to
    // the collation.
    const std::string key = first != 0 ? std::string(1, first) : std::string();
    groups[static_cast<std::size_t>(collation.sectionForObject(key))].push_back(colleague);
  }
  return groups;
}

void NameCardViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(nameCardTexts::kTitle);
  navigationItem()->setLeftBarButtonItem(nullptr);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  friendListArray_.clear();
  sortedFriendListArray_.clear();
  filterData_.clear();
  sectionTitles_.clear();
  registerIMDelegate();

  // The assistant is built here rather than taken from the server, so its row stands even when the
  // friend list is empty or cannot be loaded.
  myAssiantModel_.userId = "0";
  myAssiantModel_.username = kAssistantUsername;
  myAssiantModel_.realname = nameCardTexts::kAssistantName;
  myAssiantModel_.avatarImageUrl = base::Settings::shared().string(kStaticHostSetting) + kAssistantPicture;

  auto self = selfAs<NameCardViewController>();
  auto root = view();
  const ui::Rect bounds = root->bounds();
  // RightDown reads the leading constraint to learn whether the drawer is open, so it must exist
  // before the plus button can be tapped.
  drawer_.contentLeading = ui::LayoutConstraint::create(root);
  drawer_.contentTrailing = ui::LayoutConstraint::create(root);
  homeView_ = ui::View::create(bounds);
  root->addSubview(homeView_);
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(base::localizedString("search"));
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  homeView_->addSubview(searchBar_);
  tableView_ = ui::TableView::create();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  // An empty footer keeps the table from drawing separator lines below the last row.
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setSectionIndexColor(hex(kIndexColor));
  homeView_->addSubview(tableView_);
  noFriendView_ = noDataView(homeView_, kNoFriendRatio, nameCardTexts::kNoFriends);
  noFriendView_->setHidden(true);

  // The results table gets this object as data source and delegate too, which is why the table
  // methods have to ask which table is calling.
  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

  buildDrawer();
  auto plus = ui::Button::create(ui::Button::Type::Custom, {0, 0, kRightButtonSide, kRightButtonSide});
  plus->setBackgroundImage(ui::Image::named("messageAdd"));
  plus->addTarget(self, &NameCardViewController::RightDown, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(plus));
  // viewWillAppear asks again right after the first load; relationGeneration_ lets only the later
  // of the two answers through.
  getFriendArray();
}

void NameCardViewController::buildDrawer() {
  auto root = view();
  auto self = selfAs<NameCardViewController>();
  drawer_.width = kDrawerWidth;
  drawer_.drawerTrailing = ui::LayoutConstraint::create(root, -kDrawerWidth);
  // Placed just beyond the right edge and hidden, so the drawer is out of sight until it is
  // opened.
  drawer_.drawer = ui::View::create({root->bounds().width(), 0, kDrawerWidth, root->bounds().height()});
  drawer_.drawer->setBackgroundColor(ui::Color::rgb255(51, 51, 51));
  drawer_.drawer->setHidden(true);
  root->addSubview(drawer_.drawer);
  double top = 0;
  // Buttons are stacked from the top at 0, 64 and 128. They share one action and are told apart by
  // the tag.
  for (const auto& item : kDrawerItems) {
    auto button = drawer_.addItem(std::string(item.title), top, kDrawerItemHeight);
    button->setTag(item.tag);
    button->addTarget(self, &NameCardViewController::onclickRightDrawerButton, ui::Control::TouchUpInside);
    top += kDrawerItemHeight;
  }
}

void NameCardViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass can come before viewDidLoad has built the views; homeView_ stands for them all.
  if (!homeView_) return;
  const ui::Rect bounds = view()->bounds();
  // The drawer places homeView_ first, because the width of the search bar and the table is read
  // from it next.
  drawer_.layout(bounds, *homeView_);
  const double width = homeView_->bounds().width();
  searchBar_->setFrame({0, 0, width, ui::SearchBar::kHeight});
  // The table takes the height left under the search bar; the lower bound of 0 prevents a negative
  // height in a very short view.
  tableView_->setFrame({0, ui::SearchBar::kHeight, width, std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

void NameCardViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Runs on each return to the screen, so applications accepted and friends removed elsewhere show
  // up in the count and the list.
  getFriendArray();
}

// Puts the badge on this screen's tab. The \"1\" is just a starting value, replaced by the real
// count the next time getFriendArray runs.
void NameCardViewController::addBadgeButton() {
  badgeValueButton_ = BadgeValueButton::create();
  badgeValueButton_->setBadgeValue(std::string("1"));
  badgeValueButton_->badgeValueWithViewController(*this, kNameCardTab);
}

void NameCardViewController::reloadBadgeValue(std::optional<std::string> value) {
  // Without a value the badge is cleared. Until addBadgeButton has run there is no badge, and the
  // call does nothing.
  if (badgeValueButton_) badgeValueButton_->setBadgeValue(std::move(value));
}

void NameCardViewController::showNoFriendView(bool show) {
  if (noFriendView_) noFriendView_->setHidden(!show);
}

// Refreshes the count of new applications from local storage at once, then the friend list from
// the network. Safe to call before the view has loaded as far as the views go: each use of the
// table tests it first.
void NameCardViewController::getFriendArray() {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  if (doctor.pid.empty()) {
    newFriendNumber_ = 0;
    reloadBadgeValue(std::nullopt);
    showNoFriendView(true);
    // A reply still on its way belongs to the doctor who left.
    relationGeneration_.drop();
    if (tableView_) tableView_->reloadData();
    return;
  }
  const auto applies = InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(doctor.huanxin_username);
  // No stored list and an empty one both count as 0, which the next step turns into no badge at
  // all; 3 applications give the badge \"3\".
  newFriendNumber_ = applies ? static_cast<int>(applies->size()) : 0;
  reloadBadgeValue(newFriendNumber_ != 0 ? std::optional<std::string>(std::to_string(newFriendNumber_))
                                         : std::nullopt);
  // Shows the new count straight away, with the friends loaded earlier, without waiting for the
  // network.
  if (tableView_) tableView_->reloadData();
  // The relation list is bound to the IM user name: without one there is nothing to ask.
  if (doctor.huanxin_username.empty()) return;

  // Each request takes a ticket and makes the earlier ones stale. If request 1 answers after
  // request 2 has started, its ticket is no longer the latest and its rows are dropped.
  const RequestGeneration::Ticket generation = relationGeneration_.start();
  std::weak_ptr<NameCardViewController> weak = weakSelf<NameCardViewController>();
  MessagingScreens::loadFriends([weak, generation](const ApiAnswer<std::vector<FriendModel>>& answer) {
    auto self = weak.lock();
    if (!self || !self->relationGeneration_.isLatest(generation)) return;
    // A refusal shows the server's text and keeps the current list. An answer neither refused nor
    // accepted changes nothing and says nothing.
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    if (answer.isAccepted()) self->applyRelations(answer.value());
  });
}

// Replaces the whole list with the rows received. The assistant is left out, as it has its own
// fixed row and would otherwise appear twice.
void NameCardViewController::applyRelations(const std::vector<FriendModel>& rows) {
  // Before the view has loaded there is no list to fill.
  if (!tableView_) return;
  friendListArray_.clear();
  showNoFriendView(rows.empty());
  for (const auto& row : rows)
    if (row.username != kAssistantUsername) friendListArray_.push_back(row);
  // Titles and groups come from the same collation and are both in place before the reload, since
  // the table methods use one index for both.
  sectionTitles_ = ui::IndexedCollation::currentCollation().sectionTitles();
  sortedFriendListArray_ = sortDataArray(friendListArray_);
  tableView_->reloadData();
}

void NameCardViewController::registerIMDelegate() {
  // Removing first keeps the screen from being registered twice when viewDidLoad runs again.
  unRegisterIMDelegate();
  services::im::Client::shared()->addDelegate(std::weak_ptr<services::im::ClientDelegate>(selfAs<NameCardViewController>()));
}

void NameCardViewController::unRegisterIMDelegate() { services::im::Client::shared()->removeDelegate(this); }

// MARK: - Tables

int NameCardViewController::numberOfSections(ui::TableView& table) {
  // Empty groups count as sections too; they take no space because they have no rows and a header
  // of height 0.
  return isResults(table) ? 1 : kFixedSections + static_cast<int>(sortedFriendListArray_.size());
}

int NameCardViewController::numberOfRowsInSection(ui::TableView& table, int section) {
  if (isResults(table)) return static_cast<int>(filterData_.size());
  if (section < kFixedSections) return 1;
  // Section 2 is group 0. The checked access throws on a section outside the groups instead of
  // reading past them.
  return static_cast<int>(sortedFriendListArray_.at(static_cast<std::size_t>(section - kFixedSections)).size());
}

std::shared_ptr<ui::TableViewCell> NameCardViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  // The results table is ruled out first: its single section is also number 0 and would otherwise
  // show the new-friends row.
  if (!isResults(table) && path.section == 0) {
    auto cell = std::dynamic_pointer_cast<NewFirendTableViewCell>(
        table.dequeueReusableCell(NewFirendTableViewCell::kReuseIdentifier));
    if (!cell) cell = NewFirendTableViewCell::create();
    auto label = cell->friendNumberLabel();
    label->setText(std::to_string(newFriendNumber_));
    if (newFriendNumber_ != 0) {
      label->setTextColor(ui::Color::redColor());
      label->setFont(ui::Font::systemFont(kCountFontSize));
    } else {
      label->setTextColor(hex(kGrey));
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
      table.dequeueReusableCell(NameCardTableViewCell::kReuseIdentifier));
  if (!cell) cell = NameCardTableViewCell::create();
  // Three sources feed the same kind of cell: the search matches, the assistant's model, and the
  // group that belongs to the section.
  if (isResults(table)) {
    cell->loadData(filterData_.at(static_cast<std::size_t>(path.row)));
  } else if (path.section == 1) {
    cell->loadData(myAssiantModel_);
  } else {
    cell->loadData(sortedFriendListArray_.at(static_cast<std::size_t>(path.section - kFixedSections))
                       .at(static_cast<std::size_t>(path.row)));
  }
  return cell;
}

std::vector<std::string> NameCardViewController::sectionIndexTitles(ui::TableView& table) {
  if (isResults(table)) return {};
  std::vector<std::string> titles{ui::TableView::kIndexSearch};
  // Letters without friends are left out of the index: with friends under A and C alone, it shows
  // the search symbol, A and C.
  for (std::size_t i = 0; i < sortedFriendListArray_.size(); ++i)
    if (!sortedFriendListArray_[i].empty()) titles.push_back(sectionTitles_.at(i));
  return titles;
}

int NameCardViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int) {
  // Looked up by title, because the position in the index skips empty groups and so differs from
  // the section. With the titles A, B, C, a tap on C finds position 2 and leads to section 4.
  const auto found = std::find(sectionTitles_.begin(), sectionTitles_.end(), title);
  // The search symbol leads to the top of the list.
  if (found == sectionTitles_.end()) return 0;
  return kFixedSections + static_cast<int>(found - sectionTitles_.begin());
}

std::optional<double> NameCardViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> NameCardViewController::heightForHeaderInSection(ui::TableView& table, int section) {
  if (isResults(table) || section < kFixedSections) return 0.0;
  // An empty group gets no height, so its letter leaves no gap. viewForHeaderInSection makes the
  // same tests and must stay in step.
  return sortedFriendListArray_.at(static_cast<std::size_t>(section - kFixedSections)).empty() ? 0.0 : kHeaderHeight;
}

std::shared_ptr<ui::View> NameCardViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  if (isResults(table) || section < kFixedSections) return nullptr;
  const auto index = static_cast<std::size_t>(section - kFixedSections);
  if (sortedFriendListArray_.at(index).empty()) return nullptr;
  auto header = ui::View::create({0, 0, table.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(hex(kHeaderColor));
  auto label = ui::Label::create({16, 0, 100, kHeaderHeight});
  label->setBackgroundColor(ui::Color::clearColor());
  label->setTextColor(hex(kGrey));
  label->setText(sectionTitles_.at(index));
  header->addSubview(label);
  return header;
}

void NameCardViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  // Outside a navigation stack the screen is simply not shown.
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void NameCardViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // The fixed rows exist in the main table alone; in the results, section 0 holds colleagues and
  // falls through to the card.
  if (!isResults(table) && path.section == 0) {
    push(std::make_shared<ApplyViewController>());
    return;
  }
  if (!isResults(table) && path.section == 1) {
    // The assistant has no name card: its row opens the chat directly.
    push(MessagingScreens::chat(kAssistantUsername, nameCardTexts::kAssistantName, myAssiantModel_.avatarImageUrl));
    return;
  }
  const FriendModel& colleague =
      isResults(table) ? filterData_.at(static_cast<std::size_t>(path.row))
                       : sortedFriendListArray_.at(static_cast<std::size_t>(path.section - kFixedSections))
                             .at(static_cast<std::size_t>(path.row));
  auto card = AllocDeallocViewController::create<NameCardInfoViewController>();
  // The setter takes the model by value, so the card keeps its own copy and a later reload of
  // these lists cannot reach it. It must be set before the card's view loads.
  card->setModel(colleague);
  push(card);
}

// MARK: - Search

bool NameCardViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  return true;
}

void NameCardViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  // Rebuilt from the full list at each change of the text, so deleting a letter brings matches
  // back. The assistant is not in that list and is never found.
  filterData_.clear();
  // The typed text is prepared once by SearchText and then compared with each name.
  const std::string wanted = SearchText::query(searchText);
  for (const auto& colleague : friendListArray_)
    if (SearchText::finds(colleague.realname, wanted)) filterData_.push_back(colleague);
  if (searchDisplayController_) searchDisplayController_->searchResultsTableView()->reloadData();
}

void NameCardViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }

void NameCardViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  // Undoes what searchBarShouldBeginEditing did: the button is there only while a search is under
  // way.
  searchBar.setShowsCancelButton(false, true);
}

void NameCardViewController::didShowSearchResultsTableView(ui::SearchDisplayController&, ui::TableView& table) {
  table.setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

// MARK: - Drawer

void NameCardViewController::RightDown() {
  // The leading constraint is the drawer's state: 0 means closed, another value means the content
  // has been moved aside.
  if (drawer_.contentLeading->constant() == 0)
    openDrawer();
  else
    closeDrawer(true);
}

void NameCardViewController::closeMenu() { closeDrawer(true); }

void NameCardViewController::openDrawer() {
  // The drawer is a member and may keep this closure, so a strong reference in it could hold the
  // screen alive through itself.
  auto weak = weakSelf<NameCardViewController>();
  drawer_.open(view(), true, [weak] {
    if (auto self = weak.lock()) self->closeMenu();
  });
}

void NameCardViewController::closeDrawer(bool animated) { drawer_.close(view(), animated); }

void NameCardViewController::onclickRightDrawerButton(ui::Button& button) {
  // Closed without animation, so the slide does not run together with the transition to the next
  // screen.
  if (drawer_.contentLeading->constant() != 0) closeDrawer(false);
  const int tag = button.tag();
  // Starts from the last entry, so a tag that matches none is treated as the scan entry.
  const DrawerItem* item = &kDrawerItems[std::size(kDrawerItems) - 1];
  for (const auto& candidate : kDrawerItems)
    if (candidate.tag == tag) item = &candidate;
  const bool signedIn = !DoctorInfo::doctorInfo().pid.empty();
  // Counted before the sign-in test, so a visitor's tap is recorded too, under the visitor's event
  // name.
  services::Analytics::shared()->event(signedIn ? item->signedInEvent : item->visitorEvent);
  // A visitor gets the login screen instead of the chosen one; the choice is not kept, and he has
  // to tap again after signing in.
  if (!signedIn) {
    auto login = AccountScreens::visitorLogin();
    presentViewController(ui::NavigationController::create(login), true);
    return;
  }
  // The tag comes from the entry found above, not from the button, so the default case is the scan
  // entry.
  switch (item->tag) {
    case kAddFriendTag: push(AllocDeallocViewController::create<AddNewFriendViewController>()); break;
    case kInviteTag: push(AllocDeallocViewController::create<InviteFriendViewController>()); break;
    default: push(AllocDeallocViewController::create<QRCodeViewController>()); break;
  }
}
