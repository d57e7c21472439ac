/*
 * Shows the IM buddies in a table grouped by letter, below a search bar and a fixed section for
 * friend requests and groups. A refresh asks the service for the buddies, then reloadDataSource
 * copies the client's list into the flat contactsSource_ and groups it into dataSource_. The table
 * answers from dataSource_ and the search from contactsSource_, so a removal has to change both.
 * Deleting and blocking go to the service first and change the lists after it succeeds. Service
 * callbacks hold the controller weakly and do nothing to the screen once it is gone.
 */
#include "Contacts/ContactsViewController.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <utility>

#include "Contacts/AddFriendViewController.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/ContactsKeys.h"
#include "Messaging/MessagingScreens.h"
#include "Tool/ChineseToPinyin.h"
#include "Tool/EMSearchBar.h"
#include "Tool/EMSearchDisplayController.h"
#include "Tool/NSStringExtension.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "services/im/Client.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/IndexedCollation.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace stringsKeys = ContactsKeys::Strings;

namespace {

// The offset between table sections and dataSource_: table section 3 shows dataSource_[2]. Each
// method that takes or builds an index path has to apply it.
constexpr int kFixedSections = 1;
constexpr int kNewFriendsRow = 0;
constexpr int kGroupsRow = 1;
constexpr double kHeaderLabelLeft = 10;
constexpr double kHeaderLabelWidth = 100;
constexpr double kHeaderGrey = 0.88;
constexpr double kCountLeft = 36;
constexpr double kCountTop = 5;
constexpr double kCountSide = 20;
constexpr double kCountMaxWidth = 50;
constexpr double kCountFontSize = 11;
constexpr const char* kNewFriendsImage = "newFriends";
constexpr const char* kGroupImage = "groupPrivateHeader";
constexpr const char* kContactImage = "chatListCellHead.png";

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

std::string text(const char* key) { return base::localizedString(key); }

// The upper-case first letter of the pinyin of a user name; 0 when it has none in ASCII.
char sortLetter(const std::string& username) {
  const std::string pinyin = ChineseToPinyin::pinyinFromChineseString(username).value_or("");
  // Read as unsigned because a plain char may be negative, which would pass the test against 0x80
  // and is not allowed for toupper. "li" gives 'L'; a first byte of 0xE5 gives 0, as does an empty
  // pinyin.
  const unsigned char first = pinyin.empty() ? 0 : static_cast<unsigned char>(pinyin.front());
  return first != 0 && first < 0x80 ? static_cast<char>(std::toupper(first)) : 0;
}

std::shared_ptr<BaseTableViewCell> dequeueCell(ui::TableView& table, const char* identifier) {
  // An empty reuse queue and a cell of another class both end in a new cell, made under the same
  // identifier so that it can be reused later.
  if (auto cell = std::dynamic_pointer_cast<BaseTableViewCell>(table.dequeueReusableCell(identifier))) return cell;
  return BaseTableViewCell::create(ui::TableViewCell::Style::Default, identifier);
}

}  // namespace

// Makes one list for each title of the collation and keeps the empty ones, so that a list's index
// is also its title's index. The buddy "bob" has the key "B" and goes to the section the collation
// gives for "B".
std::vector<std::vector<ContactsViewController::Buddy>> ContactsViewController::sortDataArray(
    const std::vector<Buddy>& buddies) {
  const auto& collation = ui::IndexedCollation::currentCollation();
  std::vector<std::vector<Buddy>> lists(collation.sectionTitles().size());
  for (const auto& buddy : buddies) {
    const char letter = sortLetter(buddy.username);
    // A missing letter becomes an empty key, not a string holding a zero character; the collation
    // decides which section takes it.
    const std::string key = letter != 0 ? std::string(1, letter) : std::string();
    lists[static_cast<std::size_t>(collation.sectionForObject(key))].push_back(buddy);
  }
  for (auto& list : lists) {
    // Names with the same letter compare equal, and the stable sort leaves them in the order they
    // came. The order changes just where a section collects different first characters: '7', none,
    // '3' becomes none, '3', '7', as a missing letter counts as 0.
    std::stable_sort(list.begin(), list.end(), [](const Buddy& a, const Buddy& b) {
      return sortLetter(a.username) < sortLetter(b.username);
    });
  }
  return lists;
}

void ContactsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  auto self = selfAs<ContactsViewController>();
  // Has to come first, because it creates the searchBar_ that is placed and added next.
  buildSearch();
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  view()->addSubview(searchBar_);

  // The table takes the height left under the search bar; the lower bound of 0 keeps a view
  // shorter than the bar from giving a negative height.
  tableView_ = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
  tableView_->setBackgroundColor(ui::Color::whiteColor());
  // The controller owns the table, so the table gets weak references back; strong ones would keep
  // both alive for good.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setTableFooterView(ui::View::create());
  view()->addSubview(tableView_);

  // The header is given refreshFromService as its action, and that method has to end the refresh
  // itself.
  slimeView_ = ui::RefreshHeader::create(self, &ContactsViewController::refreshFromService);
  tableView_->setRefreshHeader(slimeView_);
  slimeView_->beginRefreshing();
}

void ContactsViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // A layout pass may come before viewDidLoad has built the views. The search bar is created
  // before the table, so this one test covers both.
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

void ContactsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Requests may have been answered or added while another screen was in front, so the count is
  // taken again at each appearance.
  reloadApplyView();
}

void ContactsViewController::buildSearch() {
  auto self = selfAs<ContactsViewController>();
  searchBar_ = EMSearchBar::create({0, 0, view()->bounds().width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  searchBar_->setPlaceholder(text(stringsKeys::kSearch));
  searchBar_->setBackgroundColor(ui::Color::rgba(0.747, 0.756, 0.751));
  searchController_ = EMSearchDisplayController::create(searchBar_, self);
  searchController_->searchResultsTableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  // searchController_ is owned by this object and stores the closures below, so capturing a strong
  // pointer in them would form a cycle.
  std::weak_ptr<ContactsViewController> weak = self;
  searchController_->cellForRowAtIndexPathCompletion = [weak](ui::TableView& table, const ui::IndexPath& path) {
    auto cell = dequeueCell(table, kContactCell);
    cell->imageView()->setImage(ui::Image::named(kContactImage));
    auto self = weak.lock();
    const auto row = static_cast<std::size_t>(path.row);
    // Results are held as std::any, and the pointer form of any_cast gives null for another type
    // instead of throwing. A row beyond the current results, or a controller already gone, also
    // ends in an empty label.
    const Buddy* buddy = self && row < self->searchController_->resultsSource().size()
                             ? std::any_cast<Buddy>(&self->searchController_->resultsSource()[row])
                             : nullptr;
    cell->textLabel()->setText(buddy ? buddy->username : std::string());
    return std::shared_ptr<ui::TableViewCell>(cell);
  };
  searchController_->heightForRowAtIndexPathCompletion = [](ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
  };
  searchController_->didSelectRowAtIndexPathCompletion = [weak](ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto self = weak.lock();
    const auto row = static_cast<std::size_t>(path.row);
    if (!self || row >= self->searchController_->resultsSource().size()) return;
    const auto* buddy = std::any_cast<Buddy>(&self->searchController_->resultsSource()[row]);
    if (!buddy) return;
    // Copied because buddy points into the search results, and the pointer would dangle if they
    // were replaced while the search bar gives up the keyboard.
    const std::string username = buddy->username;
    if (self->isOwnAccount(username)) {
      self->showPrompt(stringsKeys::kNotChatSelf);
      return;
    }
    self->searchBar_->resignFirstResponder();
    self->openChat(username);
  };
}

// MARK: - The list

void ContactsViewController::refreshFromService() {
  std::weak_ptr<ContactsViewController> weak = weakSelf<ContactsViewController>();
  // The fetched list itself is ignored: reloadDataSource reads the client's buddyList() instead.
  // On an error the old rows stay, and the refresh is ended in both cases so that the header does
  // not keep spinning.
  imClient()->asyncFetchBuddyList([weak](std::vector<Buddy>, std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) self->reloadDataSource();
    self->slimeView_->endRefreshing();
  });
}

void ContactsViewController::reloadDataSource() {
  // Paired with hideHud at the end; an early return added in between would leave the indicator on
  // the screen.
  UIViewControllerHUD::showHudInView(*this, view(), text(stringsKeys::kRefreshData));
  dataSource_.clear();
  contactsSource_.clear();
  // Looks at contactsSource_ as it stands at each call, so it also sees the entries added earlier
  // in the loop. That is what drops the second of two equal names.
  auto listed = [this](const std::string& username) {
    return std::any_of(contactsSource_.begin(), contactsSource_.end(),
                       [&](const Buddy& buddy) { return buddy.username == username; });
  };
  // A nameless entry cannot be chatted with or removed, and a name listed twice is one contact.
  for (const auto& buddy : imClient()->buddyList()) {
    if (buddy.followState == services::im::FollowState::NotFollowed || buddy.username.empty()) continue;
    if (!listed(buddy.username)) contactsSource_.push_back(buddy);
  }
  // The own account is added as a contact when the service does not list it, and is left out when
  // no name is logged in. This is why chatting, deleting and blocking each test isOwnAccount.
  const std::string own = imClient()->loginUsername();
  if (!own.empty() && !listed(own)) contactsSource_.push_back(Buddy{own});
  // Titles and lists come from the same collation, which keeps sectionTitles_[i] the heading of
  // dataSource_[i].
  sectionTitles_ = ui::IndexedCollation::currentCollation().sectionTitles();
  dataSource_ = sortDataArray(contactsSource_);
  if (tableView_) tableView_->reloadData();
  UIViewControllerHUD::hideHud(*this);
}

std::shared_ptr<ui::Label> ContactsViewController::unapplyCountLabel() {
  // Made at the first call and kept, since both reloadApplyView and the request row's cell use it,
  // in either order.
  if (unapplyCountLabel_) return unapplyCountLabel_;
  unapplyCountLabel_ = ui::Label::create({kCountLeft, kCountTop, kCountSide, kCountSide});
  unapplyCountLabel_->setTextAlignment(ui::TextAlignment::Center);
  unapplyCountLabel_->setFont(ui::Font::systemFont(kCountFontSize));
  unapplyCountLabel_->setTextColor(ui::Color::whiteColor());
  unapplyCountLabel_->setBackgroundColor(ui::Color::redColor());
  // Half the side of 20 gives a radius of 10, so the label is a circle at its smallest and a
  // rounded pill when wider.
  unapplyCountLabel_->setCornerRadius(kCountSide / 2);
  unapplyCountLabel_->setClipsToBounds(true);
  unapplyCountLabel_->setHidden(true);
  return unapplyCountLabel_;
}

void ContactsViewController::reloadApplyView() {
  auto label = unapplyCountLabel();
  const std::size_t count = ApplyViewController::shareController()->dataSource().size();
  if (count == 0) {
    label->setHidden(true);
    return;
  }
  const std::string number = std::to_string(count);
  const ui::Rect measured =
      NSStringExtension::heightForString(number, {kCountMaxWidth, kCountSide}, label->font());
  ui::Rect frame = label->frame();
  // The badge grows with its number but stays at least 20 wide: a measured width of 7 gives 20,
  // and one of 26 gives 26.
  frame.size.width = std::max(measured.width(), kCountSide);
  label->setFrame(frame);
  label->setText(number);
  label->setHidden(false);
}

void ContactsViewController::reloadGroupView() { reloadApplyView(); }

void ContactsViewController::addFriendAction() {
  auto search = std::make_shared<AddFriendViewController>(ui::TableView::Style::Plain);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// Turns a table path into a contact: section 3, row 0 is dataSource_[2][0]. The fixed section and
// paths out of range give null. The pointer leads into dataSource_, so it must not be kept across
// a reload or removal.
const ContactsViewController::Buddy* ContactsViewController::contactAt(const ui::IndexPath& path) const {
  if (path.section < kFixedSections || path.row < 0) return nullptr;
  const auto section = static_cast<std::size_t>(path.section - kFixedSections);
  if (section >= dataSource_.size() || static_cast<std::size_t>(path.row) >= dataSource_[section].size()) return nullptr;
  return &dataSource_[section][static_cast<std::size_t>(path.row)];
}

bool ContactsViewController::isOwnAccount(const std::string& username) const {
  const std::string own = imClient()->loginUsername();
  // With nobody logged in the name is empty, and the first test keeps an empty user name from
  // counting as the own account.
  return !own.empty() && own == username;
}

void ContactsViewController::showPrompt(const char* messageKey) const {
  ui::AlertView::create(text(stringsKeys::kPrompt), text(messageKey), {}, text(stringsKeys::kOk))->show();
}

void ContactsViewController::openChat(const std::string& username) {
  auto chat = MessagingScreens::chat(username);
  chat->setTitle(username);
  if (auto navigation = navigationController()) navigation->pushViewController(chat, true);
}

void ContactsViewController::removeContact(const std::string& username) {
  // Takes the contact out of the search's source too. The row is then looked up by name, not by a
  // remembered path, because the list may have been reloaded while the service was answering.
  std::erase_if(contactsSource_, [&](const Buddy& buddy) { return buddy.username == username; });
  for (std::size_t section = 0; section < dataSource_.size(); ++section) {
    auto& list = dataSource_[section];
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Buddy& buddy) { return buddy.username == username; });
    if (found == list.end()) continue;
    // Adds the fixed section back: the second entry of dataSource_[4] is row 1 of table section 5.
    const ui::IndexPath path =
        ui::IndexPath::forRow(static_cast<int>(found - list.begin()), static_cast<int>(section) + kFixedSections);
    tableView_->beginUpdates();
    // The entry goes between beginUpdates and endUpdates, so that the row count the table asks for
    // afterwards is one less, matching the deleted row.
    list.erase(found);
    tableView_->deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
    tableView_->endUpdates();
    // One match is enough, as reloadDataSource lets each name in once.
    return;
  }
}

