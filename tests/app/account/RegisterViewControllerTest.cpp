/*
 * Drives the registration form, and the recovery form, identity choice and terms page around it,
 * through the app harness against a fake server, and checks both what the user sees and what the
 * server receives. A test sets the reply of a route, hosts a screen, fills fields by position,
 * taps by title and then waits for a request or an alert before it compares. Requests and
 * analytics events add up during a test, so loops compare with counts taken before each round, and
 * they dismiss the alert before the next one. RegistrationFlowTest starts at the log-in screen
 * instead and follows a new account to its profile.
 */
#include <memory>

#include "Account/AccountKeys.h"
#include "Account/ChooseIdenViewController.h"
#include "Account/ClinicInfo.h"
#include "Account/FindPwdController.h"
#include "Account/RegisterViewController.h"
#include "Account/ServiceTermsViewController.h"
#include "Account/SmsCodeSender.h"
#include "AccountFixture.h"
#include "Mine/ProfileViewController.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSessionManager.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/Push.h"
#include "support/BlankTexts.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/WebView.h"

namespace account_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The default "2" is the iden the flow test expects from the doctor's button; the student's is
// "1".
std::shared_ptr<RegisterViewController> newRegister(const std::string& type = "2") {
  return AllocDeallocViewController::create<RegisterViewController>(type);
}

// The registration's fields: the phone, the SMS code, the password.
void fillRegister(testing_support::AppHarness& harness, const std::string& phone, const std::string& code,
                  const std::string& password) {
  // The fields go phone, code, password, while the validation rows list phone, password, code, so
  // that test has to pass its members by name.
  ASSERT_TRUE(harness.fillField(0, phone)) << harness.lastError();
  ASSERT_TRUE(harness.fillField(1, code)) << harness.lastError();
  ASSERT_TRUE(harness.fillField(2, password)) << harness.lastError();
}

