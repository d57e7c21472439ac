// The station page: its request and sign, the header from the stored record, the sections of
// the reply, the service rows, the heights, the drawer, the name-card share and the failures;
// and the honours page behind the drawer.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "Mine/MineApi.h"
#include "Mine/OtherStationCell.h"
#include "Mine/OtherStationController.h"
#include "Mine/StationCell.h"
#include "Mine/StationModel.h"
#include "Mine/StationViewController.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/NSStringExtension.h"
#include "services/Share.h"
#include "ui/ActionSheet.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kStationRoute = "club/doctorApp.interface.php?command=getInfo";

// The second argument is the open flag as text, where "0" closes the service. The price is the
// same for every service, as no test here depends on it.
base::Value service(const char* title, const char* open, const char* number) {
  return {{"title", title}, {"isclicl", open}, {"price", "0"}, {"number", number}};
}

// The third service is closed, so the list holds both kinds of row.
base::Value fourServices() {
  return base::Value::array({service("免费咨询", "1", "128"), service("预约加号", "1", "36"), service("电话医生", "0", "9"),
                             service("家庭医生", "1", "12")});
}

base::Value review(double score, const char* text) {
  return {{"g_uid", "139"}, {"g_cons", text}, {"g_stat", score}, {"g_date", "2026-12-10"}, {"g_uname", "张"}};
}

class StationTest : public ProfileFixture {
 protected:
  std::shared_ptr<StationViewController> station;

  StationTest() { signIn(doctor()); }

  // A complete record, in which the given fields replace their defaults. A test names just the
  // field it is about.
  static base::Value doctor(const base::Value& fields = base::Value::object()) {
    base::Value record = {{"isdoctor", 1},      {"isjob", "1"},           {"realname", "王示例"},
                          {"job", "主治医师"},  {"subjectName", "心内科"}, {"hospital", "第一医院"},
                          {"h_num", "12"},      {"stat", 4.5}};
    record.update(fields);
    return record;
  }

  void answer(const base::Value& data) { server.on(kStationRoute, FakeReply::json({{"code", 0}, {"data", data}})); }

  // Returns when the reply, good or bad, has been handled: the request has arrived, none is
  // running, and the queued callbacks have run. Tests can look at the table straight away.
  void open() {
    station = AllocDeallocViewController::create<StationViewController>();
    station->setTitle("我的小站");
    push(station);
    ASSERT_TRUE(waitForRequests(kStationRoute, 1));
    ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }

  std::shared_ptr<ui::TableView> table() { return tableOf(station); }
  // Names of the pictures directly inside the view, in subview order. Image views without a
  // picture are skipped, and nested views are not searched.
  std::vector<std::string> pictures(const std::shared_ptr<ui::View>& view) {
    std::vector<std::string> names;
    for (const auto& sub : view->subviews())
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(sub); image && image->image())
        names.push_back(image->image()->name());
    return names;
  }
};

TEST_F(StationTest, SendsTheSignedRequestAndShowsTheThreeSections) {
  answer({{"synopsis", "擅长高血压"}, {"clinic", fourServices()}, {"grade", base::Value::array({review(5, "好")})}});
  open();
  const auto request = server.requestsTo(kStationRoute).at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.param("userid"), kPid);
  // The same rule as for the daily sign-in: the MD5 of the user id with the key appended.
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey()));
  // Section 1 holds the services and section 2 the reviews.
  ASSERT_EQ(table()->numberOfSections(), 3);
  EXPECT_EQ(table()->numberOfRowsInSection(1), 4);
  EXPECT_TRUE(harness.shows("用户评价"));
  // 128 is the number of the first service, 139 the g_uid of the review, and its score of 5 is
  // shown with one decimal.
  EXPECT_TRUE(harness.shows("已帮助128名患者"));
  EXPECT_TRUE(harness.shows("专业医生免费提供在线咨询服务"));
  EXPECT_TRUE(harness.shows("会员：139"));
  EXPECT_TRUE(harness.shows("5.0分"));
}

TEST_F(StationTest, NoReviewsGiveTwoSectionsAndMissingListsAreEmpty) {
  // A service list that is a string gives a section without rows, whereas an empty review list
  // takes its whole section away, title included.
  answer({{"synopsis", "简介"}, {"clinic", "none"}, {"grade", base::Value::array()}});
  open();
  EXPECT_EQ(table()->numberOfSections(), 2);
  EXPECT_EQ(table()->numberOfRowsInSection(1), 0);
  EXPECT_FALSE(harness.shows("用户评价"));
}

