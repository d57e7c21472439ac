#pragma once
// The application's client of the hosted IM service: session, delegates, conversations
// and messages in a local store, buddies, groups and push options. One shared instance
// serves the application; tests make more (one per user) on a common hub. Completions
// and delegate events arrive on the main run loop.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "base/Value.h"
#include "db/StartAnew.h"
#include "services/im/Buddy.h"
#include "services/im/CallSession.h"
#include "services/im/Error.h"
#include "services/im/Group.h"
#include "services/im/ListedMessage.h"
#include "services/im/MessageRecord.h"
#include "services/im/PushOptions.h"
#include "services/im/TransportListener.h"

namespace services::im {

class ClientDelegate;
class Conversation;
class Message;
class Store;
class Transport;

class Client : public TransportListener, public std::enable_shared_from_this<Client> {
 public:
  using MessagePtr = std::shared_ptr<Message>;
  using ConversationPtr = std::shared_ptr<Conversation>;
  using Done = std::function<void(std::optional<Error>)>;
  using Progress = std::function<void(double)>;
  using MessageDone = std::function<void(const MessagePtr&, std::optional<Error>)>;
  // A row of a conversation list: the conversation, its badge and its latest message (null when it has none).
  struct ConversationSummary {
    ConversationPtr conversation;
    std::size_t unreadCount = 0;
    MessagePtr latestMessage;
  };
  // The same row with only what a list shows of the latest message (none when it has none).
  struct ConversationListing {
    ConversationPtr conversation;
    std::size_t unreadCount = 0;
    std::optional<ListedMessage> latestMessage;
  };

  // The application's client, on the shared loopback hub unless another was installed.
  static std::shared_ptr<Client> shared();
  // Replaces the shared client (tests); null makes the next shared() build a new one.
  static void setShared(std::shared_ptr<Client> client);
  static std::shared_ptr<Client> create(std::shared_ptr<Transport> transport);
  ~Client() override;

  // Set-up. The key is "organisation#application".
  std::optional<Error> registerSDK(const std::string& appKey, const std::string& apnsCertName);
  const std::string& appKey() const { return appKey_; }
  const std::string& apnsCertName() const { return apnsCertName_; }

  // The application's life-cycle. Launching, and coming back after a failed attempt, logs
  // in with the remembered account when automatic log-in is on; leaving the foreground
  // writes the store through, as the system may end a background process unasked;
  // terminating closes it.
  void applicationDidFinishLaunching(const base::Value& launchOptions = {});
  void applicationWillResignActive();
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void applicationDidBecomeActive();
  void applicationWillTerminate();
  void applicationDidRegisterForRemoteNotifications(const std::string& deviceToken);
  void applicationDidFailToRegisterForRemoteNotifications(const std::string& error);

  // Session. The log-in information holds "username". Logging in again as the account
  // already signed in (or signing in automatically) checks the password anew and keeps the
  // session; another account must log off first.
  void asyncLogin(const std::string& username, const std::string& password,
                  std::function<void(base::Value loginInfo, std::optional<Error>)> completion);
  void asyncLogoff(bool unbindDeviceToken, Done completion);
  // Ends the session without waiting for the service and forgets the remembered account,
  // so the next launch logs nobody in: for an application that has lost its own records
  // of who is signed in, or whose session the server ended. Called before launching, no
  // service is asked at all; a session open on the service is logged off, the device leaving
  // its push notices when `unbindDeviceToken` says so.
  void signOutLocally(bool unbindDeviceToken = false);
  bool isLoggedIn() const;
  // The log-in information ({"username": ...}) of the signed-in account; null when nobody is.
  base::Value loginInfo() const;
  std::string loginUsername() const;
  // Remembers the account (the password in the secure store) to log in again at launch.
  void setIsAutoLoginEnabled(bool enabled);
  bool isAutoLoginEnabled() const;
  // The account that launching logs in automatically: the user name remembered with a
  // password; "" when none is, or only half of it was kept.
  std::string rememberedUsername();
  void setIsAutoFetchBuddyList(bool enabled);
  bool isAutoFetchBuddyList() const;

  // Delegates, held weakly; events arrive on the main run loop.
  void addDelegate(const std::weak_ptr<ClientDelegate>& delegate);
  void removeDelegate(const ClientDelegate* delegate);