// The SMS-code button while it can be touched.
std::shared_ptr<ui::Button> codeButton(const testing_support::AppHarness& harness) {
  // The lookup goes by title, which changes during the countdown, so tests fetch the button before
  // they tap it and keep the pointer. With no match the cast gives null.
  return std::dynamic_pointer_cast<ui::Button>(harness.find("获取验证码"));
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// One tap shows one message, that of the first check to fail. With all three fields empty it is
// the phone that is asked for, not the password or the code.
TEST_F(AccountTest, RegistrationChecksPhonePasswordAndCodeInOrderBeforeSending) {
  struct Case {
    std::string phone, password, code, shown;  // shown "" : the request goes out
  };
  // The phone rows try ten and twelve digits, and a blank with ten digits, which is eleven
  // characters long until it is trimmed. The password rows try 5 and 17 characters, just outside
  // the range, and texts of a fitting length with an underscore, blanks or Chinese characters in
  // them. A code made of blanks alone, the ideographic space included, counts as missing.
  const Case cases[] = {
      {"", "abc123", "123456", "请输入手机号码"},
      {"", "", "", "请输入手机号码"},
      {"23800000000", "abc123", "123456", "请输入正确手机号"},
      {"1380000000", "abc123", "123456", "请输入正确手机号"},
      {"138000000000", "abc123", "123456", "请输入正确手机号"},
      {" 1380000000", "abc123", "123456", "请输入正确手机号"},
      // Eleven characters, the first "1", are no phone unless they are digits: a letter, spaces
      // inside, a full-width letter, five emoji of two UTF-16 units each.
      {"1380000000a", "abc123", "123456", "请输入正确手机号"},
      {"138 000 000", "abcdefgh12345678", "123456", "请输入正确手机号"},
      {"1３８０００００００ａ", "abc123", "123456", "请输入正确手机号"},
      {"1\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", "abc123", "123456", "请输入正确手机号"},
      {"13800000000", "", "123456", "请输入密码"},
      {"13800000000", "abc12", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "abcdefgh12345678X", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "abc_123", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "abc 123", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "      ", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "密码密码密码", "123456", "请输入6~16位字母、数字密码"},
      {"13800000000", "abc123", "", "请输入验证码"},
      {"13800000000", "abc123", " \u3000", "请输入验证码"},
      // Accepted: 6 and 16 characters.
      {"13800000000", "abc123", "123456", ""},
      {"13800000000", "abcdefgh12345678", "123456", ""},
  };
  // The refusal keeps the form on screen after an accepted row, so the same screen serves the
  // whole table. A success would go on to the log-in.
  server.on(kRegisterRoute, FakeReply::json({{"code", 5}, {"msg", "验证码错误"}}));
  auto screen = hostScreen(newRegister());
  for (const auto& c : cases) {
    SCOPED_TRACE("phone '" + c.phone + "' password '" + c.password + "' code '" + c.code + "'");
    const auto before = server.requestsTo(kRegisterRoute).size();
    fillRegister(*harness, c.phone, c.code, c.password);
    ASSERT_TRUE(harness->tap("注册")) << harness->lastError();
    if (c.shown.empty()) {
      ASSERT_TRUE(waitForRequests(kRegisterRoute, before + 1));
      ASSERT_TRUE(waitForAlert());
      EXPECT_EQ(server.requestsTo(kRegisterRoute).back().param("phone"), c.phone);
      EXPECT_EQ(alertMessage(), "验证码错误");
    } else {
      // A local refusal has its alert up as soon as the tap returns, so nothing is waited for, and
      // the request count has to stay as it was.
      EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
      EXPECT_EQ(server.requestsTo(kRegisterRoute).size(), before);
    }
    EXPECT_TRUE(overlayGone(screen));
    dismissAlert();
  }
}

// A phone and a code are what they are without the blanks a keyboard or a paste left around
// them, and typed in full width as their ASCII digits: the code button, the registration and the
// recovery check and send them so, signed so.
// A password is a secret and goes as typed.
TEST_F(AccountTest, ThePhoneAndTheCodeOfTheAccountFormsGoWithoutTheBlanksAroundThem) {
  // All three routes refuse. For the code route this matters most: a success would start the
  // countdown and disable the button, and the next text could not be tried.
  server.on(kSendCodeRoute, FakeReply::json({{"code", 3}, {"msg", "发送太频繁"}}));
  server.on(kRegisterRoute, FakeReply::json({{"code", 5}, {"msg", "验证码错误"}}));
  server.on(kBackPwdRoute, FakeReply::json({{"code", 4}, {"msg", "验证码已过期"}}));
  // The loop counts over phones and uses the same index for codes, so keyTexts has to give at
  // least as many texts for the code as for the phone.
  const auto phones = testing_support::keyTexts("13800000000");
  const auto codes = testing_support::keyTexts("123456");
  // The two forms sign different texts: the registration signs the eleven digits of the phone, the
  // recovery signs the phone with one more "0" behind it, twelve digits.
  const struct {
    std::shared_ptr<BasicViewController> screen;
    const char *send, *route, *password, *signedText;  // signedText: what its sign is made of
  } forms[] = {
      {newRegister(), "注册", kRegisterRoute, "password", "13800000000"},
      {AllocDeallocViewController::create<FindPwdController>(), "重置密码", kBackPwdRoute, "newpwd", "138000000000"},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.send);
    hostScreen(form.screen);
    for (std::size_t i = 0; i < phones.size(); ++i) {
      SCOPED_TRACE(phones[i] + " / " + codes[i]);
      fillRegister(*harness, phones[i], codes[i], "Abc123");
      const auto asked = server.requestsTo(kSendCodeRoute).size();
      ASSERT_TRUE(harness->tap("获取验证码")) << harness->lastError();
      ASSERT_TRUE(waitForRequests(kSendCodeRoute, asked + 1));
      EXPECT_EQ(server.requestsTo(kSendCodeRoute).back().param("phone"), "13800000000");
      EXPECT_EQ(server.requestsTo(kSendCodeRoute).back().param("sign"), phoneSign("13800000000"));
      ASSERT_TRUE(waitForAlert());
      dismissAlert();

      const auto sent = server.requestsTo(form.route).size();
      ASSERT_TRUE(harness->tap(form.send)) << harness->lastError();
      ASSERT_TRUE(waitForRequests(form.route, sent + 1));
      const auto request = server.requestsTo(form.route).back();
      EXPECT_EQ(request.param("phone"), "13800000000");
      EXPECT_EQ(request.param("code"), "123456");
      EXPECT_EQ(request.param("sign"), phoneSign(form.signedText));
      // The mixed case has to survive: the password is compared after decryption with exactly what
      // was typed.
      EXPECT_EQ(decrypt(request.param(form.password)), "Abc123");
      ASSERT_TRUE(waitForAlert());
      EXPECT_TRUE(overlayGone(form.screen));
      dismissAlert();
    }
  }
}

