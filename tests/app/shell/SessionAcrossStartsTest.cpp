// A session across the application's starts: what a start finds that an earlier run left
// half-written (a second record after the saved log-in, a log-out under way) it makes again
// from what it has, or asks for in words; and a session the server ends takes with it what it
// held, so the next start is nobody's.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/AccountSession.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Circle/CircleScreens.h"
#include "Circle/PublishDrafts.h"
#include "Literature/BlobDownloadManager.h"
#include "Literature/DataBase.h"
#include "Literature/LiteratureScreens.h"
#include "References/ClinicGuideModel.h"
#include "References/GuideTaskSetUp.h"
#include "RelaunchFixture.h"
#include "Tool/ApiSessionManager.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "net/ImageLoader.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "services/im/MessageBody.h"
#include "services/im/MessageRecord.h"
#include "support/DemoKey.h"
#include "support/FakeApiServer.h"
#include "support/OutsideFolder.h"
#include "support/Traces.h"
#include "ui/Application.h"
#include "ui/ImageCodec.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/RemoteImage.h"
#include "ui/TableView.h"
#include "ui/WebView.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FakeReply;

const std::string kImName = "services.im.autoLogin.username";
const std::string kImPassword = "services.im.autoLogin.password";

class SessionAcrossStartsTest : public RelaunchTest {
 protected:
  SessionAcrossStartsTest() {
    server.on("club/doctorApp.interface.php?command=msgList",
              FakeReply::json({{"code", 0}, {"data", {{"title", "系统通知"}, {"msgTotal", 0}}}}));
  }


  // The process ends (its IM client lets go of its store; the next start makes a new one).
  void endProcess() { client->applicationWillTerminate(); }

  // A colleague writes to the doctor's IM account.
  void colleagueWrites(const std::string& text) { writes("im_10010", text); }

  // One of the doctor's colleagues or patients writes to him.
  void writes(const std::string& from, const std::string& text) {
    services::im::MessageRecord record;
    record.messageId = services::im::MessageRecord::newMessageId();
    record.from = from;
    record.to = "im_10086";
    record.bodies = {services::im::MessageBody::makeText(text)};
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
  }

  // The requests in flight answered and handled, and the messages that go by themselves gone.
  void settle() {
    ASSERT_TRUE(harness->runUntil(
        [&] { return net::HttpClient::shared().runningCount() == 0 && !harness->find<ui::ProgressHUD>(); }));
    base::RunLoop::main().runPending();
  }

  // The start lands on the log-in screen, whose one alert says `text`.
  void expectLogInScreenSaying(const std::string& text) {
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录") && !harness->alerts().empty(); }));
    settle();
    EXPECT_FALSE(shellIsRoot());
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->title(), "提示");
    EXPECT_EQ(harness->alerts()[0]->message(), text);
  }

  static bool hasSecret(const std::string& name) { return base::SecureStore().get(name).has_value(); }

  // The doctor logs out, and the log-out ends.
  void logOutWhole() {
    bool ended = false;
    ASSERT_TRUE(AccountSession::logOut([&] { ended = true; }));
    ASSERT_TRUE(harness->runUntil([&] { return ended; }));
  }
  // The same account signs in on another device: the session ends, and the doctor hears why.
  void signInElsewhere() {
    auto elsewhere = services::im::Client::create(hub->connect());
    ASSERT_FALSE(elsewhere->registerSDK("clinic#doctors", "apns").has_value());
    bool in = false;
    elsewhere->asyncLogin("im_10086", "pw-im_10086", [&](base::Value, auto) { in = true; });
    ASSERT_TRUE(harness->runUntil([&] { return in && !shellIsRoot(); }));
    ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
    ASSERT_TRUE(harness->pressAlertButton("好")) << harness->lastError();
    elsewhere->signOutLocally();
  }
};

