#include "Messaging/ChatViewController.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <unordered_set>
#include <utility>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Messaging/ChatSendHelper.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/EMChatTimeCell.h"
#include "Messaging/EMChatViewCell.h"
#include "Messaging/ImName.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/MessageModelManager.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingScreens.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/LocalizedStrings.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "media/ImagePickerController.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Application.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/MenuController.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace {

namespace chatTexts = MessagingTexts::Chat;
namespace chatKeys = MessagingKeys::Chat;
namespace tools = MessagingKeys::ChatTools;
namespace events = MessagingKeys::RouterEvent;

// The first more panel's height: the pictures, for every peer.
constexpr double kMorePanelHeight = 100;
constexpr double kBarAnimation = 0.3;
// How long a bubble is held for its menu.
constexpr double kLongPress = 0.5;
// Pictures go out as JPEG of this quality.
constexpr double kPictureQuality = 0.6;

base::Value moreItem(const char* icon, const char* text) { return {{"icon", icon}, {"text", text}}; }

// A touch on the text being typed starts or keeps the typing: the keyboard's tap takes
// every other touch.
class TextInputTouches : public ui::GestureRecognizerDelegate {
 public:
  bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override {
    auto view = touch.view.lock();
    return !view || !view->textInput();
  }
};

}  // namespace

ChatViewController::ChatViewController(std::string chatter, bool isGroup)
    : chatter_(std::move(chatter)),
      isChatGroup_(isGroup),
      client_(services::im::Client::shared()),
      conversation_(client_->conversationForChatter(chatter_, isGroup)) {
  if (conversation_) conversation_->markAllMessagesAsRead(true);
}

ChatViewController::~ChatViewController() {
  if (tableView_) {
    tableView_->setDataSource({});
    tableView_->setDelegate({});
  }
  if (chatToolBar_) chatToolBar_->setDelegate({});
  EMCDDeviceManager::sharedInstance()->stopPlaying();
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
  client_->removeDelegate(this);
  // Jobs still queued finish here; their results find no screen.
  messageQueue_.reset();
}

// MARK: - Set-up

void ChatViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  navigationItem()->setTitle(toUserRealName_);
  auto root = view();
  auto background = ui::ImageView::create(root->bounds());
  background->setImage(ui::Image::named(chatKeys::kBackgroundImage));
  root->insertSubview(background, 0);

  auto self = selfAs<ChatViewController>();
  EMCDDeviceManager::sharedInstance()->setDelegate(std::weak_ptr<EMCDDeviceManagerDelegate>(self));
  client_->removeDelegate(this);
  client_->addDelegate(std::weak_ptr<services::im::ClientDelegate>(self));
  observeNotifications();
  messageQueue_ = std::make_unique<base::SerialQueue>("chat." + chatter_);
  isScrollToBottom_ = true;
  addRightSilderView();
  setupTable();
  setupToolBar();
  getServiceState();
  loadMoreMessages();
  // Patients and question-area peers have a drawer; doctors none.
  if (!ImName::isDoctor(chatter_)) setNavRightBtn();

  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &ChatViewController::keyBoardHidden);
  keyboardTapFilter_ = std::make_shared<TextInputTouches>();
  tap->setDelegate(keyboardTapFilter_);
  root->addGestureRecognizer(tap);
}

