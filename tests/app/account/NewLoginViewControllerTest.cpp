
/*
 * Drives the log-in screen that is presented over another one and, on success, closes to show that
 * one again instead of installing a new root. The fixture answers log-in, avatar and profile with
 * success from its constructor, and a test replaces just the reply it is about before tapping. The
 * steps run in a fixed order: the reply's records are stored, the avatar is downloaded, IM signs
 * in and the screen closes, while a slow profile may arrive later. A screen must have been
 * presented before logIn() can find its fields.
 */
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "Account/ChooseIdenViewController.h"
#include "Account/ClinicInfo.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/FindPwdController.h"
#include "Account/LogoutInfo.h"
#include "Account/NewLoginViewController.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoZBar.h"
#include "LoginFixture.h"
#include "Messaging/MessageViewController.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiSign.h"
#include "Tool/BasicViewController.h"
#include "Tool/Md5.h"
#include "base/RunLoop.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "services/Push.h"
#include "support/DemoKey.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace login_test {
namespace {

using base::Value;
using testing_support::FakeReply;

constexpr const char* kInfoRoute = "club/doctorApp.interface.php?command=info";
constexpr const char* kAvatarRoute = "photos/avatar.png";

// What the profile request returns for the doctor.
Value profileData() {
  return {{"realname", "李医生"},     {"sex", "1"},           {"birth_day", "1980-02-01"},
          {"hospital", "协和医院"},   {"subject", "内科"},    {"subject2", "心内科"},
          {"subject2_id", "12"},      {"job", "主任医师"},    {"provinceName", "北京"},
          {"cityName", "东城区"},     {"synopsis", "心内科"}, {"photo", ""}};
}

// Adds an opener and the modal screen to the common log-in fixture. After a successful round the
// screen is gone and IM is signed in, so a test that loops has to call logOffIm() and
// presentAgain() before its next log-in.
class NewLoginTest : public LoginTest {
 protected:
  // Being a member initialiser, this runs before the constructor's body, which hands these bytes
  // to the server.
  std::string avatarBytes = ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 90))->pngData();
  std::shared_ptr<BasicViewController> opener;
  std::shared_ptr<NewLoginViewController> login;

  NewLoginTest() {
    Value data = doctorData();
    // The photo points at the fake server, so a log-in with the default reply also fetches the
    // avatar.
    data["photo"] = server.url(kAvatarRoute);
    answerLogin({{"code", 0}, {"msg", "登录成功"}, {"data", data}});
    server.on(kAvatarRoute, FakeReply::text(avatarBytes, "image/png"));
    server.on(kInfoRoute, FakeReply::json({{"code", 0}, {"data", profileData()}}));
  }

  // A visitor's screen in its stack, which presents the log-in as the features do.
  void openModal() {
    opener = AllocDeallocViewController::create<BasicViewController>();
    opener->setTitle("资讯");
    // The opener is put in the window inside its own stack first, since it has to be there to
    // present anything.
    harness->host(ZVNavigationController::create(opener));
    presentAgain();
  }

  // Makes a new screen each time and points login at it, so views taken from an earlier screen
  // must not be used after this. The wait lets the transition finish before a test taps. A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void presentAgain() {
    login = AllocDeallocViewController::create<NewLoginViewController>();
    opener->presentViewController(ui::NavigationController::create(login), true);
    ASSERT_TRUE(harness->runUntil([&] { return login->appearance() == ui::ViewController::Appearance::Appeared; }));
  }

  bool presented() const { return !harness->presentedControllers().empty(); }
  // The screen was dismissed and the opener shows again.
  bool backAtOpener() const {
    return !presented() && opener->appearance() == ui::ViewController::Appearance::Appeared;
  }

  // Whether the brief message `text` was shown since the first `from` of them, as the application
  // keeps them: one that went by itself before the test looks counts (the clock is the real one).
  bool shownSince(std::size_t from, const std::string& text) const {
    const auto said = harness->briefMessages();
    // The start is clamped to the list's length. With from 5 and three messages the search starts
    // at 3, the end, and finds nothing instead of running past it.
    return std::find(said.begin() + static_cast<std::ptrdiff_t>(std::min(from, said.size())), said.end(), text) !=
           said.end();
  }

  // The overlay may fade out after the alert has come up, so its absence is waited for and not
  // read once.
  bool overlayGone() {
    return harness->runUntil([&] { return ui::ProgressHUD::allHUDsForView(login->view()).empty(); });
  }

  // Leaves after the tap without waiting for a reply, so the caller decides which outcome to run
  // the loop for.
  void logIn(const std::string& phone = "13800000000", const std::string& password = "demo1234") {
    fill(phone, password);
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  }
};