TEST_F(AccountClockTest, TheCodeButtonAsksForARegistrationCodeAndCountsSixtySecondsDown) {
  auto screen = hostScreen(newRegister());
  // Fetched while the title still matches; the later checks go through this pointer.
  auto button = codeButton(*harness);
  ASSERT_TRUE(button);
  ASSERT_TRUE(harness->fillField(0, "13912345678"));
  ASSERT_TRUE(harness->tap("获取验证码"));
  // The tap itself disables the button, before a reply is there, so a second tap cannot ask for
  // another code meanwhile.
  EXPECT_FALSE(button->isEnabled()) << "disabled while waiting for the reply";
  ASSERT_TRUE(waitForAlert());

  auto request = server.requestsTo(kSendCodeRoute).back();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.param("phone"), "13912345678");
  EXPECT_EQ(request.param("from"), "regis");
  EXPECT_EQ(request.param("sign"), phoneSign("13912345678"));
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", sentText("13912345678")}));
  dismissAlert();

  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->currentTitle(), "重新发送(60)");
  EXPECT_EQ(button->backgroundImageForState(ui::Control::Disabled), ui::Image::named("codeBtngray"));
  // The count shows 60 at once and loses one per second: 59 after the first step, 1 after the
  // 59th. The button stays disabled through all of them, and the 60th step, below, frees it.
  for (int left = 59; left >= 1; --left) {
    harness->advance(1);
    ASSERT_EQ(button->currentTitle(), "重新发送(" + std::to_string(left) + ")");
    ASSERT_FALSE(button->isEnabled());
  }
  EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(210, 210, 210));
  // A tap on the disabled button should do nothing, so its result is not checked. Running the
  // pending work gives a stray request the chance to go out, and the count of one request further
  // down would show it.
  harness->tap(button);
  base::RunLoop::main().runPending();
  harness->advance(1);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->titleForState(ui::Control::Disabled), "获取验证码") << "the disabled title is cleared";
  EXPECT_EQ(button->currentTitle(), "获取验证码");
  harness->advance(5);
  EXPECT_EQ(button->currentTitle(), "获取验证码") << "the countdown has ended";
  EXPECT_EQ(server.requestsTo(kSendCodeRoute).size(), 1u);

  // The button works again after a full countdown: a second request goes out and the count
  // restarts at 60.
  ASSERT_TRUE(harness->tap(button));
  ASSERT_TRUE(waitForRequests(kSendCodeRoute, 2));
  ASSERT_TRUE(waitForAlert());
  dismissAlert();
  EXPECT_EQ(button->currentTitle(), "重新发送(60)");
}

