// The doctor's certification details: the form prefilled from the stored profile, each row
// through its picker, the checks before "提交", the "job_rz" request, what an accepted
// submission leaves on the device, and the avatar's loading and upload.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Account/NextCertifyController.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoPersonal.h"
#include "Account/PhotoZBar.h"
#include "Mine/HospitalController.h"
#include "Mine/InfoCell.h"
#include "Mine/OfficeViewController.h"
#include "Mine/OutstandingController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/PersonalStyleController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProfileInfoGroupModel.h"
#include "Mine/ProfileInfoModel.h"
#include "Mine/ProvinceViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/BasicViewController.h"
#include "Tool/Md5.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/RemoteImage.h"
#include "ui/TableView.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

using testing_support::FakeReply;

// The same id is stored as the doctor's pid, sent as "userid" and put in front of the key when the
// expected "sign" is computed, so a change here carries through to both sides of that comparison.
constexpr const char* kPid = "10086";
// The routes are relative to the fake server's base address. They start with "club/" because the
// fixture sets ClubHostURL to that base plus "club/", so a request built on that host lands on the
// same path.
constexpr const char* kJobRoute = "club/doctorApp.interface.php?command=job_rz";
constexpr const char* kUploadRoute = "club/doctorApp.interface.php?command=imgload";
constexpr const char* kHospitalRoute = "club/doctorApp.interface.php?command=getHospital";
constexpr const char* kAvatarPath = "pics/avatar.png";
constexpr const char* kBrief = "从事心内科临床工作二十余年，擅长冠心病和高血压的诊治。";

// Makes a one-shade picture with four bytes per pixel, so 8x8 needs 256 bytes. The cast comes
// first so that the whole product is computed as size_t. Tests tell pictures apart by their width:
// 8 for the stored avatar, 30 for an uploaded one.
std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t shade) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, shade));
}

