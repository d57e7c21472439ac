// The "我的" tab's menu and header: the sections of every identity, each row's screen, title
// and usage event, the rating strip's stars and text, the strips' places, and the profile
// request followed by one sign-in information request.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Circle/MySelffViewController.h"
#include "Clinic/MyClinicViewController.h"
#include "Literature/MyCollectController.h"
#include "Literature/MyLoadController.h"
#include "Mine/ExpertWalletViewController.h"
#include "Mine/IconCell.h"
#include "Mine/MineViewController.h"
#include "Mine/MySourceController.h"
#include "Mine/MyWalletController.h"
#include "Mine/ProfileViewController.h"
#include "Mine/SendMoneyController.h"
#include "Mine/SettingViewController.h"
#include "Mine/StationViewController.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "services/Analytics.h"
#include "ui/Automation.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// Reduces the menu to its row titles, one inner list for each section, so that a single comparison
// covers the sections, their order and the order of the rows.
std::vector<std::vector<std::string>> titles(const std::vector<MineGroupModel>& groups) {
  std::vector<std::vector<std::string>> out;
  for (const auto& group : groups) {
    out.emplace_back();
    for (const auto& row : group.items) out.back().push_back(row.title);
  }
  return out;
}

TEST(MineMenu, SectionsFollowTheIdentity) {
  using Rows = std::vector<std::vector<std::string>>;
  const std::vector<std::string> full = {"我的钱包", "我的积分", "我的收藏", "我的下载", "我的医圈"};
  const std::vector<std::string> walletless = {"我的积分", "我的收藏", "我的下载", "我的医圈"};
  struct Case {
    int code;
    int kind;
    Rows rows;
  };
  // The station row and the wallet appear for codes 0, 20 and 30, the invitation for 0 and 20.
  // Codes 10 to 13 have no clinic row, which leaves their first section with the certification row
  // alone.
  const Case cases[] = {
      {0, 0, {{"我的小站", "专业认证", "我的诊所"}, full, {"邀请发钱啦!"}, {"设置"}}},
      {10, 2, {{"专业认证"}, walletless, {"设置"}}},
      {11, 2, {{"专业认证"}, walletless, {"设置"}}},
      {12, 2, {{"专业认证"}, walletless, {"设置"}}},
      {13, 2, {{"专业认证"}, walletless, {"设置"}}},
      {20, 1, {{"我的小站", "专业认证", "我的诊所"}, full, {"邀请发钱啦!"}, {"设置"}}},
      {21, 1, {{"专业认证", "我的诊所"}, walletless, {"设置"}}},
      {22, 1, {{"专业认证", "我的诊所"}, walletless, {"设置"}}},
      {30, 3, {{"我的小站", "专业认证", "我的诊所"}, full, {"设置"}}},
      {40, 4, {{"专业认证", "我的诊所"}, walletless, {"设置"}}},
      {50, 5, {{"专业认证", "我的诊所"}, walletless, {"设置"}}},
  };
  // The same code goes in as the stored and the fresh one, so these cases show each identity with
  // both in agreement.
  for (const Case& c : cases) EXPECT_EQ(titles(MineViewController::menuFor(c.code, c.kind, c.code)), c.rows) << c.code;
  // The invitation follows the code read afresh, the rest the stored one.
  EXPECT_EQ(MineViewController::menuFor(30, 3, 20).size(), 4u);
  // Code 20 has four sections when both codes agree. A fresh 21 takes the invitation section away
  // and leaves three, while in the line above a fresh 20 adds it to the three sections of code 30.
  EXPECT_EQ(MineViewController::menuFor(20, 1, 21).size(), 3u);
}

// The arguments read as section, row and number of rows. A first row gives 0, a middle row 1 and a
// last row 2, so the single row of section 0 is both first and last and gets {0, 2}. In sections 2
// and 3 a single row gets {3} and nothing.
TEST(MineMenu, LineTypesByPlace) {
  EXPECT_EQ(MineViewController::lineTypes(0, 0, 3), std::vector<int>{0});
  EXPECT_EQ(MineViewController::lineTypes(0, 1, 3), std::vector<int>{1});
  EXPECT_EQ(MineViewController::lineTypes(1, 4, 5), std::vector<int>{2});
  EXPECT_EQ(MineViewController::lineTypes(0, 0, 1), (std::vector<int>{0, 2}));
  EXPECT_EQ(MineViewController::lineTypes(2, 0, 1), std::vector<int>{3});
  EXPECT_TRUE(MineViewController::lineTypes(3, 0, 1).empty());
}

