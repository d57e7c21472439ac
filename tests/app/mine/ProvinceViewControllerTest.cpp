#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Mine/DataTwiceCell.h"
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
  std::optional<Region> region;           // resumeBlock
  std::optional<std::string> hospital;    // resumeBlock2

  ProvinceViewControllerTest() {
    writeList("province.plist", {{"province", {"北京市", "浙江省", "西藏自治区"}}});
    writeList("city.plist", {{"1", {{{"id", 110101}, {"name", "东城区"}}, {{"id", 110102}, {"name", "西城区"}}}},
                             {"2", {{{"id", 330100}, {"name", "杭州市"}}, {{"id", "330200"}, {"name", "宁波市"}}}}});
    PersonalInfo stored;
    stored.provinceName = "上海市";
    stored.cityName = "黄浦区";
    stored.hospital = "瑞金医院";
    EXPECT_TRUE(stored.savePersonalInfo(stored));
  }

  void open(const std::string& flag = {}) {
    picker = AllocDeallocViewController::create<ProvinceViewController>();
    picker->setFlag(flag);
    picker->setHospitalFlag("origin");
    picker->setResumeBlock([this](const std::string& province, const std::string& city) { region = Region{province, city}; });
    picker->setResumeBlock2([this](const std::string& name) { hospital = name; });
    push(picker);
  }

  void save() { ASSERT_TRUE(harness.tap(picker->saveButton())) << harness.lastError(); }

};

TEST_F(ProvinceViewControllerTest, OpensOnTheFirstProvinceWithNothingChosen) {
  open();
  EXPECT_EQ(picker->title(), "地区");
  EXPECT_EQ(picker->tbProvince()->tag(), 1001);
  EXPECT_EQ(picker->tbCity()->tag(), 2001);
  EXPECT_EQ(picker->provinceID(), 1);
  EXPECT_EQ(picker->provinceName(), "北京市");
  EXPECT_EQ(picker->currentRowOne(), -1);
  EXPECT_EQ(picker->currentRowTwo(), -1);
  ASSERT_EQ(picker->arrProvince().size(), 3u);
  EXPECT_EQ(picker->arrProvince()[2].id, 0) << "a province is known by its row";
  ASSERT_EQ(picker->arrCity().size(), 2u);
  EXPECT_EQ(picker->arrCity()[1].name, "西城区");
  EXPECT_TRUE(chosen(picker->arrProvince()).empty());
  auto first = std::dynamic_pointer_cast<DataTwiceCell>(picker->tbProvince()->cellForRowAtIndexPath({0, 0}));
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
    EXPECT_EQ(picker->saveButton() != nullptr, c.saveButton);
    EXPECT_EQ(picker->navigationItem()->rightBarButtonItem() != nullptr, c.saveButton);
    leave();
  }
}

TEST_F(ProvinceViewControllerTest, ACityOfTheFirstProvinceAloneSavesProvinceOneWithThatCity) {
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "修改成功"}}));
  open();
  tapRow(picker->tbCity(), 1);
  EXPECT_EQ(chosen(picker->arrCity()), std::vector<std::string>{"西城区"});
  save();
  EXPECT_FALSE(picker->saveButton()->isEnabled()) << "disabled while the edit is under way";
  EXPECT_FALSE(picker->btnBack()->isEnabled());
  ASSERT_TRUE(settle([&] { return region.has_value(); }));
  const auto request = server.requestsTo(kEditRoute).at(0);
  EXPECT_EQ(request.method, "POST");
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply)
      server.on(kEditRoute, testing_support::FakeReply::json(*c.reply));
    else
      server.stop();
    open();
    tapRow(picker->tbProvince(), 1);
    tapRow(picker->tbCity(), 0);
    save();
    ASSERT_TRUE(settle([&] { return hudText() == c.message; }));
    EXPECT_FALSE(region);
    EXPECT_EQ(PersonalInfo::personalInfo().provinceName, "上海市");
    EXPECT_EQ(top(), picker);
    EXPECT_TRUE(picker->saveButton()->isEnabled());
    EXPECT_TRUE(picker->btnBack()->isEnabled());
    EXPECT_EQ(picker->cityName(), "杭州市") << "the choice stays";
    expectHiddenAfter(c.message, c.hiddenAfter);
    leave();
  }
}