void ChatViewController::observeNotifications() {
  auto& center = base::NotificationCenter::defaultCenter();
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  std::weak_ptr<void> owner = weak.lock();
  auto on = [&](const std::string& name, auto handler, const void* sender = nullptr) {
    center.addObserver(
        owner, name,
        [weak, handler](const base::Notification& note) {
          if (auto self = weak.lock()) handler(*self, note);
        },
        sender);
  };
  on(ui::Application::kDidBecomeActiveNotification,
     [](ChatViewController& self, const base::Notification&) { self.reloadData(); });
  on(chatKeys::kExitGroupNotification, [](ChatViewController& self, const base::Notification&) {
    self.popThisScreen(true);
  });
  on(chatKeys::kEnterBackgroundNotification, [](ChatViewController& self, const base::Notification&) {
    if (self.chatToolBar_) self.chatToolBar_->cancelTouchRecord();
    self.markAllRead();
  });
  // The voice-call screen kept a call message before telling: it is read back from the store.
  on(MessagingKeys::Call::kInsertCallMessageNotification, [](ChatViewController& self, const base::Notification& note) {
    const std::string id = base::stringMember(note.userInfo, MessagingKeys::Call::kMessageIdKey);
    if (!note.object || id.empty() || !self.conversation_) return;
    if (auto message = self.conversation_->loadMessage(id)) self.didReceiveMessage(message);
  });
  on(tools::kRemoveAllMessagesNotification, [](ChatViewController& self, const base::Notification& note) {
    // Only the group screen the notice names (its information is the group's id), cleared
    // without asking.
    if (!self.isChatGroup_ || base::stringValue(note.userInfo) != self.chatter_) return;
    self.clearAllMessages();
    UIViewControllerHUD::showHint(self, base::localizedString(tools::kNoMessageKey));
  });
}

void ChatViewController::setupTable() {
  auto root = view();
  const ui::Rect bounds = root->bounds();
  auto self = selfAs<ChatViewController>();
  tableView_ = ui::TableView::create({0, 0, bounds.width(), bounds.height() - DXMessageToolBar::defaultHeight()});
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  root->addSubview(tableView_);
  std::weak_ptr<ChatViewController> weak = self;
  slimeView_ = ui::RefreshHeader::create([weak] {
    auto self = weak.lock();
    if (!self) return;
    // The header stands until the page is shown.
    self->loadMoreMessages();
  });
  tableView_->setRefreshHeader(slimeView_);
  auto press = ui::LongPressGestureRecognizer::create(kLongPress);
  press->addTarget(self, &ChatViewController::handleLongPress);
  tableView_->addGestureRecognizer(press);
}

void ChatViewController::setupToolBar() {
  auto root = view();
  const ui::Rect bounds = root->bounds();
  const double height = DXMessageToolBar::defaultHeight();
  chatToolBar_ = DXMessageToolBar::create({0, bounds.height() - height, bounds.width(), height});
  chatToolBar_->setDelegate(weakSelf<ChatViewController>());
  // The screen's own panel goes in before the bar is placed, so the bar makes none; until
  // the clinic's state is known it offers the pictures, for every peer.
  installMorePanel(
      {moreItem(tools::kPictureIcon, chatTexts::kPicture), moreItem(tools::kCameraIcon, chatTexts::kCamera)},
      kMorePanelHeight);
  root->addSubview(chatToolBar_);
}

// MARK: - Life cycle

void ChatViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (isScrollToBottom_)
    scrollViewToBottom(true);
  else
    isScrollToBottom_ = true;
}

void ChatViewController::viewWillDisappear(bool animated) {
  BasicViewController::viewWillDisappear(animated);
  markAllRead();
  EMCDDeviceManager::sharedInstance()->disableProximitySensor();
}

void ChatViewController::viewDidDisappear(bool animated) {
  BasicViewController::viewDidDisappear(animated);
  EMCDDeviceManager::sharedInstance()->disableProximitySensor();
}

void ChatViewController::comeBack() {
  if (conversation_ && !conversation_->latestMessage()) client_->removeConversationByChatter(chatter_, false, true);
  BasicViewController::comeBack();
}

void ChatViewController::markAllRead() {
  if (conversation_) conversation_->markAllMessagesAsRead(true);
}

void ChatViewController::popThisScreen(bool animated) {
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->popToViewController(selfAs<ui::ViewController>(), false);
  navigation->popViewControllerAnimated(animated);
}

// MARK: - The queue

