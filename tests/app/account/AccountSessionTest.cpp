// The one log-in road: the order of its effects, once, and what each caller keeps of its
// own. The screens' tests show what each screen makes of the outcome.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/AccountSession.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorInfo.h"
#include "Account/LogoutInfo.h"
#include "Account/PhotoZBar.h"
#include "LoginFixture.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Push.h"
#include "support/FakeApiServer.h"
#include "ui/AlertView.h"
#include "ui/ViewController.h"

namespace login_test {
namespace {

using Origin = AccountSession::Origin;
using testing_support::FakeReply;
using Kind = AccountSession::Outcome::Kind;

class AccountSessionTest : public LoginTest {
 protected:
  std::vector<std::string> steps;
  std::optional<AccountSession::Outcome> outcome;

  AccountSessionTest() { harness->host(ui::ViewController::create()); }

  // Runs the road to its end; each step writes its name.
  AccountSession::Steps recorded() {
    AccountSession::Steps road;
    road.sending = [this] { steps.push_back("sending"); };
    road.imAnswered = [this] { steps.push_back("imAnswered"); };
    road.done = [this](const AccountSession::Outcome& ended) {
      steps.push_back("done");
      outcome = ended;
    };
    return road;
  }

  void logIn(Origin origin, AccountSession::Steps road, const std::string& password = "demo1234") {
    ASSERT_FALSE(AccountSession::logIn("13800000000", password, origin, std::move(road)).has_value());
    ASSERT_TRUE(harness->runUntil([&] { return outcome.has_value(); }));
    // What the sequence started without waiting (the push options, the tag's answer, the group).
    ASSERT_TRUE(harness->runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
  }

  static auto& defaults() { return base::UserDefaults::standard(); }
};

TEST_F(AccountSessionTest, RequestRecordsSessionImLogInPushOptionsAndTagFollowInThisOrder) {
  AccountSession::Steps road = recorded();
  road.sending = [this] {
    steps.push_back("sending");
    EXPECT_EQ(server.requestCount(), 0u) << "the overlay stands before the request leaves";
  };
  road.imAnswered = [this] {
    steps.push_back("imAnswered");
    // The records and the session are written before the IM log-in starts.
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
    EXPECT_EQ(ClinicInfo::clinicInfo().iszj, 1);
    EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234");
    EXPECT_TRUE(defaults().boolForKey("loginState"));
    EXPECT_EQ(defaults().stringForKey("phone"), "13800000000");
    EXPECT_EQ(base::SecureStore::shared().get("pwd"), "demo1234");
    EXPECT_TRUE(hub->isLoggedIn(kImUser));
    // The IM service's own steps come after its answer, the overlay gone first.
    EXPECT_FALSE(client->isAutoLoginEnabled());
    EXPECT_FALSE(hub->pushOptions(kImUser).has_value() && hub->pushOptions(kImUser)->nickname == "李医生");
    EXPECT_EQ(services::Push::shared()->alias(), "");
  };
  road.done = [this](const AccountSession::Outcome& ended) {
    steps.push_back("done");
    outcome = ended;
    EXPECT_TRUE(client->isAutoLoginEnabled());
    EXPECT_TRUE(client->isAutoFetchBuddyList());
    EXPECT_EQ(services::Push::shared()->tags(), (std::set<std::string>{"10086"}));
    EXPECT_EQ(services::Push::shared()->alias(), "10086");
  };
  logIn(Origin::LoginScreen, std::move(road));

  EXPECT_EQ(steps, (std::vector<std::string>{"sending", "imAnswered", "done"}));
  EXPECT_EQ(outcome->kind, Kind::SignedIn);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].param("command"), "login");
  EXPECT_EQ(requests[1].path, "/app/1.1/index.interface.php") << "the doctor's group beside the IM log-in";
  ASSERT_TRUE(harness->runUntil([&] { return hub->pushOptions(kImUser).has_value(); }));
  EXPECT_EQ(hub->pushOptions(kImUser)->nickname, "李医生");
}

TEST_F(AccountSessionTest, EachCallerKeepsItsOwnDifferences) {
  struct Case {
    Origin origin;
    const char* name;
    bool sendsPushId;
    bool storesAvatar;
    bool setsLoginStateAgain;
    bool opensSession;  // user defaults, "isTourist" ended, IM log-in, push options and tag
  };
  // The modal log-in first, while the IM account's push options are still the service's own.
  const Case cases[] = {
      {Origin::ModalLogin, "modal log-in", true, true, false, true},
      {Origin::LoginScreen, "log-in screen", true, false, true, true},
      {Origin::Registration, "registration", true, false, false, true},
      {Origin::SilentRelogin, "silent re-login", false, true, false, false},
  };
  server.on("face.png", testing_support::FakeReply::text("face bytes", "image/png"));
  base::Value doctor = doctorData();
  doctor["photo"] = server.url("face.png");
  answerLogin({{"code", 0}, {"data", doctor}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (client->isLoggedIn()) logOffIm();
    defaults().removeObjectForKey("loginState");
    defaults().setBool(true, "isTourist");
    defaults().setObject(base::Value("regid-1"), "PushRegistrationID");
    PhotoZBar().savePhotoZbar({});
    services::Push::shared()->setTags({}, "", {});
    outcome.reset();
    AccountSession::Steps road = recorded();
    // A shell opened meanwhile takes the flag away: only the log-in screen sets it once more.
    road.imAnswered = [] { base::UserDefaults::standard().removeObjectForKey("loginState"); };
    const auto before = server.requestsTo(kLoginRoute).size();
    logIn(c.origin, std::move(road));

    ASSERT_EQ(server.requestsTo(kLoginRoute).size(), before + 1);
    const auto request = server.requestsTo(kLoginRoute).back();
    const bool sentPushId = std::any_of(request.form.begin(), request.form.end(),
                                        [](const auto& pair) { return pair.first == "reg_id"; });
    EXPECT_EQ(sentPushId, c.sendsPushId);
    if (c.sendsPushId) {
      EXPECT_EQ(request.param("reg_id"), "regid-1");
    }
    EXPECT_EQ(outcome->kind, Kind::SignedIn);
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086") << "every caller stores the records";
    const base::Bytes face{'f', 'a', 'c', 'e', ' ', 'b', 'y', 't', 'e', 's'};
    EXPECT_EQ(PhotoZBar::photoZbar().iconData, c.storesAvatar ? face : base::Bytes());
    EXPECT_EQ(defaults().boolForKey("loginState"), c.setsLoginStateAgain);
    EXPECT_EQ(defaults().objectForKey("isTourist").is_null(), c.opensSession);
    EXPECT_EQ(client->isLoggedIn(), c.opensSession);
    EXPECT_EQ(services::Push::shared()->alias(), c.opensSession ? "10086" : "");
    if (c.opensSession) {
      ASSERT_TRUE(harness->runUntil([&] { return hub->pushOptions(kImUser).has_value(); }));
      // The modal log-in sets the display name only; the others show the message in notices.
      EXPECT_EQ(hub->pushOptions(kImUser)->displayStyle == services::im::PushDisplayStyle::MessageContent,
                c.origin != Origin::ModalLogin);
    }
  }
}

// A record that cannot be written (a folder where it belongs) does not refuse the log-in: the
// doctor stays signed in for the run, and is told once that it will not be kept.
TEST_F(AccountSessionTest, ALogInHoldsForTheRunWhenItsRecordCannotBeWritten) {
  const auto recordPath = base::paths::documents() / "userInfo.arch";
  ASSERT_TRUE(base::files::createDirectories(recordPath / "in-the-way"));
  const auto toldCount = [this] {
    int told = 0;
    for (const auto& alert : harness->alerts())
      told += alert->message() == "手机存储无法写入,登录信息无法保存,退出应用后需重新登录";
    return told;
  };
  for (Origin origin : {Origin::LoginScreen, Origin::SilentRelogin}) {
    SCOPED_TRACE(static_cast<int>(origin));
    outcome.reset();
    logIn(origin, recorded());
    EXPECT_EQ(outcome->kind, Kind::SignedIn);
    EXPECT_TRUE(hub->isLoggedIn(kImUser));
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
    EXPECT_TRUE(base::files::isDirectory(recordPath));
    EXPECT_EQ(toldCount(), 1) << "told once";
  }
  DoctorInfo::removeDoctorInfo();
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
}

// The doctor's record that the storage does not take is told by what its write met: no room
// (making room mends it), a storage that takes no write (it lasts), or a fault that may pass.
struct RecordFault {
  int errnum;
  base::files::FileCall call;
  const char* told;
};

class RecordNotKeptTest : public AccountSessionTest, public testing::WithParamInterface<RecordFault> {};

TEST_P(RecordNotKeptTest, ALogInWhoseRecordIsNotKeptIsToldByTheWritesError) {
  {
    base::files::FailingFileCalls failing({{GetParam().errnum, GetParam().call, "userInfo.arch"}});
    logIn(Origin::LoginScreen, recorded());
  }
  EXPECT_EQ(outcome->kind, Kind::SignedIn) << "the log-in holds for the run";
  std::vector<std::string> told;
  for (const auto& alert : harness->alerts()) told.push_back(alert->message());
  EXPECT_EQ(told, std::vector<std::string>{GetParam().told});
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, RecordNotKeptTest,
    testing::Values(
        RecordFault{ENOSPC, base::files::FileCall::Write, "手机存储空间已满,登录信息无法保存,退出应用后需重新登录"},
        RecordFault{EROFS, base::files::FileCall::Open, "手机存储无法写入,登录信息无法保存,退出应用后需重新登录"},
        RecordFault{EIO, base::files::FileCall::Sync, "手机存储暂时无法写入,登录信息未能保存,退出应用后需重新登录"}));

// The password the session keeps in the secure store cannot be written there (a folder stands
// where the store's file goes): the log-in holds for the run, and the doctor hears it when it
// fails, in words that name storage, not only in the log. The modal log-in waits for the avatar
// between the records and the session: the store fails in between.
TEST_F(AccountSessionTest, ASessionPasswordTheSecureStoreCannotKeepIsToldWhenItFails) {
  testing_support::FakeApiServer avatarHost;
  FakeReply stalled = FakeReply::text("face bytes", "image/png");
  stalled.dripInterval = 1;
  stalled.stallAfter = 0;
  avatarHost.on("face.png", stalled);
  base::Value doctor = doctorData();
  doctor["photo"] = avatarHost.url("face.png");
  answerLogin({{"code", 0}, {"data", doctor}});
  ASSERT_FALSE(AccountSession::logIn("13800000000", "demo1234", Origin::ModalLogin, recorded()).has_value());
  ASSERT_TRUE(harness->runUntil([&] { return avatarHost.requestsTo("face.png").size() == 1; }));
  ASSERT_EQ(LogoutInfo::logoutInfo().password, "demo1234") << "the records are written";
  EXPECT_TRUE(harness->alerts().empty());

  const auto store = base::paths::library() / "SecureStore" / "store.json";
  ASSERT_TRUE(std::filesystem::remove(store));
  ASSERT_TRUE(std::filesystem::create_directories(store / "in-the-way"));
  avatarHost.stop();
  ASSERT_TRUE(harness->runUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, Kind::SignedIn) << "the log-in holds for the run";
  std::vector<std::string> told;
  for (const auto& alert : harness->alerts()) told.push_back(alert->message());
  EXPECT_EQ(told, std::vector<std::string>{"手机存储无法写入,登录信息无法保存,退出应用后需重新登录"});
  std::filesystem::remove_all(store);
}

// The doctor's record is written but the secure store cannot keep its IM password (the second
// of the log-in's secrets, after the remembered password): the run goes on with the whole
// record, so its chat logs in, and the doctor hears once that the log-in will not be kept.
TEST_F(AccountSessionTest, ARecordWhoseImPasswordCannotBeKeptStillLogsTheChatInForTheRun) {
  answerLogin({{"code", 0}, {"data", doctorData()}});
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Rename, "store.json", 1, 1}});
    ASSERT_FALSE(AccountSession::logIn("13800000000", "demo1234", Origin::LoginScreen, recorded()).has_value());
    ASSERT_TRUE(harness->runUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ(full.failed(), 1u);
  }
  EXPECT_EQ(outcome->kind, Kind::SignedIn);
  EXPECT_TRUE(hub->isLoggedIn(kImUser));
  EXPECT_FALSE(DoctorInfo::doctorInfo().huanxin_password.empty()) << "held for the run";
  std::vector<std::string> told;
  for (const auto& alert : harness->alerts()) told.push_back(alert->message());
  EXPECT_EQ(told, std::vector<std::string>{"手机存储空间已满,登录信息无法保存,退出应用后需重新登录"});
}