TEST_F(AccountTest, AnUnsentOrRefusedCodeLeavesTheButtonReady) {
  hostScreen(newRegister());
  auto button = codeButton(*harness);
  ASSERT_TRUE(button);
  struct Case {
    std::string phone;
    std::optional<Value> reply;  // nothing: the server is unreachable
    std::string shown;
  };
  // The first two phones fail the local check, so they need no reply and send nothing; the other
  // four rows make the 4 requests counted after the loop. A code sent as the text "1" is a refusal
  // like a number and shows its msg. A reply without a code, or one that is an array, is reported
  // as bad data.
  const Case cases[] = {
      {"", std::nullopt, "请输入手机号"},
      {"2391234567", std::nullopt, "请输入正确手机号"},
      {"13912345678", Value{{"code", 3}, {"msg", "该手机号已注册"}}, "该手机号已注册"},
      {"13912345678", Value{{"code", "1"}, {"msg", "发送太频繁"}}, "发送太频繁"},
      {"13912345678", Value{{"msg", "ok"}}, "服务器返回数据异常，请稍后重试"},
      {"13912345678", Value::array(), "服务器返回数据异常，请稍后重试"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone + " " + c.shown);
    if (c.reply) server.on(kSendCodeRoute, FakeReply::json(*c.reply));
    ASSERT_TRUE(harness->fillField(0, c.phone));
    ASSERT_TRUE(harness->tap(button));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertMessage(), c.shown);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码") << "no countdown";
    dismissAlert();
  }
  EXPECT_EQ(server.requestsTo(kSendCodeRoute).size(), 4u);

  // Stopped last, because the rows above need the server. The form has to treat a lost connection
  // like a refusal and leave the button enabled.
  server.stop();
  ASSERT_TRUE(harness->fillField(0, "13912345678"));
  ASSERT_TRUE(harness->tap(button));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(AccountClockTest, LeavingTheScreenMidCountStopsTheCountdownAndFreesTheScreen) {
  // The log-in screen lies underneath so that there is something to go back to.
  auto login = std::make_shared<LoginViewController>();
  harness->host(ZVNavigationController::create(login));
  // The session client runs a reachability monitor of its own from its first use on.
  ApiSessionManager::manager();
  // Taken after the call above, so the monitor is part of the baseline and the comparison at the
  // end sees just what the registration screen added.
  const auto timersBefore = base::RunLoop::main().timerCount();
  // Weak pointers, so the test does not keep alive what it expects to be freed. The one strong
  // pointer ends with the inner block, and from then on the navigation stack has to hold the
  // screen.
  std::weak_ptr<RegisterViewController> weak;
  std::weak_ptr<ui::Button> button;
  {
    auto screen = newRegister();
    weak = screen;
    login->navigationController()->pushViewController(screen, true);
    finishTransition();
    ASSERT_TRUE(harness->fillField(0, "13912345678"));
    button = codeButton(*harness);
    ASSERT_TRUE(harness->tap("获取验证码"));
  }
  ASSERT_TRUE(waitForAlert());
  dismissAlert();
  harness->advance(5);
  // Five of the sixty seconds are gone: 60 - 5 = 55.
  EXPECT_EQ(button.lock()->currentTitle(), "重新发送(55)");
  EXPECT_GT(base::RunLoop::main().timerCount(), timersBefore);

  ASSERT_TRUE(harness->back()) << harness->lastError();
  finishTransition();
  // Work still queued may hold the screen, so it is run before the weak pointer is checked.
  base::RunLoop::main().runPending();
  EXPECT_TRUE(weak.expired()) << "nothing holds the screen once it is popped";
  EXPECT_EQ(base::RunLoop::main().timerCount(), timersBefore) << "no countdown left running";
  // Longer than the 55 seconds that were left, so a countdown still alive would fire in this time,
  // after its screen is gone.
  harness->advance(60);
  EXPECT_EQ(harness->navigationStack().size(), 1u);

  // A new registration screen starts with a ready button.
  auto again = newRegister();
  login->navigationController()->pushViewController(again, true);
  finishTransition();
  EXPECT_TRUE(codeButton(*harness)) << "ready, titled 获取验证码";
}

