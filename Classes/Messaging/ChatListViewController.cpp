#include "Messaging/ChatListViewController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "Messaging/ChatListCell.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/LastMessageText.h"
#include "Tool/EMSearchBar.h"
#include "Tool/EMSearchDisplayController.h"
#include "Tool/NSDateCategory.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {

constexpr double kNetworkStateHeight = 44;
constexpr double kNetworkIconSide = 20;
constexpr double kNetworkIconLeft = 10;
constexpr const char* kNetworkIcon = "messageSendFail";
constexpr const char* kSingleChatImage = "chatListCellHead";
constexpr const char* kPublicGroupImage = "groupPublicHeader";
constexpr const char* kPrivateGroupImage = "groupPrivateHeader";

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

std::int64_t latestTime(const ChatListViewController::Conversation& conversation) {
  return conversation.latestMessage ? conversation.latestMessage->timestamp() : 0;
}

std::string chatterOf(const ChatListViewController::Conversation& conversation) {
  return conversation.conversation ? conversation.conversation->chatter() : std::string();
}

}  // namespace

ChatListViewController::~ChatListViewController() { unregisterDelegate(); }

void ChatListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  removeEmptyConversations();
  auto self = selfAs<ChatListViewController>();
  const ui::Rect bounds = view()->bounds();
  searchBar_ = EMSearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  searchBar_->setPlaceholder(base::localizedString("search"));
  searchBar_->setBackgroundColor(ui::Color::rgba(0.747, 0.756, 0.751));
  view()->addSubview(searchBar_);

  tableView_ = ui::TableView::create({0, ui::SearchBar::kHeight, bounds.width(), bounds.height() - ui::SearchBar::kHeight});
  tableView_->setBackgroundColor(ui::Color::whiteColor());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->registerClass(ChatListCell::kReuseIdentifier, [](const std::string& identifier) {
    return std::make_shared<ChatListCell>(ui::TableViewCell::Style::Value1, identifier);
  });
  view()->addSubview(tableView_);

  slimeView_ = ui::RefreshHeader::create(self, &ChatListViewController::slimeRefresh);
  tableView_->setRefreshHeader(slimeView_);
  buildSearch();
  buildNetworkStateView();
}

void ChatListViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

void ChatListViewController::removeEmptyConversations() {
  std::vector<std::string> empty;
  for (const auto& conversation : imClient()->conversationSummaries())
    if (!conversation.latestMessage) empty.push_back(chatterOf(conversation));
  if (!empty.empty()) imClient()->removeConversationsByChatters(empty, true, false);
}

void ChatListViewController::buildSearch() {
  auto self = selfAs<ChatListViewController>();
  searchController_ = EMSearchDisplayController::create(searchBar_, self);
  searchController_->searchResultsTableView()->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  std::weak_ptr<ChatListViewController> weak = self;
  searchController_->cellForRowAtIndexPathCompletion = [weak](ui::TableView& table, const ui::IndexPath& path) {
    auto cell = ChatListCell::dequeue(table, kResultIdentifier, ui::TableViewCell::Style::Default);
    auto self = weak.lock();
    if (!self) return std::shared_ptr<ui::TableViewCell>(cell);
    const auto& results = self->searchController_->resultsSource();
    if (auto conversation = std::any_cast<Conversation>(&results.at(static_cast<std::size_t>(path.row))))
      self->fillCell(*cell, *conversation);
    return std::shared_ptr<ui::TableViewCell>(cell);
  };
  searchController_->heightForRowAtIndexPathCompletion = [](ui::TableView& table, const ui::IndexPath& path) {
    return ChatListCell::tableViewHeightForRowAtIndexPath(table, path);
  };
  searchController_->didSelectRowAtIndexPathCompletion = [weak](ui::TableView& table, const ui::IndexPath& path) {
    auto self = weak.lock();
    if (!self) return;
    table.deselectRowAtIndexPath(path, true);
    const auto& results = self->searchController_->resultsSource();
    const auto* conversation = std::any_cast<Conversation>(&results.at(static_cast<std::size_t>(path.row)));
    if (!conversation) return;
    const Conversation chosen = *conversation;
    self->searchBar_->endEditing(true);
    self->openChat(chosen);
  };
}

void ChatListViewController::buildNetworkStateView() {
  const double width = tableView_->bounds().width();
  networkStateView_ = ui::View::create({0, 0, width, kNetworkStateHeight});
  networkStateView_->setBackgroundColor(ui::Color::rgba(1.0, 0.78, 0.78, 0.5));
  auto icon = ui::ImageView::create(
      {kNetworkIconLeft, (kNetworkStateHeight - kNetworkIconSide) / 2, kNetworkIconSide, kNetworkIconSide});
  icon->setImage(ui::Image::named(kNetworkIcon));
  networkStateView_->addSubview(icon);
  const double labelLeft = icon->frame().maxX() + 5;
  auto label = ui::Label::create({labelLeft, 0, width - labelLeft - 10, kNetworkStateHeight});
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(ui::Color::grayColor());
  label->setBackgroundColor(ui::Color::clearColor());
  label->setText(base::localizedString("network.disconnection"));
  networkStateView_->addSubview(label);
}

void ChatListViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  refreshDataSource();
  registerDelegate();
}

void ChatListViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  unregisterDelegate();
}

void ChatListViewController::registerDelegate() {
  unregisterDelegate();
  auto client = imClient();
  client->addDelegate(std::weak_ptr<services::im::ClientDelegate>(selfAs<ChatListViewController>()));
  registeredWith_ = client;
}

void ChatListViewController::unregisterDelegate() {
  if (auto client = registeredWith_.lock()) client->removeDelegate(this);
  registeredWith_.reset();
}

void ChatListViewController::refreshDataSource() {
  auto conversations = imClient()->conversationSummaries();
  // Of two conversations with the same latest time, the later one in the client's list
  // comes first.
  std::reverse(conversations.begin(), conversations.end());
  std::stable_sort(conversations.begin(), conversations.end(),
                   [](const Conversation& a, const Conversation& b) { return latestTime(a) > latestTime(b); });
  dataSource_ = std::move(conversations);
  if (tableView_) tableView_->reloadData();
  UIViewControllerHUD::hideHud(*this);
}

void ChatListViewController::slimeRefresh() {
  refreshDataSource();
  slimeView_->endRefreshing();
}

void ChatListViewController::isConnect(bool connected) {
  tableView_->setTableHeaderView(connected ? nullptr : networkStateView_);
}

void ChatListViewController::networkChanged(int state) { isConnect(state != kDisconnected); }

void ChatListViewController::didUnreadMessagesCountChanged() { refreshDataSource(); }

void ChatListViewController::didUpdateGroupList(const std::vector<services::im::Group>&,
                                                const std::optional<services::im::Error>&) {
  refreshDataSource();
}

void ChatListViewController::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>&) { refreshDataSource(); }

std::string ChatListViewController::titleOf(const Conversation& conversation) const {
  const std::string chatter = chatterOf(conversation);
  if (!conversation.conversation || !conversation.conversation->isGroup()) return chatter;
  for (const auto& group : imClient()->groupList())
    if (group.groupId == chatter) return group.subject;
  return chatter;
}

void ChatListViewController::fillCell(ChatListCell& cell, const Conversation& conversation) const {
  const bool isGroup = conversation.conversation && conversation.conversation->isGroup();
  cell.setName(titleOf(conversation));
  std::string placeholder = kSingleChatImage;
  if (isGroup) {
    placeholder = kPublicGroupImage;
    for (const auto& group : imClient()->groupList()) {
      if (group.groupId != chatterOf(conversation)) continue;
      placeholder = group.isPublic ? kPublicGroupImage : kPrivateGroupImage;
      break;
    }
  }
  cell.setImageURL({});
  cell.setPlaceholderImage(ui::Image::named(placeholder));
  cell.setDetailMsg(LastMessageText::of(conversation.latestMessage.get()));
  cell.setTime(conversation.latestMessage ? NSDateCategory::formattedTimeFromTimeInterval(latestTime(conversation))
                                          : std::string());
  cell.setUnreadCount(static_cast<std::int64_t>(conversation.unreadCount));
}

int ChatListViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<ui::TableViewCell> ChatListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
  auto cell = ChatListCell::dequeue(table);
  fillCell(*cell, dataSource_.at(static_cast<std::size_t>(path.row)));
  cell->contentView()->setBackgroundColor(
      path.row % 2 == 1 ? UIColorExtension::colorWithHexString("#f6f6f6").value_or(ui::Color::white(0.9647))
                        : ui::Color::whiteColor());
  return cell;
}

std::optional<double> ChatListViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  return ChatListCell::tableViewHeightForRowAtIndexPath(table, path);
}

void ChatListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataSource_.size()) return;
  const Conversation chosen = dataSource_[static_cast<std::size_t>(path.row)];
  openChat(chosen);
}

void ChatListViewController::openChat(const Conversation& conversation) {
  if (!conversation.conversation) return;
  auto chat = AllocDeallocViewController::create<ChatViewController>(conversation.conversation->chatter(),
                                                                      conversation.conversation->isGroup());
  chat->setTitle(titleOf(conversation));
  if (auto navigation = navigationController()) navigation->pushViewController(chat, true);
}

bool ChatListViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return true; }

void ChatListViewController::commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                                                const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= dataSource_.size()) return;
  const auto index = static_cast<std::size_t>(path.row);
  imClient()->removeConversationByChatter(chatterOf(dataSource_[index]), true, true);
  dataSource_.erase(dataSource_.begin() + static_cast<std::ptrdiff_t>(index));
  table.deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
}

void ChatListViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
}

void ChatListViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  auto source = std::make_shared<std::vector<std::any>>();
  source->reserve(dataSource_.size());
  for (const auto& conversation : dataSource_) source->emplace_back(conversation);
  searchController_->realtimeSearch(source, searchText, [](const std::any& item) -> std::optional<std::string> {
    const auto* conversation = std::any_cast<Conversation>(&item);
    if (!conversation) return std::nullopt;
    return chatterOf(*conversation);
  });
}

void ChatListViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) { searchBar.resignFirstResponder(); }

void ChatListViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchController_->stopRealtimeSearch();
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}
