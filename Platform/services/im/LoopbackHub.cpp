/*
 * Plays the messaging service inside the process: accounts, buddies, groups, files and calls live
 * in maps under one mutex. A message goes from send or deliverMessage to deliver, which queues it
 * until its files and the message itself are kept, and then to handOn, which dispatches it to a
 * live connection and holds it until it is acknowledged. Login replays what waited. The private
 * helpers expect the lock to be held, and the keeper's functions are called under it too, while
 * message handlers and answers to clients are posted to the main run loop.
 */
#include "services/im/LoopbackHub.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Storage.h"
#include "base/JsonDepth.h"
#include "base/Log.h"
#include "base/PasswordHash.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "net/Digest.h"
#include "services/im/ClientInternal.h"
#include "services/im/LoopbackConnection.h"
#include "services/im/StoredPaths.h"

namespace services::im {

namespace {

std::mutex sharedMutex;
// A local static is made at first use, so other static objects may ask for the hub during
// start-up. The reference lets setShared replace the pointer; callers hold sharedMutex.
std::shared_ptr<LoopbackHub>& sharedHub() {
  static std::shared_ptr<LoopbackHub> hub;
  return hub;
}

// Each address the hub gives a file is this prefix plus the name from fileNameOf; fileNameIn takes
// it apart again.
constexpr std::string_view kFileAddress = "loopback-im:/files/";
// A file's kind stays in its address when it is a plain one, letters and digits.
constexpr std::size_t kLongestExtension = 16;

bool isExtension(std::string_view extension) {
  // Takes 1 to 16 ASCII letters or digits. The ranges are spelled out so that the answer does not
  // depend on the locale, and a dot or a slash can never become part of a name.
  return !extension.empty() && extension.size() <= kLongestExtension &&
         std::all_of(extension.begin(), extension.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// The name a file's bytes take on the service, its kind kept: the same bytes, the same name.
std::string fileNameOf(std::string_view bytes, const std::string& localPath) {
  // extension() keeps the dot, so photo.jpg gives .jpg and the test sees jpg. A name without an
  // extension gives an empty string, and one ending in a dot gives a lone dot; the size test rules
  // out both. An extension with other characters is left off, and the name is the digest alone.
  // The same bytes under two different extensions get two names.
  const std::string extension = std::filesystem::path(localPath).extension().string();
  const bool kept = extension.size() > 1 && isExtension(std::string_view(extension).substr(1));
  return net::sha256Hex(bytes) + (kept ? extension : std::string());
}

// The name in a remote path the hub gave, nothing for another path.
std::optional<std::string> fileNameIn(const std::string& remotePath) {
  // Checks the prefix first and then the whole form of the name, so the keeper is asked for
  // nothing but names that fileNameOf could have made.
  if (!remotePath.starts_with(kFileAddress)) return std::nullopt;
  std::string name = remotePath.substr(kFileAddress.size());
  if (!LoopbackHub::isFileName(name)) return std::nullopt;
  return name;
}

// Sets the fields that most kinds share. Events about groups and calls get their group, call id or
// reason from the caller afterwards.
ServerEvent eventOf(ServerEvent::Kind kind, std::string username = {}, std::string text = {}) {
  ServerEvent event;
  event.kind = kind;
  event.username = std::move(username);
  event.text = std::move(text);
  return event;
}

}  // namespace

// The hub has to live in a shared pointer, since connect and retryKeepingLater hand out weak
// pointers made from it.
std::shared_ptr<LoopbackHub> LoopbackHub::create() { return std::shared_ptr<LoopbackHub>(new LoopbackHub()); }

std::shared_ptr<LoopbackHub> LoopbackHub::shared() {
  // The lock covers the test and the making, so two threads asking first still get one hub.
  std::lock_guard lock(sharedMutex);
  auto& hub = sharedHub();
  if (!hub) hub = create();
  return hub;
}

// Connections made before stay with their former hub. Setting null makes the next shared() create
// a fresh one.
void LoopbackHub::setShared(std::shared_ptr<LoopbackHub> hub) {
  std::lock_guard lock(sharedMutex);
  sharedHub() = std::move(hub);
}

std::shared_ptr<Transport> LoopbackHub::connect() {
  // The connection refers to the hub weakly, so open connections do not keep a replaced hub alive.
  return std::make_shared<LoopbackConnection>(weak_from_this());
}

// MARK: - Set-up

std::optional<Error> LoopbackHub::createAccount(const std::string& username, const std::string& password) {
  if (username.empty()) return makeError(Error::Code::InvalidUsername, "an account needs a user name");
  if (password.empty()) return makeError(Error::Code::InvalidPassword, "an account needs a password");
  std::lock_guard lock(mutex_);
  if (accounts_.count(username)) return makeError(Error::Code::InvalidUsername, "the account exists: " + username);
  // The password is kept as given until the first log-in, which replaces it by its hash. Making
  // many accounts therefore costs no hashing.
  accounts_[username].unhashed = password;
  return std::nullopt;
}

bool LoopbackHub::hasAccount(const std::string& username) const {
  std::lock_guard lock(mutex_);
  return accounts_.count(username) > 0;
}

std::optional<Error> LoopbackHub::makeBuddies(const std::string& first, const std::string& second) {
  std::lock_guard lock(mutex_);
  auto a = accounts_.find(first);
  auto b = accounts_.find(second);
  // Both ends are tested before either account is changed, so a failure leaves no one-sided tie.
  // Neither side gets an event.
  if (a == accounts_.end() || b == accounts_.end() || first == second) {
    return makeError(Error::Code::UserNotFound, "buddies need two accounts");
  }
  a->second.buddies.insert(second);
  b->second.buddies.insert(first);
  return std::nullopt;
}

std::optional<std::string> LoopbackHub::createGroup(const std::string& subject, const std::string& owner,
                                                    const std::vector<std::string>& members, bool isPublic) {
  std::lock_guard lock(mutex_);
  Group group;
  // The number is counted up only after the members have been checked, so a refused group uses
  // none and the next one gets it.
  group.groupId = "group-" + std::to_string(nextGroup_);
  group.subject = subject;
  group.isPublic = isPublic;
  group.owner = owner;
  group.members.push_back(owner);
  for (const auto& m : members) {
    // The owner is in the list already and repeats are skipped: owner a with members b, a, b gives
    // a, b.
    if (std::find(group.members.begin(), group.members.end(), m) == group.members.end()) group.members.push_back(m);
  }
  // An unknown member refuses the whole group before anything is stored or announced.
  for (const auto& m : group.members) {
    if (!accounts_.count(m)) return std::nullopt;
  }
  ++nextGroup_;
  groups_[group.groupId] = group;
  for (const auto& m : group.members) {
    // Each member gets an event with its own copy of the group. One who is offline finds it among
    // the waiting events at the next log-in.
    auto event = eventOf(ServerEvent::Kind::GroupJoined);
    event.group = group;
    deliver(m, std::move(event));
  }
  return group.groupId;
}

std::optional<Error> LoopbackHub::setGroupSubject(const std::string& groupId, const std::string& subject) {
  std::lock_guard lock(mutex_);
  auto found = groups_.find(groupId);
  if (found == groups_.end()) return makeError(Error::Code::GroupNotFound, "no group " + groupId);
  // Changed before the events are built, as they carry a copy of the group with its new subject.
  found->second.subject = subject;
  for (const auto& m : found->second.members) {
    auto event = eventOf(ServerEvent::Kind::GroupUpdated);
    event.group = found->second;
    deliver(m, std::move(event));
  }
  return std::nullopt;
}

std::optional<Error> LoopbackHub::removeGroupMember(const std::string& groupId, const std::string& username) {
  std::lock_guard lock(mutex_);
  auto found = groups_.find(groupId);
  if (found == groups_.end()) return makeError(Error::Code::GroupNotFound, "no group " + groupId);
  auto& members = found->second.members;
  auto member = std::find(members.begin(), members.end(), username);
  if (member == members.end()) return makeError(Error::Code::NotGroupMember, username + " is not in the group");
  // Taken out first, so the group in the event lists those who remain. The event goes to the
  // removed user alone.
  members.erase(member);
  auto event = eventOf(ServerEvent::Kind::GroupLeft);
  event.group = found->second;
  event.leaveReason = GroupLeaveReason::BeRemoved;
  deliver(username, std::move(event));
  return std::nullopt;
}

bool LoopbackHub::isLoggedIn(const std::string& username) const {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(username);
  if (found == accounts_.end()) return false;
  // The account must point to a living connection and that connection must carry the account's
  // name. Logging off or being replaced by another log-in clears the name, so both halves are
  // needed.
  auto connection = found->second.connection.lock();
  return connection && connection->username_ == username;
}

std::string LoopbackHub::deviceToken(const std::string& username) const {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(username);
  return found == accounts_.end() ? std::string() : found->second.deviceToken;
}

// Gives nothing both for an unknown user and for one who has not set any options.
std::optional<PushOptions> LoopbackHub::pushOptions(const std::string& username) const {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(username);
  return found == accounts_.end() ? std::nullopt : found->second.pushOptions;
}

std::vector<std::string> LoopbackHub::ignoredGroupIds(const std::string& username) const {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(username);
  return found == accounts_.end() ? std::vector<std::string>{} : found->second.ignoredGroupIds;
}

// MARK: - Sessions and routing

LoopbackHub::Account* LoopbackHub::sessionAccount(LoopbackConnection& connection, std::optional<Error>* error) {
  // Finds the account this connection speaks for. The account must also point back to this very
  // connection, so one whose session was taken over elsewhere is refused. The returned pointer is
  // for use while the caller holds the lock.
  auto found = accounts_.find(connection.username_);
  if (connection.username_.empty() || found == accounts_.end() || found->second.connection.lock().get() != &connection) {
    *error = makeError(Error::Code::NotLoggedIn, "no session on this connection");
    return nullptr;
  }
  return &found->second;
}

// Answers false in one case: the caller asked for Refuse and the message could not be kept, so it
// was taken back. An unknown receiver counts as done, as there is nobody to keep it for.
bool LoopbackHub::deliver(const std::string& username, ServerEvent event, bool tellKeeper, Unkept unkept) {
  auto found = accounts_.find(username);
  if (found == accounts_.end()) return true;
  auto& account = found->second;
  const bool keeps = (tellKeeper && keeper_.kept) || keeper_.keepFile;
  // Just messages need keeping. Other events, and messages when no keeper function applies, skip
  // the queue and go on at once.
  if (event.kind != ServerEvent::Kind::Message || !keeps) {
    handOn(username, account, std::move(event));
    return true;
  }
  // Queued behind whatever is stuck there before the attempt is made, so a new message cannot
  // overtake an older one.
  account.unkept.push_back({std::move(event), tellKeeper});
  return keepWhatWaits(username, account, unkept == Unkept::Refuse);
}

void LoopbackHub::handOn(const std::string& username, Account& account, ServerEvent event) {
  const bool message = event.kind == ServerEvent::Kind::Message;
  auto connection = account.connection.lock();
  const bool live = connection && connection->username_ == username;
  // One event, handed on and kept: a burst costs the hub a copy of each message, not two.
  auto shared = std::make_shared<const ServerEvent>(std::move(event));
  if (live) connection->dispatch(shared);
  // Offline, every event waits. With a live session a message waits as well, until it is
  // acknowledged, while other events are finished with once dispatched.
  if (!live || message) {
    account.waiting.push_back(shared);
    // The index finds a waiting message by its id through an iterator into waiting. Those
    // iterators must stay valid while other elements are erased, as in a std::list.
    if (message) account.waitingMessages.emplace(shared->message.messageId, std::prev(account.waiting.end()));
  }
  // An account the hub answers for and nobody logs in as holds no more than the newest messages
  // it was sent: a process alive through thousands of walks holds what it shows.
  if (!message || live || !handlers_.contains(username)) return;
  std::vector<std::string> dropped;
  // Walks from the oldest and stops as soon as the number of messages is within the limit. With a
  // limit of 3 and a fourth message added, the first one goes. Other events are stepped over and
  // do not count.
  for (auto oldest = account.waiting.begin();
       account.waitingMessages.size() > kMostWaitingForTheHubsOwn && oldest != account.waiting.end();) {
    if ((*oldest)->kind != ServerEvent::Kind::Message) {
      ++oldest;
      continue;
    }
    // Copied, because the event that owns the id may be gone after the erase below, while the id
    // is still needed for the keeper.
    const std::string id = (*oldest)->message.messageId;
    // Messages of different senders may share an id, so the range is searched for the entry that
    // points to this very element. The loop must end after the erase, since its iterator is then
    // invalid.
    const auto [first, last] = account.waitingMessages.equal_range(id);
    for (auto entry = first; entry != last; ++entry)
      if (entry->second == oldest) {
        account.waitingMessages.erase(entry);
        break;
      }
    oldest = account.waiting.erase(oldest);
    dropped.push_back(id);
  }
  // The keeper hears of the dropped messages as if they were acknowledged, so it does not go on
  // holding what the hub gave up.
  if (!dropped.empty() && keeper_.acknowledged) keeper_.acknowledged(username, dropped);
}

// Hands on the queue in order and stops at the first message that cannot be kept; those behind it
// wait too, or they would overtake it. With three waiting and the second failing, one goes out and
// two stay.
bool LoopbackHub::keepWhatWaits(const std::string& username, Account& account, bool refuseNewest) {
  std::size_t kept = 0;
  for (; kept < account.unkept.size(); ++kept) {
    auto& held = account.unkept[kept];
    // The files come before the message, so the keeper does not get a message whose attachments it
    // could not take.
    if (!storeFiles(held.event.message)) break;
    // tellKeeper is false for messages that were restored from the keeper's own records, which it
    // need not be told again. If this step fails, the files are already kept, and the next try
    // passes over them.
    if (held.tellKeeper && keeper_.kept && !keeper_.kept(username, held.event.message)) break;
    handOn(username, account, std::move(held.event));
  }
  account.unkept.erase(account.unkept.begin(), account.unkept.begin() + static_cast<std::ptrdiff_t>(kept));
  // A message a client sent goes back to it: its sender keeps it, and nobody has it.
  const bool refused = refuseNewest && !account.unkept.empty();
  if (refused) account.unkept.pop_back();
  // If the refused message was the only one, the queue is empty now and no retry is planned.
  if (!account.unkept.empty()) {
    base::logOnce(base::LogLevel::Warning, "im-hub-unkept:" + username,
                  "im hub: messages for " + username + " cannot be kept now; they wait, undelivered, for a later try");
    retryKeepingLater();
  }
  return !refused;
}

void LoopbackHub::retryKeepingLater() {
  // One retry is under way at a time, however many messages or accounts are stuck, as the timer
  // goes through all accounts.
  if (retryPlanned_) return;
  retryPlanned_ = true;
  // The timer is made on the main run loop, wherever the message came from.
  base::RunLoop::main().post([weak = weak_from_this()] {
    base::dispatch::after(kRetryKeepingSeconds, [weak] {
      // The timer holds the hub weakly, so a pending retry neither keeps it alive nor touches it
      // after its end.
      auto hub = weak.lock();
      if (!hub) return;
      std::lock_guard lock(hub->mutex_);
      // Reset before the accounts are tried, so that keepWhatWaits can plan the next round if
      // something is still stuck.
      hub->retryPlanned_ = false;
      for (auto& [username, account] : hub->accounts_)
        if (!account.unkept.empty()) hub->keepWhatWaits(username, account);
    });
  });
}

void LoopbackHub::setKeeper(Keeper keeper) {
  std::lock_guard lock(mutex_);
  // Messages handed on earlier are not told to the new keeper, so set it before the traffic it
  // should hold.
  keeper_ = std::move(keeper);
}

std::optional<Error> LoopbackHub::restoreUnacknowledged(const std::string& username,
                                                        std::vector<MessageRecord> messages) {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(username);
  if (found == accounts_.end()) return makeError(Error::Code::UserNotFound, "no user " + username);
  const auto& account = found->second;
  for (auto& message : messages) {
    // A message that is still waiting here is passed over, so restoring twice does not deliver it
    // twice.
    if (holds(account, message)) continue;
    // An earlier version named each file by the local file it read it from (a home's, perhaps
    // since moved), and gave it an address of its run alone: such a file is read again from
    // there, under the address its bytes make.
    for (auto& body : message.bodies) {
      for (std::string* local : {&body.localPath, &body.thumbnailLocalPath}) *local = storedPaths::absolute(*local);
      // An empty address is what makes keepFiles read the local file again. A body without a local
      // path keeps its address, and download then asks the keeper for that file.
      if (!body.localPath.empty()) body.remotePath.clear();
      if (!body.thumbnailLocalPath.empty()) body.thumbnailRemotePath.clear();
    }
    // A missing file does not hold the message back: it is logged, and the message is delivered
    // with the rest of its content.
    if (auto unreadable = keepFiles(message))
      base::logWarning() << "im hub: a kept message's file is gone: " << *unreadable;
    ServerEvent event;
    event.message = message.forWire();
    // The last argument says that the keeper need not be told, as the message comes from what was
    // kept before.
    deliver(username, std::move(event), false);
  }
  return std::nullopt;
}

void LoopbackHub::login(const std::shared_ptr<LoopbackConnection>& connection, const std::string& username,
                        const std::string& password, const std::string& deviceToken,
                        std::function<void(std::optional<Error>)> done) {
  // Posts the answer instead of calling done here, since the lock is held for most of this method.
  // done is moved out, so each path may answer once.
  auto answer = [&done](std::optional<Error> error) {
    if (done) base::RunLoop::main().post([done = std::move(done), error = std::move(error)] { done(error); });
  };
  if (username.empty()) return answer(makeError(Error::Code::InvalidUsername, "the user name is empty"));
  // hasAccount and createAccount take the lock themselves, so this part runs before login takes
  // it.
  if (!hasAccount(username)) {
    if (!base::Settings::shared().imHubOpenAccounts()) {
      return answer(makeError(Error::Code::AuthenticationFailed, "wrong user name or password"));
    }
    // Open accounts: the account is whatever the outside server says the user is.
    if (auto error = createAccount(username, password); error && !hasAccount(username)) return answer(error);
    base::logInfo() << "im hub: opened the account " << username << " at its first log-in";
  }
  std::lock_guard lock(mutex_);
  auto& account = accounts_[username];
  bool matches = false;
  // No hash yet means that nobody has logged in to this account so far.
  if (!account.password) {
    // The password as opened is checked as it stands, then kept as its hash only: one
    // derivation for the first log-in too.
    matches = base::PasswordHash::same(password, account.unhashed);
    // The hash is made from the account's own password, not the one just typed, and even if the
    // two differ. A wrong first try therefore leaves a proper hash for the next one.
    account.password = base::PasswordHash::of(account.unhashed);
    if (!account.password) return answer(makeError(Error::Code::ServiceUnavailable, "no password hash"));
    // Overwritten first, because clear() just sets the length to zero and leaves the characters in
    // the buffer.
    std::fill(account.unhashed.begin(), account.unhashed.end(), '\0');
    account.unhashed.clear();
  } else {
    matches = account.password->matches(password);
  }
  if (!matches) {
    return answer(makeError(Error::Code::AuthenticationFailed, "wrong user name or password"));
  }
  // Logging in again with the same name on the same connection is allowed. To change accounts, the
  // connection has to log off first.
  if (!connection->username_.empty() && connection->username_ != username) {
    return answer(makeError(Error::Code::AlreadyLoggedIn, "this connection has a session of another account"));
  }
  // An account has one session. The older connection loses its name, so its later requests fail in
  // sessionAccount, and it is told directly: through deliver the event could wait and reach the
  // new session instead.
  if (auto previous = account.connection.lock(); previous && previous != connection && previous->username_ == username) {
    previous->username_.clear();
    previous->dispatch(eventOf(ServerEvent::Kind::LoggedInElsewhere));
  }
  // What could not be kept before is tried again first: only what is kept goes out.
  if (!account.unkept.empty()) keepWhatWaits(username, account);
  account.connection = connection;
  connection->username_ = username;
  // An empty token leaves the one from an earlier log-in in place.
  if (!deviceToken.empty()) account.deviceToken = deviceToken;
  // Posted ahead of the replay, so the client learns that it is logged in before the first waiting
  // event arrives.
  answer(std::nullopt);

  // What waited goes out in its order; the messages stay until they are acknowledged.
  const auto isMessage = [](const auto& e) { return e->kind == ServerEvent::Kind::Message; };
  const bool hasMessages = std::any_of(account.waiting.begin(), account.waiting.end(), isMessage);
  // The two markers let the client treat the backlog as one batch. They are left out when no
  // messages wait, even if other events do.
  if (hasMessages) connection->dispatch(eventOf(ServerEvent::Kind::OfflineMessagesBegin));
  for (const auto& event : account.waiting) connection->dispatch(event);
  if (hasMessages) connection->dispatch(eventOf(ServerEvent::Kind::OfflineMessagesEnd));
  // Events other than messages are done once sent. The messages stay, so a client that logs in
  // again before acknowledging them gets them once more.
  std::erase_if(account.waiting, [&](const auto& e) { return !isMessage(e); });
}

std::optional<Error> LoopbackHub::logoff(LoopbackConnection& connection, bool unbindDeviceToken) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  if (unbindDeviceToken) account->deviceToken.clear();
  // Detached before the calls are ended, so the account already counts as offline.
  account->connection.reset();
  // A call cannot outlive the session of one side: the other hears it ended.
  const std::string me = connection.username_;
  // Erasing from the map gives the next iterator, so the loop steps forward by hand only for calls
  // of others.
  for (auto call = calls_.begin(); call != calls_.end();) {
    if (call->second.caller != me && call->second.callee != me) {
      ++call;
      continue;
    }
    ServerEvent ended = eventOf(ServerEvent::Kind::CallEnded, me);
    ended.callId = call->first;
    ended.callReason = CallReason::Offline;
    // Taken as a copy before the erase, which destroys the call and the names in it.
    const std::string peer = call->second.caller == me ? call->second.callee : call->second.caller;
    call = calls_.erase(call);
    // An offline peer is not told: the event would wait for the next log-in and report the end of
    // a call long gone.
    if (online(peer)) deliver(peer, std::move(ended));
  }
  connection.username_.clear();
  return std::nullopt;
}

std::optional<Error> LoopbackHub::bindDeviceToken(LoopbackConnection& connection, const std::string& deviceToken) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  // An empty token replaces the old one here, unlike at log-in, where it is ignored.
  account->deviceToken = deviceToken;
  return std::nullopt;
}

std::optional<Error> LoopbackHub::acknowledge(LoopbackConnection& connection,
                                              const std::vector<std::string>& messageIds) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  std::vector<std::string> acknowledged;
  for (const auto& id : messageIds) {
    const auto [first, last] = account->waitingMessages.equal_range(id);
    // An id that is not held, such as one acknowledged before or listed twice, is passed over and
    // is no error.
    if (first == last) continue;
    // The elements go first, as the index entries are what leads to them; then the entries
    // themselves.
    for (auto held = first; held != last; ++held) account->waiting.erase(held->second);
    account->waitingMessages.erase(first, last);
    acknowledged.push_back(id);
  }
  // The keeper gets just the ids that were really released here, and is not called when there were
  // none.
  if (!acknowledged.empty() && keeper_.acknowledged) keeper_.acknowledged(connection.username_, acknowledged);
  return std::nullopt;
}

