/*
 * Keeps the list of conversations and opens what its rows and its drawer lead to. Rows come from
 * the local IM store, preceded for a certified doctor by an assistant row fetched from the server;
 * appearing and the IM callbacks rebuild them. The main table and the search table share this
 * object as data source, and the table's address decides between dataSource_ and filterData_, a
 * filtered copy. IM events are received only between appearing and disappearing. The drawer is
 * placed by hand from constraint constants, which also tell whether it is open. Server callbacks
 * hold the screen weakly and check that their answer still matters.
 */
#include "Messaging/MessageViewController.h"

#include <algorithm>
#include <utility>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Contacts/ContactsScreens.h"
#include "Messaging/ChatListCell.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/ImName.h"
#include "Messaging/LastMessageText.h"
#include "Messaging/ListTimeText.h"
#include "Messaging/MessageAssitantViewController.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessagingApi.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Messaging/NoMessageView.h"
#include "Patients/PatientsScreens.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/RealtimeSearchUtil.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SearchText.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Value.h"
#include "services/Analytics.h"
#include "services/im/Conversation.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace messageTexts = MessagingTexts::Message;
namespace messagingKeys = MessagingKeys;

constexpr int kMessageTab = 1;
// The first count no longer shown as a number: 99 appears as "99", 100 as the kManyUnread text.
constexpr int kManyUnreadFrom = 100;
constexpr double kRightButtonSide = 30;
constexpr double kDrawerItemHeight = 64;
// The isdoctor values for which initRightView takes the add-patient item out of the drawer.
constexpr int kStudentStates[] = {12, 13, 14};

struct DrawerItem {
  int tag;
  const char* title;
  const char* image;
};
// The order here is the order on screen, from the top. The add-patient item must stay first,
// because buildDrawer takes the front button as addPatientView_, and the item below it is the one
// that moves up when it is hidden.
constexpr DrawerItem kDrawerItems[] = {
    {messagingKeys::kAddPatientTag, messageTexts::kAddPatient, "drawer_add_patient"},
    {messagingKeys::kAddFriendTag, messageTexts::kAddFriend, "drawer_add_friend"},
    {messagingKeys::kScanTag, messageTexts::kScan, "drawer_scan"},
    {messagingKeys::kInviteTag, messageTexts::kInvite, "drawer_invite"},
};

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

// A conversation without a message counts as time 0, which puts it behind those with a real
// timestamp.
std::int64_t latestTime(const services::im::Client::ConversationListing& conversation) {
  return conversation.latestMessage ? conversation.latestMessage->timestamp : 0;
}

// The peer a conversation's latest message names, its extension already read. The row is named
// by its conversation whatever that extension holds: where it gives no name, the peer's IM name
// gives one, as a notice names a sender.
MessageExtension::Peer peerOf(const services::im::Client::ConversationListing& conversation, const base::Value& ext,
                              const std::string& ownUsername) {
  // Without a message there is nobody to name: the name and the avatar both stay empty, and the
  // fallback below is not reached.
  if (!conversation.latestMessage) return {};
  MessageExtension::Peer peer = MessageExtension::peerOf(ext, conversation.latestMessage->from, ownUsername);
  if (peer.realName.empty() && conversation.conversation)
    peer.realName = ImName::displayName(ImName::serverId(conversation.conversation->chatter()));
  return peer;
}

// Gives an empty value when there is no message, so callers can pass the result on without a check
// of their own.
base::Value extOf(const services::im::Client::ConversationListing& conversation) {
  return conversation.latestMessage ? conversation.latestMessage->ext() : base::Value();
}

void report(const char* event) { services::Analytics::shared()->event(event); }

}  // namespace

// Covers a screen destroyed without a viewWillDisappear before it; after a normal disappearance
// registeredWith_ is already empty and this does nothing.
MessageViewController::~MessageViewController() { unregisterNotifications(); }

void MessageViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setLeftBarButtonItem(nullptr);
  // buildLayout comes before buildDrawer, so the drawer is the later subview of the root and lies
  // in front of the main view.
  buildLayout();
  buildDrawer();
  setNavRightBtn();
}