TEST_F(NewLoginTest, ASuccessfulLogInClosesTheScreenAndLeavesTheVisitorWhereHeWasSignedIn) {
  LogoutInfo earlier;
  // These bytes differ from the avatar the server sends, so the check below can tell whether the
  // download overwrote them.
  earlier.iconData = {7, 7};
  ASSERT_TRUE(earlier.saveLogoutInfo(earlier));
  base::UserDefaults::standard().setBool(true, "isTourist");
  // The identifier is stored before the log-in because it travels in that request as reg_id.
  base::UserDefaults::standard().setObject(Value("reg-77"), "PushRegistrationID");
  openModal();
  const auto events = services::Analytics::shared()->events().size();
  logIn();
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(login->view()).size(), 1u) << "the overlay stands while waiting";
  ASSERT_TRUE(harness->runUntil([&] { return backAtOpener(); }));

  // The opener must be the same object as before, not a new screen of the same kind.
  EXPECT_EQ(harness->topViewController(), opener) << "the visitor is where he or she was";
  EXPECT_TRUE(contains(eventsSince(events), "login"));
  auto request = server.requestsTo(kLoginRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.param("phone"), "13800000000");
  EXPECT_EQ(request.param("reg_id"), "reg-77");
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string("13800000000") + ApiSign::apiKey()));
  EXPECT_EQ(testing_support::decryptWithDemoKey(request.param("password")), "demo1234");

  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  EXPECT_EQ(doctor.pid, "10086");
  EXPECT_EQ(doctor.huanxin_username, kImUser);
  EXPECT_NE(DoctorIdenTool::backIden(), DoctorIdenTool::kVisitor);
  const ClinicInfo clinic = ClinicInfo::clinicInfo();
  EXPECT_EQ(std::tie(clinic.dati, clinic.phone, clinic.iszj), std::make_tuple(1, 1, 1));
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  EXPECT_EQ(remembered.phone, "13800000000");
  EXPECT_EQ(remembered.password, "demo1234");
  EXPECT_EQ(remembered.iconData, (base::Bytes{7, 7})) << "the remembered avatar is the log-in screen's business";
  // The downloaded picture goes to this store and not to the remembered log-in, which still holds
  // its two bytes.
  EXPECT_EQ(PhotoZBar::photoZbar().iconData, base::Bytes(avatarBytes.begin(), avatarBytes.end()));

  auto& defaults = base::UserDefaults::standard();
  EXPECT_TRUE(defaults.boolForKey("loginState"));
  EXPECT_EQ(defaults.stringForKey("phone"), "13800000000");
  EXPECT_TRUE(defaults.objectForKey("pwd").is_null()) << "the password is no user default in clear text";
  EXPECT_EQ(base::SecureStore::shared().get("pwd"), "demo1234");
  EXPECT_TRUE(defaults.objectForKey("isTourist").is_null());

  EXPECT_TRUE(hub->isLoggedIn(kImUser));
  EXPECT_TRUE(client->isAutoLoginEnabled());
  EXPECT_TRUE(client->isAutoFetchBuddyList());
  ASSERT_TRUE(harness->runUntil([&] {
    return hub->pushOptions(kImUser).has_value() && hub->pushOptions(kImUser)->nickname == "李医生";
  }));
  // The log-in that installs the tab shell ends with MessageContent here, so that step must not be
  // shared between the two screens as it stands.
  EXPECT_EQ(hub->pushOptions(kImUser)->displayStyle, services::im::PushDisplayStyle::Summary)
      << "only the display name is set";
  ASSERT_TRUE(harness->runUntil([&] { return services::Push::shared()->alias() == "10086"; }));
  EXPECT_EQ(services::Push::shared()->tags(), (std::set<std::string>{"10086"}));
  EXPECT_TRUE(harness->alerts().empty());
}

