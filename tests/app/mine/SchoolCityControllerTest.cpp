/*
 * Runs the school picker through opening, choosing, saving and failing, then checks the shipped
 * lists against each other. The constructor writes two small lists, signs in and registers an
 * accepting reply, after which open() pushes a picker and save() taps its button. Regions are on
 * the left and schools on the right, joined by the region's id used as a text key. A saved school
 * comes back through the callback and the stored record, so tests wait for the callback before
 * they read the request or the record.
 */
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Mine/SchoolCityController.h"
#include "TwoColumnPickerFixture.h"
#include "ui/Button.h"

namespace mine_test {
namespace {

class SchoolCityControllerTest : public TwoColumnPickerFixture {
 protected:
  std::shared_ptr<SchoolCityController> picker;
  std::optional<std::string> received;

  SchoolCityControllerTest() {
    // The rows cover a numeric id, an id given as text and an entry that is no dictionary, which
    // the picker has to skip. The schools are plain strings under the id's text, so "2" leads to
    // 天津医科大学.
    writeList("school_city.plist",
              base::Value::array({{{"id", 1}, {"name", "北京"}}, {{"id", "2"}, {"name", "天津"}}, "stray text"}));
    writeList("schoolName.plist", {{"1", {"北京大学医学部", "首都医科大学"}}, {"2", {"天津医科大学"}}});
    signIn();
    server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  }

  // The title set here differs from the one the first test expects: the page shows its own title
  // whatever the caller gave it.
  void open() {
    picker = AllocDeallocViewController::create<SchoolCityController>();
    picker->setTitle("学校");
    picker->setResumeBlock([this](const std::string& school) { received = school; });
    push(picker);
  }

  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }
};

TEST_F(SchoolCityControllerTest, OpensOnTheFirstRegionsSchools) {
  open();
  EXPECT_EQ(picker->title(), "毕业院校");
  EXPECT_EQ(tableOf(picker, 1001)->tag(), 1001);
  EXPECT_EQ(tableOf(picker, 2001)->tag(), 2001);
  ASSERT_EQ(picker->state().leftItems.size(), 2u) << "only dictionaries become regions";
  EXPECT_EQ(picker->state().leftItems[1].id, 2) << "a decimal text id";
  ASSERT_EQ(picker->state().rightItems.size(), 2u);
  EXPECT_EQ(picker->state().rightItems[1].name, "首都医科大学");
  EXPECT_EQ(picker->state().rightItems[1].id, 0) << "schools are bare names";
}

// The schools shown at first are region 1's, so that is the region a school chosen
// there is saved with.
TEST_F(SchoolCityControllerTest, ASchoolOfTheFirstRegionIsSavedWithThatRegion) {
  open();
  tapRow(tableOf(picker, 2001), 1);
  save();
  // The request arriving is not yet the end of the edit. The next wait runs on until the reply has
  // been handled and the callback has fired.
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return received.has_value(); }));
  // The school travels by name, since its id is 0, while the region travels by id.
  EXPECT_EQ(server.requestsTo(kEditRoute).at(0).form, (net::form::Pairs{{"command", "info"},
                                                                        {"status", "edit"},
                                                                        {"userid", kPid},
                                                                        {"province", "1"},
                                                                        {"school", "首都医科大学"},
                                                                        {"sign", editSign()}}));
  EXPECT_EQ(*received, "首都医科大学");
  EXPECT_EQ(PersonalInfo::personalInfo().school, "首都医科大学");
  harness.advance(1);
  EXPECT_NE(top(), picker);
}

TEST_F(SchoolCityControllerTest, AnotherRegionClearsTheSchoolAndSavesItsOwnId) {
  open();
  tapRow(tableOf(picker, 2001), 0);
  tapRow(tableOf(picker, 1001), 1);
  // This is the row index counted from 0, while the id sent for the same region further down is 2.
  EXPECT_EQ(picker->state().currentRowOne, 1) << "the second region";
  save();
  EXPECT_EQ(hudText(), "请选择学校");
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  harness.advance(0.5);
  harness.advance(0.5);
  EXPECT_EQ(hudText(), "");
  // The prompt comes from the page itself: with the school cleared there is nothing to send.
  EXPECT_EQ(server.requestCount(), 0u);

  // The right table now lists region 2's schools, so row 0 is 天津医科大学 and no longer 北京大学医学部.
  tapRow(tableOf(picker, 2001), 0);
  save();
  ASSERT_TRUE(settle([&] { return received.has_value(); }));
  const auto request = server.requestsTo(kEditRoute).at(0);
  EXPECT_EQ(request.param("province"), "2");
  EXPECT_EQ(request.param("school"), "天津医科大学");
}