// The chat's remembered account is the second write of the first log-in: when it failed, or the
// process ended before it, or it stands half-written or another doctor's, the next start logs
// the chat in from the doctor's record as the log-in did, remembers it whole for the starts
// after, and the doctor's messages reach him; nothing is asked of him.
TEST_F(SessionAcrossStartsTest, AStartLogsTheChatInFromTheRecordWhereItsAccountIsNotRememberedWhole) {
  struct Case {
    const char* what;
    std::function<void(base::SecureStore& secrets)> leave;
  } cases[] = {
      {"nothing remembered", [](base::SecureStore&) {}},
      {"the name alone", [](base::SecureStore& secrets) { ASSERT_TRUE(secrets.set(kImName, "im_10086")); }},
      {"the password alone", [](base::SecureStore& secrets) { ASSERT_TRUE(secrets.set(kImPassword, "pw-im_10086")); }},
      {"another doctor's account",
       [](base::SecureStore& secrets) {
         ASSERT_TRUE(secrets.set(kImName, "im_10010"));
         ASSERT_TRUE(secrets.set(kImPassword, "pw-im_10010"));
       }},
  };
  int written = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    endProcess();
    auto& secrets = base::SecureStore::shared();
    ASSERT_TRUE(secrets.remove(kImName) && secrets.remove(kImPassword));
    ASSERT_NO_FATAL_FAILURE(c.leave(secrets));

    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return client->isLoggedIn() || !harness->alerts().empty(); }));
    settle();
    EXPECT_TRUE(shellIsRoot());
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_EQ(client->loginUsername(), "im_10086");
    EXPECT_FALSE(hub->isLoggedIn("im_10010")) << "another doctor's chat never opens";
    EXPECT_EQ(client->rememberedUsername(), "im_10086") << "the next start logs in by itself";

    const std::string text = "复查结果出来了 " + std::to_string(++written);
    ASSERT_NO_FATAL_FAILURE(colleagueWrites(text));
    ASSERT_TRUE(harness->runUntil(
        [&] { return client->conversationForChatter("im_10010", false)->latestMessage() != nullptr; }));
    ASSERT_TRUE(harness->selectTab(1)) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("消息小助手"); }));
    auto list = harness->find<ui::TableView>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numberOfRowsInSection(0), 2) << "the assistant and the colleague's conversation";

    // The start after: the chat logs in by itself, its conversation kept.
    endProcess();
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return client->isLoggedIn(); }));
    EXPECT_EQ(client->loginUsername(), "im_10086");
    EXPECT_TRUE(client->conversationForChatter("im_10010", false)->latestMessage());
    endProcess();
  }
}

// The doctor quits, and his phone fills up, or its storage takes no more writes: the next start
// lists his conversations, every one with its messages, from the chat history the quit closed
// (no WAL, no index beside it), and tells nothing while nothing failed; once the phone takes
// writes again, what comes is kept with the rest.
TEST_F(SessionAcrossStartsTest, AFullOrReadOnlyPhoneAfterAQuitShowsTheChatHistory) {
  const struct {
    const char* what;
    std::function<std::shared_ptr<void>()> storage;
  } storages[] = {
      {"a full phone",
       [] {
         base::storage::setFull(true);
         return std::shared_ptr<void>(nullptr, [](void*) { base::storage::setFull(false); });
       }},
      {"a read-only phone",
       [] {
         using base::files::FileCall;
         return std::make_shared<base::files::FailingFileCalls>(std::vector<base::files::FileCallFault>{
             {EROFS, FileCall::Open}, {EROFS, FileCall::Write}, {EROFS, FileCall::Rename},
             {EROFS, FileCall::Remove}, {EROFS, FileCall::Truncate}, {EROFS, FileCall::Sync}});
       }},
  };
  const std::vector<std::string> writers = {"im_10010", "im_20001", "im_20002"};
  for (const char* patient : {"im_20001", "im_20002"})
    ASSERT_FALSE(hub->createAccount(patient, std::string("pw-") + patient).has_value());
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  std::size_t written = 0;
  for (const auto& writer : writers)
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(writes(writer, "第" + std::to_string(++written) + "条"));
  ASSERT_TRUE(harness->runUntil([&] { return client->totalUnreadMessagesCount() == written; }));
  const auto shown = [&] {
    std::size_t messages = 0;
    for (const auto& writer : writers)
      if (auto conversation = client->conversationForChatter(writer, false))
        messages += conversation->loadNumbersOfMessages(100, std::numeric_limits<std::int64_t>::max()).size();
    return messages;
  };
  for (const auto& storage : storages) {
    SCOPED_TRACE(storage.what);
    endProcess();
    {
      auto trouble = storage.storage();
      startAgain();
      ASSERT_TRUE(harness->runUntil([&] { return client->isLoggedIn(); }));
      settle();
      EXPECT_TRUE(shellIsRoot());
      for (const auto& alert : harness->alerts()) ADD_FAILURE() << "told: " << alert->message();
      ASSERT_TRUE(harness->selectTab(1)) << harness->lastError();
      ASSERT_TRUE(harness->runUntil([&] { return harness->shows("消息小助手"); }));
      auto list = harness->find<ui::TableView>();
      ASSERT_TRUE(list);
      EXPECT_EQ(list->numberOfRowsInSection(0), 4) << "the assistant and the three conversations";
      EXPECT_EQ(shown(), written) << "every message reads";
      EXPECT_EQ(client->totalUnreadMessagesCount(), static_cast<int>(written));
    }
    ASSERT_NO_FATAL_FAILURE(writes("im_20001", "第" + std::to_string(++written) + "条"));
    ASSERT_TRUE(harness->runUntil([&] { return shown() == written; }));
  }
  endProcess();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return client->isLoggedIn(); }));
  EXPECT_EQ(shown(), written) << "what came once there was room is kept";
}

