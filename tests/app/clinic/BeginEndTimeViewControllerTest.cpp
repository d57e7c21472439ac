// The clinic time-range picker: each half-day's window on both pickers and labels, the
// "HH:mm" a picker writes, the rows that fold the pickers open and shut, and the two texts
// handed back on save.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/BeginEndTimeViewController.h"
#include "ClinicFixture.h"
#include "Tool/NSDateCommon.h"
#include "support/RegionScope.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace clinic_test {
namespace {

// Tests open the page through open(), act on it through rows, pickers and the save button, and
// read the result back from the labels or from `handed`, which collects one entry for each call of
// the save callback.
class BeginEndTimeTest : public ServicesTabTest {
 protected:
  // Window bounds are compared as "HH:mm" text, which depends on the time zone, so the zone is
  // fixed for as long as the fixture lives.
  testing_support::RegionScope region{"Asia/Shanghai"};
  std::shared_ptr<BeginEndTimeViewController> page;
  std::vector<std::vector<std::string>> handed;

  void open(const std::string& type, bool withBack = true) {
    // The initial "08:00" and "11:00" differ from the window bounds the first test expects, so a
    // label showing a bound cannot simply be echoing these arguments.
    page = BeginEndTimeViewController::initWithNibName("BeginEndTimeViewController", "", type, "08:00", "11:00");
    if (withBack) page->setBackArray([this](const std::vector<std::string>& times) { handed.push_back(times); });
    // A plain root controller sits below the page so that saving has something to pop back to.
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
  }
  // Returns the pickers in subview order, on which the tests rely: index 0 is the start picker and
  // index 1 the end picker.
  std::vector<std::shared_ptr<ui::DatePicker>> pickers() const {
    std::vector<std::shared_ptr<ui::DatePicker>> found;
    for (const auto& view : page->view()->subviews())
      if (auto picker = std::dynamic_pointer_cast<ui::DatePicker>(view)) found.push_back(picker);
    return found;
  }
  // The time shown in the row titled `title`.
  std::string timeOf(const std::string& title) const {
    // The time is the text of the first other label that shares a parent with the title. A missing
    // label gives "?", so the comparison fails with a readable value.
    auto titleLabel = harness.find(title);
    if (!titleLabel) return "?";
    for (const auto& view : titleLabel->superview()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label != titleLabel) return label->text();
    return "?";
  }
  std::shared_ptr<ui::View> row(const std::string& title) const { return harness.find(title)->superview(); }
  void tapRow(const std::string& title) {
    // The tap goes to the row's last subview, and the half second that follows lets the fold
    // finish before frames and hidden flags are read.
    ASSERT_TRUE(harness.tap(row(title)->subviews().back())) << harness.lastError();
    harness.advance(0.5);
  }
  static std::string hhmm(base::Date date) { return NSDateCommon::stringWithDateFormat(date, "HH:mm"); }
};

TEST_F(BeginEndTimeTest, EachHalfDayHasItsWindowOnBothPickersAndLabels) {
  const struct {
    const char* type;
    std::string from, to;
  } cases[] = {{"1", "00:00", "12:59"}, {"2", "13:00", "17:59"}, {"3", "18:00", "23:59"}, {"x", "18:00", "23:59"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    EXPECT_EQ(page->title(), "门诊时间");
    EXPECT_EQ(timeOf("开始时间"), c.from);
    EXPECT_EQ(timeOf("结束时间"), c.to);
    for (const auto& picker : pickers()) {
      EXPECT_EQ(picker->datePickerMode(), ui::DatePicker::Mode::Time);
      // This has to be an ASSERT, because the next two checks dereference the optional dates.
      ASSERT_TRUE(picker->minimumDate() && picker->maximumDate());
      EXPECT_EQ(hhmm(*picker->minimumDate()), c.from);
      EXPECT_EQ(hhmm(*picker->maximumDate()), c.to);
      EXPECT_TRUE(picker->isHidden());
    }
  }
}

TEST_F(BeginEndTimeTest, APickersTurnWritesItsTimeAndTheRowsFoldThePickers) {
  open("2");
  auto begin = pickers()[0];
  auto end = pickers()[1];
  // Looks the row up again on each call, so it reads the current layout and not a frame kept from
  // before a tap.
  auto endTop = [&] { return row("结束时间")->frame().y(); };
  EXPECT_EQ(endTop(), 40);

  tapRow("开始时间");
  EXPECT_FALSE(begin->isHidden());
  EXPECT_TRUE(end->isHidden());
  // Opening the start picker pushes the end row down by 166 points, from 40 to 206.
  EXPECT_EQ(endTop(), 206);
  // 95 minutes after the window's start at 13:00 is 14:35.
  begin->spinToDate(begin->minimumDate()->addingTimeInterval(95 * 60));
  base::RunLoop::main().runPending();
  EXPECT_EQ(timeOf("开始时间"), "14:35");
  tapRow("开始时间");
  EXPECT_TRUE(begin->isHidden());
  EXPECT_EQ(endTop(), 40);

  // The start picker is left open here on purpose: tapping the end row must close it, which brings
  // the end row back to 40, as well as open the end picker.
  tapRow("开始时间");
  tapRow("结束时间");
  EXPECT_EQ(endTop(), 40);
  EXPECT_FALSE(end->isHidden());
  EXPECT_TRUE(begin->isHidden());
  end->spinToDate(end->minimumDate()->addingTimeInterval(60));
  base::RunLoop::main().runPending();
  EXPECT_EQ(timeOf("结束时间"), "13:01");
  tapRow("结束时间");
  EXPECT_TRUE(end->isHidden());
  EXPECT_TRUE(begin->isHidden());
}

TEST_F(BeginEndTimeTest, SaveHandsBackBothTextsStartFirstAndPops) {
  open("1");
  auto end = pickers()[1];
  // Just the end picker is turned, to 00:00 plus 30 minutes. The start text handed back is
  // therefore the window's own "00:00", not the initial "08:00".
  end->spinToDate(end->minimumDate()->addingTimeInterval(30 * 60));
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  harness.advance(0.5);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0], (std::vector<std::string>{"00:00", "00:30"})) << "nothing checks the order";
  EXPECT_NE(navigation->topViewController(), page);

  // With no callback and no picker turned, saving still pops, and the page's two time properties
  // keep the values given at creation although type "2" begins at 13:00.
  open("2", false);
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  harness.advance(0.5);
  EXPECT_NE(navigation->topViewController(), page) << "pops without a callback too";
  EXPECT_EQ(page->beginTime(), "08:00");
  EXPECT_EQ(page->endTime(), "11:00");
}

}  // namespace
}  // namespace clinic_test