// The fixture runs the real screen against a local fake server, with a clock the tests move by
// hand. Members are destroyed in reverse order, so the controllers go before the harness, the
// clock, the server and the sandbox they were used with.
class NextCertifyTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<BasicViewController> root;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<NextCertifyController> screen;
  // Kept as encoded bytes because they are both what the server sends and what the
  // accepted-submission test later compares with the stored icon data.
  std::string avatarBytes = picture(8, 8, 90)->pngData();

  // The settings must point at the fake server before a screen is created and starts loading. The
  // doctor record saved here is the starting state, which DoctorIdenTool reports as not certified;
  // an accepted submission turns isdoctor from 1 to 0 and approveid from "1" to "0".
  NextCertifyTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    server.on(kAvatarPath, FakeReply::text(avatarBytes, "image/png"));
    DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid}, {"isdoctor", 1}, {"approveid", "1"}, {"realname", "王医生"}});
  }
  // The body of a destructor runs before the members are destroyed, so outstanding requests are
  // cancelled while the server, harness and screen still exist.
  ~NextCertifyTest() override { net::HttpClient::shared().cancelAll(); }

  std::string avatarUrl() const { return server.url(kAvatarPath); }

  // A profile that passes every check once its avatar has arrived.
  PersonalInfo fullProfile() const {
    // The ids are stored as text and become numbers in the screen's state, "272" turning into 272.
    // The sex field has no row on the form; it is set so that a test can see it survive a
    // submission.
    PersonalInfo info;
    info.photo = avatarUrl();
    info.profess_job = "临床医生";
    info.profess_job_id = "1";
    info.job = "主治医师";
    info.hospital = "瑞金医院";
    info.subject_id = "272";
    info.subject2_id = "301";
    info.subject = "内科";
    info.subject2 = "心内科";
    info.synopsis = kBrief;
    info.special = "高血压,冠心病";
    info.realname = "王医生";
    info.sex = "0";
    return info;
  }

  // The screen over the certificates screen, as certification reaches it.
  void open(const PersonalInfo& info,
            std::vector<std::string> one = {"http://img/p1.jpg", "http://img/p2.jpg", "http://img/p3.jpg"},
            std::vector<std::string> two = {"http://img/id1.jpg", "http://img/id2.jpg"}) {
    // The profile has to be saved before the screen is created, since the form is filled from
    // storage and not from an argument. A failed ASSERT in a helper such as this one ends the
    // helper, not the test that called it.
    ASSERT_TRUE(info.savePersonalInfo(info));
    screen = std::make_shared<NextCertifyController>();
    // The screen hands this flag on to the region picker, and from there it reaches the hospital
    // picker; the hospital test checks both.
    screen->setHospitalFlag("fromMine");
    screen->setResumeBlock([](bool) {});
    screen->setArrUrlOne(std::move(one));
    screen->setArrUrlTwo(std::move(two));
    // A new root and navigation stack are built on each call, so tests that loop over cases can
    // call open again and start from a fresh screen.
    root = std::make_shared<BasicViewController>();
    navigation = ZVNavigationController::create(root);
    harness.host(navigation);
    // This plain controller makes the stack three deep: root, this one, the form. A plain pop
    // therefore leaves two controllers and a return to the root leaves one, which lets the
    // submission tests tell the two apart.
    navigation->pushViewController(std::make_shared<BasicViewController>(), false);
    navigation->pushViewController(screen, false);
    // Runs the work already queued but does not wait for the avatar, so the default icon is still
    // showing when open returns.
    base::RunLoop::main().runPending();
  }

  // Needed by tests that submit, because the avatar's address stays empty until its picture has
  // loaded and the avatar check comes first. The profile must name a picture the server can
  // deliver, or the wait fails.
  void openWithAvatar(const PersonalInfo& info) {
    open(info);
    ASSERT_TRUE(harness.runUntil([&] { return !screen->state().iconUrl.empty(); }))
        << "the stored avatar never arrived";
  }

  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  // The form's row of the title, as the table shows it.
  std::shared_ptr<InfoCell> row(const std::string& title) const {
    auto shown = table();
    if (!shown) return nullptr;
    for (int section = 0; section < shown->numberOfSections(); ++section)
      for (int index = 0; index < shown->numberOfRowsInSection(section); ++index) {
        auto cell =
            std::dynamic_pointer_cast<InfoCell>(shown->cellForRowAtIndexPath(ui::IndexPath::forRow(index, section)));
        if (!cell) continue;
        auto label = cell->layout() == InfoCell::Layout::Icon ? cell->iconTitle() : cell->normalTitle();
        if (label && label->text() == title) return cell;
      }
    return nullptr;
  }
  // The "<no row>" text keeps a missing row apart from a row whose detail is empty, as the honours
  // row is at first.
  std::string detail(const std::string& title) const {
    auto cell = row(title);
    return cell ? cell->detailLabel()->text() : std::string("<no row>");
  }
  // The avatar the form shows.
  std::shared_ptr<const ui::Image> avatar() const {
    auto cell = row("头像");
    return cell ? cell->icon()->image() : nullptr;
  }

  // Taps the row of the title, and lets a push end.
  void tapRow(const std::string& title) {
    selectRow(title);
    harness.advance(1);
  }
  void selectRow(const std::string& title) {
    auto cell = row(title);
    ASSERT_TRUE(cell) << "no row " << title;
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
  }

  // Chooses `image` from the album for the avatar, as the avatar row's sheet offers it.
  void uploadAvatar(const std::shared_ptr<const ui::Image>& image) {
    auto library = media::PhotoLibrary::shared();
    library->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
    library->setPictures({image});
    selectRow("头像");
    ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
    harness.advance(1);
    auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
    ASSERT_TRUE(picker);
    picker->pick(0);
  }

  void tapSubmit() { ASSERT_TRUE(harness.tap("提交")) << harness.lastError(); }

  // On a picker: taps row `row` of its table (the one tagged `tag`, or its only one), and its save button.
  void tapPickerRow(int row, int tag = 0) {
    auto table = tag ? std::dynamic_pointer_cast<ui::TableView>(harness.findTag(tag)) : harness.find<ui::TableView>();
    ASSERT_TRUE(table);
    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
    ASSERT_TRUE(cell) << "no row " << row;
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
  }
  void tapPickerSave() { ASSERT_TRUE(harness.tap("~save_btn")) << harness.lastError(); }

  template <typename T>
  std::shared_ptr<T> topAs() const {
    return std::dynamic_pointer_cast<T>(navigation->topViewController());
  }

  // Looks through the window's direct subviews and skips messages without text. An empty result
  // therefore means that no message is showing, which the waiting loops and expectHiddenAfter rely
  // on.
  std::string hudText() const {
    auto window = harness.window();
    if (!window) return {};
    for (const auto& view : window->subviews())
      if (auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(view))
        if (!hud->labelText().empty()) return hud->labelText();
    return {};
  }

  // The message stands until `seconds` from now and is gone once it has faded.
  void expectHiddenAfter(const std::string& text, double seconds) {
    EXPECT_EQ(hudText(), text);
    harness.advance(seconds - 0.05);
    EXPECT_EQ(hudText(), text);
    harness.advance(0.4);
    EXPECT_EQ(hudText(), "") << text << " hidden " << seconds << " s later";
  }

  // Submits and waits for the reply to land.
  void submit(std::size_t requests = 1) {
    tapSubmit();
    ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kJobRoute).size() >= requests && !hudText().empty(); }));
  }

  // Also false when there is no avatar row or no picture in it, so its negation alone does not
  // prove that a real avatar is shown; callers that need this test avatar() as well.
  bool showsDefaultIcon() const {
    auto shown = avatar();
    return shown && shown->name() == "icon_default";
  }
};

