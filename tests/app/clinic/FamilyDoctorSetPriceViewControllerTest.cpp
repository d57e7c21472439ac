// The family doctor's fee options and the price page: the range builder, folding the two
// packages, the marks in the opener's lists, what save hands back and the display mode.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/FamilyDoctorPriceOption.h"
#include "Clinic/FamilyDoctorSetPriceViewController.h"
#include "Clinic/SetPriceHeadTableViewCell.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "ClinicFixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

std::vector<std::string> fees(const FamilyDoctorPriceOptions& options) {
  std::vector<std::string> result;
  for (const auto& option : options) result.push_back(option.fee + (option.selected ? "*" : ""));
  return result;
}

TEST(FamilyDoctorPriceOptionTest, BuildsFromMinToMaxInStepsOfTen) {
  struct Case {
    base::Value range;
    std::string current;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {{{"min", 10}, {"max", 50}}, "30", {"10", "20", "30*", "40", "50"}},
      {{{"min", "10"}, {"max", "45"}}, "", {"10", "20", "30", "40"}},
      {{{"min", 60}, {"max", 50}}, "60", {}},
      // A product without a price reads as 0, so the lone "0" of missing bounds is the marked one.
      {base::Value::object(), "", {"0*"}},
      {"a text", "0", {"0*"}},
      {{{"min", "abc"}, {"max", 20}}, "20", {"0", "10", "20*"}},
      {{{"min", 100}, {"max", 100}}, "100.0", {"100*"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fees(FamilyDoctorPrices::build(c.range, c.current)), c.expected) << c.range;
}

TEST(FamilyDoctorPriceOptionTest, AFarTooWideRangeIsCut) {
  struct Case {
    base::Value range;
    std::string first;
    std::string last;
  };
  const Case cases[] = {
      {{{"min", 0}, {"max", 1000000000000LL}}, "0", "9990"},
      {{{"min", "-9223372036854775808"}, {"max", "9223372036854775807"}}, "-9223372036854775808",
       "-9223372036854765818"},
  };
  for (const auto& c : cases) {
    const auto options = FamilyDoctorPrices::build(c.range, "");
    ASSERT_EQ(options.size(), FamilyDoctorPrices::kMaxOptions) << c.range;
    EXPECT_EQ(options.front().fee, c.first);
    EXPECT_EQ(options.back().fee, c.last);
  }
  // Bounds at the integer's top end stop after one option instead of wrapping round.
  const auto top = FamilyDoctorPrices::build({{"min", "9223372036854775800"}, {"max", "9223372036854775807"}}, "");
  EXPECT_EQ(fees(top), std::vector<std::string>{"9223372036854775800"});
}

class FamilyDoctorSetPriceTest : public ClinicScreenTest {
 protected:
  FamilyDoctorPriceList week = std::make_shared<FamilyDoctorPriceOptions>(
      FamilyDoctorPrices::build({{"min", 10}, {"max", 30}}, "20"));
  FamilyDoctorPriceList month = std::make_shared<FamilyDoctorPriceOptions>(
      FamilyDoctorPrices::build({{"min", 100}, {"max", 110}}, "110"));
  std::shared_ptr<FamilyDoctorSetPriceViewController> page;
  std::optional<std::vector<std::string>> handedBack;

  void open(std::optional<std::string> weekFee, std::optional<std::string> monthFee, int whereIndex = 0) {
    page = AllocDeallocViewController::create<FamilyDoctorSetPriceViewController>();
    page->setWeekPriceArray(week);
    page->setMonthPriceArray(month);
    page->setWeekStr(std::move(weekFee));
    page->setMonthStr(std::move(monthFee));
    page->setWhereIndex(whereIndex);
    page->setBack([this](const std::string& w, const std::string& m) { handedBack = std::vector{w, m}; });
    push(page);
  }
  // The rows as shown: a header with its arrow ("包周 v", "包月 ^"), a fee with "*" when marked.
  std::vector<std::string> rows() {
    std::vector<std::string> result;
    auto& table = *page->tableView();
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      auto cell = table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
      if (auto head = std::dynamic_pointer_cast<SetPriceHeadTableViewCell>(cell)) {
        const bool up = head->stateImageView()->image() == ui::Image::named("arrowUp");
        result.push_back(head->headLabel()->text() + (up ? " ^" : " v"));
      } else if (auto body = std::dynamic_pointer_cast<SureReservationTableViewCell>(cell)) {
        result.push_back(body->contentLabel()->text() + (body->selectedImageView()->isHidden() ? "" : "*"));
      } else {
        result.push_back("?");
      }
    }
    return result;
  }
  void tap(const std::string& text) {
    ASSERT_TRUE(harness.tap(text)) << text << ": " << harness.lastError();
    harness.advance(0.5);
  }
  // What the save button brought: the alert, "pop" or "stay".
  std::string save() {
    EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    harness.advance(1);
    if (const std::string alert = takeAlert(); !alert.empty()) return alert;
    return top() == page ? "stay" : "pop";
  }
};

TEST_F(FamilyDoctorSetPriceTest, ThePackagesFoldIndependentlyInTheirOrder) {
  open("20", "110");
  EXPECT_EQ(page->title(), "价格设置");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 v", "包月 v"}));
  tap("包月");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 v", "包月 ^", "100", "110*"}));
  tap("包周");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10", "20*", "30", "包月 ^", "100", "110*"}));
  tap("包月");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10", "20*", "30", "包月 v"}));
  tap("包周");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 v", "包月 v"}));
  EXPECT_FALSE(page->weekState());
  EXPECT_FALSE(page->monthState());
}

TEST_F(FamilyDoctorSetPriceTest, ATappedFeeIsMarkedInTheOpenersListsAndSaved) {
  open(std::nullopt, std::nullopt);
  // With no fee handed in, nothing is marked, whatever the lists carried.
  tap("包周");
  tap("包月");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10", "20", "30", "包月 ^", "100", "110"}));
  tap("30");
  EXPECT_EQ(save(), "提示 | 请选择价格");
  EXPECT_FALSE(handedBack);
  tap("100");
  tap("100");  // the marked fee again: it stays chosen
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10", "20", "30*", "包月 ^", "100*", "110"}));
  EXPECT_EQ(fees(*week), (std::vector<std::string>{"10", "20", "30*"}));
  EXPECT_EQ(fees(*month), (std::vector<std::string>{"100*", "110"}));
  EXPECT_EQ(save(), "pop");
  EXPECT_EQ(handedBack, (std::vector<std::string>{"30", "100"}));
}

TEST_F(FamilyDoctorSetPriceTest, FeesHandedInCountAndAreWhatReopeningMarks) {
  open("20", "110");
  EXPECT_EQ(save(), "pop");
  EXPECT_EQ(handedBack, (std::vector<std::string>{"20", "110"}));

  // A fee tapped and left by the back arrow marks the lists, but the opener still holds
  // 20 and 110: reopened with them, the page marks them again, so save and marks agree.
  handedBack.reset();
  open("20", "110");
  tap("包周");
  tap("10");
  EXPECT_EQ(fees(*week), (std::vector<std::string>{"10*", "20", "30"}));
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_FALSE(handedBack);
  open("20", "110");
  tap("包周");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10", "20*", "30", "包月 v"}));
  EXPECT_EQ(save(), "pop");
  EXPECT_EQ(handedBack, (std::vector<std::string>{"20", "110"}));
}

TEST_F(FamilyDoctorSetPriceTest, DisplayModeShowsTheOpenersMarksWithInertRows) {
  (*week)[0].selected = true;  // the opener's marks, whatever they are, are shown as they are
  open(std::nullopt, std::nullopt, FamilyDoctorSetPriceViewController::kDisplayMode);
  EXPECT_FALSE(harness.findPicture("save_btn"));
  tap("包周");
  tap("包月");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10*", "20*", "30", "包月 ^", "100", "110*"}));
  tap("30");
  tap("100");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "10*", "20*", "30", "包月 ^", "100", "110*"}));
  EXPECT_EQ(fees(*week), (std::vector<std::string>{"10*", "20*", "30"}));
}

TEST_F(FamilyDoctorSetPriceTest, EmptyListsOpenOntoNoRows) {
  week->clear();
  month->clear();
  open("20", "110");
  tap("包周");
  tap("包月");
  EXPECT_EQ(rows(), (std::vector<std::string>{"包周 ^", "包月 ^"}));
  EXPECT_EQ(save(), "pop");
}

}  // namespace
}  // namespace clinic_test
