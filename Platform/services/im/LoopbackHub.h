#pragma once
// The IM service, in-process: accounts with salted password hashes (made at an account's
// first log-in), buddies and pending requests, groups, routing to the clients logged in,
// delivery at log-in of what waited, and the files of attachments. Clients reach it through connect(); the demo set-up and
// tests fill it with accounts, buddies and groups, and act for the accounts no client
// drives (messages and buddy requests from them, answers to what they are sent). A message
// is kept for its receiver until the receiver's client acknowledges it (once its store holds
// it): one not acknowledged goes out again, in order, at the account's next log-in. A message a
// client sends again under its id (its process ended before the answer came, or the user resent
// it) is taken once: while its receiver has it still (not acknowledged, or not kept yet) it is
// answered as taken and goes nowhere again, a handler not told it twice; once acknowledged it is
// the receiver's, whose client drops another copy by its id. Safe to call from any thread;
// answers and events go out on the main run loop.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/PasswordHash.h"
#include "services/im/Buddy.h"
#include "services/im/Error.h"
#include "services/im/Group.h"
#include "services/im/PushOptions.h"
#include "services/im/ServerEvent.h"

namespace services::im {

class LoopbackConnection;
class Transport;

class LoopbackHub : public std::enable_shared_from_this<LoopbackHub> {
 public:
  static std::shared_ptr<LoopbackHub> create();
  // The hub of the application's process; replaced by tests with setShared.
  static std::shared_ptr<LoopbackHub> shared();
  static void setShared(std::shared_ptr<LoopbackHub> hub);

  // A new connection for one client.
  std::shared_ptr<Transport> connect();

  // Set-up of the service's data.
  std::optional<Error> createAccount(const std::string& username, const std::string& password);
  bool hasAccount(const std::string& username) const;
  std::optional<Error> makeBuddies(const std::string& first, const std::string& second);
  // The new group's id; members (who must have accounts) include the owner.
  std::optional<std::string> createGroup(const std::string& subject, const std::string& owner,
                                         const std::vector<std::string>& members, bool isPublic);
  std::optional<Error> setGroupSubject(const std::string& groupId, const std::string& subject);
  std::optional<Error> removeGroupMember(const std::string& groupId, const std::string& username);

  // What other accounts do, for the demo and tests. Each needs the accounts it names.
  // A message from `message.from` to `message.to` (a user), as if sent by that account:
  // its id, time, bodies and extension are kept, and each attachment or thumbnail given by
  // a local file is kept on the service for the receiver to fetch. Delivered now, or at the
  // receiver's next log-in.
  std::optional<Error> deliverMessage(MessageRecord message);
  // Tells `handler`, on the main run loop, of every message sent to `username` from then
  // on (a demo patient who answers); an empty handler stops it. The hub answers for such an
  // account, which no client may ever log in as: of the messages it was sent, it keeps waiting
  // for a log-in only the newest kMostWaitingForTheHubsOwn, the older ones taken as acknowledged.
  static constexpr std::size_t kMostWaitingForTheHubsOwn = 200;
  using MessageHandler = std::function<void(const MessageRecord& message)>;
  void setMessageHandler(const std::string& username, MessageHandler handler);
  // A buddy request from `from` to `to` with its message, as addBuddy from `from` makes it.
  std::optional<Error> leaveBuddyRequest(const std::string& from, const std::string& to, const std::string& message);