TEST_F(AccountSessionTest, TheDoctorGroupIsSetUpOncePerDoctorAndDevice) {
  auto logInAs = [&](const std::string& phone, Origin origin) {
    if (client->isLoggedIn()) logOffIm();
    outcome.reset();
    ASSERT_FALSE(AccountSession::logIn(phone, "demo1234", origin, recorded()).has_value());
    ASSERT_TRUE(harness->runUntil([&] { return outcome.has_value(); }));
    ASSERT_EQ(outcome->kind, Kind::SignedIn);
  };
  logInAs("13800000000", Origin::LoginScreen);
  ASSERT_TRUE(harness->runUntil([&] { return defaults().boolForKey("isInitDoctorGroup10086"); }));
  auto group = server.requestsTo(kGroupRoute);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].method, "GET");
  EXPECT_EQ(group[0].param("bind"), "10086");
  EXPECT_EQ(group[0].param("did"), "10086");
  const std::string timestamp = group[0].param("timestamp");
  EXPECT_FALSE(timestamp.empty());
  EXPECT_EQ(timestamp.find('.'), std::string::npos);
  EXPECT_EQ(group[0].param("sign"), Md5::getMd5_32Bit_String(timestamp + "10086" + ApiSign::apiKey()));

  // Whoever logs in: the same doctor again sends nothing, another doctor is set up.
  logInAs("13800000000", Origin::Registration);
  EXPECT_EQ(server.requestsTo(kGroupRoute).size(), 1u) << "the same doctor again: no request";

  ASSERT_FALSE(hub->createAccount("im_20000", kImPassword).has_value());
  answerLogin({{"code", 0}, {"data", doctorData("20000", "im_20000")}});
  logInAs("13700000000", Origin::Registration);
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kGroupRoute).size() == 2; }));
  EXPECT_EQ(server.requestsTo(kGroupRoute).back().param("bind"), "20000");
  EXPECT_EQ(server.requestsTo(kGroupRoute).back().param("did"), "20000");
}