std::optional<Error> LoopbackHub::send(LoopbackConnection& connection, MessageRecord message) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  // The sender is taken from the session, whatever the client wrote into the message.
  message.from = connection.username_;
  // Taken from the client, whatever becomes of it here.
  sent_.fetch_add(1, std::memory_order_relaxed);
  if (message.bodies.empty()) return makeError(Error::Code::EmptyBody, "the message has no body");
  if (auto refused = checkExtension(message)) return refused;
  if (message.isGroup) {
    auto group = groups_.find(message.to);
    if (group == groups_.end()) return makeError(Error::Code::GroupNotFound, "no group " + message.to);
    const auto& members = group->second.members;
    // For a group message, to holds the group's id, and the sender must be among its members.
    if (std::find(members.begin(), members.end(), message.from) == members.end()) {
      return makeError(Error::Code::NotGroupMember, "only members write to the group");
    }
    std::size_t refused = 0;
    for (const auto& member : members) {
      auto account = accounts_.find(member);
      // Passes over the sender and any member who still holds this message. That makes a repeated
      // send work after a partial failure: if b kept it and c did not, the next try goes to c
      // while b's copy is waiting.
      if (member == message.from || (account != accounts_.end() && holds(account->second, message))) continue;
      ServerEvent event;
      event.message = message;
      // Goes on after a refusal, so one member whose message cannot be kept does not cost the
      // others theirs. A single refusal still makes the whole send answer with an error, and the
      // client can send again.
      refused += !deliver(member, std::move(event), true, Unkept::Refuse);
    }
    if (refused > 0) return notKept();
    return std::nullopt;
  }
  return route(std::move(message), Unkept::Refuse);
}