TEST_F(NewLoginTest, TheProfileIsFetchedAfterTheScreenHasClosed) {
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", ""}, {"data", profileData()}});
  // The half second has to outlast the closing of the screen, or the check for an empty name below
  // would find the profile already stored.
  slow.delay = 0.5;
  server.on(kInfoRoute, slow);
  openModal();
  logIn();
  ASSERT_TRUE(harness->runUntil([&] { return backAtOpener(); }));
  EXPECT_TRUE(PersonalInfo::personalInfo().realname.empty()) << "closed before the profile arrived";
  // The name turning non-empty marks the arrival of the profile, so the full comparison comes
  // after it.
  ASSERT_TRUE(harness->runUntil([&] { return !PersonalInfo::personalInfo().realname.empty(); }));

  const PersonalInfo profile = PersonalInfo::personalInfo();
  EXPECT_EQ(base::kv::toValue(profile), base::kv::toValue(base::kv::from<PersonalInfo>(profileData())));
  auto info = server.requestsTo(kInfoRoute);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].method, "GET");
  std::vector<std::string> names;
  for (const auto& [name, value] : info[0].query) names.push_back(name);
  // The comparison fixes the order of the query and leaves no room for a further parameter.
  EXPECT_EQ(names, (std::vector<std::string>{"command", "status", "userid", "sign"}));
  EXPECT_EQ(info[0].param("status"), "get");
  EXPECT_EQ(info[0].param("userid"), "10086");
  // The sign joins userid, then status, then the key: "10086" + "get" + key. That is the reverse
  // of the order in which the query sends the two, so it cannot be built by walking the
  // parameters.
  EXPECT_EQ(info[0].param("sign"), Md5::getMd5_32Bit_String(std::string("10086") + "get" + ApiSign::apiKey()));
  EXPECT_FALSE(shownSince(0, "个人信息加载失败！"));
}

TEST_F(NewLoginTest, AFailedProfileFetchShowsItsProgressMessageAndStoresNothing) {
  struct Case {
    std::string name;
    FakeReply reply;
  };
  // A refusal, a reply without data, a status of 500 and a body that is no JSON all end in the
  // same brief message; the server's own words are not used.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 2}, {"msg", "用户不存在"}})},
      {"no data", FakeReply::json({{"code", 0}, {"msg", "ok"}})},
      {"server error", FakeReply::json({{"code", 0}}, 500)},
      {"no JSON", FakeReply::text("<html>502</html>")},
  };
  openModal();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second round on, the log-in before has signed in to IM and closed the screen, so
    // both are put back to the start.
    if (client->isLoggedIn()) logOffIm();
    if (!presented()) presentAgain();
    server.on(kInfoRoute, c.reply);
    // The text is the same in all the rounds, so only a message added after this point counts for
    // this one.
    const std::size_t before = harness->briefMessages().size();
    logIn();
    ASSERT_TRUE(harness->runUntil([&] { return shownSince(before, "个人信息加载失败！"); }));
    EXPECT_TRUE(harness->runUntil([&] { return backAtOpener(); }))
        << "the screen closed without waiting for the profile";
    EXPECT_TRUE(harness->alerts().empty()) << "the reply's msg is not shown";
    // None of the rounds stores a profile, so the name stays empty from the first to the last.
    EXPECT_TRUE(PersonalInfo::personalInfo().realname.empty());
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086") << "the doctor stays signed in";
    // The message has to be gone before the next round begins, which also shows that it needs no
    // tap.
    ASSERT_TRUE(harness->runUntil([&] { return !harness->shows("个人信息加载失败！"); }))
        << "the message goes by itself";
  }
}

TEST_F(NewLoginTest, TheAvatarDownloadHoldsTheImLogInBackWithoutBlockingTheScreen) {
  FakeReply slow = FakeReply::text(avatarBytes, "image/png");
  // The delay opens a window in which the server has the request but the screen has no bytes. The
  // order of the steps is read inside that window.
  slow.delay = 0.5;
  server.on(kAvatarRoute, slow);
  openModal();
  logIn();
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo(kAvatarRoute).empty(); }));
  // The main loop runs on while the bytes are on their way.
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086") << "the records come first";
  // The doctor is already recorded here, yet IM is not signed in and the screen still stands: both
  // wait for the download to end.
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_TRUE(presented());
  ASSERT_TRUE(harness->runUntil([&] { return backAtOpener(); }));
  EXPECT_EQ(PhotoZBar::photoZbar().iconData, base::Bytes(avatarBytes.begin(), avatarBytes.end()));
}