void MessageViewController::buildLayout() {
  auto root = view();
  const ui::Rect bounds = root->bounds();
  auto self = selfAs<MessageViewController>();
  // These constraints serve as holders of numbers: viewDidLayoutSubviews turns their constants
  // into frames, and a leading constant other than 0 means that the drawer is open.
  drawer_.contentLeading = ui::LayoutConstraint::create(root);
  drawer_.contentTrailing = ui::LayoutConstraint::create(root);

  mainView_ = ui::View::create(bounds);
  root->addSubview(mainView_);
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(messageTexts::kSearchPlaceholder);
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  mainView_->addSubview(searchBar_);

  tableView_ = ui::TableView::create();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setTableFooterView(ui::View::create());
  mainView_->addSubview(tableView_);
  // Shares the table's place on screen. loadDataSource always sets the two hidden flags to
  // opposite values, so just one of them is seen.
  noMessageView_ = NoMessageView::create({});
  noMessageView_->setHidden(true);
  mainView_->addSubview(noMessageView_);

  searchController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  // The results table asks the same object as the main one, which is why the table methods below
  // first compare the table's address with tableView_.
  searchController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  searchController_->searchResultsTableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

void MessageViewController::buildDrawer() {
  auto root = view();
  auto self = selfAs<MessageViewController>();
  drawer_.width = kDrawerWidth;
  // The closed position: a trailing constant of minus the drawer's width puts its left edge on the
  // right edge of the screen.
  drawer_.drawerTrailing = ui::LayoutConstraint::create(root, -kDrawerWidth);
  addFriendTopLayout_ = ui::LayoutConstraint::create(root);
  drawer_.drawer = ui::View::create({root->bounds().width(), 0, kDrawerWidth, root->bounds().height()});
  drawer_.drawer->setBackgroundColor(ui::Color::rgb255(51, 51, 51));
  // Out of sight while closed.
  drawer_.drawer->setHidden(true);
  root->addSubview(drawer_.drawer);
  for (const auto& item : kDrawerItems) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kDrawerWidth, kDrawerItemHeight});
    button->setTag(item.tag);
    button->setTitle(std::string(item.title));
    button->setTitleColor(ui::Color::whiteColor());
    button->titleLabel()->setFont(ui::Font::systemFont(15));
    button->setImage(ui::Image::named(item.image));
    button->addTarget(self, &MessageViewController::onclickRightDrawerButton, ui::Control::TouchUpInside);
    drawer_.drawer->addSubview(button);
    drawerItems_.push_back(button);
  }
  // The front button is the add-patient one because kDrawerItems lists it first; initRightView
  // hides it for students.
  addPatientView_ = drawerItems_.front();
}

void MessageViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The constraints read below are made together with the main view, so without it there is
  // nothing to measure or place.
  if (!mainView_) return;
  const ui::Rect bounds = view()->bounds();
  const double leading = drawer_.contentLeading->constant();
  // Opposite constants move the content without resizing it: with bounds 375 wide, leading -100
  // and trailing 100 give x = -100 and width 375 + 100 - 100 = 375.
  mainView_->setFrame({leading, 0, bounds.width() - leading - drawer_.contentTrailing->constant(), bounds.height()});
  const double width = mainView_->bounds().width();
  searchBar_->setFrame({0, 0, width, ui::SearchBar::kHeight});
  // A view shorter than the search bar would give a negative height, so it stops at 0.
  const ui::Rect below{0, ui::SearchBar::kHeight, width, std::max(0.0, bounds.height() - ui::SearchBar::kHeight)};
  tableView_->setFrame(below);
  noMessageView_->setFrame(below);
  // A trailing constant of 0 puts the drawer flush with the right edge; minus its width cancels
  // the subtraction and gives x = bounds.width(), just outside.
  drawer_.drawer->setFrame({bounds.width() - kDrawerWidth - drawer_.drawerTrailing->constant(), 0, kDrawerWidth, bounds.height()});
  // The items stand one under the other; the colleague item's offset moves it and those below.
  double top = 0;
  // With no offset the tops are 0, 64, 128 and 192. An offset of -64 gives 0, 0, 64 and 128: the
  // colleague item takes the place of the first one and the rest follow.
  for (const auto& item : drawerItems_) {
    if (item->tag() == messagingKeys::kAddFriendTag) top += addFriendTopLayout_->constant();
    item->setFrame({0, top, kDrawerWidth, kDrawerItemHeight});
    top += kDrawerItemHeight;
  }
}

void MessageViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // No IM events arrive while the screen is away, so the list is rebuilt on each return to pick up
  // what changed meanwhile.
  refreshDataSource();
  registerNotifications();
}

void MessageViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Asked on each appearance, since another doctor may have signed in since the last one.
  initRightView();
}

void MessageViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  unregisterNotifications();
}

void MessageViewController::registerNotifications() {
  // Clears an earlier registration first, so that two appearances without a disappearance between
  // them do not register the screen twice.
  unregisterNotifications();
  auto client = imClient();
  client->addDelegate(std::weak_ptr<services::im::ClientDelegate>(selfAs<MessageViewController>()));
  // Remembers the client that was used, so that removal goes to that same one and not to whatever
  // the shared accessor gives later. It is held weakly: a client already gone needs no removal.
  registeredWith_ = client;
}

void MessageViewController::unregisterNotifications() {
  if (auto client = registeredWith_.lock()) client->removeDelegate(this);
  registeredWith_.reset();
}

// MARK: - Badge

void MessageViewController::addBadgeButton() {
  badgeValueButton_ = BadgeValueButton::create();
  badgeValueButton_->setBadgeValue(std::string("1"));
  badgeValueButton_->badgeValueWithViewController(*this, kMessageTab);
}

void MessageViewController::reloadBadgeValue(const std::optional<std::string>& value) {
  // A count may arrive before addBadgeButton has run; then there is no badge to change.
  if (!badgeValueButton_) return;
  if (!value) {
    badgeValueButton_->setBadgeValue(std::nullopt);
    return;
  }
  const int count = base::intValue(*value);
  badgeValueButton_->setBadgeValue(count < kManyUnreadFrom ? *value : std::string(messageTexts::kManyUnread));
}

void MessageViewController::observe(UnreadCounter& counter) {
  counter.addObserver(std::weak_ptr<UnreadCounter::Observer>(selfAs<MessageViewController>()));
}

void MessageViewController::unreadCountChanged(int count) {
  // Zero clears the tab item's own badge as well as the badge button; a positive count is written
  // to the button only.
  if (count < 1) {
    reloadBadgeValue(std::nullopt);
    tabBarItem()->setBadgeValue(std::nullopt);
  } else {
    reloadBadgeValue(std::to_string(count));
  }
}

void MessageViewController::conversationsChanged() { refreshDataSource(); }

// MARK: - The list

void MessageViewController::didUnreadMessagesCountChanged() { refreshDataSource(); }

void MessageViewController::didUpdateGroupList(const std::vector<services::im::Group>&,
                                               const std::optional<services::im::Error>&) {
  refreshDataSource();
}

void MessageViewController::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>&) { refreshDataSource(); }

void MessageViewController::refreshDataSource() {
  // A screen not yet shown builds its list when it first appears.
  if (!isViewLoaded()) return;
  loadDataSource();
  UIViewControllerHUD::hideHud(*this);
}

