/*
 * Drives the disease picker on small lists written to disk. Table 1001 chooses a department and
 * fills table 2001 with its diseases; taps there add or remove names, which are kept in the order
 * chosen. A save joins them with commas, hands the text to the block and sends nothing to the
 * server. The tests cover the limit of ten, the clearing of the choice when the department
 * changes, the refusal of an empty choice and unreadable lists, and the last one checks the
 * shipped disease list.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/OutstandingController.h"
#include "TwoColumnPickerFixture.h"
#include "ui/Button.h"

namespace mine_test {
namespace {

// Eleven names, one more than may be chosen, so that the limit can be reached and then exceeded.
// Tests tap by position from 0: row 3 is 心力衰竭.
const std::vector<std::string> kCardiology = {"高血压", "冠心病", "心绞痛", "心力衰竭", "心律失常", "心房颤动",
                                              "心肌病", "心肌炎", "高脂血症", "先天性心脏病", "风湿性心脏病"};

class OutstandingControllerTest : public TwoColumnPickerFixture {
 protected:
  std::shared_ptr<OutstandingController> picker;
  std::optional<std::string> received;

  // The id 27202 is a text here and a number in open(), so finding the department depends on
  // comparing the two by value.
  OutstandingControllerTest() {
    writeList("SecondDepartmentForPesronal.plist",
              {{"272", {{{"id", 27201}, {"name", "心血管内科"}}, {{"id", "27202"}, {"name", "呼吸内科"}}}}});
    base::Value cardiology = base::Value::array();
    // The ids run from 2720101 for row 0 to 2720111 for row 10.
    for (std::size_t i = 0; i < kCardiology.size(); ++i)
      cardiology.push_back({{"id", 2720101 + static_cast<int>(i)}, {"name", kCardiology[i]}});
    writeList("illnessAdept.plist",
              {{"27201", cardiology},
               {"27202", {{{"id", 2720201}, {"name", "支气管哮喘"}}, {{"id", 2720202}, {"name", "肺炎"}}}}});
  }

  void open(int officeTwoID = 27201) {
    picker = AllocDeallocViewController::create<OutstandingController>();
    picker->setTitle("擅长疾病");
    picker->setOfficeOneID(272);
    picker->setOfficeTwoID(officeTwoID);
    picker->setResumeBlock([this](const std::string& diseases) { received = diseases; });
    push(picker);
  }

  void tapDisease(int row) { tapRow(tableOf(picker, 2001), row); }
  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }
};

TEST_F(OutstandingControllerTest, OpensOnTheGivenDepartmentWithNothingChosen) {
  open(27202);
  EXPECT_EQ(tableOf(picker, 1001)->tag(), 1001);
  EXPECT_EQ(tableOf(picker, 2001)->tag(), 2001);
  ASSERT_EQ(picker->state().arrOffice.size(), 2u);
  EXPECT_FALSE(picker->state().arrOffice[0].isChoose);
  EXPECT_TRUE(picker->state().arrOffice[1].isChoose) << "an id given as text still matches";
  ASSERT_EQ(picker->state().arrDisease.size(), 2u);
  EXPECT_EQ(picker->state().arrDisease[1].name, "肺炎");
  EXPECT_TRUE(picker->state().arrName.empty());
}

TEST_F(OutstandingControllerTest, SavingJoinsTheNamesInTheOrderChosen) {
  struct Case {
    std::vector<int> taps;
    std::string joined;
  };
  // A second tap removes a disease, and choosing it again puts it at the end. {0, 2, 1, 2} drops
  // 心绞痛 and leaves rows 0 and 1; {3, 3, 4, 3} adds row 3, drops it, adds row 4, then adds row 3
  // behind it.
  const Case cases[] = {
      {{0, 2, 1}, "高血压,心绞痛,冠心病"},
      {{0, 2, 1, 2}, "高血压,冠心病"},
      {{3}, "心力衰竭"},
      {{3, 3, 4, 3}, "心律失常,心力衰竭"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joined);
    open();
    // open() leaves the last text in place, so without this a save that called no block would
    // still pass the check below on the old value.
    received.reset();
    for (int row : c.taps) tapDisease(row);
    save();
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, c.joined);
    harness.advance(1);
    EXPECT_NE(top(), picker) << "the picker closed";
  }
  EXPECT_EQ(server.requestCount(), 0u) << "nothing is sent";
}

TEST_F(OutstandingControllerTest, AtMostTenDiseases) {
  open();
  for (int row = 0; row < 10; ++row) tapDisease(row);
  // The eleventh tap must change neither the row's mark nor the list of names; otherwise the two
  // would disagree at the next tap.
  tapDisease(10);
  EXPECT_EQ(hudText(), "最多选择10个");
  EXPECT_FALSE(picker->state().arrDisease[10].isChoose);
  EXPECT_EQ(picker->state().arrName.size(), 10u);
  harness.advance(0.5);
  harness.advance(0.5);
  EXPECT_EQ(hudText(), "");

  // Removing row 4, 心律失常, leaves nine, so row 10 now fits. In the joined text 心律失常 is missing and
  // 风湿性心脏病 comes last.
  tapDisease(4);
  tapDisease(10);
  EXPECT_TRUE(picker->state().arrDisease[10].isChoose) << "room again after one was unchosen";
  save();
  ASSERT_TRUE(received);
  EXPECT_EQ(*received, "高血压,冠心病,心绞痛,心力衰竭,心房颤动,心肌病,心肌炎,高脂血症,先天性心脏病,风湿性心脏病");
}

TEST_F(OutstandingControllerTest, AnotherDepartmentClearsTheChoice) {
  open();
  tapDisease(0);
  tapDisease(1);
  tapRow(tableOf(picker, 1001), 1);
  EXPECT_TRUE(picker->state().arrName.empty());
  EXPECT_EQ(picker->officeTwoID(), 27202);
  ASSERT_EQ(picker->state().arrDisease.size(), 2u);
  EXPECT_EQ(picker->state().arrDisease[0].name, "支气管哮喘");
  // 肺炎 is chosen before the same department is tapped again, so there is a choice that a needless
  // reload would lose.
  tapDisease(1);
  tapRow(tableOf(picker, 1001), 1);
  EXPECT_EQ(picker->state().arrName.size(), 1u) << "a second tap on the same department does nothing";

  // Back in the first department, rows 0 and 1 were chosen earlier. They must not come back
  // marked, since the list of names no longer holds them.
  tapRow(tableOf(picker, 1001), 0);
  EXPECT_TRUE(picker->state().arrName.empty());
  for (const auto& disease : picker->state().arrDisease) EXPECT_FALSE(disease.isChoose) << disease.name;
}

// An empty choice is not handed back as an empty text: the block is not called and the picker
// stays open with a message.
TEST_F(OutstandingControllerTest, SavingWithNoneChosenIsRefused) {
  open();
  save();
  EXPECT_EQ(hudText(), "请选择擅长的疾病");
  EXPECT_FALSE(received);
  EXPECT_EQ(top(), picker);
  harness.advance(0.5);
  harness.advance(0.5);
  EXPECT_EQ(hudText(), "");
}

TEST_F(OutstandingControllerTest, MissingOrMalformedListsGiveEmptyTablesWithAPlaceholder) {
  // The text stops after its first key, so it cannot be read as a list.
  writeRaw("illnessAdept.plist", "<?xml version=\"1.0\"?><plist><dict><key>27201</key>");
  std::filesystem::remove(lists / "SecondDepartmentForPesronal.plist");
  open();
  EXPECT_TRUE(picker->state().arrOffice.empty());
  EXPECT_TRUE(picker->state().arrDisease.empty());
  EXPECT_TRUE(tableOf(picker, 1001)->viewWithTag(BasicViewController::kNoDataTag));
  EXPECT_TRUE(tableOf(picker, 2001)->viewWithTag(BasicViewController::kNoDataTag));
  open(99999);
  EXPECT_TRUE(picker->state().arrDisease.empty()) << "a department without diseases";
  save();
  EXPECT_EQ(hudText(), "请选择擅长的疾病");
}

TEST_F(OutstandingControllerTest, ShippedDiseaseListMatchesItsSourceAndCoversEveryDepartment) {
  expectShippedMatchesSource("illnessAdept");
  const auto departments = shippedList("SecondDepartmentForPesronal");
  const auto diseases = shippedList("illnessAdept");
  ASSERT_TRUE(departments && diseases);
  // Each second-level id, written as a text, must lead to at least one disease. A department
  // without any would leave the doctor with nothing to choose, and a save with none chosen is
  // refused.
  for (const auto& [first, seconds] : departments->items())
    for (const auto& second : seconds) {
      const auto& list = base::member(*diseases, std::to_string(second["id"].get<int>()));
      EXPECT_TRUE(list.is_array() && !list.empty()) << first << "/" << second["name"] << " has no disease";
    }
}

}  // namespace
}  // namespace mine_test
