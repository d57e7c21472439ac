/*
 * Opens the app's tab shell through a fixture and checks what a user would meet: the four tabs
 * with their roots and pictures, the badges on the buttons, and the screens that push notices
 * open. The tests act from outside, with touch events, stored flags, incoming messages or posted
 * notifications, then let the run loop catch up and read the shell's state back. Table rows carry
 * the expected values, and the analytics log serves as a second witness for tab changes.
 */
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

// A plain function per type, so that a table row can hold its type check as a function pointer. A
// null controller gives false.
template <typename T>
bool is(const std::shared_ptr<ui::ViewController>& controller) {
  return std::dynamic_pointer_cast<T>(controller) != nullptr;
}

// Gives null when the tab is not a navigation controller. The first test asserts the stack's type;
// the later ones use the result directly.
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
  auto customBar = bar();
  ASSERT_TRUE(customBar);
  ASSERT_EQ(shell->viewControllers().size(), 4u);
  ASSERT_EQ(customBar->tabBarButtons().size(), 4u);
  auto analytics = services::Analytics::shared();
  // The shell opens on "服务", reported as such; the "我的" root reports its own creation
  // when the shell gives its view the white background.
  EXPECT_EQ(analytics->events(), (std::vector<std::string>{"service", "mine"}));
  EXPECT_EQ(shell->selectedIndex(), 0);

  // The events add up over the loop, so the order of the presses matters for the full list
  // compared at the end.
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
    // Compares pointers: the custom button must show the very item its root controller owns, not
    // one with equal contents, so later changes to the item concern the same object.
    EXPECT_EQ(customBar->tabBarButtons()[i]->item(), item);

    customBar->tabBarButtons()[i]->sendActionsForControlEvents(ui::Control::TouchDown);
    EXPECT_EQ(shell->selectedIndex(), i) << c.title;
    EXPECT_EQ(analytics->events().back(), c.event);
  }
  // Two events from the opening plus one for each press. Tab 0 was already selected when it was
  // pressed, and "service" is still expected a second time.
  EXPECT_EQ(analytics->events(),
            (std::vector<std::string>{"service", "mine", "service", "message", "cardcase", "mine"}));
}

TEST_F(TabShellTest, OnlyTheCustomBarsButtonsStandOnTheSystemBar) {
  openShell();
  auto systemBar = shell->tabBar();
  // The custom bar is itself a subview of the system bar, so it too has to pass the check against
  // controls and must not derive from ui::Control.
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
  // Stored before the shell opens, so the dot has to be there from the start, with no later event
  // to bring it.
  setBoolDefault("signIn", true);
  openShell();
  auto mineButton = bar()->tabBarButtons()[3];
  int dots = 0;
  for (const auto& subview : mineButton->subviews()) {
    auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview);
    // The value is optional: an empty string is a dot without a number, while no value at all
    // means no badge and does not match here.
    if (badge && badge->badgeValue() == std::string() && !badge->isHidden()) ++dots;
  }
  EXPECT_EQ(dots, 1);
}

// --- unread counts ---

struct UnreadCase {
  // The total expected on the client, not the number to add for this row.
  int unread;
  std::optional<std::string> badge;
  // A plain number, so it stops at 99 where the badge text turns to "99+".
  int icon;
};

TEST_F(TabShellTest, UnreadCountsOnTheMessageTabAndTheIcon) {
  openShell();
  // Must stay in ascending order, because messages are added and not taken back: the rows send 1,
  // 98, 1 and 50 of them. The step from 99 to 100 is where the text changes.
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
    // The client's count can be right before the shell has handled the change, so work still
    // queued on the main loop runs first.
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
  EXPECT_EQ(badge->superview(), bar()->tabBarButtons()[1]);
  // The neighbouring tab has a badge of its own; checking both catches an index that is off by
  // one.
  EXPECT_EQ(badgeOn(2)->superview(), bar()->tabBarButtons()[2]);
}

// --- push-notice navigation ---

TEST_F(TabShellTest, APushNoticeOpensItsScreenOnItsTab) {
  struct Case {
    std::string t;
    int tab;
    bool (*topIs)(const std::shared_ptr<ui::ViewController>&);
    // -1 marks a screen that has no push type to compare.
    int pushType;
  };
  const Case cases[] = {
      {"1", 0, is<QuestionAreaViewController>, 1},
      {"2", 0, is<QuestionAreaViewController>, 2},
      {"3", 0, is<MyReplyListViewController>, -1},
      {"4", 3, is<MySourceController>, -1},
  };
  for (const auto& c : cases) {
    // Three rows land on tab 0 and each expects exactly two controllers there, so a screen left
    // over from the row before would break the count.
    openShell();
    // No row leads to tab 1, so a notice that fails to switch tabs shows up in the index.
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
  // Tab 2 is the target of no known notice, so a wrong jump to tab 0 or 3 would be seen.
  shell->setSelectedIndex(2);
  for (const char* t : {"0", "5", "abc"})
    base::NotificationCenter::defaultCenter().post(AppDelegate::kNotificationGotoVc, nullptr, {{"t", t}});
  // The last notice has no "t" at all, unlike "0" and "5", which lie just outside the known 1 to
  // 4, and "abc", which is no number.
  base::NotificationCenter::defaultCenter().post(AppDelegate::kNotificationGotoVc, nullptr, base::Value::object());
  harness->advance(1);
  EXPECT_EQ(shell->selectedIndex(), 2);
  for (const auto& tab : shell->viewControllers()) EXPECT_EQ(stackOf(tab)->viewControllers().size(), 1u);
}

}  // namespace
}  // namespace tabshell_test
