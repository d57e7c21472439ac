/*
 * Runs the hospital picker against a fake server, from the region picker that opens it to the
 * moment both leave the navigation stack. A test registers the server's answer, opens the pickers
 * with openFromRegion, and then chooses and saves. Results are read from the recorded requests,
 * the stored personal record, the message on screen and the region picker's callbacks. The flag
 * passed in decides whether saving hands the name straight back or first sends a profile edit.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/HospitalController.h"
#include "Mine/ProvinceViewController.h"
#include "PickerFixture.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Label.h"

namespace mine_test {
namespace {

// Serves both to register the reply and to look up the recorded requests, so the two cannot drift
// apart.
constexpr const char* kHospitalRoute = "club/doctorApp.interface.php?command=getHospital";

// The answer must be registered before openFromRegion, because the list is requested while that
// helper runs. The choose and save helpers act on `picker`, which openFromRegion sets.
class HospitalControllerTest : public PickerFixture {
 protected:
  std::shared_ptr<ProvinceViewController> region;
  std::shared_ptr<HospitalController> picker;
  std::optional<std::string> handedBack;  // the region picker's resumeBlock2
  bool regionEdited = false;               // its resumeBlock

  HospitalControllerTest() {
    writeList("province.plist", {{"province", {"北京市", "浙江省"}}});
    // Cities are keyed by the province's position counted from one: 浙江省 is at row 1 in the list,
    // so its cities are under "2", which is also the province_id the request carries.
    writeList("city.plist", {{"1", {{{"id", 110101}, {"name", "东城区"}}}},
                             {"2", {{{"id", 330100}, {"name", "杭州市"}}, {{"id", 330200}, {"name", "宁波市"}}}}});
    // None of these values can be picked in the tests, so a field that was wrongly overwritten
    // shows up.
    PersonalInfo stored;
    stored.provinceName = "上海市";
    stored.cityName = "黄浦区";
    stored.hospital = "瑞金医院";
    stored.training_hospital = "华山医院";
    // EXPECT is needed here, as ASSERT returns from its function and cannot be used in a
    // constructor.
    EXPECT_TRUE(stored.savePersonalInfo(stored));
  }
  ~HospitalControllerTest() override { ui::Device::current().reset(); }

  void answerHospitals(const base::Value& reply) { server.on(kHospitalRoute, testing_support::FakeReply::json(reply)); }

  // The region picker in `flag`, then the hospital picker of 浙江省 宁波市 over it, loaded.
  void openFromRegion(const std::string& flag) {
    region = AllocDeallocViewController::create<ProvinceViewController>();
    region->setFlag(flag);
    region->setHospitalFlag("certify");
    // The two callbacks are recorded apart: the first receives the hospital's name, and the second
    // must stay silent when a hospital is saved.
    region->setResumeBlock2([this](const std::string& name) { handedBack = name; });
    region->setResumeBlock([this](const std::string&, const std::string&) { regionEdited = true; });
    push(region);
    // The province has to be tapped first so that the second table lists its cities; tapping 宁波市
    // there puts the hospital picker on top.
    tapRow(tableOf(region, 1001), 1);
    tapRow(tableOf(region, 2001), 1);
    picker = std::dynamic_pointer_cast<HospitalController>(top());
    ASSERT_TRUE(picker);
    harness.advance(1);
    // Hospitals, the placeholder or a message.
    ASSERT_TRUE(settle(
        [&] { return !picker->state().arrHospital.empty() || labelOf(picker, "暂无医院") || !hudText().empty(); }));
  }

  // ASSERT returns from the function it stands in, so helpers that use it must return void.
  void save() { ASSERT_TRUE(harness.tap(saveButtonOf(picker))) << harness.lastError(); }
  void choose(int row) { tapRow(tableOf(picker), row); }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& item : picker->state().arrHospital) out.push_back(item.name);
    return out;
  }
};

TEST_F(HospitalControllerTest, TheHospitalsOfTheProvinceAndCityComeFromTheServer) {
  answerHospitals({{"code", 0}, {"data", {"宁波市第一医院", "宁波市李惠利医院"}}});
  openFromRegion("certifyHospital");
  const auto request = server.requestsTo(kHospitalRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  // The signature is an MD5 over the user id, province id, city id and key joined without
  // separators, so kPid is followed by "2330200" and then the key. Changing that order changes the
  // sign.
  EXPECT_EQ(request.form, (net::form::Pairs{{"command", "getHospital"},
                                            {"userid", kPid},
                                            {"province_id", "2"},
                                            {"city_id", "330200"},
                                            {"sign", Md5::getMd5_32Bit_String(std::string(kPid) + "2" + "330200" +
                                                                               ApiSign::apiKey())}}));
  EXPECT_EQ(names(), (std::vector<std::string>{"宁波市第一医院", "宁波市李惠利医院"}));
  EXPECT_FALSE(tableOf(picker)->isHidden());
  EXPECT_FALSE(labelOf(picker, "暂无医院"));
  EXPECT_EQ(tableOf(picker)->visibleCells().size(), 2u);
  // Row 0 is a real choice, so -1 stands for no row chosen yet.
  EXPECT_EQ(picker->state().currentRow, -1);
  harness.advance(0.35);
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(picker->view()).empty()) << "the loading overlay is gone";
}

TEST_F(HospitalControllerTest, ACityWithoutHospitalsShowsThePlaceholderInsteadOfTheTable) {
  // The code is 0 in all three replies, so these are successful answers with nothing to list. In
  // the last one neither the number nor the object is a name, and both are dropped.
  struct Case {
    std::string name;
    base::Value reply;
  } cases[] = {{"empty list", {{"code", 0}, {"data", base::Value::array()}}},
               {"no list", {{"code", 0}}},
               {"no names in it", {{"code", 0}, {"data", {7, base::Value::object()}}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answerHospitals(c.reply);
    region.reset();
    openFromRegion("hospital");
    // An ASSERT, because the lines after it dereference the label.
    ASSERT_TRUE(labelOf(picker, "暂无医院"));
    EXPECT_EQ(labelOf(picker, "暂无医院")->text(), "暂无医院");
    EXPECT_FALSE(labelOf(picker, "暂无医院")->isHidden());
    EXPECT_TRUE(tableOf(picker)->isHidden());
    EXPECT_TRUE(harness.shows("暂无医院"));
    const ui::Rect frame = labelOf(picker, "暂无医院")->frame();
    EXPECT_EQ(frame.width(), 100);
    EXPECT_EQ(frame.height(), 44);
    save();
    EXPECT_EQ(hudText(), "请选择医院");
    // One call leaves the hospital picker and the next the region picker, so the next round starts
    // from the same stack.
    leave();
    leave();
  }
}

TEST_F(HospitalControllerTest, ARefusedOrFailedListShowsItsTextAndLeavesTheListEmpty) {
  // The server's own msg is not what the user sees; a fixed text is expected for a nonzero code.
  answerHospitals({{"code", 3}, {"msg", "错误"}});
  openFromRegion("certifyHospital");
  EXPECT_EQ(hudText(), "对不起, 加载失败");
  EXPECT_FALSE(hasPlaceholder(tableOf(picker), BasicViewController::kNetworkErrorTag));
  // The empty-list view must be absent while the message is up and present after 0.55 seconds; at
  // 0.85 seconds in total the message itself has to be gone.
  harness.advance(0.55);
  EXPECT_TRUE(hasPlaceholder(tableOf(picker), BasicViewController::kNetworkErrorTag))
      << "the empty-list view once the message goes";
  harness.advance(0.3);
  EXPECT_EQ(hudText(), "");
  EXPECT_TRUE(picker->state().arrHospital.empty());
  leave();
  leave();

  // With the server stopped there is no reply to refuse, and a different message is expected. The
  // city is tapped without tapping a province, so it comes from the cities listed at the start.
  server.stop();
  region = AllocDeallocViewController::create<ProvinceViewController>();
  region->setFlag("certifyHospital");
  push(region);
  tapRow(tableOf(region, 2001), 0);
  picker = std::dynamic_pointer_cast<HospitalController>(top());
  ASSERT_TRUE(picker);
  ASSERT_TRUE(settle([&] { return hudText() == "对不起！网络原因，加载失败！"; }));
  EXPECT_TRUE(picker->state().arrHospital.empty());
  expectHiddenAfter("对不起！网络原因，加载失败！", 0.8);
}

TEST_F(HospitalControllerTest, AListWithoutCodeIsRefusedNotShown) {
  // A missing code must count as a refusal, not as 0, even though the reply has a usable list.
  answerHospitals({{"data", {"协和医院"}}});
  openFromRegion("certifyHospital");
  EXPECT_EQ(hudText(), "对不起, 加载失败");
  EXPECT_TRUE(picker->state().arrHospital.empty());
}

TEST_F(HospitalControllerTest, SavingWithoutAHospitalAsksForOne) {
  answerHospitals({{"code", 0}, {"data", {"浙江省人民医院"}}});
  openFromRegion("hospital");
  save();
  EXPECT_EQ(hudText(), "请选择医院");
  // Nothing was sent, so the buttons must stay usable, unlike during a profile edit, which
  // disables both.
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  EXPECT_TRUE(backButtonOf(picker)->isEnabled());
  expectHiddenAfter("请选择医院", 0.5);
  EXPECT_TRUE(server.requestsTo(kEditRoute).empty());
  EXPECT_EQ(top(), picker);
}

TEST_F(HospitalControllerTest, TheCertificationFormGetsTheNameAndBothPickersCloseWithNothingSent) {
  for (const char* version : {"9.0", "7.1"}) {
    SCOPED_TRACE(version);
    ui::Device::current().setSystemVersion(version);
    handedBack.reset();
    answerHospitals({{"code", 0}, {"data", {"浙江大学医学院附属第一医院", "浙江省人民医院"}}});
    openFromRegion("certifyHospital");
    // The stack ends with the opener, the region picker and the hospital picker, so the opener is
    // third from the end: index 0 in a stack of three.
    const auto opener = navigation->viewControllers().at(navigation->viewControllers().size() - 3);
    // Two taps in a row show that the later choice replaces the earlier one.
    choose(0);
    choose(1);
    EXPECT_EQ(picker->state().hospitalName, "浙江省人民医院");
    save();
    // The name must arrive within the save itself, before the clock is moved on; the pickers'
    // departure is checked only a second later.
    EXPECT_EQ(handedBack, "浙江省人民医院");
    EXPECT_EQ(region->state().hospitalName, "浙江省人民医院");
    harness.advance(1);
    EXPECT_EQ(top(), opener) << "both pickers left the stack";
    EXPECT_TRUE(server.requestsTo(kEditRoute).empty());
    EXPECT_FALSE(regionEdited);
  }
}

TEST_F(HospitalControllerTest, TheProfileModesStoreTheirHospitalFirst) {
  struct Case {
    std::string flag;
    std::string key;
  } cases[] = {{"hospital", "hospital"}, {"training_hospital", "training_hospital"}};
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 0}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    handedBack.reset();
    answerHospitals({{"code", 0}, {"data", {"宁波市第一医院", "宁波大学附属第一医院"}}});
    openFromRegion(c.flag);
    const auto opener = navigation->viewControllers().at(navigation->viewControllers().size() - 3);
    // Requests from earlier rounds stay recorded, so the count before saving is the index of the
    // new one: 0 in the first round and 1 in the second.
    const auto sent = server.requestsTo(kEditRoute).size();
    choose(1);
    save();
    // Both buttons are locked while the edit is under way, so it can be neither sent twice nor
    // left halfway.
    EXPECT_FALSE(saveButtonOf(picker)->isEnabled());
    EXPECT_FALSE(backButtonOf(picker)->isEnabled());
    ASSERT_TRUE(settle([&] { return handedBack.has_value(); }));
    EXPECT_EQ(handedBack, "宁波大学附属第一医院");
    const auto request = server.requestsTo(kEditRoute).at(sent);
    EXPECT_EQ(request.form, (net::form::Pairs{{"command", "info"},
                                              {"status", "edit"},
                                              {"userid", kPid},
                                              {c.key, "宁波大学附属第一医院"},
                                              {"sign", editSign()}}));
    const auto stored = PersonalInfo::personalInfo();
    EXPECT_EQ(c.key == "hospital" ? stored.hospital : stored.training_hospital, "宁波大学附属第一医院");
    // The record carries over between rounds. After the first, training_hospital still holds 华山医院;
    // after the second, hospital holds the name stored by the first round.
    EXPECT_EQ(c.key == "hospital" ? stored.training_hospital : stored.hospital,
              c.key == "hospital" ? "华山医院" : "宁波大学附属第一医院");
    EXPECT_EQ(stored.provinceName, "上海市") << "the region is not the hospital's";
    EXPECT_EQ(stored.cityName, "黄浦区");
    harness.advance(1);
    EXPECT_EQ(top(), opener);
    EXPECT_FALSE(regionEdited);
  }
}

TEST_F(HospitalControllerTest, ARefusedProfileEditKeepsTheRecordAndBothPickers) {
  server.on(kEditRoute, testing_support::FakeReply::json({{"code", 2}, {"msg", "no"}}));
  answerHospitals({{"code", 0}, {"data", {"宁波市第一医院"}}});
  openFromRegion("hospital");
  choose(0);
  save();
  ASSERT_TRUE(settle([&] { return hudText() == "对不起, 修改失败"; }));
  // The name is handed back only after the server accepts the edit, so a refusal leaves the
  // callback uncalled and the stored hospital as it was.
  EXPECT_FALSE(handedBack);
  EXPECT_EQ(PersonalInfo::personalInfo().hospital, "瑞金医院");
  EXPECT_EQ(top(), picker);
  EXPECT_TRUE(saveButtonOf(picker)->isEnabled());
  EXPECT_TRUE(backButtonOf(picker)->isEnabled());
  // The choice survives the refusal, and with the buttons enabled again the user can save once
  // more without choosing anew.
  EXPECT_EQ(picker->state().hospitalName, "宁波市第一医院");
  expectHiddenAfter("对不起, 修改失败", 0.5);
}

}  // namespace
}  // namespace mine_test