TEST_F(NextCertifyTest, FormIsPrefilledFromTheStoredProfile) {
  open(fullProfile());
  EXPECT_EQ(screen->title(), "个人信息");
  auto shown = table();
  ASSERT_TRUE(shown);
  // This reference hides the helper of the same name for the rest of the test; the pointer above
  // keeps the table alive meanwhile.
  auto& table = *shown;
  ASSERT_EQ(table.numberOfSections(), 2);
  EXPECT_EQ(table.numberOfRowsInSection(0), 1);
  EXPECT_EQ(table.numberOfRowsInSection(1), 8);

  // The order matters as well as the texts: entry i is compared with row i of the second section.
  // Honours are empty in a fresh form, and the style row says "未选" while no addresses are held.
  const std::pair<const char*, const char*> rows[] = {
      {"执业类型", "临床医生"}, {"职称", "主治医师"}, {"医院", "瑞金医院"},  {"科室", "内科--心内科"},
      {"个人简介", kBrief},     {"擅长疾病", "高血压,冠心病"}, {"荣誉（选填）", ""}, {"个人风采（选填）", "未选"},
  };
  for (int i = 0; i < 8; ++i) {
    auto cell = std::dynamic_pointer_cast<InfoCell>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(i, 1)));
    ASSERT_TRUE(cell) << "row " << i;
    EXPECT_EQ(cell->normalTitle()->text(), rows[i].first) << "row " << i;
    EXPECT_EQ(cell->detailLabel()->text(), rows[i].second) << rows[i].first;
  }
  // The profile stores these as "1", "272" and "301"; the state holds them as numbers.
  EXPECT_EQ(screen->state().professId, 1);
  EXPECT_EQ(screen->state().officeOneID, 272);
  EXPECT_EQ(screen->state().officeTwoID, 301);
  EXPECT_EQ(screen->state().brief, kBrief);
  EXPECT_EQ(screen->state().honor, "");

  // The default picture stands until the stored one arrives, and only then is there an avatar.
  EXPECT_TRUE(showsDefaultIcon());
  EXPECT_EQ(screen->state().iconUrl, "");
  ASSERT_TRUE(harness.runUntil([&] { return !screen->state().iconUrl.empty(); }));
  EXPECT_EQ(screen->state().iconUrl, avatarUrl());
  // The address in the state and the picture in the row are waited for separately, so the test
  // does not depend on which is updated first. A width of 8 shows that the served picture is the
  // one displayed.
  ASSERT_TRUE(harness.runUntil([&] { return avatar() && !showsDefaultIcon(); }));
  EXPECT_EQ(avatar()->size().width, 8);

  EXPECT_EQ(screen->heightForRowAtIndexPath(table, ui::IndexPath::forRow(0, 0)), 72);
  EXPECT_EQ(screen->heightForRowAtIndexPath(table, ui::IndexPath::forRow(3, 1)), 44);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 1), 16);
  EXPECT_EQ(screen->heightForFooterInSection(table, 1), 78);
  // The height is optional, so the dereference expects a value to be given. It is tested as almost
  // zero, because the first section has no footer view but a tiny height is still acceptable.
  EXPECT_LT(*screen->heightForFooterInSection(table, 0), 0.001);
  EXPECT_FALSE(screen->viewForFooterInSection(table, 0));
  auto footer = screen->viewForFooterInSection(table, 1);
  ASSERT_TRUE(footer);
  auto submitButton = std::dynamic_pointer_cast<ui::Button>(harness.find("提交"));
  ASSERT_TRUE(submitButton);
  // The button found on screen must sit directly in the view returned here, so asking for the
  // footer again has to give the view already shown and not a new one.
  ASSERT_EQ(submitButton->superview(), footer);
  auto background = submitButton->currentBackgroundImage();
  ASSERT_TRUE(background);
  EXPECT_EQ(background->name(), "btn_bg_normal");
}

TEST_F(NextCertifyTest, DepartmentShowsOnlyWhenBothNamesAreKnown) {
  struct Case {
    const char* subject;
    const char* subject2;
    const char* shown;
  };
  // The row joins the names with "--" when both are present and stays blank when one is empty. The
  // state still keeps whatever single name was stored, which is why it is checked apart from the
  // row.
  const Case cases[] = {{"内科", "心内科", "内科--心内科"}, {"内科", "", ""}, {"", "心内科", ""}, {"", "", ""}};
  for (const Case& c : cases) {
    PersonalInfo info;
    info.subject = c.subject;
    info.subject2 = c.subject2;
    open(info);
    EXPECT_EQ(detail("科室"), c.shown) << c.subject << "/" << c.subject2;
    EXPECT_EQ(screen->state().officeOneName, c.subject);
    EXPECT_EQ(screen->state().officeTwoName, c.subject2);
  }
}

// The profile is complete except for a picture the server does not have. The screen must then
// treat the avatar as absent: a stored address that did not load is not accepted for submission.
TEST_F(NextCertifyTest, AvatarThatCannotBeLoadedKeepsTheDefaultAndAsksForAnUpload) {
  PersonalInfo info = fullProfile();
  info.photo = server.url("pics/missing.png");
  open(info);
  // A second wait on the same address ends with the screen's own.
  bool ended = false;
  ui::RemoteImage::load(info.photo, [&](std::shared_ptr<const ui::Image>) { ended = true; });
  ASSERT_TRUE(harness.runUntil([&] { return ended; }));
  // Lets callbacks that are still queued run, so that the checks below see the screen after its
  // own load has ended too.
  base::RunLoop::main().runPending();
  EXPECT_TRUE(showsDefaultIcon());
  EXPECT_EQ(screen->state().iconUrl, "");

  tapSubmit();
  expectHiddenAfter("请上传您的头像！", 0.5);
  EXPECT_TRUE(server.requestsTo(kJobRoute).empty());
}