// From the log-in screen through the identity choice to the profile at the window's root.
class RegistrationFlowTest : public AccountTest {
 protected:
  // Prepares what a successful run needs: an IM account whose password "im-new" matches the
  // huanxin_password in the log-in reply, and a registration ID that the log-in should send as
  // reg_id. isTourist is set so that the test can see the log-in clear it. A failed ASSERT here
  // skips the test body.
  void SetUp() override {
    ASSERT_FALSE(hub->createAccount("im_20001", "im-new").has_value());
    auto data = login_test::doctorData("20001", "im_20001");
    data["huanxin_password"] = "im-new";
    data["phone"] = "13912345678";
    data["realname"] = "";
    answerLogin({{"code", 0}, {"msg", "登录成功"}, {"data", data}});
    base::UserDefaults::standard().setObject(Value("reg-7"), "PushRegistrationID");
    base::UserDefaults::standard().setBool(true, "isTourist");
  }

  // Walks from the log-in screen over the identity choice to the form. The tap on the identity is
  // repeated until it succeeds, since that screen may still be on its way in. Input is ignored
  // during a transition, so the form is handed out after that has ended. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value; the result is null if
  // another screen is on top.
  std::shared_ptr<RegisterViewController> openRegistration(const char* identity) {
    openLogin();
    EXPECT_TRUE(harness->tap("注册")) << harness->lastError();
    EXPECT_TRUE(harness->runUntil([&] { return harness->tap(identity); })) << harness->lastError();
    EXPECT_TRUE(harness->runUntil([&] {
      return std::dynamic_pointer_cast<RegisterViewController>(harness->topViewController()) != nullptr;
    }));
    EXPECT_TRUE(harness->runUntil([] { return !ui::Application::shared().isIgnoringInteractionEvents(); }));
    return std::dynamic_pointer_cast<RegisterViewController>(harness->topViewController());
  }

  // Gives null until the profile is the first screen of a navigation controller at the root, so it
  // can be polled while the root is being replaced.
  std::shared_ptr<ProfileViewController> profileAtRoot() const {
    auto navigation = std::dynamic_pointer_cast<ZVNavigationController>(root());
    if (!navigation || navigation->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<ProfileViewController>(navigation->viewControllers().front());
  }
};

TEST_F(RegistrationFlowTest, ANewDoctorOrStudentIsRegisteredLoggedInAndLandsOnTheProfile) {
  struct Case {
    const char* button;
    std::string iden, event;
  };
  for (const Case& c : {Case{"我是医生", "2", "Medic"}, Case{"我是医学生", "1", "medico"}}) {
    SCOPED_TRACE(c.button);
    // The first round ends logged in to IM, so the second has to log off before it starts from the
    // log-in screen.
    if (client->isLoggedIn()) logOffIm();
    const auto registers = server.requestsTo(kRegisterRoute).size();
    const auto logins = server.requestsTo(login_test::kLoginRoute).size();
    const auto events = services::Analytics::shared()->events().size();
    auto screen = openRegistration(c.button);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "注册");
    EXPECT_TRUE(harness->textField(2)->isSecureTextEntry());
    fillRegister(*harness, "13912345678", "123456", "newPass99");
    ASSERT_TRUE(harness->tap("注册"));
    // Checked right after the tap, while the registration is still under way: one progress
    // overlay, not two.
    EXPECT_EQ(ui::ProgressHUD::allHUDsForView(screen->view()).size(), 1u);
    ASSERT_TRUE(harness->runUntil([&] { return profileAtRoot() != nullptr; }));

    auto registration = server.requestsTo(kRegisterRoute);
    ASSERT_EQ(registration.size(), registers + 1);
    const auto& sent = registration.back();
    EXPECT_EQ(sent.method, "POST");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.form) names.push_back(name);
    // The list is compared in order, so a renamed, added or moved form field fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"command", "phone", "password", "code", "iden", "sign"}));
    EXPECT_EQ(sent.param("phone"), "13912345678");
    EXPECT_EQ(decrypt(sent.param("password")), "newPass99");
    EXPECT_EQ(sent.param("code"), "123456");
    EXPECT_EQ(sent.param("iden"), c.iden);
    EXPECT_EQ(sent.param("sign"), phoneSign("13912345678"));

