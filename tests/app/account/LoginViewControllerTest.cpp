
/*
 * Drives the log-in screen through a UI harness against a fake server, from the typed fields to
 * the request, the stored records, the IM sign-in and the tab shell as the new root. A test sets
 * the server's reply before the tap, because the tap starts the request, and then runs the main
 * loop until a request, an alert or the shell appears. Where one screen serves several rounds, the
 * alert is pressed away before the next tap. Requests and analytics events pile up, so rounds
 * compare them with a count taken beforehand.
 */
#include <algorithm>
#include <memory>

#include "Account/ChooseIdenViewController.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/FindPwdController.h"
#include "Account/LogoutInfo.h"
#include "LoginFixture.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ScreenMessage.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/Push.h"
#include "support/BlankTexts.h"
#include "support/DemoKey.h"
#include "support/ManualClockScope.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace login_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The result is an optional, and comparing an empty optional with a plain string is false, so a
// password that yields nothing fails the same check as a wrong one.
std::optional<std::string> decrypt(const std::string& base64) {
  return testing_support::decryptWithDemoKey(base64);
}

// The alert is read straight after the tap with no wait in between, so the refusal has to happen
// inside the tap and not in a later task.
TEST_F(LoginTest, BlankFieldsAreRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string phone, password, shown;
  };
  // Blanks and line breaks count as empty. The last case leaves both fields empty and expects the
  // phone's message, which fixes the order of the two checks.
  const Case cases[] = {
      {"", "demo1234", "请输入手机号/用户名"}, {"  \n ", "demo1234", "请输入手机号/用户名"},
      {"13800000000", "", "请输入密码"},       {"13800000000", " \t", "请输入密码"},
      {"", "", "请输入手机号/用户名"},
  };
  auto login = openLogin();
  for (const auto& c : cases) {
    SCOPED_TRACE("phone '" + c.phone + "', password '" + c.password + "'");
    harness->textField(0)->setText(c.phone);
    harness->textField(1)->setText(c.password);
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts().back()->buttonTitleAtIndex(0), "确定");
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(login->view()).empty());
    // The same screen serves all the rounds, and an alert left standing would break the next
    // round's count of one.
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
  // This counts requests to any route over all the rounds together, not just log-ins.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginTest, TheRequestCarriesThePhoneItsSignAndAPasswordTheServerCanDecrypt) {
  // An absent storedRegId means the key is not in the defaults at all, while a null Value is
  // stored under it; both must be sent as an empty reg_id. The phone member is what the typed text
  // has to become on its way out.
  struct Case {
    std::optional<Value> storedRegId;
    std::string typed, phone, expectedRegId;
  };
  // In the first case only the outer blanks go: " 138 0000 0000 " becomes "138 0000 0000", with
  // the inner ones kept.
  const Case cases[] = {
      {std::nullopt, " 138 0000 0000 ", "138 0000 0000", ""},
      {Value(nullptr), "lidoc", "lidoc", ""},
      {Value("1a0018970a8"), "13800000000", "13800000000", "1a0018970a8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto& defaults = base::UserDefaults::standard();
    // The key is cleared in each round so that a case without a stored identifier does not read
    // one left from before.
    defaults.removeObjectForKey("PushRegistrationID");
    if (c.storedRegId) defaults.setObject(*c.storedRegId, "PushRegistrationID");
    // The server keeps the requests of earlier rounds, so the wait below looks for growth past
    // this count, and back() is then this round's request.
    const auto before = server.requestsTo(kLoginRoute).size();
    openLogin();
    fill(c.typed, "demo1234");
    const auto events = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > before; }));
    EXPECT_TRUE(contains(eventsSince(events), "login"));

    auto request = server.requestsTo(kLoginRoute).back();
    EXPECT_EQ(request.method, "POST");
    std::vector<std::string> names;
    for (const auto& [name, value] : request.form) names.push_back(name);
    // Comparing the whole list fixes the order of the form fields and also fails on an extra or a
    // repeated one.
    EXPECT_EQ(names, (std::vector<std::string>{"command", "phone", "password", "reg_id", "sign"}));
    EXPECT_EQ(request.param("phone"), c.phone);
    EXPECT_EQ(request.param("reg_id"), c.expectedRegId);
    // The sign is the MD5 of the phone followed by the key, taken over the phone as sent. In the
    // first round a sign made from the typed text, with its outer blanks, would not match.
    EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(c.phone + ApiSign::apiKey()));
    EXPECT_EQ(decrypt(request.param("password")), "demo1234");
    // Some Base64 encoders break long output into lines; the value in the form must be one
    // unbroken line.
    EXPECT_EQ(request.param("password").find_first_of("\r\n"), std::string::npos);
    // The round goes on until the shell stands, so that the IM sign-in is over before logOffIm()
    // ends it for the next round.
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
    logOffIm();
  }
}

