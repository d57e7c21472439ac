/*
 * Opens, keeps and closes the session of one account: its log-in state, its message store and the
 * account remembered for automatic log-in. A log-in that succeeds goes through didLogin, which
 * opens the session, reports trouble with the store, marks the client logged in and then fetches
 * the rosters. An automatic log-in opens the session earlier, before the service answers, so a
 * store can be open while loggedIn_ is still false. Session state is guarded by mutex_; methods
 * whose names end in Locked expect the caller to hold it.
 */
#include "services/im/Client.h"

#include <utility>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "services/im/ClientDelegate.h"
#include "services/im/ClientInternal.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "services/im/Transport.h"

namespace services::im {

namespace {

const char* const kRememberedUsername = "services.im.autoLogin.username";
const char* const kRememberedPassword = "services.im.autoLogin.password";

}  // namespace

Client::Client(std::shared_ptr<Transport> transport) : transport_(std::move(transport)) {
  // A remembered user name is what carries the setting from one run to the next, so automatic
  // log-in starts enabled exactly when one is found.
  autoLogin_ = base::SecureStore::shared().get(kRememberedUsername).has_value();
}

Client::~Client() = default;

bool Client::isLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

// Empty until the service has accepted the log-in, even though username_ is already set while an
// automatic log-in is waiting.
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
    // The credentials are copied here so that the secure store is used after the lock is released.
    // If nobody is logged in they stay empty and nothing is remembered yet; didLogin does it once
    // a log-in succeeds.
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

std::string Client::rememberedUsername() {
  auto& secrets = base::SecureStore::shared();
  auto username = secrets.get(kRememberedUsername);
  // A name without its password counts as nothing remembered, which is what an interrupted write
  // or removal can leave behind.
  if (!username || !secrets.get(kRememberedPassword)) return {};
  return *username;
}

void Client::rememberAccount(const std::string& username, const std::string& password) {
  // The user name goes last, and another's first: the process may end between two writes, and
  // no start may find one account's name with another's password.
  auto& secrets = base::SecureStore::shared();
  const auto remembered = secrets.get(kRememberedUsername);
  const bool another = remembered && *remembered != username;
  // The || chain stops at the first failure, so the new name is never written after a failed step.
  // With "ann" remembered and "bob" logging in, ann's name is removed, bob's password is set and
  // bob's name follows; a stop after the second step leaves a password without a name, which is
  // ignored at the next start.
  if ((another && !secrets.remove(kRememberedUsername)) || !secrets.set(kRememberedPassword, password) ||
      !secrets.set(kRememberedUsername, username)) {
    base::logError() << "im: the account for automatic log-in could not be remembered";
  }
}

void Client::forgetAccount() {
  auto& secrets = base::SecureStore::shared();
  secrets.remove(kRememberedPassword);
  secrets.remove(kRememberedUsername);
}

// Opening the session of the account already in username_ keeps its conversations and store, so a
// repeated log-in only retries a store that is not open. Another account's state is dropped first.
void Client::openSession(const std::string& username) {
  std::lock_guard lock(mutex_);
  if (username_ != username) {
    // The store open from an earlier session (an automatic log-in that failed, not for its
    // password) is that account's history: another account never reads or writes it.
    dropAccountStateLocked();
    username_ = username;
    // What the account received and could not store in an earlier session of this run is listed again.
    if (auto kept = unstored_.find(username_); kept != unstored_.end()) {
      for (const auto& message : kept->second) {
        const auto chatter = message->conversationChatter();
        if (conversations_.contains(chatter)) continue;
        // Made without a store, because none is open for this account yet; reopenStoreLocked
        // attaches one when it can. Several waiting messages of one chatter share a single
        // conversation.
        conversations_[chatter] = std::shared_ptr<Conversation>(
            new Conversation(chatter, message->isGroup(), username_, nullptr, weak_from_this()));
        // Marks the conversation as not known to be in the store; the mark is erased when the
        // store turns out to list it.
        unrecorded_.insert(chatter);
      }
    }
  }
  if (reopenStoreLocked()) storeUnstoredLocked();
}

// The store-opening state and the dead-send flag go with the store, so the next account starts
// afresh. unstored_ and sending_ are left alone: they are kept per user name and must outlive the
// session.
void Client::dropAccountStateLocked() {
  store_.reset();
  deadSendsFailed_ = false;
  storeOpening_ = toldOpening_ = db::Opening::Opened;
  conversations_.clear();
  unrecorded_.clear();
  buddies_.clear();
  groups_.clear();
}

// Returns whether a store is open afterwards, and may be called repeatedly: an open store is kept,
// and a missing one is tried again.
bool Client::reopenStoreLocked() {
  if (store_) {
    failDeadSendsLocked();
    return true;
  }
  if (username_.empty()) return false;
  store_ = Store::open(username_, &storeOpening_);
  // A successful opening clears what was told, so a later failure of the same kind is reported
  // again.
  if (store_) toldOpening_ = db::Opening::Opened;
  if (!store_) {
    base::logError() << "im: no message store for " << username_;
    return false;
  }
  // Conversations made while the store could not be opened read it from now on; those it
  // does not hold are recorded with the messages that wait.
  for (const auto& [chatter, conversation] : conversations_) conversation->attach(store_);
  for (const auto& row : store_->conversations()) {
    unrecorded_.erase(row.chatter);
    // Conversations already in memory were attached above; replacing them would leave holders of
    // the old object with a different one from the client's.
    if (conversations_.contains(row.chatter)) continue;
    conversations_[row.chatter] = std::shared_ptr<Conversation>(
        new Conversation(row.chatter, row.isGroup, username_, store_, weak_from_this()));
  }
  failDeadSendsLocked();
  return true;
}

void Client::failDeadSendsLocked() {
  if (deadSendsFailed_ || !store_) return;
  // Sends still running in this process are passed along as live, so that only those no longer
  // under way are failed. The flag makes this happen once per opened store; if the store cannot do
  // it, the flag stays false and the next reopenStoreLocked tries again.
  std::unordered_set<std::string> live;
  if (auto running = sending_.find(username_); running != sending_.end())
    live.insert(running->second.begin(), running->second.end());
  db::Failure why = db::Failure::None;
  deadSendsFailed_ = store_->failDelivering(live, &why);
  if (!deadSendsFailed_) noteStoreFailureLocked(why);
}

void Client::closeSession() {
  std::lock_guard lock(mutex_);
  dropAccountStateLocked();
  username_.clear();
  password_.clear();
  loggedIn_ = false;
  inOfflineBatch_ = false;
  storeFailedInBatch_ = false;
  offlineMessages_.clear();
  // Lets a pending automatic log-in see that its session was closed. If it noted 3 and this makes
  // it 4, its callback finds the mismatch and does not log in. loginsInFlight_ is not reset here,
  // because each callback lowers it itself.
  ++sessionGeneration_;
}

void Client::tellStoreOpening() {
  db::Opening found;
  {
    std::lock_guard lock(mutex_);
    // Taking the result resets it, so one opening is handled once. If two attempts in a row fail
    // the same way, the first is told and remembered in toldOpening_, and the second matches it
    // and stays silent.
    found = std::exchange(storeOpening_, db::Opening::Opened);
    if (found == toldOpening_) return;
    if (found != db::Opening::Opened) toldOpening_ = found;
  }
  if (found != db::Opening::Opened) notify([found](ClientDelegate& d) { d.didFindMessageStore(found); });
}

void Client::didLogin(const std::string& username, const std::string& password) {
  // Must come before loggedIn_ is set, so that whoever sees the client logged in also finds this
  // account's name and state. It takes mutex_ itself, hence the separate lock below.
  openSession(username);
  tellStoreOpening();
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

// Needs loggedIn_ to be set already, since both fetches refuse to run without it.
void Client::afterLogin() {
  asyncFetchMyGroupsList(nullptr);
  if (isAutoFetchBuddyList()) asyncFetchBuddyList(nullptr);
}

void Client::autoLogin() {
  std::string appKey, token;
  {
    std::lock_guard lock(mutex_);
    // Does nothing when disabled, already logged in, while another log-in is waiting, or before an
    // application key is set.
    if (!autoLogin_ || loggedIn_ || loginsInFlight_ > 0 || appKey_.empty()) return;
    appKey = appKey_;
    token = deviceToken_;
  }
  auto& secrets = base::SecureStore::shared();
  auto username = secrets.get(kRememberedUsername);
  auto password = secrets.get(kRememberedPassword);
  if (!username || !password || username->empty()) return;
  // The remembered account's conversations show at once, before the service answers.
  openSession(*username);
  tellStoreOpening();
  std::uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    // While this count is above zero, a second automatic log-in is held back and asyncLogin
    // refuses a different account.
    ++loginsInFlight_;
    generation = sessionGeneration_;
  }
  transport_->login(appKey, *username, *password, token,
                    [weak = weak_from_this(), username = *username, password = *password,
                     generation](std::optional<Error> error) {
                      auto self = weak.lock();
                      if (!self) return;
                      bool stillWanted, signedIn;
                      {
                        std::lock_guard lock(self->mutex_);
                        // Lowered before any of the outcomes below, so a failed or unwanted log-in
                        // does not block later ones.
                        --self->loginsInFlight_;
                        stillWanted = self->sessionGeneration_ == generation;
                        signedIn = self->loggedIn_;
                      }
                      if (!stillWanted) {
                        // Signed out while the service was answering: its session goes too,
                        // as the sign-out asked.
                        bool unbind;
                        {
                          std::lock_guard lock(self->mutex_);
                          unbind = self->signedOutUnbinding_;
                        }
                        if (!error) self->transport_->logoff(unbind, nullptr);
                        return;
                      }
                      if (!error) {
                        self->didLogin(username, password);
                        return;
                      }
                      base::logWarning() << "im: automatic log-in of " << username << " failed: " << *error;
                      // A log-in by hand may have opened the session meanwhile; it stays.
                      if (error->code == Error::Code::AuthenticationFailed && !signedIn) {
                        self->forgetAccount();
                        self->closeSession();
                      }
                    });
}

void Client::asyncLogin(const std::string& username, const std::string& password,
                        std::function<void(base::Value, std::optional<Error>)> completion) {
  // Posts instead of calling, which matters because the checks below use it while mutex_ is held.
  // The posted lambda copies the completion and the error, as this one captures by reference and
  // ends with the call.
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
    // The account that is signed in (or signing in from the last run) may log in again:
    // the service checks the password once more and the session goes on.
    if ((loggedIn_ || loginsInFlight_ > 0) && username_ != username) {
      return fail(makeError(Error::Code::AlreadyLoggedIn, "a session of another account is open or opening"));
    }
    ++loginsInFlight_;
  }
  transport_->login(appKey, username, password, token,
                    [weak = weak_from_this(), username, password, completion](std::optional<Error> error) {
                      auto self = weak.lock();
                      if (!self) return;
                      {
                        std::lock_guard lock(self->mutex_);
                        --self->loginsInFlight_;
                      }
                      // Runs before the completion, so loginInfo() already returns the new
                      // account's name.
                      if (!error) self->didLogin(username, password);
                      if (completion) completion(error ? base::Value() : self->loginInfo(), error);
                    });
}