  // What a hosted service keeps on its own disk, told with the hub's lock held (none may call
  // the hub): `kept`, each message as it comes for an account, as restoreUnacknowledged takes it
  // back, answering whether it is kept (or needs no keeping); `acknowledged`, the ids of those
  // the account acknowledged; `keepFile`, the bytes of a file of a message under its name on the
  // service, answering whether they are on the disk (a name is taken by those bytes only, so a
  // name kept already needs no second write); `file`, what a name kept earlier holds, nothing
  // when none. An in-process hub ends with its process; its keeper makes the next one deliver
  // the messages and serve the files. Without a keeper of files, the hub holds them in memory.
  //
  // A hub stores, then forwards: a message goes to its receiver only once kept, its files first,
  // and in its order. One a client sends that its keeper cannot keep now (a full disk, a folder
  // that takes no file), or that comes behind one it could not keep, is refused to the client
  // (ServiceUnavailable), which keeps it as failed to send again, and nobody has it; so is a
  // file a client uploads that the keeper cannot take. One the hub's own accounts write
  // (deliverMessage) waits instead, with its files and those that come after it for the
  // account, and is kept and delivered at the next attempt that succeeds: the next message for
  // the account, its next log-in, or a retry kRetryKeepingSeconds later.
  //
  // A file's address is made of its bytes (their SHA-256): no other file ever takes it, in
  // this run or any later, and a file kept twice is kept once.
  static constexpr double kRetryKeepingSeconds = 5;
  struct Keeper {
    std::function<bool(const std::string& username, const MessageRecord& message)> kept;
    std::function<void(const std::string& username, const std::vector<std::string>& messageIds)> acknowledged;
    std::function<bool(const std::string& name, const std::string& bytes)> keepFile{};
    std::function<std::optional<std::string>(const std::string& name)> file{};
  };
  // Whether `name` is one the hub gives a file (the part of its address after "files/"): a
  // keeper of files takes no other.
  static bool isFileName(const std::string& name);
  void setKeeper(Keeper keeper);
  // Messages an earlier hub kept for `username` and the account had not acknowledged, as its
  // keeper was told them (and is not told again): they wait for the account's next log-in
  // behind what waits already, each file served from the keeper's files. A file an earlier
  // version named by the local file it was read from is read again from there (a message whose
  // file is gone keeps the rest). A message the account has waiting already is not kept twice.
  std::optional<Error> restoreUnacknowledged(const std::string& username, std::vector<MessageRecord> messages);

  // How many messages the clients' connections have sent it since it was made: what went out
  // to the service, as a walk that sends forms counts it.
  std::uint64_t messagesSent() const { return sent_.load(std::memory_order_relaxed); }

  // What the service holds of an account.
  bool isLoggedIn(const std::string& username) const;
  std::string deviceToken(const std::string& username) const;
  std::optional<PushOptions> pushOptions(const std::string& username) const;
  std::vector<std::string> ignoredGroupIds(const std::string& username) const;

 private:
  friend class LoopbackConnection;

  struct Account {
    // The salted hash of the password, made at the account's first log-in from the
    // password as opened, which is then wiped: the demo and the tests open accounts by the
    // dozen that nobody logs in to, and hashing each would cost a millisecond at every start.
    std::optional<base::PasswordHash> password;
    std::string unhashed;
    std::set<std::string> buddies;
    std::map<std::string, std::string> requests;  // from whom, with what message
    std::set<std::string> blocked;
    std::string deviceToken;
    std::optional<PushOptions> pushOptions;
    std::vector<std::string> ignoredGroupIds;
    std::weak_ptr<LoopbackConnection> connection;
    // For delivery at the next log-in, in the order they came: the events that found no
    // session, and every message not acknowledged, handed to a session or not; and the
    // messages among them by id, so that an acknowledgement costs what it names, however
    // many wait.
    using Waiting = std::list<std::shared_ptr<const ServerEvent>>;
    Waiting waiting;
    std::unordered_multimap<std::string, Waiting::iterator> waitingMessages;
    // Messages not kept yet, in the order they came, each with whether its keeper is to be
    // told it (one restored is kept already): none is handed on before it and its files are kept.
    struct Held {
      ServerEvent event;
      bool tellKeeper = true;
    };
    std::vector<Held> unkept;
  };

  LoopbackHub() = default;

  // Opens a session and posts `done`, then what waited for the account, in that order.
  void login(const std::shared_ptr<LoopbackConnection>& connection, const std::string& username,
             const std::string& password, const std::string& deviceToken, std::function<void(std::optional<Error>)> done);
  // Other requests of a connection; the connection posts their answers.
  std::optional<Error> logoff(LoopbackConnection& connection, bool unbindDeviceToken);
  std::optional<Error> bindDeviceToken(LoopbackConnection& connection, const std::string& deviceToken);
  std::optional<Error> acknowledge(LoopbackConnection& connection, const std::vector<std::string>& messageIds);
  std::optional<Error> send(LoopbackConnection& connection, MessageRecord message);
  std::optional<Error> upload(LoopbackConnection& connection, const std::string& localPath, std::string* remotePath);
  std::optional<Error> download(LoopbackConnection& connection, const std::string& remotePath,
                                const std::string& localPath);
  std::optional<Error> buddies(LoopbackConnection& connection, std::vector<Buddy>* out);
  std::optional<Error> addBuddy(LoopbackConnection& connection, const std::string& username,
                                const std::string& message);
  std::optional<Error> acceptBuddy(LoopbackConnection& connection, const std::string& username);
  std::optional<Error> declineBuddy(LoopbackConnection& connection, const std::string& username,
                                    const std::string& reason);
  std::optional<Error> removeBuddy(LoopbackConnection& connection, const std::string& username);
  std::optional<Error> blockUser(LoopbackConnection& connection, const std::string& username);
  std::optional<Error> groups(LoopbackConnection& connection, std::vector<Group>* out);
  std::optional<Error> leaveGroup(LoopbackConnection& connection, const std::string& groupId);
  std::optional<Error> updatePushOptions(LoopbackConnection& connection, const PushOptions& options,
                                         const std::vector<std::string>& ignoredGroupIds);
  // Calls ring only an account that is logged in now: one that is not, or that is in a
  // call already, ends the offer at once (Offline, Busy), told to the caller.
  std::optional<Error> offerCall(LoopbackConnection& connection, const std::string& callee, const std::string& callId);
  std::optional<Error> answerCall(LoopbackConnection& connection, const std::string& callId);
  std::optional<Error> endCall(LoopbackConnection& connection, const std::string& callId, CallReason reason);