TEST(MineHeader, StarsAndRatingStayWithinFive) {
  using Stars = std::array<std::string, 5>;
  // The middle name is the half star: 3.5 gives three full stars, one half and one empty.
  const std::string o = "orange_star", h = "orange_white_star", w = "white_star";
  struct Case {
    double stat;
    Stars stars;
    const char* text;
  };
  const Case cases[] = {
      {0, {w, w, w, w, w}, "0.0分"},
      {3.5, {o, o, o, h, w}, "3.5分"},
      {4.0, {o, o, o, o, w}, "4.0分"},
      {5, {o, o, o, o, o}, "5.0分"},
      {-2, {w, w, w, w, w}, "0.0分"},
      {99, {o, o, o, o, o}, "5.0分"},
      {std::numeric_limits<double>::quiet_NaN(), {w, w, w, w, w}, "0.0分"},
      {std::numeric_limits<double>::infinity(), {w, w, w, w, w}, "0.0分"},
  };
  // Finite values are clamped to the range 0 to 5, so -2 reads as 0.0 and 99 as 5.0. NaN and
  // infinity count as zero; infinity is not clamped to five stars like 99.
  for (const Case& c : cases) {
    EXPECT_EQ(MineViewController::starImages(c.stat), c.stars) << c.stat;
    EXPECT_EQ(MineViewController::ratingText(c.stat), c.text) << c.stat;
  }
}

// The limit counts characters and not bytes. In UTF-8 each of these characters takes three bytes,
// so even 心内科 has nine, and a byte count would give it the fixed width too.
TEST(MineHeader, ALongDepartmentGetsAFixedWidth) {
  EXPECT_EQ(MineViewController::departmentWidth("心血管内科学系分"), 100) << "8 characters";
  EXPECT_LT(MineViewController::departmentWidth("心血管内科学系"), 100) << "7 characters: its own width";
  EXPECT_GT(MineViewController::departmentWidth("心血管内科学系"), MineViewController::departmentWidth("心内科"));
}

// Opens the menu for a chosen identity against a fake server. A test signs in first, if it needs a
// user, and then calls open(), since the controller reads the stored record when it appears.
class MineMenuTest : public ProfileFixture {
 protected:
  std::shared_ptr<MineViewController> mine;

  // Both requests of the screen get a successful reply by default. A test that needs another reply
  // registers the same route again before open().
  MineMenuTest() {
    server.on("club/doctorApp.interface.php?command=info",
              FakeReply::json({{"code", 0}, {"data", {{"realname", "王医生"}, {"hospital", "北京协和医院"}}}}));
    server.on("club/qdApp.interface.php?command=qdInfo",
              FakeReply::json({{"code", 0}, {"data", {{"point", "350"}, {"score", "5"}, {"score_new", "5"}}}}));
  }

  // The three identity fields together select the menu: (1, "1", "1") stands for code 20 and (1,
  // "2", "1") for code 30. `h_num` and `stat` feed the rating strip with its count and score.
  static void signInAs(int isdoctor, const char* isjob, const char* approveid, int dati = 1, double stat = 4.5) {
    signIn({{"isdoctor", isdoctor}, {"isjob", isjob}, {"approveid", approveid}, {"subjectName", "心内科"},
            {"h_num", "12"}, {"stat", stat}, {"xiaozhan", {{"dati", dati}}}});
  }

  void open() {
    mine = AllocDeallocViewController::create<MineViewController>();
    push(mine);
    harness.advance(0.5);
  }

  // Takes the menu and whatever was opened above it off the stack, so that the next case of a loop
  // starts with a new controller and its own sign-in.
  void closeAll() {
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }

  // Looks through the sections in order and returns the first cell with this title, or null if
  // there is none. Each row is scrolled to the middle before its cell is asked for, so a cell that
  // is found is on the screen and can be tapped.
  std::shared_ptr<IconCell> cellTitled(const std::string& title) {
    auto table = tableOf(mine);
    for (int section = 0; section < table->numberOfSections(); ++section)
      for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
        const auto path = ui::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Middle, false);
        if (auto cell = std::dynamic_pointer_cast<IconCell>(table->cellForRowAtIndexPath(path));
            cell && cell->title()->text() == title)
          return cell;
      }
    return nullptr;
  }

  // Callers take the difference of two counts, because the analytics object is shared and keeps
  // the events of earlier cases.
  static long count(const std::vector<std::string>& events, const std::string& name) {
    return std::count(events.begin(), events.end(), name);
  }
};

TEST_F(MineMenuTest, EachRowOpensItsScreenWithItsTitleAndEvent) {
  struct Case {
    int isdoctor;
    const char* isjob;
    const char* approveid;
    const char* row;
    // The lambdas capture nothing and therefore convert to plain function pointers; each one tells
    // whether the screen on top has the expected class.
    bool (*opened)(const std::shared_ptr<ui::ViewController>&);
    const char* title;
    const char* event;  // nullptr: none counted
  };
  // One title can lead to different screens: 我的钱包 opens MyWalletController with isjob "1" and
  // ExpertWalletViewController with "2". The events depend on the identity as well: for isdoctor
  // 14 the points row is counted, but the collection, download, circle and settings rows are not.
  const Case cases[] = {
      {1, "1", "1", "我的小站", [](auto c) { return bool(std::dynamic_pointer_cast<StationViewController>(c)); }, "我的小站", "mystation"},
      {1, "1", "1", "我的钱包", [](auto c) { return bool(std::dynamic_pointer_cast<MyWalletController>(c)); }, "我的钱包", "mywallet"},
      {1, "2", "1", "我的钱包", [](auto c) { return bool(std::dynamic_pointer_cast<ExpertWalletViewController>(c)); }, "我的钱包", "mywallet"},
      {1, "1", "1", "我的积分", [](auto c) { return bool(std::dynamic_pointer_cast<MySourceController>(c)); }, "我的积分", "myscore"},
      {14, "0", "0", "我的积分", [](auto c) { return bool(std::dynamic_pointer_cast<MySourceController>(c)); }, "我的积分", "myscore"},
      {1, "1", "1", "我的收藏", [](auto c) { return bool(std::dynamic_pointer_cast<MyCollectController>(c)); }, "我的收藏", "mycollect"},
      {14, "0", "0", "我的收藏", [](auto c) { return bool(std::dynamic_pointer_cast<MyCollectController>(c)); }, "我的收藏", nullptr},
      {1, "1", "1", "我的下载", [](auto c) { return bool(std::dynamic_pointer_cast<MyLoadController>(c)); }, "我的下载", "mydownload"},
      {14, "0", "0", "我的下载", [](auto c) { return bool(std::dynamic_pointer_cast<MyLoadController>(c)); }, "我的下载", nullptr},
      {0, "0", "0", "我的医圈", [](auto c) { return bool(std::dynamic_pointer_cast<MySelffViewController>(c)); }, "我的医圈", "myDoctorCircle"},
      {14, "0", "0", "我的医圈", [](auto c) { return bool(std::dynamic_pointer_cast<MySelffViewController>(c)); }, "我的医圈", nullptr},
      {1, "1", "1", "邀请发钱啦!", [](auto c) { return bool(std::dynamic_pointer_cast<SendMoneyController>(c)); }, "邀请发钱啦!", "InviteMoney"},
      {1, "1", "1", "设置", [](auto c) { return bool(std::dynamic_pointer_cast<SettingViewController>(c)); }, "设置", "set"},
      {0, "0", "0", "设置", [](auto c) { return bool(std::dynamic_pointer_cast<SettingViewController>(c)); }, "设置", "set"},
      {1, "2", "1", "设置", [](auto c) { return bool(std::dynamic_pointer_cast<SettingViewController>(c)); }, "设置", nullptr},
      {14, "0", "0", "设置", [](auto c) { return bool(std::dynamic_pointer_cast<SettingViewController>(c)); }, "设置", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.isdoctor) + "/" + c.isjob + "/" + c.approveid);
    signInAs(c.isdoctor, c.isjob, c.approveid);
    open();
    auto cell = cellTitled(c.row);
    ASSERT_TRUE(cell);
    const auto before = services::Analytics::shared()->events();
    ASSERT_TRUE(harness.tap(cell)) << harness.lastError();
    harness.advance(1);
    ASSERT_TRUE(c.opened(top()));
    EXPECT_EQ(top()->title(), c.title);
    const auto after = services::Analytics::shared()->events();
    // Goes through all the event names and not just the expected one, so a tap that counts a
    // second or a different event fails too.
    for (const char* name : {"mystation", "mywallet", "myscore", "mycollect", "mydownload", "myDoctorCircle",
                             "InviteMoney", "set"})
      EXPECT_EQ(count(after, name) - count(before, name), c.event && std::string(c.event) == name ? 1 : 0) << name;
    closeAll();
  }
}

