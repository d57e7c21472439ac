/*
 * Drives the two-table department picker by taps and its save button, on small lists written to
 * disk. A tap in table 1000 chooses the first level and refills table 2000 with its second level.
 * With the flag certifyOffice a save hands both names and ids to resumeBlock2 and sends nothing;
 * with an empty flag it sends the ids to the edit route, and only after code 0 stores the choice
 * and calls resumeBlock. The tests open, tap and save in that order, then read certified or
 * edited. The last one checks the shipped lists instead.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "Tool/DataTwiceCell.h"
#include "Mine/OfficeViewController.h"
#include "TwoColumnPickerFixture.h"
#include "ui/Button.h"

namespace mine_test {
namespace {

using Choice = std::tuple<std::string, std::string, int, int>;

// open() does not clear certified or edited. GoogleTest builds a new fixture for each test, so a
// value found in them comes from a save in that same test.
class OfficeViewControllerTest : public TwoColumnPickerFixture {
 protected:
  std::shared_ptr<OfficeViewController> picker;
  std::optional<Choice> certified;  // resumeBlock2
  std::optional<Choice> edited;     // resumeBlock (no second id: 0)

  // Some ids are numbers and some are texts, such as "27306", and the picker must read both: 骨科 is
  // expected back as the number 27306. Department 274 has no second level here.
  OfficeViewControllerTest() {
    writeList("FirstDepartment.plist",
              {{"firstDepartment",
                {{{"id", 272}, {"name", "内科"}}, {{"id", 273}, {"name", "外科"}}, {{"id", "274"}, {"name", "妇产科"}}}},
               {"version", 3}});
    writeList("SecondDepartmentForPesronal.plist",
              {{"272", {{{"id", 27201}, {"name", "心血管内科"}}, {{"id", 27202}, {"name", "呼吸内科"}}}},
               {"273", {{{"id", 27301}, {"name", "普外科"}}, {{"id", "27306"}, {"name", "骨科"}}}}});
  }

  void open(const std::string& flag, int oneID = 0, const std::string& oneName = {}, const std::string& twoName = {},
            bool withBlocks = true) {
    picker = AllocDeallocViewController::create<OfficeViewController>();
    picker->setTitle("科室");
    picker->setFlag(flag);
    picker->setOfficeOneID(oneID);
    picker->setOfficeOneName(oneName);
    // Only the name of the second level is given, never its id. The picker finds the id in the row
    // of that name: 骨科 under 273 gives 27306.
    picker->setOfficeTwoName(twoName);
    if (withBlocks) {
      picker->setResumeBlock2([this](const std::string& one, const std::string& two, int oneID, int twoID) {
        certified = Choice{one, two, oneID, twoID};
      });
      // This block gets no second id. The 0 fills the fourth place so that both results share one
      // type and can be compared alike.
      picker->setResumeBlock(
          [this](const std::string& one, const std::string& two, int oneID) { edited = Choice{one, two, oneID, 0}; });
    }
    push(picker);
  }

  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }

  // Gives the names in list order, so comparing with a list of one also shows that no second row
  // is marked.
  static std::vector<std::string> chosenNames(const std::vector<MajorModel>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
      if (item.isChoose) names.push_back(item.name);
    return names;
  }
};

// Row 1 is 外科 (273) in the first table and 骨科 in the second, whose id is stored as a text and
// comes back as a number. The other block must stay uncalled.
TEST_F(OfficeViewControllerTest, CertifyModeHandsBackBothNamesAndIdsAndSendsNothing) {
  open("certifyOffice");
  tapRow(tableOf(picker, 1000), 1);
  tapRow(tableOf(picker, 2000), 1);
  save();
  EXPECT_EQ(certified, (Choice{"外科", "骨科", 273, 27306}));
  EXPECT_FALSE(edited);
  harness.advance(1);
  EXPECT_NE(top(), picker) << "the picker closed";
  EXPECT_EQ(server.requestCount(), 0u);
}

// The choice is complete, but there is nobody to hand it to, so the picker stays open and its
// button can be used again.
TEST_F(OfficeViewControllerTest, CertifyModeWithoutItsBlockClosesNothing) {
  open("certifyOffice", 0, {}, {}, false);
  tapRow(tableOf(picker, 1000), 0);
  tapRow(tableOf(picker, 2000), 0);
  save();
  harness.advance(1);
  EXPECT_EQ(top(), picker);
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  EXPECT_EQ(server.requestCount(), 0u);
}

// With no department given, the second level of 272 is listed but nothing is marked. One tap in
// the second table is then enough for a complete choice, because 272 already stands as the first
// level.
TEST_F(OfficeViewControllerTest, WithoutADepartmentItShowsTheSecondLevelOf272) {
  open("certifyOffice");
  EXPECT_EQ(tableOf(picker, 1000)->tag(), 1000);
  EXPECT_EQ(tableOf(picker, 2000)->tag(), 2000);
  EXPECT_EQ(picker->title(), "科室");
  ASSERT_EQ(picker->state().rightItems.size(), 2u);
  EXPECT_EQ(picker->state().rightItems[0].name, "心血管内科");
  EXPECT_TRUE(chosenNames(picker->state().leftItems).empty());
  EXPECT_TRUE(chosenNames(picker->state().rightItems).empty());
  tapRow(tableOf(picker, 2000), 1);
  save();
  EXPECT_EQ(certified, (Choice{"内科", "呼吸内科", 272, 27202})) << "the name of 272 goes with its id";
}

// The department given by the opener is shown chosen and is what a save without a tap
// returns: its own name with its id, and the second level's id from its row.
TEST_F(OfficeViewControllerTest, TheGivenDepartmentIsHighlightedAndKeptWhole) {
  // The stored id 27201 belongs to 272, while the form gives 273 and 骨科. A result of 27306 shows
  // that the form's values were used and not the profile's.
  PersonalInfo stored;
  stored.subject2_id = "27201";  // the profile's, not what the form gives
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  open("certifyOffice", 273, "外科", "骨科");
  EXPECT_EQ(chosenNames(picker->state().leftItems), std::vector<std::string>{"外科"});
  EXPECT_EQ(chosenNames(picker->state().rightItems), std::vector<std::string>{"骨科"});
  // The state above says which row is chosen; this looks at the cell itself, since a right state
  // could still be drawn unmarked.
  auto row = std::dynamic_pointer_cast<DataTwiceCell>(
      tableOf(picker, 1000)->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->chosenPanel()) << "drawn chosen";
  save();
  EXPECT_EQ(certified, (Choice{"外科", "骨科", 273, 27306}));
}

// A second level belongs to its first level: going from 273 to 272 must clear the old name and set
// the id to 0. Otherwise a save could pair 内科 with 骨科.
TEST_F(OfficeViewControllerTest, AnotherFirstLevelClearsTheSecondLevelChoice) {
  open("certifyOffice", 273, "外科", "骨科");
  tapRow(tableOf(picker, 1000), 0);
  EXPECT_EQ(picker->officeOneName(), "内科");
  EXPECT_EQ(picker->officeTwoName(), "");
  EXPECT_EQ(picker->officeTwoID(), 0);
  EXPECT_TRUE(chosenNames(picker->state().rightItems).empty());
  EXPECT_EQ(picker->state().rightItems[0].name, "心血管内科");

  // Only the first level is chosen now, so the save is refused with a message, and the block is
  // not called.
  save();
  EXPECT_EQ(hudText(), "请选择完整的科室信息");
  EXPECT_FALSE(certified);
  EXPECT_EQ(top(), picker);
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  harness.advance(0.5);
  harness.advance(0.5);
  EXPECT_EQ(hudText(), "");

  tapRow(tableOf(picker, 1000), 0);
  EXPECT_EQ(picker->state().rightItems[0].name, "心血管内科") << "a second tap on the same row changes nothing";
  EXPECT_EQ(server.requestCount(), 0u);
}

// The request carries only ids and the answer brings no names, so the names that are stored must
// come from the tapped rows.
TEST_F(OfficeViewControllerTest, ProfileModeStoresNamesAndIdsOnlyAfterCodeZero) {
  signIn();
  PersonalInfo stored;
  stored.subject = "内科";
  stored.subject2 = "心血管内科";
  stored.subject_id = "272";
  stored.subject2_id = "27201";
  // A field this edit does not concern. It must still be there afterwards, which shows that the
  // save changes the stored profile and does not replace it with a new one.
  stored.realname = "李医生";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  open("", 272, "内科", "心血管内科");
  tapRow(tableOf(picker, 1000), 1);
  tapRow(tableOf(picker, 2000), 1);
  save();
  EXPECT_FALSE(saveButtonOf(picker)->isEnabled()) << "disabled while the edit is under way";
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return edited.has_value(); }));

  EXPECT_EQ(server.requestsTo(kEditRoute).at(0).form, (net::form::Pairs{{"command", "info"},
                                                                        {"status", "edit"},
                                                                        {"userid", kPid},
                                                                        {"subject", "273"},
                                                                        {"subject2", "27306"},
                                                                        {"sign", editSign()}}));
  EXPECT_EQ(edited, (Choice{"外科", "骨科", 273, 0}));
  EXPECT_FALSE(certified);
  const auto after = PersonalInfo::personalInfo();
  EXPECT_EQ(after.subject, "外科");
  EXPECT_EQ(after.subject2, "骨科");
  EXPECT_EQ(after.subject_id, "273");
  EXPECT_EQ(after.subject2_id, "27306");
  EXPECT_EQ(after.realname, "李医生");
  harness.advance(1);
  EXPECT_NE(top(), picker);
}

// A save without a tap sends the department the profile shows, and stores its own name.
TEST_F(OfficeViewControllerTest, ProfileModeSaveWithoutATapKeepsNameAndIdTogether) {
  signIn();
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  open("", 273, "外科", "骨科");
  save();
  ASSERT_TRUE(settle([&] { return edited.has_value(); }));
  const auto request = server.requestsTo(kEditRoute).at(0);
  EXPECT_EQ(request.param("subject"), "273");
  EXPECT_EQ(request.param("subject2"), "27306");
  EXPECT_EQ(PersonalInfo::personalInfo().subject, "外科") << "not the first row's name";
  EXPECT_EQ(edited, (Choice{"外科", "骨科", 273, 0}));
}

// One answer refuses with a code, the other fails as HTTP, and each has its own fixed message; the
// service's msg 已认证 is not shown. The choice stays in the picker, so the doctor can save again
// without picking anew.
TEST_F(OfficeViewControllerTest, ProfileModeFailuresKeepTheRecordAndThePicker) {
  signIn();
  PersonalInfo stored;
  stored.subject = "内科";
  stored.subject_id = "272";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* message;
  };
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json({{"code", 2}, {"msg", "已认证"}}), "对不起, 修改失败"},
      {"server error", testing_support::FakeReply::text("busy", "text/html", 500), "对不起！网络原因，修改失败！"},
  };
  // Requests add up over both rounds, so each round waits for one more than the last.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kEditRoute, c.reply);
    open("");
    tapRow(tableOf(picker, 1000), 1);
    tapRow(tableOf(picker, 2000), 0);
    save();
    ASSERT_TRUE(waitForRequests(kEditRoute, ++sent));
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(edited);
    EXPECT_EQ(top(), picker);
    EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
    EXPECT_EQ(picker->officeTwoName(), "普外科") << "the choice stays";
    // 273 was picked in this round, yet the profile must still hold 内科 with 272, both name and id.
    EXPECT_EQ(PersonalInfo::personalInfo().subject, "内科");
    EXPECT_EQ(PersonalInfo::personalInfo().subject_id, "272");
    harness.advance(1);
    EXPECT_EQ(hudText(), "");
  }
}

TEST_F(OfficeViewControllerTest, MissingOrMalformedListsGiveEmptyTablesWithAPlaceholder) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  // No file, a file cut off in the middle, a whole list with an array where a dictionary belongs,
  // and the right key holding a text. All four must end as an empty list, not as a crash.
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(lists / "FirstDepartment.plist"); }},
      {"not a list", [&] { writeRaw("FirstDepartment.plist", "<plist><dict><key>firstDep"); }},
      {"an array at the root", [&] { writeList("FirstDepartment.plist", base::Value::array({1, 2})); }},
      {"the key holds a text", [&] { writeList("FirstDepartment.plist", {{"firstDepartment", "内科"}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    // From the second round on the file is already gone. remove() then just returns false, so the
    // line can be repeated.
    std::filesystem::remove(lists / "SecondDepartmentForPesronal.plist");
    open("certifyOffice");
    EXPECT_TRUE(picker->state().leftItems.empty());
    EXPECT_TRUE(picker->state().rightItems.empty());
    EXPECT_EQ(tableOf(picker, 1000)->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(tableOf(picker, 1000)->viewWithTag(BasicViewController::kNoDataTag));
    EXPECT_TRUE(tableOf(picker, 2000)->viewWithTag(BasicViewController::kNoDataTag));
    // With empty tables nothing can be chosen, so a save ends in the same refusal as an incomplete
    // choice.
    save();
    EXPECT_EQ(hudText(), "请选择完整的科室信息");
    EXPECT_FALSE(certified);
    harness.advance(1);
  }
}

TEST_F(OfficeViewControllerTest, ShippedDepartmentListsAreWholeAndMatchTheirSources) {
  expectShippedMatchesSource("FirstDepartment");
  expectShippedMatchesSource("SecondDepartmentForPesronal");
  const auto first = shippedList("FirstDepartment");
  const auto second = shippedList("SecondDepartmentForPesronal");
  ASSERT_TRUE(first && second);
  const auto& firstLevel = (*first)["firstDepartment"];
  ASSERT_FALSE(firstLevel.empty());
  EXPECT_EQ(firstLevel[0]["id"], 272) << "the default department is the first row";
  // One set serves both levels, so an id may occur only once in all: not twice among the
  // departments, not under two of them, and not as a first and a second level at once.
  std::set<int> ids;
  for (const auto& department : firstLevel) {
    const int id = department["id"].get<int>();
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    // The second list is keyed by the first level's id written as a text: 272 is looked up as
    // "272". A department without children could never be saved, since a save needs both levels.
    const auto& children = base::member(*second, std::to_string(id));
    ASSERT_TRUE(children.is_array() && !children.empty()) << department["name"] << " has no second level";
    for (const auto& child : children) {
      EXPECT_TRUE(ids.insert(child["id"].get<int>()).second) << child["name"] << " shares an id";
      EXPECT_FALSE(child["name"].get<std::string>().empty());
    }
  }
}

}  // namespace
}  // namespace mine_test