  // The account of a connection's session, or why there is none. Called with the lock held.
  Account* sessionAccount(LoopbackConnection& connection, std::optional<Error>* error);
  // What becomes of a message its keeper cannot keep now: held back for a later try (one the
  // hub's own accounts write), or refused to its sender (one a client sent).
  enum class Unkept { Hold, Refuse };
  // What a client hears of a message refused so.
  static Error notKept();
  // A one-to-one message from an account to another, checked and handed on. Called with
  // the lock held.
  static std::optional<Error> checkExtension(const MessageRecord& message);
  // Whether the account holds the message already (the same id from the same sender), to
  // deliver or to keep: a sender whose process ended before it heard the answer sends it again,
  // and it is taken once. Called with the lock held.
  static bool holds(const Account& account, const MessageRecord& message);
  std::optional<Error> route(MessageRecord message, Unkept unkept = Unkept::Hold);
  // A buddy request from one account to another. Called with the lock held.
  std::optional<Error> request(Account& account, const std::string& me, const std::string& username,
                               const std::string& message);
  // Reads the file's bytes for the service, held in memory until its keeper's disk takes them
  // (keepNow, storeFiles); its address, or "" when it cannot be read. Called with the lock held.
  std::string keepFile(const std::string& localPath);
  // Gives the keeper's disk the bytes at the address that wait in memory; true when none waits
  // there any more. Called with the lock held.
  bool keepNow(const std::string& remotePath);
  // Keeps the file of each attachment and thumbnail a message names only by a local file,
  // giving it its remote path; the first file that cannot be read, if any. Called with the lock held.
  std::optional<std::string> keepFiles(MessageRecord& message);
  // Whether every file the message names is on the keeper's disk (or no keeper keeps files);
  // those that waited in memory are written. Called with the lock held.
  bool storeFiles(const MessageRecord& message);
  // Hands an event to the account's client now, and keeps it for its next log-in when it
  // found no session or is a message (until it is acknowledged). A message goes to the keeper
  // first, unless asked not to (one it kept already), and on only once kept; false when it is
  // refused as `unkept` says. Called with the lock held.
  bool deliver(const std::string& username, ServerEvent event, bool tellKeeper = true, Unkept unkept = Unkept::Hold);
  void handOn(const std::string& username, Account& account, ServerEvent event);
  // Gives the keeper the account's messages not kept yet, in order, handing on each it keeps;
  // the first it cannot keep stops the rest, and a retry is planned. With `refuseNewest`, the
  // last of them, when it is not kept, is taken back, and false answered. Called with the lock
  // held.
  bool keepWhatWaits(const std::string& username, Account& account, bool refuseNewest = false);
  // Plans, once, a try of every account's messages not kept yet kRetryKeepingSeconds from now.
  // Called with the lock held.
  void retryKeepingLater();
  // Whether the account has a live session. Called with the lock held.
  bool online(const std::string& username) const;
  bool inCall(const std::string& username) const;

  struct Call {
    std::string caller;
    std::string callee;
    bool accepted = false;
  };

  mutable std::mutex mutex_;
  std::atomic<std::uint64_t> sent_{0};
  std::map<std::string, Account> accounts_;
  std::map<std::string, Group> groups_;
  // By remote path, the bytes of files the keeper's disk does not hold (yet): every file, without
  // a keeper of files.
  std::map<std::string, std::string> files_;
  Keeper keeper_;
  std::map<std::string, MessageHandler> handlers_;  // by the account told
  std::map<std::string, Call> calls_;  // by id, while they ring or run
  std::uint64_t nextGroup_ = 1;
  bool retryPlanned_ = false;
};

}  // namespace services::im