// Where the chat cannot be made from what the start has (the IM service refuses the account the
// record names), the start says so and asks for a log-in, as the log-in itself would have;
// logging in again brings the chat back.
TEST_F(SessionAcrossStartsTest, AStartThatCannotMakeTheChatAsksForALogInInWords) {
  base::Value stale = doctor("10086", "13800000000");
  stale["huanxin_password"] = "an-old-im-password";
  answerLogin(stale);
  startAgain();
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  // The log-in itself says it, and keeps the records it wrote.
  ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("登陆失败,请重新登陆"));
  ASSERT_EQ(DoctorInfo::doctorInfo().pid, "10086");

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    endProcess();
    startAgain();
    ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("登陆失败,请重新登陆"));
    EXPECT_FALSE(client->isLoggedIn());
  }

  answerLogin(doctor("10086", "13800000000"));
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  EXPECT_TRUE(shellIsRoot());
  EXPECT_EQ(client->loginUsername(), "im_10086");
}

// The remembered log-in lacks what renews the session (its password's write failed, or the
// process ended before it): the next start cannot log in silently, and the log-in screen says
// why instead of standing without a word.
TEST_F(SessionAcrossStartsTest, ARememberedLogInThatCannotRenewTheSessionIsToldAtTheNextStart) {
  struct Case {
    const char* what;
    std::function<void()> leave;
  } cases[] = {
      {"its password", [] { ASSERT_TRUE(base::SecureStore::shared().remove("logout.password")); }},
      {"its phone",
       [] {
         LogoutInfo blank = LogoutInfo::logoutInfo();
         blank.phone = "";
         ASSERT_TRUE(blank.saveLogoutInfo(blank));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    endProcess();
    ASSERT_NO_FATAL_FAILURE(c.leave());
    const std::size_t sent = server.requestsTo(kLoginRoute).size();

    startAgain();
    ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("登录信息无法读取,请重新输入密码登录"));
    EXPECT_EQ(server.requestsTo(kLoginRoute).size(), sent) << "nothing to log in with";
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    EXPECT_TRUE(shellIsRoot());
  }
}

// The password of the remembered log-in is the other doctor's until the new one is written: a
// log-in whose remembered log-in file cannot be written (a folder in its place) keeps his own
// password for his record's phone, and the next start renews his session with it, never with
// the password of the doctor before him.
TEST_F(SessionAcrossStartsTest, ALogInWhoseRememberedLogInIsNotWrittenNeverRenewsWithTheOneBefore) {
  answerLogin(doctor("10086", "13800000000"));
  startAgain();
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "first-Pass1"));
  ASSERT_TRUE(shellIsRoot());
  bool ended = false;
  ASSERT_TRUE(AccountSession::logOut([&] { ended = true; }));
  ASSERT_TRUE(harness->runUntil([&] { return ended; }));
  // The remembered log-in cannot be written from now on: a folder stands in its place.
  const fs::path remembered = base::paths::documents() / "logout.arch";
  ASSERT_TRUE(fs::remove(remembered));
  ASSERT_TRUE(fs::create_directories(remembered / "in-the-way"));

  answerLogin(doctor("10010", "13900000000"));
  ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
  endProcess();
  const std::size_t sent = server.requestsTo(kLoginRoute).size();

  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > sent || !shellIsRoot(); }));
  settle();
  const auto renewals = server.requestsTo(kLoginRoute);
  ASSERT_EQ(renewals.size(), sent + 1);
  EXPECT_EQ(renewals.back().param("phone"), "13900000000");
  EXPECT_EQ(testing_support::decryptWithDemoKey(renewals.back().param("password")), "demo1234")
      << "his own password, not the one of the doctor before him";
  EXPECT_TRUE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
}

