// The doctor's own circle menu: its four entries under their two headers, what each opens
// (the own posts of a feed or that feed's earlier notices), and nothing without a network.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Circle/CircleScreens.h"
#include "Circle/DoctorGroupViewController.h"
#include "Circle/MySelffViewController.h"
#include "Circle/NotificationViewController.h"
#include "CircleFixture.h"
#include "Tool/UIColorExtension.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;


// Hosts the menu screen afresh for each test, for a signed-in doctor, with both list routes
// answering an empty list so that whatever an entry opens can finish loading. The tests call the
// table delegate directly or tap entries by their visible text, then judge the outcome by the
// controller on top, the requests the fake server recorded and the analytics events. Those logs
// carry over from one case to the next, so each case takes its counts before the tap and compares
// afterwards. Every tap is followed by land(), without which the requests and the push might still
// be under way when the checks run.
class CircleMenuTest : public CircleTest {
 protected:
  std::shared_ptr<MySelffViewController> menu;

  CircleMenuTest() {
    signIn({{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}, {"realname", "王示例"}});
    // Both routes must answer before any entry is tapped, since the screens behind the entries ask
    // for their lists as soon as they open.
    server.on(kOlderRoute, FakeReply::json({{"code", 0}, {"list", base::Value::array()}}));
    server.on(kOwnRoute, FakeReply::json({{"code", 0}, {"list", base::Value::array()}}));
    auto screen = CircleScreens::mySelff("我的医圈");
    // A failed cast leaves menu null while the screen is still hosted, so a test has to assert
    // menu before it goes through the pointer.
    menu = std::dynamic_pointer_cast<MySelffViewController>(screen);
    host(screen);
    land();
  }
};

TEST_F(CircleMenuTest, FourEntriesStandUnderTheRealNameAndTheGossipHeaders) {
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->title(), "我的医圈");
  auto& table = *menu->myTableView();
  ASSERT_EQ(table.numberOfSections(), 2);
  const char* headers[] = {"实名动态", "吐槽八卦"};
  const char* entries[2][2] = {{"我发布的实名动态", "我的实名历史通知"}, {"我发布的匿名动态", "我的八卦历史通知"}};
  const auto accent = UIColorExtension::colorWithHexString("#0dc3ce").value();
  const auto grey = UIColorExtension::colorWithHexString("#666666").value();
  for (int section = 0; section < 2; ++section) {
    SCOPED_TRACE(headers[section]);
    EXPECT_EQ(menu->titleForHeaderInSection(table, section), headers[section]);
    auto header = menu->viewForHeaderInSection(table, section);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto title = std::dynamic_pointer_cast<ui::Label>(header->subviews().front());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), headers[section]);
    EXPECT_EQ(title->textColor(), accent);
    EXPECT_DOUBLE_EQ(menu->heightForHeaderInSection(table, section).value(), 34);
    ASSERT_EQ(table.numberOfRowsInSection(section), 2);
    for (int row = 0; row < 2; ++row) {
      // forRow takes the row first and the section second, the reverse of the index order in
      // entries.
      const auto path = ui::IndexPath::forRow(row, section);
      auto cell = menu->cellForRowAtIndexPath(table, path);
      EXPECT_EQ(cell->textLabel()->text(), entries[section][row]);
      EXPECT_EQ(cell->textLabel()->textColor(), grey);
      EXPECT_EQ(cell->accessoryType(), ui::TableViewCell::AccessoryType::DisclosureIndicator);
      EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(path).height(), 44);
      // The cell above came from a direct delegate call; this checks that the hosted table really
      // displays the same text.
      EXPECT_TRUE(harness.shows(entries[section][row]));
    }
  }
}

TEST_F(CircleMenuTest, EachEntryOpensTheOwnPostsOrTheEarlierNoticesOfItsFeed) {
  struct Case {
    const char* entry;
    const char* title;
    // Any other value is the list number, sent to the server as type: 1 for the real-name notices,
    // 2 for the anonymous ones.
    int notices;  // 0: the own posts
    bool anonymous;
  };
  const Case cases[] = {
      {"我发布的实名动态", "我的实名动态", 0, false},
      {"我发布的匿名动态", "我的匿名动态", 0, true},
      {"我的实名历史通知", "我的实名通知", 1, false},
      {"我的八卦历史通知", "我的匿名八卦", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::size_t events = eventCount();
    // Taken before the tap because the log keeps the earlier cases' requests: the fourth case
    // finds the third's page one already there and must add exactly one more.
    const std::size_t asked = server.requestsTo(kOlderRoute).size();
    ASSERT_TRUE(harness.tap(c.entry)) << harness.lastError();
    land();
    auto top = harness.topViewController();
    EXPECT_EQ(top->title(), c.title);
    const auto since = eventsSince(events);
    EXPECT_EQ(std::count(since.begin(), since.end(), "yqHomepageDynamic"), c.notices == 0 ? 1 : 0);
    if (c.notices == 0) {
      auto posts = std::dynamic_pointer_cast<DoctorGroupViewController>(top);
      ASSERT_TRUE(posts);
      // The feed is told by two pairs of flags that exclude each other: the real-name posts set
      // the first pair and leave the second clear, the anonymous posts do the opposite.
      EXPECT_EQ(posts->isSelf(), !c.anonymous);
      EXPECT_EQ(posts->isSelfOne(), !c.anonymous);
      EXPECT_EQ(posts->isFalseNameSelf(), c.anonymous);
      EXPECT_EQ(posts->isFalseSelfOne(), c.anonymous);
      const auto own = server.requestsTo(kOwnRoute);
      ASSERT_FALSE(own.empty());
      EXPECT_EQ(own.back().param("type"), c.anonymous ? "2" : "1");
      EXPECT_EQ(own.back().param("userid"), kPid);
    } else {
      auto notices = std::dynamic_pointer_cast<NotificationViewController>(top);
      ASSERT_TRUE(notices);
      EXPECT_EQ(notices->number(), c.notices);
      EXPECT_TRUE(notices->notificationUnread());
      const auto older = server.requestsTo(kOlderRoute);
      ASSERT_EQ(older.size(), asked + 1) << "the first earlier page at once";
      EXPECT_EQ(older.back().param("page"), "1");
      EXPECT_EQ(older.back().param("type"), std::to_string(c.notices));
      // Opened from the menu, the page request must leave the unread field out altogether, not
      // send it empty or zero.
      EXPECT_EQ(net::form::find(older.back().form, "unread"), nullptr);
    }
    harness.back();
    land();
    // Compares the instance, not just the type: going back must return to the same menu, whose
    // entries the next case taps.
    ASSERT_EQ(harness.topViewController(), menu);
  }
}

TEST_F(CircleMenuTest, WithoutANetworkNoEntryOpens) {
  // Set only now, after the constructor has loaded the menu under WiFi; the base fixture's
  // destructor removes the override again.
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  for (const char* entry : {"我发布的实名动态", "我的实名历史通知", "我发布的匿名动态", "我的八卦历史通知"}) {
    SCOPED_TRACE(entry);
    const std::size_t requests = server.requestCount();
    ASSERT_TRUE(harness.tap(entry)) << harness.lastError();
    ASSERT_FALSE(harness.briefMessages().empty());
    // Read before land(), which moves the harness clock on.
    EXPECT_EQ(harness.briefMessages().back(), "网络异常，请检查网络连接");
    land();
    EXPECT_EQ(harness.topViewController(), menu);
    EXPECT_EQ(server.requestCount(), requests);
  }
}

}  // namespace
}  // namespace circle_test