void MessageViewController::loadDataSource() {
  // The ticket is taken before any branch, so even a load that asks the server nothing outdates a
  // summary still on its way. Otherwise a late answer could put the assistant row into the list of
  // a doctor who is no longer certified.
  const RequestGeneration::Ticket build = latestBuild_.start();
  // Nobody is signed in: the empty notice replaces the table, and neither the store nor the server
  // is asked.
  if (DoctorInfo::doctorInfo().pid.empty()) {
    noMessageView_->setHidden(false);
    tableView_->setHidden(true);
    return;
  }
  // Only kDoctorCertified gets the assistant row. Every other state, kExpertCertified included,
  // lists the store's conversations at once without a request.
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kDoctorCertified) {
    std::vector<Row> rows;
    for (auto& conversation : imConversationList()) rows.push_back({std::nullopt, std::move(conversation)});
    // Read before the rows are moved into showRows, after which the local vector no longer tells.
    const bool empty = rows.empty();
    noMessageView_->setHidden(!empty);
    tableView_->setHidden(empty);
    showRows(std::move(rows));
    return;
  }
  std::weak_ptr<MessageViewController> weak = weakSelf<MessageViewController>();
  MessagingApi::msgList([weak, build](const ApiAnswer<MessagingApi::MessageList>& answer) {
    auto self = weak.lock();
    // Several summaries may be on their way: the list is built from the newest asked for.
    if (!self || !self->latestBuild_.isLatest(build)) return;
    std::vector<Row> rows;
    if (answer.isFailed()) {
      // Nothing said of the assistant: its row stays as shown, the conversations are the
      // store's, so a first summary that fails still lists them.
      if (!self->dataSource_.empty() && self->dataSource_.front().assistant)
        rows.push_back(self->dataSource_.front());
    } else if (answer.isAccepted()) {
      MessageAssistantModel summary = answer.value().summary;
      rows.push_back({std::move(summary), {}});
      // The assistant row alone makes the list non-empty, so the table is shown without counting
      // conversations.
      self->noMessageView_->setHidden(true);
      self->tableView_->setHidden(false);
    } else {
      // A refused summary shows the server's words and drops the assistant row; the conversations
      // below are still listed.
      ScreenMessage::showMessage(answer.text());
    }
    // The store is read when the answer arrives, not when the request left, so messages that came
    // in between are included.
    for (auto& conversation : imConversationList()) rows.push_back({std::nullopt, std::move(conversation)});
    self->showRows(std::move(rows));
  });
}

// Returns the store's conversations, newest first. It sorts small pairs of time and index and
// moves each summary once at the end: times 5, 9, 5 give the pairs (9, 1), (5, 0), (5, 2).
std::vector<MessageViewController::Conversation> MessageViewController::imConversationList() {
  auto summaries = imClient()->conversationListing();
  // Ordered on each latest time, taken once; equal times keep the store's chatter order.
  std::vector<std::pair<std::int64_t, std::size_t>> order;
  order.reserve(summaries.size());
  for (std::size_t i = 0; i < summaries.size(); ++i) order.emplace_back(latestTime(summaries[i]), i);
  // Only the time is compared; the stable sort is what keeps equal times in index order.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Conversation> conversations;
  conversations.reserve(summaries.size());
  // Each index occurs once in the order, so no summary is moved from twice.
  for (const auto& entry : order) conversations.push_back(std::move(summaries[entry.second]));
  return conversations;
}

// The rows and the table change together: a table still counting by the old rows could ask for an
// index that the new ones lack.
void MessageViewController::showRows(std::vector<Row> rows) {
  dataSource_ = std::move(rows);
  tableView_->reloadData();
}

// Reads the message's extension on every call, which suits single lookups such as search and
// opening a chat. fillCell reads it once itself and goes to peerOf directly.
std::string MessageViewController::lastMessageRealNameByConversation(const Conversation& conversation) const {
  return peerOf(conversation, extOf(conversation), DoctorInfo::doctorInfo().huanxin_username).realName;
}

std::string MessageViewController::lastMessageAvatarByConversation(const Conversation& conversation) const {
  return peerOf(conversation, extOf(conversation), DoctorInfo::doctorInfo().huanxin_username).avatar;
}

std::string MessageViewController::subTitleMessageByConversation(const Conversation& conversation,
                                                                 const base::Value& ext,
                                                                 const std::string& ownUsername) const {
  if (!conversation.latestMessage) return {};
  const auto& latest = *conversation.latestMessage;
  // The own username goes along so that the text can depend on who sent the message.
  return LastMessageText::of(latest.bodies(), ext, latest.from, &ownUsername);
}

std::string MessageViewController::lastMessageTimeByConversation(const Conversation& conversation) const {
  if (!conversation.latestMessage) return {};
  return ListTimeText::stringWithTimestamp(conversation.latestMessage->timestamp);
}