template <typename Work, typename Done>
void ChatViewController::onQueue(Work work, Done done) {
  if (!messageQueue_) return;
  auto token = ui::Application::shared().beginActivity();
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  messageQueue_->async([work = std::move(work), done = std::move(done), token = std::move(token), weak]() mutable {
    auto result = work();
    base::dispatch::async(base::dispatch::mainQueue(), [result = std::move(result), done = std::move(done),
                                                        token = std::move(token), weak]() mutable {
      if (auto self = weak.lock()) done(*self, std::move(result));
      token.reset();
    });
  });
}

ChatRows::Context ChatViewController::formattingContext() const { return {client_, base::Date::now()}; }

// MARK: - History

void ChatViewController::loadMoreMessages() {
  if (!conversation_) return;
  const std::size_t count = messages_.size() + kPageSize;
  // No upper time limit: a message dated ahead of this device's clock stays in the list.
  onQueue(
      [conversation = conversation_, context = formattingContext(), count] {
        History history;
        history.messages = conversation->loadNumbersOfMessages(count, std::numeric_limits<std::int64_t>::max());
        // Each page starts afresh, so the first message always has its time row.
        if (!history.messages.empty()) history.formatted = ChatRows::formatMessages(history.messages, {}, context);
        return history;
      },
      [](ChatViewController& self, History history) {
        self.showHistory(std::move(history));
        if (self.slimeView_) self.slimeView_->endRefreshing();
      });
}

void ChatViewController::showHistory(History history) {
  if (history.messages.empty()) return;
  std::unordered_set<std::string> loaded;
  loaded.reserve(history.messages.size());
  for (const auto& message : history.messages) loaded.insert(message->messageId());
  // Messages added while the page was read keep their place after it; their rows follow.
  std::vector<std::shared_ptr<services::im::Message>> messages = std::move(history.messages);
  for (const auto& add : adds_)
    for (const auto& message : add.messages)
      if (loaded.insert(message->messageId()).second) messages.push_back(message);
  const std::size_t old = dataSource_.size();
  const std::unordered_set<std::string> shown = std::exchange(shownIds_, std::move(loaded));
  messages_ = std::move(messages);
  dataSource_ = std::move(history.formatted.rows);
  chatTagDate_ = history.formatted.tagDate;
  ++version_;
  tableView_->reloadData();
  const std::size_t now = dataSource_.size();
  const int row = now > old ? static_cast<int>(now - old - 1) : 0;
  if (now > 0) tableView_->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableView::ScrollPosition::Top, false);
  // Thumbnails and voice files of the messages new to the list, wherever they stand in it.
  for (const auto& entry : dataSource_)
    if (entry.message && !shown.count(entry.message->messageId())) downloadMessageAttachments(entry.message);
  // Added messages formatted against the old rows are formatted again.
  if (!adds_.empty()) takeAddedRows(0, {});
}

void ChatViewController::reloadData() {
  onQueue([messages = messages_, context = formattingContext(), version = version_] {
            return std::make_pair(version, ChatRows::formatMessages(messages, {}, context));
          },
          [](ChatViewController& self, std::pair<std::uint64_t, ChatRows::Formatted> result) {
            self.applyReload(result.first, std::move(result.second));
          });
}

void ChatViewController::applyReload(std::uint64_t version, ChatRows::Formatted formatted) {
  // Rows made anew meanwhile from a newer list: make these again from it.
  if (version != version_) return reloadData();
  dataSource_ = std::move(formatted.rows);
  chatTagDate_ = formatted.tagDate;
  ++version_;
  tableView_->reloadData();
  if (!adds_.empty()) takeAddedRows(0, {});
}

// MARK: - New messages

void ChatViewController::addMessages(const std::vector<std::shared_ptr<services::im::Message>>& messages) {
  PendingAdd add;
  for (const auto& message : messages) {
    if (!message) continue;
    // A message shown already has its row made anew.
    if (!shownIds_.insert(message->messageId()).second) {
      reloadTableViewDataWithMessage(message);
      continue;
    }
    messages_.push_back(message);
    add.messages.push_back(message);
  }
  if (add.messages.empty()) return;
  add.id = ++lastAddId_;
  adds_.push_back(std::move(add));
  formatAdded(adds_.back());
}