// The server refuses the silent log-in at start: the session ends as a log-out ends it, the
// chat signed off and its secrets gone, the remembered log-in kept for the log-in field; the
// next start, the server still refusing, is nobody's: it sends nothing as the doctor and opens
// no chat.
TEST_F(SessionAcrossStartsTest, ASessionTheServerEndsTakesItsSecretsAndTheNextStartIsNobodys) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  ui::Application::shared().deliverDeviceToken("c0ffee");
  ASSERT_TRUE(harness->runUntil([&] { return hub->deviceToken("im_10086") == "c0ffee"; }));
  ASSERT_TRUE(hasSecret("pwd"));
  ASSERT_TRUE(hasSecret("userInfo.huanxin_password"));
  endProcess();
  server.on(kLoginRoute, FakeReply::json({{"code", 1}, {"msg", "账号已停用"}}));

  startAgain();
  ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("账号已停用"));
  ASSERT_TRUE(harness->runUntil([&] { return !hub->isLoggedIn("im_10086"); }));
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_EQ(hub->deviceToken("im_10086"), "") << "the device no longer hears the account's notices";
  for (const auto& secret : {"pwd", "userInfo.huanxin_password", kImName.c_str(), kImPassword.c_str()})
    EXPECT_FALSE(hasSecret(secret)) << secret;
  for (const char* file : {"userInfo.arch", "personalInfo.arch", "clinicInfo.arch"})
    EXPECT_FALSE(fs::exists(base::paths::documents() / file)) << file;
  const LogoutInfo kept = LogoutInfo::logoutInfo();
  EXPECT_EQ(kept.phone, "13800000000") << "the log-in field keeps the last phone";
  EXPECT_EQ(kept.password, "demo1234") << "and the last password";

  endProcess();
  const std::size_t before = server.requests().size();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
  settle();
  EXPECT_FALSE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
  const auto requests = server.requests();
  for (std::size_t i = before; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].target);
    EXPECT_NE(requests[i].param("command"), "login");
    for (const auto& pairs : {requests[i].query, requests[i].form})
      for (const auto& [name, value] : pairs) EXPECT_NE(value, "10086") << name;
  }
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_FALSE(hub->isLoggedIn("im_10086"));
}

// A log-in ended (a kill, a flat battery) after it wrote "loginState" and before a tab shell of its
// run took it: the next start did not make that session, and renews it with the service before
// the tabs are made. A silent log-in goes out, and the service's refusal ends the session.
TEST_F(SessionAcrossStartsTest, AStartAfterAnEndDuringALogInRenewsTheSession) {
  answerLogin(doctor("10086", "13800000000"));
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  struct Case {
    const char* what;
    bool atTheChatsAnswer;  // else once the log-in is done, before its shell opens
  } cases[] = {{"the chat answered", true}, {"the log-in done", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::paths::setHome(installed);
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    // The home as the process leaves it when it ends there.
    const fs::path ended = outside.path / (c.atTheChatsAnswer ? "at-the-chat" : "at-the-end");
    const auto endHere = [&] {
      base::UserDefaults::standard().synchronize();
      fs::copy(installed, ended, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    };
    bool done = false;
    AccountSession::Steps steps;
    if (c.atTheChatsAnswer) steps.imAnswered = endHere;
    steps.done = [&](const AccountSession::Outcome& outcome) {
      EXPECT_EQ(outcome.kind, AccountSession::Outcome::Kind::SignedIn) << outcome.text;
      if (!c.atTheChatsAnswer) endHere();
      done = true;
    };
    ASSERT_FALSE(AccountSession::logIn("13800000000", "demo1234", AccountSession::Origin::LoginScreen, steps));
    ASSERT_TRUE(harness->runUntil([&] { return done; }));
    settle();
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    endProcess();

    base::paths::setHome(ended);
    server.on(kLoginRoute, FakeReply::json({{"code", 1}, {"msg", "账号已停用"}}));
    const std::size_t sent = server.requestsTo(kLoginRoute).size();
    startAgain();
    ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("账号已停用"));
    const auto renewals = server.requestsTo(kLoginRoute);
    ASSERT_EQ(renewals.size(), sent + 1) << "a silent log-in";
    EXPECT_EQ(renewals.back().param("phone"), "13800000000");
    EXPECT_FALSE(fs::exists(base::paths::documents() / "userInfo.arch")) << "the session ended";
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "");
    endProcess();
    answerLogin(doctor("10086", "13800000000"));
  }
  base::paths::setHome(installed);
}