TEST_F(NewLoginTest, AMissingOrUnreachableAvatarLeavesNoBytesAndTheLogInGoesOn) {
  struct Case {
    std::string name;
    std::string photo;
    std::optional<FakeReply> reply;
  };
  // The cases cover an empty photo address, a 404 whose body must not be taken for a picture, and
  // a port where the test runs no server.
  const Case cases[] = {
      {"no address", "", std::nullopt},
      {"not found", server.url(kAvatarRoute), FakeReply::text("missing", "text/plain", 404)},
      {"no server", "http://127.0.0.1:9/avatar.png", std::nullopt},
  };
  openModal();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (client->isLoggedIn()) logOffIm();
    if (!presented()) presentAgain();
    // The doctor is saved first because the store written next belongs to the doctor who is signed
    // in. Without this, the stale bytes would not be this doctor's.
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(doctorData()));
    PhotoZBar stale;
    stale.iconData = {1, 2, 3};
    stale.zbarData = {9};
    ASSERT_TRUE(stale.savePhotoZbar(stale)) << "an earlier session's store of the same doctor";
    Value data = doctorData();
    data["photo"] = c.photo;
    answerLogin({{"code", 0}, {"data", data}});
    // A case without a reply leaves the route as it was, which is harmless because its photo
    // address does not lead there.
    if (c.reply) server.on(kAvatarRoute, *c.reply);
    logIn();
    // A connection that fails may take longer to end than a reply, so this wait is given its own
    // limit.
    ASSERT_TRUE(harness->runUntil([&] { return backAtOpener(); }, testing_support::kHangGuardSeconds));
    const PhotoZBar zbar = PhotoZBar::photoZbar();
    // The old avatar is cleared and not kept, although the download failed, while the other field
    // of the same store survives. The store is therefore updated in one field and not replaced.
    EXPECT_TRUE(zbar.iconData.empty());
    EXPECT_EQ(zbar.zbarData, (base::Bytes{9})) << "the name card stays";
  }
}

TEST_F(NewLoginTest, NothingIsSentForBlankFieldsOrAPasswordTooLongToEncrypt) {
  struct Case {
    std::string phone, password, shown;
  };
  // The limit is on bytes and not on characters: 118 letters are 118 bytes, and the 40 ideographs
  // are too long as well, although they are far fewer characters.
  const Case cases[] = {
      {"", "demo1234", "请输入手机号/用户名"},
      {"  \n ", "demo1234", "请输入手机号/用户名"},
      {"13800000000", "", "请输入密码"},
      {"13800000000", " \t\n", "请输入密码"},
      {"13800000000", std::string(118, 'a'), "密码过长"},
      // 40 characters of three UTF-8 bytes each: 120 bytes.
      {"13800000000",
       [] {
         std::string text;
         for (int i = 0; i < 40; ++i) text += "密";
         return text;
       }(),
       "密码过长"},
  };
  openModal();
  for (const auto& c : cases) {
    SCOPED_TRACE("phone '" + c.phone + "', password of " + std::to_string(c.password.size()) + " bytes");
    harness->textField(0)->setText(c.phone);
    harness->textField(1)->setText(c.password);
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    // The refusal is read without a wait, so it must come within the tap, before any overlay is
    // put up or request made.
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
    EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(login->view()).empty());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(presented());
}

TEST_F(NewLoginTest, APasswordOf117BytesAndAUserNameAreSentAsTyped) {
  std::string longest;
  // 39 characters of three bytes make 117 bytes, the longest password that still goes out. One
  // more character of this kind makes 120 and is refused.
  for (int i = 0; i < 39; ++i) longest += "密";
  openModal();
  logIn("lidoc", longest);
  // Only the request matters here, so the test does not wait for the log-in to finish.
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo(kLoginRoute).empty(); }));
  auto request = server.requestsTo(kLoginRoute).back();
  EXPECT_EQ(request.param("phone"), "lidoc");
  EXPECT_EQ(request.param("reg_id"), "") << "no registration identifier stored";
  EXPECT_EQ(testing_support::decryptWithDemoKey(request.param("password")), longest);
}

