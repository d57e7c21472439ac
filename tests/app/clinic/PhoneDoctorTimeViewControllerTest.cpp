// The phone doctor's answering grid: its headings and sizes, the slot cells, the editor a slot
// opens and the form's list it edits in place, and the application's joined slots.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/PhoneDoctorSelectTimeViewController.h"
#include "Clinic/PhoneDoctorTimeCollectionViewCell.h"
#include "Clinic/PhoneDoctorTimeViewController.h"
#include "Clinic/TimeCollectionViewCell.h"
#include "ClinicFixture.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

// The tests work on a grid of forty cells, five to a row: a row of period headings, then seven day
// rows, each a day heading and four slots. A slot's index is therefore 5 * week + period, and the
// same index finds its text in the shared list. Tapping a slot opens the editor with its period,
// day and text, and a saved slot is written back into the list the form owns. The tests fill that
// list before open() and read it afterwards through their own handle.
class PhoneGridTest : public ClinicScreenTest {
 protected:
  PhoneDoctorTimeViewController::Slots slots = PhoneDoctorTimeViewController::emptySlots();
  std::shared_ptr<PhoneDoctorTimeViewController> grid;

  void open() {
    grid = AllocDeallocViewController::create<PhoneDoctorTimeViewController>();
    grid->setDateArray(slots);
    push(grid);
  }
  std::shared_ptr<ui::CollectionViewCell> cell(int index) {
    return grid->timeCollectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
  }
  // The slot cell's two texts, "<heading>" for a heading cell.
  std::string slotText(int index) {
    // A heading cell is of another class, so the cast gives null. An empty slot reads "|", which
    // keeps it apart from a heading.
    auto slot = std::dynamic_pointer_cast<PhoneDoctorTimeCollectionViewCell>(cell(index));
    return slot ? slot->timeLabel()->text() + "|" + slot->numberLabel()->text() : "<heading>";
  }
  std::shared_ptr<PhoneDoctorSelectTimeViewController> editor() {
    return std::dynamic_pointer_cast<PhoneDoctorSelectTimeViewController>(top());
  }
};

TEST_F(PhoneGridTest, FortyEntriesWithHeadingsAndTwentyEightEmptySlots) {
  open();
  EXPECT_EQ(grid->title(), "服务时间");
  ASSERT_EQ(grid->timeCollectionView()->numberOfItemsInSection(0), 40);
  // Day headings stand at multiples of five: 20 is 5 * 4 for Thursday and 35 is 5 * 7 for Sunday.
  // The corner cell at 0 is a heading without text.
  const std::pair<int, std::string> headings[] = {{0, ""},        {1, "上午"},      {2, "中午"},
                                                  {3, "下午"},    {4, "晚上"},      {5, "星期一"},
                                                  {20, "星期四"}, {35, "星期日"}};
  for (const auto& [index, text] : headings) {
    auto heading = std::dynamic_pointer_cast<TimeCollectionViewCell>(cell(index));
    ASSERT_TRUE(heading) << index;
    EXPECT_EQ(heading->timeLabel()->text(), text);
  }
  int empty = 0;
  // Each comparison adds 0 or 1. Of the 40 cells 5 are in the heading row and 7 are day headings,
  // which leaves 28 slots.
  for (int i = 0; i < 40; ++i) empty += slotText(i) == "|";
  EXPECT_EQ(empty, 28);
  EXPECT_TRUE(harness.find("星期一上午"));
  EXPECT_TRUE(harness.find("星期三中午"));
  EXPECT_TRUE(harness.find("星期日晚上"));
}

TEST_F(PhoneGridTest, CellsAreAFifthWideUnderAFortyFivePointHeadingRow) {
  // The size is set before the grid opens, so that it is laid out for this screen.
  ui::Screen::main().setSize({414, 736});
  open();
  // The seven day rows share what the heading row of 45 leaves: 627 / 7, about 89.57. The width is
  // 414 / 5 = 82.8.
  const double dayRow = (736.0 - 64 - 45) / 7;
  const std::pair<int, ui::Size> sizes[] = {{0, {82.8, 45}}, {4, {82.8, 45}}, {5, {82.8, dayRow}}, {39, {82.8, dayRow}}};
  for (const auto& [index, size] : sizes) {
    auto attributes = grid->timeCollectionView()->layoutAttributesForItemAtIndexPath(ui::IndexPath::forItem(index, 0));
    ASSERT_TRUE(attributes) << index;
    EXPECT_DOUBLE_EQ(attributes->frame.size.width, size.width) << index;
    EXPECT_DOUBLE_EQ(attributes->frame.size.height, size.height) << index;
  }
}