// The account is the phone without the blanks a keyboard or a paste left around it, its digits
// typed in full width as ASCII: it goes, is signed and is remembered so. The password is a secret whose every character may be meant.
TEST_F(LoginTest, APhoneWithBlanksAroundItLogsInAsThePhoneAndThePasswordGoesAsTyped) {
  // The texts are different ways of typing one phone number, so the expected values below are
  // constants and do not depend on the round.
  for (const std::string& typed : testing_support::keyTexts("13800000000")) {
    SCOPED_TRACE(typed);
    const auto before = server.requestsTo(kLoginRoute).size();
    openLogin();
    // The password has an ASCII blank in front and an ideographic space (U+3000) behind, both of
    // which trimming would remove. They must still be there after decryption.
    fill(typed, " demo1234\u3000");
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > before; }));
    const auto request = server.requestsTo(kLoginRoute).back();
    EXPECT_EQ(request.param("phone"), "13800000000");
    EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String("13800000000" + ApiSign::apiKey()));
    EXPECT_EQ(decrypt(request.param("password")), " demo1234\u3000");
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
    // The phone is kept in two places, the remembered log-in and the user defaults, and both must
    // hold the trimmed ASCII form.
    EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13800000000");
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("phone"), "13800000000");
    logOffIm();
  }
}

TEST_F(LoginTest, ASuccessfulLogInStoresTheDoctorSignsInToImAndInstallsTheTabShell) {
  // The remembered log-in of an earlier session keeps its avatar across the new log-in.
  LogoutInfo earlier;
  earlier.iconData = {1, 2, 3};
  // This phone differs from the one that logs in, so the checks below can tell a replaced phone
  // from a record that was never written again.
  earlier.phone = "13900000000";
  ASSERT_TRUE(earlier.saveLogoutInfo(earlier));
  // The visitor flag is set here so that its absence after the log-in shows it was removed.
  base::UserDefaults::standard().setBool(true, "isTourist");

  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录"));
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(login->view()).size(), 1u) << "the overlay stands while waiting";
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));

  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  // Both sides go through the same key-value conversion, so the stored doctor is compared in all
  // its converted fields with what the reply's data gives, without naming them one by one.
  EXPECT_EQ(base::kv::toValue(doctor), base::kv::toValue(base::kv::from<DoctorInfo>(doctorData())));
  EXPECT_EQ(doctor.huanxin_password, kImPassword);
  const ClinicInfo clinic = ClinicInfo::clinicInfo();
  // The five flags are compared as one tuple. Their alternating ones and zeros would expose a
  // field that took its neighbour's value.
  EXPECT_EQ(std::tie(clinic.dati, clinic.yuyue, clinic.phone, clinic.family, clinic.iszj),
            std::make_tuple(1, 0, 1, 0, 1));
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  EXPECT_EQ(remembered.phone, "13800000000");
  EXPECT_EQ(remembered.password, "demo1234");
  EXPECT_EQ(remembered.iconData, (base::Bytes{1, 2, 3}));

  auto& defaults = base::UserDefaults::standard();
  EXPECT_EQ(defaults.stringForKey("phone"), "13800000000");
  EXPECT_TRUE(defaults.objectForKey("pwd").is_null()) << "the password is no user default in clear text";
  EXPECT_EQ(base::SecureStore::shared().get("pwd"), "demo1234");
  EXPECT_TRUE(defaults.objectForKey("isTourist").is_null());

  EXPECT_TRUE(hub->isLoggedIn(kImUser));
  EXPECT_TRUE(client->isAutoLoginEnabled());
  EXPECT_TRUE(client->isAutoFetchBuddyList());
  // The push options may reach the hub after the shell is installed, so they are waited for.
  // has_value() stands first because the nickname can be read only once there is a value.
  ASSERT_TRUE(harness->runUntil([&] { return hub->pushOptions(kImUser).has_value() &&
                                             hub->pushOptions(kImUser)->nickname == "李医生"; }));
  EXPECT_EQ(hub->pushOptions(kImUser)->displayStyle, services::im::PushDisplayStyle::MessageContent);
  // The push alias and the single tag are both the doctor's pid, and they too may arrive after the
  // shell.
  ASSERT_TRUE(harness->runUntil([&] { return services::Push::shared()->alias() == "10086"; }));
  EXPECT_EQ(services::Push::shared()->tags(), (std::set<std::string>{"10086"}));
  EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
  EXPECT_FALSE(login->parentViewController()) << "the screen left its stack";
  EXPECT_NE(DoctorIdenTool::backIden(), DoctorIdenTool::kVisitor);
}

