// The text entry page: the length rules of "医生寄语" and "擅长疾病" in UTF-16 units, the
// titles that take any text, the placeholder, and what the save button hands back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ReservationPlusTreatmentRangeViewController.h"
#include "ClinicFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "support/BlankTexts.h"

namespace clinic_test {
namespace {

// Each case opens a fresh page from the root screen, types a text, taps the save picture and then
// looks at three things: the alert, what the callback received, and which screen is on top. open()
// sets the title, limits, starting text and callback before the push, so the page has them when it
// appears. saveText() returns the alert, and the callback writes into handedBack. A refused text
// leaves the page on the stack, so a loop has to pop to the root before its next case.
std::string characters(int count, const std::string& character = "字") {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}

class TextEntryTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<ReservationPlusTreatmentRangeViewController> page;
  // Empty until the callback runs, so a saved empty text can be told from nothing handed back.
  std::optional<std::string> handedBack;

  void open(const std::string& title, int min = 0, int max = 0, const std::string& remarks = "",
            const std::string& placeholder = "") {
    // Clears what an earlier case saved, which would otherwise pass for this page's result.
    handedBack.reset();
    page = AllocDeallocViewController::create<ReservationPlusTreatmentRangeViewController>();
    page->setHeadTitle(title);
    page->setMin(min);
    page->setMax(max);
    page->setDoctorRemarks(remarks);
    page->setPlaceHolder(placeholder);
    page->setBack([this](const std::string& text) { handedBack = text; });
    push(page);
  }
  // Saves `text`; the alert it brought, "" when none.
  std::string saveText(const std::string& text) {
    page->textView()->setText(text);
    EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    harness.advance(1);
    return takeAlert();
  }
};

TEST_F(TextEntryTest, TheTwoRuledTitlesCountUtf16Units) {
  struct Case {
    const char* title;
    std::string text;
    std::string alert;
  };
  const std::string emoji = "😀";
  // An emoji outside the basic plane takes two UTF-16 units: 18 characters and one emoji make 20
  // and pass, though they are only 19 code points, while 49 and one make 51 and are refused.
  std::vector<Case> cases = {
      {"医生寄语", characters(19), "提示 | 请输入20-50个汉字！"},
      {"医生寄语", characters(20), ""},
      {"医生寄语", characters(50), ""},
      {"医生寄语", characters(51), "提示 | 请输入20-50个汉字！"},
      {"医生寄语", characters(18) + emoji, ""},
      {"医生寄语", characters(49) + emoji, "提示 | 请输入20-50个汉字！"},
      {"医生寄语", characters(19, "a"), "提示 | 请输入20-50个汉字！"},
      {"擅长疾病", characters(19), "提示 | 请输入20-200个汉字！"},
      {"擅长疾病", characters(20, "1"), ""},
      {"擅长疾病", characters(200), ""},
      {"擅长疾病", characters(201), "提示 | 请输入20-200个汉字！"},
      {"擅长疾病", characters(199) + emoji, "提示 | 请输入20-200个汉字！"},
  };
  // Enough units of what shows nothing is no words at all.
  for (const std::string& blank : testing_support::blankTexts({"\u3000\u200B"})) {
    // Ten repeats of U+3000 U+200B are 20 units, which meets the minimum, so only the check for
    // visible text can refuse them.
    cases.push_back({"医生寄语", characters(10, blank), "提示 | 请输入20-50个汉字！"});
    cases.push_back({"擅长疾病", characters(10, blank), "提示 | 请输入20-200个汉字！"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.text.size()) + " bytes");
    // The diseases' rule ignores min and max.
    open(c.title, 20, 50);
    EXPECT_EQ(saveText(c.text), c.alert);
    if (c.alert.empty()) {
      EXPECT_EQ(handedBack, c.text);
      EXPECT_EQ(page->doctorRemarks(), c.text);
      EXPECT_EQ(top(), root);
    } else {
      EXPECT_FALSE(handedBack);
      EXPECT_EQ(top(), page);
    }
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

// The limits stay at 0 here, yet 300 characters are saved, so a maximum of 0 must not be enforced
// for these titles. For the empty text, handedBack must hold an empty string rather than no value.
TEST_F(TextEntryTest, OtherTitlesSaveAnyTextTheEmptyOneToo) {
  for (const char* title : {"治疗范围", "领取挂号单方式", "服务说明"}) {
    for (const std::string& text : {std::string(), std::string("短"), characters(300)}) {
      SCOPED_TRACE(std::string(title) + " " + std::to_string(text.size()));
      open(title);
      EXPECT_EQ(page->title(), title);
      EXPECT_EQ(saveText(text), "");
      EXPECT_EQ(handedBack, text);
      EXPECT_EQ(top(), root);
    }
  }
}

TEST_F(TextEntryTest, ThePlaceholderStandsOnlyWithoutAStartingText) {
  open("医生寄语", 20, 50, "", "愿尽我所学为广大患者提供医疗服务，让患者远离疾病的痛苦");
  EXPECT_EQ(page->textView()->text(), "");
  EXPECT_EQ(page->textView()->placeholder(), "愿尽我所学为广大患者提供医疗服务，让患者远离疾病的痛苦");
  EXPECT_TRUE(page->textView()->showsPlaceholder());
  navigation->popToRootViewControllerAnimated(false);

  open("擅长疾病", 0, 0, "冠心病、心绞痛", "心内科的各种常见病");
  EXPECT_EQ(page->textView()->text(), "冠心病、心绞痛");
  EXPECT_EQ(page->textView()->placeholder(), "");
}

TEST_F(TextEntryTest, TheBackArrowHandsNothingBack) {
  open("治疗范围", 0, 0, "高血压");
  // The text differs from the starting one, so leaving by the arrow has a change to discard.
  page->textView()->setText("冠心病");
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_EQ(top(), root);
  EXPECT_FALSE(handedBack);
}

}  // namespace
}  // namespace clinic_test