TEST_F(MineMenuTest, TheInvitationRowCarriesTheHotMarker) {
  signInAs(1, "1", "1");
  open();
  EXPECT_FALSE(cellTitled("邀请发钱啦!")->hotIconImageView()->isHidden());
  for (const char* row : {"我的小站", "我的钱包", "设置"}) EXPECT_TRUE(cellTitled(row)->hotIconImageView()->isHidden()) << row;
  // The picture's name is compared with its extension, so for this row ".png" is part of the name.
  EXPECT_EQ(cellTitled("我的医圈")->icon()->image()->name(), "我的医圈.png");
}

TEST_F(MineMenuTest, AVisitorsRowsAndHeaderOpenNothing) {
  // Nobody is signed in here, and the visitor still gets the four sections of code 0.
  open();
  ASSERT_EQ(tableOf(mine)->numberOfSections(), 4);
  for (const char* row : {"我的小站", "我的钱包", "我的收藏", "我的下载", "邀请发钱啦!", "设置"}) {
    ASSERT_TRUE(harness.tap(cellTitled(row))) << row;
    EXPECT_EQ(hudText(), "请先登录") << row;
    // Lets the message go before the next tap, so that the text read for the next row is that
    // row's own.
    harness.advance(1);
    EXPECT_EQ(top(), mine) << row;
  }
  ASSERT_TRUE(harness.tap("登录后，完善您的个人信息")) << "the header";
  EXPECT_EQ(hudText(), "请先登录");
  harness.advance(1);
  EXPECT_EQ(top(), mine);
}

TEST_F(MineMenuTest, TheStripsStandByTheIdentity) {
  struct Case {
    int isdoctor;
    const char* isjob;
    const char* approveid;
    bool tip;
    bool strip;
  };
  const Case cases[] = {
      {1, "1", "1", false, true},    // 20: rating strip, no tip
      {0, "0", "0", true, false},    // 21: tip only
      {1, "2", "1", false, false},   // 30: neither
      {14, "0", "0", true, false},   // a student: tip only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.isdoctor) + "/" + c.isjob);
    signInAs(c.isdoctor, c.isjob, c.approveid);
    open();
    harness.advance(1);
    EXPECT_EQ(mine->isTipShow(), c.tip);
    EXPECT_EQ(bool(harness.findShowing("完成专业认证，开通更多服务")), c.tip);
    EXPECT_EQ(bool(harness.findShowing("综合评分")), c.strip);
    auto header = harness.find("个人信息");
    ASSERT_TRUE(header);
    // The tip pushes the header down by 24. The table follows directly below the header, or
    // kCommentHeight further down when the rating strip stands between them.
    EXPECT_EQ(header->frame().origin.y, c.tip ? 24 : 0);
    const double tableTop = tableOf(mine)->frame().origin.y;
    EXPECT_EQ(tableTop, header->frame().maxY() + (c.strip ? MineViewController::kCommentHeight : 0));
    EXPECT_TRUE(mine->isAnimation());
    closeAll();
  }
}