// The empty profile has no practice type, so the title row must refuse first. Once a type is
// chosen, its id is passed to the title picker, which lists the titles for that id.
TEST_F(NextCertifyTest, PracticeTypeThenTitleThroughTheirPickers) {
  open(PersonalInfo{});
  selectRow("职称");
  EXPECT_EQ(navigation->topViewController(), screen) << "no titles before a practice type";
  expectHiddenAfter("请先选择执业类型", 0.5);

  tapRow("执业类型");
  auto types = topAs<ProfessController>();
  ASSERT_TRUE(types);
  EXPECT_EQ(types->title(), "执业类型");
  EXPECT_EQ(types->flag(), "certifyOne");
  ASSERT_GE(types->state().currentArr.size(), 2u);
  // Copied before saving, as the picker leaves the stack afterwards. Row 1 is used here and row 0
  // in the last part, so the second visit really changes the type.
  const auto type = types->state().currentArr[1];
  tapPickerRow(1);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(detail("执业类型"), type.name);
  EXPECT_EQ(screen->state().profess_job, type.name);
  // With an id of 0 the next comparison could not tell a chosen type from a zero value, so the
  // test stops if the list offers one.
  ASSERT_NE(type.id, 0);
  EXPECT_EQ(screen->state().professId, type.id);

  tapRow("职称");
  auto titles = topAs<ProfessController>();
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->title(), "职称");
  EXPECT_EQ(titles->flag(), "certifyTwo");
  EXPECT_EQ(titles->professId(), type.id);
  ASSERT_FALSE(titles->state().currentArr.empty());
  const std::string title = titles->state().currentArr[0].name;
  tapPickerRow(0);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(detail("职称"), title);
  EXPECT_EQ(screen->state().job, title);

  // Another practice type leaves the chosen title alone.
  tapRow("执业类型");
  auto again = topAs<ProfessController>();
  ASSERT_TRUE(again);
  tapPickerRow(0);
  tapPickerSave();
  harness.advance(1);
  // The picker has already been popped, but the shared pointer keeps it alive, so its list can
  // still be read.
  EXPECT_EQ(screen->state().profess_job, again->state().currentArr[0].name);
  EXPECT_EQ(screen->state().job, title);
}

// The id comes from the stored "1", so the title row opens without a visit to the practice type
// picker first.
TEST_F(NextCertifyTest, StoredPracticeTypeOpensItsTitlesAtOnce) {
  open(fullProfile());
  tapRow("职称");
  auto titles = topAs<ProfessController>();
  ASSERT_TRUE(titles);
  EXPECT_EQ(titles->professId(), 1);
}

// Two pickers are pushed one over the other: choosing in the region's second table opens the
// hospital list. Saving there must go back past both of them to the form.
TEST_F(NextCertifyTest, HospitalComesBackFromTheRegionAndHospitalPickers) {
  server.on(kHospitalRoute, FakeReply::json({{"code", 0}, {"data", {"宁波市第一医院", "宁波市李惠利医院"}}}));
  open(fullProfile());
  tapRow("医院");
  auto region = topAs<ProvinceViewController>();
  ASSERT_TRUE(region);
  EXPECT_EQ(region->flag(), "certifyHospital");
  EXPECT_EQ(region->hospitalFlag(), "fromMine");
  tapPickerRow(0, 1001);
  tapPickerRow(0, 2001);
  harness.advance(1);
  auto hospitals = topAs<HospitalController>();
  ASSERT_TRUE(hospitals);
  EXPECT_EQ(hospitals->hospitalFlag(), "fromMine");
  // The hospitals come from the server, so row 1 can be tapped only after both names have arrived.
  ASSERT_TRUE(harness.runUntil([&] { return hospitals->state().arrHospital.size() == 2; }));
  tapPickerRow(1);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(detail("医院"), "宁波市李惠利医院");
  EXPECT_EQ(screen->state().hospital, "宁波市李惠利医院");
}

TEST_F(NextCertifyTest, DepartmentPickerGetsTheCurrentChoiceAndReturnsBothLevels) {
  open(fullProfile());
  tapRow("科室");
  auto picker = topAs<OfficeViewController>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), "科室");
  EXPECT_EQ(picker->flag(), "certifyOffice");
  EXPECT_EQ(picker->officeOneID(), 272);
  EXPECT_EQ(picker->officeOneName(), "内科");
  EXPECT_EQ(picker->officeTwoName(), "心内科");

  ASSERT_GE(picker->state().leftItems.size(), 2u);
  // The chosen entries are copied from both lists to compare names and ids later. The second list
  // is read after the tap in the first, because that tap decides what it contains.
  const auto first = picker->state().leftItems[1];
  tapPickerRow(1, 1000);
  ASSERT_FALSE(picker->state().rightItems.empty());
  const auto second = picker->state().rightItems[0];
  tapPickerRow(0, 2000);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(detail("科室"), first.name + "--" + second.name);
  EXPECT_EQ(screen->state().officeOneName, first.name);
  EXPECT_EQ(screen->state().officeTwoName, second.name);
  EXPECT_EQ(screen->state().officeOneID, first.id);
  EXPECT_EQ(screen->state().officeTwoID, second.id);
}

// Introduction and honours share one editor class and differ in title, flag and starting text. The
// editor opens with the text currently held, so the introduction starts from the stored one and
// the honours start empty.
TEST_F(NextCertifyTest, IntroductionAndHonoursComeBackFromTheTextEditor) {
  const std::string newBrief = "专注心血管疾病介入治疗十五年，发表论文二十余篇，主持省级课题三项。";
  const std::string honours = "2019年度优秀医师";
  open(fullProfile());

  tapRow("个人简介");
  auto editor = topAs<PersonalProfileController>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), "个人简介");
  EXPECT_EQ(editor->flag(), "certifyProfile");
  EXPECT_EQ(editor->profile(), kBrief);
  ASSERT_TRUE(harness.fillField(0, newBrief)) << harness.lastError();
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(detail("个人简介"), newBrief);
  EXPECT_EQ(screen->state().brief, newBrief);

  tapRow("荣誉（选填）");
  editor = topAs<PersonalProfileController>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->title(), "荣誉（选填）");
  EXPECT_EQ(editor->flag(), "honour");
  EXPECT_EQ(editor->profile(), "");
  ASSERT_TRUE(harness.fillField(0, honours)) << harness.lastError();
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(detail("荣誉（选填）"), honours);
  EXPECT_EQ(screen->state().honor, honours);
  // Saving honours must leave the introduction as edited before, which shows that the two results
  // of the shared editor are kept apart.
  EXPECT_EQ(screen->state().brief, newBrief);
}

