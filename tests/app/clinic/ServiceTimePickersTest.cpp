// The weekly answering grid and its range picker: the cells and their sizes, the four-day
// rule of the grid's save button, the range picker's checks and what it hands back.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/QuestionAreaTimeViewController.h"
#include "Clinic/SelectTimeViewController.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "Clinic/TimeSelectedCollectionViewCell.h"
#include "ClinicFixture.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"

namespace clinic_test {
namespace {

// Half-day positions: day d (1 Monday) and period p (1 morning) at 4d + p.
constexpr int slotAt(int day, int period) { return 4 * day + period; }

class TimePickersTest : public ClinicScreenTest {
 protected:
  // A handle to the list, not the list itself: openGrid gives the grid the same one, so what a
  // range picker saves can be read back here without asking the grid.
  WeekGrid::Texts texts = WeekGrid::emptyTexts();
  std::shared_ptr<QuestionAreaTimeViewController> grid;

  void openGrid() {
    grid = AllocDeallocViewController::create<QuestionAreaTimeViewController>();
    grid->setDateArray(texts);
    push(grid);
  }
  // Works on the grid and on the range picker alike, as both carry the same picture on their
  // button. The result says only that the tap landed; whether the save was accepted shows in the
  // alert and in the screen on top. The second that passes lets a closing screen finish its
  // transition.
  bool save() {
    const bool tapped = harness.tap(harness.findPicture("save_btn"));
    harness.advance(1);
    return tapped;
  }
  // Null when another screen is on top, so callers check it before use.
  std::shared_ptr<SelectTimeViewController> picker() { return std::dynamic_pointer_cast<SelectTimeViewController>(top()); }
  // Spins the begin and end pickers to the hours as a finger would.
  void choose(const std::string& begin, const std::string& end) {
    auto range = picker();
    ASSERT_TRUE(range);
    // The button toggles both pickers. After a refused save they are still open, and a further tap
    // would hide them, so it is pressed only while they are hidden.
    if (range->beginPickerView()->isHidden()) {
      ASSERT_TRUE(harness.tap("设置时段"));
      harness.advance(0.5);
    }
    const auto pick = [](ui::PickerView& view, const std::vector<std::string>& hours, const std::string& hour) {
      // The row of a picker is the index of its hour in the list. An hour the period doesn't offer
      // gives false and fails the assertion of the caller.
      for (std::size_t i = 0; i < hours.size(); ++i)
        if (hours[i] == hour) return view.spinToRow(static_cast<int>(i), 0);
      return false;
    };
    ASSERT_TRUE(pick(*range->beginPickerView(), range->firstArray(), begin)) << begin;
    ASSERT_TRUE(pick(*range->endPickerView(), range->secondArray(), end)) << end;
  }
  std::string cellText(int index) {
    auto cell = grid->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
    // Headings are cells of another class. The marker keeps such a cell apart from a half-day
    // whose text is empty.
    auto half = std::dynamic_pointer_cast<TimeSelectedCollectionViewCell>(cell);
    return half ? half->timeLabel()->text() : "<no half-day cell>";
  }
};

TEST_F(TimePickersTest, TheGridShowsHeadingsAndHalfDaysAtTheirSizes) {
  (*texts)[slotAt(3, 2)] = "14时--16时";
  openGrid();
  EXPECT_EQ(grid->title(), "接电话时间");
  auto view = grid->collectionView();
  // Eight lines of four: the line of period headings, then seven days, each with its own heading
  // and three periods.
  ASSERT_EQ(view->numberOfItemsInSection(0), 32);
  const std::pair<int, std::string> headings[] = {{0, ""},       {1, "上午"},   {2, "下午"},   {3, "晚上"},
                                                  {4, "星期一"}, {16, "星期四"}, {28, "星期日"}};
  // Day d has its heading at 4d, so 星期四 (4) is item 16 and 星期日 (7) is item 28.
  for (const auto& [index, text] : headings) {
    auto cell = std::dynamic_pointer_cast<TimeCollectionViewCell>(view->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0)));
    ASSERT_TRUE(cell) << index;
    EXPECT_EQ(cell->timeLabel()->text(), text);
  }
  EXPECT_EQ(cellText(slotAt(3, 2)), "14时--16时");
  EXPECT_EQ(cellText(slotAt(1, 1)), "");
  // A half-day cell is found by day and period together even while its text is empty. The other
  // tests tap the cells by these names.
  EXPECT_TRUE(harness.find("星期一上午"));
  EXPECT_TRUE(harness.find("星期日晚上"));
  // A quarter of 375 points wide (cut to whole points below the headings), (667 - 64) / 8 high.
  const std::pair<int, ui::Size> sizes[] = {{0, {93.75, 75}}, {3, {93.75, 75}}, {4, {93, 75}}, {31, {93, 75}}};
  // 375 / 4 = 93.75 is kept for items 0 to 3 and cut to 93 from item 4 on; 603 / 8 = 75.375 is cut
  // to 75 for both.
  for (const auto& [index, size] : sizes) {
    auto attributes = view->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
    ASSERT_TRUE(attributes) << index;
    EXPECT_EQ(attributes->frame.size, size) << index;
  }
}