// MARK: - Table

int ContactsViewController::numberOfSections(ui::TableView&) {
  // Empty letter sections are counted as well, which keeps the offset constant; they show no rows
  // and have a header height of 0.
  return kFixedSections + static_cast<int>(dataSource_.size());
}

int ContactsViewController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < kFixedSections) return 2;
  const auto index = static_cast<std::size_t>(section - kFixedSections);
  return index < dataSource_.size() ? static_cast<int>(dataSource_[index].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ContactsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
  if (path.section == 0 && path.row == kNewFriendsRow) {
    auto cell = dequeueCell(table, kFriendCell);
    cell->imageView()->setImage(ui::Image::named(kNewFriendsImage));
    cell->textLabel()->setText(text(stringsKeys::kApplyTitle));
    // There is a single badge label, and adding it to a cell takes it out of the one that held it
    // before. The row has its own reuse identifier, apart from the contact rows.
    cell->contentView()->addSubview(unapplyCountLabel());
    return cell;
  }
  auto cell = dequeueCell(table, kContactCell);
  cell->setDelegate(std::weak_ptr<BaseTableCellDelegate>(selfAs<ContactsViewController>()));
  // A reused cell still carries its former path, and the long press reports the path stored here,
  // so it is set every time.
  cell->setIndexPath(path);
  if (path.section == 0) {
    cell->imageView()->setImage(ui::Image::named(kGroupImage));
    cell->textLabel()->setText(text(stringsKeys::kGroupTitle));
    return cell;
  }
  const Buddy* buddy = contactAt(path);
  cell->imageView()->setImage(ui::Image::named(kContactImage));
  cell->textLabel()->setText(buddy ? buddy->username : std::string());
  return cell;
}

