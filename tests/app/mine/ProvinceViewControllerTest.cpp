/*
 * Opens the province and city picker on small lists written to disk, taps its rows and save
 * button, and compares its state, the request, the stored record and the callbacks with what is
 * expected. The lists and the record must exist before open() builds a picker, hands it the flag
 * and callbacks and pushes it. The table tagged 1001 holds provinces and 2001 the cities of the
 * current one, so a tap on the left changes what the right offers. A successful save comes back
 * through the region callback, which tests wait for by running the loop.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tool/DataTwiceCell.h"
#include "Mine/HospitalController.h"
#include "Mine/ProvinceViewController.h"
#include "PickerFixture.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace mine_test {
namespace {

using Region = std::pair<std::string, std::string>;

class ProvinceViewControllerTest : public PickerFixture {
 protected:
  std::shared_ptr<ProvinceViewController> picker;
  // Empty until the picker calls back, so an empty value proves that no edit was reported. open()
  // does not reset it.
  std::optional<Region> region;           // resumeBlock
  std::optional<std::string> hospital;    // resumeBlock2

  ProvinceViewControllerTest() {
    writeList("province.plist", {{"province", {"北京市", "浙江省", "西藏自治区"}}});
    // The keys are province rows counted from 1: "1" is 北京市 and "2" is 浙江省. The third province has
    // no key, which gives the tests a province without cities, and 宁波市 carries its id as text to
    // exercise that form too.
    writeList("city.plist", {{"1", {{{"id", 110101}, {"name", "东城区"}}, {{"id", 110102}, {"name", "西城区"}}}},
                             {"2", {{{"id", 330100}, {"name", "杭州市"}}, {{"id", "330200"}, {"name", "宁波市"}}}}});
    // This region is absent from both lists, so a test can tell an untouched record from one that
    // a save has rewritten.
    PersonalInfo stored;
    stored.provinceName = "上海市";
    stored.cityName = "黄浦区";
    stored.hospital = "瑞金医院";
    EXPECT_TRUE(stored.savePersonalInfo(stored));
  }

  // An empty flag gives the region edit with its save button; the hospital flags lead on to the
  // hospital picker instead. Flag and callbacks are set before the push so that they are in place
  // when the page appears.
  void open(const std::string& flag = {}) {
    picker = AllocDeallocViewController::create<ProvinceViewController>();
    picker->setFlag(flag);
    picker->setHospitalFlag("origin");
    picker->setResumeBlock([this](const std::string& province, const std::string& city) { region = Region{province, city}; });
    picker->setResumeBlock2([this](const std::string& name) { hospital = name; });
    push(picker);
  }

  // A failed ASSERT leaves this helper, not the test that called it, so the test's later checks
  // still run.
  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }
};

TEST_F(ProvinceViewControllerTest, OpensOnTheFirstProvinceWithNothingChosen) {
  open();
  EXPECT_EQ(picker->title(), "地区");
  EXPECT_EQ(tableOf(picker, 1001)->tag(), 1001);
  EXPECT_EQ(tableOf(picker, 2001)->tag(), 2001);
  // Province 1 is current from the start although no row is marked: its cities are listed while
  // both row indexes stay at -1.
  EXPECT_EQ(picker->state().provinceID, 1);
  EXPECT_EQ(picker->state().provinceName, "北京市");
  EXPECT_EQ(picker->state().currentRowOne, -1);
  EXPECT_EQ(picker->state().currentRowTwo, -1);
  ASSERT_EQ(picker->state().arrProvince.size(), 3u);
  EXPECT_EQ(picker->state().arrProvince[2].id, 0) << "a province is known by its row";
  ASSERT_EQ(picker->state().arrCity.size(), 2u);
  EXPECT_EQ(picker->state().arrCity[1].name, "西城区");
  EXPECT_TRUE(chosen(picker->state().arrProvince).empty());
  auto first = std::dynamic_pointer_cast<DataTwiceCell>(tableOf(picker, 1001)->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->chosenPanel());
}

TEST_F(ProvinceViewControllerTest, OnlyTheRegionEditHasASaveButton) {
  struct Case {
    std::string flag;
    bool saveButton;
  } cases[] = {{"", true}, {"hospital", false}, {"training_hospital", false}, {"certifyHospital", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("flag '" + c.flag + "'");
    open(c.flag);
    EXPECT_EQ(saveButtonOf(picker) != nullptr, c.saveButton);
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItem() != nullptr, c.saveButton);
    leave();
  }
}

// No province is tapped here. The edit must take province 1 from the opening state, and the city's
// id from row 1 of the right table.
TEST_F(ProvinceViewControllerTest, ACityOfTheFirstProvinceAloneSavesProvinceOneWithThatCity) {
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "修改成功"}}));
  open();
  tapRow(tableOf(picker, 2001), 1);
  EXPECT_EQ(chosen(picker->state().arrCity), std::vector<std::string>{"西城区"});
  save();
  // Checked straight after the tap, before settle() waits for the reply; afterwards the page may
  // already have moved on.
  EXPECT_FALSE(saveButtonOf(picker)->isEnabled()) << "disabled while the edit is under way";
  EXPECT_FALSE(backButtonOf(picker)->isEnabled());
  ASSERT_TRUE(settle([&] { return region.has_value(); }));
  const auto request = server.requestsTo(kEditRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  // The province goes out as its row number and the city as its id, not as names. The callback and
  // the stored record get the names instead.
  EXPECT_EQ(request.form, (net::form::Pairs{{"command", "info"},
                                            {"status", "edit"},
                                            {"userid", kPid},
                                            {"province", "1"},
                                            {"city", "110102"},
                                            {"sign", editSign()}}));
  EXPECT_EQ(region, (Region{"北京市", "西城区"}));
  const auto stored = PersonalInfo::personalInfo();
  EXPECT_EQ(stored.provinceName, "北京市");
  EXPECT_EQ(stored.cityName, "西城区");
  // The edit changes the region fields and leaves the rest of the record as it was.
  EXPECT_EQ(stored.hospital, "瑞金医院");
  harness.advance(1);
  EXPECT_NE(top(), picker) << "closed after the stored edit";
}

TEST_F(ProvinceViewControllerTest, ARefusedOrFailedEditKeepsTheRecordAndThePicker) {
  struct Case {
    std::string name;
    std::optional<base::Value> reply;  // none: the server is gone
    std::string message;
    double hiddenAfter;
  } cases[] = {
      {"refused", base::Value{{"code", 1}, {"msg", "失败"}}, "对不起, 修改失败", 0.5},
      {"not an object", base::Value::array(), "对不起, 修改失败", 0.5},
      {"network", std::nullopt, "对不起！网络原因，修改失败！", 0.8},
  };
  // The network case has to stay last, because it stops the server and nothing in the loop starts
  // it again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply)
      server.on(kEditRoute, testing_support::FakeReply::json(*c.reply));
    else
      server.stop();
    open();
    // Row 1 is 浙江省 and row 0 of its cities is 杭州市, both different from the stored region.
    tapRow(tableOf(picker, 1001), 1);
    tapRow(tableOf(picker, 2001), 0);
    save();
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(region);
    EXPECT_EQ(PersonalInfo::personalInfo().provinceName, "上海市");
    EXPECT_EQ(top(), picker);
    EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
    EXPECT_TRUE(backButtonOf(picker)->isEnabled());
    EXPECT_EQ(picker->state().cityName, "杭州市") << "the choice stays";
    expectHiddenAfter(c.message, c.hiddenAfter);
    leave();
  }
}

TEST_F(ProvinceViewControllerTest, AnotherProvinceClearsTheCitySoSavingAsksForTheRegion) {
  open();
  tapRow(tableOf(picker, 2001), 0);
  // Moving to row 1 makes provinceID 2 and drops 东城区, which belongs to province 1. Without the
  // reset, a save could pair 浙江省 with a city of 北京市.
  tapRow(tableOf(picker, 1001), 1);
  EXPECT_EQ(picker->state().provinceID, 2);
  EXPECT_EQ(picker->state().provinceName, "浙江省");
  EXPECT_EQ(picker->state().cityID, 0);
  EXPECT_EQ(picker->state().cityName, "");
  EXPECT_EQ(picker->state().currentRowTwo, -1);
  EXPECT_EQ(chosen(picker->state().arrProvince), std::vector<std::string>{"浙江省"});
  ASSERT_EQ(picker->state().arrCity.size(), 2u);
  EXPECT_EQ(picker->state().arrCity[1].id, 330200) << "an id given as text";
  EXPECT_TRUE(chosen(picker->state().arrCity).empty());
  auto left = std::dynamic_pointer_cast<DataTwiceCell>(tableOf(picker, 1001)->cellForRowAtIndexPath({0, 1}));
  EXPECT_TRUE(left->chosenPanel());

  save();
  EXPECT_EQ(hudText(), "请选择地区");
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  expectHiddenAfter("请选择地区", 0.5);
  // The missing city is caught on the page, before a request is made.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ProvinceViewControllerTest, ASecondTapOnTheChosenProvinceKeepsTheCity) {
  open();
  tapRow(tableOf(picker, 1001), 1);
  tapRow(tableOf(picker, 2001), 1);
  // Tapping the province that is already current must not count as a change, or the city would
  // fall back to id 0 and an empty name.
  tapRow(tableOf(picker, 1001), 1);
  EXPECT_EQ(picker->state().cityName, "宁波市");
  EXPECT_EQ(picker->state().cityID, 330200);
  EXPECT_EQ(chosen(picker->state().arrCity), std::vector<std::string>{"宁波市"});
}

TEST_F(ProvinceViewControllerTest, AProvinceWithoutCitiesShowsAnEmptyListAndSavingAsksForTheRegion) {
  open();
  // Row 2 is province 3, for which city.plist has no key.
  tapRow(tableOf(picker, 1001), 2);
  EXPECT_TRUE(picker->state().arrCity.empty());
  EXPECT_TRUE(hasPlaceholder(tableOf(picker, 2001)));
  save();
  EXPECT_EQ(hudText(), "请选择地区");
}

// The tap records the city's id and passes it on with both flags, yet leaves the row unmarked.
TEST_F(ProvinceViewControllerTest, InTheHospitalModesACityOpensTheHospitalPickerAndIsNotHighlighted) {
  server.on("club/doctorApp.interface.php?command=getHospital",
            testing_support::FakeReply::json({{"code", 0}, {"data", {"浙江省人民医院"}}}));
  for (const char* flag : {"hospital", "training_hospital", "certifyHospital"}) {
    SCOPED_TRACE(flag);
    open(flag);
    tapRow(tableOf(picker, 1001), 1);
    tapRow(tableOf(picker, 2001), 1);
    auto opened = std::dynamic_pointer_cast<HospitalController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title(), "选择医院");
    EXPECT_EQ(opened->flag(), flag);
    EXPECT_EQ(opened->hospitalFlag(), "origin");
    EXPECT_EQ(opened->provinceID(), 2);
    EXPECT_EQ(opened->cityID(), 330200);
    EXPECT_EQ(picker->state().cityID, 330200);
    EXPECT_TRUE(chosen(picker->state().arrCity).empty());
    EXPECT_EQ(picker->state().currentRowTwo, -1);
    // Two pages were opened in this pass, the hospital picker on top of this one, so leave() is
    // called twice.
    leave();
    leave();
  }
  EXPECT_FALSE(hospital);
}

TEST_F(ProvinceViewControllerTest, MissingOrBrokenListsGiveEmptyTablesWithAPlaceholder) {
  // Copies taken while the files are still good. Each pass writes them back first, so one case's
  // damage does not reach the next.
  const auto goodProvinces = *base::readPropertyList(lists / "province.plist");
  const auto goodCities = *base::readPropertyList(lists / "city.plist");
  struct Case {
    std::string name;
    std::function<void()> spoil;
    // The two tables fail independently. Without provinces, the cities under key "1" are still
    // listed but there is no province name; without cities, the province is known and the right
    // table is empty.
    bool provincesLost;
  } cases[] = {
      {"no province list", [&] { std::filesystem::remove(lists / "province.plist"); }, true},
      {"broken province list", [&] { writeRaw("province.plist", "<plist><dict><key>province</key><array><str"); }, true},
      {"province list of another shape", [&] { writeList("province.plist", {{"province", "北京市"}}); }, true},
      {"no city list", [&] { std::filesystem::remove(lists / "city.plist"); }, false},
      {"city list as an array", [&] { writeList("city.plist", base::Value::array({"东城区"})); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeList("province.plist", goodProvinces);
    writeList("city.plist", goodCities);
    c.spoil();
    open();
    EXPECT_EQ(picker->state().arrProvince.empty(), c.provincesLost);
    EXPECT_EQ(hasPlaceholder(tableOf(picker, 1001)), c.provincesLost);
    EXPECT_EQ(picker->state().provinceName.empty(), c.provincesLost);
    EXPECT_EQ(picker->state().arrCity.empty(), !c.provincesLost);
    EXPECT_EQ(hasPlaceholder(tableOf(picker, 2001)), !c.provincesLost);
    // With a city tapped, the province name is the part still missing, and the save must be
    // refused for that reason.
    if (c.provincesLost) tapRow(tableOf(picker, 2001), 0);
    save();
    EXPECT_EQ(hudText(), "请选择地区");
    leave();
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace mine_test