TEST_F(MineMenuTest, TheRatingStripShowsCountTextAndStars) {
  signInAs(1, "1", "1", 1, 3.5);
  open();
  ASSERT_TRUE(harness.findShowing("12"));
  auto rating = std::dynamic_pointer_cast<ui::Label>(harness.findShowing("3.5分"));
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->font().name, "Helvetica-Bold");
  std::vector<std::string> stars;
  // The stars have no text to search for, so they are recognised by their 12 × 12 frames.
  for (const auto& view : ui::automation::frontToBack())
    if (auto star = std::dynamic_pointer_cast<ui::ImageView>(view); star && star->frame().size == ui::Size{12, 12})
      stars.push_back(star->image()->name());
  // The views come in stacking order, which need not be the order from left to right, so the names
  // are sorted and just their numbers are checked: three full, one half, one empty.
  std::sort(stars.begin(), stars.end());
  EXPECT_EQ(stars, (std::vector<std::string>{"orange_star", "orange_star", "orange_star", "orange_white_star", "white_star"}));
}

TEST_F(MineMenuTest, ANewAvatarFromTheProfileIsKept) {
  signInAs(1, "1", "1");
  open();
  ASSERT_TRUE(harness.tap("个人信息"));
  harness.advance(1);
  auto profile = std::dynamic_pointer_cast<ProfileViewController>(top());
  ASSERT_TRUE(profile);
  EXPECT_FALSE(profile->iconChange());
  ASSERT_TRUE(profile->resumeBlock());
  auto chosen = ui::Image::named("my_station");
  profile->resumeBlock()(chosen);
  navigation->popViewControllerAnimated(false);
  harness.advance(1);
  EXPECT_TRUE(mine->iconChange());
  bool shown = false;
  for (const auto& view : ui::automation::frontToBack())
    if (auto avatar = std::dynamic_pointer_cast<ui::ImageView>(view); avatar && avatar->frame().size == ui::Size{70, 70})
      shown = avatar->image() == chosen;
  EXPECT_TRUE(shown) << "the next appearance keeps the new avatar";
  ASSERT_TRUE(harness.tap("个人信息"));
  harness.advance(1);
  auto again = std::dynamic_pointer_cast<ProfileViewController>(top());
  ASSERT_TRUE(again);
  // The remembered change is passed on to a profile screen opened later, whereas the first one
  // started with it unset.
  EXPECT_TRUE(again->iconChange());
}

TEST_F(MineMenuTest, TheProfileRequestIsFollowedByOneSignInRequest) {
  signInAs(1, "1", "1");
  open();
  ASSERT_TRUE(waitForRequests("club/qdApp.interface.php?command=qdInfo", 1));
  // Gives a repeated request time to arrive before both routes are counted.
  harness.advance(1);
  ASSERT_EQ(server.requestsTo("club/doctorApp.interface.php?command=info").size(), 1u);
  const auto infos = server.requestsTo("club/qdApp.interface.php?command=qdInfo");
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].method, "POST");
  EXPECT_EQ(infos[0].param("uid"), kPid);
  // The signature is the MD5 of the user id followed directly by the API key, so changing the
  // order of the two parts breaks it.
  EXPECT_EQ(infos[0].param("sign"), Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey()));
  EXPECT_EQ(PersonalInfo::personalInfo().realname, "王医生");
}

TEST_F(MineMenuTest, AProfileDataThatIsNoObjectStoresNothing) {
  signInAs(1, "1", "1");
  // Replaces the fixture's reply: the code reports success, but `data` is a text where an object
  // belongs.
  server.on("club/doctorApp.interface.php?command=info", FakeReply::json({{"code", 0}, {"data", "王医生"}}));
  open();
  // The sign-in request follows the profile request, so waiting for it makes sure the odd reply
  // has been dealt with before the record is read.
  ASSERT_TRUE(waitForRequests("club/qdApp.interface.php?command=qdInfo", 1));
  harness.advance(1);
  EXPECT_EQ(PersonalInfo::personalInfo().realname, "");
  EXPECT_TRUE(harness.findShowing("点击完善您的个人信息"));
}

}  // namespace
}  // namespace mine_test
