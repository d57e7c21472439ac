// The extra-slot picker of a chat: the clinic half-days as a grid, the date each choice
// gives by the weekday and the hour (Shanghai, a manual clock), its display text, the chosen
// cell's colours, what "完成" hands back, and the replies that leave the grid empty.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ChatPlusCollectionViewCell.h"
#include "Clinic/ChatPlusViewController.h"
#include "ClinicFixture.h"
#include "Tool/NSDateCommon.h"
#include "support/RegionScope.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace clinic_test {
namespace {

using base::Value;

constexpr const char* kTimesRoute = "club/yuyueApp.interface.php?command=yuyuedoc";
constexpr double kWednesday10 = 1778637600;  // 2026-05-13 10:00 in Shanghai
// 30600 seconds, or eight and a half hours, after kWednesday10: the same day at 18:30, when the
// evening has already begun.
constexpr double kWednesday1830 = 1778668200;
constexpr double kSaturday10 = 1778896800;  // 2026-05-16
constexpr double kMonday10 = 1778464800;    // 2026-05-11
// Expected dates are the starting moment plus a whole number of these days, so the time of day is
// carried over unchanged.
constexpr double kDay = 86400;

// Week and half-day are passed as Value and not int, so that a test can mix numbers, numeric
// strings, other text and null in one reply.
Value times(std::initializer_list<std::pair<Value, Value>> entries) {
  Value list = Value::array();
  for (const auto& [week, halfday] : entries) list.push_back({{"week", week}, {"halfday", halfday}});
  return {{"code", 0}, {"msg", ""}, {"data", {{"list", {{"time", std::move(list)}}}}}};
}

// open() sets the reply, shows a new picker and waits for its request; choose() then taps a cell
// by its text and finish() presses the bar button. The outcome is read from the grid, the label
// above it, the alerts and `handed`.
class ChatPlusTest : public ServicesTabTest {
 protected:
  testing_support::RegionScope region{"Asia/Shanghai"};
  std::shared_ptr<ChatPlusViewController> picker;
  std::vector<ChatPlusViewController::Slot> handed;