// The server refuses the silent log-in while the replies to what the start asked under the session
// are still on their way (held back until the end has happened): the profile, and the colleagues
// with their mobile numbers. None of them is written to the home, kept among the stored
// replies or shown.
TEST_F(SessionAcrossStartsTest, RepliesThatComeAfterTheServerEndedTheSessionLeaveNothing) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  endProcess();
  const std::string profileRoute = "club/doctorApp.interface.php?command=info";
  const std::string colleaguesRoute = "index.interface.php?a=chat&m=getRelation";
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kLoginRoute, FakeReply::json({{"code", 1}, {"msg", "手机号或密码错误"}}));
  server.on(profileRoute, FakeReply::json({{"code", 0},
                                           {"data", {{"realname", "王主任"}, {"phone", "13800000000"},
                                                     {"birth_day", "1970-01-01"}, {"hospital", "协和医院"}}}})
                              .heldBy(gate));
  server.on(colleaguesRoute,
            FakeReply::json({{"code", 0}, {"data", {{{"id", "10010"}, {"realname", "王主任"}, {"mobile", "13712345678"}}}}})
                .heldBy(gate));

  const std::size_t profiles = server.requestsTo(profileRoute).size();
  const std::size_t colleagues = server.requestsTo(colleaguesRoute).size();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] {
    return server.requestsTo(profileRoute).size() > profiles && server.requestsTo(colleaguesRoute).size() > colleagues &&
           harness->shows("登录") && !harness->alerts().empty();
  }));
  gate->open();
  settle();

  EXPECT_FALSE(shellIsRoot());
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "手机号或密码错误");
  EXPECT_FALSE(fs::exists(base::paths::documents() / "personalInfo.arch")) << "the profile is not written again";
  const fs::path replies = base::paths::caches() / "URLCache";
  EXPECT_TRUE(!fs::exists(replies) || fs::is_empty(replies)) << "no reply of the ended session is kept";
  for (const char* carried : {"13712345678", "王主任", "协和医院"}) {
    EXPECT_EQ(testing_support::filesHolding(base::paths::home(), carried), std::vector<fs::path>{}) << carried;
    EXPECT_FALSE(harness->shows(carried)) << carried;
  }
}

