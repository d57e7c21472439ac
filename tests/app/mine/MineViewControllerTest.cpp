// The "我的" tab: the header by identity, the certification row's state text, and which
// certification screen each identity reaches.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "Account/CertifyFailViewController.h"
#include "Account/CertifyViewController.h"
#include "Account/CertifyingViewController.h"
#include "Account/ExpertCertifyController.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoZBar.h"
#include "Account/StudentCertifyDoctorViewController.h"
#include "Account/StudentCertifyViewController.h"
#include "Clinic/MyClinicViewController.h"
#include "Mine/IconCell.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Mine/ProfileViewController.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// The text depends on the identity code alone. The result is optional: code 30 yields no value,
// which means the row keeps the text it has, and that is different from an empty text.
TEST(MineCertifyStatus, TextByIdentity) {
  const std::pair<int, const char*> cases[] = {
      {21, "认证中"}, {11, "认证中"}, {50, "认证中"}, {20, "已认证"}, {10, "已认证"},
      {22, "未认证"}, {0, "未认证"},  {13, "未认证"}, {40, "未认证"}, {12, "认证失败"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(MineViewController::certifyStatus(code), text) << code;
  EXPECT_FALSE(MineViewController::certifyStatus(30)) << "a certified expert's row keeps its text";
}

// Signs in an identity, opens the tab and taps its rows or header. Without a sign-in the tab shows
// a visitor's view, which several tests rely on.
class MineTest : public ProfileFixture {
 protected:
  std::shared_ptr<MineViewController> mine;

  // The empty `job` is deliberate data: it is what the header has to show as 未填写.
  MineTest() {
    server.on("club/doctorApp.interface.php?command=info",
              FakeReply::json({{"code", 0}, {"data", {{"realname", "王医生"}, {"hospital", "北京协和医院"}, {"job", ""}}}}));
  }

  // The stored doctor of an identity: isdoctor, isjob, approveid and the station flag.
  static void signInAs(int isdoctor, const char* isjob, const char* approveid, int dati = 1) {
    signIn({{"isdoctor", isdoctor}, {"isjob", isjob}, {"approveid", approveid}, {"subjectName", "心内科"},
            {"xiaozhan", {{"dati", dati}}}});
  }

  void open() {
    mine = AllocDeallocViewController::create<MineViewController>();
    push(mine);
    harness.advance(0.5);
  }

  // The path of the menu row titled `title`.
  std::optional<ui::IndexPath> rowTitled(const std::string& title) {
    // Returns the first match in section order, or nothing. It hands back a path and not a cell,
    // because tapMenuRow() still has to scroll before it taps.
    auto table = tableOf(mine);
    for (int section = 0; section < table->numberOfSections(); ++section)
      for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
        if (auto cell = std::dynamic_pointer_cast<IconCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
            cell && cell->title()->text() == title)
          return ui::IndexPath::forRow(row, section);
    return std::nullopt;
  }
  // Taps the menu row titled `title`.
  void tapMenuRow(const std::string& title) {
    const auto path = rowTitled(title);
    ASSERT_TRUE(path) << title;
    auto table = tableOf(mine);
    table->scrollToRowAtIndexPath(*path, ui::TableView::ScrollPosition::Middle, false);
    // The cell is asked for again after scrolling, so that the tap goes to the cell which now
    // stands at that path.
    auto cell = table->cellForRowAtIndexPath(*path);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
  }
  void tapCertification() {
    tapMenuRow("专业认证");
    // Lets the screen change finish, and a short message pass, before the caller looks at the top
    // controller.
    harness.advance(1);
  }
  // Taps the header where it shows `text`.
  void tapHeader(const std::string& text) {
    auto shown = harness.find(text);
    ASSERT_TRUE(shown) << text;
    ASSERT_TRUE(harness.tap(shown)) << harness.lastError();
  }
};

TEST_F(MineTest, AVisitorSeesThePromptAndIsAskedToLogInEverywhere) {
  open();
  EXPECT_TRUE(harness.find("登录后，完善您的个人信息"));
  EXPECT_TRUE(harness.find("登录/注册"));
  EXPECT_EQ(server.requestCount(), 0u) << "no profile request without a user";

  tapCertification();
  EXPECT_EQ(top(), mine);
  tapHeader("登录后，完善您的个人信息");
  // The HUD is kept in a variable because the test asks it twice about its state, just before and
  // at the moment it goes.
  auto hud = ui::ProgressHUD::HUDForView(harness.window());
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->labelText(), "请先登录");
  // The steps add up to exactly half a second: at 0.49 the message must still be there, at 0.50 it
  // must be gone.
  harness.advance(0.49);
  EXPECT_TRUE(hud->isShown());
  harness.advance(0.01);
  EXPECT_FALSE(hud->isShown()) << "taken down half a second later";
  EXPECT_EQ(top(), mine);
}

TEST_F(MineTest, AVisitorReachesBothTheHeaderAndTheLogInButton) {
  open();
  // The header as a screen reader names it, touched at its middle.
  harness.advance(1);
  tapHeader("个人信息");
  EXPECT_EQ(hudText(), "请先登录");
  EXPECT_EQ(top(), mine) << "the header asks to log in and opens nothing";
  harness.advance(1);
  // The log-in button keeps its own touch area beside the header's, and the two lead to different
  // results: a screen here, a message above.
  tapHeader("登录/注册");
  harness.advance(1);
  EXPECT_NE(top(), mine) << "the button opens the log-in";
}

TEST_F(MineTest, TheHeaderShowsTheFetchedProfileAndUnfilledLines) {
  signInAs(1, "1", "1");
  open();
  // The reply arrives asynchronously, so the test waits for the fetched name before it looks at
  // the other lines.
  ASSERT_TRUE(settle([&] { return harness.find("王医生") != nullptr; }));
  EXPECT_EQ(PersonalInfo::personalInfo().realname, "王医生") << "the fetched record is stored";
  EXPECT_TRUE(harness.find("北京协和医院"));
  EXPECT_TRUE(harness.find("未填写")) << "the title not filled in";
  // The reply has no subject, so this text comes from the record stored at sign-in; storing the
  // fetched profile must not wipe it.
  EXPECT_TRUE(harness.find("心内科"));
  EXPECT_FALSE(harness.find("登录后，完善您的个人信息"));
  EXPECT_FALSE(harness.find("点击完善您的个人信息"));
  EXPECT_FALSE(harness.find("登录/注册"));

  // Row 1 of the first section is the certification row for this identity, after the station row
  // and before the clinic row.
  auto cell = std::dynamic_pointer_cast<IconCell>(tableOf(mine)->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->title()->text(), "专业认证");
  EXPECT_EQ(cell->icon()->image()->name(), "my_certify");
  EXPECT_FALSE(cell->accessTitle()->isHidden());
  EXPECT_EQ(cell->accessTitle()->text(), "已认证");
  EXPECT_TRUE(cell->hotIconImageView()->isHidden());
  EXPECT_GE(cell->title()->frame().origin.x, cell->icon()->frame().origin.x + cell->icon()->frame().size.width)
      << "the title stands right of the icon";

  tapHeader("王医生");
  harness.advance(1);
  auto profile = std::dynamic_pointer_cast<ProfileViewController>(top());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->flag(), "");
}