TEST_F(StationTest, TheServiceRowsFollowTheOpenFlagTheTitleAndTheirPlace) {
  struct Case {
    const char* open;
    bool disabled;
  };
  // The flag is compared as text: "0" alone closes a service. "00" would be zero as a number, yet
  // it stays open, and so does an empty flag.
  for (const Case& c : {Case{"0", true}, Case{"00", false}, Case{"1", false}, Case{"", false}}) {
    StationCell cell(StationCell::Layout::Station);
    StationModel model{"免费咨询", c.open, "0", "128", "fee_consult"};
    cell.setStationModel(model);
    EXPECT_EQ(cell.icon()->image()->name(), c.disabled ? "fee_consult_disable" : "fee_consult") << c.open;
    EXPECT_EQ(cell.countLabel()->isHidden(), c.disabled) << c.open;
    // The text is filled in for a closed service too; it is the hidden label that keeps it from
    // view.
    EXPECT_EQ(cell.countLabel()->text(), "已帮助128名患者");
  }
  StationCell unknown(StationCell::Layout::Station);
  // The wording is chosen by title. A title without wording leaves both labels empty, even though
  // the count is 5.
  unknown.setStationModel({"义诊", "1", "0", "5", "date_add"});
  EXPECT_EQ(unknown.countLabel()->text(), "");
  EXPECT_EQ(unknown.detailLabel()->text(), "");

  base::Value five = fourServices();
  five.push_back(service("特需门诊", "1", "3"));
  answer({{"synopsis", ""}, {"clinic", five}});
  open();
  ASSERT_EQ(table()->numberOfRowsInSection(1), 5);
  // Section 1, row 4. The icons on the page are given out by place, so a fifth service has none,
  // but its row must still be built.
  auto fifth = std::dynamic_pointer_cast<StationCell>(table()->cellForRowAtIndexPath({1, 4}));
  ASSERT_TRUE(fifth);
  EXPECT_FALSE(fifth->icon()->image()) << "no icon past the four";
}

TEST_F(StationTest, TheHeaderShowsStarsScoreAndPatientCount) {
  struct Case {
    double stat;
    const char* score;
    std::vector<std::string> stars;
  };
  // Whole points give full stars and a remaining half gives the half star: 3.5 is three full, one
  // half and one white. There are five pictures at any score.
  const std::vector<Case> cases = {
      {0, "0.0分", {"white_star", "white_star", "white_star", "white_star", "white_star"}},
      {3.5, "3.5分", {"orange_star", "orange_star", "orange_star", "orange_white_star", "white_star"}},
      {4.0, "4.0分", {"orange_star", "orange_star", "orange_star", "orange_star", "white_star"}}};
  for (const auto& c : cases) {
    auto stars = ui::View::create();
    StationCell::addStars(*stars, c.stat, 16, 14, "orange_white_star", "white_star");
    EXPECT_EQ(pictures(stars), c.stars) << c.stat;
  }
  // A reused row's stars are replaced: the same view filled again holds the new five alone.
  auto reused = ui::View::create();
  // Two rounds also cover the step from 4.0 back to 0, where left-over orange stars would show.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases) {
      StationCell::addStars(*reused, c.stat, 16, 14, "orange_white_star", "white_star");
      EXPECT_EQ(pictures(reused), c.stars) << "filled again for " << c.stat;
    }
  // A patient count that is empty or no number is shown as 0, like a real zero.
  for (const char* count : {"", "0", "abc"}) {
    // The header reads the stored record, so the record is changed before the page opens. This
    // test sets no station reply, which shows that the header does not need one.
    signIn(doctor({{"h_num", count}, {"stat", 3.5}}));
    open();
    EXPECT_TRUE(labelOf(station, "3.5分")) << count;
    ASSERT_TRUE(labelOf(station, "患者数"));
    EXPECT_TRUE(labelOf(station, "0")) << "patients for " << count;
    navigation->popViewControllerAnimated(false);
  }
}

