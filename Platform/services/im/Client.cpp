#include "services/im/Client.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "services/im/ClientDelegate.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"

namespace services::im {

namespace {

const char* const kRememberedUsername = "services.im.autoLogin.username";
const char* const kRememberedPassword = "services.im.autoLogin.password";

std::mutex sharedMutex;
std::shared_ptr<Client>& sharedClient() {
  static std::shared_ptr<Client> client;
  return client;
}

Error makeError(Error::Code code, std::string description) { return Error{code, std::move(description)}; }

std::int64_t nowMilliseconds() { return static_cast<std::int64_t>(base::Clock::current().wallNow() * 1000); }

// Why a message cannot be sent as it stands, before anything is stored or sent.
std::optional<Error> checkOutgoing(const MessageRecord& r) {
  if (r.to.empty()) return makeError(Error::Code::InvalidUsername, "the message has no receiver");
  if (r.bodies.empty()) return makeError(Error::Code::EmptyBody, "the message has no body");
  if (!r.ext.is_null() && !r.ext.is_object()) {
    return makeError(Error::Code::InvalidExtension, "a message extension must be a dictionary");
  }
  for (const auto& body : r.bodies) {
    if (body.type == BodyType::Command && body.action.empty()) {
      return makeError(Error::Code::InvalidBody, "a command message needs an action");
    }
    if (body.hasAttachment() && body.remotePath.empty() && !base::files::exists(body.localPath)) {
      return makeError(Error::Code::AttachmentNotFound, "the file to send is missing: " + body.localPath);
    }
  }
  return std::nullopt;
}

bool isCommand(const MessageRecord& r) { return !r.bodies.empty() && r.bodies.front().type == BodyType::Command; }

// The first body with an attachment (or, for thumbnails, with a thumbnail); -1 when none.
int attachmentIndex(const std::vector<MessageBody>& bodies, bool thumbnail) {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (thumbnail ? bodies[i].hasThumbnail() : bodies[i].hasAttachment()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::shared_ptr<Client> Client::shared() {
  std::lock_guard lock(sharedMutex);
  auto& client = sharedClient();
  if (!client) client = create(LoopbackHub::shared()->connect());
  return client;
}

void Client::setShared(std::shared_ptr<Client> client) {
  std::lock_guard lock(sharedMutex);
  sharedClient() = std::move(client);
}

std::shared_ptr<Client> Client::create(std::shared_ptr<Transport> transport) {
  auto client = std::shared_ptr<Client>(new Client(std::move(transport)));
  client->transport_->setListener(client);
  return client;
}

Client::Client(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {
  autoLogin_ = base::SecureStore::shared().get(kRememberedUsername).has_value();
}

Client::~Client() = default;

// MARK: - Delivery on the main run loop

void Client::notify(std::function<void(ClientDelegate&)> event) {
  base::RunLoop::main().post([weak = weak_from_this(), event = std::move(event)] {
    auto self = weak.lock();
    if (!self) return;
    std::vector<std::shared_ptr<ClientDelegate>> delegates;
    {
      std::lock_guard lock(self->mutex_);
      std::erase_if(self->delegates_, [](const auto& d) { return d.expired(); });
      for (const auto& d : self->delegates_) {
        if (auto delegate = d.lock()) delegates.push_back(std::move(delegate));
      }
    }
    for (const auto& delegate : delegates) event(*delegate);
  });
}

void Client::complete(Done completion, std::optional<Error> error) {
  if (!completion) return;
  base::RunLoop::main().post([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void Client::completeMessage(MessageDone completion, MessagePtr message, std::optional<Error> error) {
  if (!completion) return;
  base::RunLoop::main().post([completion = std::move(completion), message = std::move(message),
                              error = std::move(error)] { completion(message, error); });
}

void Client::addDelegate(const std::weak_ptr<ClientDelegate>& delegate) {
  auto strong = delegate.lock();
  if (!strong) return;
  std::lock_guard lock(mutex_);
  for (const auto& d : delegates_) {
    if (d.lock() == strong) return;
  }
  delegates_.push_back(delegate);
}

void Client::removeDelegate(const ClientDelegate* delegate) {
  std::lock_guard lock(mutex_);
  std::erase_if(delegates_, [&](const auto& d) {
    auto strong = d.lock();
    return !strong || strong.get() == delegate;
  });
}

// MARK: - Set-up and life-cycle

std::optional<Error> Client::registerSDK(const std::string& appKey, const std::string& apnsCertName) {
  auto hash = appKey.find('#');
  if (hash == std::string::npos || hash == 0 || hash + 1 == appKey.size() ||
      appKey.find('#', hash + 1) != std::string::npos) {
    return makeError(Error::Code::InvalidArgument, "the application key must read organisation#application");
  }
  std::lock_guard lock(mutex_);
  appKey_ = appKey;
  apnsCertName_ = apnsCertName;
  return std::nullopt;
}

void Client::applicationDidFinishLaunching(const base::Value& /*launchOptions*/) { autoLogin(); }

void Client::applicationWillResignActive() {
  if (auto store = currentStore()) store->checkpoint();
}

void Client::applicationDidEnterBackground() {
  if (auto store = currentStore()) store->checkpoint();
}

void Client::applicationWillEnterForeground() { autoLogin(); }

void Client::applicationDidBecomeActive() { autoLogin(); }

void Client::applicationWillTerminate() {
  if (auto store = currentStore()) store->checkpoint();
  closeSession();
}

void Client::applicationDidRegisterForRemoteNotifications(const std::string& deviceToken) {
  bool bindNow;
  {
    std::lock_guard lock(mutex_);
    deviceToken_ = deviceToken;
    bindNow = loggedIn_;
  }
  if (bindNow) {
    transport_->bindDeviceToken(deviceToken, [](std::optional<Error> error) {
      if (error) base::logWarning() << "im: the device token was not bound: " << *error;
    });
  }
}

void Client::applicationDidFailToRegisterForRemoteNotifications(const std::string& error) {
  base::logWarning() << "im: no device token, the service cannot push notices: " << error;
}

// MARK: - Session

bool Client::isLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

std::string Client::loginUsername() const {
  std::lock_guard lock(mutex_);
  return loggedIn_ ? username_ : std::string();
}

base::Value Client::loginInfo() const {
  std::lock_guard lock(mutex_);
  if (!loggedIn_) return nullptr;
  return base::Value{{"username", username_}};
}

void Client::setIsAutoLoginEnabled(bool enabled) {
  std::string username, password;
  {
    std::lock_guard lock(mutex_);
    autoLogin_ = enabled;
    if (loggedIn_) {
      username = username_;
      password = password_;
    }
  }
  if (!enabled) {
    forgetAccount();
  } else if (!username.empty()) {
    rememberAccount(username, password);
  }
}

bool Client::isAutoLoginEnabled() const {
  std::lock_guard lock(mutex_);
  return autoLogin_;
}

void Client::setIsAutoFetchBuddyList(bool enabled) {
  std::lock_guard lock(mutex_);
  autoFetchBuddies_ = enabled;
}

bool Client::isAutoFetchBuddyList() const {
  std::lock_guard lock(mutex_);
  return autoFetchBuddies_;
}

void Client::rememberAccount(const std::string& username, const std::string& password) {
  auto& secrets = base::SecureStore::shared();
  if (!secrets.set(kRememberedUsername, username) || !secrets.set(kRememberedPassword, password)) {
    base::logError() << "im: the account for automatic log-in could not be remembered";
  }
}

void Client::forgetAccount() {
  auto& secrets = base::SecureStore::shared();
  secrets.remove(kRememberedPassword);
  secrets.remove(kRememberedUsername);
}

void Client::openSession(const std::string& username) {
  std::lock_guard lock(mutex_);
  if (store_ && username_ == username) return;
  conversations_.clear();
  buddies_.clear();
  groups_.clear();
  username_ = username;
  store_ = Store::open(username);
  if (!store_) {
    base::logError() << "im: no message store for " << username;
    return;
  }
  for (const auto& row : store_->conversations()) {
    conversations_[row.chatter] = std::shared_ptr<Conversation>(
        new Conversation(row.chatter, row.isGroup, store_, weak_from_this()));
  }
}

void Client::closeSession() {
  std::lock_guard lock(mutex_);
  store_.reset();
  conversations_.clear();
  buddies_.clear();
  groups_.clear();
  username_.clear();
  password_.clear();
  loggedIn_ = false;
  inOfflineBatch_ = false;
  offlineMessages_.clear();
}

void Client::didLogin(const std::string& username, const std::string& password) {
  openSession(username);
  bool remember;
  {
    std::lock_guard lock(mutex_);
    loggedIn_ = true;
    password_ = password;
    remember = autoLogin_;
  }
  if (remember) rememberAccount(username, password);
  afterLogin();
}

void Client::afterLogin() {
  asyncFetchMyGroupsList(nullptr);
  if (isAutoFetchBuddyList()) asyncFetchBuddyList(nullptr);
}

void Client::autoLogin() {
  std::string appKey, token;
  {
    std::lock_guard lock(mutex_);
    if (!autoLogin_ || loggedIn_ || loggingIn_ || appKey_.empty()) return;
    appKey = appKey_;
    token = deviceToken_;
  }
  auto& secrets = base::SecureStore::shared();
  auto username = secrets.get(kRememberedUsername);
  auto password = secrets.get(kRememberedPassword);
  if (!username || !password || username->empty()) return;
  // The remembered account's conversations show at once, before the service answers.
  openSession(*username);
  {
    std::lock_guard lock(mutex_);
    loggingIn_ = true;
  }
  transport_->login(appKey, *username, *password, token,
                    [weak = weak_from_this(), username = *username, password = *password](std::optional<Error> error) {
                      auto self = weak.lock();
                      if (!self) return;
                      {
                        std::lock_guard lock(self->mutex_);
                        self->loggingIn_ = false;
                      }
                      if (!error) {
                        self->didLogin(username, password);
                        return;
                      }
                      base::logWarning() << "im: automatic log-in of " << username << " failed: " << *error;
                      if (error->code == Error::Code::AuthenticationFailed) {
                        self->forgetAccount();
                        self->closeSession();
                      }
                    });
}

void Client::asyncLogin(const std::string& username, const std::string& password,
                        std::function<void(base::Value, std::optional<Error>)> completion) {
  auto fail = [&](Error error) {
    if (!completion) return;
    base::RunLoop::main().post([completion, error] { completion(nullptr, error); });
  };
  std::string appKey, token;
  {
    std::lock_guard lock(mutex_);
    appKey = appKey_;
    token = deviceToken_;
    if (appKey.empty()) return fail(makeError(Error::Code::NotRegistered, "no application key was registered"));
    if (username.empty()) return fail(makeError(Error::Code::InvalidUsername, "the user name is empty"));
    if (password.empty()) return fail(makeError(Error::Code::InvalidPassword, "the password is empty"));
    if (loggedIn_ || loggingIn_) {
      return fail(makeError(Error::Code::AlreadyLoggedIn, "a session is open or opening; log off first"));
    }
    loggingIn_ = true;
  }
  transport_->login(appKey, username, password, token,
                    [weak = weak_from_this(), username, password, completion](std::optional<Error> error) {
                      auto self = weak.lock();
                      if (!self) return;
                      {
                        std::lock_guard lock(self->mutex_);
                        self->loggingIn_ = false;
                      }
                      if (!error) self->didLogin(username, password);
                      if (completion) completion(error ? base::Value() : self->loginInfo(), error);
                    });
}

void Client::asyncLogoff(bool unbindDeviceToken, Done completion) {
  bool loggedIn, hasStore;
  {
    std::lock_guard lock(mutex_);
    loggedIn = loggedIn_;
    hasStore = store_ != nullptr;
  }
  if (!loggedIn) {
    if (!hasStore) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "nobody is logged in"));
    // The service already ended the session (another device logged in): only the local side is left.
    closeSession();
    forgetAccount();
    return complete(std::move(completion), std::nullopt);
  }
  transport_->logoff(unbindDeviceToken, [weak = weak_from_this(), completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    self->closeSession();
    self->forgetAccount();
    if (completion) completion(error);
  });
}

// MARK: - Conversations

std::shared_ptr<Store> Client::currentStore() const {
  std::lock_guard lock(mutex_);
  return store_;
}

Client::ConversationPtr Client::conversationLocked(const std::string& chatter, bool isGroup, bool* created) {
  *created = false;
  if (!store_ || chatter.empty()) return nullptr;
  auto found = conversations_.find(chatter);
  if (found != conversations_.end()) return found->second;
  if (!store_->addConversation(chatter, isGroup)) return nullptr;
  auto conversation =
      std::shared_ptr<Conversation>(new Conversation(chatter, isGroup, store_, weak_from_this()));
  conversations_[chatter] = conversation;
  *created = true;
  return conversation;
}

std::vector<Client::ConversationPtr> Client::conversationList() const {
  std::lock_guard lock(mutex_);
  std::vector<ConversationPtr> list;
  for (const auto& [chatter, conversation] : conversations_) list.push_back(conversation);
  return list;
}

Client::ConversationPtr Client::conversationForChatter(const std::string& chatter, bool isGroup) {
  bool created;
  ConversationPtr conversation;
  {
    std::lock_guard lock(mutex_);
    conversation = conversationLocked(chatter, isGroup, &created);
  }
  if (created) {
    notify([list = conversationList()](ClientDelegate& d) { d.didUpdateConversationList(list); });
  }
  return conversation;
}

std::vector<Client::ConversationPtr> Client::conversations() { return conversationList(); }

std::size_t Client::totalUnreadMessagesCount() {
  auto store = currentStore();
  return store ? store->totalUnreadCount() : 0;
}

bool Client::removeConversationByChatter(const std::string& chatter, bool deleteMessages,
                                         bool notifyConversationList) {
  return removeConversationsByChatters({chatter}, deleteMessages, notifyConversationList);
}

bool Client::removeConversationsByChatters(const std::vector<std::string>& chatters, bool deleteMessages,
                                           bool notifyConversationList) {
  bool removed = false;
  bool unreadChanged = false;
  {
    std::lock_guard lock(mutex_);
    if (!store_) return false;
    for (const auto& chatter : chatters) {
      auto found = conversations_.find(chatter);
      if (found == conversations_.end()) continue;
      unreadChanged = unreadChanged || store_->unreadCount(chatter) > 0;
      if (deleteMessages) {
        found->second->removeAllMessages();
      }
      store_->removeConversation(chatter);
      conversations_.erase(found);
      removed = true;
    }
  }
  if (unreadChanged && !deleteMessages) notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
  if (removed && notifyConversationList) {
    notify([list = conversationList()](ClientDelegate& d) { d.didUpdateConversationList(list); });
  }
  return removed;
}

// MARK: - Sending

bool Client::saveMessage(const MessagePtr& message) {
  auto record = message->record();
  auto conversation = conversationForChatter(record.conversationChatter, record.isGroup);
  return conversation && conversation->save(message);
}

void Client::failMessage(const MessagePtr& message, const Error& error, MessageDone completion) {
  message->setDeliveryState(DeliveryState::Failed);
  notify([message, error](ClientDelegate& d) { d.didChangeDeliveryState(message, error); });
  completeMessage(std::move(completion), message, error);
}

Client::MessagePtr Client::asyncSendMessage(const MessagePtr& message, Progress progress, MessageDone completion) {
  if (!message) return nullptr;
  std::string username;
  std::shared_ptr<Store> store;
  {
    std::lock_guard lock(mutex_);
    if (loggedIn_) {
      username = username_;
      store = store_;
    }
  }
  if (!store) {
    failMessage(message, makeError(Error::Code::NotLoggedIn, "log in before sending"), std::move(completion));
    return message;
  }
  if (auto error = checkOutgoing(message->record())) {
    failMessage(message, *error, std::move(completion));
    return message;
  }
  message->update([&](MessageRecord& r) {
    r.from = username;
    if (r.messageId.empty()) r.messageId = MessageRecord::newMessageId();
    r.timestamp = nowMilliseconds();
    r.conversationChatter = r.to;
    r.groupSenderName.clear();
    r.isRead = true;
    r.deliveryState = DeliveryState::Delivering;
    // The files go into the store, so the message keeps them whatever becomes of the originals.
    for (auto& body : r.bodies) {
      if (!body.hasAttachment()) continue;
      auto copied = store->attachmentPath(r.messageId, std::filesystem::path(body.localPath).filename().string());
      bool thumbnailIsPicture = body.thumbnailLocalPath == body.localPath;
      if (base::files::copy(body.localPath, copied)) {
        body.fileLength = static_cast<std::int64_t>(base::files::size(copied));
        body.localPath = copied.string();
        body.attachmentStatus = DownloadStatus::Succeeded;
      }
      if (body.hasThumbnail() && !body.thumbnailLocalPath.empty()) {
        if (thumbnailIsPicture) {
          body.thumbnailLocalPath = body.localPath;
        } else {
          auto thumb = store->attachmentPath(
              r.messageId, "thumb-" + std::filesystem::path(body.thumbnailLocalPath).filename().string());
          if (base::files::copy(body.thumbnailLocalPath, thumb)) body.thumbnailLocalPath = thumb.string();
        }
        body.thumbnailStatus = DownloadStatus::Succeeded;
      }
    }
  });
  if (!saveMessage(message)) {
    failMessage(message, makeError(Error::Code::StoreFailure, "the message could not be stored"),
                std::move(completion));
    return message;
  }
  send(message, std::move(progress), std::move(completion));
  return message;
}

Client::MessagePtr Client::asyncResendMessage(const MessagePtr& message, Progress progress, MessageDone completion) {
  if (!message) return nullptr;
  if (message->messageId().empty() || message->from().empty()) {
    return asyncSendMessage(message, std::move(progress), std::move(completion));
  }
  if (!isLoggedIn()) {
    failMessage(message, makeError(Error::Code::NotLoggedIn, "log in before sending"), std::move(completion));
    return message;
  }
  if (auto error = checkOutgoing(message->record())) {
    failMessage(message, *error, std::move(completion));
    return message;
  }
  message->setDeliveryState(DeliveryState::Delivering);
  saveMessage(message);
  send(message, std::move(progress), std::move(completion));
  return message;
}

void Client::send(const MessagePtr& message, Progress progress, MessageDone completion) {
  // Every file still missing on the service goes up first.
  std::vector<Upload> uploads;
  auto bodies = message->bodies();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const auto& body = bodies[i];
    if (!body.hasAttachment()) continue;
    if (body.remotePath.empty()) uploads.push_back({i, false});
    if (body.hasThumbnail() && body.thumbnailRemotePath.empty() && !body.thumbnailLocalPath.empty() &&
        body.thumbnailLocalPath != body.localPath) {
      uploads.push_back({i, true});
    }
  }
  uploadNext(message, std::move(uploads), 0, std::move(progress), std::move(completion));
}

void Client::uploadNext(const MessagePtr& message, std::vector<Upload> uploads, std::size_t next, Progress progress,
                        MessageDone completion) {
  if (next == uploads.size()) {
    // A picture that is its own thumbnail shares its remote path too.
    message->update([](MessageRecord& r) {
      for (auto& body : r.bodies) {
        if (body.hasThumbnail() && body.thumbnailRemotePath.empty() && body.thumbnailLocalPath == body.localPath) {
          body.thumbnailRemotePath = body.remotePath;
        }
      }
    });
    saveMessage(message);
    transport_->send(message->record().forWire(),
                     [weak = weak_from_this(), message, completion](std::optional<Error> error) {
                       if (auto self = weak.lock()) self->finishSend(message, std::move(error), completion);
                     });
    return;
  }
  Upload upload = uploads[next];
  auto bodies = message->bodies();
  if (upload.body >= bodies.size()) return finishSend(message, makeError(Error::Code::InvalidBody, "a body went missing"), completion);
  const auto& body = bodies[upload.body];
  std::string path = upload.thumbnail ? body.thumbnailLocalPath : body.localPath;
  double share = 1.0 / static_cast<double>(uploads.size());
  auto partial = [progress, share, next](double p) {
    if (progress) progress(share * (static_cast<double>(next) + p));
  };
  transport_->upload(path, partial,
                     [weak = weak_from_this(), message, uploads = std::move(uploads), next, progress,
                      completion](std::string remote, std::optional<Error> error) mutable {
                       auto self = weak.lock();
                       if (!self) return;
                       if (error) return self->finishSend(message, std::move(error), completion);
                       Upload done = uploads[next];
                       message->update([&](MessageRecord& r) {
                         if (done.body >= r.bodies.size()) return;
                         auto& b = r.bodies[done.body];
                         (done.thumbnail ? b.thumbnailRemotePath : b.remotePath) = remote;
                       });
                       self->uploadNext(message, std::move(uploads), next + 1, std::move(progress),
                                        std::move(completion));
                     });
}

void Client::finishSend(const MessagePtr& message, std::optional<Error> error, MessageDone completion) {
  message->setDeliveryState(error ? DeliveryState::Failed : DeliveryState::Delivered);
  saveMessage(message);
  notify([message, error](ClientDelegate& d) { d.didChangeDeliveryState(message, error); });
  if (completion) completion(message, error);
}

// MARK: - Attachments

void Client::asyncFetchMessageThumbnail(const MessagePtr& message, Progress progress, MessageDone completion) {
  fetch(message, true, std::move(progress), std::move(completion));
}

void Client::asyncFetchMessage(const MessagePtr& message, Progress progress, MessageDone completion) {
  fetch(message, false, std::move(progress), std::move(completion));
}

void Client::fetch(const MessagePtr& message, bool thumbnail, Progress progress, MessageDone completion) {
  if (!message) return;
  auto store = currentStore();
  if (!store || !isLoggedIn()) {
    return completeMessage(std::move(completion), message,
                           makeError(Error::Code::NotLoggedIn, "log in before fetching attachments"));
  }
  auto record = message->record();
  int index = attachmentIndex(record.bodies, thumbnail);
  if (index < 0) {
    return completeMessage(std::move(completion), message,
                           makeError(Error::Code::InvalidBody, thumbnail ? "the message has no thumbnail"
                                                                         : "the message has no attachment"));
  }
  const auto& body = record.bodies[static_cast<std::size_t>(index)];
  std::string remote = thumbnail ? body.thumbnailRemotePath : body.remotePath;
  if (remote.empty()) {
    return completeMessage(std::move(completion), message,
                           makeError(Error::Code::AttachmentNotFound, "the file is not on the service"));
  }
  std::string name = body.displayName.empty() ? std::filesystem::path(remote).filename().string() : body.displayName;
  auto destination = store->attachmentPath(record.messageId, (thumbnail ? "thumb-" : "") + name).string();
  message->update([&](MessageRecord& r) {
    auto& b = r.bodies[static_cast<std::size_t>(index)];
    (thumbnail ? b.thumbnailStatus : b.attachmentStatus) = DownloadStatus::Downloading;
  });
  auto reportProgress = [weak = weak_from_this(), message, progress](double p) {
    if (progress) progress(p);
    if (auto self = weak.lock()) {
      self->notify([message, p](ClientDelegate& d) { d.didFetchingMessageAttachments(message, p); });
    }
  };
  transport_->download(
      remote, destination, reportProgress,
      [weak = weak_from_this(), message, index, thumbnail, destination, completion](std::optional<Error> error) {
        auto self = weak.lock();
        if (!self) return;
        message->update([&](MessageRecord& r) {
          if (static_cast<std::size_t>(index) >= r.bodies.size()) return;
          auto& b = r.bodies[static_cast<std::size_t>(index)];
          if (thumbnail) {
            b.thumbnailStatus = error ? DownloadStatus::Failed : DownloadStatus::Succeeded;
            if (!error) b.thumbnailLocalPath = destination;
          } else {
            b.attachmentStatus = error ? DownloadStatus::Failed : DownloadStatus::Succeeded;
            if (!error) {
              b.localPath = destination;
              b.fileLength = static_cast<std::int64_t>(base::files::size(destination));
            }
          }
        });
        self->saveMessage(message);
        self->notify([message, error](ClientDelegate& d) { d.didMessageAttachmentsStatusChanged(message, error); });
        if (completion) completion(message, error);
      });
}

// MARK: - Receiving

void Client::transportDidReceive(const ServerEvent& event) {
  using Kind = ServerEvent::Kind;
  switch (event.kind) {
    case Kind::Message:
      receiveMessage(event.message);
      break;
    case Kind::OfflineMessagesBegin: {
      {
        std::lock_guard lock(mutex_);
        inOfflineBatch_ = true;
        offlineMessages_.clear();
      }
      notify([](ClientDelegate& d) { d.willReceiveOfflineMessages(); });
      break;
    }
    case Kind::OfflineMessagesEnd: {
      std::vector<MessagePtr> messages;
      {
        std::lock_guard lock(mutex_);
        inOfflineBatch_ = false;
        messages.swap(offlineMessages_);
      }
      notify([messages](ClientDelegate& d) { d.didFinishedReceiveOfflineMessages(messages); });
      if (!messages.empty()) notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
      break;
    }
    case Kind::BuddyRequest:
      notify([username = event.username, text = event.text](ClientDelegate& d) {
        d.didReceiveBuddyRequest(username, text);
      });
      break;
    case Kind::BuddyAccepted:
      updateBuddy(event.username, Buddy{event.username, FollowState::FollowedBoth, false});
      notify([username = event.username](ClientDelegate& d) { d.didAcceptedByBuddy(username); });
      break;
    case Kind::BuddyDeclined:
      updateBuddy(event.username, std::nullopt);
      notify([username = event.username](ClientDelegate& d) { d.didDeclinedByBuddy(username); });
      break;
    case Kind::BuddyRemoved:
      updateBuddy(event.username, std::nullopt);
      notify([username = event.username](ClientDelegate& d) { d.didRemovedByBuddy(username); });
      break;
    case Kind::GroupJoined:
      updateGroup(event.group, false);
      break;
    case Kind::GroupUpdated:
      updateGroup(event.group, false);
      notify([group = event.group](ClientDelegate& d) { d.groupDidUpdateInfo(group, std::nullopt); });
      break;
    case Kind::GroupLeft:
      updateGroup(event.group, true);
      notify([group = event.group, reason = event.leaveReason](ClientDelegate& d) {
        d.didLeaveGroup(group, reason, std::nullopt);
      });
      break;
    case Kind::LoggedInElsewhere: {
      {
        std::lock_guard lock(mutex_);
        loggedIn_ = false;
      }
      notify([](ClientDelegate& d) { d.didLoginFromOtherDevice(); });
      break;
    }
  }
}

void Client::receiveMessage(const MessageRecord& wire) {
  auto record = MessageRecord::received(wire);
  bool offline;
  {
    std::lock_guard lock(mutex_);
    if (!store_) return;
    offline = inOfflineBatch_;
  }
  if (isCommand(record)) {
    // Commands steer the application; they are not part of any conversation.
    auto message = Message::create(record);
    notify([message](ClientDelegate& d) { d.didReceiveCmdMessage(message); });
    return;
  }
  auto conversation = conversationForChatter(record.conversationChatter, record.isGroup);
  if (!conversation) return;
  auto message = conversation->intern(record);
  message->update([&](MessageRecord& r) { r = record; });
  if (!conversation->save(message)) {
    base::logError() << "im: a received message could not be stored";
    return;
  }
  if (offline) {
    std::lock_guard lock(mutex_);
    offlineMessages_.push_back(message);
    return;
  }
  notify([message](ClientDelegate& d) { d.didReceiveMessage(message); });
  notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

// MARK: - Buddies

void Client::updateBuddy(const std::string& username, std::optional<Buddy> buddy) {
  std::vector<Buddy> list;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(buddies_.begin(), buddies_.end(), [&](const Buddy& b) { return b.username == username; });
    if (buddy) {
      if (found != buddies_.end()) {
        *found = *buddy;
      } else {
        buddies_.push_back(*buddy);
      }
    } else if (found != buddies_.end()) {
      buddies_.erase(found);
    }
    list = buddies_;
  }
  notify([list](ClientDelegate& d) { d.didUpdateBuddyList(list); });
}

std::vector<Buddy> Client::buddyList() const {
  std::lock_guard lock(mutex_);
  return buddies_;
}

void Client::asyncFetchBuddyList(std::function<void(std::vector<Buddy>, std::optional<Error>)> completion) {
  if (!isLoggedIn()) {
    if (completion) {
      base::RunLoop::main().post([completion] {
        completion({}, makeError(Error::Code::NotLoggedIn, "log in before fetching buddies"));
      });
    }
    return;
  }
  transport_->fetchBuddies([weak = weak_from_this(), completion](std::vector<Buddy> buddies, std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      {
        std::lock_guard lock(self->mutex_);
        self->buddies_ = buddies;
      }
      self->notify([buddies](ClientDelegate& d) { d.didUpdateBuddyList(buddies); });
    }
    if (completion) completion(std::move(buddies), std::move(error));
  });
}

void Client::addBuddy(const std::string& username, const std::string& message, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  if (username.empty() || username == loginUsername()) {
    return complete(std::move(completion), makeError(Error::Code::InvalidUsername, "no such user to befriend"));
  }
  transport_->addBuddy(username, message, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) self->updateBuddy(username, Buddy{username, FollowState::NotFollowed, true});
    if (completion) completion(error);
  });
}

void Client::acceptBuddyRequest(const std::string& username, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  transport_->acceptBuddy(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      self->updateBuddy(username, Buddy{username, FollowState::FollowedBoth, false});
      self->notify([username](ClientDelegate& d) { d.didAcceptBuddySucceed(username); });
    }
    if (completion) completion(error);
  });
}