TEST_F(SchoolCityControllerTest, ARefusedEditKeepsTheRecord) {
  PersonalInfo stored;
  stored.school = "北京大学医学部";
  ASSERT_TRUE(stored.savePersonalInfo(stored));
  // Takes the place of the accepting reply registered by the constructor. It has no msg, so the
  // text awaited below is the page's own.
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 1}}));
  open();
  // Row 1 is 首都医科大学, unlike the stored school, so a record written in spite of the refusal would
  // show.
  tapRow(tableOf(picker, 2001), 1);
  save();
  ASSERT_TRUE(waitForRequests(kEditRoute, 1));
  ASSERT_TRUE(settle([&] { return hudText() == "对不起, 修改失败"; }));
  EXPECT_FALSE(received);
  EXPECT_EQ(PersonalInfo::personalInfo().school, "北京大学医学部");
  EXPECT_EQ(top(), picker);
}

TEST_F(SchoolCityControllerTest, AMissingOrMalformedListGivesAnEmptyTableWithAPlaceholder) {
  // One list is unreadable and the other is gone; both must end as an empty table, not as a
  // failure to open.
  writeRaw("school_city.plist", "{not a plist");
  std::filesystem::remove(lists / "schoolName.plist");
  open();
  EXPECT_TRUE(picker->state().leftItems.empty());
  EXPECT_TRUE(picker->state().rightItems.empty());
  EXPECT_TRUE(tableOf(picker, 1001)->viewWithTag(BasicViewController::kNoDataTag));
  EXPECT_TRUE(tableOf(picker, 2001)->viewWithTag(BasicViewController::kNoDataTag));
  save();
  EXPECT_EQ(hudText(), "请选择学校");
}

TEST_F(SchoolCityControllerTest, ShippedSchoolListsAreWholeAndMatchTheirSources) {
  expectShippedMatchesSource("school_city");
  expectShippedMatchesSource("schoolName");
  const auto regions = shippedList("school_city");
  const auto schools = shippedList("schoolName");
  ASSERT_TRUE(regions && schools);
  ASSERT_FALSE(regions->empty());
  EXPECT_EQ((*regions)[0]["id"], 1) << "the region shown first is the first row";
  // A school's region is sent as "province", the same key the region picker sends the
  // province's row under: the numbers must name the same regions.
  const auto provinces = shippedList("province");
  ASSERT_TRUE(provinces);
  const auto& rows = (*provinces)["province"];
  std::set<int> ids;
  for (const auto& region : *regions) {
    // insert() reports false for an id already in the set, so two regions sharing an id fail here.
    EXPECT_TRUE(ids.insert(region["id"].get<int>()).second);
    const auto row = region["id"].get<int>();
    // Ids count province rows from 1. The range is asserted first because the next check indexes
    // with row - 1.
    ASSERT_TRUE(row >= 1 && row <= static_cast<int>(rows.size())) << region["name"];
    // rfind from position 0 can match at the very start alone, which makes it a prefix test:
    // region 北京 fits province 北京市.
    EXPECT_EQ(rows[row - 1].get<std::string>().rfind(region["name"].get<std::string>(), 0), 0u)
        << region["name"] << " is not province row " << row;
    // Schools are looked up by the id's decimal text, as the picker's lists are keyed. A region
    // with no schools could be selected but not saved.
    const auto& names = base::member(*schools, std::to_string(region["id"].get<int>()));
    EXPECT_TRUE(names.is_array() && !names.empty()) << region["name"] << " has no school";
  }
}

}  // namespace
}  // namespace mine_test
