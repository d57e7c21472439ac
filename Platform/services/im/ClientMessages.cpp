/*
 * Lists conversations and carries messages both ways between the transport, the store and the
 * delegates. An outgoing message is checked, its files are copied into the store, it is saved, its
 * files are uploaded one by one, and then it is sent. Received records queue in received_ and are
 * taken in batches on the main run loop; what the store cannot take waits in unstored_ and is
 * acknowledged only once written. mutex_ guards this shared state: functions ending in Locked
 * expect it held, and delegates are told after it is released.
 */
#include "services/im/Client.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>
#include <utility>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/JsonDepth.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "services/im/ClientDelegate.h"
#include "services/im/ClientInternal.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"

namespace services::im {

namespace {

// The cast cuts off what is left below a millisecond: 1.5 becomes 1500.
std::int64_t nowMilliseconds() { return static_cast<std::int64_t>(base::Clock::current().wallNow() * 1000); }

// Why a message cannot be sent as it stands, before anything is stored or sent.
std::optional<Error> checkOutgoing(const MessageRecord& r) {
  if (r.to.empty()) return makeError(Error::Code::InvalidUsername, "the message has no receiver");
  if (r.bodies.empty()) return makeError(Error::Code::EmptyBody, "the message has no body");
  // Null stands for no extension and passes; an array or a plain value is refused.
  if (!r.ext.is_null() && !r.ext.is_object()) {
    return makeError(Error::Code::InvalidExtension, "a message extension must be a dictionary");
  }
  for (const auto& body : r.bodies) {
    if (body.type == BodyType::Command && body.action.empty()) {
      return makeError(Error::Code::InvalidBody, "a command message needs an action");
    }
    // A body with a remote path is already on the service, so its local file may be gone, as can
    // happen on a resend.
    if (body.hasAttachment() && body.remotePath.empty() && !base::files::exists(body.localPath)) {
      return makeError(Error::Code::AttachmentNotFound, "the file to send is missing: " + body.localPath);
    }
  }
  return std::nullopt;
}

// The first body alone decides: a text followed by a command body still counts as a chat message.
bool isCommand(const MessageRecord& r) { return !r.bodies.empty() && r.bodies.front().type == BodyType::Command; }

// The first body with an attachment (or, for thumbnails, with a thumbnail); -1 when none.
int attachmentIndex(const std::vector<MessageBody>& bodies, bool thumbnail) {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (thumbnail ? bodies[i].hasThumbnail() : bodies[i].hasAttachment()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// MARK: - Conversations

std::shared_ptr<Store> Client::currentStore() const {
  // The pointer is copied under the lock, so the caller can go on using this store without the
  // lock even if store_ is replaced meanwhile.
  std::lock_guard lock(mutex_);
  return store_;
}

// Gives the store for a write, trying to reopen it first, or null with error filled in. It takes
// mutex_ itself, so it must not be called with the lock held.
std::shared_ptr<Store> Client::storeToWrite(std::optional<Error>& error, const std::string& what) {
  std::shared_ptr<Store> store;
  {
    std::lock_guard lock(mutex_);
    if (!loggedIn_) {
      error = makeError(Error::Code::NotLoggedIn, "log in first");
      return nullptr;
    }
    if (reopenStoreLocked()) {
      store = store_;
    } else {
      // storeOpening_ gives the cause unless it reads Opened; then the last opening told stands
      // in. Should both read Opened, storageOf falls back to NotNow.
      const db::Opening found = storeOpening_ != db::Opening::Opened ? storeOpening_ : toldOpening_;
      error = notKept(what, storageOf(found));
    }
  }
  tellStoreOpening();
  return store;
}

// Finds the conversation or makes it, with mutex_ held by the caller. The delegates cannot be told
// under the lock, so created tells the caller to do it afterwards. Without an account or a chatter
// the result is null; for a conversation that exists, isGroup is not looked at.
Client::ConversationPtr Client::conversationLocked(const std::string& chatter, bool isGroup, bool* created) {
  *created = false;
  if (username_.empty() || chatter.empty()) return nullptr;
  auto found = conversations_.find(chatter);
  if (found != conversations_.end()) return found->second;
  // A store that cannot take the conversation now records it with the messages that wait.
  db::Failure why = db::Failure::None;
  if (!store_) {
    unrecorded_.insert(chatter);
  } else if (!store_->addConversation(chatter, isGroup, &why)) {
    unrecorded_.insert(chatter);
    noteStoreFailureLocked(why);
  }
  auto conversation =
      std::shared_ptr<Conversation>(new Conversation(chatter, isGroup, username_, store_, weak_from_this()));
  conversations_[chatter] = conversation;
  *created = true;
  return conversation;
}

std::vector<Client::ConversationPtr> Client::conversationList() const {
  std::lock_guard lock(mutex_);
  std::vector<ConversationPtr> list;
  // The order by chatter matters: listedRows runs a binary search over this list.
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
  // conversationList takes mutex_ itself, so the list is built only after the block above has
  // released it.
  if (created) {
    notify([list = conversationList()](ClientDelegate& d) { d.didUpdateConversationList(list); });
  }
  return conversation;
}

std::vector<Client::ConversationPtr> Client::conversations() { return conversationList(); }

// The store's rows of the conversations this client lists, as conversations() gives them,
// each made into a list row by `make(conversation, row)`.
template <typename Row, typename Make>
auto Client::listedRows(std::vector<Row> rows, Make make) const {
  std::vector<decltype(make(std::declval<const ConversationPtr&>(), std::declval<Row&>()))> out;
  // Both in chatter order: each row's conversation is the next one listed, unless the store
  // holds a conversation this client does not list.
  const std::vector<ConversationPtr> listed = conversationList();
  auto next = listed.begin();
  auto byChatter = [](const ConversationPtr& conversation, const std::string& chatter) {
    return conversation->chatter() < chatter;
  };
  out.reserve(rows.size());
  for (auto& row : rows) {
    // The search is needed only when the two lists part. With a, c, d listed and rows a, b, d: a
    // matches at once, b lands on c and is skipped, and d is searched for from there and found.
    if (next == listed.end() || (*next)->chatter() != row.chatter)
      next = std::lower_bound(listed.begin(), listed.end(), row.chatter, byChatter);
    if (next == listed.end() || (*next)->chatter() != row.chatter) continue;
    out.push_back(make(*next, row));
    ++next;
  }
  return out;
}

// Adds the messages still waiting in unstored_ to rows read from the store, so that they show
// before they are written. The rows must come in chatter order and leave in it. timeOf reads the
// time of a row's latest message, if it has one, and setLatest replaces that message, which lets
// both kinds of row share this code.
template <typename Row, typename TimeOf, typename SetLatest>
std::vector<Row> Client::withUnstored(std::vector<Row> rows, TimeOf timeOf, SetLatest setLatest) const {
  // An ordered map, so the chatters below ascend and each search can start at the row where the
  // last one ended.
  std::map<std::string, std::pair<ConversationPtr, std::vector<MessagePtr>>> waiting;
  {
    std::lock_guard lock(mutex_);
    auto kept = unstored_.find(username_);
    if (kept == unstored_.end()) return rows;
    for (const auto& message : kept->second) {
      auto conversation = conversations_.find(message->conversationChatter());
      // A message whose conversation has left the list makes no row; it still waits to be written.
      if (conversation == conversations_.end()) continue;
      auto& entry = waiting[conversation->first];
      entry.first = conversation->second;
      entry.second.push_back(message);
    }
  }
  auto row = rows.begin();
  for (auto& [chatter, entry] : waiting) {
    row = std::lower_bound(row, rows.end(), chatter,
                           [](const Row& r, const std::string& c) { return r.conversation->chatter() < c; });
    // A conversation with no stored row gets an empty one. The insertion may move the rows in
    // memory, so the position is taken from what insert returns.
    if (row == rows.end() || row->conversation->chatter() != chatter) row = rows.insert(row, Row{entry.first, 0, {}});
    for (const auto& message : entry.second) {
      // For a row with 2 unread and a latest time of 100, an unread message of time 90 makes it 3
      // unread and leaves the latest message alone.
      if (!message->isRead()) ++row->unreadCount;
      // Written later than every stored message, an unstored one is the latest of the same time.
      const auto latest = timeOf(*row);
      if (!latest || message->timestamp() >= *latest) setLatest(*row, message);
    }
  }
  return rows;
}

std::vector<Client::ConversationSummary> Client::conversationSummaries() {
  auto store = currentStore();
  auto rows = store ? listedRows(store->storedConversationSummaries(),
                                 [](const ConversationPtr& conversation, Store::StoredConversationSummary& row) {
                                   ConversationSummary summary{conversation, row.unreadCount, nullptr};
                                   if (row.latestMessage)
                                     summary.latestMessage = conversation->intern(std::move(*row.latestMessage));
                                   return summary;
                                 })
                    : std::vector<ConversationSummary>{};
  return withUnstored(
      std::move(rows),
      [](const ConversationSummary& row) {
        // With no latest message there is no time to compare, and the first waiting message takes
        // the place.
        return row.latestMessage ? std::optional(row.latestMessage->timestamp()) : std::nullopt;
      },
      [](ConversationSummary& row, const MessagePtr& message) { row.latestMessage = message; });
}

// Lighter than conversationSummaries: the latest message is passed on as the store's row gives it,
// without being interned. A waiting message is turned into the same row form.
std::vector<Client::ConversationListing> Client::conversationListing() {
  auto store = currentStore();
  auto rows = store ? listedRows(store->conversationListing(),
                                 [](const ConversationPtr& conversation, Store::ConversationListingRow& row) {
                                   return ConversationListing{conversation, row.unreadCount,
                                                              std::move(row.latestMessage)};
                                 })
                    : std::vector<ConversationListing>{};
  return withUnstored(
      std::move(rows),
      [](const ConversationListing& row) {
        return row.latestMessage ? std::optional(row.latestMessage->timestamp) : std::nullopt;
      },
      [](ConversationListing& row, const MessagePtr& message) {
        const auto record = message->record();
        row.latestMessage = ListedMessage{record.from, record.timestamp, MessageRecord::bodiesJson(record.bodies),
                                          MessageRecord::extJson(record.ext)};
      });
}

std::size_t Client::totalUnreadMessagesCount() {
  std::shared_ptr<Store> store;
  std::size_t unstoredUnread = 0;
  {
    std::lock_guard lock(mutex_);
    store = store_;
    if (auto kept = unstored_.find(username_); kept != unstored_.end()) {
      // Messages of conversations off the list are left out, as withUnstored leaves them out of
      // the rows.
      for (const auto& message : kept->second)
        if (!message->isRead() && conversations_.contains(message->conversationChatter())) ++unstoredUnread;
    }
  }
  return (store ? store->totalUnreadCount() : 0) + unstoredUnread;
}

bool Client::removeConversationByChatter(const std::string& chatter, bool deleteMessages,
                                         bool notifyConversationList) {
  return removeConversationsByChatters({chatter}, deleteMessages, notifyConversationList);
}

// Takes the conversations off the list under the lock, then deals with their messages and store
// rows without it. Chatters that are not listed, or are named twice, are passed over; the result
// is false when none was found.
bool Client::removeConversationsByChatters(const std::vector<std::string>& chatters, bool deleteMessages,
                                           bool notifyConversationList) {
  std::vector<ConversationPtr> removed;
  std::shared_ptr<Store> store;
  {
    std::lock_guard lock(mutex_);
    store = store_;
    for (const auto& chatter : chatters) {
      auto found = conversations_.find(chatter);
      if (found == conversations_.end()) continue;
      // Holding the pointer keeps the conversation alive after it leaves the map, for the work
      // below.
      removed.push_back(found->second);
      conversations_.erase(found);
      unrecorded_.erase(chatter);
    }
  }
  bool unreadChanged = false;
  for (const auto& conversation : removed) {
    // Without its messages the conversation only leaves the list: the unstored ones are written
    // all the same, as the stored ones stay.
    if (!deleteMessages) {
      // One unread message, stored or waiting, is enough, so once the flag is set the remaining
      // conversations are not asked, and the change is told once after the loop.
      unreadChanged = unreadChanged || (store && store->unreadCount(conversation->chatter()) > 0) ||
                      std::ranges::any_of(conversation->unstored(), [](const MessagePtr& m) { return !m->isRead(); });
    } else {
      conversation->removeAllMessages();
    }
    if (store) store->removeConversation(conversation->chatter());
  }
  if (unreadChanged) notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
  if (!removed.empty() && notifyConversationList) {
    notify([list = conversationList()](ClientDelegate& d) { d.didUpdateConversationList(list); });
  }
  return !removed.empty();
}

// MARK: - Sending

bool Client::saveMessage(const MessagePtr& message, db::Failure* why) {
  auto record = message->record();
  auto conversation = conversationForChatter(record.conversationChatter, record.isGroup);
  // With no conversation the store was never asked, so a cause is filled in here; otherwise why
  // would keep the caller's None.
  if (!conversation && why) *why = db::Failure::NotNow;
  return conversation && conversation->save(message, why);
}

// The Failed state is set before anyone is told, so delegates and completion see it on the
// message. It is not written to the store here.
void Client::failMessage(const MessagePtr& message, const Error& error, MessageDone completion) {
  message->setDeliveryState(DeliveryState::Failed);
  notify([message, error](ClientDelegate& d) { d.didChangeDeliveryState(message, error); });
  completeMessage(std::move(completion), message, error);
}

// Returns the same message whatever happens, or null for null; failures are reported through the
// delegates and the completion. Nothing is uploaded or sent until the message and its files are in
// the store.
Client::MessagePtr Client::asyncSendMessage(const MessagePtr& message, Progress progress, MessageDone completion) {
  if (!message) return nullptr;
  std::string username;
  std::shared_ptr<Store> store;
  std::int64_t sentAt = nowMilliseconds();
  bool loggedIn;
  db::Opening opening = db::Opening::Opened;
  {
    std::lock_guard lock(mutex_);
    loggedIn = loggedIn_;
    const bool open = loggedIn_ && reopenStoreLocked();
    opening = storeOpening_;
    if (open) {
      // Messages that waited for the store go in ahead of this one. The send goes on even if some
      // still cannot be written.
      storeUnstoredLocked();
      username = username_;
      store = store_;
      // Send times strictly rise, even within one millisecond or after the clock was set back: if
      // the last was 1000 and the clock says 990, this message gets 1001.
      sentAt = std::max(sentAt, lastSentTimestamp_ + 1);
      lastSentTimestamp_ = sentAt;
    }
  }
  tellStoreOpening();
  // The store is null both when logged out and when it would not open; loggedIn, read under the
  // same lock, tells the two apart.
  if (!store) {
    failMessage(message,
                loggedIn ? notKept("the message store cannot be opened now", storageOf(opening))
                         : makeError(Error::Code::NotLoggedIn, "log in before sending"),
                std::move(completion));
    return message;
  }
  if (auto error = checkOutgoing(message->record())) {
    failMessage(message, *error, std::move(completion));
    return message;
  }
  // The files the store could not take, with why: the message goes without them nowhere.
  std::vector<std::filesystem::path> copies;
  int notCopied = 0;
  message->update([&](MessageRecord& r) {
    r.from = username;
    // An id the message already has is kept. It must be set before the files are copied, since
    // their paths are built from it.
    if (r.messageId.empty()) r.messageId = MessageRecord::newMessageId();
    r.timestamp = sentAt;
    r.conversationChatter = r.to;
    r.groupSenderName.clear();
    r.isRead = true;
    r.deliveryState = DeliveryState::Delivering;
    // The files go into the store, so the message keeps them whatever becomes of the originals.
    for (auto& body : r.bodies) {
      if (!body.hasAttachment()) continue;
      auto copied = store->attachmentPath(r.messageId, std::filesystem::path(body.localPath).filename().string());
      // Compared before localPath is changed to the copy below; afterwards a picture that is its
      // own thumbnail would no longer be recognised and would be copied twice.
      bool thumbnailIsPicture = body.thumbnailLocalPath == body.localPath;
      // A file that is there and cannot be copied is one the store has no room or right for; a
      // missing one is the send's own failure, told as such below.
      const auto copy = [&](const std::string& from, const std::filesystem::path& to) {
        if (base::files::createDirectories(to.parent_path()) && base::files::copy(from, to)) {
          copies.push_back(to);
          return true;
        }
        // Read at once, before exists can change errno. EIO stands in for a zero, because 0 in
        // notCopied means that nothing failed; only the first failure is kept.
        const int failure = errno != 0 ? errno : EIO;
        if (notCopied == 0 && base::files::exists(from)) notCopied = failure;
        return false;
      };
      // The body points at the copy only once that exists; after a failed copy it keeps its
      // original path.
      if (copy(body.localPath, copied)) {
        body.fileLength = static_cast<std::int64_t>(base::files::size(copied));
        body.localPath = copied.string();
        body.attachmentStatus = DownloadStatus::Succeeded;
      }
      if (body.hasThumbnail() && !body.thumbnailLocalPath.empty()) {
        if (thumbnailIsPicture) {
          body.thumbnailLocalPath = body.localPath;
        } else {
          auto thumb = store->attachmentPath(
              r.messageId, std::filesystem::path(body.thumbnailLocalPath).filename().string(), true);
          if (copy(body.thumbnailLocalPath, thumb)) body.thumbnailLocalPath = thumb.string();
        }
        body.thumbnailStatus = DownloadStatus::Succeeded;
      }
    }
  });
  db::Failure why = db::Failure::None;
  // Must follow the update above, as sending_ is keyed by the sender and message id set there.
  // Each beginSend needs one endSend, here on failure or later in finishSend.
  beginSend(message);
  if (notCopied != 0 || !saveMessage(message, &why)) {
    endSend(message);
    for (const auto& copy : copies) base::files::remove(copy);
    // The message's folder, made for these copies, goes with them when nothing else lies there.
    std::error_code unread;
    const auto own = store->messageFolder(message->messageId());
    // With an error code is_empty answers false instead of throwing, so a folder that was never
    // made is left alone.
    if (std::filesystem::is_empty(own, unread)) base::files::remove(own);
    failMessage(message,
                notCopied != 0 ? notKept("the message's files could not be stored", base::storage::writeFaultOf(notCopied))
                               : notKept("the message could not be stored", storageOf(why)),
                std::move(completion));
    return message;
  }
  send(message, std::move(progress), std::move(completion));
  return message;
}

// A message with no id or sender was never prepared, so it takes the whole path of a first send.
// Any other keeps its id, time and stored files, and only what the service lacks is uploaded
// again.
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
  beginSend(message);
  message->setDeliveryState(DeliveryState::Delivering);
  // Unlike a first send, a resend goes on when the store cannot take the new state; the failure is
  // only noted.
  saveOrNote(message);
  send(message, std::move(progress), std::move(completion));
  return message;
}

void Client::beginSend(const MessagePtr& message) {
  std::lock_guard lock(mutex_);
  sending_[message->from()].insert(message->messageId());
}

void Client::endSend(const MessagePtr& message) {
  std::lock_guard lock(mutex_);
  auto running = sending_.find(message->from());
  if (running == sending_.end()) return;
  // Erasing through the iterator removes one entry for one finished send; erasing by id would
  // remove all equal entries wherever the container holds several.
  if (auto one = running->second.find(message->messageId()); one != running->second.end()) running->second.erase(one);
  if (running->second.empty()) sending_.erase(running);
}

void Client::send(const MessagePtr& message, Progress progress, MessageDone completion) {
  // Every file still missing on the service goes up first.
  std::vector<Upload> uploads;
  auto bodies = message->bodies();
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const auto& body = bodies[i];
    if (!body.hasAttachment()) continue;
    // Files that have a remote path are skipped, so a resend carries on after those that went up
    // before. A picture with a thumbnail file of its own gives two uploads, one that is its own
    // thumbnail gives one.
    if (body.remotePath.empty()) uploads.push_back({i, false});
    if (body.hasThumbnail() && body.thumbnailRemotePath.empty() && !body.thumbnailLocalPath.empty() &&
        body.thumbnailLocalPath != body.localPath) {
      uploads.push_back({i, true});
    }
  }
  uploadNext(message, std::move(uploads), 0, std::move(progress), std::move(completion));
}

// Runs the uploads one at a time: each success calls this again with next + 1, and the first error
// goes to finishSend and leaves the rest undone.
void Client::uploadNext(const MessagePtr& message, std::vector<Upload> uploads, std::size_t next, Progress progress,
                        MessageDone completion) {
  // Also reached straight away by a message with nothing to upload, such as plain text.
  if (next == uploads.size()) {
    // A picture that is its own thumbnail shares its remote path too.
    message->update([](MessageRecord& r) {
      for (auto& body : r.bodies) {
        if (body.hasThumbnail() && body.thumbnailRemotePath.empty() && body.thumbnailLocalPath == body.localPath) {
          body.thumbnailRemotePath = body.remotePath;
        }
      }
    });
    // The remote paths are saved before the send, so they are in the store whatever the service
    // answers.
    saveOrNote(message);
    transport_->send(message->record().forWire(),
                     [weak = weak_from_this(), message, completion](std::optional<Error> error) {
                       if (auto self = weak.lock()) self->finishSend(message, std::move(error), completion);
                     });
    return;
  }
  Upload upload = uploads[next];
  auto bodies = message->bodies();
  // The message can be changed while a file uploads, so the index is checked against its present
  // bodies.
  if (upload.body >= bodies.size()) return finishSend(message, makeError(Error::Code::InvalidBody, "a body went missing"), completion);
  const auto& body = bodies[upload.body];
  std::string path = upload.thumbnail ? body.thumbnailLocalPath : body.localPath;
  // Each file counts the same whatever its size: with 4 uploads, the third half done reports 0.25
  // * (2 + 0.5) = 0.625.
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

// A send that got past the first save ends here, whether an upload failed, the service refused it
// or it was delivered. The final state is set and saved before the message leaves sending_, and
// only then told.
void Client::finishSend(const MessagePtr& message, std::optional<Error> error, MessageDone completion) {
  message->setDeliveryState(error ? DeliveryState::Failed : DeliveryState::Delivered);
  saveOrNote(message);
  endSend(message);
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

// Downloads the first attachment or thumbnail of the message into the store's folder. A null
// message is dropped without a completion; other failures before the download reach the completion
// but not the delegates' status call.
void Client::fetch(const MessagePtr& message, bool thumbnail, Progress progress, MessageDone completion) {
  if (!message) return;
  std::optional<Error> unopened;
  auto store = storeToWrite(unopened, "the message store cannot be opened now");
  if (!store) return completeMessage(std::move(completion), message, std::move(unopened));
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
  // Without a display name, the last part of the remote path names the file: a/b/photo.jpg is
  // stored as photo.jpg.
  std::string name = body.displayName.empty() ? std::filesystem::path(remote).filename().string() : body.displayName;
  auto destination = store->attachmentPath(record.messageId, name, thumbnail).string();
  // Set before the download starts, or it could overwrite the final status of one that finishes at
  // once.
  message->update([&](MessageRecord& r) {
    auto& b = r.bodies[static_cast<std::size_t>(index)];
    (thumbnail ? b.thumbnailStatus : b.attachmentStatus) = DownloadStatus::Downloading;
  });
  auto reportProgress = [weak = weak_from_this(), message, progress](double p) {
    // The caller's progress goes on even if the client is gone; only the delegates need it alive.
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
          // The bodies may have changed during the download, so the index found at the start is
          // checked again.
          if (static_cast<std::size_t>(index) >= r.bodies.size()) return;
          auto& b = r.bodies[static_cast<std::size_t>(index)];
          if (thumbnail) {
            b.thumbnailStatus = error ? DownloadStatus::Failed : DownloadStatus::Succeeded;
            // The path changes only on success, so a failed download leaves the earlier one in
            // place.
            if (!error) b.thumbnailLocalPath = destination;
          } else {
            b.attachmentStatus = error ? DownloadStatus::Failed : DownloadStatus::Succeeded;
            if (!error) {
              b.localPath = destination;
              b.fileLength = static_cast<std::int64_t>(base::files::size(destination));
            }
          }
        });
        // The file is already there, so a store that cannot take the new status does not turn the
        // download into a failure.
        self->saveOrNote(message);
        self->notify([message, error](ClientDelegate& d) { d.didMessageAttachmentsStatusChanged(message, error); });
        if (completion) completion(message, error);
      });
}

// MARK: - Receiving

std::vector<Client::MessagePtr> Client::unstoredOf(const std::string& account, const std::string& chatter) const {
  std::vector<MessagePtr> out;
  std::lock_guard lock(mutex_);
  auto kept = unstored_.find(account);
  if (kept == unstored_.end()) return out;
  for (const auto& message : kept->second)
    if (message->conversationChatter() == chatter) out.push_back(message);
  return out;
}

// Removes waiting messages of one conversation: all of them when messageId is empty, otherwise
// those with that id. The removed messages are returned to the caller.
std::vector<Client::MessagePtr> Client::dropUnstored(const std::string& account, const std::string& chatter,
                                                     const std::string& messageId) {
  std::vector<MessagePtr> dropped;
  std::vector<std::string> ids;
  {
    std::lock_guard lock(mutex_);
    auto kept = unstored_.find(account);
    if (kept == unstored_.end()) return dropped;
    std::erase_if(kept->second, [&](const MessagePtr& message) {
      if (message->conversationChatter() != chatter || (!messageId.empty() && message->messageId() != messageId))
        return false;
      dropped.push_back(message);
      ids.push_back(message->messageId());
      return true;
    });
    // No empty list is left behind, because storeUnstored takes the mere presence of an account's
    // entry to mean that messages wait.
    if (kept->second.empty()) unstored_.erase(kept);
  }
  // Deleted by the doctor, they are done with: the service must not bring them back.
  acknowledge(std::move(ids));
  return dropped;
}

// Callers may pass an empty list, and then nothing is sent. storeUnstoredLocked calls this with
// mutex_ held, so it must not take that lock.
void Client::acknowledge(std::vector<std::string> messageIds) {
  if (messageIds.empty()) return;
  transport_->acknowledge(messageIds, [](std::optional<Error> error) {
    // The service keeps what it did not hear acknowledged and delivers it again; the copy is dropped then.
    if (error) base::logWarning() << "im: received messages were not acknowledged: " << *error;
  });
}

// The waiting messages are looked at first: an id found there answers Waiting even if the store
// holds it too, so it is not acknowledged before its turn in storeUnstoredLocked. The stored ids
// are fetched by the caller for the whole batch.
Client::Known Client::knownLocked(const std::string& messageId, const std::unordered_set<std::string>& stored) const {
  if (auto kept = unstored_.find(username_); kept != unstored_.end()) {
    for (const auto& message : kept->second)
      if (message->messageId() == messageId) return Known::Waiting;
  }
  return stored.contains(messageId) ? Known::Stored : Known::No;
}

void Client::noteStoreFailureLocked(db::Failure failure) {
  storeOpening_ = db::openingOf(failure);
  // A write has just failed, so a cause that maps to Opened must not make the store look usable.
  if (storeOpening_ == db::Opening::Opened) storeOpening_ = db::Opening::NotNow;
  if (inOfflineBatch_) storeFailedInBatch_ = true;
  // Posted to the run loop because the caller holds mutex_, while tellStoreOpening is called
  // without it elsewhere.
  base::RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock()) self->tellStoreOpening();
  });
}