// The group request does not decide the log-in: the shell is installed although the server refuses
// the group.
TEST_F(LoginTest, ARefusedGroupRequestShowsItsMessageAndIsTriedAgainAtTheNextLogIn) {
  server.on(kGroupRoute, FakeReply::json({{"code", 3}, {"msg", "群组创建失败"}}));
  openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录"));
  // The wait asks for the shell and the alert together, so the test does not depend on which of
  // them comes first.
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() && !harness->alerts().empty(); }));
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "群组创建失败"}));
  // The key ends in the doctor's pid, so the flag belongs to one doctor. It stays false after a
  // refusal, which leaves the group still to be set up.
  EXPECT_FALSE(base::UserDefaults::standard().boolForKey("isInitDoctorGroup10086"));
}

TEST_F(LoginTest, AFailedGroupRequestShowsTheNetworkAlertOnlyWhenNoneStands) {
  for (const bool alertStanding : {false, true}) {
    SCOPED_TRACE(alertStanding ? "another alert stands" : "no alert stands");
    // The first round ends signed in to IM, and the second has to start signed out.
    if (client->isLoggedIn()) logOffIm();
    // The body claims success with code 0, but the HTTP status is 500, so the failure must be told
    // from the status.
    server.on(kGroupRoute, FakeReply::json({{"code", 0}}, 500));
    const auto before = server.requestsTo(kGroupRoute).size();
    openLogin();
    fill("13800000000", "demo1234");
    ASSERT_TRUE(harness->tap("登录"));
    // The other alert is put up right after the tap, so that it already stands when the group
    // request fails.
    if (alertStanding) ScreenMessage::showMessage("别的提示");
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() && server.requestsTo(kGroupRoute).size() > before; }));
    // With another alert standing, the expected outcome is that nothing new appears, and that
    // cannot be waited for directly. The test waits instead until no request runs and no upload is
    // being encoded, then runs the pending tasks, so a second alert would have had its chance to
    // show.
    ASSERT_TRUE(harness->runUntil([&] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
    // Both rounds expect exactly one alert: the network message when none stood, otherwise the one
    // that was there.
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts().front()->message(), alertStanding ? "别的提示" : "网络连接异常");
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey("isInitDoctorGroup10086"));
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