TEST_F(PhoneGridTest, AFilledSlotShowsItsHoursAndPatients) {
  (*slots)[6] = "1_1_8_10_5";
  (*slots)[19] = "3_4_19_21_2";
  // Index 6 is 5 * 1 + 1, Monday morning, and 19 is 5 * 3 + 4, Wednesday evening, matching the
  // first two numbers in the texts.
  open();
  EXPECT_EQ(slotText(6), "8时--10时|5人");
  EXPECT_EQ(slotText(19), "19时--21时|2人");
  EXPECT_EQ(slotText(7), "|");
}

TEST_F(PhoneGridTest, TheSlotAtIndexIOpensTheEditorForItsPeriodAndDay) {
  (*slots)[19] = "3_4_19_21_2";
  open();
  // Sunday noon is week 7 and period 2, so its index is 37. The empty times show that an unfilled
  // slot opens a blank editor.
  const struct {
    const char* label;
    int type;
    int week;
    std::string time;
  } cases[] = {{"星期一上午", 1, 1, ""}, {"星期三晚上", 4, 3, "3_4_19_21_2"}, {"星期日中午", 2, 7, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(harness.tap(c.label)) << harness.lastError();
    harness.advance(1);
    auto page = editor();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->type(), c.type);
    EXPECT_EQ(page->week(), c.week);
    EXPECT_EQ(page->time(), c.time);
    navigation->popViewControllerAnimated(false);
    harness.advance(0.5);
  }
  // Headings open nothing.
  for (const char* heading : {"上午", "星期一"}) {
    // The result of the tap is ignored, because only the page on top matters here.
    harness.tap(heading);
    harness.advance(1);
    EXPECT_EQ(top(), grid) << heading;
  }
}

TEST_F(PhoneGridTest, ASavedSlotLandsInTheFormsListAndCannotBeEmptied) {
  open();
  ASSERT_TRUE(harness.tap("星期一上午")) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(harness.tap("设置时段"));
  harness.advance(0.5);
  // Row 0 of the morning hours is 8 and row 2 is 10, which gives the slot text expected below.
  ASSERT_TRUE(editor()->beginPickerView()->spinToRow(0, 0));
  ASSERT_TRUE(editor()->endPickerView()->spinToRow(2, 0));
  ASSERT_TRUE(harness.fillField(0, "5")) << harness.lastError();
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  harness.advance(1);
  EXPECT_EQ(top(), grid);
  // Read through the test's own handle: the grid must have changed the form's list itself, not a
  // copy.
  EXPECT_EQ((*slots)[6], "1_1_8_10_5");
  EXPECT_EQ(slotText(6), "8时--10时|5人");

  // Emptying the editor is refused: the slot stays.
  ASSERT_TRUE(harness.tap("星期一上午"));
  harness.advance(1);
  // The editor was prefilled with 5 patients, so clearing the count makes the slot incomplete
  // while its hours stay.
  editor()->numberLabel()->setText("");
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  harness.advance(1);
  EXPECT_EQ(takeAlert(), "提示 | 时间或者接纳人数没有填写完!");
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_EQ((*slots)[6], "1_1_8_10_5");

  // The save button only leaves.
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  harness.advance(1);
  EXPECT_EQ(top(), root);
}

TEST_F(PhoneGridTest, TheFilledSlotsJoinInGridOrder) {
  std::vector<std::string> list(40);
  EXPECT_EQ(PhoneDoctorTimeViewController::phoneTime(list), "");
  // The later slot is filled first, so the result shows that the join follows the index and not
  // the order of filling. Empty entries add no comma.
  list[19] = "3_4_19_21_2";
  list[6] = "1_1_8_10_5";
  EXPECT_EQ(PhoneDoctorTimeViewController::phoneTime(list), "1_1_8_10_5,3_4_19_21_2");
}

}  // namespace
}  // namespace clinic_test