void ChatViewController::formatAdded(PendingAdd& add) {
  add.version = version_;
  add.tagDate = chatTagDate_;
  add.rows.reset();
  onQueue([messages = add.messages, tagDate = add.tagDate, context = formattingContext()] {
            return ChatRows::formatAddedMessages(messages, tagDate, context);
          },
          [id = add.id](ChatViewController& self, ChatRows::Formatted rows) {
            self.takeAddedRows(id, std::move(rows));
          });
}

// Added messages take their rows in the order they came: each add only once those before it
// have theirs, and only when made against the rows as they stand now.
void ChatViewController::takeAddedRows(std::uint64_t id, ChatRows::Formatted rows) {
  if (id != 0) {
    for (auto& add : adds_)
      if (add.id == id && !add.rows) {
        add.rows = std::move(rows);
        break;
      }
  }
  while (!adds_.empty()) {
    PendingAdd& front = adds_.front();
    if (!front.rows) return;
    if (front.version != version_ || front.tagDate.timeIntervalSince1970() != chatTagDate_.timeIntervalSince1970()) {
      // The rows were made anew meanwhile: what they show already (a history page read after
      // the messages came) leaves the add, and the rest is made again.
      if (front.version != version_) {
        std::unordered_set<std::string> rowIds;
        for (const auto& row : dataSource_)
          if (row.message) rowIds.insert(row.message->messageId());
        std::erase_if(front.messages, [&](const auto& message) { return rowIds.count(message->messageId()) > 0; });
      }
      if (front.messages.empty()) {
        adds_.pop_front();
        continue;
      }
      formatAdded(front);
      return;
    }
    ChatRows::Formatted made = std::move(*front.rows);
    adds_.pop_front();
    std::vector<ui::IndexPath> paths;
    paths.reserve(made.rows.size());
    for (std::size_t i = 0; i < made.rows.size(); ++i)
      paths.push_back(ui::IndexPath::forRow(static_cast<int>(dataSource_.size() + i), 0));
    tableView_->beginUpdates();
    for (auto& row : made.rows) dataSource_.push_back(std::move(row));
    chatTagDate_ = made.tagDate;
    tableView_->insertRowsAtIndexPaths(paths, ui::TableView::RowAnimation::None);
    tableView_->endUpdates();
    if (!paths.empty()) tableView_->scrollToRowAtIndexPath(paths.back(), ui::TableView::ScrollPosition::Bottom, true);
  }
}

// MARK: - Refreshing a row

// The newest rows first: they are the ones that change (a message sent, its picture come).
std::optional<std::size_t> ChatViewController::rowOfMessage(const std::string& messageId) const {
  for (std::size_t i = dataSource_.size(); i-- > 0;)
    if (dataSource_[i].message && dataSource_[i].message->messageId() == messageId) return i;
  return std::nullopt;
}

void ChatViewController::reloadTableViewDataWithMessage(const std::shared_ptr<services::im::Message>& message) {
  if (!message || message->conversationChatter() != chatter_) return;
  onQueue([message, client = client_] { return ChatRows::messageRow(message, client); },
          [](ChatViewController& self, ChatRow row) { self.replaceRow(std::move(row)); });
}

void ChatViewController::replaceRow(ChatRow row) {
  // Found by its message, wherever the rows moved meanwhile.
  const auto index = rowOfMessage(row.message->messageId());
  if (!index) return;
  dataSource_[*index] = std::move(row);
  tableView_->beginUpdates();
  tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(static_cast<int>(*index), 0)},
                                     ui::TableView::RowAnimation::None);
  tableView_->endUpdates();
}