TEST_F(NewLoginTest, ARefusalShowsItsMessageOrAnEmptyOneAndStoresNothing) {
  struct Case {
    Value reply;
    std::string shown;
  };
  // A code sent as the string "3" is a refusal like the number. Without a msg, or with a null one,
  // the alert still comes up, with an empty message.
  const Case cases[] = {
      {{{"code", 1}, {"msg", "密码错误"}}, "密码错误"},
      {{{"code", "3"}}, ""},
      {{{"code", 1}, {"msg", nullptr}}, ""},
  };
  openModal();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // The refusal removes this flag, so it is set anew in each round to show its removal again.
    base::UserDefaults::standard().setBool(true, "isTourist");
    answerLogin(c.reply);
    logIn("13800000000", "wrong1");
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", c.shown}));
    EXPECT_TRUE(overlayGone());
    EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
    EXPECT_TRUE(LogoutInfo::logoutInfo().phone.empty());
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("isTourist").is_null());
    EXPECT_TRUE(presented());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
  // After three refusals there has been no request for a profile, because that step comes only
  // after a sign-in.
  EXPECT_TRUE(server.requestsTo(kInfoRoute).empty());
}

TEST_F(NewLoginTest, AFailedRequestShowsTheNetworkFailureAndStoresNothing) {
  openModal();
  server.stop();
  logIn();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "网络连接失败"}));
  EXPECT_TRUE(overlayGone());
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
  // The phone is remembered only after the server accepts it, so a request that gets no reply
  // leaves no trace of what was typed.
  EXPECT_TRUE(LogoutInfo::logoutInfo().phone.empty());
  EXPECT_TRUE(presented());
}

TEST_F(NewLoginTest, AFailedImLogInDeletesTheDoctorAndKeepsTheScreenOpen) {
  Value wrongImPassword = doctorData();
  // The server step succeeds and only IM refuses, so what is checked below is the undoing of
  // records already written.
  wrongImPassword["huanxin_password"] = "not-the-im-password";
  answerLogin({{"code", 0}, {"data", wrongImPassword}});
  base::UserDefaults::standard().setBool(true, "isTourist");
  openModal();
  logIn();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alert(), (std::pair<std::string, std::string>{"提示", "登陆失败,请重新登陆"}));
  EXPECT_TRUE(overlayGone());
  EXPECT_TRUE(presented());
  EXPECT_EQ(harness->textField(0)->text(), "13800000000");
  EXPECT_EQ(harness->textField(1)->text(), "demo1234");

  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty()) << "nobody is signed in";
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kVisitor);
  auto& defaults = base::UserDefaults::standard();
  // The doctor, the phone in the defaults and the password in the secure store are removed. The
  // loginState flag, the remembered log-in and the clinic flags stay, so loginState alone does not
  // tell that somebody is signed in.
  EXPECT_TRUE(defaults.objectForKey("phone").is_null());
  EXPECT_FALSE(base::SecureStore::shared().get("pwd").has_value());
  EXPECT_TRUE(defaults.boolForKey("loginState")) << "as the server step left it";
  EXPECT_TRUE(defaults.objectForKey("isTourist").is_null());
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234");
  EXPECT_EQ(ClinicInfo::clinicInfo().dati, 1);
  EXPECT_FALSE(client->isLoggedIn());
  // The profile is asked for only after IM has accepted the sign-in.
  EXPECT_TRUE(server.requestsTo(kInfoRoute).empty());

  ASSERT_TRUE(harness->pressAlertButton("确定"));
  answerLogin({{"code", 0}, {"data", doctorData()}});
  // The fields kept their text, so the next try needs only the tap.
  ASSERT_TRUE(harness->tap("登录"));
  EXPECT_TRUE(harness->runUntil([&] { return backAtOpener(); })) << "the screen takes the next try";
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
}