void Client::declineBuddyRequest(const std::string& username, const std::string& reason, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  transport_->declineBuddy(username, reason, std::move(completion));
}

void Client::removeBuddy(const std::string& username, bool removeFromRemote, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  if (!removeFromRemote) {
    updateBuddy(username, std::nullopt);
    return complete(std::move(completion), std::nullopt);
  }
  transport_->removeBuddy(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) self->updateBuddy(username, std::nullopt);
    if (completion) completion(error);
  });
}

void Client::blockBuddy(const std::string& username, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  transport_->blockUser(username, [weak = weak_from_this(), username, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) self->updateBuddy(username, std::nullopt);
    if (completion) completion(error);
  });
}

// MARK: - Groups

void Client::updateGroup(const Group& group, bool remove) {
  std::vector<Group> list;
  {
    std::lock_guard lock(mutex_);
    auto found =
        std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.groupId == group.groupId; });
    if (remove) {
      if (found != groups_.end()) groups_.erase(found);
    } else if (found != groups_.end()) {
      *found = group;
    } else {
      groups_.push_back(group);
    }
    list = groups_;
  }
  notify([list](ClientDelegate& d) { d.didUpdateGroupList(list, std::nullopt); });
}

std::vector<Group> Client::groupList() const {
  std::lock_guard lock(mutex_);
  return groups_;
}