void Client::noteStoreFailure(db::Failure failure) {
  std::lock_guard lock(mutex_);
  noteStoreFailureLocked(failure);
}

// For changes that must go on even when the store fails: the loss is noted and told, and the
// caller carries on.
void Client::saveOrNote(const MessagePtr& message) {
  if (db::Failure why = db::Failure::None; !saveMessage(message, &why)) noteStoreFailure(why);
}

// Writes what waited for the store, first the conversations and then this account's messages in
// the order they came. It stops at the first failure with the rest still queued, and returns true
// only when nothing is left waiting.
bool Client::storeUnstoredLocked() {
  auto kept = unstored_.find(username_);
  if (unrecorded_.empty() && kept == unstored_.end()) return true;
  if (!store_) return false;
  db::Failure why = db::Failure::None;
  for (auto chatter = unrecorded_.begin(); chatter != unrecorded_.end();) {
    auto conversation = conversations_.find(*chatter);
    const bool listed = conversation != conversations_.end();
    if (listed && !store_->addConversation(*chatter, conversation->second->isGroup(), &why)) {
      noteStoreFailureLocked(why);
      return false;
    }
    // Reached once the store has the conversation, or when it is no longer listed and needs no
    // record.
    chatter = unrecorded_.erase(chatter);
  }
  if (kept != unstored_.end()) {
    auto& waiting = kept->second;
    std::vector<std::string> held;
    while (!waiting.empty()) {
      const auto record = waiting.front()->record();
      // The same id stored meanwhile (a message received again before its first copy was
      // written) is that message; the store keeps the copy it holds.
      if (store_->holds(record.messageId)) {
        base::logWarning() << "im: a received message with an id already stored was dropped";
      } else if (!store_->saveMessage(record, &why)) {
        noteStoreFailureLocked(why);
        // What went in before the failure is held and can be acknowledged. If the second of three
        // fails, the first is acknowledged, and the second and third stay queued in order.
        acknowledge(std::move(held));
        return false;
      }
      held.push_back(record.messageId);
      // Removed only after the store holds it, so a failed write loses nothing.
      waiting.pop_front();
    }
    unstored_.erase(kept);
    acknowledge(std::move(held));
  }
  // Everything waiting is written: a later failure is told again.
  toldOpening_ = db::Opening::Opened;
  return true;
}

