#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/NewServiceViewController.h"
#include "Contacts/NameCardViewController.h"
#include "Messaging/MessageViewController.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaViewController.h"
#include "Shell/AppDelegate.h"
#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "TabShellFixture.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/ZVNavigationController.h"
#include "base/Calendar.h"
#include "base/NotificationCenter.h"
#include "services/Analytics.h"
#include "services/im/Conversation.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"

namespace tabshell_test {
namespace {

template <typename T>
bool is(const std::shared_ptr<ui::ViewController>& controller) {
  return std::dynamic_pointer_cast<T>(controller) != nullptr;
}

std::shared_ptr<ui::NavigationController> stackOf(const std::shared_ptr<ui::ViewController>& tab) {
  return std::dynamic_pointer_cast<ui::NavigationController>(tab);
}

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
  auto bar = shell->customTabBar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(shell->viewControllers().size(), 4u);
  ASSERT_EQ(bar->tabBarButtons().size(), 4u);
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
    EXPECT_GT(item->image()->size().width, 0) << c.normalImage;
    EXPECT_GT(item->selectedImage()->size().width, 0) << c.selectedImage;
    EXPECT_EQ(bar->tabBarButtons()[i]->item(), item);

    bar->tabBarButtons()[i]->sendActionsForControlEvents(ui::Control::TouchDown);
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
  for (const auto& subview : systemBar->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Control>(subview)) << "a system tab button is still shown";
    if (std::dynamic_pointer_cast<ZVTabBar>(subview)) ++customBars;
  }
  EXPECT_EQ(customBars, 1);
}

TEST_F(TabShellTest, ThePageViewIsReportedUnderTheShellsName) {
  openShell();
  bool began = false;
  for (const auto& record : services::Analytics::shared()->records())
    began |= record.kind == "pageBegin" && record.name == "ZVTabBarController";
  EXPECT_TRUE(began);
}

TEST_F(TabShellTest, TheSignInDotStandsOnMineWhileTheFlagHolds) {
  setBoolDefault("signIn", true);
  openShell();
  auto mineButton = shell->customTabBar()->tabBarButtons()[3];
  int dots = 0;
  for (const auto& subview : mineButton->subviews()) {
    auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview);
    if (badge && badge->badgeValue() == std::string() && !badge->isHidden()) ++dots;
  }
  EXPECT_EQ(dots, 1);
}

// --- unread counts ---

struct UnreadCase {
  int unread;
  std::optional<std::string> badge;
  int icon;
};

TEST_F(TabShellTest, UnreadCountsOnTheMessageTabAndTheIcon) {
  openShell();
  const UnreadCase cases[] = {{1, "1", 1}, {99, "99", 99}, {100, "99+", 99}, {150, "99+", 99}};
  int sent = 0;
  for (const auto& c : cases) {
    while (sent < c.unread) {
      colleague->asyncSendMessage(
          services::im::Message::create(kDoctorIm, {services::im::MessageBody::makeText("第" + std::to_string(sent))}),
          nullptr, nullptr);
      ++sent;
    }
    ASSERT_TRUE(harness->runUntil([&] { return client->totalUnreadMessagesCount() == std::size_t(c.unread); }));
    base::RunLoop::main().runPending();
    auto badge = shell->messageVc()->badgeButton();
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->badgeValue(), c.badge) << c.unread;
    EXPECT_FALSE(badge->isHidden()) << c.unread;
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), c.icon) << c.unread;
  }
  // Everything read: the badge goes and the icon shows none.
  client->conversationForChatter(kColleagueIm, false)->markAllMessagesAsRead();
  base::RunLoop::main().runPending();
  auto badge = shell->messageVc()->badgeButton();
  EXPECT_EQ(badge->badgeValue(), std::nullopt);
  EXPECT_TRUE(badge->isHidden());
  EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(TabShellTest, TheMessageBadgeIsPinnedToTheMessageTab) {
  openShell();
  auto badge = shell->messageVc()->badgeButton();
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->superview(), shell->customTabBar()->tabBarButtons()[1]);
  EXPECT_EQ(shell->nameCardVc()->badgeButton()->superview(), shell->customTabBar()->tabBarButtons()[2]);
}

// --- sound and vibration ---