TEST_F(MineTest, AStudentsHeaderShowsSchoolAndMajorNeverTheTitle) {
  signInAs(14, "0", "0");
  // The reply carries a school and a major but no `job`. For a doctor a missing title would read
  // 未填写; a student's header must not show that line.
  server.on("club/doctorApp.interface.php?command=info",
            FakeReply::json({{"code", 0}, {"data", {{"realname", "张同学"}, {"school", "首都医科大学"}, {"profession", "临床医学"}}}}));
  open();
  ASSERT_TRUE(settle([&] { return harness.find("张同学") != nullptr; }));
  EXPECT_TRUE(harness.find("首都医科大学"));
  EXPECT_TRUE(harness.find("临床医学"));
  EXPECT_FALSE(harness.find("未填写")) << "no title line for a student";
}

TEST_F(MineTest, EachIdentityReachesItsCertificationScreen) {
  struct Case {
    int isdoctor;
    const char* isjob;
    const char* approveid;
    int dati;
    bool (*opened)(const std::shared_ptr<ui::ViewController>&);
    const char* title;  // as the opened screen shows it once loaded
  };
  // `approveid` can decide alone: 13 with "0" opens the screen for a pending request, 13 with "1"
  // the one for a failed request. The same "0" with isdoctor 14 leads to yet another screen.
  const Case cases[] = {
      {0, "0", "0", 1, [](auto c) { return bool(std::dynamic_pointer_cast<CertifyingViewController>(c)); }, "审核中"},
      {1, "3", "7", 1, [](auto c) { return bool(std::dynamic_pointer_cast<CertifyViewController>(c)); }, "专业认证"},
      {13, "0", "0", 1, [](auto c) { return bool(std::dynamic_pointer_cast<CertifyingViewController>(c)); }, "审核中"},
      {14, "0", "0", 1, [](auto c) { return bool(std::dynamic_pointer_cast<StudentCertifyDoctorViewController>(c)); }, nullptr},
      {13, "0", "1", 1, [](auto c) { return bool(std::dynamic_pointer_cast<CertifyFailViewController>(c)); }, "认证失败"},
      {12, "0", "5", 1, [](auto c) { return bool(std::dynamic_pointer_cast<StudentCertifyViewController>(c)); }, "专业认证"},
      {1, "2", "7", -1, [](auto c) { return bool(std::dynamic_pointer_cast<ExpertCertifyController>(c)); }, "专家认证"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.isdoctor) + "/" + c.isjob + "/" + c.approveid);
    signInAs(c.isdoctor, c.isjob, c.approveid, c.dati);
    open();
    tapCertification();
    ASSERT_TRUE(settle([&] { return c.opened(top()); }));
    // A null title means that the case checks the class of the screen and nothing more.
    if (c.title) {
      EXPECT_EQ(top()->title(), c.title);
    }
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

TEST_F(MineTest, CertifiedUsersAreToldSoAndThePointsRowOpensThePoints) {
  signInAs(1, "1", "1");
  open();
  // Calls tapMenuRow() and not tapCertification(), since the latter lets a second pass and the
  // message could be gone before it is read.
  tapMenuRow("专业认证");
  EXPECT_EQ(top(), mine);
  EXPECT_EQ(hudText(), "已认证");
  harness.advance(1);
  tapMenuRow("我的积分");
  harness.advance(1);
  auto points = std::dynamic_pointer_cast<MySourceController>(top());
  ASSERT_TRUE(points);
  EXPECT_EQ(points->title(), "我的积分");
}

// The clinic row ends the first section for all but students; doctors still to be certified
// (21, 22) open My clinic without the event.
TEST_F(MineTest, TheClinicRowOpensMyClinicForEveryIdentityButStudents) {
  struct Case {
    int isdoctor;
    const char* isjob;
    const char* approveid;
    int dati;
    int rows;
    bool event;
  };
  // `rows` is the length of the first section. With the station row there are three, without it
  // two, and students have the certification row alone. The event is a separate matter: code 40
  // has two rows and counts it, 21 and 22 have two rows and do not.
  const Case cases[] = {
      {1, "1", "1", 1, 3, true},     // 20
      {0, "0", "0", 1, 2, false},    // 21
      {1, "0", "1", 1, 2, false},    // 22
      {1, "2", "1", 1, 3, true},     // 30
      {1, "2", "7", -1, 2, true},    // 40
      {14, "0", "0", 1, 1, false},  // 10
      {12, "0", "5", 1, 1, false},  // 13
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.isdoctor) + "/" + c.isjob + "/" + c.approveid);
    signInAs(c.isdoctor, c.isjob, c.approveid, c.dati);
    open();
    auto table = tableOf(mine);
    ASSERT_EQ(table->numberOfRowsInSection(0), c.rows);
    if (c.rows > 1) {
      // The clinic row is the last of its section, so its index is `rows - 1`: 2 for code 20, 1
      // for code 21.
      auto cell = std::dynamic_pointer_cast<IconCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(c.rows - 1, 0)));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->title()->text(), "我的诊所");
      EXPECT_EQ(cell->icon()->image()->name(), "my_clinic");
      // The analytics object keeps events across the cases, so the count before the tap is
      // subtracted from the count after it.
      const auto before = services::Analytics::shared()->events();
      ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
      harness.advance(1);
      auto clinic = std::dynamic_pointer_cast<MyClinicViewController>(top());
      ASSERT_TRUE(clinic);
      EXPECT_EQ(clinic->title(), "我的诊所");
      const auto after = services::Analytics::shared()->events();
      EXPECT_EQ(std::count(after.begin(), after.end(), "MyClinic") - std::count(before.begin(), before.end(), "MyClinic"),
                c.event ? 1 : 0);
    }
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