void MessageViewController::fillCell(ChatListCell& cell, const Row& row, bool inSearch) const {
  if (row.assistant) {
    cell.setName(MessagingTexts::kAssistantName);
    // Cells are reused, so the URL is set for the assistant too; one left from a conversation
    // could otherwise stay.
    cell.setImageURL({});
    cell.setPlaceholderImage(
        ui::Image::named(inSearch ? messagingKeys::kAssistantSearchImage : messagingKeys::kAssistantImage));
    cell.setDetailMsg(row.assistant->detail);
    cell.setTime(ListTimeText::stringWithTimestamp(row.assistant->timestamp));
    // The assistant shows a dot whatever the number: msgnum 1 and msgnum 8 look alike, and 0 shows
    // nothing. Conversations below pass on their real count.
    cell.setUnreadCount(row.assistant->msgnum >= 1 ? ChatListCell::kDot : 0);
    return;
  }
  const auto& conversation = row.conversation;
  // The latest message's extension read once for the name, the picture and the text.
  const std::string own = DoctorInfo::doctorInfo().huanxin_username;
  const base::Value ext = extOf(conversation);
  const MessageExtension::Peer peer = peerOf(conversation, ext, own);
  cell.setName(peer.realName);
  cell.setImageURL(peer.avatar);
  cell.setPlaceholderImage(ui::Image::named(messagingKeys::kDoctorDefaultImage));
  cell.setDetailMsg(subTitleMessageByConversation(conversation, ext, own));
  cell.setTime(lastMessageTimeByConversation(conversation));
  cell.setUnreadCount(static_cast<std::int64_t>(conversation.unreadCount));
}

int MessageViewController::numberOfRowsInSection(ui::TableView& table, int) {
  // Must choose the same list as cellForRowAtIndexPath and didSelectRowAtIndexPath; a mismatch
  // would count one list and draw the other.
  return static_cast<int>(&table == tableView_.get() ? dataSource_.size() : filterData_.size());
}

std::shared_ptr<ui::TableViewCell> MessageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  const bool inSearch = &table != tableView_.get();
  const auto& rows = inSearch ? filterData_ : dataSource_;
  auto cell = ChatListCell::dequeue(table);
  // The checked access throws on a row past the end instead of reading beyond the vector.
  fillCell(*cell, rows.at(static_cast<std::size_t>(path.row)), inSearch);
  return cell;
}

std::optional<double> MessageViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  return ChatListCell::tableViewHeightForRowAtIndexPath(table, path);
}

void MessageViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const bool inSearch = &table != tableView_.get();
  const auto& rows = inSearch ? filterData_ : dataSource_;
  // A tap may refer to a row that a rebuild has since removed; it is then ignored.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size()) return;
  // The screen opened may change the list under this row.
  const Row row = rows[static_cast<std::size_t>(path.row)];
  openRow(row, inSearch);
}

void MessageViewController::openRow(const Row& row, bool fromSearch) {
  auto navigation = navigationController();
  if (!navigation) return;
  // An assistant row carries an empty conversation, so it has to be handled before the
  // conversation is looked at.
  if (row.assistant) {
    navigation->pushViewController(AllocDeallocViewController::create<MessageAssitantViewController>(), true);
    return;
  }
  const auto& conversation = row.conversation.conversation;
  if (!conversation) return;
  const std::string& chatter = conversation->chatter();
  // The notice is for taps in the main list only; the same conversation chosen from search results
  // goes on to open as a chat.
  if (!fromSearch && ImName::isQuestionAreaConversation(chatter)) {
    ScreenMessage::showMessage(MessagingTexts::kNewFeatureText);
    return;
  }
  // The chatter id is the title unless a group with that id is found; a group missing from the
  // client's list therefore keeps its id as title.
  std::string title = chatter;
  if (conversation->isGroup()) {
    for (const auto& group : imClient()->groupList()) {
      if (group.groupId != chatter) continue;
      title = group.subject;
      break;
    }
  }
  auto chat = AllocDeallocViewController::create<ChatViewController>(chatter, conversation->isGroup());
  chat->setToUserAvatar(lastMessageAvatarByConversation(row.conversation));
  chat->setToUserRealName(lastMessageRealNameByConversation(row.conversation));
  chat->setTitle(title);
  navigation->pushViewController(chat, true);
}