    // Nothing is typed or tapped for this: after the registration the app logs in by itself, with
    // the same phone and password.
    auto login = server.requestsTo(login_test::kLoginRoute);
    ASSERT_EQ(login.size(), logins + 1);
    EXPECT_EQ(login.back().param("phone"), "13912345678");
    EXPECT_EQ(decrypt(login.back().param("password")), "newPass99");
    EXPECT_EQ(login.back().param("reg_id"), "reg-7");
    EXPECT_EQ(login.back().param("sign"), phoneSign("13912345678"));

    auto profile = profileAtRoot();
    EXPECT_EQ(profile->flag(), "register");
    EXPECT_EQ(profile->title(), "个人信息");
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "注册成功"}));

    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "20001");
    EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13912345678");
    EXPECT_EQ(LogoutInfo::logoutInfo().password, "newPass99");
    auto& defaults = base::UserDefaults::standard();
    EXPECT_TRUE(defaults.boolForKey("loginState"));
    EXPECT_EQ(defaults.stringForKey("phone"), "13912345678");
    EXPECT_TRUE(defaults.objectForKey("pwd").is_null()) << "no password in clear text";
    EXPECT_EQ(base::SecureStore::shared().get(std::string(AccountKeys::kPassword)), "newPass99");
    EXPECT_TRUE(defaults.objectForKey("isTourist").is_null());
    EXPECT_TRUE(hub->isLoggedIn("im_20001"));
    EXPECT_TRUE(client->isAutoLoginEnabled());
    // The push alias may be set after the profile appears, so it is waited for before the tags are
    // read.
    ASSERT_TRUE(harness->runUntil([&] { return services::Push::shared()->alias() == "20001"; }));
    EXPECT_EQ(services::Push::shared()->tags(), (std::set<std::string>{"20001"}));
    auto reported = services::Analytics::shared()->events();
    // Drops the events of earlier rounds. Otherwise the "register1" of the doctor's round would
    // satisfy the check in the student's.
    reported.erase(reported.begin(), reported.begin() + static_cast<std::ptrdiff_t>(events));
    EXPECT_TRUE(contains(reported, c.event));
    EXPECT_TRUE(contains(reported, "register1"));
    dismissAlert();
    base::UserDefaults::standard().removeObjectForKey("register");
  }
}

TEST_F(RegistrationFlowTest, LeavingTheProfileAfterRegistrationOpensTheTabShellOnMine) {
  auto screen = openRegistration("我是医生");
  fillRegister(*harness, "13912345678", "123456", "newPass99");
  ASSERT_TRUE(harness->tap("注册"));
  ASSERT_TRUE(harness->runUntil([&] { return profileAtRoot() != nullptr; }));
  dismissAlert();
  ASSERT_TRUE(harness->back()) << harness->lastError();
  auto shell = std::dynamic_pointer_cast<ZVTabBarController>(root());
  ASSERT_TRUE(shell);
  // The index counts from 0, so this is the fourth tab. It is polled because the selection may
  // follow the change of the root.
  ASSERT_TRUE(harness->runUntil([&] { return shell->selectedIndex() == 3; }));
}

