/*
 * Drives a ProfessController through its four flags, which list practice types from one plist or,
 * under a practice type's id, job titles from another. Tests share one path: open() configures and
 * pushes the page, choose() taps a row, save() presses the button. The certify flags then hand
 * name and id straight to the block, while the grade flags send a profile edit first and hand the
 * choice back once it is accepted. Outcomes are read from the picker's state, the HUD text, the
 * fake server's requests and the stored PersonalInfo. The lists and the record must be written
 * before open().
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Mine/ProfessController.h"
#include "PickerFixture.h"
#include "ui/Button.h"

namespace mine_test {
namespace {

using ProfessChoice = std::pair<std::string, int>;

class ProfessControllerTest : public PickerFixture {
 protected:
  std::shared_ptr<ProfessController> picker;
  // Empty until the picker's block runs. Tests that expect a value in a loop reset it first, so an
  // earlier case's choice cannot pass for a new one.
  std::optional<ProfessChoice> result;

  // The id of 中医 is the text "2" while its neighbours are numbers, and the tests expect the int 2
  // from it. The stored job and practice type match no row in the lists, so an untouched record
  // can be told from an overwritten one.
  ProfessControllerTest() {
    writeList("jobTitleFirst.plist", {{"jobTitleFirst",
                                       {{{"id", 1}, {"name", "临床"}}, {{"id", "2"}, {"name", "中医"}},
                                        {{"id", 5}, {"name", "药学"}}}}});
    // The keys are practice type ids as text. Type 1 has two titles, type 2 has one, and type 5
    // has no key, which is how the tests reach an empty second step.
    writeList("jobTitleSecond.plist", {{"1", {{{"id", 101}, {"name", "主任医师"}}, {{"id", 104}, {"name", "住院医师"}}}},
                                       {"2", {{{"id", 201}, {"name", "主任中医师"}}}}});
    PersonalInfo stored;
    stored.profess_job = "口腔";
    stored.profess_job_id = "3";
    stored.job = "主治医师";
    stored.job_id = "303";
    // ASSERT_TRUE cannot be used in a constructor because it expands to a return statement, so a
    // failed save is only reported here.
    EXPECT_TRUE(stored.savePersonalInfo(stored));
  }

  // Flag and id are set before the push, so the page has them when it is shown. The id matters to
  // the job title modes; the practice type modes list the same rows for 0 and 1.
  void open(const std::string& flag, int professId = 0) {
    picker = AllocDeallocViewController::create<ProfessController>();
    picker->setTitle("执业类型");
    picker->setFlag(flag);
    picker->setProfessId(professId);
    picker->setResumeBlockName([this](const std::string& name, int id) { result = ProfessChoice{name, id}; });
    push(picker);
  }

  void choose(int row) { tapRow(tableOf(picker), row); }
  // A failed ASSERT here returns from save() only; the calling test carries on with its next
  // checks.
  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }

  // Keeps the list's own order, so comparing the result checks the order of the rows as well as
  // their names.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& item : picker->state().currentArr) out.push_back(item.name);
    return out;
  }
};

TEST_F(ProfessControllerTest, EachModeListsItsStep) {
  struct Case {
    std::string flag;
    int professId;
    std::vector<std::string> names;
  } cases[] = {
      {"gradeOne", 0, {"临床", "中医", "药学"}},
      {"certifyOne", 1, {"临床", "中医", "药学"}},
      {"gradeTwo", 1, {"主任医师", "住院医师"}},
      {"certifyTwo", 2, {"主任中医师"}},
      {"certifyTwo", 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag + " " + std::to_string(c.professId));
    open(c.flag, c.professId);
    EXPECT_EQ(picker->title(), "执业类型");
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(picker->state().currentRow, -1);
    EXPECT_TRUE(saveButtonOf(picker));
    // The placeholder must show exactly when the list is empty: in these cases, only for type 5,
    // which has no titles.
    EXPECT_EQ(hasPlaceholder(tableOf(picker)), c.names.empty());
    leave();
  }
}

TEST_F(ProfessControllerTest, TheFirstRowOfThePracticeTypesHasOnlyItsTopLine) {
  struct Case {
    std::string flag;
    int professId;
    int row;
    // 0 appears on first rows, 1 on rows with another below, 2 on last rows. With two titles the
    // first row gives {0, 1} and the last {2}; a lone title is first and last at once and gives
    // {0, 2}. A practice type's first row gives just {0}.
    std::vector<int> types;
  } cases[] = {
      {"gradeOne", 0, 0, {0}},      {"gradeOne", 0, 1, {1}},       {"certifyOne", 0, 2, {2}},
      {"gradeTwo", 1, 0, {0, 1}},   {"gradeTwo", 1, 1, {2}},       {"certifyTwo", 2, 0, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag + " row " + std::to_string(c.row));
    open(c.flag, c.professId);
    EXPECT_EQ(picker->lineTypes(c.row), c.types);
    leave();
  }
}

TEST_F(ProfessControllerTest, TheCertifyModesHandBackNameAndIdAndSendNothing) {
  struct Case {
    std::string flag;
    int professId;
    int row;
    ProfessChoice expected;
  } cases[] = {{"certifyOne", 0, 1, {"中医", 2}}, {"certifyTwo", 1, 1, {"住院医师", 104}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    result.reset();
    open(c.flag, c.professId);
    choose(c.row);
    EXPECT_EQ(chosen(picker->state().currentArr), std::vector<std::string>{c.expected.first});
    save();
    EXPECT_EQ(result, c.expected);
    // The page closes after the save, so time has to pass before the top page is compared.
    harness.advance(1);
    EXPECT_NE(top(), picker) << "closed";
  }
  // Checked after both cases, so neither certify mode may have sent anything or touched the stored
  // record.
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(PersonalInfo::personalInfo().profess_job, "口腔");
}

TEST_F(ProfessControllerTest, AChoiceStaysWhenItsRowIsTappedAgain) {
  open("certifyOne");
  choose(2);
  // The second tap on the same row must not clear the choice; only tapping another row moves it,
  // and then a single name stays marked.
  choose(2);
  EXPECT_EQ(picker->state().currentRow, 2);
  EXPECT_EQ(chosen(picker->state().currentArr), std::vector<std::string>{"药学"});
  EXPECT_EQ(picker->state().professType, "profess_job");
  choose(0);
  EXPECT_EQ(chosen(picker->state().currentArr), std::vector<std::string>{"临床"});
  EXPECT_EQ(picker->state().professID, 1);
}

TEST_F(ProfessControllerTest, SavingWithNothingChosenNamesTheStep) {
  struct Case {
    std::string flag;
    int professId;
    std::string prompt;
  } cases[] = {{"gradeOne", 0, "请选择执业类型"},
               {"certifyOne", 0, "请选择执业类型"},
               {"gradeTwo", 1, "请选择职称类型"},
               {"certifyTwo", 1, "请选择职称类型"},
               {"certifyTwo", 9, "请选择职称类型"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag + " " + std::to_string(c.professId));
    open(c.flag, c.professId);
    save();
    EXPECT_EQ(hudText(), c.prompt);
    // No edit was started, so the button must stay usable for another try.
    EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
    expectHiddenAfter(c.prompt, 0.5);
    EXPECT_EQ(top(), picker);
    leave();
  }
  EXPECT_FALSE(result);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ProfessControllerTest, TheProfileModesStoreTheChoiceUnderTheirOwnKey) {
  struct Case {
    std::string flag;
    int professId;
    int row;
    std::string key;
    ProfessChoice expected;
  } cases[] = {{"gradeOne", 0, 1, "profess_job", {"中医", 2}}, {"gradeTwo", 1, 0, "job", {"主任医师", 101}}};
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    result.reset();
    // Requests add up over the cases. The count taken before saving is the index of this case's
    // own edit: 0 for gradeOne, 1 for gradeTwo.
    const auto sent = server.requestsTo(kEditRoute).size();
    open(c.flag, c.professId);
    choose(c.row);
    save();
    // Has to be read before settle() lets the reply arrive.
    EXPECT_FALSE(saveButtonOf(picker)->isEnabled()) << "disabled while the edit is under way";
    ASSERT_TRUE(settle([&] { return result.has_value(); }));
    EXPECT_EQ(result, c.expected);
    // The form carries the chosen name under the mode's key but not its id; the id shows up only
    // in the local record and the block's result.
    EXPECT_EQ(server.requestsTo(kEditRoute).at(sent).form, (net::form::Pairs{{"command", "info"},
                                                                             {"status", "edit"},
                                                                             {"userid", kPid},
                                                                             {c.key, c.expected.first},
                                                                             {"sign", editSign()}}));
    harness.advance(1);
    EXPECT_NE(top(), picker);
  }
  // Read after both edits, so it also proves that saving the job title left the practice type from
  // the first case in place. The int ids are stored as text, 101 as "101".
  const auto stored = PersonalInfo::personalInfo();
  EXPECT_EQ(stored.profess_job, "中医");
  EXPECT_EQ(stored.profess_job_id, "2");
  EXPECT_EQ(stored.job, "主任医师");
  EXPECT_EQ(stored.job_id, "101");
}

TEST_F(ProfessControllerTest, ARefusedOrFailedEditKeepsTheRecordAndTheChoice) {
  struct Case {
    std::string name;
    // No value stands for the network case, in which the server is stopped instead of answering.
    std::optional<base::Value> reply;
    std::string message;
    double hiddenAfter;
  } cases[] = {{"refused", base::Value{{"code", "1"}}, "对不起, 修改失败", 0.5},
               {"network", std::nullopt, "对不起！网络原因，修改失败！", 0.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stopped server is not started again, so the network case has to stay last in the table.
    if (c.reply)
      server.on(kEditRoute, testing_support::FakeReply::json(*c.reply));
    else
      server.stop();
    open("gradeTwo", 1);
    choose(1);
    save();
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(PersonalInfo::personalInfo().job, "主治医师");
    EXPECT_EQ(PersonalInfo::personalInfo().job_id, "303");
    EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
    // The choice survives the failure, so pressing save again needs no new tap.
    EXPECT_EQ(picker->state().professName, "住院医师");
    expectHiddenAfter(c.message, c.hiddenAfter);
    EXPECT_EQ(top(), picker);
    leave();
  }
}

TEST_F(ProfessControllerTest, MissingOrBrokenListsGiveAnEmptyListWithAPlaceholder) {
  // Replaces the good list from the constructor with XML that ends in the middle of a tag. The
  // second list is deleted outright, so one mode meets a broken file and the other a missing one.
  writeRaw("jobTitleFirst.plist", "<?xml version=\"1.0\"?><plist><dict><key>jobTitleFirst</key><arr");
  std::filesystem::remove(lists / "jobTitleSecond.plist");
  for (const auto& [flag, prompt] : {std::pair{"gradeOne", "请选择执业类型"}, std::pair{"gradeTwo", "请选择职称类型"}}) {
    SCOPED_TRACE(flag);
    // Type 1 has two titles in the intact list, so an empty gradeTwo page can only come from the
    // missing file.
    open(flag, 1);
    EXPECT_TRUE(picker->state().currentArr.empty());
    EXPECT_TRUE(hasPlaceholder(tableOf(picker)));
    save();
    EXPECT_EQ(hudText(), prompt);
    leave();
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace mine_test