// A message is copied on its way to every receiver: an extension nested deeper than any
// sender needs is refused before the first copy.
std::optional<Error> LoopbackHub::checkExtension(const MessageRecord& message) {
  if (base::depthWithin(message.ext)) return std::nullopt;
  return makeError(Error::Code::InvalidExtension, "the message extension is nested too deeply");
}

bool LoopbackHub::holds(const Account& account, const MessageRecord& message) {
  // The index narrows the search to messages with this id, and the sender is compared too, as two
  // senders may use the same id. The queue of unkept messages is searched as well, so a message
  // that is merely stuck counts as held. Once acknowledged, it is no longer known here.
  const auto [first, last] = account.waitingMessages.equal_range(message.messageId);
  const auto same = [&message](const MessageRecord& held) {
    return held.messageId == message.messageId && held.from == message.from;
  };
  return std::any_of(first, last, [&](const auto& entry) { return same((*entry.second)->message); }) ||
         std::any_of(account.unkept.begin(), account.unkept.end(),
                     [&](const Account::Held& held) { return same(held.event.message); });
}

std::optional<Error> LoopbackHub::route(MessageRecord message, Unkept unkept) {
  auto receiver = accounts_.find(message.to);
  if (receiver == accounts_.end()) return makeError(Error::Code::UserNotFound, "no user " + message.to);
  // Sent again: taken already, it goes nowhere twice.
  if (holds(receiver->second, message)) return std::nullopt;
  // Checked after the test for a repeat, so sending a message again that was taken before a block
  // is still answered as taken.
  if (receiver->second.blocked.count(message.from)) {
    return makeError(Error::Code::Blocked, message.to + " takes no messages from us");
  }
  const auto handler = handlers_.find(message.to);
  std::optional<MessageRecord> told;
  // Copied before the message is moved into the event, and only when a handler will need it.
  if (handler != handlers_.end()) told = message;
  ServerEvent event;
  event.message = std::move(message);
  if (!deliver(receiver->first, std::move(event), true, unkept)) return notKept();
  // Posted after the message was accepted, so a handler does not hear of a refused one. It runs
  // from the run loop without the hub's lock and may therefore answer through the hub.
  if (told) base::RunLoop::main().post([handler = handler->second, message = std::move(*told)] { handler(message); });
  return std::nullopt;
}