TEST_F(RegistrationFlowTest, RefusalsAndFailuresKeepTheScreenWithTheFieldsAsTyped) {
  struct Case {
    std::string what;
    std::optional<Value> registerReply, loginReply;  // nothing: the route cannot be reached
    std::string shown;                                // "" : no alert
  };
  // The first three rows stop at the registration and need no log-in reply. The last two pass it,
  // for which a bare code 0 is enough, and fail at the log-in. A refusal without msg ends without
  // an alert, while a reply without code is reported as bad data.
  const Case cases[] = {
      {"register refused", Value{{"code", 2}, {"msg", "验证码错误"}}, std::nullopt, "验证码错误"},
      {"register refused without msg", Value{{"code", 2}}, std::nullopt, ""},
      {"register reply without code", Value{{"msg", "?"}}, std::nullopt, "服务器返回数据异常，请稍后重试"},
      {"log-in refused", Value{{"code", 0}}, Value{{"code", 1}, {"msg", "账号被冻结"}}, "账号被冻结"},
      {"log-in without doctor", Value{{"code", 0}}, Value{{"code", 0}}, "登陆失败,请重新登陆"},
  };
  auto screen = openRegistration("我是医生");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row has a registerReply, so it is read without a test; loginReply is set just where the
    // log-in is reached.
    server.on(kRegisterRoute, FakeReply::json(*c.registerReply));
    if (c.loginReply) answerLogin(*c.loginReply);
    const auto before = server.requestCount();
    fillRegister(*harness, "13912345678", "123456", "newPass99");
    ASSERT_TRUE(harness->tap("注册"));
    ASSERT_TRUE(harness->runUntil([&] { return server.requestCount() > before; }));
    // The end of the overlay marks the end of the attempt. Without this wait the check for no
    // alert could pass simply because it came too early.
    ASSERT_TRUE(overlayGone(screen));
    if (c.shown.empty()) {
      EXPECT_TRUE(harness->alerts().empty());
    } else {
      ASSERT_TRUE(waitForAlert());
      EXPECT_EQ(alertMessage(), c.shown);
      dismissAlert();
    }
    // The same screen serves all rows, so it has to stay on top and usable after each failure.
    EXPECT_EQ(harness->topViewController(), screen);
    EXPECT_EQ(harness->textField(0)->text(), "13912345678");
  }
}

TEST_F(RegistrationFlowTest, AnUnreachableServerAndAFailedImLogInAreReported) {
  auto screen = openRegistration("我是医生");
  // The IM account does not know this password: the log-in of the new account fails there.
  auto data = login_test::doctorData("20001", "im_20001");
  // SetUp created the IM account with "im-new". The server's log-in therefore succeeds and the
  // doctor's record is saved, and then the IM log-in fails, which is why the pid is still expected
  // afterwards.
  data["huanxin_password"] = "wrong";
  answerLogin({{"code", 0}, {"data", data}});
  fillRegister(*harness, "13912345678", "123456", "newPass99");
  ASSERT_TRUE(harness->tap("注册"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "登陆失败,请重新登陆");
  EXPECT_TRUE(overlayGone(screen));
  EXPECT_EQ(harness->topViewController(), screen);
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "20001") << "the account exists and its records are kept";
  dismissAlert();

  server.stop();
  // The fields are not filled again: the form kept them after the failed log-in, so this tap
  // passes the local checks and reaches the network.
  ASSERT_TRUE(harness->tap("注册"));
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_TRUE(overlayGone(screen));
}

TEST_F(AccountTest, TheIdentityChoiceKeepsItsLastSelectionAndPushesANewScreenEachTime) {
  auto choose = hostScreen(AllocDeallocViewController::create<ChooseIdenViewController>());
  EXPECT_EQ(choose->title(), "请选择您的身份类型");
  // These pointers are kept through both pushes, so the selection is read from the same buttons
  // after coming back.
  auto doctorButton = std::dynamic_pointer_cast<ui::Button>(harness->find("我是医生"));
  auto studentButton = std::dynamic_pointer_cast<ui::Button>(harness->find("我是医学生"));
  ASSERT_TRUE(doctorButton && studentButton);
  EXPECT_FALSE(doctorButton->isSelected());
  EXPECT_FALSE(studentButton->isSelected());
  ASSERT_TRUE(harness->tap("我是医学生"));
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  auto first = harness->navigationStack().back();
  // Going back is retried until it is accepted, as the push may still be running.
  ASSERT_TRUE(harness->runUntil([&] { return harness->back(); }));
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 1; }));
  EXPECT_TRUE(studentButton->isSelected());

  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("我是医生"); }));
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  // first still holds the earlier screen, so a new one cannot be given its address, and unequal
  // pointers do mean a new object.
  EXPECT_NE(harness->navigationStack().back(), first);
  EXPECT_TRUE(doctorButton->isSelected());
  EXPECT_FALSE(studentButton->isSelected());
  ASSERT_TRUE(std::dynamic_pointer_cast<RegisterViewController>(harness->navigationStack().back()));
  // The new registration registers a doctor.
  ASSERT_TRUE(harness->runUntil([&] { return harness->fillField(0, "13912345678"); }));
  // Fills the phone a second time. The polled fill above served to wait until the pushed form
  // takes input.
  fillRegister(*harness, "13912345678", "123456", "newPass99");
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("注册"); })) << harness->lastError();
  ASSERT_TRUE(waitForRequests(kRegisterRoute, 1));
  // The student was chosen first, so "2" shows that the new form took the later choice.
  EXPECT_EQ(server.requestsTo(kRegisterRoute).back().param("iden"), "2");
}