// Lists just the letters that have contacts, so a position in this index is not a section number;
// sectionForSectionIndexTitle makes up for that.
std::vector<std::string> ContactsViewController::sectionIndexTitles(ui::TableView&) {
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < dataSource_.size() && i < sectionTitles_.size(); ++i)
    if (!dataSource_[i].empty()) titles.push_back(sectionTitles_[i]);
  return titles;
}

int ContactsViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string& title, int) {
  // Searches by title and ignores the position passed in. With titles A, B, C, D and contacts
  // under B and D alone, "D" is second in the index but fourth among the titles, which gives table
  // section 4.
  const auto found = std::find(sectionTitles_.begin(), sectionTitles_.end(), title);
  if (found == sectionTitles_.end()) return 0;
  return kFixedSections + static_cast<int>(found - sectionTitles_.begin());
}

bool ContactsViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // Letter rows can be edited, the own account's included; that one is refused when the deletion
  // is committed.
  return path.section >= kFixedSections;
}

void ContactsViewController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                                const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  const Buddy* buddy = contactAt(path);
  if (!buddy) return;
  // Copied because the answer comes later, when the entry behind buddy may have moved or gone.
  const std::string username = buddy->username;
  if (isOwnAccount(username)) {
    showPrompt(stringsKeys::kNotDeleteSelf);
    return;
  }
  std::weak_ptr<ContactsViewController> weak = weakSelf<ContactsViewController>();
  imClient()->removeBuddy(username, true, [weak, username](std::optional<services::im::Error> error) {
    // Runs before the controller is checked, so the conversation is removed even if this screen
    // was closed in the meantime. It needs just the client and the name.
    if (!error) imClient()->removeConversationByChatter(username, true, true);
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      UIViewControllerHUD::showHint(*self, error->description);
      return;
    }
    self->removeContact(username);
  });
}