Error LoopbackHub::notKept() {
  return Error{Error::Code::ServiceUnavailable, "the service cannot keep the message now; it was not sent"};
}

std::optional<Error> LoopbackHub::deliverMessage(MessageRecord message) {
  std::lock_guard lock(mutex_);
  // No session is needed for this way in, so the sender named in the message has to be checked
  // against the accounts.
  if (!accounts_.count(message.from)) return makeError(Error::Code::UserNotFound, "no user " + message.from);
  if (message.isGroup) return makeError(Error::Code::InvalidBody, "only messages to a user are delivered this way");
  if (message.bodies.empty()) return makeError(Error::Code::EmptyBody, "the message has no body");
  if (auto refused = checkExtension(message)) return refused;
  // Acknowledging and spotting repeats both go by the id, so a message without one gets it here.
  if (message.messageId.empty()) message.messageId = MessageRecord::newMessageId();
  // Local files become addresses of the hub before forWire prepares the message for its receiver.
  if (auto unreadable = keepFiles(message)) return makeError(Error::Code::AttachmentNotFound, "cannot read " + *unreadable);
  return route(message.forWire());
}

// Gives every attachment that lacks an address one by reading its local file. The answer is the
// path that could not be read, or nothing when all went well.
std::optional<std::string> LoopbackHub::keepFiles(MessageRecord& message) {
  for (auto& body : message.bodies) {
    if (!body.hasAttachment()) continue;
    // A body with an address was uploaded or kept before and is not read again.
    if (body.remotePath.empty() && !body.localPath.empty()) {
      body.remotePath = keepFile(body.localPath);
      if (body.remotePath.empty()) return body.localPath;
    }
    if (body.hasThumbnail() && body.thumbnailRemotePath.empty()) {
      // A thumbnail without a file of its own, or with the same file as the body, shares the
      // body's address, so the bytes are not read twice.
      const bool ownThumbnail = body.thumbnailLocalPath.empty() || body.thumbnailLocalPath == body.localPath;
      body.thumbnailRemotePath = ownThumbnail ? body.remotePath : keepFile(body.thumbnailLocalPath);
      if (body.thumbnailRemotePath.empty()) return body.thumbnailLocalPath;
    }
  }
  return std::nullopt;
}