TEST_F(NextCertifyTest, DiseasesNeedASecondLevelDepartmentFirst) {
  PersonalInfo info = fullProfile();
  // An id of "0" counts as no second-level department even though both department names are still
  // stored. The check thus goes by the id, while the department row goes by the names.
  info.subject2_id = "0";
  open(info);
  selectRow("擅长疾病");
  EXPECT_EQ(navigation->topViewController(), screen);
  expectHiddenAfter("请先完善科室信息", 0.5);
}

TEST_F(NextCertifyTest, DiseasesComeBackFromTheirPicker) {
  open(fullProfile());
  tapRow("擅长疾病");
  auto picker = topAs<OutstandingController>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), "擅长疾病");
  EXPECT_EQ(picker->officeOneID(), 272);
  EXPECT_EQ(picker->officeTwoID(), 301);
  ASSERT_FALSE(picker->state().arrOffice.empty());
  tapPickerRow(0, 1001);
  ASSERT_GE(picker->state().arrDisease.size(), 2u);
  // The diseases are joined with a comma in the order they were tapped, not in list order: row 1
  // is tapped before row 0, so its name comes first. The list is filled by choosing a department
  // just before.
  const std::string chosen = picker->state().arrDisease[1].name + "," + picker->state().arrDisease[0].name;
  tapPickerRow(1, 2001);
  tapPickerRow(0, 2001);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(detail("擅长疾病"), chosen);
  EXPECT_EQ(screen->state().special, chosen);
}

TEST_F(NextCertifyTest, PersonalStyleAddressesMarkTheRowChosenOrNot) {
  PhotoPersonal stored;
  // Picture bytes and address are added in the same pass, so entry i of one list belongs to entry
  // i of the other.
  for (const char* url : {"http://img/s1.jpg", "http://img/s2.jpg"}) {
    const std::string jpeg = picture(10, 10, 5)->jpegData(0.1);
    stored.arrImageOwn.emplace_back(jpeg.begin(), jpeg.end());
    stored.arrUrlOwn.push_back(url);
  }
  ASSERT_TRUE(stored.savePhotoPersonal(stored));
  open(fullProfile());

  tapRow("个人风采（选填）");
  auto style = topAs<PersonalStyleController>();
  ASSERT_TRUE(style);
  EXPECT_EQ(style->title(), "个人风采（选填）");
  // Nothing is changed in the picker: saving it at once returns the two stored addresses, which is
  // enough to turn the row to "已选".
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(detail("个人风采（选填）"), "已选");
  EXPECT_EQ(screen->state().styleUrls, (std::vector<std::string>{"http://img/s1.jpg", "http://img/s2.jpg"}));

  // The store is emptied before the picker is opened again, so the picker comes back with no
  // addresses and the form must drop the two it held.
  ASSERT_TRUE(PhotoPersonal().savePhotoPersonal(PhotoPersonal{}));
  tapRow("个人风采（选填）");
  style = topAs<PersonalStyleController>();
  ASSERT_TRUE(style);
  tapPickerSave();
  harness.advance(1);
  EXPECT_EQ(detail("个人风采（选填）"), "未选");
  EXPECT_TRUE(screen->state().styleUrls.empty());
}

// The first case lacks everything and still gets the avatar message, which proves that the avatar
// is checked before the rest. The later cases take one thing away from a complete form, so each
// shows that this thing alone stops the submission.
TEST_F(NextCertifyTest, ChecksRunInOrderAndSendNothing) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each edits the
    // test's copy of the complete profile.
    void (*change)(PersonalInfo&);
    bool noCertificates;
    bool noIdCard;
    const char* message;
  };
  const Case cases[] = {
      {"no avatar, nothing else either", [](PersonalInfo& p) { p = PersonalInfo{}; }, true, true, "请上传您的头像！"},
      {"no identity card", [](PersonalInfo&) {}, false, true, "请您上传完整的资料！"},
      {"no certificates", [](PersonalInfo&) {}, true, false, "请您上传完整的资料！"},
      {"no practice type", [](PersonalInfo& p) { p.profess_job = ""; }, false, false, "请您上传完整的资料！"},
      {"no first-level department", [](PersonalInfo& p) { p.subject_id = ""; }, false, false, "请您上传完整的资料！"},
      {"no second-level department", [](PersonalInfo& p) { p.subject2_id = "0"; }, false, false, "请您上传完整的资料！"},
      {"no introduction", [](PersonalInfo& p) { p.synopsis = ""; }, false, false, "请您上传完整的资料！"},
      {"no hospital", [](PersonalInfo& p) { p.hospital = ""; }, false, false, "请您上传完整的资料！"},
      {"no diseases", [](PersonalInfo& p) { p.special = ""; }, false, false, "请您上传完整的资料！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersonalInfo info = fullProfile();
    c.change(info);
    open(info, c.noCertificates ? std::vector<std::string>{} : std::vector<std::string>{"http://img/p1.jpg"},
         c.noIdCard ? std::vector<std::string>{} : std::vector<std::string>{"http://img/id1.jpg"});
    // Without this wait a case with a stored photo could be stopped by the avatar check instead of
    // by the field it is about. The first case has no photo, so there is nothing to wait for.
    if (!info.photo.empty()) {
      ASSERT_TRUE(harness.runUntil([&] { return !screen->state().iconUrl.empty(); }));
    }
    // The count is taken just before the tap because the event list is shared and grows from case
    // to case; what matters is that one event is added even when the form is refused.
    const auto events = services::Analytics::shared()->events().size();
    tapSubmit();
    EXPECT_EQ(services::Analytics::shared()->events().size(), events + 1) << "the tap is counted first";
    expectHiddenAfter(c.message, 0.5);
    // The server is shared by the cases, so an empty list here also covers the ones already run.
    EXPECT_TRUE(server.requestsTo(kJobRoute).empty());
  }
}