TEST_F(AccountTest, TheTermsLinkOpensTheTermsPageOfTheApiServer) {
  // Set before the tap, because the terms page starts loading when it opens.
  server.on("club/register.html", FakeReply::text("<html><body>条款</body></html>"));
  hostScreen(newRegister());
  ASSERT_TRUE(harness->tap("服务条款"));
  ASSERT_TRUE(harness->runUntil([&] {
    return std::dynamic_pointer_cast<ServiceTermsViewController>(harness->topViewController()) != nullptr;
  }));
  auto terms = std::dynamic_pointer_cast<ServiceTermsViewController>(harness->topViewController());
  EXPECT_EQ(terms->title(), "服务条款");
  auto page = harness->find<ui::WebView>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->request());
  EXPECT_EQ(page->request()->url, server.baseURL() + "club/register.html");
  ASSERT_TRUE(harness->runUntil([&] { return !page->isLoading(); }));
  // Tag 501 is the view the next test waits for when loading fails; after a good load it must be
  // absent.
  EXPECT_FALSE(terms->view()->viewWithTag(501));
}

TEST_F(AccountTest, ATermsPageThatCannotBeLoadedIsCoveredByTheNetworkPlaceholder) {
  // Stopped before the screen is made, so already the first load fails.
  server.stop();
  auto terms = hostScreen(AllocDeallocViewController::create<ServiceTermsViewController>());
  ASSERT_TRUE(harness->runUntil([&] { return terms->view()->viewWithTag(501) != nullptr; }));
}

}  // namespace
}  // namespace account_test

namespace account_test {
namespace {

// Runs both forms at both heights. At 480 the keyboard hides the navigation bar and moves the view
// to y 0; at 568 neither may change.
TEST_F(AccountTest, OnA480PointScreenTheRegistrationAndRecoveryFormsMoveUpForTheKeyboard) {
  for (const double height : {480.0, 568.0}) {
    SCOPED_TRACE(height);
    // Set before a form is hosted, so the form is laid out for this height.
    ui::Screen::main().setSize({320, height});
    for (bool registration : {true, false}) {
      std::shared_ptr<BasicViewController> screen;
      if (registration) {
        screen = hostScreen(newRegister());
      } else {
        screen = hostScreen(AllocDeallocViewController::create<FindPwdController>());
      }
      auto navigation = screen->navigationController();
      // Kept from before the keyboard shows, as the frame a 568 point screen must have throughout.
      const auto before = screen->view()->frame();
      ui::Keyboard::show();
      EXPECT_EQ(navigation->isNavigationBarHidden(), height == 480);
      EXPECT_EQ(screen->view()->frame().origin.y, height == 480 ? 0 : before.origin.y);
      ui::Keyboard::hide();
      EXPECT_FALSE(navigation->isNavigationBarHidden());
      // At 480 the form sets a frame of its own when the keyboard goes: y 64 and height 480 - 64 =
      // 416. At 568 the old frame is expected unchanged.
      const ui::Rect expected = height == 480 ? ui::Rect{0, 64, 320, height - 64} : before;
      EXPECT_EQ(screen->view()->frame(), expected);
      // The keyboard is shared by the rounds, so it is reset before the next form is hosted.
      ui::Keyboard::reset();
    }
  }
}

}  // namespace
}  // namespace account_test