TEST_F(LoginTest, AFailedImLogInLeavesTheDoctorRecordedAndTheScreenUsable) {
  // The server accepts the doctor, but the IM password in its reply is wrong, so the failure comes
  // one step after the records are written.
  Value wrongImPassword = doctorData();
  wrongImPassword["huanxin_password"] = "not-the-im-password";
  answerLogin({{"code", 0}, {"data", wrongImPassword}});
  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "登陆失败,请重新登陆"}));
  EXPECT_TRUE(loadingGone(login));
  EXPECT_FALSE(shellIsRoot());
  // The records of the accepted reply stay in place here: pid, loginState and the remembered
  // password are all kept although IM refused. The modal log-in screen deletes the doctor in the
  // same case, so the two must not be given one shared clean-up.
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
  EXPECT_NE(DoctorIdenTool::backIden(), DoctorIdenTool::kVisitor);
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("loginState"));
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234");
  EXPECT_FALSE(client->isLoggedIn());

  ASSERT_TRUE(harness->pressAlertButton("确定"));
  // Only the reply changes. The fields still hold their text, so a second tap is enough for the
  // next try.
  answerLogin({{"code", 0}, {"data", doctorData()}});
  ASSERT_TRUE(harness->tap("登录"));
  EXPECT_TRUE(harness->runUntil([&] { return shellIsRoot(); })) << "the screen takes the next try";
}

TEST_F(LoginTest, ARefusalShowsTheServersMessageAndANetworkFailureItsOwn) {
  base::UserDefaults::standard().setBool(true, "isTourist");
  answerLogin({{"code", 1}, {"msg", "密码错误"}});
  auto login = openLogin();
  fill("13800000000", "wrong1");
  ASSERT_TRUE(harness->tap("登录"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "密码错误"}));
  EXPECT_TRUE(loadingGone(login));
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
  EXPECT_TRUE(base::UserDefaults::standard().objectForKey("isTourist").is_null()) << "a refusal ends the visit";
  ASSERT_TRUE(harness->pressAlertButton("确定"));

  // The refusal removed the flag, so it is set again; otherwise the network failure could not be
  // seen to keep it.
  base::UserDefaults::standard().setBool(true, "isTourist");
  // With the server stopped the request gets no reply at all, which takes the failure path instead
  // of the refusal path.
  server.stop();
  ASSERT_TRUE(harness->tap("登录"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "网络连接失败"}));
  EXPECT_TRUE(loadingGone(login));
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("isTourist")) << "a failure keeps it";
  EXPECT_FALSE(shellIsRoot());
}

TEST_F(LoginTest, BadRepliesShowTheFailureTextAndLeaveTheScreenUsable) {
  struct Case {
    std::string name;
    FakeReply reply;
    std::string shown;
  };
  // The cases fall into three groups. A zero code without a usable doctor or IM account gives the
  // log-in failure text. A reply without a readable code gives the bad-data text, even with a
  // complete doctor in it. A body that is no JSON, or a status of 500, counts as a network
  // failure.
  const Case cases[] = {
      {"no data", FakeReply::json({{"code", 0}, {"msg", "ok"}}), "登陆失败,请重新登陆"},
      {"data a text", FakeReply::json({{"code", 0}, {"data", "10086"}}), "登陆失败,请重新登陆"},
      {"data an array", FakeReply::json({{"code", 0}, {"data", Value::array()}}), "登陆失败,请重新登陆"},
      {"null data", FakeReply::json({{"code", 0}, {"data", nullptr}}), "登陆失败,请重新登陆"},
      {"an array", FakeReply::json(Value::array({1, 2})), "服务器返回数据异常，请稍后重试"},
      {"a doctor without code", FakeReply::json({{"msg", "ok"}, {"data", doctorData()}}),
       "服务器返回数据异常，请稍后重试"},
      {"a null code", FakeReply::json({{"code", nullptr}, {"data", doctorData()}}), "服务器返回数据异常，请稍后重试"},
      {"no IM account", FakeReply::json({{"code", 0}, {"data", {{"pid", "10086"}, {"realname", "李医生"}}}}),
       "登陆失败,请重新登陆"},
      {"no JSON", FakeReply::text("<html>502</html>"), "网络连接失败"},
      {"server error", FakeReply::json({{"code", 0}}, 500), "网络连接失败"},
  };
  auto login = openLogin();
  fill("13800000000", "demo1234");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kLoginRoute, c.reply);
    const auto before = server.requestsTo(kLoginRoute).size();
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(waitForAlert());
    // One tap sends exactly one request: a bad reply is not answered by a silent retry.
    EXPECT_EQ(server.requestsTo(kLoginRoute).size(), before + 1);
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
    EXPECT_TRUE(loadingGone(login));
    EXPECT_FALSE(shellIsRoot());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