TEST_F(NextCertifyTest, RequestCarriesTheFormWithItsDefaults) {
  // Code 5 is a refusal, so the request can be examined without the changes that an accepted
  // submission makes.
  server.on(kJobRoute, FakeReply::json({{"code", 5}, {"msg", "资料审核中"}}));
  PersonalInfo info = fullProfile();
  info.job = "";  // the title is not required: it goes empty
  openWithAvatar(info);
  submit();
  auto request = server.requestsTo(kJobRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  // Address lists are joined with "|". Empty honours and style pictures are sent as a single
  // space, while an empty title stays empty. "subject_pid" carries the first-level id 272 and
  // "subject" the second-level 301. The signature is the MD5 of the user id directly followed by
  // the API key.
  EXPECT_EQ(request.form, (net::form::Pairs{
                              {"command", "job_rz"},
                              {"photo", avatarUrl()},
                              {"userid", kPid},
                              {"paperphoto", "http://img/p1.jpg|http://img/p2.jpg|http://img/p3.jpg"},
                              {"idcard", "http://img/id1.jpg|http://img/id2.jpg"},
                              {"profess_job", "临床医生"},
                              {"job", ""},
                              {"hospital", "瑞金医院"},
                              {"subject_pid", "272"},
                              {"subject", "301"},
                              {"brief", kBrief},
                              {"honor", " "},
                              {"fengcai", " "},
                              {"special", "高血压,冠心病"},
                              {"sign", Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey())},
                          }));
  EXPECT_EQ(services::Analytics::shared()->events().back(), "certification");
}

// Both optional rows are filled through their own screens, so this covers the way from picker to
// state to request: the honours go out as typed and the two addresses are joined with "|", in
// place of the single spaces.
TEST_F(NextCertifyTest, HonoursAndStylePicturesAreSentWhenGiven) {
  PhotoPersonal stored;
  for (const char* url : {"http://img/s1.jpg", "http://img/s2.jpg"}) {
    const std::string jpeg = picture(10, 10, 5)->jpegData(0.1);
    stored.arrImageOwn.emplace_back(jpeg.begin(), jpeg.end());
    stored.arrUrlOwn.push_back(url);
  }
  ASSERT_TRUE(stored.savePhotoPersonal(stored));
  server.on(kJobRoute, FakeReply::json({{"code", 5}, {"msg", "稍后再试"}}));
  openWithAvatar(fullProfile());
  tapRow("荣誉（选填）");
  auto editor = topAs<PersonalProfileController>();
  ASSERT_TRUE(editor);
  ASSERT_TRUE(harness.fillField(0, "省级优秀医师")) << harness.lastError();
  tapPickerSave();
  harness.advance(1);
  tapRow("个人风采（选填）");
  auto style = topAs<PersonalStyleController>();
  ASSERT_TRUE(style);
  tapPickerSave();
  harness.advance(1);

  submit();
  auto request = server.requestsTo(kJobRoute).at(0);
  EXPECT_EQ(request.param("honor"), "省级优秀医师");
  EXPECT_EQ(request.param("fengcai"), "http://img/s1.jpg|http://img/s2.jpg");
}

TEST_F(NextCertifyTest, AcceptedSubmissionPutsTheDoctorUnderReviewAndReturnsToTheRoot) {
  server.on(kJobRoute, FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  PhotoZBar zbar;
  // Stored beforehand so the end of the test can show that saving the avatar adds the icon data
  // and leaves this field of the same record as it was.
  zbar.zbarData = {1, 2, 3};
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  openWithAvatar(fullProfile());
  // Confirms the starting state, so that the later change to under review can be put down to this
  // submission.
  ASSERT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kDoctorNotCertified);
  submit();
  EXPECT_EQ(hudText(), "提交成功");
  // Nothing is written until the message has stood for half a second.
  harness.advance(0.45);
  // At 0.45 s the record and the screen must be unchanged; the 0.05 s that follow complete the
  // half second and trigger the writing.
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kDoctorNotCertified);
  EXPECT_EQ(navigation->topViewController(), screen);
  harness.advance(0.05);

  // Read back from storage, not from the screen. These three values together make DoctorIdenTool
  // report the doctor as under review.
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  EXPECT_EQ(doctor.approveid, "0");
  EXPECT_EQ(doctor.isjob, "0");
  EXPECT_EQ(doctor.isdoctor, 0);
  EXPECT_EQ(doctor.realname, "王医生") << "the rest of the record stays";
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kDoctorUnderReview);

  const PersonalInfo info = PersonalInfo::personalInfo();
  // The form's values are written into the stored profile, merged with what was there: a field
  // without a row, such as sex, must keep its value.
  EXPECT_EQ(info.photo, avatarUrl());
  EXPECT_EQ(info.profess_job, "临床医生");
  EXPECT_EQ(info.job, "主治医师");
  EXPECT_EQ(info.hospital, "瑞金医院");
  EXPECT_EQ(info.synopsis, kBrief);
  EXPECT_EQ(info.special, "高血压,冠心病");
  EXPECT_EQ(info.subject, "内科");
  EXPECT_EQ(info.subject2, "心内科");
  EXPECT_EQ(info.sex, "0") << "fields the form does not hold stay";

  harness.advance(1);
  // One more second lets the return to the root finish, which takes the form and the controller
  // below it off the stack.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(navigation->topViewController(), root);

  // The icon data is waited for separately, because it may be written later than the records
  // checked above.
  ASSERT_TRUE(harness.runUntil([&] { return !PhotoZBar::photoZbar().iconData.empty(); }));
  const PhotoZBar after = PhotoZBar::photoZbar();
  EXPECT_EQ(std::string(after.iconData.begin(), after.iconData.end()), avatarBytes);
  EXPECT_EQ(after.zbarData, (base::Bytes{1, 2, 3}));
}