void LoopbackHub::setMessageHandler(const std::string& username, MessageHandler handler) {
  std::lock_guard lock(mutex_);
  if (handler) {
    handlers_[username] = std::move(handler);
  } else {
    // An empty handler removes the entry. The account then counts as an ordinary one, and handOn
    // no longer trims what waits for it.
    handlers_.erase(username);
  }
}

std::optional<Error> LoopbackHub::leaveBuddyRequest(const std::string& from, const std::string& to,
                                                    const std::string& message) {
  std::lock_guard lock(mutex_);
  auto account = accounts_.find(from);
  // Does what addBuddy does, but for an account named by the caller, which needs no session.
  if (account == accounts_.end()) return makeError(Error::Code::UserNotFound, "no user " + from);
  return request(account->second, from, to, message);
}

// MARK: - Files

std::optional<Error> LoopbackHub::upload(LoopbackConnection& connection, const std::string& localPath,
                                         std::string* remotePath) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  *remotePath = keepFile(localPath);
  // keepFile answers with an empty address when the file cannot be read.
  if (remotePath->empty()) return makeError(Error::Code::AttachmentNotFound, "cannot read " + localPath);
  // The address goes out now, so the file is kept now: one the keeper cannot take is not taken.
  if (!keepNow(*remotePath)) {
    // Cleared so that no address is given out together with the error.
    remotePath->clear();
    return Error{Error::Code::ServiceUnavailable, "the service cannot keep the file now; it was not sent"};
  }
  return std::nullopt;
}