// One doctor logs out (or the server or another device ends his session), another logs in on
// the same phone: nothing the first typed or was shown under no doctor's name is offered to the
// second: the circle's unsent posts, the literature's search history, the stored replies and
// pages, the pictures and the lists kept for offline use, the chat's voice recordings, the
// circle's profile flag.
TEST_F(SessionAcrossStartsTest, WhatOneDoctorKeptIsNotOfferedToTheNext) {
  server.on("records/blood.html", FakeReply::text("<p>患者 王某 血糖 12.1</p>"));
  server.on("records/blood.png", FakeReply::text(std::string("\x89PNG") + std::string(64, 'p'), "image/png"));
  const std::string scan = ui::codec::encodePng({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90)});
  server.on("records/scan.png", FakeReply::text(scan, "image/png"));
  server.on("club/doctorApp.interface.php?command=recordList",
            FakeReply::json({{"code", 0}, {"data", {{{"name", "王某"}, {"record", "血糖 12.1"}}}}}));
  struct Case {
    const char* what;
    std::function<void()> end;
  } cases[] = {
      {"a log-out", [&] { logOutWhole(); }},
      {"the server, at the next start",
       [&] {
         endProcess();
         server.on(kLoginRoute, FakeReply::json({{"code", 1}, {"msg", "请重新登录"}}));
         startAgain();
         ASSERT_NO_FATAL_FAILURE(expectLogInScreenSaying("请重新登录"));
       }},
      {"another device", [&] { signInElsewhere(); }},
  };
  const fs::path documents = base::paths::documents();
  const fs::path replies = base::paths::caches() / "URLCache";
  const fs::path pages = base::paths::caches() / "WebViewCache";
  const fs::path recordings = base::paths::home() / "Library" / "appdata" / "chatbuffer";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    settle();
    // What the first doctor leaves: drafts of both kinds, a search, a reply, a page and a
    // picture of a patient's record, the feeds' kept lists, the profile flag.
    PublishDrafts::write(PublishDrafts::Kind::Anonymous, "匿名：科室的事", {});
    PublishDrafts::write(PublishDrafts::Kind::RealName, "实名：病例讨论", {});
    PublishDrafts::settle();
    auto history = DataBase::sharedDemoDB();
    history->insertArticleWithArticle("王某 糖尿病");
    ASSERT_EQ(history->selectAllArticle().size(), 1u);
    bool answered = false;
    ApiSessionManager::manager()->POST(
        "club/doctorApp.interface.php", {{"command", "recordList"}, {"userid", "10086"}},
        [&](const auto&, const auto&) { answered = true; }, [&](const auto&, const auto&) { answered = true; });
    ASSERT_TRUE(harness->runUntil([&] { return answered; }));
    auto web = ui::WebView::create();
    web->loadRequest({server.url("records/blood.html")});
    ASSERT_TRUE(harness->runUntil([&] { return !web->isLoading() && !web->documentText().empty(); }));
    bool pictured = false;
    net::ImageLoader::shared()->load(server.url("records/blood.png"), [&](const auto&, const auto&) { pictured = true; });
    ASSERT_TRUE(harness->runUntil([&] { return pictured; }));
    ASSERT_TRUE(base::files::writeAtomically(documents / "courseni.plist", "kept feed"));
    ASSERT_TRUE(base::files::createDirectories(recordings));
    ASSERT_TRUE(base::files::writeAtomically(recordings / "voice.amr", "#!AMR\n"));
    base::UserDefaults::standard().setObject(base::Value("1"), "is_doctor");
    ASSERT_FALSE(fs::is_empty(replies)) << "the replies are stored";
    ASSERT_FALSE(fs::is_empty(pages));
    ASSERT_TRUE(net::ImageLoader::shared()->cachedPicture(server.url("records/blood.png")));
    std::shared_ptr<const ui::Image> shown;
    ui::RemoteImage::load(server.url("records/scan.png"), ui::Size{40, 40}, [&](auto image) { shown = image; });
    ASSERT_TRUE(harness->runUntil([&] { return shown != nullptr; }));
    ASSERT_TRUE(ui::RemoteImage::cachedImage(server.url("records/scan.png"), ui::Size{40, 40}));

    ASSERT_NO_FATAL_FAILURE(c.end());
    settle();
    EXPECT_TRUE(fs::is_empty(replies)) << "the stored replies";
    EXPECT_TRUE(fs::is_empty(pages)) << "the stored pages";
    EXPECT_FALSE(net::ImageLoader::shared()->cachedPicture(server.url("records/blood.png"))) << "the pictures";
    EXPECT_FALSE(ui::RemoteImage::cachedImage(server.url("records/scan.png"), ui::Size{40, 40}))
        << "the decoded pictures";
    EXPECT_FALSE(fs::exists(documents / "courseni.plist")) << "the kept lists";
    EXPECT_FALSE(fs::exists(recordings / "voice.amr")) << "the voice recordings";
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("is_doctor").is_null()) << "the profile flag";

    // The next doctor, on the same phone.
    answerLogin(doctor("10010", "13900000000"));
    ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
    for (auto kind : {PublishDrafts::Kind::Anonymous, PublishDrafts::Kind::RealName}) {
      std::optional<PublishDrafts::Draft> offered;
      PublishDrafts::read(kind, 2000, [&](PublishDrafts::Draft draft) { offered = std::move(draft); });
      ASSERT_TRUE(harness->runUntil([&] { return offered.has_value(); }));
      EXPECT_FALSE(offered->text.has_value()) << *offered->text;
    }
    EXPECT_TRUE(history->selectAllArticle().empty()) << "the search history";
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    endProcess();
  }
}