bool MessageViewController::canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Search results are never editable. commitEditingStyle relies on this check, so it can index
  // dataSource_ and be sure that the row is not the assistant, which has no conversation in the
  // store to delete.
  if (&table != tableView_.get()) return false;
  return path.row >= 0 && static_cast<std::size_t>(path.row) < dataSource_.size() &&
         !dataSource_[static_cast<std::size_t>(path.row)].assistant;
}

void MessageViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                                               const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete || !canEditRowAtIndexPath(table, path)) return;
  const auto index = static_cast<std::size_t>(path.row);
  const auto conversation = dataSource_[index].conversation.conversation;
  if (conversation) imClient()->removeConversationByChatter(conversation->chatter(), true, true);
  // The row must leave the data before the table is told: after deleting one of 5 rows, the table
  // expects numberOfRowsInSection to answer 4.
  dataSource_.erase(dataSource_.begin() + static_cast<std::ptrdiff_t>(index));
  table.deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
}

// MARK: - Search

void MessageViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  report(messagingKeys::kSearchEvent);
  searchBar.setShowsCancelButton(true, true);
}

void MessageViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }

void MessageViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  RealtimeSearchUtil::currentUtil()->realtimeSearchStop();
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

bool MessageViewController::shouldReloadTableForSearchString(ui::SearchDisplayController&,
                                                             const std::string& searchString) {
  // Filters the full list anew for each search string, so deleting a letter brings rows back. The
  // matches are copies: a list rebuilt during a search shows in the results only after the string
  // changes.
  filterData_.clear();
  const std::string wanted = SearchText::query(searchString);
  for (const auto& row : dataSource_) {
    // Matches the name that the row displays: the fixed assistant name, or the peer's name with
    // its fallback. The message text is not searched.
    const std::string name =
        row.assistant ? std::string(MessagingTexts::kAssistantName) : lastMessageRealNameByConversation(row.conversation);
    if (SearchText::finds(name, wanted)) filterData_.push_back(row);
  }
  // True makes the search controller reload its results table, which would otherwise keep showing
  // the earlier matches.
  return true;
}

// MARK: - The drawer