bool LoopbackHub::isFileName(const std::string& name) {
  // Splits at the first dot. Without one, the whole name must be a digest. A digest followed by
  // .jpg passes; one followed by .tar.gz does not, because the rest, tar.gz, holds another dot,
  // and a dot at the very end leaves an empty extension, which fails too.
  const auto dot = name.find('.');
  const std::string_view digest = std::string_view(name).substr(0, dot);
  return net::isSha256Hex(digest) && (dot == std::string::npos || isExtension(std::string_view(name).substr(dot + 1)));
}

std::string LoopbackHub::keepFile(const std::string& localPath) {
  auto bytes = base::files::read(localPath);
  if (!bytes) return {};
  std::string remotePath = std::string(kFileAddress) + fileNameOf(*bytes, localPath);
  // The address comes from the content, so an entry that is already there has the same bytes and
  // is left alone.
  files_.try_emplace(remotePath, std::move(*bytes));
  return remotePath;
}

bool LoopbackHub::keepNow(const std::string& remotePath) {
  // files_ holds what the keeper has not taken yet. An address not found there, an empty one
  // included, needs nothing done and counts as kept; so does every file when there is no keeper
  // for files.
  auto waiting = files_.find(remotePath);
  if (!keeper_.keepFile || waiting == files_.end()) return true;
  const auto name = fileNameIn(remotePath);
  // On a refusal the bytes stay in files_, so a later try still has them.
  if (!name || !keeper_.keepFile(*name, waiting->second)) return false;
  // The keeper has the bytes now, and download gets them from there, so the copy in memory can go.
  files_.erase(waiting);
  return true;
}

bool LoopbackHub::storeFiles(const MessageRecord& message) {
  for (const auto& body : message.bodies) {
    if (!body.hasAttachment()) continue;
    // Can be repeated freely: files taken in an earlier try are no longer in files_ and pass at
    // once. The same holds for a thumbnail that shares the body's address.
    if (!keepNow(body.remotePath) || !keepNow(body.thumbnailRemotePath)) {
      base::logOnce(base::LogLevel::Warning, "im-hub-unkept-file",
                    "im hub: the files of a message cannot be kept now; it waits, undelivered, for a later try");
      return false;
    }
  }
  return true;
}