TEST_F(AccountSessionTest, AFailedImLogInRemovesTheDoctorOnlyForTheModalLogIn) {
  base::Value wrongImPassword = doctorData();
  wrongImPassword["huanxin_password"] = "not-the-im-password";
  answerLogin({{"code", 0}, {"data", wrongImPassword}});
  for (const Origin origin : {Origin::LoginScreen, Origin::ModalLogin, Origin::Registration}) {
    outcome.reset();
    steps.clear();
    logIn(origin, recorded());
    EXPECT_EQ(steps, (std::vector<std::string>{"sending", "imAnswered", "done"}));
    EXPECT_EQ(outcome->kind, Kind::ImFailed);
    EXPECT_EQ(outcome->text, "登陆失败,请重新登陆");
    EXPECT_EQ(DoctorInfo::doctorInfo().pid.empty(), origin == Origin::ModalLogin);
    EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234") << "the remembered log-in stays";
    EXPECT_EQ(services::Push::shared()->alias(), "");
  }
}

TEST_F(AccountSessionTest, WhatCannotBeSentIsRefusedBeforeAnythingHappens) {
  struct Case {
    std::string phone, password, text;
  };
  const Case cases[] = {
      {" \n", "demo1234", "请输入手机号/用户名"},
      {"13800000000", "", "请输入密码"},
      {"13800000000", std::string(118, 'a'), "密码过长"},
  };
  for (const Origin origin : {Origin::LoginScreen, Origin::SilentRelogin}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(AccountSession::logIn(c.phone, c.password, origin, recorded()), c.text);
    }
  }
  base::RunLoop::main().runPending();
  EXPECT_TRUE(steps.empty()) << "no overlay, no outcome";
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AccountSessionTest, RefusalsEndAVisitFailuresDoNotAndTheReLoginLeavesItAlone) {
  struct Case {
    const char* what;
    Origin origin;
    testing_support::FakeReply reply;
    Kind kind;
    std::string text;
    bool badReply;
    bool visitEnded;
  };
  const Case cases[] = {
      {"refused", Origin::LoginScreen, testing_support::FakeReply::json({{"code", 1}, {"msg", "密码错误"}}),
       Kind::Refused, "密码错误", false, true},
      {"no code", Origin::ModalLogin, testing_support::FakeReply::json({{"data", doctorData()}}), Kind::Refused,
       "服务器返回数据异常，请稍后重试", true, true},
      {"no doctor", Origin::Registration, testing_support::FakeReply::json({{"code", 0}}), Kind::Refused,
       "登陆失败,请重新登陆", true, true},
      {"server error", Origin::LoginScreen, testing_support::FakeReply::json({{"code", 0}}, 500), Kind::Failed,
       "网络连接失败", false, false},
      {"refused re-login", Origin::SilentRelogin,
       testing_support::FakeReply::json({{"code", 1}, {"msg", "密码错误"}}), Kind::Refused, "密码错误", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kLoginRoute, c.reply);
    defaults().setBool(true, "isTourist");
    outcome.reset();
    steps.clear();
    logIn(c.origin, recorded());
    EXPECT_EQ(outcome->kind, c.kind);
    EXPECT_EQ(outcome->text, c.text);
    EXPECT_EQ(outcome->badReply, c.badReply);
    EXPECT_EQ(defaults().objectForKey("isTourist").is_null(), c.visitEnded);
    EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty()) << "nothing stored";
    EXPECT_EQ(steps.back(), "done");
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "imAnswered"), 0);
  }
}

TEST_F(AccountSessionTest, AReplyAfterItsOwnerIsGoneChangesNothing) {
  auto owner = std::make_shared<int>(0);
  AccountSession::Steps road = recorded();
  road.owner = std::weak_ptr<void>(owner);
  ASSERT_FALSE(AccountSession::logIn("13800000000", "demo1234", Origin::SilentRelogin, std::move(road)));
  owner.reset();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() == 1; }));
  ASSERT_TRUE(harness->runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
  base::RunLoop::main().runPending();
  EXPECT_EQ(steps, (std::vector<std::string>{"sending"}));
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
}

}  // namespace
}  // namespace login_test