// A code is acceptance only when it is zero: one that 32 bits would read as -1 or 0, or no
// integer type holds, is the server's refusal with its words, and a fraction is a bad reply.
TEST_F(LoginTest, ACodeOtherThanZeroOfAnySizeIsARefusalWithItsMessage) {
  // 4294967295 is 2^32 - 1 and reads as -1 in a signed 32-bit integer; 2147483648 is 2^31, one
  // above that type's largest value. 12345678901234567890 fits only an unsigned 64-bit integer,
  // and 99999999999999999999 does not fit even that. 0.5 and -0.9 would both become 0, and so
  // acceptance, if they were cut to an integer.
  const struct {
    const char* code;
    const char* shown;
  } cases[] = {
      {"4294967295", "账号已冻结"},
      {"2147483648", "账号已冻结"},
      {"12345678901234567890", "账号已冻结"},
      {"99999999999999999999", "账号已冻结"},
      {R"("4294967295")", "账号已冻结"},
      {"0.5", "服务器返回数据异常，请稍后重试"},
      {"-0.9", "服务器返回数据异常，请稍后重试"},
      {R"("0x0")", "服务器返回数据异常，请稍后重试"},
  };
  auto login = openLogin();
  fill("13800000000", "demo1234");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The case's text takes the place of the "@code" string, quotes included. So 0.5 goes out as a
    // bare number, and only the cases that bring their own quotes go out as strings.
    server.on(kLoginRoute,
              FakeReply::json({{"code", "@code"}, {"msg", "账号已冻结"}, {"data", doctorData()}}, "@code", c.code));
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
    EXPECT_TRUE(loadingGone(login));
    EXPECT_FALSE(shellIsRoot());
    // The reply carries a complete doctor, so an empty pid shows that the code was judged before
    // anything was stored.
    EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

// A number that cannot be read is no number: the doctor signs in as if it were missing, and
// nothing is thrown. One too small for a double is zero.
TEST_F(LoginTest, ANumberThatCannotBeReadIsNoNumberAndTheLogInGoesThrough) {
  // The count is taken before the rounds and compared after them, so tasks that threw earlier do
  // not matter here.
  const auto thrown = base::RunLoop::thrownTasks().count;
  // The largest double is about 1.8e308, so 1e309 overflows in either sign. NaN and the infinities
  // are not in the JSON grammar at all, yet the reply around them must still be accepted. 1e-400
  // lies below the smallest double, about 4.9e-324, and becomes zero.
  for (const char* number : {"1e309", "-1e309", "NaN", "Infinity", "-Infinity", "1e-400"}) {
    SCOPED_TRACE(number);
    Value data = doctorData();
    // The placeholder is a string in the Value and is swapped for the bare number in the reply's
    // text, because a Value could not carry 1e309 or NaN there unchanged.
    data["points"] = "@number";
    server.on(kLoginRoute, FakeReply::json({{"code", 0}, {"msg", "登录成功"}, {"data", data}}, "@number", number));
    auto login = openLogin();
    fill("13800000000", "demo1234");
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
    // Points are kept as text, which lets "" stand for a missing number and "0" for a real zero.
    EXPECT_EQ(DoctorInfo::doctorInfo().points, std::string(number) == "1e-400" ? "0" : "");
  }
  EXPECT_EQ(base::RunLoop::thrownTasks().count, thrown) << base::RunLoop::thrownTasks().lastWhat;
}

// An id is kept as the digits the server sent, however many: the files named after it are
// the doctor's own.
TEST_F(LoginTest, AnIdPast64BitsIsKeptAsTheDigitsTheServerSent) {
  Value data = doctorData();
  // The pid sent is above 18446744073709551615, the largest unsigned 64-bit integer. Read as a
  // double it would come back as 100000000000000000000, a different id.
  data["pid"] = "@pid";
  server.on(kLoginRoute,
            FakeReply::json({{"code", 0}, {"msg", "登录成功"}, {"data", data}}, "@pid", "99999999999999999999"));
  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "99999999999999999999");
}