  // Conversations of the signed-in account, from its store. A received message is
  // acknowledged to the service once the store holds it. One received while the
  // store cannot take it (not open, full, locked) is kept here, in the order it came, and
  // shown as a stored one is: in its conversation, which is listed even where the store
  // could not record it, in the lists' latest messages and in the unread counts. It is
  // written in that order at the store's next use that works (a message received or sent, a
  // log-in, the application leaving or coming back to the foreground), and acknowledged then;
  // until then the delegates hear once what the store found (didFindMessageStore), and the
  // service delivers it again at the next log-in, should the process end before. A message
  // that comes again (its id stored, or waiting here) is shown once.
  ConversationPtr conversationForChatter(const std::string& chatter, bool isGroup);
  std::vector<ConversationPtr> conversations();
  // The same conversations, in the same order, each with its unread count and latest
  // message, read in one query: what a conversation list refreshes from.
  std::vector<ConversationSummary> conversationSummaries();
  // The same rows without message objects, each latest message read only for what a list
  // shows: what the message tab lists.
  std::vector<ConversationListing> conversationListing();
  std::size_t totalUnreadMessagesCount();
  // Drops conversations from the list, their messages too when asked; the conversation-list
  // event follows when `notifyConversationList` is set.
  bool removeConversationByChatter(const std::string& chatter, bool deleteMessages, bool notifyConversationList);
  bool removeConversationsByChatters(const std::vector<std::string>& chatters, bool deleteMessages,
                                     bool notifyConversationList);

  // Messages. Sending fills in the sender, id and time, keeps the message in its
  // conversation and returns it at once in the delivering state. A message the store cannot
  // keep (the store not open, full, refusing the write, or its files not copied) is not sent:
  // it fails at once with StoreFailure, whose `storage` says what of the phone's storage, and
  // leaves nothing in the store. A message stays delivering only while its send runs: one a
  // process left delivering at its end is failed when the account's store next opens, shown
  // as a failed send is, to be resent by hand under its own id (the service takes it once).
  MessagePtr asyncSendMessage(const MessagePtr& message, Progress progress, MessageDone completion);
  MessagePtr asyncResendMessage(const MessagePtr& message, Progress progress, MessageDone completion);
  void asyncFetchMessageThumbnail(const MessagePtr& message, Progress progress, MessageDone completion);
  void asyncFetchMessage(const MessagePtr& message, Progress progress, MessageDone completion);

  // Buddies: the cached list, and a fetch from the service that refreshes it.
  std::vector<Buddy> buddyList() const;
  void asyncFetchBuddyList(std::function<void(std::vector<Buddy>, std::optional<Error>)> completion);
  void addBuddy(const std::string& username, const std::string& message, Done completion);
  void acceptBuddyRequest(const std::string& username, Done completion);
  void declineBuddyRequest(const std::string& username, const std::string& reason, Done completion);
  // Removes a buddy from the cached list, and from the service when asked.
  void removeBuddy(const std::string& username, bool removeFromRemote, Done completion);
  void blockBuddy(const std::string& username, Done completion);

  // Groups.
  std::vector<Group> groupList() const;
  void asyncFetchMyGroupsList(std::function<void(std::vector<Group>, std::optional<Error>)> completion);
  void asyncLeaveGroup(const std::string& groupId, Done completion);
  std::vector<std::string> ignoredGroupIds();
  void asyncIgnoreGroupPushNotification(const std::string& groupId, bool ignore, Done completion);

  // Push options; with the all-day status the quiet period reads 0 to 24.
  PushOptions pushOptions();
  // Kept by the store before the service hears of them: options the store cannot keep are never
  // sent and fail with StoreFailure (told by the client as its store's failure when there is no
  // completion to hear it); options the service refuses are taken back from the store.
  void asyncUpdatePushOptions(const PushOptions& options, Done completion);

  // The audio layer reports that a recording was cut off (a call, another app).
  void reportRecordInterrupted();

  // Voice calls, on the main run loop. Ringing a peer answers the session at once,
  // connecting; what follows (accepted, ended, a failure with its error) reaches the call
  // delegates, as do calls ringing this account. Answering and ending change the session
  // here at once; the peer hears it from the service. Unknown ids change nothing.
  std::shared_ptr<CallSession> asyncMakeVoiceCall(const std::string& chatter);
  void asyncAnswerCall(const std::string& sessionId);
  void asyncEndCall(const std::string& sessionId, CallReason reason);
  // The session of a call ringing or running, or null.
  std::shared_ptr<CallSession> callSession(const std::string& sessionId) const;
  void addCallDelegate(const std::weak_ptr<CallDelegate>& delegate);
  void removeCallDelegate(const CallDelegate* delegate);