TEST_F(ProvinceViewControllerTest, AnotherProvinceClearsTheCitySoSavingAsksForTheRegion) {
  open();
  tapRow(picker->tbCity(), 0);
  tapRow(picker->tbProvince(), 1);
  EXPECT_EQ(picker->provinceID(), 2);
  EXPECT_EQ(picker->provinceName(), "浙江省");
  EXPECT_EQ(picker->cityID(), 0);
  EXPECT_EQ(picker->cityName(), "");
  EXPECT_EQ(picker->currentRowTwo(), -1);
  EXPECT_EQ(chosen(picker->arrProvince()), std::vector<std::string>{"浙江省"});
  ASSERT_EQ(picker->arrCity().size(), 2u);
  EXPECT_EQ(picker->arrCity()[1].id, 330200) << "an id given as text";
  EXPECT_TRUE(chosen(picker->arrCity()).empty());
  auto left = std::dynamic_pointer_cast<DataTwiceCell>(picker->tbProvince()->cellForRowAtIndexPath({0, 1}));
  EXPECT_TRUE(left->chosenPanel());

  save();
  EXPECT_EQ(hudText(), "请选择地区");
  EXPECT_TRUE(picker->saveButton()->isEnabled());
  expectHiddenAfter("请选择地区", 0.5);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ProvinceViewControllerTest, ASecondTapOnTheChosenProvinceKeepsTheCity) {
  open();
  tapRow(picker->tbProvince(), 1);
  tapRow(picker->tbCity(), 1);
  tapRow(picker->tbProvince(), 1);
  EXPECT_EQ(picker->cityName(), "宁波市");
  EXPECT_EQ(picker->cityID(), 330200);
  EXPECT_EQ(chosen(picker->arrCity()), std::vector<std::string>{"宁波市"});
}

TEST_F(ProvinceViewControllerTest, AProvinceWithoutCitiesShowsAnEmptyListAndSavingAsksForTheRegion) {
  open();
  tapRow(picker->tbProvince(), 2);
  EXPECT_TRUE(picker->arrCity().empty());
  EXPECT_TRUE(hasPlaceholder(picker->tbCity()));
  save();
  EXPECT_EQ(hudText(), "请选择地区");
}

TEST_F(ProvinceViewControllerTest, InTheHospitalModesACityOpensTheHospitalPickerAndIsNotHighlighted) {
  server.on("club/doctorApp.interface.php?command=getHospital",
            testing_support::FakeReply::json({{"code", 0}, {"data", {"浙江省人民医院"}}}));
  for (const char* flag : {"hospital", "training_hospital", "certifyHospital"}) {
    SCOPED_TRACE(flag);
    open(flag);
    tapRow(picker->tbProvince(), 1);
    tapRow(picker->tbCity(), 1);
    auto opened = std::dynamic_pointer_cast<HospitalController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->title(), "选择医院");
    EXPECT_EQ(opened->flag(), flag);
    EXPECT_EQ(opened->hospitalFlag(), "origin");
    EXPECT_EQ(opened->provinceID(), 2);
    EXPECT_EQ(opened->cityID(), 330200);
    EXPECT_EQ(picker->cityID(), 330200);
    EXPECT_TRUE(chosen(picker->arrCity()).empty());
    EXPECT_EQ(picker->currentRowTwo(), -1);
    leave();
    leave();
  }
  EXPECT_FALSE(hospital);
}

TEST_F(ProvinceViewControllerTest, MissingOrBrokenListsGiveEmptyTablesWithAPlaceholder) {
  const auto goodProvinces = *base::readPropertyList(lists / "province.plist");
  const auto goodCities = *base::readPropertyList(lists / "city.plist");
  struct Case {
    std::string name;
    std::function<void()> spoil;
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
    EXPECT_EQ(picker->arrProvince().empty(), c.provincesLost);
    EXPECT_EQ(hasPlaceholder(picker->tbProvince()), c.provincesLost);
    EXPECT_EQ(picker->provinceName().empty(), c.provincesLost);
    EXPECT_EQ(picker->arrCity().empty(), !c.provincesLost);
    EXPECT_EQ(hasPlaceholder(picker->tbCity()), !c.provincesLost);
    if (c.provincesLost) tapRow(picker->tbCity(), 0);
    save();
    EXPECT_EQ(hudText(), "请选择地区");
    leave();
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace mine_test