void ChatViewController::downloadMessageAttachments(const std::shared_ptr<services::im::Message>& message) {
  const auto bodies = message->bodies();
  if (bodies.empty()) return;
  const auto& body = bodies.front();
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  if (body.hasThumbnail() && body.thumbnailStatus != services::im::DownloadStatus::Succeeded) {
    // The row is made anew when the client reports the thumbnail.
    client_->asyncFetchMessageThumbnail(
        message, nullptr, [weak](const MessagePtr&, std::optional<services::im::Error> error) {
          auto self = weak.lock();
          if (!self || !error) return;
          // A thumbnail the phone could not write is the storage's failure, not the fetch's.
          if (error->code == services::im::Error::Code::StoreFailure)
            return UIViewControllerHUD::showHint(
                *self, base::storage::wordsFor(error->storage, MessagingTexts::Notice::kStoreFullText,
                                               MessagingTexts::Notice::kStoreLastingText,
                                               MessagingTexts::Chat::kThumbnailNotKeptNotNowText));
          UIViewControllerHUD::showHint(*self, base::localizedString("message.thumImageFail"));
        });
  } else if (body.type == services::im::BodyType::Voice &&
             body.attachmentStatus != services::im::DownloadStatus::Succeeded) {
    client_->asyncFetchMessage(message, nullptr, nullptr);
  }
}

// MARK: - The IM client

void ChatViewController::didReceiveMessage(const MessagePtr& message) { didReceiveMessages({message}); }

void ChatViewController::didReceiveMessages(const std::vector<MessagePtr>& messages) {
  if (!conversation_) return;
  std::vector<MessagePtr> ours;
  for (const auto& message : messages)
    if (message && message->conversationChatter() == conversation_->chatter()) ours.push_back(message);
  if (ours.empty()) return;
  // Read as they show: the open chat has every message read, in one write whatever came.
  conversation_->markAllMessagesAsRead(true);
  addMessages(ours);
}

void ChatViewController::didReceiveCmdMessage(const MessagePtr& message) {
  if (!message || message->conversationChatter() != chatter_) return;
  UIViewControllerHUD::showHint(*this, base::localizedString("receiveCmd"));
}

void ChatViewController::didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>&) {
  markAllRead();
  loadMoreMessages();
}

void ChatViewController::didChangeDeliveryState(const MessagePtr& message,
                                                const std::optional<services::im::Error>& error) {
  if (!message || message->conversationChatter() != chatter_) return;
  if (error && error->code == services::im::Error::Code::StoreFailure) return messageNotKept(message, error->storage);
  if (error) message->setDeliveryState(services::im::DeliveryState::Failed);
  reloadTableViewDataWithMessage(message);
}

void ChatViewController::messageNotKept(const MessagePtr& message, base::storage::WriteFault storage) {
  // No later start would show it, nor would its peer ever have it: no row stands for it. Its row
  // may be made already, or still on its way.
  const std::string id = message->messageId();
  const auto sameMessage = [&id](const MessagePtr& m) { return m->messageId() == id; };
  std::erase_if(messages_, sameMessage);
  for (auto& add : adds_) std::erase_if(add.messages, sameMessage);
  reloadData();
  // A text goes back to the input, before whatever was typed since; a picture or a place stays
  // where it was picked.
  std::string text;
  for (const auto& body : message->bodies())
    if (body.type == services::im::BodyType::Text) text += body.text;
  if (!text.empty() && chatToolBar_) {
    auto input = chatToolBar_->inputTextView();
    input->setText(text + input->text());
    chatToolBar_->textViewDidChange(*input);
  }
  tellNotKept(storage);
}

void ChatViewController::tellNotKept(base::storage::WriteFault storage) {
  // Told once: a notice of the store that stands already says the same.
  ScreenMessage::showFailure(MessagingScreens::notKeptText(storage));
}