TEST_F(StationTest, EmptyFieldsShowNotFilledAndTheWidthsAreMeasuredOnIt) {
  signIn(doctor({{"hospital", ""}, {"subjectName", ""}}));
  answer({{"synopsis", ""}});
  open();
  auto office = labelOf(station, "未填写");
  ASSERT_TRUE(office);
  // The expected width is measured on the placeholder, in the font and limits assumed for the
  // label, and not on the empty field, whose width would let the two labels collide.
  const double width = NSStringExtension::heightForString("未填写", {ui::Screen::main().bounds().size.width, 999},
                                                          ui::Font::systemFont(13))
                           .width();
  EXPECT_DOUBLE_EQ(office->frame().width(), width);
  std::shared_ptr<ui::Label> hospital;
  // Both labels carry the same text, so the second is found as a sibling of the first that is not
  // the first itself.
  for (const auto& view : office->superview()->subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label != office && label->text() == "未填写")
      hospital = label;
  ASSERT_TRUE(hospital);
  // The hospital starts 20 points after the end of the department, so its place depends on the
  // measured width.
  EXPECT_DOUBLE_EQ(hospital->frame().x(), office->frame().x() + width + 20);
}

TEST_F(StationTest, AnExpertHasNoBottomBar) {
  // isjob "2" takes the bar with the patient count away; the default record below, with "1",
  // brings it back.
  signIn(doctor({{"isjob", "2"}}));
  answer({{"synopsis", ""}});
  open();
  EXPECT_FALSE(labelOf(station, "患者数"));
  signIn(doctor());
  open();
  EXPECT_TRUE(labelOf(station, "患者数"));
}

TEST_F(StationTest, HeightsFollowTheScreenAndTheSystem) {
  // The width is the screen less its margins: 320 - 32 = 288 on system 9.0, 320 - 16 = 304 on 7.1,
  // and 375 - 26 = 349 on the wider screen.
  EXPECT_DOUBLE_EQ(StationCell::commandTextWidth(320, 9.0), 288);
  EXPECT_DOUBLE_EQ(StationCell::commandTextWidth(320, 7.1), 304);
  EXPECT_DOUBLE_EQ(StationCell::commandTextWidth(375, 9.0), 349);
  const std::string text = "擅长高血压、冠心病的诊治，从事心血管内科临床工作十余年，长期坚持门诊。";
  const double narrow = StationCell::getSpecialHeightForCell(text, 320);
  const double middle = StationCell::getSpecialHeightForCell(text, 375);
  const double wide = StationCell::getSpecialHeightForCell(text, 414);
  EXPECT_GT(narrow, 12.5);
  // A narrower screen can break the text into more lines but never fewer, so its height is at
  // least that of the middle one. Equality is allowed, as both may need the same number.
  EXPECT_GE(narrow, middle);
  // An empty text leaves the fixed part of the height: 19.5 at a width of 414 and 12.5 at 375. The
  // wide result is therefore compared with its own base and not with the narrow one.
  EXPECT_DOUBLE_EQ(StationCell::getSpecialHeightForCell("", 414), 19.5);
  EXPECT_DOUBLE_EQ(StationCell::getSpecialHeightForCell("", 375), 12.5);
  EXPECT_GT(wide, 19.5);
  EXPECT_DOUBLE_EQ(StationCell::getCommandHeightForCell("", 320, 9.0), 65);
}

TEST_F(StationTest, TheVersionTableTakesItsColumn) {
  using Layout = StationCell::Layout;
  // An empty table means that the layout keeps its normal positions on that system.
  EXPECT_TRUE(StationCell::versionCorrections(Layout::Station, 9.0).empty());
  EXPECT_EQ(StationCell::versionCorrections(Layout::Skill, 9.0), (std::map<std::string, double>{{"lbSpecX", 8}}));
  // 9.3 falls into the same column as 9.0: the whole of version 9 is treated alike.
  EXPECT_EQ(StationCell::versionCorrections(Layout::Command, 9.3),
            (std::map<std::string, double>{{"lbContentX", 8}, {"lbDateX", 0}, {"starViewX", 0}}));
  EXPECT_EQ(StationCell::versionCorrections(Layout::Station, 7.1),
            (std::map<std::string, double>{{"lbBuyCountX", 133}, {"lbTitleX", 66}, {"lbDetilX", 66}}));
  EXPECT_EQ(StationCell::versionCorrections(Layout::Skill, 7.1), (std::map<std::string, double>{{"lbSpecialX", 16}}));
  // Version 8 has a value of its own, 119 against 133 on 7.1. With at(), a missing key throws and
  // fails the test instead of passing as 0.
  EXPECT_EQ(StationCell::versionCorrections(Layout::Station, 8.4).at("lbBuyCountX"), 119);
  EXPECT_TRUE(StationCell::versionCorrections(Layout::Command, 8.1).empty());
}