// The reply has no "msg", yet the success text is shown, so that text does not come from the
// server. The test then removes the screen during the half second in which the message stands.
TEST_F(NextCertifyTest, AcceptedSubmissionIsRecordedEvenWhenTheScreenWasLeft) {
  server.on(kJobRoute, FakeReply::json({{"code", 0}}));
  openWithAvatar(fullProfile());
  submit();
  ASSERT_EQ(hudText(), "提交成功");
  // The weak pointer proves that the screen is really destroyed: with the stack and the fixture
  // both letting go, a pending callback that owned the screen would keep it alive and fail the
  // check below.
  std::weak_ptr<NextCertifyController> weak = screen;
  navigation->popViewControllerAnimated(false);
  screen.reset();
  base::RunLoop::main().runPending();
  ASSERT_TRUE(weak.expired());
  // The delayed work still has to write the records, so it must carry the form's values itself and
  // not read them from the screen.
  harness.advance(0.5);
  EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kDoctorUnderReview);
  EXPECT_EQ(PersonalInfo::personalInfo().hospital, "瑞金医院");
  // The pop above took the stack from three to two. The delayed work must not pop further, as the
  // user may already be elsewhere.
  EXPECT_EQ(navigation->viewControllers().size(), 2u) << "only the screen itself returns to the root";
}

TEST_F(NextCertifyTest, RefusalsAndFailuresKeepTheFormAndStoreNothing) {
  struct Case {
    const char* what;
    std::optional<FakeReply> reply;  // none: the server is down
    const char* message;
  };
  // The server's own text is shown when the reply has a code other than zero, also when the code
  // is the string "2". Without a code or without JSON the fixed "提交失败" appears, even if a "msg"
  // such as "ok" came along. The server-down case must stay last, because the server is not
  // started again.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 3}, {"msg", "证件照片不清晰"}}), "证件照片不清晰"},
      {"refused as text", FakeReply::json({{"code", "2"}, {"msg", "请稍后再试"}}), "请稍后再试"},
      {"no code", FakeReply::json({{"msg", "ok"}}), "提交失败"},
      {"no JSON", FakeReply::text("<html>busy</html>", "text/html", 502), "提交失败"},
      {"server down", std::nullopt, "提交失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The avatar has to arrive before the server is stopped, otherwise the avatar check would end
    // the last case before a request is tried.
    openWithAvatar(fullProfile());
    if (c.reply)
      server.on(kJobRoute, *c.reply);
    else
      server.stop();
    tapSubmit();
    // Waits for the message alone, unlike submit(): with the server down no new request would be
    // recorded to count.
    ASSERT_TRUE(harness.runUntil([&] { return !hudText().empty(); }));
    expectHiddenAfter(c.message, 0.5);
    harness.advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(screen->state().profess_job, "临床医生");
    EXPECT_EQ(screen->state().iconUrl, avatarUrl());
    EXPECT_EQ(DoctorIdenTool::backIden(), DoctorIdenTool::kDoctorNotCertified);
    // The icon data is written after an accepted submission, so it must still be empty here,
    // although the avatar itself has loaded.
    EXPECT_TRUE(PhotoZBar::photoZbar().iconData.empty());
  }
}

TEST_F(NextCertifyTest, UploadedAvatarReplacesTheRowAndItsAddress) {
  // The address is taken from the first object in the "data" list. It differs from the stored
  // avatar's, so waiting for it shows that the upload has been applied.
  server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", "http://img/new.jpg"}}}}}));
  openWithAvatar(fullProfile());
  uploadAvatar(picture(30, 30, 7));
  ASSERT_TRUE(harness.runUntil([&] { return screen->state().iconUrl == "http://img/new.jpg"; }));
  // The stored avatar is 8 wide and the picked one 30, so the width tells which of them the row
  // shows.
  EXPECT_EQ(avatar()->size().width, 30) << "the picture uploaded";
  const auto request = server.requestsTo(kUploadRoute).at(0);
  ASSERT_EQ(request.parts.size(), 1u);
  EXPECT_EQ(request.parts[0].name, "Filedata1");
}