void ChatViewController::didMessageAttachmentsStatusChanged(const MessagePtr& message,
                                                            const std::optional<services::im::Error>& error) {
  if (!message || error) return;
  const auto bodies = message->bodies();
  if (bodies.empty()) return;
  const auto& body = bodies.front();
  const bool thumbnail = body.hasThumbnail() && body.thumbnailStatus == services::im::DownloadStatus::Succeeded;
  const bool voice = body.type == services::im::BodyType::Voice &&
                     body.attachmentStatus == services::im::DownloadStatus::Succeeded;
  if (thumbnail || voice) reloadTableViewDataWithMessage(message);
}

void ChatViewController::didLeaveGroup(const services::im::Group& group, services::im::GroupLeaveReason,
                                       const std::optional<services::im::Error>&) {
  if (isChatGroup_ && group.groupId == chatter_) popThisScreen(false);
}

void ChatViewController::groupDidUpdateInfo(const services::im::Group& group,
                                            const std::optional<services::im::Error>& error) {
  if (!error && isChatGroup_ && group.groupId == chatter_) navigationItem()->setTitle(group.subject);
}

void ChatViewController::didInterruptRecord() {
  if (chatToolBar_) chatToolBar_->cancelTouchRecord();
  markAllRead();
}

// MARK: - The table

int ChatViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<ui::TableViewCell> ChatViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  const ChatRow& row = dataSource_.at(static_cast<std::size_t>(path.row));
  if (row.isTime()) {
    auto cell = table.dequeueReusableCell(chatKeys::kTimeCellIdentifier);
    if (!cell)
      cell = std::make_shared<EMChatTimeCell>(ui::TableViewCell::Style::Default, chatKeys::kTimeCellIdentifier);
    cell->textLabel()->setText(row.time);
    return cell;
  }
  // The model of what the cell shows, made as the cell is.
  const auto model = MessageModelManager::modelWithMessage(row.message, client_);
  const std::string identifier = EMChatViewCell::cellIdentifierForMessageModel(*model);
  auto cell = std::dynamic_pointer_cast<EMChatViewCell>(table.dequeueReusableCell(identifier));
  if (!cell) {
    cell = EMChatViewCell::create(model, identifier);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  }
  // The peer first: the model's row shows the avatar of the side the message came from.
  cell->setChatter(chatter_);
  cell->setToUserRealName(toUserRealName_);
  cell->setToUserAvatar(toUserAvatar_);
  cell->setMessageModel(model);
  return cell;
}

std::optional<double> ChatViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return dataSource_.at(static_cast<std::size_t>(path.row)).height;
}

void ChatViewController::scrollViewToBottom(bool) {
  if (!tableView_) return;
  const double content = tableView_->contentSize().height;
  const double shown = tableView_->bounds().height();
  if (content > shown) tableView_->setContentOffset({0, content - shown}, true);
}

// MARK: - The input bar

void ChatViewController::keyBoardHidden() {
  if (chatToolBar_) chatToolBar_->endEditing(true);
}

void ChatViewController::didChangeFrameToHeight(double toHeight) {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  ui::View::animate(kBarAnimation, [weak, toHeight] {
    auto self = weak.lock();
    if (!self) return;
    ui::Rect frame = self->tableView_->frame();
    frame.size.height = self->view()->bounds().height() - toHeight;
    self->tableView_->setFrame(frame);
  });
  scrollViewToBottom(false);
}

void ChatViewController::inputTextViewWillBeginEditing(PlaceholderTextView&) {
  ui::MenuController::shared().setMenuItems({});
}

bool ChatViewController::didSendText(const std::string& text) {
  if (askVisitorToLogIn()) return false;
  if (CommonTool::isBlankString(text)) {
    showMessage(chatTexts::kBlankMessage);
    return true;
  }
  sendTextMessage(text);
  return true;
}

bool ChatViewController::askVisitorToLogIn() {
  // A visitor has no account to chat as: nothing goes, and he hears why.
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kVisitor) return false;
  showMessage(chatTexts::kLoginFirst);
  return true;
}

void ChatViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

// MARK: - Sending