TEST_F(StationTest, TheFourShareTextsAndTheLink) {
  // The spacing is part of the expected text: two spaces after the hospital when a department
  // follows, one when the link follows directly, and two after the department. Empty fields lose
  // their caption as well.
  EXPECT_EQ(StationViewController::shareText("一院", "内科", "L"), "医院：一院  科室：内科  L");
  EXPECT_EQ(StationViewController::shareText("一院", "", "L"), "医院：一院 L");
  EXPECT_EQ(StationViewController::shareText("", "内科", "L"), "科室：内科  L");
  EXPECT_EQ(StationViewController::shareText("", "", "L"), "L");
  // The id stands in the link as digits and enters the sign through kPid, so both must name the
  // same user.
  std::string link = server.baseURL();
  link += "club/doctorApp.interface.php?command=getInfo&template=1&userid=10086&sign=";
  link += Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey());
  EXPECT_EQ(MineApi::nameCardLink(), link);
}

TEST_F(StationTest, TheDrawerOpensClosesAndSharesTheCard) {
  answer({{"synopsis", ""}});
  open();
  auto bar = saveButtonOf(station);
  ASSERT_TRUE(bar);
  // The same button opens and closes the drawer, and the half second after each touch lets the
  // movement end before the state is read.
  ASSERT_TRUE(harness.tap(bar));
  harness.advance(0.5);
  EXPECT_TRUE(station->isDrawerOpen());
  ASSERT_TRUE(harness.tap(bar));
  harness.advance(0.5);
  EXPECT_FALSE(station->isDrawerOpen());
  ASSERT_TRUE(harness.tap(bar));
  harness.advance(0.5);
  // The cover is the last subview and so lies on top of the page, where it receives the touch.
  ASSERT_TRUE(harness.tap(station->view()->subviews().back())) << harness.lastError();
  harness.advance(0.5);
  EXPECT_FALSE(station->isDrawerOpen()) << "a tap on the cover closes it";
  ASSERT_TRUE(harness.tap(bar));
  harness.advance(0.5);

  // Set before the share sheet is opened, so that the entry pressed below can be offered.
  services::Share::shared()->setApplicationInstalled(services::Share::kWechatApp, true);
  ASSERT_TRUE(harness.tap("分享名片")) << harness.lastError();
  harness.advance(0.5);
  ASSERT_FALSE(harness.sheets().empty());
  // Title and link are already set while the sheet is open, before a target is chosen.
  const auto target = services::Share::shared()->targetData(services::Share::kWechatSession);
  EXPECT_EQ(target.title, "王示例的Calyra名片");
  EXPECT_EQ(target.url, MineApi::nameCardLink());
  ASSERT_TRUE(harness.pressAlertButton("微信好友")) << harness.lastError();
  harness.advance(1);
  ASSERT_FALSE(services::Share::shared()->posts().empty());
  // The record has both hospital and department, so this is the first of the four share texts,
  // with the signed link at its end.
  EXPECT_EQ(services::Share::shared()->posts().back().content.text, "医院：第一医院  科室：心内科  " + MineApi::nameCardLink());

  // Sharing leaves the drawer open, and that gives the back button something to close before the
  // page goes.
  EXPECT_TRUE(station->isDrawerOpen());
  ASSERT_TRUE(harness.tap(backButtonOf(station)));
  harness.advance(1);
  EXPECT_FALSE(station->isDrawerOpen());
  EXPECT_NE(top(), station) << "back closes the drawer, then pops";
}

TEST_F(StationTest, TheDrawerOpensTheHonoursPage) {
  answer({{"synopsis", ""}});
  open();
  ASSERT_TRUE(harness.tap(saveButtonOf(station)));
  harness.advance(0.5);
  ASSERT_TRUE(harness.tap("小站资料")) << harness.lastError();
  harness.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<OtherStationController>(top()));
}