void MessageViewController::setNavRightBtn() {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kRightButtonSide, kRightButtonSide});
  button->setImage(ui::Image::named("messageAdd"));
  button->setAccessibilityLabel(messageTexts::kRightButtonLabel);
  button->addTarget(selfAs<MessageViewController>(), &MessageViewController::rightDown, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

void MessageViewController::rightDown() {
  // The layout constant is the only record of the drawer being open, so the button and the layout
  // cannot disagree.
  if (drawer_.contentLeading->constant() != 0) {
    closeDrawer(true);
  } else {
    openDrawer(true);
  }
}

void MessageViewController::closeMenu() { closeDrawer(true); }

void MessageViewController::openDrawer(bool animated) {
  auto weak = weakSelf<MessageViewController>();
  // drawer_ is a member of this screen, so a strong pointer kept in its callback would hold the
  // screen alive through itself.
  drawer_.open(view(), animated, [weak] {
    if (auto self = weak.lock()) self->closeMenu();
  });
}

void MessageViewController::closeDrawer(bool animated) { drawer_.close(view(), animated); }

void MessageViewController::initRightView() {
  const int isdoctor = DoctorInfo::doctorInfo().isdoctor;
  const bool student = std::find(std::begin(kStudentStates), std::end(kStudentStates), isdoctor) != std::end(kStudentStates);
  if (student) {
    addPatientView_->setHidden(true);
    // Closes the gap left by the hidden item; the layout pass adds this constant before placing
    // the colleague item.
    addFriendTopLayout_->setConstant(kStudentShift);
  }
  // Applies the new offset now instead of waiting for the next layout pass.
  view()->layoutIfNeeded();
}

void MessageViewController::onclickRightDrawerButton(ui::Button& item) {
  // Closed without animation, because what follows may at once cover the screen with another one.
  if (drawer_.contentLeading->constant() != 0) closeDrawer(false);
  const int tag = item.tag();
  // A visitor is sent to the login whichever item was tapped. The tap is only reported, and the
  // colleague item is not; the item's own action does not resume after signing in.
  if (DoctorInfo::doctorInfo().pid.empty()) {
    if (tag == messagingKeys::kAddPatientTag) {
      report(messagingKeys::kAddPatientEvent);
    } else if (tag == messagingKeys::kScanTag) {
      report(messagingKeys::kScanEvent);
    } else if (tag != messagingKeys::kAddFriendTag) {
      report(messagingKeys::kInviteEvent);
    }
    auto login = AccountScreens::visitorLogin();
    // Presented over the screen in a navigation controller of its own, so it works even when this
    // screen has none.
    presentViewController(ui::NavigationController::create(login), true);
    return;
  }
  auto navigation = navigationController();
  switch (tag) {
    case messagingKeys::kAddPatientTag: {
      const int iden = DoctorIdenTool::backIden();
      // Both certified states go on to the server's question; any other state gets the
      // certification alert. The event is reported in either case.
      if (iden == DoctorIdenTool::kDoctorCertified || iden == DoctorIdenTool::kExpertCertified) {
        askPatientGate();
      } else {
        showCertificationAlert(iden);
      }
      report(messagingKeys::kAddPatientEvent);
      return;
    }
    case messagingKeys::kAddFriendTag:
      report(messagingKeys::kAddPatientEvent);
      if (navigation)
        navigation->pushViewController(ContactsScreens::addNewFriend(), true);
      return;
    case messagingKeys::kScanTag:
      if (navigation) navigation->pushViewController(ContactsScreens::qrCode(), true);
      return;
    default:
      report(messagingKeys::kInviteEvent);
      if (navigation)
        navigation->pushViewController(ContactsScreens::inviteFriend(), true);
      return;
  }
}

void MessageViewController::askPatientGate() {
  // One question at a time: a second tap would push the page twice.
  if (gateInFlight_) return;
  gateInFlight_ = true;
  std::weak_ptr<MessageViewController> weak = weakSelf<MessageViewController>();
  MessagingApi::patientList([weak](const ApiAnswer<bool>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the answer is judged, so a failed or refused request still lets the next tap
    // ask again.
    self->gateInFlight_ = false;
    // Comes before value() is read, since an answer that was not accepted carries nothing to
    // decide on.
    if (ScreenMessage::showNotAccepted(answer)) return;
    // An accepted answer can still be a no: false shows the closed text and opens nothing.
    if (!answer.value()) {
      ScreenMessage::showMessage(messageTexts::kPatientsClosedText);
      return;
    }
    // The doctor has moved on (another tab, another screen): nothing opens behind the back.
    auto navigation = self->navigationController();
    if (!navigation || self->appearance() != ui::ViewController::Appearance::Appeared) return;
    navigation->pushViewController(PatientsScreens::addPatients(), true);
  });
}

void MessageViewController::showCertificationAlert(int iden) {
  auto alert = ui::AlertView::create(messageTexts::kCertifyTitle, messageTexts::kCertifyText,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<MessageViewController>()),
                                     messageTexts::kCertifyCancel, {messageTexts::kCertifyGo});
  // Both cases show the same words and buttons; the tag is what tells clickedButtonAtIndex which
  // page to open.
  alert->setTag(iden == DoctorIdenTool::kDoctorUnderReview ? messagingKeys::kUnderReviewAlertTag
                                                           : messagingKeys::kGoCertifyAlertTag);
  alert->show();
}

void MessageViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const int tag = alert.tag();
  // Answers to alerts with any other tag are ignored, so one that shares this delegate cannot open
  // a certification page.
  if (tag != messagingKeys::kGoCertifyAlertTag && tag != messagingKeys::kUnderReviewAlertTag) return;
  // Button 0 is the cancel button and 1 the single other one, in the order showCertificationAlert
  // gives them; any other index does nothing.
  if (buttonIndex == 0) {
    report(messagingKeys::kCancelCertifyEvent);
    return;
  }
  if (buttonIndex != 1) return;
  auto navigation = navigationController();
  if (tag == messagingKeys::kGoCertifyAlertTag) {
    report(messagingKeys::kGoCertifyEvent);
    if (navigation) navigation->pushViewController(AccountScreens::certify(), true);
  } else if (navigation) {
    navigation->pushViewController(AccountScreens::certifying(), true);
  }
}