void Client::storeUnstored() {
  {
    std::lock_guard lock(mutex_);
    // Checked first, so the store is not reopened when there is nothing to write.
    if (unrecorded_.empty() && !unstored_.contains(username_)) return;
    if (reopenStoreLocked()) storeUnstoredLocked();
  }
  tellStoreOpening();
}

void Client::queueReceived(const MessageRecord& wire) {
  bool first;
  {
    std::lock_guard lock(mutex_);
    // Asked before the push: only the record that finds the queue empty posts a run. Three that
    // come before the loop turns share one run and, if the batch size allows, one batch.
    first = received_.empty();
    received_.push_back(wire);
  }
  if (first) postReceivedBatch();
}

// Handles one batch per turn and posts itself again while records remain, so a long queue leaves
// the main run loop room for other work.
void Client::postReceivedBatch() {
  base::RunLoop::main().post([weak = weak_from_this()] {
    auto self = weak.lock();
    if (self && self->receiveQueuedBatch()) self->postReceivedBatch();
  });
}

// Takes at most kReceivedBatch records and says whether more were left. If the limit were 10, a
// queue of 25 would go as 10, 10 and 5, and the last call would return false.
bool Client::receiveQueuedBatch() {
  std::vector<MessageRecord> batch;
  bool more;
  {
    std::lock_guard lock(mutex_);
    const std::size_t count = std::min(received_.size(), kReceivedBatch);
    batch.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      batch.push_back(std::move(received_.front()));
      received_.pop_front();
    }
    more = !received_.empty();
  }
  // The lock is released by now; receiveMessages takes it several times itself.
  if (!batch.empty()) receiveMessages(std::move(batch));
  return more;
}