namespace {

// Both sides' names and avatars, all four always written.
base::Value namesExtension(const std::string& toRealName, const std::string& toAvatar) {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  return MessageExtension::make({doctor.realname, doctor.photo, toRealName, toAvatar});
}

}  // namespace

void ChatViewController::sendTextMessage(const std::string& text) {
  if (!conversation_) return;
  // Texts and pictures go out as one-to-one messages, whatever the conversation's group flag.
  if (auto sent = ChatSendHelper::sendMessage(conversation_->chatter(), services::im::MessageBody::makeText(text),
                                              false, false, namesExtension(toUserRealName_, toUserAvatar_)))
    addMessages({sent});
}

void ChatViewController::sendImageMessage(const std::shared_ptr<const ui::Image>& image) {
  if (!conversation_ || !image || image->isEmpty()) return;
  // The picture is written out off the main thread; the message goes once it is.
  const auto file = base::paths::tmp() / ("chat-" + services::im::MessageRecord::newMessageId() + ".jpg");
  // The picture goes nowhere that its file could not be written: told as the store's failure is.
  onQueue([image, file] { return base::files::writeAtomically(file, image->jpegData(kPictureQuality)) ? 0 : errno; },
          [image, file](ChatViewController& self, int failure) {
            if (failure != 0) {
              base::logError() << "chat: the picture could not be written to " << file.string();
              tellNotKept(base::storage::writeFaultOf(failure));
              return;
            }
            auto sent = ChatSendHelper::sendMessage(
                self.conversation_->chatter(),
                services::im::MessageBody::makeImage(file.string(), {double(image->pixelWidth()), double(image->pixelHeight())},
                                                     kPictureQuality, chatTexts::kPictureDisplayName),
                false, false, namesExtension(self.toUserRealName_, self.toUserAvatar_));
            // The client keeps its own copy of the file.
            base::files::remove(file);
            if (sent) self.addMessages({sent});
          });
}

// MARK: - The pickers

void ChatViewController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                                    const media::PickedMedia& media) {
  picker.dismissViewControllerAnimated(true);
  ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
  sendImageMessage(media.originalImage);
}

void ChatViewController::imagePickerControllerDidCancel(media::ImagePickerController& picker) {
  ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
  picker.dismissViewControllerAnimated(true);
}

// MARK: - Taps inside the rows

void ChatViewController::routerEventWithName(const std::string& name, const UIResponderRouter::UserInfo& userInfo) {
  if (name == events::kTextUrlTap) {
    if (auto url = UIResponderRouter::value<std::string>(userInfo, events::kUrlKey); url && !url->empty())
      ui::Application::shared().openURL(*url);
  } else if (name == events::kImageBubbleTap || name == events::kLocationBubbleTap || name == events::kVideoTap) {
    auto model = UIResponderRouter::value<std::shared_ptr<MessageModel>>(userInfo, events::kMessageKey);
    if (!model || !*model) return;
    if (name == events::kImageBubbleTap)
      chatImageCellBubblePressed(*model);
    else if (name == events::kLocationBubbleTap)
      chatLocationCellBubblePressed(*model);
    else
      chatVideoCellPressed(*model);
  } else if (name == events::kResendButtonTap) {
    auto cell = UIResponderRouter::value<std::shared_ptr<EMChatViewCell>>(userInfo, events::kResendCellKey);
    if (!cell || !*cell || !(*cell)->messageModel() || !(*cell)->messageModel()->message) return;
    auto message = (*cell)->messageModel()->message;
    // The row follows the client from here: sending, then delivered or failed again.
    client_->asyncResendMessage(message, nullptr, nullptr);
    if (auto path = tableView_->indexPathForCell(**cell)) {
      tableView_->beginUpdates();
      tableView_->reloadRowsAtIndexPaths({*path}, ui::TableView::RowAnimation::None);
      tableView_->endUpdates();
    }
  }
  // A voice bubble's tap and the avatar's events change nothing here.
}

// MARK: - The proximity sensor

void ChatViewController::proximitySensorChanged(bool) {}