TEST_F(LoginTest, AServerThatNeverAnswersEndsInTheFailureTextAfterTheTimeOut) {
  // The clock is declared first, so the screen and its request are made under it, and it is
  // destroyed after the login pointer is released.
  testing_support::ManualClockScope clock;
  FakeReply held = FakeReply::json({{"code", 0}, {"data", doctorData()}});
  // The reply is held for 30 seconds longer than the limit, so moving the clock to the limit
  // cannot deliver it.
  held.delay = ApiOperationManager::kTimeout + 30;
  server.on(kLoginRoute, held);
  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录"));
  // The clock is moved only after the server has the request; moved earlier, it could pass before
  // the wait for the reply began.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() == 1; }));
  clock.advance(ApiOperationManager::kTimeout - 1);
  base::RunLoop::main().runPending();
  EXPECT_TRUE(harness->alerts().empty()) << "still waiting for the reply";

  // This brings the total to (kTimeout - 1) + 1, exactly the limit.
  clock.advance(1);
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "网络连接失败"}));
  clock.advance(1);  // the overlay's fade
  EXPECT_TRUE(loadingGone(login));
  EXPECT_FALSE(shellIsRoot());
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
}

// Unlike a reply that is held back, this one keeps the connection busy, so a check for silence on
// the line would not end it.
TEST_F(LoginTest, AReplyTrickledAByteASecondEndsInTheFailureTextAtTheTimeOut) {
  testing_support::ManualClockScope clock;
  FakeReply trickle = FakeReply::json({{"code", 0}, {"data", doctorData()}});
  trickle.contentType = "application/json; charset=utf-8";
  trickle.dripInterval = 1;
  server.on(kLoginRoute, trickle);
  auto login = openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() == 1; }));

  clock.advance(ApiOperationManager::kTimeout - 1);
  base::RunLoop::main().runPending();
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_FALSE(ui::ProgressHUD::allHUDsForView(login->view()).empty()) << "still waiting for the reply";

  clock.advance(1);
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "网络连接失败"}));
  clock.advance(1);  // the overlay's fade
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(login->view()).empty());
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  // Field 1 is the password field. Filling it through the harness needs a screen that takes input
  // again, with the overlay and the alert both gone.
  EXPECT_TRUE(harness->fillField(1, "demo1234")) << "the screen takes touches again: " << harness->lastError();
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
  EXPECT_FALSE(shellIsRoot());
}

// The whole reply is received and parsed before the message is cut: the limit applies to the text
// shown, not to the size of the body.
TEST_F(LoginTest, ARefusalOfMegabytesShowsItsMessageCut) {
  const std::string huge = "密码错误" + std::string(12 * 1024 * 1024, '!');
  answerLogin({{"code", 1}, {"msg", huge}});
  openLogin();
  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  ASSERT_TRUE(waitForAlert());
  const std::string shown = alert()->second;
  EXPECT_TRUE(shown.starts_with("密码错误!!!"));
  EXPECT_TRUE(shown.ends_with("…"));
  // The limit counts UTF-16 units and not bytes. In UTF-8 the same text takes 4 × 3 bytes for the
  // ideographs, 495 for the marks and 3 for the ellipsis, 510 in all.
  EXPECT_EQ(base::text::utf16Length(shown), 500u);
}

