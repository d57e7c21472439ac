/*
 * Runs SilentRelogin against a fake log-in route and checks what it leaves behind: the root
 * screen, the alerts and the stored doctor, clinic, log-in and avatar records. The fixture
 * launches the application, stores a doctor and puts a plain screen at the window's root, so
 * comparing the root with that screen tells whether the shell was kept. Tests that expect a
 * request set the reply first, then start from the stored record through updateData() or from the
 * setters through autoLogin(), and pump the run loop until nothing is in flight. Table cases share
 * one install, so what one case changes has to be put back before the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Account/ClinicInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Account/PhotoZBar.h"
#include "Shell/SilentRelogin.h"
#include "ShellFixture.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "support/DemoKey.h"
#include "ui/AlertView.h"

namespace shell_test {
namespace {

constexpr const char* kPhone = "13800000000";
constexpr const char* kPassword = "demo1234";
constexpr const char* kUnreadable = "登录信息无法读取,请重新输入密码登录";

// An empty result compares unequal to every string, so a text that does not decrypt fails the
// check that uses it.
std::optional<std::string> decrypt(const std::string& base64) {
  return testing_support::decryptWithDemoKey(base64);
}

// Copies character by character, so raw bytes such as 0x89 can be compared with the stored icon
// data.
base::Bytes bytes(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

// The application runs with a signed-in doctor under a screen that stands for the tab
// shell; the re-login object is what the shell keeps.
class SilentReloginTest : public ShellTest {
 protected:
  // Held by the fixture, so it outlives its removal from the window and a table can put it back
  // after the log-in screen took its place.
  std::shared_ptr<ui::ViewController> shellScreen = ui::ViewController::create();
  // Stays alive for the whole test, so a late reply still finds it; the test about a shell that is
  // gone makes its own object to drop.
  std::shared_ptr<SilentRelogin> relogin = SilentRelogin::create();

  // The guide flag is written before the launch so that the launch can see it. The version check
  // is finished before the root is replaced, so its reply cannot arrive in the middle of a test or
  // count among the requests a test waits for.
  void SetUp() override {
    markGuideSeen();
    ASSERT_TRUE(launch());
    finishVersionCheck();
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}}));
    delegate->window()->setRootViewController(shellScreen);
    base::RunLoop::main().runPending();
  }

  // Writes the record that updateData() reads back; tests that call autoLogin() use the setters
  // instead.
  void remember(const std::string& phone, const std::string& password) {
    LogoutInfo info;
    info.phone = phone;
    info.password = password;
    ASSERT_TRUE(info.saveLogoutInfo(info));
  }

  // An empty photo means the doctor has no avatar address. The outer "phone" is the number, while
  // the one inside "xiaozhan" is a 0 or 1 that ends up in the clinic record.
  base::Value doctorData(const std::string& photo) const {
    return {{"pid", "10086"},
            {"realname", "李医生"},
            {"phone", kPhone},
            {"photo", photo},
            {"isjob", "1"},
            {"xiaozhan", {{"dati", 1}, {"yuyue", 0}, {"phone", 1}, {"family", 0}, {"iszj", 1}}}};
  }

  // A delay holds the reply back, which gives a test time to act while the request is in flight.
  // Tables call this once per case and rely on the newest reply being served.
  void answerLogin(const base::Value& reply, double delay = 0) {
    auto answer = testing_support::FakeReply::json(reply);
    answer.delay = delay;
    server.on(kLoginRoute, answer);
  }

  // Lets every request in flight answer and its handler run.
  void finishRequests() {
    ASSERT_TRUE(harness->runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    // No request running does not yet mean that its reply was handled; work still queued on the
    // main loop runs here.
    base::RunLoop::main().runPending();
  }

  std::shared_ptr<ui::ViewController> root() const { return delegate->window()->rootViewController(); }

  // The log-in screen must be the only one in its navigation stack, so there is nothing behind it
  // to go back to.
  void expectLogInScreen() const {
    auto navigation = std::dynamic_pointer_cast<ZVNavigationController>(root());
    ASSERT_TRUE(navigation) << "the log-in screen replaces the shell";
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front()));
  }

  // Counts every alert still standing, so one left by an earlier case has to be dismissed before
  // the next case runs.
  void expectOneAlert(const std::string& message) const {
    auto alerts = harness->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), message);
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
  }
};

TEST_F(SilentReloginTest, NothingRememberedOrNothingSendableLeadsToTheLogInScreenWithoutARequest) {
  // A named string, because the table keeps only its c_str() pointer and needs the characters
  // until the loop ends.
  const std::string tooLong(118, 'a');
  struct Case {
    const char* what;
    const char* phone;
    const char* password;
    const char* message;
  } cases[] = {
      // Too long for one encryption block: refused as the log-in screens refuse it.
      {"a password too long to send", kPhone, tooLong.c_str(), "密码过长"},
      // Nothing remembered (the record or the secure store's key lost, or a write of it that
      // failed): the log-in screen, with no alert about fields the doctor never typed; it says
      // that the remembered log-in could not be read.
      {"no phone", "", kPassword, kUnreadable},
      {"a phone of only spaces", "   ", kPassword, kUnreadable},
      {"a phone of a line end", "\n", "", kUnreadable},
      {"no password", kPhone, "", kUnreadable},
      {"a password of white space", kPhone, " \t", kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    delegate->window()->setRootViewController(shellScreen);
    remember(c.phone, c.password);

    // Reads the stored phone and password into the object at once but leaves the change of screen
    // queued: the root is still the shell here and changes only in runPending().
    relogin->updateData();
    EXPECT_EQ(relogin->phoneNum(), c.phone);
    EXPECT_EQ(relogin->password(), c.password);
    EXPECT_EQ(root(), shellScreen) << "the caller finishes what it is doing first";
    base::RunLoop::main().runPending();
    expectLogInScreen();
    if (*c.message)
      expectOneAlert(c.message);
    else
      EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    // Gives a request sent by mistake time to reach the server, so that the empty list below means
    // something.
    finishRequests();
    EXPECT_TRUE(server.requestsTo(kLoginRoute).empty());
  }
}

TEST_F(SilentReloginTest, TheRequestIsTheLogInScreensWithoutThePushIdentifier) {
  // An identifier is stored first, so its absence from the form shows that it was left out and not
  // merely lacking.
  base::UserDefaults::standard().setObject("push-id-1", "PushRegistrationID");
  remember(kPhone, kPassword);
  answerLogin({{"code", 0}, {"data", doctorData("")}});

  relogin->updateData();
  finishRequests();
  auto requests = server.requestsTo(kLoginRoute);
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/app/1.1/club/doctorApp.interface.php");
  EXPECT_EQ(request.param("phone"), kPhone);
  // The signature is the MD5 of the phone number followed directly by the API key, with no
  // separator.
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string(kPhone) + ApiSign::apiKey()));
  EXPECT_NE(request.param("password"), kPassword) << "the password leaves only encrypted";
  EXPECT_EQ(decrypt(request.param("password")), kPassword);
  for (const auto& [name, value] : request.form) EXPECT_NE(name, "reg_id");
}

// The server ends the session: its records go before the log-in screen shows (what else a
// session's end drops, the session tests show).
TEST_F(SilentReloginTest, ARefusalLeadsToTheLogInScreenWithTheServersMessage) {
  struct Case {
    const char* what;
    base::Value reply;
    // Empty when the reply carries no text to show; the log-in screen still comes, only without an
    // alert.
    std::optional<std::string> alert;
  } cases[] = {
      {"code 1 with a message", {{"code", 1}, {"msg", "密码错误"}}, "密码错误"},
      {"code as text", {{"code", "2"}, {"msg", "账号已停用"}}, "账号已停用"},
      {"a null message", {{"code", 3}, {"msg", nullptr}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    delegate->window()->setRootViewController(shellScreen);
    // The case before erased both records. Without new ones, the checks that they are gone would
    // pass even if nothing had been removed.
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}}));
    ASSERT_TRUE(ClinicInfo().saveClinicInfoWithDict({{"dati", 1}}));
    answerLogin(c.reply);
    relogin->setPhoneNum(kPhone);
    relogin->setPassword(kPassword);

    relogin->autoLogin();
    finishRequests();
    expectLogInScreen();
    if (c.alert)
      expectOneAlert(*c.alert);
    else
      EXPECT_TRUE(harness->alerts().empty());
    EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty()) << "the doctor's record went with the session";
    EXPECT_FALSE(base::files::exists(base::paths::documents() / "clinicInfo.arch"));
  }
}

TEST_F(SilentReloginTest, SuccessStoresTheRecordsAndKeepsTheShell) {
  // The first byte is outside ASCII, so the comparison also shows that the picture is stored
  // unchanged.
  const std::string avatar = "\x89PNG avatar bytes";
  auto picture = testing_support::FakeReply::text(avatar, "image/png");
  // The delay separates the two steps: the log-in reply is handled first, and the avatar is still
  // missing when the records are checked.
  picture.delay = 0.3;
  server.on("photos/10086.png", picture);
  auto data = doctorData(server.url("photos/10086.png"));
  // Differs from the name stored in SetUp, so the wait below can tell when the new record has been
  // written.
  data["realname"] = "李主任";
  answerLogin({{"code", 0}, {"data", data}});
  base::UserDefaults::standard().setBool(true, "isTourist");
  relogin->setPhoneNum(kPhone);
  relogin->setPassword(kPassword);

  relogin->autoLogin();
  // The reply is handled while the avatar is still on its way: the records are there,
  // the avatar is not, and the main thread did not wait for it.
  ASSERT_TRUE(harness->runUntil([] { return DoctorInfo::doctorInfo().realname == "李主任"; }));
  EXPECT_TRUE(PhotoZBar::photoZbar().iconData.empty());
  const ClinicInfo clinic = ClinicInfo::clinicInfo();
  EXPECT_EQ(clinic.dati, 1);
  EXPECT_EQ(clinic.phone, 1);
  EXPECT_EQ(clinic.iszj, 1);
  // Nothing called remember() in this test, so this record can only come from the successful
  // log-in with the values given to the setters.
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  EXPECT_EQ(remembered.phone, kPhone);
  EXPECT_EQ(remembered.password, kPassword);

  ASSERT_TRUE(harness->runUntil([] { return !PhotoZBar::photoZbar().iconData.empty(); }));
  EXPECT_EQ(PhotoZBar::photoZbar().iconData, bytes(avatar));
  EXPECT_EQ(root(), shellScreen) << "the shell stays";
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("isTourist")) << "session flags are left as they are";
}

TEST_F(SilentReloginTest, AMissingOrUnreachableAvatarLeavesNone) {
  struct Case {
    const char* what;
    bool hasAddress;
  } cases[] = {{"no address", false}, {"an address that answers 404", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoZBar zbar;
    // An old avatar is stored anew for each case, so an empty store afterwards proves that it was
    // removed.
    zbar.iconData = bytes("old avatar");
    ASSERT_TRUE(zbar.savePhotoZbar(zbar));
    answerLogin({{"code", 0}, {"data", doctorData(c.hasAddress ? server.url("photos/gone.png") : "")}});
    relogin->setPhoneNum(kPhone);
    relogin->setPassword(kPassword);

    relogin->autoLogin();
    finishRequests();
    // The avatar is requested only once the log-in reply is handled, which may happen at the very
    // end of the first round; the second round waits for that download.
    finishRequests();
    EXPECT_TRUE(PhotoZBar::photoZbar().iconData.empty());
    EXPECT_EQ(root(), shellScreen);
  }
}

TEST_F(SilentReloginTest, ALateAvatarNeverLandsInAnotherDoctorsStore) {
  auto picture = testing_support::FakeReply::text("first doctor's face", "image/png");
  picture.delay = 0.5;
  server.on("photos/10086.png", picture);
  answerLogin({{"code", 0}, {"data", doctorData(server.url("photos/10086.png"))}});
  relogin->setPhoneNum(kPhone);
  relogin->setPassword(kPassword);

  relogin->autoLogin();
  // Once the picture's request has reached the server, the log-in reply has been handled for
  // doctor 10086 and only the avatar is outstanding.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo("photos/10086.png").size() == 1; }));
  // Another doctor logs in before the avatar arrives.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "20000"}, {"isjob", "1"}}));
  finishRequests();
  EXPECT_TRUE(PhotoZBar::photoZbar().iconData.empty()) << "the other doctor's store is untouched";
  // Avatars are looked up for the current doctor, so switching back to 10086 shows that the late
  // picture was not filed there either.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}}));
  EXPECT_TRUE(PhotoZBar::photoZbar().iconData.empty());
}

TEST_F(SilentReloginTest, ANetworkFailureShowsOneAlertAndKeepsTheSession) {
  answerLogin({{"code", 0}}, 0);
  // With the server stopped, the reply set above is never delivered and the request itself fails.
  server.stop();
  relogin->setPhoneNum(kPhone);
  relogin->setPassword(kPassword);

  relogin->autoLogin();
  finishRequests();
  EXPECT_EQ(root(), shellScreen);
  expectOneAlert("网络连接异常");

  // With that alert still standing, a second failure adds none.
  relogin->autoLogin();
  finishRequests();
  EXPECT_EQ(harness->alerts().size(), 1u);
  // Unlike a refusal, a failed connection leaves the doctor's record in place.
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
}

TEST_F(SilentReloginTest, ASuccessReplyWithoutUsableDataStoresNothing) {
  struct Case {
    const char* what;
    base::Value reply;
  } cases[] = {
      {"no data", {{"code", 0}}},
      {"data of the wrong type", {{"code", 0}, {"data", base::Value::array({1, 2})}}},
      {"no object at all", base::Value::array({"code", 0})},
      // A reply that does not say how it went is no acceptance, whatever it carries.
      {"a doctor without code", {{"data", {{"pid", "10086"}, {"realname", "王医生"}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A standing alert keeps a further one from being added, so without this the check below could
    // pass on the alert of the case before.
    for (auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    answerLogin(c.reply);
    relogin->setPhoneNum(kPhone);
    relogin->setPassword(kPassword);

    relogin->autoLogin();
    finishRequests();
    // Still the name from SetUp; the row without a code carries another name, which would show
    // here if it were stored.
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, "李医生");
    EXPECT_EQ(root(), shellScreen);
    expectOneAlert("网络连接异常");
  }
}

TEST_F(SilentReloginTest, AReplyAfterTheShellIsGoneChangesNothing) {
  struct Case {
    const char* what;
    base::Value reply;
  } cases[] = {
      {"success", {{"code", 0}, {"data", doctorData("")}}},
      {"refusal", {{"code", 1}, {"msg", "密码错误"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The delay keeps the reply outstanding until after the object has been released.
    answerLogin(c.reply, 0.2);
    auto shortLived = SilentRelogin::create();
    shortLived->setPhoneNum(kPhone);
    shortLived->setPassword(kPassword);
    shortLived->autoLogin();
    // Drops the only reference the test holds while the request is in flight. A refusal acted on
    // after this would replace the root and raise an alert.
    shortLived.reset();
    finishRequests();
    EXPECT_EQ(DoctorInfo::doctorInfo().realname, "李医生");
    EXPECT_EQ(root(), shellScreen);
    EXPECT_TRUE(harness->alerts().empty());
  }
}

}  // namespace
}  // namespace shell_test
