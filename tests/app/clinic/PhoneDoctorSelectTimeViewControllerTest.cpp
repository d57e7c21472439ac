// The phone doctor's slot editor: the hours of each period, the prefilled slot, the checks
// of its save button and the slot text it hands back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/PhoneDoctorSelectTimeViewController.h"
#include "ClinicFixture.h"
#include "support/BlankTexts.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

// The tests open the slot editor for a period and a weekday, spin its hour pickers, type a patient
// count and press save. An accepted slot comes back through the callback as week, period, begin
// hour, end hour and count joined by underscores, and the page closes. A refused one brings an
// alert, leaves the editor open and never reaches the callback. open() must come first, since
// choose() and save() work on the editor it pushed.
class PhoneSlotEditorTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<PhoneDoctorSelectTimeViewController> editor;
  std::optional<std::string> handedBack;

  void open(int type, int week, const std::string& time = "") {
    // A test may open several editors, and a slot left from an earlier one would hide a callback
    // that did not run.
    handedBack.reset();
    editor = AllocDeallocViewController::create<PhoneDoctorSelectTimeViewController>();
    editor->setType(type);
    editor->setWeek(week);
    editor->setTime(time);
    editor->setBackTimeString([this](const std::string& slot) { handedBack = slot; });
    push(editor);
  }
  // Spins the pickers to the hours as a finger would.
  void choose(const std::string& begin, const std::string& end) {
    // The button toggles the pickers, so it is tapped only while they are hidden. A second
    // choose() on the same editor would otherwise close them.
    if (editor->beginPickerView()->isHidden()) {
      ASSERT_TRUE(harness.tap("设置时段")) << harness.lastError();
      harness.advance(0.5);
    }
    // Looks up the hour's row in the period's list, so "10时" in the morning spins to row 2. An
    // hour the period does not offer gives false and fails the ASSERT below.
    const auto pick = [](ui::PickerView& view, const std::vector<std::string>& hours, const std::string& hour) {
      for (std::size_t i = 0; i < hours.size(); ++i)
        if (hours[i] == hour) return view.spinToRow(static_cast<int>(i), 0);
      return false;
    };
    ASSERT_TRUE(pick(*editor->beginPickerView(), editor->firstArray(), begin)) << begin;
    ASSERT_TRUE(pick(*editor->endPickerView(), editor->secondArray(), end)) << end;
  }
  // Saves; the alert it brought, "" when none.
  std::string save() {
    EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    harness.advance(1);
    return takeAlert();
  }
};

TEST_F(PhoneSlotEditorTest, EachPeriodOffersItsHours) {
  using Hours = std::vector<std::string>;
  const Hours morning{"8时", "9时", "10时", "11时"};
  const Hours evening{"18时", "19时", "20时", "21时", "22时", "23时"};
  // Neighbouring periods share their border hour: 11 belongs to morning and noon, 14 to noon and
  // afternoon, 18 to afternoon and evening. Types outside 1 to 4 get the evening hours.
  const struct {
    int type;
    Hours hours;
  } cases[] = {
      {1, morning},
      {2, {"11时", "12时", "13时", "14时"}},
      {3, {"14时", "15时", "16时", "17时", "18时"}},
      {4, evening},
      {0, evening},
      {9, evening},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(PhoneDoctorSelectTimeViewController::periodHours(c.type), c.hours);
  }
  // Both pickers offer the same list, so an end equal to or before the begin can be picked and has
  // to be caught on saving.
  open(1, 1);
  EXPECT_EQ(editor->title(), "选择时间");
  EXPECT_EQ(editor->firstArray(), morning);
  EXPECT_EQ(editor->secondArray(), morning);
}

TEST_F(PhoneSlotEditorTest, ANewSlotStartsEmptyWithThePickersHidden) {
  open(1, 1);
  EXPECT_TRUE(editor->beginPickerView()->isHidden());
  EXPECT_TRUE(editor->endPickerView()->isHidden());
  EXPECT_EQ(editor->firstTimeLabel()->text(), "");
  EXPECT_EQ(editor->endTimeLabel()->text(), "");
  EXPECT_EQ(editor->numberLabel()->text(), "");
  EXPECT_EQ(editor->numberLabel()->placeholder(), "接纳人数");
  EXPECT_EQ(editor->numberLabel()->keyboardType(), ui::KeyboardType::NumberPad);
  ASSERT_TRUE(harness.tap("设置时段"));
  harness.advance(0.5);
  EXPECT_FALSE(editor->beginPickerView()->isHidden());
  ASSERT_TRUE(harness.tap("设置时段"));
  harness.advance(0.5);
  EXPECT_TRUE(editor->beginPickerView()->isHidden());
}