TEST_F(LoginTest, APasswordTooLongForOneBlockIsRefusedOnTheScreen) {
  openLogin();
  // These are 118 one-byte characters, one byte more than the 117 that the modal screen's tests
  // send through.
  fill("13800000000", std::string(118, 'a'));
  ASSERT_TRUE(harness->tap("登录"));
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "密码过长"}));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginTest, AVisitorEntersTheTabShellWithoutAnAccount) {
  openLogin();
  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness->tap("随便看看")) << harness->lastError();
  // The shell is checked without running the loop, because entering as a visitor waits for no
  // reply.
  EXPECT_TRUE(shellIsRoot());
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("isTourist"));
  EXPECT_TRUE(contains(eventsSince(events), "visitor"));
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kVisitor);
  // Only the log-in route is checked, so requests that the shell's own tabs might make do not
  // disturb the test.
  EXPECT_TRUE(server.requestsTo(kLoginRoute).empty());
}

TEST_F(LoginTest, TheScreenShowsTheRememberedLogInAndOpensRecoveryAndRegistration) {
  LogoutInfo remembered;
  remembered.phone = "13800000000";
  remembered.password = "demo1234";
  // Two by two pixels of four bytes each make the 16 bytes. The picture is this small so that its
  // width of 2 identifies it in the avatar view.
  auto avatar = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 200));
  const std::string png = avatar->pngData();
  remembered.iconData.assign(png.begin(), png.end());
  // The record has to be saved before the screen opens, since the fields are expected to be filled
  // by the time openLogin() returns.
  ASSERT_TRUE(remembered.saveLogoutInfo(remembered));

  auto login = openLogin();
  EXPECT_EQ(harness->textField(0)->text(), "13800000000");
  EXPECT_EQ(harness->textField(1)->text(), "demo1234");
  EXPECT_TRUE(harness->textField(1)->isSecureTextEntry());
  EXPECT_EQ(harness->find<ui::ImageView>()->image()->size().width, 2);
  EXPECT_EQ(harness->find<ui::ImageView>()->cornerRadius(), 3.5);
  EXPECT_EQ(harness->find<ui::ImageView>()->borderWidth(), 3.5);
  EXPECT_TRUE(harness->find<ui::ImageView>()->clipsToBounds());

  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness->tap("忘记密码"));
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  auto findPwd = std::dynamic_pointer_cast<FindPwdController>(harness->navigationStack().back());
  ASSERT_TRUE(findPwd);
  recoverPassword("13911112222");
  EXPECT_EQ(harness->textField(0)->text(), "13911112222") << "the recovered phone comes back";

  // The tap is itself the condition and is tried again until it lands, because the screen may not
  // take touches while it is still coming back from recovery.
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("注册"); }));
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<ChooseIdenViewController>(harness->navigationStack().back()));
  const auto reported = eventsSince(events);
  EXPECT_TRUE(contains(reported, "ForgetPwd"));
  EXPECT_TRUE(contains(reported, "register"));
}