TEST_F(TabShellTest, NewMessagesPlayAtMostOnceInThreeSeconds) {
  setBoolDefault("Sound10086", true);
  setBoolDefault("Vibration10086", true);
  openShell();
  receiveText("第一条");
  EXPECT_EQ(played(), (std::vector<std::string>{"in.caf", "vibrate"}));
  clock.advance(2);
  receiveText("两秒后");
  EXPECT_EQ(played().size(), 2u);
  clock.advance(0.999);
  receiveText("还差一点");
  EXPECT_EQ(played().size(), 2u);
  // Three seconds after the first sound.
  clock.advance(0.001);
  receiveText("三秒后");
  EXPECT_EQ(played(), (std::vector<std::string>{"in.caf", "vibrate", "in.caf", "vibrate"}));
}

TEST_F(TabShellTest, SoundAndVibrationFollowTheDoctorsOwnSwitches) {
  struct Case {
    std::optional<bool> sound, vibration;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {true, false, {"in.caf"}},
      {false, true, {"vibrate"}},
  };
  for (const auto& c : cases) {
    testing_support::Sandbox fresh;
    fresh.setSettings({{"APIBaseURL", server.baseURL()}});
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}}));
    if (c.sound) setBoolDefault("Sound10086", *c.sound);
    if (c.vibration) setBoolDefault("Vibration10086", *c.vibration);
    // Another doctor's switches do not count.
    setBoolDefault("Sound42", true);
    setBoolDefault("Vibration42", true);
    auto shell = std::make_shared<ZVTabBarController>();
    shell->playSoundAndVibration();
    EXPECT_EQ(played(), c.played);
  }
}

// --- messages while the application is not active ---

TEST_F(TabShellTest, NoDisturbPeriodAllowsNoticesFromEightToTwentyTwoFiftyNine) {
  struct Case {
    int hour, minute;
    bool notice;
  };
  const Case cases[] = {{7, 59, false}, {8, 0, true}, {12, 30, true}, {22, 59, true}, {23, 0, false}, {0, 0, false}};
  openShell();
  bool updated = false;
  services::im::PushOptions options;
  options.noDisturbStatus = services::im::NoDisturbStatus::Period;
  options.noDisturbStartHour = 23;
  options.noDisturbEndHour = 8;
  client->asyncUpdatePushOptions(options, [&](std::optional<services::im::Error> error) {
    EXPECT_FALSE(error.has_value());
    updated = true;
  });
  ASSERT_TRUE(harness->runUntil([&] { return updated; }));
  ui::Application::shared().enterBackground();

  base::Calendar calendar;
  for (const auto& c : cases) {
    auto day = calendar.components(base::Date::now());
    day.hour = c.hour;
    day.minute = c.minute;
    day.second = 0;
    // The next such moment, so the clock only moves forward.
    auto when = *calendar.dateFromComponents(day);
    if (when <= base::Date::now()) when = when.addingTimeInterval(24 * 3600);
    clock.advance(when.timeIntervalSince(base::Date::now()));
    const auto before = notices().size();
    receiveText("你好");
    EXPECT_EQ(notices().size() - before, c.notice ? 1u : 0u) << c.hour << ":" << c.minute;
  }
  // Nothing plays while the application is not active.
  EXPECT_TRUE(played().empty());
}

TEST_F(TabShellTest, NoDisturbStatusDecidesNoticesInTheBackground) {
  struct Case {
    services::im::NoDisturbStatus status;
    bool notice;
  };
  const Case cases[] = {{services::im::NoDisturbStatus::Off, true}, {services::im::NoDisturbStatus::AllDay, false}};
  openShell();
  ui::Application::shared().enterBackground();
  for (const auto& c : cases) {
    services::im::PushOptions options;
    options.noDisturbStatus = c.status;
    bool updated = false;
    client->asyncUpdatePushOptions(options, [&](std::optional<services::im::Error>) { updated = true; });
    ASSERT_TRUE(harness->runUntil([&] { return updated; }));
    const auto before = notices().size();
    receiveText("你好");
    EXPECT_EQ(notices().size() - before, c.notice ? 1u : 0u) << static_cast<int>(c.status);
  }
}