// Nothing says it runs when nothing runs: what a session's end stopped (a guide downloading, a
// share on its way under its overlay "发表中...") reads stopped on the log-in screen and when the
// same doctor is back in the same run, whichever way the session ended.
TEST_F(SessionAcrossStartsTest, WhatTheSessionsEndStoppedReadsStoppedWhenTheDoctorIsBack) {
  FakeReply slow = FakeReply::text("%PDF-1.4\n" + std::string(30000, 'x') + "\n%%EOF\n", "application/pdf");
  slow.dripInterval = 0.001;
  server.on("shouce/index.interface.php?c=download&a=download", slow);
  server.on("index.interface.php?a=doctor&m=doctor_row", FakeReply::json({{"code", 0}, {"data", {{"is_doctor", "1"}}}}));
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on("index.interface.php?a=dynamic&m=dynamic_add", FakeReply::json({{"code", 0}}).heldBy(gate));
  struct Case {
    const char* what;
    std::function<void()> end;
  } cases[] = {{"a log-out", [&] { logOutWhole(); }}, {"another device", [&] { signInElsewhere(); }}};
  auto manager = LiteratureScreens::downloadManager();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    settle();
    auto guide = std::make_shared<ClinicGuideModel>();
    guide->id = "7";
    guide->title = "指南7";
    GuideTaskSetUp::prepare(*guide, "10086");
    guide->start(*manager);
    auto loader = guide->bdLoader();
    ASSERT_TRUE(harness->runUntil([&] { return loader->receivedDataLength() > 1000; }));
    auto stack = harness->navigationStack();
    ASSERT_FALSE(stack.empty());
    auto composer = CircleScreens::publishShare(server.url("a/1.html"), "共识", "1", nullptr, "");
    stack.back()->navigationController()->pushViewController(composer, false);
    base::RunLoop::main().runPending();
    ASSERT_TRUE(harness->tap("发表")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("发表中..."); }));

    ASSERT_NO_FATAL_FAILURE(c.end());
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    harness->advance(1);
    EXPECT_FALSE(harness->shows("发表中...")) << "no overlay waits for an answer that will not come";
    EXPECT_EQ(manager->downloadCount(), 0u);
    const auto record = LiteratureScreens::downloadRecord(guide->downloadurl, "10086");
    ASSERT_TRUE(record);
    EXPECT_EQ(base::intValue(base::member(*record, "state")), DownloadTask::Idle);
    guide.reset();
    loader.reset();
    composer.reset();
    gate->open();
    settle();

    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
    auto again = std::make_shared<ClinicGuideModel>();
    again->id = "7";
    GuideTaskSetUp::prepare(*again, "10086");
    EXPECT_EQ(again->state(), DownloadTask::Idle) << "its row reads \"点击下载\", not \"点击暂定\"";
    EXPECT_FALSE(manager->isDownloading(again->downloadurl));
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    endProcess();
    gate = std::make_shared<testing_support::ReplyGate>();
    server.on("index.interface.php?a=dynamic&m=dynamic_add", FakeReply::json({{"code", 0}}).heldBy(gate));
  }
  gate->open();
}

// A log-out the process ended in the middle of (the IM service's answer and the avatar may
// take seconds): the next start finishes it, and the doctor is not signed in again.
TEST_F(SessionAcrossStartsTest, ALogOutTheProcessEndedInTheMiddleOfIsFinishedByTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  PersonalInfo personal;
  personal.photo = server.url("avatar/slow.png");
  ASSERT_TRUE(personal.savePersonalInfo(personal));
  FakeReply slow = FakeReply::text("avatar", "image/png");
  slow.delay = 4;
  server.on("avatar/slow.png", slow);
  ASSERT_TRUE(AccountSession::logOut({}));
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo("avatar/slow.png").size() == 1; }));
  ASSERT_TRUE(fs::exists(base::paths::documents() / "userInfo.arch")) << "the log-out is still under way";
  endProcess();
  net::HttpClient::shared().cancelAll();

  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
  settle();
  EXPECT_FALSE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
  EXPECT_FALSE(client->isLoggedIn());
  for (const char* file : {"userInfo.arch", "personalInfo.arch", "clinicInfo.arch"})
    EXPECT_FALSE(fs::exists(base::paths::documents() / file)) << file;
  EXPECT_FALSE(hasSecret("pwd"));
  EXPECT_FALSE(hasSecret(kImName));
  EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13800000000");

  // Nothing is finished twice: the next log-in stays.
  answerLogin(doctor("10086", "13800000000"));
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  ASSERT_TRUE(shellIsRoot());
  endProcess();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return client->isLoggedIn(); }));
  EXPECT_TRUE(shellIsRoot());
}

}  // namespace
}  // namespace shell_test