TEST_F(PhoneSlotEditorTest, SavingWritesTheSlotText) {
  open(1, 1);
  choose("8时", "10时");
  EXPECT_EQ(editor->firstTimeLabel()->text(), "8时");
  EXPECT_EQ(editor->endTimeLabel()->text(), "10时");
  ASSERT_TRUE(harness.fillField(0, "5")) << harness.lastError();
  EXPECT_EQ(save(), "");
  // Week 1, period 1, from 8 to 10, 5 patients; the "时" of the labels is not part of the slot.
  EXPECT_EQ(handedBack, "1_1_8_10_5");
  EXPECT_EQ(top(), root);
}

// A number is what it is without the blanks a keyboard or a paste left around it, its digits
// typed in full width as ASCII.
TEST_F(PhoneSlotEditorTest, ACountWithBlanksAroundItIsThatCount) {
  // The padded forms must all give the same slot text, so the count is normalised before it is
  // written and not sent as typed.
  for (const std::string& padded : testing_support::keyTexts("5")) {
    SCOPED_TRACE(padded);
    open(1, 1);
    choose("8时", "10时");
    ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
    EXPECT_EQ(save(), "");
    EXPECT_EQ(handedBack, "1_1_8_10_5");
    EXPECT_EQ(top(), root);
  }
}

TEST_F(PhoneSlotEditorTest, AFilledSlotIsPrefilledAndSavesUnchanged) {
  // The week comes first in the text and the period second, the reverse of the order in which
  // open() takes them. Saving without touching the pickers shows that the prefilled hours count as
  // chosen.
  open(4, 3, "3_4_19_21_2");
  EXPECT_EQ(editor->firstTimeLabel()->text(), "19时");
  EXPECT_EQ(editor->endTimeLabel()->text(), "21时");
  EXPECT_EQ(editor->numberLabel()->text(), "2");
  EXPECT_EQ(save(), "");
  EXPECT_EQ(handedBack, "3_4_19_21_2");
}

TEST_F(PhoneSlotEditorTest, IncompleteOrForgingInputIsRefusedAndNothingHandedBack) {
  // A null begin leaves the pickers untouched. The forged count holds a comma and underscores, the
  // separators of joined slots and of their fields, so accepting it would add a second slot to the
  // application. The very long number must be refused too, not overflow.
  const struct {
    const char* name;
    const char* begin;
    const char* end;
    std::string patients;
    const char* alert;
  } cases[] = {
      {"no patients", "8时", "10时", "", "提示 | 时间或者接纳人数没有填写完!"},
      {"no hours", nullptr, nullptr, "5", "提示 | 时间或者接纳人数没有填写完!"},
      {"a forged slot", "8时", "10时", "5,1_1_8_23_99", "提示 | 时间或者接纳人数没有填写完!"},
      {"letters", "8时", "10时", "五", "提示 | 时间或者接纳人数没有填写完!"},
      {"a sign", "8时", "10时", "-5", "提示 | 时间或者接纳人数没有填写完!"},
      {"ten thousand digits", "8时", "10时", std::string(10000, '9'), "提示 | 时间或者接纳人数没有填写完!"},
      {"equal hours", "11时", "11时", "5", "提示 | 开始时间不能大于等于结束时间"},
      {"end before begin", "10时", "8时", "5", "提示 | 开始时间不能大于等于结束时间"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(1, 1);
    if (c.begin) choose(c.begin, c.end);
    // The text is set on the field directly, so input that a number pad would not offer still
    // reaches the check on saving.
    editor->numberLabel()->setText(c.patients);
    EXPECT_EQ(save(), c.alert);
    EXPECT_FALSE(handedBack);
    EXPECT_EQ(top(), editor);
    // The refused editor is still on the stack and has to go before the next case opens its own.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(PhoneSlotEditorTest, NoonTwelveToTwelveIsRefused) {
  open(2, 5);
  choose("12时", "12时");
  editor->numberLabel()->setText("3");
  EXPECT_EQ(save(), "提示 | 开始时间不能大于等于结束时间");
  // The same editor is corrected after the refusal. The count of 3 is not entered again, so the
  // refusal must have left it in place.
  choose("12时", "14时");
  EXPECT_EQ(save(), "");
  EXPECT_EQ(handedBack, "5_2_12_14_3");
}

}  // namespace
}  // namespace clinic_test