  // Signing in comes before open(), because the request carries the user id and a signature made
  // from it.
  void SetUp() override { signIn(identity(20)); }
  void open(const Value& reply, bool withBack = true) {
    // The reply has to be in place before the picker is shown, as the grid is requested without
    // any further action.
    server.on(kTimesRoute, testing_support::FakeReply::json(reply));
    picker = AllocDeallocViewController::create<ChatPlusViewController>();
    if (withBack) picker->setBackString([this](const ChatPlusViewController::Slot& slot) { handed.push_back(slot); });
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(picker, false);
    settle();
  }
  std::shared_ptr<ui::CollectionView> grid() const { return harness.find<ui::CollectionView>(); }
  std::vector<std::string> entries() const {
    // The texts are read from the cells themselves, so this checks what the grid displays and not
    // just what was parsed.
    std::vector<std::string> shown;
    for (int i = 0; i < grid()->numberOfItemsInSection(0); ++i)
      shown.push_back(cell(i)->label()->text());
    return shown;
  }
  std::shared_ptr<ChatPlusCollectionViewCell> cell(int item) const {
    return std::dynamic_pointer_cast<ChatPlusCollectionViewCell>(grid()->cellForItemAtIndexPath({0, item}));
  }
  void choose(const std::string& entry) {
    ASSERT_TRUE(harness.tap(entry)) << harness.lastError();
    harness.advance(0.5);
  }
  void finish() {
    auto done = std::dynamic_pointer_cast<ui::Button>(picker->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(done);
    // The button is sent TouchDown directly, so its action has to be registered for that event; a
    // handler for another event would not run here.
    done->sendActionsForControlEvents(ui::Control::TouchDown);
    harness.advance(0.5);
  }
  // The label above the grid.
  std::string shown() const {
    // Looks at direct subviews alone, so the labels inside the grid's cells are not mistaken for
    // the one above it.
    for (const auto& view : picker->view()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
    return {};
  }
};

TEST_F(ChatPlusTest, TheHalfDaysComeAsAGridAndTheRequestIsSigned) {
  // Weeks run from 1 for Monday to 7 for Sunday, and half-days from 1 to 3 for morning, afternoon
  // and evening. The string "2" counts the same as the number.
  open(times({{1, 1}, {3, "2"}, {5, 3}, {7, 1}}));
  EXPECT_EQ(picker->title(), "加号");
  EXPECT_EQ(entries(), (std::vector<std::string>{"周一上午", "周三下午", "周五晚上", "周日上午"}));
  const auto sent = server.requestsTo(kTimesRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].param("userid"), kPid);
  EXPECT_EQ(sent[0].param("sign"), sign(kPid));
  EXPECT_EQ(grid()->collectionViewLayout()->itemSize(), (ui::Size{125, 140}));
  auto done = std::dynamic_pointer_cast<ui::Button>(picker->navigationItem()->rightBarButtonItem()->customView());
  ASSERT_TRUE(done);
  EXPECT_EQ(done->frame().size, (ui::Size{40, 30}));
  EXPECT_EQ(done->currentTitle(), "完成");
}

TEST_F(ChatPlusTest, RecordsOutsideTheWeekOrTheDayAreSkipped) {
  // Each entry but the last breaks one rule: a week that is text, 0, 8 or null, or a half-day of 4
  // or 0. A bad record is skipped without stopping the ones after it.
  open(times({{"x", 1}, {0, 1}, {8, 2}, {2, 4}, {2, 0}, {Value(), 1}, {4, 2}}));
  EXPECT_EQ(entries(), std::vector<std::string>{"周四下午"});
}

TEST_F(ChatPlusTest, TheDateFollowsTheWeekdayAndTheHalfDaysHour) {
  const struct {
    double now;
    const char* entry;
    double days;
  } cases[] = {
      {kWednesday10, "周三下午", 0},    {kWednesday10, "周三上午", 7}, {kWednesday10, "周三晚上", 0},
      {kWednesday1830, "周三晚上", 7},  {kWednesday1830, "周三下午", 7}, {kSaturday10, "周一上午", 2},
      {kMonday10, "周日晚上", 6},       {kWednesday10, "周五下午", 2},  {kWednesday10, "周二上午", 6},
  };
  // On the same weekday, a half-day still ahead means today and one already begun means next week.
  // At 10:00 on Wednesday the afternoon gives 0 days and the morning 7; at 18:30 the evening gives
  // 7 too. Other weekdays take the next occurrence: Saturday to Monday is 2 days, Wednesday to
  // Tuesday 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " at " + std::to_string(c.now));
    const auto slot = ChatPlusViewController::slotOf(c.entry, base::Date(c.now));
    EXPECT_DOUBLE_EQ(slot.time.timeIntervalSince1970(), c.now + c.days * kDay);
  }
  // Friday is two days after Wednesday 13 May, hence "05 - 15" in the text.
  EXPECT_EQ(ChatPlusViewController::slotOf("周五下午", base::Date(kWednesday10)).str, "周五  05 - 15  下午");
}

TEST_F(ChatPlusTest, AChoiceIsColouredShownAndHandedBack) {
  // Moves the clock from the fixture's starting time to Wednesday 10:00, so that the choices below
  // give known dates.
  clock.advance(kWednesday10 - kNow);
  open(times({{3, 2}, {5, 2}}));
  choose("周五下午");
  EXPECT_EQ(shown(), "周五  05 - 15  下午");
  const auto orange = ui::Color::rgba(1, 161 / 255.0, 71 / 255.0, 1);
  const auto grey = ui::Color::rgba(102 / 255.0, 102 / 255.0, 102 / 255.0, 1);
  EXPECT_EQ(cell(1)->backgroundColor(), orange);
  EXPECT_EQ(cell(1)->label()->textColor(), ui::Color::whiteColor());
  EXPECT_EQ(cell(0)->backgroundColor(), ui::Color::whiteColor());
  EXPECT_EQ(cell(0)->label()->textColor(), grey);
  // Choosing again must also restore the first cell's colours, as one cell at most is highlighted.
  choose("周三下午");
  EXPECT_EQ(cell(0)->backgroundColor(), orange) << "another choice replaces the first";
  EXPECT_EQ(cell(1)->backgroundColor(), ui::Color::whiteColor());

  finish();
  ASSERT_EQ(handed.size(), 1u);
  // Wednesday afternoon chosen on Wednesday morning adds no days, so the time handed back is the
  // moment of the choice. The tolerance allows for the seconds that opening and tapping may take.
  EXPECT_NEAR(handed[0].time.timeIntervalSince1970(), kWednesday10, 5) << "today, the choice's moment";
  EXPECT_EQ(handed[0].str, "周三  05 - 13  下午");
  EXPECT_NE(navigation->topViewController(), picker) << "the picker has popped";
}

TEST_F(ChatPlusTest, FinishingWithoutAChoiceOrWithoutACallback) {
  open(times({}));
  EXPECT_TRUE(entries().empty());
  // With nothing chosen, the button raises a prompt and the picker stays on top.
  finish();
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts()[0]->title(), "提示");
  EXPECT_EQ(harness.alerts()[0]->message(), "请为患者选择加号时间");
  EXPECT_EQ(navigation->topViewController(), picker);
  // The alert is dismissed so that the check for no alerts further down starts from none.
  harness.alerts()[0]->dismissWithClickedButtonIndex(0, false);

  // A choice is made this time but no callback is set. The picker then neither alerts nor pops,
  // unlike the time-range page, which pops on save even without a callback.
  open(times({{2, 1}}), false);
  choose("周二上午");
  finish();
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(navigation->topViewController(), picker) << "without a callback nothing happens";
}

TEST_F(ChatPlusTest, ARefusalShowsItsMessageEvenEmptyAndTheGridStaysEmpty) {
  const struct {
    const char* what;
    Value reply;
    std::string message;
  } cases[] = {{"message", {{"code", 1}, {"msg", "未开通预约加号"}}, "未开通预约加号"},
               {"no message", {{"code", 1}}, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.reply);
    // An alert is expected in both cases: a refusal without a message still raises one, with an
    // empty text.
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts()[0]->message(), c.message);
    EXPECT_TRUE(entries().empty());
    // Clears the alert so that the next case can again expect exactly one.
    harness.alerts()[0]->dismissWithClickedButtonIndex(0, false);
  }
}

}  // namespace
}  // namespace clinic_test