TEST_F(NewLoginTest, TheCloseAndVisitorButtonsCloseTheScreenAndChangeNothing) {
  struct Case {
    const char* button;
    bool reportsVisitor;
  };
  const Case cases[] = {{"关闭", false}, {"随便看看", true}};
  // This refusal stays in force for both rounds and gives each button a failed attempt to follow.
  answerLogin({{"code", 1}, {"msg", "密码错误"}});
  openModal();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    if (!presented()) presentAgain();
    // After a failed attempt, as a visitor would.
    logIn("13800000000", "wrong1");
    ASSERT_TRUE(waitForAlert());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    const auto events = services::Analytics::shared()->events().size();
    // The count is taken after the failed attempt, so the comparison below covers what the button
    // itself sends.
    const auto requests = server.requestCount();
    // The overlay of the failed attempt may still cover the button, so the tap is repeated until
    // it lands.
    ASSERT_TRUE(harness->runUntil([&] { return harness->tap(c.button); })) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return backAtOpener(); }));
    // Comparing two booleans checks both directions: the visitor button must report, and the close
    // button must not.
    EXPECT_EQ(contains(eventsSince(events), "visitor"), c.reportsVisitor);
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
    // Here the visitor button does not set the flag, unlike the one on the screen that installs
    // the shell: whoever meets this screen just goes back to the opener.
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("isTourist").is_null());
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey("loginState"));
    EXPECT_EQ(harness->topViewController(), opener);
  }
}

TEST_F(NewLoginTest, TheScreenShowsTheRememberedLogInUnderAHiddenBar) {
  LogoutInfo remembered;
  remembered.phone = "13800000000";
  remembered.password = "demo1234";
  remembered.iconData.assign(avatarBytes.begin(), avatarBytes.end());
  ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
  openModal();
  EXPECT_EQ(harness->textField(0)->text(), "13800000000");
  EXPECT_EQ(harness->textField(1)->text(), "demo1234");
  EXPECT_TRUE(harness->textField(1)->isSecureTextEntry());
  EXPECT_EQ(harness->find<ui::ImageView>()->image()->size().width, 2);
  EXPECT_EQ(harness->find<ui::ImageView>()->borderWidth(), 0) << "no frame around the avatar here";
  // The bar is hidden on this screen only. The screens it pushes show it, so hiding has to be
  // undone on leaving and done again on coming back.
  EXPECT_TRUE(login->navigationController()->isNavigationBarHidden());
  EXPECT_EQ(std::dynamic_pointer_cast<ZVNavigationController>(login->navigationController()), nullptr)
      << "a plain navigation controller";
}

TEST_F(NewLoginTest, ForgotPasswordPushesRecoveryWithTheBarAndFillsThePhoneItReturns) {
  openModal();
  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness->tap("忘记密码")) << harness->lastError();
  // The push may be animated, so the test waits for the second entry before it looks at the top of
  // the stack.
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  auto findPwd = std::dynamic_pointer_cast<FindPwdController>(harness->navigationStack().back());
  ASSERT_TRUE(findPwd);
  EXPECT_FALSE(login->navigationController()->isNavigationBarHidden());
  EXPECT_TRUE(contains(eventsSince(events), "ForgetPwd"));
  recoverPassword("13911112222");
  EXPECT_EQ(harness->textField(0)->text(), "13911112222") << "the recovered phone comes back";
  EXPECT_TRUE(login->navigationController()->isNavigationBarHidden()) << "hidden again on coming back";
}

TEST_F(NewLoginTest, RegisterPushesTheIdentityChoiceWithTheBar) {
  openModal();
  const auto events = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness->tap("注册")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return harness->navigationStack().size() == 2; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<ChooseIdenViewController>(harness->navigationStack().back()));
  EXPECT_FALSE(login->navigationController()->isNavigationBarHidden());
  // No register event is sent from here, whereas the log-in screen that installs the shell does
  // send one.
  EXPECT_FALSE(contains(eventsSince(events), "register"));
  EXPECT_TRUE(presented());
}