void Client::asyncFetchMyGroupsList(std::function<void(std::vector<Group>, std::optional<Error>)> completion) {
  if (!isLoggedIn()) {
    if (completion) {
      base::RunLoop::main().post(
          [completion] { completion({}, makeError(Error::Code::NotLoggedIn, "log in before fetching groups")); });
    }
    return;
  }
  transport_->fetchGroups([weak = weak_from_this(), completion](std::vector<Group> groups, std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      std::lock_guard lock(self->mutex_);
      self->groups_ = groups;
    }
    self->notify([groups, error](ClientDelegate& d) { d.didUpdateGroupList(groups, error); });
    if (completion) completion(std::move(groups), std::move(error));
  });
}

void Client::asyncLeaveGroup(const std::string& groupId, Done completion) {
  if (!isLoggedIn()) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  Group group{groupId, {}, false, {}, {}};
  for (const auto& g : groupList()) {
    if (g.groupId == groupId) group = g;
  }
  transport_->leaveGroup(groupId, [weak = weak_from_this(), group, completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error) {
      self->updateGroup(group, true);
      self->notify([group](ClientDelegate& d) { d.didLeaveGroup(group, GroupLeaveReason::UserLeave, std::nullopt); });
    }
    if (completion) completion(error);
  });
}

std::vector<std::string> Client::ignoredGroupIds() {
  auto store = currentStore();
  return store ? store->ignoredGroupIds() : std::vector<std::string>{};
}