void Client::signOutLocally(bool unbindDeviceToken) {
  bool openOnService;
  {
    std::lock_guard lock(mutex_);
    // Read before closeSession clears it. If an automatic log-in is still waiting, nothing is sent
    // now; its callback logs off with the choice saved in signedOutUnbinding_.
    openOnService = loggedIn_;
    signedOutUnbinding_ = unbindDeviceToken;
  }
  forgetAccount();
  closeSession();
  if (openOnService) transport_->logoff(unbindDeviceToken, nullptr);
}

void Client::asyncLogoff(bool unbindDeviceToken, Done completion) {
  bool loggedIn, hasStore;
  {
    std::lock_guard lock(mutex_);
    loggedIn = loggedIn_;
    hasStore = store_ != nullptr;
  }
  if (!loggedIn) {
    // Without a log-in, an open store is the sign that a local session remains to be closed; with
    // neither there is nothing to log off from.
    if (!hasStore) return complete(std::move(completion), makeError(Error::Code::NotLoggedIn, "nobody is logged in"));
    // The service already ended the session (another device logged in): only the local side is left.
    closeSession();
    forgetAccount();
    return complete(std::move(completion), std::nullopt);
  }
  transport_->logoff(unbindDeviceToken, [weak = weak_from_this(), completion](std::optional<Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // The local session ends once the service has answered, even with an error, and the completion
    // receives that error afterwards.
    self->closeSession();
    self->forgetAccount();
    if (completion) completion(error);
  });
}

}  // namespace services::im