  // Received messages that reach the main run loop together (a burst the service hands on at
  // once) are stored in one transaction and told to the delegates at once, at most this many
  // at a time, so the screens redraw once for each such batch rather than once per message.
  static constexpr std::size_t kReceivedBatch = 500;

  void transportDidReceive(const ServerEvent& event) override;

 private:
  friend class Conversation;
  explicit Client(std::shared_ptr<Transport> transport);

  void notify(std::function<void(ClientDelegate&)> event);
  void complete(Done completion, std::optional<Error> error);
  void completeMessage(MessageDone completion, MessagePtr message, std::optional<Error> error);

  std::shared_ptr<Store> currentStore() const;
  // The store a call of the logged-in account writes to, opened again where it is not open; null
  // with the error to answer: NotLoggedIn, or, for a store that cannot be opened now, StoreFailure
  // saying what of the phone's storage (never the session's or the network's).
  std::shared_ptr<Store> storeToWrite(std::optional<Error>& error, const std::string& what);
  ConversationPtr conversationLocked(const std::string& chatter, bool isGroup, bool* created);
  std::vector<ConversationPtr> conversationList() const;
  template <typename Row, typename Make>
  auto listedRows(std::vector<Row> rows, Make make) const;
  void openSession(const std::string& username);
  // Opens the session's store again where it could not be opened before; whether one is open.
  // An open store has what a dead process left delivering marked failed (failDeadSendsLocked).
  bool reopenStoreLocked();
  // Marks failed, once for each store opened, what a process that ended left delivering: every
  // row delivering that no send of this client runs for, so that it shows its resend control
  // rather than a send that never ends. A store that cannot take it now is told, and its next
  // use tries again.
  void failDeadSendsLocked();
  // A send of the message begins or ends: while it runs, its row delivering is no dead one.
  void beginSend(const MessagePtr& message);
  void endSend(const MessagePtr& message);
  // Lets go of the store and everything read from it for the account of the session.
  void dropAccountStateLocked();
  // Tells the delegates once what the last open of the store, or its last failed write, found,
  // when it was not found whole.
  void tellStoreOpening();
  // Records the conversations and writes the received messages the store could not take
  // before, in the order they came, up to the first it refuses; whether none waits now.
  bool storeUnstoredLocked();
  // The same at a moment of the application's life, opening the store again where it is not open.
  void storeUnstored();
  // A write of the store failed, whatever the client was doing (a call of the application, an
  // answer or an event of the service it handled): noted, and told as the storage's at once
  // (tellStoreOpening), never through whichever answer comes next.
  void noteStoreFailureLocked(db::Failure failure);
  void noteStoreFailure(db::Failure failure);
  // Saves the message, a store failure noted as above.
  void saveOrNote(const MessagePtr& message);
  std::vector<MessagePtr> unstoredOf(const std::string& account, const std::string& chatter) const;
  std::vector<MessagePtr> dropUnstored(const std::string& account, const std::string& chatter,
                                       const std::string& messageId);
  // Where a received message's id is found: nowhere, among those waiting for the store, or in
  // the store (`stored`: the ids of its batch the store holds).
  enum class Known { No, Waiting, Stored };
  Known knownLocked(const std::string& messageId, const std::unordered_set<std::string>& stored) const;
  // Tells the service that the store holds these received messages, or that they are done
  // with for good (deleted, or refused): it delivers them no more.
  void acknowledge(std::vector<std::string> messageIds);
  // Adds to list rows (by chatter) the unstored messages of their conversations: a row for
  // a conversation that has only these, their unread count, and the latest of them where it
  // is later than the row's. `timeOf(row)` is the time of a row's latest message, if any;
  // `setLatest(row, message)` makes a message the row's latest.
  template <typename Row, typename TimeOf, typename SetLatest>
  std::vector<Row> withUnstored(std::vector<Row> rows, TimeOf timeOf, SetLatest setLatest) const;
  void closeSession();
  void didLogin(const std::string& username, const std::string& password);
  void rememberAccount(const std::string& username, const std::string& password);
  void forgetAccount();
  void autoLogin();
  void afterLogin();