std::optional<Error> LoopbackHub::download(LoopbackConnection& connection, const std::string& remotePath,
                                           const std::string& localPath) {
  // Filled under the lock and written to disk after it is released, so a slow write does not hold
  // up the hub.
  std::string bytes;
  {
    std::lock_guard lock(mutex_);
    std::optional<Error> error;
    if (!sessionAccount(connection, &error)) return error;
    // Looks among the files not yet handed to the keeper first, then asks the keeper by the name
    // in the address.
    auto found = files_.find(remotePath);
    if (found != files_.end()) {
      bytes = found->second;
    } else {
      const auto name = fileNameIn(remotePath);
      auto kept = name && keeper_.file ? keeper_.file(*name) : std::nullopt;
      if (!kept) return makeError(Error::Code::AttachmentNotFound, "no file " + remotePath);
      bytes = std::move(*kept);
    }
  }
  base::files::createDirectories(std::filesystem::path(localPath).parent_path());
  if (!base::files::writeAtomically(localPath, bytes)) {
    // Written on the phone: what of its storage failed, as a message not kept says.
    const auto storage = base::storage::writeFaultOf(errno);
    Error error = makeError(Error::Code::StoreFailure, "cannot write " + localPath);
    error.storage = storage;
    return error;
  }
  return std::nullopt;
}

// MARK: - Buddies

std::optional<Error> LoopbackHub::buddies(LoopbackConnection& connection, std::vector<Buddy>* out) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  const auto& me = connection.username_;
  // Ties between buddies are kept on both sides, so each name here is listed as following both
  // ways.
  for (const auto& name : account->buddies) out->push_back({name, FollowState::FollowedBoth, false});
  for (const auto& [name, other] : accounts_) {
    // requests is kept by the account that was asked, under the name of the one who asked. A match
    // therefore means that this user's own request to that account is still open; requests from
    // others are not part of the list.
    if (other.requests.count(me) && !account->buddies.count(name)) {
      out->push_back({name, FollowState::NotFollowed, true});
    }
  }
  return std::nullopt;
}

std::optional<Error> LoopbackHub::addBuddy(LoopbackConnection& connection, const std::string& username,
                                           const std::string& message) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  return request(*account, connection.username_, username, message);
}

std::optional<Error> LoopbackHub::request(Account& account, const std::string& me, const std::string& username,
                                          const std::string& message) {
  auto other = accounts_.find(username);
  if (other == accounts_.end() || username == me) return makeError(Error::Code::UserNotFound, "no user " + username);
  if (account.buddies.count(username)) return makeError(Error::Code::AlreadyBuddy, username + " is a buddy already");
  if (other->second.blocked.count(me)) return makeError(Error::Code::Blocked, username + " takes no requests from us");
  // Asking again replaces the earlier text and sends the event once more.
  other->second.requests[me] = message;
  deliver(username, eventOf(ServerEvent::Kind::BuddyRequest, me, message));
  return std::nullopt;
}

std::optional<Error> LoopbackHub::acceptBuddy(LoopbackConnection& connection, const std::string& username) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  const auto& me = connection.username_;
  auto other = accounts_.find(username);
  // The erase both checks for the request and uses it up. It is not reached for an unknown user,
  // as the first test has then already decided.
  if (other == accounts_.end() || !account->requests.erase(username)) {
    return makeError(Error::Code::RequestNotFound, "no request from " + username);
  }
  // If both had asked each other, one acceptance settles both requests.
  other->second.requests.erase(me);
  account->buddies.insert(username);
  other->second.buddies.insert(me);
  deliver(username, eventOf(ServerEvent::Kind::BuddyAccepted, me));
  return std::nullopt;
}

std::optional<Error> LoopbackHub::declineBuddy(LoopbackConnection& connection, const std::string& username,
                                               const std::string& reason) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  // Uses up the request, so a second decline is an error and the other side may ask again.
  if (!account->requests.erase(username)) return makeError(Error::Code::RequestNotFound, "no request from " + username);
  deliver(username, eventOf(ServerEvent::Kind::BuddyDeclined, connection.username_, reason));
  return std::nullopt;
}

std::optional<Error> LoopbackHub::removeBuddy(LoopbackConnection& connection, const std::string& username) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  const auto& me = connection.username_;
  auto other = accounts_.find(username);
  if (other == accounts_.end()) return makeError(Error::Code::UserNotFound, "no user " + username);
  // Takes back an open request of one's own as well, whether or not the two are buddies.
  other->second.requests.erase(me);
  // The other side is changed and told only if there was a tie to cut. Removing someone who is no
  // buddy succeeds without an event.
  if (account->buddies.erase(username)) {
    other->second.buddies.erase(me);
    deliver(username, eventOf(ServerEvent::Kind::BuddyRemoved, me));
  }
  return std::nullopt;
}

std::optional<Error> LoopbackHub::blockUser(LoopbackConnection& connection, const std::string& username) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  const auto& me = connection.username_;
  auto other = accounts_.find(username);
  if (other == accounts_.end() || username == me) return makeError(Error::Code::UserNotFound, "no user " + username);
  // The entry stands with the one who blocks, and route, request and offerCall look it up there
  // for the receiver. The tie and open requests are removed in both directions, and the blocked
  // user gets no event.
  account->blocked.insert(username);
  account->buddies.erase(username);
  account->requests.erase(username);
  other->second.buddies.erase(me);
  other->second.requests.erase(me);
  return std::nullopt;
}