TEST_F(NewLoginTest, TheKeyboardLiftsTheViewByTheScreensHeight) {
  struct Case {
    double height, lift;
  };
  // The lift is 140 points at a height of 480, 100 at 568 and none at 667, so the shorter the
  // screen, the further the view has to move.
  const Case cases[] = {{480, 140}, {568, 100}, {667, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    ui::Screen::main().setSize({320, c.height});
    // Each height gets a new opener and a new screen, laid out after the size was set.
    openModal();
    const auto before = login->view()->frame();
    ui::Keyboard::show();
    // The lift is measured from the frame before the keyboard. With the top at 0, as the hide
    // below restores it, a 480-point screen puts it at -140.
    EXPECT_EQ(login->view()->frame().origin.y, before.origin.y - c.lift);
    EXPECT_EQ(login->view()->frame().size, before.size);
    EXPECT_TRUE(login->navigationController()->isNavigationBarHidden()) << "the bar is left alone";
    ui::Keyboard::hide();
    // Hiding puts the top back at 0, since this screen has no bar above it.
    EXPECT_EQ(login->view()->frame(), (ui::Rect{0, 0, 320, before.size.height}));
    ui::Keyboard::reset();
  }
}

TEST_F(NewLoginTest, ATouchOnTheBackgroundEndsEditing) {
  openModal();
  ASSERT_TRUE(harness->tap(harness->textField(1)));
  ASSERT_TRUE(harness->textField(1)->isFirstResponder());
  // The touch goes near the left edge and below the fields, so it reaches the background and not a
  // control.
  ASSERT_TRUE(harness->window()->sendTouch(ui::Touch::Phase::Began, {5, 560}));
  harness->window()->sendTouch(ui::Touch::Phase::Ended, {5, 560});
  EXPECT_FALSE(harness->textField(1)->isFirstResponder());
}

// The message tab's right-hand button is one of the places a visitor meets the screen.
class MessageTabOpenerTest : public NewLoginTest {
 protected:
  // These tests use the real tab shell as the opener. The inherited opener and login pointers stay
  // null unless openModal() is called, so backAtOpener() must not be used with this shell.
  std::shared_ptr<ZVTabBarController> shell;

  void openShellOnMessages() {
    shell = std::make_shared<ZVTabBarController>();
    harness->host(shell);
    // Tab 1 holds the messages. Its screen is waited for afterwards, because the tests tap its
    // buttons right away.
    ASSERT_TRUE(harness->selectTab(1)) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return std::dynamic_pointer_cast<MessageViewController>(
                                                   harness->topViewController()) != nullptr; }));
  }
};

TEST_F(MessageTabOpenerTest, AVisitorIsAskedToLogInAndComesBackToTheMessageTabSignedIn) {
  openShellOnMessages();
  // The message screen is kept to show at the end that the visitor returns to this same object.
  auto messages = harness->topViewController();
  const auto events = services::Analytics::shared()->events().size();
  // The drawer's colleague item is the one that reports nothing for a visitor.
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("添加"); })) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("添加新朋友"); })) << harness->lastError();
  // The screen being on top is not enough: input may still be ignored during the transition, and
  // the tap on the log-in button would be lost.
  ASSERT_TRUE(harness->runUntil([&] {
    return std::dynamic_pointer_cast<NewLoginViewController>(harness->topViewController()) != nullptr &&
           !ui::Application::shared().isIgnoringInteractionEvents();
  }));
  EXPECT_TRUE(eventsSince(events).empty()) << "the item reports nothing for a visitor";
  auto presentedStack = std::dynamic_pointer_cast<ui::NavigationController>(harness->presentedControllers().at(0));
  ASSERT_TRUE(presentedStack);
  // The log-in is wrapped in a plain navigation controller here too, as it is when the fixture
  // presents it.
  EXPECT_EQ(std::dynamic_pointer_cast<ZVNavigationController>(presentedStack), nullptr);

  fill("13800000000", "demo1234");
  ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return harness->presentedControllers().empty(); }));
  EXPECT_EQ(harness->window()->rootViewController(), shell) << "the same shell, no new one";
  EXPECT_EQ(shell->selectedIndex(), 1);
  EXPECT_EQ(harness->topViewController(), messages);
  EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
}

TEST_F(MessageTabOpenerTest, ASignedInDoctorIsNotAskedToLogIn) {
  // A signed-in state is made directly in the stores, with both the doctor and the loginState
  // flag, and no request is needed for it.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(doctorData()));
  base::UserDefaults::standard().setBool(true, "loginState");
  openShellOnMessages();
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("添加"); })) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return harness->tap("添加新朋友"); })) << harness->lastError();
  // There is no event to wait for when nothing should open, so the pending tasks are run to give a
  // wrongly presented screen the chance to appear.
  base::RunLoop::main().runPending();
  EXPECT_TRUE(harness->presentedControllers().empty());
}

}  // namespace
}  // namespace login_test