  void send(const MessagePtr& message, Progress progress, MessageDone completion);
  struct Upload {
    std::size_t body;
    bool thumbnail;
  };
  void uploadNext(const MessagePtr& message, std::vector<Upload> uploads, std::size_t next, Progress progress,
                  MessageDone completion);
  void finishSend(const MessagePtr& message, std::optional<Error> error, MessageDone completion);
  void fetch(const MessagePtr& message, bool thumbnail, Progress progress, MessageDone completion);
  void failMessage(const MessagePtr& message, const Error& error, MessageDone completion);
  bool saveMessage(const MessagePtr& message, db::Failure* why = nullptr);

  // Queues a received message for the batch it came with; the first of a batch posts the
  // task that receives it, after the messages queued on the run loop with it.
  void queueReceived(const MessageRecord& wire);
  void postReceivedBatch();
  // Receives up to one batch of the queued messages; whether more wait.
  bool receiveQueuedBatch();
  // Receives every queued message, a batch at a time: before any later event is handled.
  void flushReceived();
  void receiveMessages(std::vector<MessageRecord> wires);
  void uploadPushOptions(const std::shared_ptr<Store>& store, const PushOptions& options,
                         std::vector<std::string> ignored, Done completion);
  void updateBuddy(const std::string& username, std::optional<Buddy> buddy);
  void updateGroup(const Group& group, bool remove);
  void receiveCallEvent(const ServerEvent& event);
  // Tells the call delegates of a session's new state; an ended session is forgotten.
  void callChanged(const std::shared_ptr<CallSession>& session, CallReason reason, std::optional<Error> error);

  std::shared_ptr<Transport> transport_;
  std::string appKey_;
  std::string apnsCertName_;

  mutable std::mutex mutex_;
  std::string deviceToken_;
  std::string username_;  // of the open store: set from log-in (or automatic log-in) to log-off
  std::string password_;  // of the session, in memory only, to remember it when asked later
  bool loggedIn_ = false;
  // The send time of the latest message sent: each one sent later is stamped at least a
  // millisecond after it, so messages sent one after another keep their order in history.
  std::int64_t lastSentTimestamp_ = 0;
  int loginsInFlight_ = 0;
  // Counts closed sessions, so a log-in answered after its session was closed changes nothing.
  std::uint64_t sessionGeneration_ = 0;
  // How the last sign-out left the service: an automatic log-in it overtook is logged off so.
  bool signedOutUnbinding_ = false;
  bool autoLogin_ = false;
  bool autoFetchBuddies_ = false;
  std::shared_ptr<Store> store_;
  // Whether what a dead process left delivering in store_ is marked failed.
  bool deadSendsFailed_ = false;
  // The ids of the messages whose sends run now, by the account that sends them (once for each
  // send running).
  std::map<std::string, std::unordered_multiset<std::string>> sending_;
  // What the last open of the store found, until the delegates are told; and what they were
  // told last, which a store that still cannot be opened does not tell again.
  db::Opening storeOpening_ = db::Opening::Opened;
  db::Opening toldOpening_ = db::Opening::Opened;
  std::map<std::string, ConversationPtr> conversations_;
  // Chatters of listed conversations the store has not recorded yet.
  std::set<std::string> unrecorded_;
  // Received messages the store could not take yet, by account, in the order they came. An
  // account's are kept past its log-off, for its next session in this run.
  std::map<std::string, std::deque<MessagePtr>> unstored_;
  // The store failed within the running offline batch: the batch's further messages wait
  // without trying it again, as each try of a locked store waits for it.
  bool storeFailedInBatch_ = false;
  std::vector<Buddy> buddies_;
  std::vector<Group> groups_;
  bool inOfflineBatch_ = false;
  std::vector<MessagePtr> offlineMessages_;
  // Received messages waiting for their batch's flush, in the order they came.
  std::deque<MessageRecord> received_;
  std::vector<std::weak_ptr<ClientDelegate>> delegates_;
  // Calls are the main run loop's alone.
  std::map<std::string, std::shared_ptr<CallSession>> calls_;
  std::vector<std::weak_ptr<CallDelegate>> callDelegates_;
};

}  // namespace services::im