TEST_F(NextCertifyTest, UploadedAvatarIsNotReplacedByTheStoredOneArrivingLate) {
  FakeReply slow = FakeReply::text(avatarBytes, "image/png");
  // The delay keeps the stored avatar on its way while another one is uploaded. The test calls
  // open and not openWithAvatar, since waiting for the stored picture would remove the very
  // overlap being tested.
  slow.delay = 0.5;
  server.on("pics/slow.png", slow);
  server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", "http://img/new.jpg"}}}}}));
  PersonalInfo info = fullProfile();
  info.photo = server.url("pics/slow.png");
  open(info);
  uploadAvatar(picture(30, 30, 7));
  ASSERT_TRUE(harness.runUntil([&] { return screen->state().iconUrl == "http://img/new.jpg"; }));
  bool ended = false;
  // A further load of the slow address tells when it has been answered. Only after that do the
  // checks mean something, because before it the late picture has had no chance to overwrite the
  // uploaded one.
  ui::RemoteImage::load(info.photo, [&](std::shared_ptr<const ui::Image>) { ended = true; });
  ASSERT_TRUE(harness.runUntil([&] { return ended; }));
  base::RunLoop::main().runPending();
  EXPECT_EQ(screen->state().iconUrl, "http://img/new.jpg");
  EXPECT_EQ(avatar()->size().width, 30) << "the picture uploaded, not the late one";
}

TEST_F(NextCertifyTest, FailedAvatarUploadsKeepThePreviousAvatar) {
  struct Case {
    const char* what;
    FakeReply reply;
    const char* message;
  };
  // A zero code is not enough: the reply must also hold an address, so an empty "data" list counts
  // as a failure. A missing code fails even with an address present. A reply that is not JSON gets
  // the message that blames the network, and the server's own "no" is not shown.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "no"}}), "对不起，上传失败！"},
      {"no address", FakeReply::json({{"code", 0}, {"data", base::Value::array()}}), "对不起，上传失败！"},
      {"no code", FakeReply::json({{"data", {{{"url", "http://img/x.jpg"}}}}}), "对不起，上传失败！"},
      {"no JSON", FakeReply::text("<html>oops</html>", "text/html", 500), "对不起，网络原因，上传失败！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kUploadRoute, c.reply);
    openWithAvatar(fullProfile());
    // The picture object itself is remembered, so the later comparison shows that the row still
    // holds the same one and not just one of equal size.
    const auto before = avatar();
    uploadAvatar(picture(30, 30, 7));
    ASSERT_TRUE(harness.runUntil([&] { return !hudText().empty(); }));
    expectHiddenAfter(c.message, 0.8);
    EXPECT_EQ(screen->state().iconUrl, avatarUrl());
    EXPECT_EQ(avatar(), before);
  }
}

// Takes the steps of uploadAvatar one by one to check what the helper passes over: a single sheet
// without a title, the picker's source, that editing is allowed, and that picking closes the
// picker.
TEST_F(NextCertifyTest, AlbumPictureIsPickedFromTheSheetAndUploaded) {
  server.on(kUploadRoute, FakeReply::json({{"code", 0}, {"data", {{{"url", "http://img/album.jpg"}}}}}));
  auto library = media::PhotoLibrary::shared();
  library->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  library->setPictures({picture(40, 40, 3)});
  open(fullProfile());
  selectRow("头像");
  ASSERT_EQ(harness.sheets().size(), 1u);
  EXPECT_EQ(harness.sheets()[0]->title(), "");
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  harness.advance(1);
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), media::ImagePickerController::SourceType::SavedPhotosAlbum);
  EXPECT_TRUE(picker->allowsEditing());
  ASSERT_FALSE(picker->pictures().empty());
  picker->pick(0);
  harness.advance(1);
  EXPECT_FALSE(screen->presentedViewController());
  ASSERT_TRUE(harness.runUntil([&] { return screen->state().iconUrl == "http://img/album.jpg"; }));
  // One picked picture must cause exactly one upload.
  EXPECT_EQ(server.requestsTo(kUploadRoute).size(), 1u);
}

// The sheet is still offered when access is denied; the refusal shows once the album is chosen.
// The explanation is presented inside a navigation controller of its own, so the test looks at
// that controller's first entry.
TEST_F(NextCertifyTest, RefusedPhotoLibraryShowsTheNoPermissionScreen) {
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Denied);
  open(fullProfile());
  selectRow("头像");
  ASSERT_TRUE(harness.pressAlertButton("相册")) << harness.lastError();
  harness.advance(1);
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(screen->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(presented->viewControllers().at(0)));
}

// Needs no screen, as the reduction is a static function. A picture is reduced to a fifth when it
// is at least 700 wide and at least 1500 high: 700x1500 becomes 140x300, while 699x2000 and
// 700x1499 each miss one limit and keep their size.
TEST(NextCertifyRules, OnlyPicturesLargeOnBothSidesAreReduced) {
  testing_support::Sandbox sandbox;
  struct Case {
    int width, height;
    double reducedWidth, reducedHeight;
  };
  const Case cases[] = {
      {699, 2000, 699, 2000}, {700, 1499, 700, 1499}, {700, 1500, 140, 300}, {1000, 2000, 200, 400}, {40, 40, 40, 40}};
  for (const Case& c : cases) {
    auto reduced = NextCertifyController::reducedImage(picture(c.width, c.height, 1));
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->size().width, c.reducedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(reduced->size().height, c.reducedHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