void Client::asyncIgnoreGroupPushNotification(const std::string& groupId, bool ignore, Done completion) {
  auto store = currentStore();
  if (!store || !isLoggedIn()) {
    return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  }
  auto ignored = store->ignoredGroupIds();
  std::erase(ignored, groupId);
  if (ignore) ignored.push_back(groupId);
  auto options = store->pushOptions();
  transport_->updatePushOptions(options, ignored,
                                [store, options, ignored, completion](std::optional<Error> error) {
                                  if (!error && !store->savePushOptions(options, ignored)) {
                                    error = makeError(Error::Code::StoreFailure, "the setting could not be stored");
                                  }
                                  if (completion) completion(error);
                                });
}

// MARK: - Push options

PushOptions Client::pushOptions() {
  auto store = currentStore();
  PushOptions options = store ? store->pushOptions() : PushOptions{};
  if (options.noDisturbStatus == NoDisturbStatus::AllDay) {
    options.noDisturbStartHour = 0;
    options.noDisturbEndHour = 24;
  }
  return options;
}

void Client::asyncUpdatePushOptions(const PushOptions& options, Done completion) {
  auto store = currentStore();
  if (!store || !isLoggedIn()) {
    return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "log in first"));
  }
  auto hourOk = [](int h) { return h >= 0 && h <= 24; };
  if (!hourOk(options.noDisturbStartHour) || !hourOk(options.noDisturbEndHour)) {
    return complete(std::move(completion), makeError(Error::Code::InvalidArgument, "hours run from 0 to 24"));
  }
  auto ignored = store->ignoredGroupIds();
  transport_->updatePushOptions(options, ignored, [store, options, ignored, completion](std::optional<Error> error) {
    if (!error && !store->savePushOptions(options, ignored)) {
      error = makeError(Error::Code::StoreFailure, "the push options could not be stored");
    }
    if (completion) completion(error);
  });
}

void Client::reportRecordInterrupted() {
  notify([](ClientDelegate& d) { d.didInterruptRecord(); });
}

}  // namespace services::im