TEST_F(TabShellTest, AnIgnoredGroupStaysSilent) {
  setBoolDefault("Sound10086", true);
  setBoolDefault("Vibration10086", true);
  auto ignored = hub->createGroup("会诊群", kColleagueIm, {kColleagueIm, kDoctorIm}, false);
  auto heard = hub->createGroup("科室群", kColleagueIm, {kColleagueIm, kDoctorIm}, false);
  ASSERT_TRUE(ignored && heard);
  bool done = false;
  client->asyncIgnoreGroupPushNotification(*ignored, true, [&](std::optional<services::im::Error> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  ASSERT_TRUE(harness->runUntil([&] { return done; }));
  openShell();

  receiveText("忽略的群", *ignored, true);
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(shell->needShowNotification(*ignored));
  ui::Application::shared().enterBackground();
  receiveText("忽略的群", *ignored, true);
  EXPECT_TRUE(notices().empty());

  // Another group is heard.
  receiveText("另一个群", *heard, true);
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_TRUE(shell->needShowNotification(*heard));
}

// --- local notice texts ---

std::shared_ptr<services::im::Message> incoming(const std::string& peer, services::im::MessageBody body,
                                                base::Value ext = base::Value::object(), bool isGroup = false,
                                                const std::string& groupSender = "") {
  services::im::MessageRecord record;
  record.messageId = services::im::MessageRecord::newMessageId();
  record.from = isGroup ? groupSender : peer;
  record.to = isGroup ? peer : kDoctorIm;
  record.conversationChatter = peer;
  record.isGroup = isGroup;
  record.groupSenderName = groupSender;
  record.bodies = {std::move(body)};
  record.ext = std::move(ext);
  return services::im::Message::create(record);
}

TEST_F(TabShellTest, NoticeTextsShowTheSenderAndTheContent) {
  auto group = hub->createGroup("会诊群", kColleagueIm, {kColleagueIm, kDoctorIm}, false);
  ASSERT_TRUE(group);
  bool fetched = false;
  client->asyncFetchMyGroupsList([&](std::vector<services::im::Group>, std::optional<services::im::Error>) {
    fetched = true;
  });
  ASSERT_TRUE(harness->runUntil([&] { return fetched; }));
  services::im::PushOptions options;
  options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  bool updated = false;
  client->asyncUpdatePushOptions(options, [&](std::optional<services::im::Error>) { updated = true; });
  ASSERT_TRUE(harness->runUntil([&] { return updated; }));
  openShell();

  using services::im::MessageBody;
  struct Case {
    std::shared_ptr<services::im::Message> message;
    std::string text;
  };
  const Case cases[] = {
      {incoming("did_7", MessageBody::makeText("你好"), {{"fromRealName", "王医生"}}), "王医生:你好"},
      {incoming("did_7", MessageBody::makeText("你好"), {{"fromRealName", ""}}), "用户7:你好"},
      {incoming("did_7", MessageBody::makeText("你好")), "用户7:你好"},
      {incoming("uid_55", MessageBody::makeImage("/tmp/x.jpg", {10, 10}, 1)), "用户55:[图片]"},
      {incoming("did_7", MessageBody::makeVideo("/tmp/x.mp4", "", {10, 10}, 3)), "用户7:[视频]"},
      {incoming("did_7", MessageBody::makeLocation(31.2, 121.5, "上海")), "用户7:[位置]"},
      {incoming("did_7", MessageBody::makeVoice("/tmp/x.amr", 2)), "用户7:[语音]"},
      {incoming("did_7", MessageBody::makeCommand("noop")), "用户7:"},
      {incoming(*group, MessageBody::makeText("开会"), base::Value::object(), true, "did_7"), "did_7(会诊群):开会"},
      {incoming("group-unknown", MessageBody::makeText("开会"), {{"fromRealName", "王医生"}}, true, "did_7"),
       "王医生:开会"},
  };
  for (const auto& c : cases) {
    ui::Application::shared().cancelAllLocalNotifications();
    shell->showNotificationWithMessage(c.message);
    ASSERT_EQ(notices().size(), 1u);
    const auto& notice = notices().front();
    EXPECT_EQ(notice.alertBody, c.text);
    EXPECT_EQ(notice.alertAction, "查看");
    EXPECT_EQ(notice.soundName, ui::LocalNotification::kDefaultSoundName);
    EXPECT_TRUE(notice.timeZone.empty());
    ASSERT_TRUE(notice.fireDate);
    EXPECT_DOUBLE_EQ(*notice.fireDate, base::Date::now().timeIntervalSince1970());
  }

  // Without the content style only the general text is shown.
  options.displayStyle = services::im::PushDisplayStyle::Summary;
  updated = false;
  client->asyncUpdatePushOptions(options, [&](std::optional<services::im::Error>) { updated = true; });
  ASSERT_TRUE(harness->runUntil([&] { return updated; }));
  ui::Application::shared().cancelAllLocalNotifications();
  shell->showNotificationWithMessage(cases[0].message);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices().front().alertBody, "您有一条新消息");
}

// --- push-notice navigation ---

TEST_F(TabShellTest, APushNoticeOpensItsScreenOnItsTab) {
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
    openShell();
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