TEST_F(MineTest, AVisitorsClinicRowAsksToLogIn) {
  open();
  auto table = tableOf(mine);
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  // A visitor's first section has three rows, which puts the clinic row at index 2.
  ASSERT_TRUE(harness.tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 0))));
  EXPECT_EQ(hudText(), "请先登录");
  harness.advance(1);
  EXPECT_EQ(top(), mine);
}

// The header's 70-point avatar: a photo from the server is decoded at the size it is shown,
// and one whose header claims a gigapixel picture leaves the default avatar, not a crash.
TEST_F(MineTest, TheAvatarIsDecodedAtItsShownSizeAndAHugeClaimKeepsTheDefault) {
  ui::codec::Bitmap photo{4000, 3000, std::vector<std::uint8_t>(4000u * 3000u * 4u, 180)};
  server.on("photo/large.jpg", FakeReply::text(ui::codec::encodeJpeg(photo, 80), "image/jpeg"));
  std::string hostile = ui::codec::encodeJpeg({16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 90)}, 80);
  // FF C0 marks the frame header of a baseline JPEG. After the two marker bytes come two of length
  // and one of precision, so the height starts at offset 5 and the width at 7, both with the high
  // byte first. Overwriting these four bytes changes the claimed size and leaves the 16 × 16
  // picture data alone.
  const auto frame = hostile.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // 0xF001 is 61441 and 0x4000 is 16384, together about 1.007 thousand million pixels, from a file
  // of a few hundred bytes or so.
  const unsigned char claim[] = {0xF0, 0x01, 0x40, 0x00};  // 61441 high, 16384 wide
  hostile.replace(frame + 5, 4, reinterpret_cast<const char*>(claim), 4);
  server.on("photo/hostile.jpg", FakeReply::text(hostile, "image/jpeg"));

  // Finds the avatar by its 70 × 70 frame, or returns null. It is called anew for each check
  // because every open() builds another header.
  auto avatar = [] {
    for (const auto& view : ui::automation::frontToBack())
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->frame().size == ui::Size{70, 70})
        return image;
    return std::shared_ptr<ui::ImageView>();
  };
  signIn({{"isdoctor", 1}, {"isjob", "1"}, {"photo", server.url("photo/large.jpg")}});
  open();
  ASSERT_TRUE(avatar());
  // The default avatar has a name and a decoded photo has none, so an empty name shows that the
  // photo has arrived.
  ASSERT_TRUE(settle([&] { return avatar()->image() && avatar()->image()->name().empty(); }));
  // 70 points are 140 pixels at double scale. The shorter side decides: 3000 goes down to 140, and
  // 4000 × 140 / 3000 = 186.67 is rounded up to 187.
  EXPECT_EQ(avatar()->image()->pixelWidth(), 187) << "the smallest size that covers 140 × 140 pixels";
  EXPECT_EQ(avatar()->image()->pixelHeight(), 140);

  navigation->popToRootViewControllerAnimated(false);
  harness.advance(1);
  signIn({{"isdoctor", 1}, {"isjob", "1"}, {"photo", server.url("photo/hostile.jpg")}});
  open();
  ASSERT_TRUE(waitForRequests("photo/hostile.jpg", 1));
  ASSERT_TRUE(settle([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
  // Runs what the finished request has queued for the main thread. Without this the default avatar
  // could be seen merely because the result had not been delivered yet.
  base::RunLoop::main().runPending();
  EXPECT_EQ(avatar()->image()->name(), "icon_default");
}

// The avatar stored on the device is decoded off the main thread for the 70-point header;
// one that is no picture leaves the default avatar with one log line, however often the
// header is refreshed.
TEST_F(MineTest, TheStoredAvatarArrivesForTheHeaderAndABrokenOneKeepsTheDefault) {
  auto avatar = [] {
    for (const auto& view : ui::automation::frontToBack())
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->frame().size == ui::Size{70, 70})
        return image;
    return std::shared_ptr<ui::ImageView>();
  };
  signIn({{"isdoctor", 1}, {"isjob", "1"}});
  // A first visit decodes the screen's own small resource pictures, once for all, the
  // sign-in information's message among them.
  open();
  // This first visit has to be over completely before the decodes are counted, or its late
  // pictures would be added to the count taken below.
  ASSERT_TRUE(waitForRequests("club/qdApp.interface.php?command=qdInfo", 1));
  ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
  base::RunLoop::main().runPending();
  navigation->popToRootViewControllerAnimated(false);
  harness.advance(1);
  PhotoZBar zbar;
  const std::string photo = ui::codec::encodeJpeg({1600, 1200, std::vector<std::uint8_t>(1600u * 1200u * 4u, 150)}, 80);
  zbar.iconData.assign(photo.begin(), photo.end());
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  // The counter is read after the warm-up and compared after the next visit. An unchanged value
  // shows that the avatar was decoded on another thread.
  const auto onMainThread = ui::codec::mainThreadDecodes();
  open();
  ASSERT_TRUE(settle([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
  ASSERT_TRUE(harness.waitForPictures());
  base::RunLoop::main().runPending();
  ASSERT_TRUE(avatar());
  // 1600 × 1200 has the same 4:3 shape as a 4000 × 3000 photo, so 1600 × 140 / 1200 gives 187
  // again.
  EXPECT_EQ(avatar()->image()->pixelWidth(), 187) << "the smallest size that covers 140 × 140 pixels";
  EXPECT_EQ(avatar()->image()->pixelHeight(), 140);
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread);

  navigation->popToRootViewControllerAnimated(false);
  harness.advance(1);
  // Four letters are stored as the picture data, so there is an avatar to read but nothing that
  // can be decoded.
  zbar.iconData = {'n', 'o', 'n', 'e'};
  ASSERT_TRUE(zbar.savePhotoZbar(zbar));
  ::testing::internal::CaptureStderr();
  open();
  // While stderr is captured the results go into variables. A failing ASSERT would leave the test
  // at once, before the capture is ended, so the check waits until the log has been fetched.
  const bool answered = settle([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    });
  const bool decoded = harness.waitForPictures();
  base::RunLoop::main().runPending();
  navigation->popToRootViewControllerAnimated(false);
  harness.advance(1);
  // Opens the tab a second time with the same broken data, to show that another header does not
  // log the failure again.
  open();
  harness.waitForPictures();
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answered && decoded);
  EXPECT_EQ(avatar()->image()->name(), "icon_default");
  // Two visits give one line in all, so nothing else may write to stderr in between either.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("stored avatar"), std::string::npos) << log;
}

}  // namespace
}  // namespace mine_test
