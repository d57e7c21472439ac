/*
 * Drives clients against an in-process hub through the life of a session: log-in by hand or at
 * launch, log-off, local sign-out, device token binding and a second device taking an account
 * over. Requests are answered through the main run loop, so a check placed before pump() sees the
 * state while the service has not answered yet, and one after it sees the outcome. A relaunch is
 * played by making a second client, which finds what the first left in the SecureStore and in the
 * account's message store. Tests that need the first client gone first close it in a block of its
 * own.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <utility>

#include "ImFixture.h"
#include "base/Files.h"
#include "base/PasswordHash.h"
#include "base/SecureStore.h"
#include "services/im/LoopbackConnection.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

class ClientSessionTest : public ImTest {};

// A failed log-in must leave no trace in the client: loginInfo() stays null and the same client
// can then log in with the right password.
TEST_F(ClientSessionTest, LogInAnswersWithTheUserNameAndWrongPasswordsFail) {
  ASSERT_FALSE(hub->createAccount("did_7", "right").has_value());
  User user = makeClient("did_7");

  auto error = login(user, "wrong");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::AuthenticationFailed);
  EXPECT_FALSE(user.client->isLoggedIn());
  EXPECT_TRUE(user.client->loginInfo().is_null());

  // asyncLogin is called directly here because the login() helper hands back just the error, while
  // this part needs the info value the callback receives.
  base::Value info;
  user.client->asyncLogin("did_7", "right", [&](base::Value i, std::optional<Error> e) {
    EXPECT_FALSE(e.has_value());
    info = i;
  });
  pump();
  EXPECT_EQ(info["username"], "did_7");
  EXPECT_TRUE(user.client->isLoggedIn());
  EXPECT_EQ(user.client->loginUsername(), "did_7");
  EXPECT_EQ(user.client->loginInfo()["username"], "did_7");
}

// The password is kept as a salted hash from the first log-in on, and each check derives
// the key once: the first log-in too, right or wrong.
TEST_F(ClientSessionTest, EachLogInDerivesThePasswordsKeyOnce) {
  // The accounts differ in what comes first: did_7 begins with a right password, did_8 with a
  // wrong one. All attempts of an account go through one client, so the second "right" of did_7 is
  // a log-in on top of a live session and still has to cost one derivation.
  struct Case {
    const char* account;
    std::vector<std::string> attempts;
  } cases[] = {
      {"did_7", {"right", "right", "wrong", "right"}},
      {"did_8", {"wrong", "right", "wrong"}},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(hub->createAccount(c.account, "right").has_value());
    User user = makeClient(c.account);
    for (const std::string& password : c.attempts) {
      SCOPED_TRACE(std::string(c.account) + " " + password);
      // derivations() is a running count, so the cost of one attempt is the difference around it.
      // It is read after createAccount, which keeps whatever making the account costs out of the
      // sum; the four attempts of did_7 raise it by four.
      const auto before = base::PasswordHash::derivations();
      const auto error = login(user, password);
      EXPECT_EQ(base::PasswordHash::derivations() - before, 1u);
      EXPECT_EQ(error.has_value(), password != "right");
    }
  }
}

TEST_F(ClientSessionTest, RefusesLogInsThatCannotSucceed) {
  ASSERT_FALSE(hub->createAccount("did_7", "right").has_value());
  // Each row spoils one thing and leaves the rest valid, so the expected code can come from that
  // one thing alone. An unknown account gets the same code as a wrong password.
  struct Case {
    const char* what;
    bool registered;
    std::string username;
    std::string password;
    Error::Code expected;
  } cases[] = {
      {"no application key", false, "did_7", "right", Error::Code::NotRegistered},
      {"empty user name", true, "", "right", Error::Code::InvalidUsername},
      {"empty password", true, "did_7", "", Error::Code::InvalidPassword},
      {"unknown account", true, "did_8", "right", Error::Code::AuthenticationFailed},
  };
  for (const auto& c : cases) {
    auto client = Client::create(hub->connect());
    // The client is made by hand so that the first row can go without an application key; it must
    // be refused as NotRegistered although its name and password are right.
    if (c.registered) client->registerSDK(kAppKey, "apns_doctors");
    std::optional<Error> error;
    client->asyncLogin(c.username, c.password, [&](base::Value, std::optional<Error> e) { error = e; });
    pump();
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->code, c.expected) << c.what;
    EXPECT_FALSE(client->isLoggedIn()) << c.what;
  }
}

TEST_F(ClientSessionTest, ApplicationKeyMustNameOrganisationAndApplication) {
  auto client = Client::create(hub->connect());
  // A good key has one '#' with text on both sides. "clinic" has none, "#doctors" and "clinic#"
  // leave a side empty, and "a#b#c" has one too many.
  for (const char* bad : {"", "clinic", "#doctors", "clinic#", "a#b#c"}) {
    auto error = client->registerSDK(bad, "apns_doctors");
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_EQ(error->code, Error::Code::InvalidArgument);
  }
  // The same client takes a good key after the refused ones, so a refusal does not lock
  // registration.
  EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns_doctors").has_value());
  EXPECT_EQ(client->appKey(), "clinic#doctors");
}

TEST_F(ClientSessionTest, SecondLogInOfAnAccountTellsTheFirstDevice) {
  User first = loggedIn("did_7");
  User second = makeClient("did_7");
  ASSERT_FALSE(login(second, "pw-did_7").has_value());

  // The notice goes to the device that lost the account, not to the one that took it over; the
  // lost session also ends on the first client without a call from its side.
  EXPECT_EQ(first.delegate->count("otherDevice"), 1);
  EXPECT_EQ(second.delegate->count("otherDevice"), 0);
  EXPECT_FALSE(first.client->isLoggedIn());
  EXPECT_TRUE(second.client->isLoggedIn());

  // The first device's log-off, as the application answers, still ends cleanly.
  EXPECT_FALSE(wait([&](auto done) { first.client->asyncLogoff(false, done); }).has_value());
  EXPECT_TRUE(first.client->conversations().empty());
  // And messages now reach the second device only.
  User peer = loggedIn("did_9");
  ASSERT_FALSE(send(peer, text("did_7", "hello")).has_value());
  EXPECT_EQ(second.delegate->count("message"), 1);
  EXPECT_EQ(first.delegate->count("message"), 0);
}

TEST_F(ClientSessionTest, LogOffUnbindsTheDeviceTokenOnlyWhenAsked) {
  ASSERT_FALSE(hub->createAccount("did_7", "pw").has_value());
  for (bool unbind : {false, true}) {
    User user = makeClient("did_7");
    // The token is given before the log-in, so it is the log-in that carries it to the hub, with
    // no separate binding step.
    user.client->applicationDidRegisterForRemoteNotifications("token-abc");
    ASSERT_FALSE(login(user, "pw").has_value());
    EXPECT_EQ(hub->deviceToken("did_7"), "token-abc");

    // The session ends on the client and on the hub in both passes; the flag decides just whether
    // the hub keeps the token. With false it still holds "token-abc" afterwards, with true it
    // answers an empty string.
    EXPECT_FALSE(wait([&](auto done) { user.client->asyncLogoff(unbind, done); }).has_value());
    EXPECT_FALSE(user.client->isLoggedIn());
    EXPECT_FALSE(hub->isLoggedIn("did_7"));
    EXPECT_EQ(hub->deviceToken("did_7"), unbind ? "" : "token-abc") << unbind;
  }
  // This client never logged in, so a log-off has no session to end and must report that through
  // its callback instead of succeeding quietly.
  auto stray = Client::create(hub->connect());
  auto error = wait([&](auto done) { stray->asyncLogoff(true, done); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::NotLoggedIn);
}

TEST_F(ClientSessionTest, DeviceTokenArrivingAfterLogInIsBound) {
  User user = loggedIn("did_7");
  // With a session already open the token has to be sent on its own, and the hub knows it once the
  // loop has run.
  user.client->applicationDidRegisterForRemoteNotifications("late-token");
  pump();
  EXPECT_EQ(hub->deviceToken("did_7"), "late-token");
}

// Every file under the sandbox, read whole.
std::string everyFile(const std::filesystem::path& root) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the bytes as they are on disk, so a search in the result is not misled by
    // newline translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    // Inserting an empty file's buffer sets the stream's fail bit. The stream is made anew for
    // each file, so that does not carry over, and str() is simply empty.
    bytes << in.rdbuf();
    all += bytes.str();
  }
  return all;
}

TEST_F(ClientSessionTest, AutomaticLogInAtLaunchUsesTheSecureStoreAndNoClearPassword) {
  // An unusual password, so that finding it in the files could not be a chance match.
  const std::string password = "Sup3r-Secret-Pass";
  ASSERT_FALSE(hub->createAccount("did_7", password).has_value());
  {
    User user = makeClient("did_7");
    user.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(user, password).has_value());
    // The note gives the account one stored conversation, which the relaunch further down expects
    // to show before it is logged in.
    ASSERT_FALSE(send(user, text("did_7", "a note to myself")).has_value());
  }
  // The client is gone by now, so this searches what it left on disk: messages, settings and
  // whatever else lies under the home.
  EXPECT_EQ(everyFile(sandbox.home()).find(password), std::string::npos);

  // The next launch of the application.
  base::SecureStore fresh;
  // A newly made SecureStore has to find the password, which shows that it was persisted and not
  // just held by the shared instance.
  EXPECT_EQ(fresh.get("services.im.autoLogin.password"), password);
  User relaunched = makeClient("did_7");
  EXPECT_TRUE(relaunched.client->isAutoLoginEnabled());
  relaunched.client->applicationDidFinishLaunching();
  // The remembered account's conversations show before the service has answered.
  EXPECT_EQ(relaunched.client->conversations().size(), 1u);
  // Launching only starts the log-in. Until pump() runs, the client shows stored conversations yet
  // does not claim to be logged in.
  EXPECT_FALSE(relaunched.client->isLoggedIn());
  pump();
  EXPECT_TRUE(relaunched.client->isLoggedIn());
  EXPECT_EQ(relaunched.client->loginUsername(), "did_7");

  // Logging off forgets the account.
  EXPECT_FALSE(wait([&](auto done) { relaunched.client->asyncLogoff(false, done); }).has_value());
  // The log-off must remove the remembered password, or the third client would log in again at its
  // launch.
  EXPECT_FALSE(base::SecureStore().get("services.im.autoLogin.password").has_value());
  User third = makeClient("did_7");
  third.client->applicationDidFinishLaunching();
  pump();
  EXPECT_FALSE(third.client->isLoggedIn());
}

// What a launch logs in automatically: an account remembered whole, the name with its
// password; half of one (a write that failed, or a process that ended between the two) is none,
// and remembering another account never leaves the first's name with the second's password.
TEST_F(ClientSessionTest, OnlyAnAccountRememberedWholeIsLoggedInAtLaunch) {
  ASSERT_FALSE(hub->createAccount("did_7", "pw7").has_value());
  ASSERT_FALSE(hub->createAccount("did_8", "pw8").has_value());
  // The test names the two entries itself, because it takes the remembered account apart behind
  // the client's back.
  const std::string kName = "services.im.autoLogin.username";
  const std::string kPassword = "services.im.autoLogin.password";
  User user = makeClient("did_7");
  EXPECT_EQ(user.client->rememberedUsername(), "");
  user.client->setIsAutoLoginEnabled(true);
  ASSERT_FALSE(login(user, "pw7").has_value());
  EXPECT_EQ(user.client->rememberedUsername(), "did_7");

  // `leave` damages a complete pair of entries, and `remembered` is the name a new client should
  // then report. An empty name also means that the launch logs nobody in.
  struct Case {
    const char* what;
    std::function<void(base::SecureStore& secrets)> leave;
    std::string remembered;
  } cases[] = {
      {"the password lost", [&](base::SecureStore& secrets) { secrets.remove(kPassword); }, ""},
      {"the name lost", [&](base::SecureStore& secrets) { secrets.remove(kName); }, ""},
      {"both there", [](base::SecureStore&) {}, "did_7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& secrets = base::SecureStore::shared();
    // Both entries are written again for each row, since the row before may have removed one of
    // them.
    ASSERT_TRUE(secrets.set(kName, "did_7"));
    ASSERT_TRUE(secrets.set(kPassword, "pw7"));
    c.leave(secrets);
    User relaunched = makeClient("did_7");
    EXPECT_EQ(relaunched.client->rememberedUsername(), c.remembered);
    relaunched.client->applicationDidFinishLaunching();
    pump();
    // What rememberedUsername() answers before the launch and what the launch does must agree: a
    // name there means a log-in, an empty one means none.
    EXPECT_EQ(relaunched.client->isLoggedIn(), !c.remembered.empty());
    if (relaunched.client->isLoggedIn()) {
      // Logging off ends the session on the hub and forgets the account, so nothing of this row is
      // left for what follows.
      EXPECT_FALSE(wait([&](auto done) { relaunched.client->asyncLogoff(false, done); }).has_value());
    }
  }

  // Another account remembered over the first.
  User other = makeClient("did_8");
  // The entries of did_7 are put back by hand so that the log-in of did_8 has a complete older
  // pair to replace. Name and password are both checked afterwards, as replacing one alone would
  // mix two accounts.
  ASSERT_TRUE(base::SecureStore::shared().set(kName, "did_7"));
  ASSERT_TRUE(base::SecureStore::shared().set(kPassword, "pw7"));
  other.client->setIsAutoLoginEnabled(true);
  ASSERT_FALSE(login(other, "pw8").has_value());
  EXPECT_EQ(other.client->rememberedUsername(), "did_8");
  EXPECT_EQ(base::SecureStore().get(kPassword), "pw8");
}

TEST_F(ClientSessionTest, AutomaticLogInWithAStalePasswordForgetsIt) {
  ASSERT_FALSE(hub->createAccount("did_7", "old").has_value());
  {
    User user = makeClient("did_7");
    user.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(user, "old").has_value());
  }
  // A second hub that knows did_7 under another password plays a password changed at the service.
  // The client must connect to it directly, because the fixture's hub would still accept "old".
  auto replacement = LoopbackHub::create();
  ASSERT_FALSE(replacement->createAccount("did_7", "new").has_value());
  auto client = Client::create(replacement->connect());
  client->registerSDK(kAppKey, "apns_doctors");
  client->applicationDidFinishLaunching();
  pump();
  // A refused password, unlike an unreachable service, means that the remembered account is of no
  // more use: the password is forgotten and the conversations shown at launch are taken away
  // again.
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_TRUE(client->conversations().empty());
  EXPECT_FALSE(base::SecureStore().get("services.im.autoLogin.password").has_value());
}

TEST_F(ClientSessionTest, AnUnreachableServiceKeepsTheRememberedAccount) {
  ASSERT_FALSE(hub->createAccount("did_7", "pw").has_value());
  {
    User user = makeClient("did_7");
    user.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(user, "pw").has_value());
    // One message to the account itself leaves a conversation that can be read offline later.
    ASSERT_FALSE(send(user, text("did_7", "kept")).has_value());
    user.client->applicationWillTerminate();
  }
  auto offline = Client::create(LoopbackHub::create()->connect());  // its hub is already gone
  offline->registerSDK(kAppKey, "apns_doctors");
  offline->applicationDidFinishLaunching();
  pump();
  EXPECT_FALSE(offline->isLoggedIn());
  EXPECT_EQ(offline->conversations().size(), 1u);  // still readable while the service is away
  // No answer from the service says nothing about the password, so it must survive for the next
  // try; forgetting it here would make the user type it again after each outage.
  EXPECT_TRUE(base::SecureStore().get("services.im.autoLogin.password").has_value());

  // Coming back to the foreground tries again, here on a reachable service.
  auto online = Client::create(hub->connect());
  online->registerSDK(kAppKey, "apns_doctors");
  // This client never had applicationDidFinishLaunching(), so coming to the foreground is enough
  // by itself to start the automatic log-in.
  online->applicationWillEnterForeground();
  pump();
  EXPECT_TRUE(online->isLoggedIn());
}

// A line to the hub whose first log-in finds the service unreachable.
class UnreachableAtFirstLogIn : public LoopbackConnection {
 public:
  using LoopbackConnection::LoopbackConnection;
  // Fails the first call and hands later ones to the real loopback log-in, so one client can see
  // its automatic log-in fail and a log-in by hand succeed.
  void login(const std::string& appKey, const std::string& username, const std::string& password,
             const std::string& deviceToken, Done done) override {
    // std::exchange returns the old value while setting the new one: false on the first call,
    // which falls through to the failure, and true from then on.
    if (std::exchange(reached_, true)) {
      return LoopbackConnection::login(appKey, username, password, deviceToken, std::move(done));
    }
    // The failure is posted, not called from here, so the client gets it after login() has
    // returned, when the test pumps the loop. `done` is moved into the task because it has to
    // outlive this call.
    base::RunLoop::main().post([done = std::move(done)] { done(Error{Error::Code::ServiceUnavailable, "unreachable"}); });
  }

 private:
  bool reached_ = false;
};

TEST_F(ClientSessionTest, AnotherAccountLoggingInAfterAFailedAutomaticLogInGetsItsOwnHistory) {
  // The password has the form loggedIn() uses, because the end of this test logs did_7 in again
  // through that helper.
  ASSERT_FALSE(hub->createAccount("did_7", "pw-did_7").has_value());
  ASSERT_FALSE(hub->createAccount("did_8", "pw8").has_value());
  User patient = loggedIn("did_9");
  {
    User first = makeClient("did_7");
    first.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(first, "pw-did_7").has_value());
    ASSERT_FALSE(send(patient, text("did_7", "for did_7 only")).has_value());
    pump();
    // The unread message is the marker of this test: it must not show up under did_8 and must
    // still be unread for did_7 at the end.
    ASSERT_EQ(first.client->totalUnreadMessagesCount(), 1u);
    first.client->applicationWillTerminate();
  }

  // The next launch: the automatic log-in of did_7 fails, and did_8 logs in by hand.
  User second{"did_8", Client::create(std::make_shared<UnreachableAtFirstLogIn>(hub)),
              std::make_shared<RecordingDelegate>()};
  // This client is put together by hand to get the special connection, so it has to be registered
  // here as well.
  ASSERT_FALSE(second.client->registerSDK(kAppKey, "apns_doctors").has_value());
  second.client->applicationDidFinishLaunching();
  pump();
  ASSERT_FALSE(second.client->isLoggedIn());
  // The failed automatic log-in leaves the conversations of did_7 loaded. That is the state from
  // which the log-in of did_8 has to switch to another store.
  ASSERT_EQ(second.client->conversations().size(), 1u);
  ASSERT_FALSE(login(second, "pw8").has_value());
  EXPECT_EQ(second.client->loginUsername(), "did_8");
  EXPECT_TRUE(second.client->conversations().empty());
  EXPECT_EQ(second.client->totalUnreadMessagesCount(), 0u);
  // did_8 asks for the very chatter did_7 has a history with, so a store left over from the first
  // account would show its message here.
  auto withPatient = second.client->conversationForChatter("did_9", false);
  ASSERT_TRUE(withPatient);
  EXPECT_TRUE(withPatient->loadNumbersOfMessages(10, std::numeric_limits<std::int64_t>::max()).empty());
  ASSERT_FALSE(send(second, text("did_9", "from did_8")).has_value());
  ASSERT_EQ(second.client->conversationSummaries().size(), 1u);
  EXPECT_EQ(second.client->conversationSummaries()[0].unreadCount, 0u);
  // Opening the store by account name shows that the message sent as did_8 was written to its own
  // store and not to the one loaded at launch.
  EXPECT_EQ(Store::open("did_8")->conversations().size(), 1u);
  EXPECT_FALSE(wait([&](auto done) { second.client->asyncLogoff(false, done); }).has_value());

  // did_7's history is still its own at its next log-in.
  User again = loggedIn("did_7");
  // The message sent by did_8 went to the same chatter, so one conversation holding one message
  // proves that the two histories did not mix.
  ASSERT_EQ(again.client->conversations().size(), 1u);
  auto kept = again.client->conversations()[0];
  EXPECT_EQ(kept->chatter(), "did_9");
  EXPECT_EQ(kept->unreadMessagesCount(), 1u);
  const auto history = kept->loadNumbersOfMessages(10, std::numeric_limits<std::int64_t>::max());
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]->record().bodies[0].text, "for did_7 only");
}

TEST_F(ClientSessionTest, OpenAccountsSettingMakesUnknownAccountsAtFirstLogIn) {
  User stranger = makeClient("did_42");
  auto refused = login(stranger, "chosen");
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->code, Error::Code::AuthenticationFailed);

  // The setting changes while hub and client are alive, and the same log-in that was just refused
  // now goes through, so it is looked up at the log-in and not when the hub is made.
  sandbox.setSettings({{"IMHubOpenAccounts", true}});
  ASSERT_FALSE(login(stranger, "chosen").has_value());
  EXPECT_TRUE(hub->hasAccount("did_42"));

  // The password given at that first log-in is the account's from then on.
  User again = makeClient("did_42");
  auto wrong = login(again, "other");
  ASSERT_TRUE(wrong.has_value());
  EXPECT_EQ(wrong->code, Error::Code::AuthenticationFailed);
}

TEST_F(ClientSessionTest, LoggingInAgainAsTheSignedInAccountKeepsTheSessionAndChecksThePassword) {
  User user = loggedIn("did_7");
  ASSERT_FALSE(send(user, text("did_7", "kept")).has_value());

  base::Value info;
  // A log-in as the account already signed in is answered like a first one, with the info value
  // and no AlreadyLoggedIn, and the conversations stay loaded.
  user.client->asyncLogin("did_7", "pw-did_7", [&](base::Value i, std::optional<Error> e) {
    EXPECT_FALSE(e.has_value());
    info = i;
  });
  pump();
  EXPECT_EQ(info["username"], "did_7");
  EXPECT_TRUE(user.client->isLoggedIn());
  EXPECT_EQ(user.client->conversations().size(), 1u);

  // The live session is no shortcut around the password check. It also survives the wrong guess,
  // as the AlreadyLoggedIn answer below shows.
  auto wrong = login(user, "guessed");
  ASSERT_TRUE(wrong.has_value());
  EXPECT_EQ(wrong->code, Error::Code::AuthenticationFailed);

  // did_8 exists and its password is right, so the refusal can only come from the session of did_7
  // that is still open.
  ASSERT_FALSE(hub->createAccount("did_8", "pw-did_8").has_value());
  std::optional<Error> other;
  user.client->asyncLogin("did_8", "pw-did_8", [&](base::Value, std::optional<Error> e) { other = e; });
  pump();
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->code, Error::Code::AlreadyLoggedIn);
  EXPECT_EQ(user.client->loginUsername(), "did_7");
}

TEST_F(ClientSessionTest, ALogInWhileTheAutomaticOneRunsSucceedsForTheSameAccount) {
  ASSERT_FALSE(hub->createAccount("did_7", "pw").has_value());
  {
    User user = makeClient("did_7");
    user.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(user, "pw").has_value());
  }
  User relaunched = makeClient("did_7");
  // No pump() here: the log-in by hand has to start while the automatic one is still waiting for
  // its answer.
  relaunched.client->applicationDidFinishLaunching();
  // The automatic log-in has not been answered yet.
  auto error = login(relaunched, "pw");
  // The description is read only when the expectation fails, which is when there is an error to
  // read it from.
  EXPECT_FALSE(error.has_value()) << error->description;
  EXPECT_TRUE(relaunched.client->isLoggedIn());
  EXPECT_EQ(relaunched.client->loginUsername(), "did_7");
}

TEST_F(ClientSessionTest, SigningOutLocallyForgetsTheAccountSoTheNextLaunchLogsNobodyIn) {
  ASSERT_FALSE(hub->createAccount("did_7", "pw").has_value());
  ASSERT_FALSE(hub->createAccount("did_8", "pw8").has_value());
  {
    User user = makeClient("did_7");
    user.client->setIsAutoLoginEnabled(true);
    ASSERT_FALSE(login(user, "pw").has_value());
  }

  // Before launching: nothing is asked of the service, nobody is logged in.
  User relaunched = makeClient("did_8");
  // The sign-out comes before the launch, so it has to clear the stored entries without any
  // session; the launch then finds no account to log in.
  relaunched.client->signOutLocally();
  relaunched.client->applicationDidFinishLaunching();
  pump();
  EXPECT_FALSE(relaunched.client->isLoggedIn());
  EXPECT_TRUE(relaunched.client->conversations().empty());
  EXPECT_FALSE(base::SecureStore().get("services.im.autoLogin.username").has_value());
  EXPECT_FALSE(base::SecureStore().get("services.im.autoLogin.password").has_value());
  EXPECT_FALSE(login(relaunched, "pw8").has_value());

  // Signed in, or signing in automatically: the service's session ends too, so another
  // account can log in on the same line.
  relaunched.client->signOutLocally();
  EXPECT_FALSE(relaunched.client->isLoggedIn());
  User other = makeClient("did_7");
  // `other` takes over the client that was just signed out, so did_7 logs in on the line did_8
  // used. It would be refused if the hub still held the session of did_8.
  other.client = relaunched.client;
  EXPECT_FALSE(login(other, "pw").has_value());

  // Turned on while did_7 is signed in through the shared client, so that the next client has an
  // account to log in at launch.
  relaunched.client->setIsAutoLoginEnabled(true);
  User third = makeClient("did_8");
  third.client->applicationDidFinishLaunching();
  // Signing out between the launch and pump() catches the automatic log-in under way. Its answer
  // must not sign the client in afterwards, and the line must be free for did_8.
  third.client->signOutLocally();
  pump();
  EXPECT_FALSE(third.client->isLoggedIn());
  EXPECT_FALSE(login(third, "pw8").has_value());
}

// A session the server ended takes the device's push notices with it when asked; a sign-out of
// a session lost on the device alone leaves the binding to the service.
TEST_F(ClientSessionTest, SigningOutLocallyUnbindsTheDeviceTokenOnlyWhenAsked) {
  for (bool unbind : {false, true}) {
    SCOPED_TRACE(unbind);
    User user = loggedIn("did_7");
    user.client->applicationDidRegisterForRemoteNotifications("c0ffee");
    // The binding has to reach the hub before the sign-out; otherwise an empty token later would
    // prove nothing.
    pump();
    ASSERT_EQ(hub->deviceToken("did_7"), "c0ffee");
    user.client->signOutLocally(unbind);
    // signOutLocally() takes no callback, so the hub's side is looked at after the loop has run.
    // Its session ends in both passes and only the token depends on the flag.
    pump();
    EXPECT_FALSE(hub->isLoggedIn("did_7"));
    EXPECT_EQ(hub->deviceToken("did_7"), unbind ? "" : "c0ffee");
  }

  // An automatic log-in still on its way is logged off as the sign-out asked once it lands.
  User remembered = loggedIn("did_7");
  // Enabled after the log-in, yet the account of the running session must be remembered, as the
  // relaunch below depends on it.
  remembered.client->setIsAutoLoginEnabled(true);
  remembered.client->applicationDidRegisterForRemoteNotifications("c0ffee");
  pump();
  ASSERT_EQ(hub->deviceToken("did_7"), "c0ffee");
  User relaunched = makeClient("did_7");
  relaunched.client->applicationDidFinishLaunching();
  // There is no session to log off yet, so the wish to unbind has to be kept until the log-in is
  // answered. The empty token at the end shows that it was not lost on the way.
  relaunched.client->signOutLocally(true);
  pump();
  EXPECT_FALSE(relaunched.client->isLoggedIn());
  EXPECT_FALSE(hub->isLoggedIn("did_7"));
  EXPECT_EQ(hub->deviceToken("did_7"), "");
}

TEST_F(ClientSessionTest, DelegatesWhoseOwnerIsGoneAreSkipped) {
  User user = loggedIn("did_7");
  // This pointer is the delegate's only owner, which lets the test end its life by resetting it.
  auto transient = std::make_shared<RecordingDelegate>();
  user.client->addDelegate(transient);
  user.client->addDelegate(transient);  // added once only
  auto removed = std::make_shared<RecordingDelegate>();
  user.client->addDelegate(removed);
  user.client->removeDelegate(removed.get());

  user.client->reportRecordInterrupted();
  pump();
  // One event gives one call although the delegate was added twice, and none to the delegate that
  // was removed.
  EXPECT_EQ(transient->count("recordInterrupted"), 1);
  EXPECT_EQ(removed->count("recordInterrupted"), 0);

  // An event already on its way when the owner goes is dropped for it, not delivered to freed memory.
  user.client->reportRecordInterrupted();
  std::weak_ptr<RecordingDelegate> watch = transient;
  transient.reset();
  // The pointer expires while the event is still queued, so neither the client nor the waiting
  // task owns the delegate.
  EXPECT_TRUE(watch.expired());
  pump();
  // One call for each of the two reports: a delegate that has gone does not keep the event from
  // the others.
  EXPECT_EQ(user.delegate->count("recordInterrupted"), 2);
}

}  // namespace
}  // namespace im_test
