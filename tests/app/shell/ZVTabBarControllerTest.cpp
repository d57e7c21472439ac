/*
 * Runs the tab shell against a simulated IM hub and a fake web server, and checks what the tabs,
 * badges, root screen and stored account data look like after outside events. Most tests open the
 * shell, let a colleague, the service account or a second device act, wait for the effect with
 * runUntil(), and then compare. TabShellTest supplies the shell, the doctor's client and the
 * colleague; ForcedLogoutTest adds the second device, the service account and the remembered
 * log-in. Requests recorded by the server and events recorded by the analytics pile up within a
 * test, so the order of the cases matters where totals are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/ClinicInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Clinic/NewServiceViewController.h"
#include "Contacts/InvitationManager.h"
#include "Contacts/NameCardViewController.h"
#include "Messaging/MessageViewController.h"
#include "ui/TableView.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/SilentRelogin.h"
#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "Shell/ZVTabBarController.h"
#include "TabShellFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/ZVNavigationController.h"
#include "base/Calendar.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "services/Analytics.h"
#include "services/im/Conversation.h"
#include "services/im/MessageRecord.h"
#include "ui/AlertView.h"
#include "ui/AlertViewDelegate.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace tabshell_test {
namespace {

// The dynamic cast accepts derived classes and yields false for a null controller. Having the
// plain signature of a function pointer, its instantiations can stand in the case tables as the
// expected screen type.
template <typename T>
bool is(const std::shared_ptr<ui::ViewController>& controller) {
  return std::dynamic_pointer_cast<T>(controller) != nullptr;
}

// Gives null when the tab is not a navigation controller.
std::shared_ptr<ui::NavigationController> stackOf(const std::shared_ptr<ui::ViewController>& tab) {
  return std::dynamic_pointer_cast<ui::NavigationController>(tab);
}

// Checks the four tabs twice: first their static parts, then their reaction to a touch. The
// expected events are exact lists, so a report sent twice or by the wrong tab fails the test.
TEST_F(TabShellTest, FourTabsWithTitlesPicturesRootsAndEvents) {
  openShell();
  struct Case {
    std::string title, normalImage, selectedImage, event;
    bool (*rootIs)(const std::shared_ptr<ui::ViewController>&);
  };
  const Case cases[] = {
      {"服务", "tabbar_service_normal", "tabbar_service_selected", "service", is<NewServiceViewController>},
      {"消息", "tabbar_message_normal", "tabbar_message_selected", "message", is<MessageViewController>},
      {"名片夹", "tabbar_namecard_normal", "tabbar_namecard_selected", "cardcase", is<NameCardViewController>},
      {"我的", "tabbar_mine_normal", "tabbar_mine_selected", "mine", is<MineViewController>},
  };
  auto customBar = bar();
  ASSERT_TRUE(customBar);
  ASSERT_EQ(shell->viewControllers().size(), 4u);
  ASSERT_EQ(customBar->tabBarButtons().size(), 4u);
  auto analytics = services::Analytics::shared();
  // The shell opens on "服务", reported as such; the "我的" root reports its own creation
  // when the shell gives its view the white background.
  EXPECT_EQ(analytics->events(), (std::vector<std::string>{"service", "mine"}));
  EXPECT_EQ(shell->selectedIndex(), 0);

  for (int i = 0; i < 4; ++i) {
    const auto& c = cases[i];
    auto stack = stackOf(shell->viewControllers()[i]);
    ASSERT_TRUE(std::dynamic_pointer_cast<ZVNavigationController>(stack)) << c.title;
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    auto root = stack->viewControllers().front();
    EXPECT_TRUE(c.rootIs(root)) << c.title;
    EXPECT_EQ(root->title(), c.title);
    auto item = root->tabBarItem();
    EXPECT_EQ(item->title(), c.title);
    EXPECT_EQ(item->image()->name(), c.normalImage);
    EXPECT_EQ(item->selectedImage()->name(), c.selectedImage);
    // A width above zero shows that the named picture was really loaded; the name alone would not
    // prove that.
    EXPECT_GT(item->image()->size().width, 0) << c.normalImage;
    EXPECT_GT(item->selectedImage()->size().width, 0) << c.selectedImage;
    // The button has to hold the very item of the root controller, not an equal one.
    EXPECT_EQ(customBar->tabBarButtons()[i]->item(), item);

    // Tab 0 is already selected when it is touched in the first round, and it still reports
    // "service". That gives the six events compared below: two from opening the shell and four
    // from the touches.
    customBar->tabBarButtons()[i]->sendActionsForControlEvents(ui::Control::TouchDown);
    EXPECT_EQ(shell->selectedIndex(), i) << c.title;
    EXPECT_EQ(analytics->events().back(), c.event);
  }
  EXPECT_EQ(analytics->events(),
            (std::vector<std::string>{"service", "mine", "service", "message", "cardcase", "mine"}));
}

TEST_F(TabShellTest, OnlyTheCustomBarsButtonsStandOnTheSystemBar) {
  openShell();
  auto systemBar = shell->tabBar();
  int customBars = 0;
  // Looks at the direct subviews of the system bar. The buttons of the ZVTabBar lie one level
  // deeper and are not counted as leftovers.
  for (const auto& subview : systemBar->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Control>(subview)) << "a system tab button is still shown";
    if (std::dynamic_pointer_cast<ZVTabBar>(subview)) ++customBars;
  }
  EXPECT_EQ(customBars, 1);
}

TEST_F(TabShellTest, ThePageViewIsReportedUnderTheShellsName) {
  openShell();
  // Collects over all records, since the page view may stand anywhere among the other events.
  bool began = false;
  for (const auto& record : services::Analytics::shared()->records())
    began |= record.kind == "pageBegin" && record.name == "ZVTabBarController";
  EXPECT_TRUE(began);
}

TEST_F(TabShellTest, TheSignInDotStandsOnMineWhileTheFlagHolds) {
  // The flag is stored before the shell opens, so it is already in place when the badges are first
  // set up.
  setBoolDefault("signIn", true);
  openShell();
  auto mineButton = bar()->tabBarButtons()[3];
  int dots = 0;
  for (const auto& subview : mineButton->subviews()) {
    auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview);
    // The dot is a badge whose value is present but empty. A badge without a value compares
    // unequal to the empty text, so it does not count.
    if (badge && badge->badgeValue() == std::string() && !badge->isHidden()) ++dots;
  }
  EXPECT_EQ(dots, 1);
}

// --- unread counts ---

struct UnreadCase {
  // Total of unread messages to reach, not the number to send in that case.
  int unread;
  std::optional<std::string> badge;
  int icon;
};

// The badge and the icon are capped differently: at 100 unread messages the badge turns to "99+",
// while the icon stays at the number 99.
TEST_F(TabShellTest, UnreadCountsOnTheMessageTabAndTheIcon) {
  openShell();
  const UnreadCase cases[] = {{1, "1", 1}, {99, "99", 99}, {100, "99+", 99}, {150, "99+", 99}};
  // Carries over from case to case, because nothing is read in between. The cases therefore send
  // 1, 98, 1 and 50 messages to reach totals of 1, 99, 100 and 150.
  int sent = 0;
  for (const auto& c : cases) {
    while (sent < c.unread) {
      colleague->asyncSendMessage(
          services::im::Message::create(kDoctorIm, {services::im::MessageBody::makeText("第" + std::to_string(sent))}),
          nullptr, nullptr);
      ++sent;
    }
    ASSERT_TRUE(harness->runUntil([&] { return client->totalUnreadMessagesCount() == std::size_t(c.unread); }));
    // The count in the client can be up to date before the shell has reacted to it; running the
    // pending work lets the badge and the icon follow.
    base::RunLoop::main().runPending();
    auto badge = badgeOn(1);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->badgeValue(), c.badge) << c.unread;
    EXPECT_FALSE(badge->isHidden()) << c.unread;
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), c.icon) << c.unread;
  }
  // Everything read: the badge goes and the icon shows none.
  client->conversationForChatter(kColleagueIm, false)->markAllMessagesAsRead();
  base::RunLoop::main().runPending();
  auto badge = badgeOn(1);
  EXPECT_EQ(badge->badgeValue(), std::nullopt);
  EXPECT_TRUE(badge->isHidden());
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(TabShellTest, TheMessageBadgeIsPinnedToTheMessageTab) {
  openShell();
  auto badge = badgeOn(1);
  ASSERT_TRUE(badge);
  // Compares the parent view itself, so a badge that merely lies over the right button but belongs
  // to the bar would fail.
  EXPECT_EQ(badge->superview(), bar()->tabBarButtons()[1]);
  EXPECT_EQ(badgeOn(2)->superview(), bar()->tabBarButtons()[2]);
}

// --- push-notice navigation ---

TEST_F(TabShellTest, APushNoticeOpensItsScreenOnItsTab) {
  // Ties the text code of a notice to the tab and the screen it has to open. A pushType of -1
  // marks screens for which that value is not checked.
  struct Case {
    std::string t;
    int tab;
    bool (*topIs)(const std::shared_ptr<ui::ViewController>&);
    int pushType;
  };
  const Case cases[] = {
      {"1", 0, is<QuestionAreaViewController>, 1},
      {"2", 0, is<QuestionAreaViewController>, 2},
      {"3", 0, is<MyReplyListViewController>, -1},
      {"4", 3, is<MySourceController>, -1},
  };
  for (const auto& c : cases) {
    // A new shell for each case starts with stacks that hold just their root, so a depth of 2
    // means exactly one screen was pushed.
    openShell();
    // Tab 1 is the target of no case, so the selected index has to change for the check to pass.
    shell->setSelectedIndex(1);
    base::NotificationCenter::defaultCenter().post(AppDelegate::kNotificationGotoVc, nullptr, {{"t", c.t}});
    harness->advance(1);
    EXPECT_EQ(shell->selectedIndex(), c.tab) << c.t;
    auto stack = stackOf(shell->viewControllers()[c.tab]);
    ASSERT_EQ(stack->viewControllers().size(), 2u) << c.t;
    auto top = stack->viewControllers().back();
    EXPECT_TRUE(c.topIs(top)) << c.t;
    EXPECT_TRUE(top->hidesBottomBarWhenPushed());
    if (c.pushType >= 0) {
      EXPECT_EQ(std::dynamic_pointer_cast<QuestionAreaViewController>(top)->pushType(), c.pushType);
    }
  }
}

// Covers codes outside 1 to 4, a code that is no number and a notice with no "t" at all. Tab 2 is
// selected first because no known code leads there, so a jump to any tab would show.
TEST_F(TabShellTest, AnUnknownNoticeOpensNothing) {
  openShell();
  shell->setSelectedIndex(2);
  for (const char* t : {"0", "5", "abc"})
    base::NotificationCenter::defaultCenter().post(AppDelegate::kNotificationGotoVc, nullptr, {{"t", t}});
  base::NotificationCenter::defaultCenter().post(AppDelegate::kNotificationGotoVc, nullptr, base::Value::object());
  harness->advance(1);
  EXPECT_EQ(shell->selectedIndex(), 2);
  for (const auto& tab : shell->viewControllers()) EXPECT_EQ(stackOf(tab)->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace tabshell_test

namespace tabshell_test {
namespace {

// Contains no zero byte before its end, so passing it on and comparing it as a C string covers all
// of its bytes.
constexpr const char* kAvatarBytes = "\xff\xd8\xff\xe0 avatar of doctor 10086";

// Keeps the button indexes in the order of dismissal, so a test can check how often an alert was
// closed as well as with which button.
struct Clicks : ui::AlertViewDelegate {
  std::vector<int> dismissed;
  void didDismissWithButtonIndex(ui::AlertView&, int index) override { dismissed.push_back(index); }
};

// Used both to register the reply and to filter the recorded requests, so the two cannot drift
// apart.
constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";

// Prepares a doctor with a saved profile, clinic data and a remembered log-in before the shell
// opens. Tests then either sign the same IM account in elsewhere or send command messages.
class ForcedLogoutTest : public TabShellTest {
 protected:
  // The clients are created from the hub of the base class, which is ready by then because a base
  // is constructed before the members of the derived class.
  std::shared_ptr<services::im::Client> otherDevice = services::im::Client::create(hub->connect());
  // The service's own account, the one whose commands the application obeys.
  std::shared_ptr<services::im::Client> service = services::im::Client::create(hub->connect());

  ForcedLogoutTest() {
    // registerSDK() hands back an optional error, so an empty result means success.
    EXPECT_FALSE(service->registerSDK("clinic#doctors", "apns").has_value());
    login(service, "admin");
    server.on(kLoginRoute, testing_support::FakeReply::json(
                               {{"code", 0},
                                {"data", {{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}, {"huanxin_username", kDoctorIm}}}}));
    server.on("avatars/10086.jpg", testing_support::FakeReply::text(kAvatarBytes, "image/jpeg"));
    // The photo address points at the fake server, which lets the tests follow the avatar request
    // made after the session has ended.
    EXPECT_TRUE(PersonalInfo().savePersonalInfoWithDict(
        {{"realname", "李医生"}, {"photo", server.baseURL() + "avatars/10086.jpg"}}));
    EXPECT_TRUE(ClinicInfo().saveClinicInfoWithDict({{"dati", 1}, {"yuyue", 1}}));
    LogoutInfo remembered;
    remembered.phone = "13800000000";
    remembered.password = "demo1234";
    EXPECT_TRUE(remembered.saveLogoutInfo(remembered));
    // The second device is registered but not yet logged in. Logging it in is what ends the
    // doctor's session, so that step is left to signInElsewhere().
    EXPECT_FALSE(otherDevice->registerSDK("clinic#doctors", "apns").has_value());
  }

  // The same IM account signs in on another device.
  void signInElsewhere() {
    // The callback writes to this local variable by reference, so the function has to wait for it
    // before returning. A failed ASSERT in a helper leaves the helper alone, not the test that
    // called it.
    bool done = false;
    otherDevice->asyncLogin(kDoctorIm, std::string("pw-") + kDoctorIm,
                            [&](base::Value, std::optional<services::im::Error>) { done = true; });
    ASSERT_TRUE(harness->runUntil([&] { return done; }));
  }

  // The server's command message reaches the doctor's client; a text sent after it marks
  // that it was handled.
  void receiveCommand(const std::string& command, const std::shared_ptr<services::im::Client>& from, int times = 1) {
    // All the commands go out before the single marker text, so a burst of 50 arrives without a
    // pause for the earlier ones to be answered.
    for (int i = 0; i < times; ++i) {
      from->asyncSendMessage(services::im::Message::create(kDoctorIm, {services::im::MessageBody::makeCommand(command)},
                                                           {{"command", command}}),
                             nullptr, nullptr);
    }
    receiveText("命令之后");
  }
  void receiveCommand(const std::string& command) { receiveCommand(command, service); }

  // Lets every request in flight answer and its handler run.
  void finishRequests() {
    // With no request in flight this condition holds at once. Call it after receiveCommand() or
    // receiveText(), when a handled command has had its chance to start a request.
    ASSERT_TRUE(harness->runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }

  // Holds one entry per log-in request since the start of the test, so its size gives the number
  // of log-ins and its contents the account used. An empty list means that no log-in was sent.
  std::vector<std::string> loginPhones() const {
    std::vector<std::string> phones;
    for (const auto& request : server.requestsTo(kLoginRoute)) phones.push_back(request.param("phone"));
    return phones;
  }

  std::shared_ptr<ui::AlertView> otherDeviceAlert() const {
    // Finds the alert by its message and not by its position, since other alerts may stand at the
    // same time. The null result makes it usable as a waiting condition.
    for (const auto& alert : harness->alerts())
      if (alert->message() == "你的账号已在其他设备登录") return alert;
    return nullptr;
  }
};

TEST_F(ForcedLogoutTest, SigningInElsewhereEndsTheSessionButKeepsTheRememberedLogIn) {
  openShell();
  // Taken while the shell is still on screen. The session's end replaces the root controller, and
  // the window is then needed to look at the new one.
  auto window = shell->view()->window();
  ASSERT_TRUE(window);
  auto clicks = std::make_shared<Clicks>();
  auto pending = ui::AlertView::create("提示", "服务有更新", clicks, "知道了");
  pending->show();
  // The tab's root is told about the alert it owns; showing it alone would not tie the alert to
  // the services tab.
  root<NewServiceViewController>(0)->setAlertView(pending);
  // Hidden beforehand so that the later check proves the status bar was brought back.
  ui::Application::shared().setStatusBarHidden(true);

  signInElsewhere();
  ASSERT_TRUE(harness->runUntil([&] { return otherDeviceAlert() != nullptr; }));

  // The account has to be gone from memory as well as from the three archive files, or a later
  // start could find the old doctor again.
  EXPECT_TRUE(DoctorInfo::doctorInfo().pid.empty());
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "userInfo.arch"));
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "personalInfo.arch"));
  EXPECT_FALSE(base::files::exists(base::paths::documents() / "clinicInfo.arch"));

  auto root = std::dynamic_pointer_cast<ZVNavigationController>(window->rootViewController());
  ASSERT_TRUE(root);
  // One controller on the stack means that the log-in screen has nothing beneath it to go back to.
  ASSERT_EQ(root->viewControllers().size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(root->viewControllers().front()));
  EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());

  // The services tab's pending alert went as if its first button was touched.
  EXPECT_EQ(clicks->dismissed, std::vector<int>{0});
  EXPECT_FALSE(pending->isVisible());
  // Just the notice about the other device may be left; the pending alert must no longer be
  // counted.
  ASSERT_EQ(harness->alerts().size(), 1u);
  auto alert = otherDeviceAlert();
  EXPECT_EQ(alert->title(), "提示");
  ASSERT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "好");

  // The remembered log-in stays, and gets the avatar once its bytes have arrived.
  ASSERT_TRUE(harness->runUntil([] { return !LogoutInfo::logoutInfo().iconData.empty(); }));
  const LogoutInfo remembered = LogoutInfo::logoutInfo();
  EXPECT_EQ(remembered.phone, "13800000000");
  EXPECT_EQ(remembered.password, "demo1234");
  EXPECT_EQ(std::string(remembered.iconData.begin(), remembered.iconData.end()), kAvatarBytes);
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_TRUE(harness->pressAlertButton("好"));
}

// The ending session must not keep an outdated picture: the old icon is cleared when the new one
// cannot be had, while phone and password stay.
TEST_F(ForcedLogoutTest, AnAvatarThatCannotBeFetchedLeavesTheRememberedLogInWithoutOne) {
  // Replaces the photo address saved by the constructor with one for which the test registers no
  // reply.
  EXPECT_TRUE(PersonalInfo().savePersonalInfoWithDict({{"photo", server.baseURL() + "avatars/missing.jpg"}}));
  LogoutInfo remembered = LogoutInfo::logoutInfo();
  // Some bytes are stored first, because an icon that was empty from the beginning would satisfy
  // the check without any change.
  remembered.iconData = {1, 2, 3};
  ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
  openShell();
  signInElsewhere();
  ASSERT_TRUE(harness->runUntil([&] { return otherDeviceAlert() != nullptr; }));
  // Waits for the request as well, so that the empty icon is not accepted without a fetch having
  // been tried.
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo("avatars/missing.jpg").empty(); }));
  ASSERT_TRUE(harness->runUntil([] { return LogoutInfo::logoutInfo().iconData.empty(); }));
  EXPECT_EQ(LogoutInfo::logoutInfo().phone, "13800000000");
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234");
}

// Commands steer the whole application: a patient or a colleague cannot give them, and the
// service's log-in command logs in again with the log-in the doctor is remembered by, even
// on a shell opened right after an explicit log-in.
TEST_F(ForcedLogoutTest, OnlyTheServicesLogInCommandLogsInAgainWithTheRememberedLogIn) {
  openShell();
  auto window = shell->view()->window();
  auto patient = services::im::Client::create(hub->connect());
  EXPECT_FALSE(patient->registerSDK("clinic#doctors", "apns").has_value());
  login(patient, "uid_5");
  struct Case {
    const char* who;
    std::shared_ptr<services::im::Client> from;
    std::vector<std::string> phones;
  };
  // The service comes last because the recorded log-ins add up over the cases. The colleague and
  // the patient must leave the list empty before the service adds its one entry.
  for (const auto& c : {Case{"a colleague", colleague, {}}, Case{"a patient", patient, {}},
                        Case{"the service", service, {"13800000000"}}}) {
    SCOPED_TRACE(c.who);
    receiveCommand("login", c.from);
    finishRequests();
    EXPECT_EQ(loginPhones(), c.phones);
    // The same shell object must remain as root, so logging in again may neither rebuild the shell
    // nor show the log-in screen.
    EXPECT_EQ(window->rootViewController(), shell);
    EXPECT_TRUE(harness->alerts().empty());
  }
}

// Fifty commands in a row send one log-in; the next command after it answered sends the next.
TEST_F(ForcedLogoutTest, OneReloginRunsAtATime) {
  auto slow = testing_support::FakeReply::json(
      {{"code", 0}, {"data", {{"pid", "10086"}, {"isjob", "1"}, {"huanxin_username", kDoctorIm}}}});
  // The delay keeps the first log-in unanswered while the rest of the fifty commands come in. With
  // an instant answer, a later command could rightly start a second one.
  slow.delay = 0.3;
  server.on(kLoginRoute, slow);
  openShell();
  receiveCommand("login", service, 50);
  finishRequests();
  EXPECT_EQ(loginPhones().size(), 1u);
  receiveCommand("login");
  finishRequests();
  EXPECT_EQ(loginPhones().size(), 2u);
}

TEST_F(ForcedLogoutTest, TheLogInCommandInTheLaunchedApplicationLogsInAgainAndKeepsTheShell) {
  // Both flags are stored before the launch, and the tab shell has to come up as the root. This
  // puts the test into the state right after a log-in, in which the command must still be obeyed.
  base::UserDefaults::standard().setBool(true, base::Settings::shared().version());
  base::UserDefaults::standard().setBool(true, "loginState");
  base::UserDefaults::standard().synchronize();
  ASSERT_TRUE(harness->launch(std::make_shared<AppDelegate>()));
  auto window = AppDelegate::shared()->window();
  auto launched = std::dynamic_pointer_cast<ZVTabBarController>(window->rootViewController());
  ASSERT_TRUE(launched);
  // Opened right after an explicit log-in: the flag is used up.
  EXPECT_FALSE(base::UserDefaults::standard().boolForKey("loginState"));
  receiveCommand("login");
  finishRequests();
  EXPECT_EQ(loginPhones(), std::vector<std::string>{"13800000000"});
  EXPECT_EQ(window->rootViewController(), launched);
}

// A library may write bytes that are no UTF-8 into a command's extension: the command is
// obeyed all the same, read as every received text is.
TEST_F(ForcedLogoutTest, TheLogInCommandIsObeyedWhateverBytesItsExtensionCarries) {
  openShell();
  auto window = shell->view()->window();
  // The odd bytes stand in a value, in a key, deep in a nested list and in an extension that is a
  // text instead of a dictionary. In each case the command itself stays readable.
  struct Case {
    const char* what;
    base::Value ext;
  } cases[] = {
      {"another entry's text", {{"command", "login"}, {"note", "\xff\xfe"}}},
      {"another entry's name", {{"command", "login"}, {"\xc3", "1"}}},
      {"a text deep inside", {{"command", "login"}, {"extra", {{"list", {"ok", "ab\xe5\xad"}}}}}},
      {"the extension written as JSON text", "{\"command\":\"login\",\"note\":\"\x97\"}"},
  };
  // Running total of expected log-ins: each case has to add exactly one, so a command that was
  // ignored or obeyed twice shows at once.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Straight from the service, as another library writes it (this client sends only
    // dictionaries).
    services::im::MessageRecord command;
    // A fresh identifier per record makes the cases separate messages and not repeats of one.
    command.messageId = services::im::MessageRecord::newMessageId();
    command.from = "admin";
    command.to = kDoctorIm;
    command.bodies = {services::im::MessageBody::makeCommand("login")};
    command.ext = c.ext;
    // Goes to the hub directly, past the sending client. The sender name "admin" is what marks the
    // record as coming from the service.
    ASSERT_FALSE(hub->deliverMessage(command).has_value());
    receiveText("命令之后");
    finishRequests();
    EXPECT_EQ(loginPhones().size(), ++sent);
    EXPECT_EQ(window->rootViewController(), shell);
  }
}

TEST_F(ForcedLogoutTest, AnotherCommandChangesNothing) {
  openShell();
  auto window = shell->view()->window();
  // Returns after the marker text has been received, so the checks below see the state after the
  // command was handled, not before.
  receiveCommand("refresh");
  EXPECT_EQ(window->rootViewController(), shell);
  EXPECT_TRUE(harness->alerts().empty());
}

// --- friend requests and friend-list changes ---

TEST_F(TabShellTest, AFriendRequestCountsOnTheNameCardTab) {
  openShell();
  // A second applicant is needed because the badge is expected to rise from "1" to "2" as
  // different people apply.
  auto eight = services::im::Client::create(hub->connect());
  EXPECT_FALSE(eight->registerSDK("clinic#doctors", "apns").has_value());
  login(eight, "did_8");
  struct Case {
    std::shared_ptr<services::im::Client> applicant;
    std::string username;
    std::string badge;
  };
  const Case cases[] = {{colleague, kColleagueIm, "1"}, {eight, "did_8", "2"}};
  for (const auto& c : cases) {
    // The application is stored as the intake does, then the request arrives.
    ApplyEntity apply;
    apply.applicantUsername = c.username;
    apply.reason = "我是" + c.username;
    InvitationManager::sharedInstance()->addInvitation(apply, kDoctorIm);
    bool sent = false;
    c.applicant->addBuddy(kDoctorIm, apply.reason, [&](std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      sent = true;
    });
    // The applicant's callback and the arrival at the doctor are separate events, so both are
    // awaited. The callback also writes to a local variable of this loop round and must have run
    // before the round ends.
    ASSERT_TRUE(harness->runUntil([&] { return sent && badgeOn(2)->badgeValue() == c.badge; })) << c.username;
    EXPECT_FALSE(badgeOn(2)->isHidden());
  }
}

TEST_F(TabShellTest, NoPendingApplicationsHideTheNameCardBadge) {
  openShell();
  auto badge = badgeOn(2);
  EXPECT_EQ(badge->badgeValue(), std::nullopt);
  EXPECT_TRUE(badge->isHidden());
  // The colleagues are asked for, signed for the doctor.
  ASSERT_TRUE(
      harness->runUntil([&] { return !server.requestsTo("index.interface.php?a=chat&m=getRelation").empty(); }));
  const auto request = server.requestsTo("index.interface.php?a=chat&m=getRelation").front();
  EXPECT_EQ(request.method, "GET");
  // Bound to the doctor's IM user name, signed over the time stamp and that name.
  ASSERT_EQ(request.query.size(), 6u);
  // The time stamp cannot be known in advance, so it is read back from the request and the
  // signature is computed anew from it. The size check above makes index 3 valid.
  const std::string timestamp = request.query[3].second;
  const net::form::Pairs expected = {{"a", "chat"},           {"m", "getRelation"}, {"sign", ApiSign::timestamp(timestamp, kDoctorIm)},
                                     {"timestamp", timestamp}, {"bind", kDoctorIm},  {"username", kDoctorIm}};
  EXPECT_EQ(request.query, expected);
}

TEST_F(TabShellTest, RemovedByAFriendDropsTheConversation) {
  openShell();
  // The colleague becomes a friend, writes, and takes the friendship back.
  bool asked = false;
  // A friendship takes two steps, the request and the doctor's acceptance, and each is awaited
  // before the next one starts.
  colleague->addBuddy(kDoctorIm, "", [&](std::optional<services::im::Error>) { asked = true; });
  ASSERT_TRUE(harness->runUntil([&] { return asked; }));
  bool accepted = false;
  client->acceptBuddyRequest(kColleagueIm, [&](std::optional<services::im::Error> error) {
    EXPECT_FALSE(error.has_value());
    accepted = true;
  });
  ASSERT_TRUE(harness->runUntil([&] { return accepted; }));
  // Gives the conversation a message and an unread count, so that there is something for the
  // removal to take away.
  receiveText("再见");
  ASSERT_TRUE(client->conversationForChatter(kColleagueIm, false)->latestMessage());
  EXPECT_FALSE(badgeOn(1)->isHidden());
  bool removed = false;
  colleague->removeBuddy(kDoctorIm, true, [&](std::optional<services::im::Error>) { removed = true; });
  ASSERT_TRUE(harness->runUntil([&] { return removed && client->totalUnreadMessagesCount() == 0; }));
  base::RunLoop::main().runPending();
  EXPECT_EQ(client->totalUnreadMessagesCount(), 0u);
  // An unread count of zero could also come from reading the messages; the conversation itself has
  // to be gone from the list.
  for (const auto& conversation : client->conversations()) EXPECT_NE(conversation->chatter(), kColleagueIm);
  EXPECT_TRUE(badgeOn(1)->isHidden());
  // The message tab lists the assistant alone.
  server.on("club/doctorApp.interface.php?command=msgList",
            testing_support::FakeReply::json({{"code", 0}, {"data", {{"title", "系统通知"}, {"msgTotal", 0}}}}));
  // The reply for the message list is registered before the tab is selected, so it is ready when
  // the list asks for it.
  ASSERT_TRUE(harness->selectTab(1)) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return harness->shows("消息小助手"); }));
  auto list = harness->find<ui::TableView>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->numberOfRowsInSection(0), 1);
}

}  // namespace
}  // namespace tabshell_test