// Empties the queue at once, on the caller's stack. A run posted earlier then finds nothing and
// does no harm.
void Client::flushReceived() {
  while (receiveQueuedBatch()) {
  }
}

// Takes one batch from the service: drops what is unfit or known, hands commands to the delegates,
// and writes the rest together or keeps it in unstored_. Dropped and stored messages are
// acknowledged; waiting ones, and copies of them, are not, so that the service still has them if
// the process ends.
void Client::receiveMessages(std::vector<MessageRecord> wires) {
  bool offline;
  // The ids of the batch the store holds, asked once for all of it. A store that failed within
  // the offline batch is not asked: a copy it holds is found when the kept one is written.
  std::unordered_set<std::string> stored;
  {
    std::lock_guard lock(mutex_);
    // Within an offline batch a store that failed is not tried again for each message.
    if (!(inOfflineBatch_ && storeFailedInBatch_) && !reopenStoreLocked() && inOfflineBatch_)
      storeFailedInBatch_ = true;
    // Read together with the store's state; it decides at the end whether the messages are told
    // now or collected for the offline batch.
    offline = inOfflineBatch_;
    if (store_ && !(inOfflineBatch_ && storeFailedInBatch_)) {
      std::vector<std::string> asked;
      asked.reserve(wires.size());
      for (const auto& wire : wires) asked.push_back(wire.messageId);
      stored = store_->held(asked);
    }
  }
  const std::int64_t receivedAt = nowMilliseconds();
  // The batch's messages for the chats, each with its conversation, in the order they came.
  std::vector<MessageRecord> records;
  std::vector<ConversationPtr> conversations;
  std::unordered_set<std::string> ids;
  // Done with for good (a duplicate the store holds, a command, a message no chat takes):
  // acknowledged at once, so the service brings them no more.
  std::vector<std::string> done;
  for (auto& wire : wires) {
    if (!base::depthWithin(wire.ext)) {
      base::logWarning() << "im: a received message whose extension is nested too deeply was dropped";
      done.push_back(wire.messageId);
      continue;
    }
    // The wire record is moved from here, so its id is read from record from now on.
    auto record = MessageRecord::received(std::move(wire), receivedAt);
    Known known;
    {
      std::lock_guard lock(mutex_);
      // A message arrives once: the same id again (in this batch too) is a duplicate, or a
      // sender's claim on a message of somebody else's.
      known = ids.contains(record.messageId) ? Known::Waiting : knownLocked(record.messageId, stored);
    }
    if (known != Known::No) {
      base::logWarning() << "im: a received message with an id already stored was dropped";
      // Held by the store, it is acknowledged again: the first acknowledgement may have been
      // lost with the process that stored it. One that waits for the store is acknowledged once written.
      if (known == Known::Stored) done.push_back(record.messageId);
      continue;
    }
    if (isCommand(record)) {
      // Commands steer the application; they are not part of any conversation.
      auto message = Message::create(record);
      notify([message](ClientDelegate& d) { d.didReceiveCmdMessage(message); });
      done.push_back(record.messageId);
      continue;
    }
    auto conversation = conversationForChatter(record.conversationChatter, record.isGroup);
    if (!conversation) {
      base::logWarning() << "im: a received message with no conversation (no sender, or no session) was dropped";
      done.push_back(record.messageId);
      continue;
    }
    ids.insert(record.messageId);
    // records and conversations grow together: the same index in both belongs to one message,
    // which the loop over the live objects relies on.
    records.push_back(std::move(record));
    conversations.push_back(std::move(conversation));
  }
  acknowledge(std::move(done));
  bool saved = false;
  if (!records.empty()) {
    std::lock_guard lock(mutex_);
    // The batch waits behind the messages the store could not take before, or for the store
    // to open; it is written in one transaction, or kept whole.
    db::Failure why = db::Failure::None;
    // Older waiting messages must go in first to keep the order. If they fail, storeUnstoredLocked
    // has noted the cause itself, tried is false, and it is not noted twice.
    const bool tried = store_ && !(inOfflineBatch_ && storeFailedInBatch_) && storeUnstoredLocked();
    saved = tried && store_->saveMessages(records, &why);
    if (tried && !saved) noteStoreFailureLocked(why);
  }
  // The live objects, each taking its record as it came.
  std::vector<MessagePtr> messages;
  std::vector<std::string> held;
  messages.reserve(records.size());
  if (saved) held.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The id is copied before the next line moves the record away.
    if (saved) held.push_back(records[i].messageId);
    // Comes after the write, because saveMessages needs the records whole and this takes them.
    messages.push_back(conversations[i]->internReceived(std::move(records[i])));
  }
  if (!messages.empty()) {
    std::lock_guard lock(mutex_);
    if (!saved) {
      // Not acknowledged: should the process end before they are written, the service delivers them again.
      base::logError() << "im: received messages are kept until the store can take them";
      // Added at the end, behind anything still waiting, so the messages are later written in the
      // order they came.
      auto& waiting = unstored_[username_];
      waiting.insert(waiting.end(), messages.begin(), messages.end());
    }
    if (offline) offlineMessages_.insert(offlineMessages_.end(), messages.begin(), messages.end());
  }
  // Sent only after the write; when the batch was kept instead, held is empty and nothing goes
  // out.
  acknowledge(std::move(held));
  tellStoreOpening();
  // Messages of an offline batch were collected in offlineMessages_ and are not told one batch at
  // a time here.
  if (offline || messages.empty()) return;
  notify([messages](ClientDelegate& d) { d.didReceiveMessages(messages); });
  notify([](ClientDelegate& d) { d.didUnreadMessagesCountChanged(); });
}

}  // namespace services::im