// The remembered avatar is decoded off the main thread for the 80-point view; bytes that
// are no picture leave the default avatar with one log line.
TEST_F(LoginTest, TheRememberedAvatarArrivesForItsViewAndABrokenOneKeepsTheDefault) {
  openLogin();  // decodes the screen's own small resource pictures, once for all
  struct Case {
    const char* what;
    std::string bytes;
    int pixelWidth;  // 0: the default avatar stays
    int logLines;
  };
  // 400 × 300 pixels of four bytes fill the 480,000-byte buffer, and the JPEG made from it is what
  // gets remembered.
  const std::string photo = ui::Image::withPixels(400, 300, std::vector<std::uint8_t>(400u * 300u * 4u, 90))->jpegData(0.8);
  // The picture is scaled to cover 160 × 160 pixels with its shape kept: the height goes from 300
  // to 160, and the width becomes 400 × 160 / 300 = 213.3, so 213.
  const Case cases[] = {
      {"a photo", photo, 213, 0},
      {"no picture", "not a picture", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogoutInfo remembered;
    remembered.phone = "13800000000";
    remembered.iconData.assign(c.bytes.begin(), c.bytes.end());
    ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
    // The counter is read after the first opening decoded the resource pictures, so any rise from
    // here on would be the avatar's own decoding on the main thread.
    const auto onMainThread = ui::codec::mainThreadDecodes();
    ::testing::internal::CaptureStderr();
    // Only this opening is captured, so the lines counted below belong to the remembered avatar
    // and not to the saving before it.
    openLogin();
    const std::string log = ::testing::internal::GetCapturedStderr();
    auto avatar = harness->find<ui::ImageView>();
    if (c.pixelWidth) {
      EXPECT_EQ(avatar->image()->pixelWidth(), c.pixelWidth) << "covering 160 × 160 pixels";
      EXPECT_EQ(avatar->image()->pixelHeight(), 160);
    } else {
      EXPECT_EQ(avatar->image(), ui::Image::named("icon_default"));
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.logLines) << log;
    EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);
  }
}

TEST_F(LoginTest, AFreshInstallShowsEmptyFieldsAndTheDefaultAvatar) {
  auto login = openLogin();
  EXPECT_TRUE(harness->textField(0)->text().empty());
  EXPECT_TRUE(harness->textField(1)->text().empty());
  // This compares with the picture held under that name, so the view must show that very object
  // and not a copy with equal pixels.
  EXPECT_EQ(harness->find<ui::ImageView>()->image(), ui::Image::named("icon_default"));
}

TEST_F(LoginTest, OnlyA480PointScreenMovesTheViewOutOfTheKeyboardsWay) {
  for (const double height : {480.0, 568.0}) {
    SCOPED_TRACE(height);
    // The size is set before the screen opens, so that the view is laid out for this height.
    ui::Screen::main().setSize({320, height});
    auto login = openLogin();
    auto navigation = login->navigationController();
    const auto before = login->view()->frame();
    ui::Keyboard::show();
    if (height == 480) {
      // On the 480-point screen the view's top goes to a fixed -60 and the navigation bar is
      // hidden with it; the 568-point screen changes neither.
      EXPECT_EQ(login->view()->frame().origin.y, -60);
      EXPECT_TRUE(navigation->isNavigationBarHidden());
    } else {
      EXPECT_EQ(login->view()->frame(), before);
      EXPECT_FALSE(navigation->isNavigationBarHidden());
    }
    ui::Keyboard::hide();
    if (height == 480) {
      // The restored frame is written out with its top at 64, and only the height is taken from
      // the frame before.
      EXPECT_EQ(login->view()->frame(), (ui::Rect{0, 64, 320, before.size.height}));
    } else {
      EXPECT_EQ(login->view()->frame(), before);
    }
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // The keyboard's state is reset so that the second height starts afresh.
    ui::Keyboard::reset();
  }
}

TEST_F(LoginTest, ATouchOnTheBackgroundEndsEditing) {
  auto login = openLogin();
  ASSERT_TRUE(harness->tap(harness->textField(0)));
  ASSERT_TRUE(harness->textField(0)->isFirstResponder());
  // The point lies close to the left edge, away from the fields. The first touch must be taken by
  // some view, or the test would prove nothing about the background.
  ASSERT_TRUE(harness->window()->sendTouch(ui::Touch::Phase::Began, {5, 500}));
  harness->window()->sendTouch(ui::Touch::Phase::Ended, {5, 500});
  EXPECT_FALSE(harness->textField(0)->isFirstResponder());
}

}  // namespace
}  // namespace login_test