// MARK: - Groups and push options

std::optional<Error> LoopbackHub::groups(LoopbackConnection& connection, std::vector<Group>* out) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  for (const auto& [id, group] : groups_) {
    // Groups keep their members, but accounts keep no list of groups, so all groups are searched.
    if (std::find(group.members.begin(), group.members.end(), connection.username_) != group.members.end()) {
      out->push_back(group);
    }
  }
  return std::nullopt;
}

std::optional<Error> LoopbackHub::leaveGroup(LoopbackConnection& connection, const std::string& groupId) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  auto found = groups_.find(groupId);
  if (found == groups_.end()) return makeError(Error::Code::GroupNotFound, "no group " + groupId);
  auto& members = found->second.members;
  auto member = std::find(members.begin(), members.end(), connection.username_);
  if (member == members.end()) return makeError(Error::Code::NotGroupMember, "not in the group " + groupId);
  // No event is sent: the one who leaves knows from the answer, unlike a member put out by
  // removeGroupMember.
  members.erase(member);
  return std::nullopt;
}

std::optional<Error> LoopbackHub::updatePushOptions(LoopbackConnection& connection, const PushOptions& options,
                                                    const std::vector<std::string>& ignoredGroupIds) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  auto* account = sessionAccount(connection, &error);
  if (!account) return error;
  // Both values replace the former ones whole, so a caller passes its full list of ignored groups
  // each time.
  account->pushOptions = options;
  account->ignoredGroupIds = ignoredGroupIds;
  return std::nullopt;
}

// MARK: - Calls

bool LoopbackHub::online(const std::string& username) const {
  // The same test as isLoggedIn but without taking the lock, for methods that already hold it.
  auto found = accounts_.find(username);
  if (found == accounts_.end()) return false;
  auto connection = found->second.connection.lock();
  return connection && connection->username_ == username;
}

bool LoopbackHub::inCall(const std::string& username) const {
  // A call that is still ringing counts too, since its entry is made when it is offered.
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& call) {
    return call.second.caller == username || call.second.callee == username;
  });
}

std::optional<Error> LoopbackHub::offerCall(LoopbackConnection& connection, const std::string& callee,
                                            const std::string& callId) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  const std::string me = connection.username_;
  // The id is the key of the call, so one that is still in use must not be taken over by a new
  // call.
  if (callId.empty() || calls_.count(callId)) return makeError(Error::Code::InvalidArgument, "a call needs an id of its own");
  if (callee.empty() || callee == me) return makeError(Error::Code::InvalidUsername, "nobody to call");
  if (!accounts_.count(callee)) return makeError(Error::Code::UserNotFound, "no user " + callee);
  if (accounts_[callee].blocked.count(me)) return makeError(Error::Code::Blocked, callee + " takes no calls from us");
  // Tells the caller by the same CallEnded event that ends a real call, and answers without an
  // error. The refused call is not entered, so its id stays free.
  auto refuse = [&](CallReason reason) {
    ServerEvent ended = eventOf(ServerEvent::Kind::CallEnded, callee);
    ended.callId = callId;
    ended.callReason = reason;
    deliver(me, std::move(ended));
    return std::nullopt;
  };
  // Offline is tested before busy. From here on the callee has a live session, so the offer
  // further down is dispatched at once and does not wait.
  if (!online(callee)) return refuse(CallReason::Offline);
  if (inCall(callee) || inCall(me)) return refuse(CallReason::Busy);
  calls_[callId] = Call{me, callee, false};
  ServerEvent offered = eventOf(ServerEvent::Kind::CallOffered, me);
  offered.callId = callId;
  deliver(callee, std::move(offered));
  return std::nullopt;
}

std::optional<Error> LoopbackHub::answerCall(LoopbackConnection& connection, const std::string& callId) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  auto call = calls_.find(callId);
  // Only the called side can answer, and only once: a second answer finds the call accepted and is
  // refused.
  if (call == calls_.end() || call->second.callee != connection.username_ || call->second.accepted)
    return makeError(Error::Code::InvalidArgument, "no call " + callId + " rings this account");
  call->second.accepted = true;
  // Both sides get the event, each with the other's name: when a calls b, a hears of b and b hears
  // of a.
  for (const auto& side : {call->second.caller, call->second.callee}) {
    ServerEvent accepted = eventOf(ServerEvent::Kind::CallAccepted, side == call->second.caller ? call->second.callee
                                                                                                : call->second.caller);
    accepted.callId = callId;
    deliver(side, std::move(accepted));
  }
  return std::nullopt;
}

std::optional<Error> LoopbackHub::endCall(LoopbackConnection& connection, const std::string& callId,
                                          CallReason reason) {
  std::lock_guard lock(mutex_);
  std::optional<Error> error;
  if (!sessionAccount(connection, &error)) return error;
  const std::string me = connection.username_;
  auto call = calls_.find(callId);
  // Either side may end the call, whether it still rings or was answered.
  if (call == calls_.end() || (call->second.caller != me && call->second.callee != me))
    return makeError(Error::Code::InvalidArgument, "no call " + callId + " of this account");
  // Copied before the erase, which would leave the iterator and the names behind it invalid.
  const std::string peer = call->second.caller == me ? call->second.callee : call->second.caller;
  calls_.erase(call);
  ServerEvent ended = eventOf(ServerEvent::Kind::CallEnded, me);
  ended.callId = callId;
  ended.callReason = reason;
  // Skipped for a peer who is offline, so that no ended call turns up at the next log-in.
  if (online(peer)) deliver(peer, std::move(ended));
  return std::nullopt;
}

}  // namespace services::im