TEST_F(TimePickersTest, HeadingCellsDoNothing) {
  openGrid();
  for (const char* heading : {"上午", "晚上", "星期一", "星期日"}) {
    // The tap has to land on the heading, or an unchanged screen would prove nothing.
    ASSERT_TRUE(harness.tap(heading)) << harness.lastError();
    harness.advance(1);
    EXPECT_EQ(top(), grid) << heading;
  }
}

// The save button counts the days with any chosen period.
TEST_F(TimePickersTest, TheGridLeavesOnlyWithFourDays) {
  struct Case {
    const char* name;
    std::vector<int> chosen;
    bool leaves;
  };
  // Nine periods on three days are refused while four periods on four days pass, so days are
  // counted and not periods. Sunday evening is item 31, the last one, and would be missed by a
  // count that stops short.
  const Case cases[] = {
      {"three full days", {slotAt(1, 1), slotAt(1, 2), slotAt(1, 3), slotAt(2, 1), slotAt(2, 2), slotAt(2, 3), slotAt(3, 1), slotAt(3, 2), slotAt(3, 3)}, false},
      {"four days of one period each", {slotAt(1, 1), slotAt(2, 2), slotAt(3, 3), slotAt(4, 1)}, true},
      {"a Sunday evening counts", {slotAt(1, 1), slotAt(3, 1), slotAt(5, 2), slotAt(7, 3)}, true},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh list for each case; ranges left from the case before would add to its days.
    texts = WeekGrid::emptyTexts();
    for (int index : c.chosen) (*texts)[static_cast<std::size_t>(index)] = "8时--9时";
    openGrid();
    ASSERT_TRUE(save()) << harness.lastError();
    EXPECT_EQ(takeAlert(), c.leaves ? "" : "提示 | 至少选择4天");
    EXPECT_EQ(top() == grid, !c.leaves);
    // Saving neither clears nor fills a period, whether the grid stays or leaves.
    EXPECT_EQ(std::count_if(texts->begin(), texts->end(), [](const auto& t) { return !t.empty(); }),
              static_cast<std::ptrdiff_t>(c.chosen.size()))
        << "the choices stay";
    // A refused case leaves its grid on top, so the next one starts again from the root.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(TimePickersTest, ARangePickedForAPeriodLandsInTheCallersList) {
  openGrid();
  ASSERT_TRUE(harness.tap("星期一上午"));
  harness.advance(1);
  auto range = picker();
  ASSERT_TRUE(range);
  EXPECT_EQ(range->title(), "选择时间");
  // The type selects the hours on offer: 0 is the morning here, and 2 gives the evening hours
  // further down.
  EXPECT_EQ(range->type(), 0);
  EXPECT_EQ(range->firstArray(), (std::vector<std::string>{"8时", "9时", "10时", "11时", "12时"}));
  EXPECT_TRUE(harness.find("开始时间"));
  EXPECT_TRUE(harness.find("结束时间"));
  EXPECT_TRUE(range->beginPickerView()->isHidden()) << "the pickers come with the button";
  EXPECT_TRUE(range->endPickerView()->isHidden());

  // Nothing has been picked yet, which has a message of its own, apart from the one for a wrong
  // order.
  ASSERT_TRUE(save());
  EXPECT_EQ(takeAlert(), "提示 | 请选择时间");
  // Equal hours are refused as well as reversed ones. 10时 to 9时 needs a comparison by number: as
  // text, "10时" sorts before "9时" and would pass.
  for (const auto& [begin, end] : {std::pair{"8时", "8时"}, std::pair{"10时", "9时"}}) {
    choose(begin, end);
    ASSERT_TRUE(save());
    EXPECT_EQ(takeAlert(), "提示 | 开始时间不能大于等于结束时间") << begin << end;
    EXPECT_EQ(top(), range);
  }
  choose("8时", "9时");
  ASSERT_TRUE(save());
  EXPECT_EQ(takeAlert(), "");
  EXPECT_EQ(top(), grid);
  EXPECT_EQ((*texts)[slotAt(1, 1)], "8时--9时") << "in the caller's own list";
  EXPECT_EQ(cellText(slotAt(1, 1)), "8时--9时");

  // Reopened, it shows the range; a save at once returns the same text.
  ASSERT_TRUE(harness.tap("星期一上午"));
  harness.advance(1);
  EXPECT_EQ(picker()->firstTimeLabel()->text(), "8时");
  EXPECT_EQ(picker()->endTimeLabel()->text(), "9时");
  // The stored text is split into both hours on opening, so a save without touching the pickers
  // has a full range to hand back.
  ASSERT_TRUE(save());
  EXPECT_EQ((*texts)[slotAt(1, 1)], "8时--9时");

  // Left by the back arrow, the period keeps its range.
  ASSERT_TRUE(harness.tap("星期一上午"));
  harness.advance(1);
  // Picked but not saved: the choice stays in the range picker until its save button, and the back
  // arrow drops it.
  choose("10时", "12时");
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_EQ((*texts)[slotAt(1, 1)], "8时--9时");
}

// 12时 ends a morning and begins an afternoon; 18时 ends an afternoon and begins an evening.
TEST_F(TimePickersTest, ThePeriodsShareTheirBoundaryHours) {
  openGrid();
  const struct {
    const char* cell;
    const char* begin;
    const char* end;
    int index;
  } cases[] = {{"星期二上午", "11时", "12时", slotAt(2, 1)},
               {"星期二下午", "12时", "13时", slotAt(2, 2)},
               {"星期三下午", "17时", "18时", slotAt(3, 2)},
               {"星期三晚上", "18时", "22时", slotAt(3, 3)}};
  // All four cases run on one grid. The boundary hour must be on offer both as the end of one
  // period and as the begin of the next, and each range must land in its own item: 9, 10, 14 and
  // 15.
  for (const auto& c : cases) {
    ASSERT_TRUE(harness.tap(c.cell));
    harness.advance(1);
    choose(c.begin, c.end);
    ASSERT_TRUE(save());
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ((*texts)[static_cast<std::size_t>(c.index)], std::string(c.begin) + "--" + c.end);
  }
}

TEST_F(TimePickersTest, TheButtonShowsAndHidesBothPickersAndAnOddRangeShowsNothing) {
  auto range = AllocDeallocViewController::create<SelectTimeViewController>();
  range->setType(2);
  // One hour without the "--" between two can't be split into a begin and an end, so both labels
  // stay empty instead of showing half a range.
  range->setTime("19时");
  push(range);
  EXPECT_EQ(range->firstTimeLabel()->text(), "");
  EXPECT_EQ(range->endTimeLabel()->text(), "");
  EXPECT_EQ(range->secondArray(), (std::vector<std::string>{"18时", "19时", "20时", "21时", "22时"}));
  // The first tap shows both pickers, the second hides them again.
  for (bool hidden : {false, true}) {
    ASSERT_TRUE(harness.tap("设置时段"));
    harness.advance(0.5);
    EXPECT_EQ(range->beginPickerView()->isHidden(), hidden);
    EXPECT_EQ(range->endPickerView()->isHidden(), hidden);
  }
}

TEST(SelectTimeHours, TheHourOfAnHourText) {
  // One and two digits are both read, and an empty text counts as 0, which is no hour of the lists
  // tested here.
  const std::pair<const char*, int> cases[] = {{"8时", 8}, {"9时", 9}, {"12时", 12}, {"22时", 22}, {"", 0}};
  for (const auto& [text, hour] : cases) EXPECT_EQ(SelectTimeViewController::hourOf(text), hour) << text;
  // Types run from 0 to 2; one beyond them has no hours.
  EXPECT_TRUE(SelectTimeViewController::hours(3).empty());
}

}  // namespace
}  // namespace clinic_test