TEST_F(StationTest, FailuresSayWhyAndLeaveNoSections) {
  // Three ways to fail: a refusing code, a success whose data is no object, and an HTTP error. The
  // first two share one message; the third names the network.
  server.on(kStationRoute, FakeReply::json({{"code", 1}, {"msg", "x"}}));
  open();
  EXPECT_TRUE(settle([&] { return hudText() == "对不起，获取失败！"; }));
  EXPECT_EQ(table()->numberOfSections(), 0);
  // The next case expects the same message, so time passes before it is provoked again.
  harness.advance(1);
  server.on(kStationRoute, FakeReply::json({{"code", 0}, {"data", "none"}}));
  open();
  EXPECT_TRUE(settle([&] { return hudText() == "对不起，获取失败！"; })) << "a success without data";
  EXPECT_EQ(table()->numberOfSections(), 0);
  harness.advance(1);
  server.on(kStationRoute, FakeReply::text("", "text/html", 500));
  open();
  EXPECT_TRUE(settle([&] { return hudText() == "对不起，网络原因，获取失败！"; }));
}

TEST_F(StationTest, BadRepliesShowEmptySections) {
  // 1 << 20 is 1048576 characters: a very long introduction must not keep the page from being laid
  // out.
  std::string longText(1 << 20, 'a');
  // An object in place of the service list gives no rows. Of the two reviews the bare string is
  // dropped and the other is kept, so section 2 has one row.
  answer({{"synopsis", longText},
          {"clinic", base::Value::object()},
          {"grade", base::Value::array({"x", {{"g_stat", "abc"}, {"g_cons", "c"}}})}});
  open();
  ASSERT_EQ(table()->numberOfSections(), 3);
  EXPECT_EQ(table()->numberOfRowsInSection(1), 0);
  EXPECT_EQ(table()->numberOfRowsInSection(2), 1);
  // Asked from the controller directly, so the row need not be scrolled into view.
  auto cell = station->cellForRowAtIndexPath(*table(), {2, 0});
  ASSERT_TRUE(cell);
  std::vector<std::string> texts;
  for (const auto& view : cell->contentView()->subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) texts.push_back(label->text());
  // A score that is no number is shown as zero, in the usual form with one decimal.
  EXPECT_THAT(texts, testing::Contains("0.0分"));
}

class OtherStationTest : public ProfileFixture {};

TEST_F(OtherStationTest, FourHonourSectionsAndSixSquaresInsideTheirRow) {
  auto page = AllocDeallocViewController::create<OtherStationController>();
  push(page);
  auto table = tableOf(page);
  ASSERT_EQ(table->numberOfSections(), 4);
  for (int section = 0; section < 4; ++section) {
    auto header = page->viewForHeaderInSection(*table, section);
    auto label = firstIn<ui::Label>(header);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "荣誉");
  }
  auto cell = std::dynamic_pointer_cast<OtherStationCell>(page->cellForRowAtIndexPath(*table, {3, 0}));
  ASSERT_TRUE(cell);
  // The height the table would give the row; the squares have to fit into it, or they would reach
  // into the next section.
  const double height = *page->heightForRowAtIndexPath(*table, {3, 0});
  const auto squares = cell->containerView()->subviews();
  ASSERT_EQ(squares.size(), 6u);
  const double width = ui::Screen::main().bounds().size.width;
  for (const auto& square : squares) {
    const ui::Rect frame = square->frame();
    EXPECT_GE(frame.x(), 0);
    EXPECT_LE(frame.x() + frame.width(), width);
    EXPECT_LE(frame.y() + frame.height(), height);
  }
  // From the right edge of the first square to the left edge of the second, so the gap itself is
  // 16.
  EXPECT_DOUBLE_EQ(squares[1]->frame().x() - squares[0]->frame().x() - squares[0]->frame().width(), 16);
  // A reused cell is filled more than once, and without the replacement this would give 12
  // squares.
  cell->initContainerView();
  EXPECT_EQ(cell->containerView()->subviews().size(), 6u) << "filled again, the squares are replaced";
}

TEST_F(OtherStationTest, TheSquaresSideFollowsTheScreen) {
  // Three squares share the width with four gaps of 16: (320 - 64) / 3 = 85.33 and (375 - 64) / 3
  // = 103.67. The tolerance covers the rounding to two decimals.
  for (auto [width, side] : {std::pair{320.0, 85.33}, std::pair{375.0, 103.67}}) {
    ui::Screen::main().setSize({width, 568});
    EXPECT_NEAR(OtherStationCell::squareSide(), side, 0.005) << width;
  }
  // The screen is shared by the whole program, so its size is put back for later tests. The check
  // in the loop does not end the test, so this line is reached even after a mismatch.
  ui::Screen::main().reset();
}

}  // namespace
}  // namespace mine_test