std::optional<double> ContactsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ContactsViewController::heightForHeaderInSection(ui::TableView&, int section) {
  if (section < kFixedSections) return 0.0;
  const auto index = static_cast<std::size_t>(section - kFixedSections);
  // Empty sections get no header height, so letters without contacts take up no room in the table.
  return index < dataSource_.size() && !dataSource_[index].empty() ? kHeaderHeight : 0.0;
}

std::shared_ptr<ui::View> ContactsViewController::viewForHeaderInSection(ui::TableView& table, int section) {
  // Uses the height as the test for a header. This also turns away the fixed section, for which
  // the subtraction below would go below zero.
  if (heightForHeaderInSection(table, section).value_or(0) == 0) return nullptr;
  const auto index = static_cast<std::size_t>(section - kFixedSections);
  auto header = ui::View::create({0, 0, table.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(ui::Color::white(kHeaderGrey));
  auto label = ui::Label::create({kHeaderLabelLeft, 0, kHeaderLabelWidth, kHeaderHeight});
  label->setBackgroundColor(ui::Color::clearColor());
  label->setText(index < sectionTitles_.size() ? sectionTitles_[index] : std::string());
  header->addSubview(label);
  return header;
}

void ContactsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.section == 0) {
    if (path.row != kNewFriendsRow) return;
    if (auto navigation = navigationController())
      navigation->pushViewController(ApplyViewController::shareController(), true);
    return;
  }
  const Buddy* buddy = contactAt(path);
  if (!buddy) return;
  const std::string username = buddy->username;
  if (isOwnAccount(username)) {
    showPrompt(stringsKeys::kNotChatSelf);
    return;
  }
  openChat(username);
}

// MARK: - Blocking

void ContactsViewController::cellImageViewLongPressAtIndexPath(const ui::IndexPath& path) {
  // The groups row shares its cell setup with the contacts and so reports long presses too. The
  // own account is turned away further down, without a prompt.
  if (path.section == 0 && path.row == kGroupsRow) return;
  const Buddy* buddy = contactAt(path);
  if (!buddy || isOwnAccount(buddy->username)) return;
  // Remembered until the action sheet answers. The name is what gets blocked; the path just marks
  // that a choice is pending, so a reload in between cannot redirect the block to another contact.
  currentLongPressIndex_ = path;
  currentLongPressName_ = buddy->username;
  auto sheet = ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(selfAs<ContactsViewController>()),
                                       text(stringsKeys::kCancel), text(stringsKeys::kBlock));
  sheet->showInView(view());
}

void ContactsViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Read before the reset below, which clears the pending choice on cancel as well, so a later
  // sheet starts fresh.
  const bool chosen = buttonIndex != sheet.cancelButtonIndex() && currentLongPressIndex_.has_value();
  const std::string username = currentLongPressName_;
  currentLongPressIndex_.reset();
  currentLongPressName_.clear();
  if (!chosen || username.empty()) return;
  std::weak_ptr<ContactsViewController> weak = weakSelf<ContactsViewController>();
  // On success the row goes as it does after a deletion, but the conversation is not removed here.
  // On failure the contact stays and the service's description is shown.
  imClient()->blockBuddy(username, [weak, username](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      UIViewControllerHUD::showHint(*self, error->description);
      return;
    }
    self->removeContact(username);
  });
}

// MARK: - Search

bool ContactsViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  return true;
}

void ContactsViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  // The search gets its own copy of the flat list, so a reload or removal does not change the data
  // under a running search. Each item wraps a Buddy, the type the result closures in buildSearch
  // cast back to.
  auto source = std::make_shared<std::vector<std::any>>(contactsSource_.begin(), contactsSource_.end());
  searchController_->realtimeSearch(source, searchText, [](const std::any& item) -> std::optional<std::string> {
    // Tells the search which text to match, the user name; an item of another type yields no text.
    const auto* buddy = std::any_cast<Buddy>(&item);
    if (!buddy) return std::nullopt;
    return buddy->username;
  });
}

void ContactsViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }

void ContactsViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  // Undoes what editing and typing began: the text, the running search, the keyboard and the
  // cancel button.
  searchBar.setText({});
  searchController_->stopRealtimeSearch();
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}
