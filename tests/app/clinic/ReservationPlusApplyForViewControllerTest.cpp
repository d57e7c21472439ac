// The appointment-slot application: the half-days in grid order, the settings it refuses to
// send without, the request, what an accepted, refused or doubled submission does, the
// single-choice lists and the apply button's place.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/ReservationPlusApplyForViewController.h"
#include "Clinic/ReservationPlusTimeCollectionViewCell.h"
#include "Clinic/ReservationPlusTimeViewController.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "Clinic/SureReservationViewController.h"
#include "ClinicFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// The tests fill in the application through the pages its rows open, press the apply button, and
// check the request, the alert and the page that follows. Each of those pages gives its value to
// the form through its save button, and the form sends nothing until the treatment range,
// half-days, ticket way, visit requirement and confirmation are there. A second fixture tests the
// single-choice list by itself, where an option is known by its position counted from 1. open()
// has to run before the other helpers, as they act on the page on top.
constexpr const char* kSubscribeRoute = "club/yuyueApp.interface.php?command=subscribe";
constexpr const char* kPhone = "13800000001";

class ApplicationTest : public ClinicScreenTest {
 protected:
  // A page between the root and the form. It shows where the back arrow leads once the application
  // has been accepted.
  std::shared_ptr<ui::ViewController> second = ui::ViewController::create();
  std::shared_ptr<ReservationPlusApplyForViewController> screen;

  ApplicationTest() {
    base::Value record = identity(20);
    // The phone number is saved with the doctor's record before a form opens, and the request must
    // carry it as movephone though no row asks for it.
    record["phone"] = kPhone;
    EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
    server.on(kSubscribeRoute, FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  }

  void open() {
    push(second);
    screen = AllocDeallocViewController::create<ReservationPlusApplyForViewController>();
    push(screen);
  }
  void tapAndSettle(const std::string& target) {
    // An ASSERT in a helper ends only the helper, so the caller goes on; the message names the
    // target to make the first failure easy to find.
    ASSERT_TRUE(harness.tap(target)) << target << ": " << harness.lastError();
    harness.advance(0.5);
  }
  void save() {
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    harness.advance(0.5);
  }
  // A text page: the row, the text, the save button.
  void enterText(const char* row, const std::string& text) {
    tapAndSettle(row);
    auto field = harness.find<PlaceholderTextView>();
    ASSERT_TRUE(field);
    field->setText(text);
    save();
  }
  // A tap toggles a half-day, so naming one that is already chosen clears it, and naming one twice
  // in a call leaves it as it was.
  void chooseHalfDays(const std::vector<std::string>& names) {
    tapAndSettle("可预约门诊时间");
    for (const auto& name : names) tapAndSettle(name);
    save();
  }
  void choose(const char* row, const char* option) {
    tapAndSettle(row);
    tapAndSettle(option);
    save();
  }
  // Every setting given: the visit requirement "2", the confirmation "1".
  void fillAll() {
    enterText("治疗范围", "高血压");
    chooseHalfDays({"星期一上午"});
    enterText("领取挂号单方式", "短信");
    choose("就诊要求", "复诊患者于新患者均可预约");
    choose("确认预约方式", "必须本人确认才能生效");
  }
  void apply() {
    tapAndSettle("申请开通");
    settle();
  }
};

TEST_F(ApplicationTest, HalfDaysGoOutInGridOrderAndASecondTapClearsOne) {
  open();
  chooseHalfDays({"星期日晚上", "星期一上午", "星期三晚上"});
  // The names were tapped with Sunday first, yet the text runs by day. Each entry is the weekday
  // and the period, and the evening is 3 here, not 4 as in the phone doctor's slots.
  EXPECT_EQ(ReservationPlusApplyForViewController::detail(*screen->dateArray()), "1_1,3_3,7_3");
  // The form reopens the grid with the earlier choices, so this single tap clears Wednesday
  // evening and leaves the other two.
  chooseHalfDays({"星期三晚上"});
  EXPECT_EQ(ReservationPlusApplyForViewController::detail(*screen->dateArray()), "1_1,7_3");
  // The grid shows the mark only on what is chosen.
  tapAndSettle("可预约门诊时间");
  auto grid = std::dynamic_pointer_cast<ReservationPlusTimeViewController>(top());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->title(), "门诊时间");
  std::vector<std::string> marked;
  // Wednesday evening was chosen and cleared, and Tuesday morning was never touched, so both must
  // stay unmarked. Names are collected in the order of this list.
  for (const std::string day : {"星期一上午", "星期三晚上", "星期日晚上", "星期二上午"}) {
    auto cell = std::dynamic_pointer_cast<ReservationPlusTimeCollectionViewCell>(harness.find(day));
    ASSERT_TRUE(cell) << day;
    if (!cell->stateImageView()->isHidden()) marked.push_back(day);
  }
  EXPECT_EQ(marked, (std::vector<std::string>{"星期一上午", "星期日晚上"}));
  // The back arrow keeps the choices as well.
  ASSERT_TRUE(harness.back());
  harness.advance(0.5);
  EXPECT_EQ(ReservationPlusApplyForViewController::detail(*screen->dateArray()), "1_1,7_3");
}

TEST_F(ApplicationTest, EachMissingSettingIsRefusedOnTheDevice) {
  // Every setting but the one the case leaves out, or gives as it names.
  struct Case {
    const char* missing;
    // The defaults describe a complete application, so a case names only what it takes away.
    // Designated initialisers must follow the order of these members.
    bool range = true;
    bool days = true;
    bool way = true;
    bool visit = true;
    bool confirm = true;
    std::string rangeText = "高血压";
    std::vector<std::string> halfDays = {"星期一上午"};
  };
  const Case cases[] = {
      {.missing = "nothing given", .range = false, .days = false, .way = false, .visit = false, .confirm = false},
      {.missing = "range", .range = false},
      {.missing = "range saved empty", .rangeText = ""},
      {.missing = "half-days chosen then cleared", .halfDays = {"星期一上午", "星期一上午"}},
      {.missing = "ticket way", .way = false},
      {.missing = "visit requirement", .visit = false},
      {.missing = "confirmation", .confirm = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    // A new form for each case, or settings given in an earlier one would fill the gap under test.
    navigation->popToRootViewControllerAnimated(false);
    open();
    if (c.range) enterText("治疗范围", c.rangeText);
    if (c.days) chooseHalfDays(c.halfDays);
    if (c.way) enterText("领取挂号单方式", "短信");
    if (c.visit) choose("就诊要求", "仅接收复诊患者预约");
    if (c.confirm) choose("确认预约方式", "必须本人确认才能生效");
    apply();
    EXPECT_EQ(takeAlert(), "提示 | 请完善您的设置！");
    EXPECT_EQ(top(), screen);
  }
  // Checked once after the loop: no case may have reached the server, so the refusal comes before
  // any request.
  EXPECT_TRUE(server.requestsTo(kSubscribeRoute).empty());
}

TEST_F(ApplicationTest, TheApplicationGoesOutAndLeadsToTheReviewPage) {
  open();
  fillAll();
  apply();
  const auto sent = server.requestsTo(kSubscribeRoute);
  ASSERT_EQ(sent.size(), 1u);
  const auto& request = sent[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.param("sign"), sign(kPid));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("movephone"), kPhone);
  // The option's position in its list goes out, not its text: the visit requirement chosen by
  // fillAll() is the second, the confirmation the first.
  EXPECT_EQ(request.param("treatlimit"), "2");
  EXPECT_EQ(request.param("istrue"), "1");
  EXPECT_EQ(request.param("plusline"), "短信");
  EXPECT_EQ(request.param("detail"), "1_1");
  EXPECT_EQ(request.param("plus_range"), "高血压");
  auto review = std::dynamic_pointer_cast<MyClinicIngViewController>(top());
  ASSERT_TRUE(review);
  EXPECT_EQ(review->from(), 1);
  EXPECT_EQ(takeAlert(), "");
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  // Back from the review page leads to the page below the form, so the form has left the stack and
  // the application cannot be sent again from it.
  EXPECT_EQ(top(), second);
}

TEST_F(ApplicationTest, ARefusedOrFailedApplicationKeepsEverySetting) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  // A refusal shows the server's text, and without one no alert appears. A reply without a code is
  // reported as bad data even though it has a message, and a server error as a connection problem.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 3}, {"msg", "资料有误"}}), "提示 | 资料有误"},
      {"refused without a message", FakeReply::json({{"code", 3}}), ""},
      {"no code", FakeReply::json({{"msg", "好"}}), "提示 | 服务器返回数据异常，请稍后重试"},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  // One form serves every case, so each later attempt also depends on the settings having survived
  // the failure before it.
  open();
  fillAll();
  std::size_t sentBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kSubscribeRoute, c.reply);
    apply();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(top(), screen);
    // Exactly one more request for each case: a failed application must free the button for
    // another try.
    EXPECT_EQ(server.requestsTo(kSubscribeRoute).size(), ++sentBefore);
    EXPECT_EQ(screen->treatmentRange(), "高血压");
    EXPECT_EQ(ReservationPlusApplyForViewController::detail(*screen->dateArray()), "1_1");
    EXPECT_EQ(screen->registrationWay(), "短信");
    EXPECT_EQ(screen->treatlimit(), "2");
    EXPECT_EQ(screen->istrue(), "1");
  }
}

TEST_F(ApplicationTest, ASecondTouchWhileTheApplicationIsOnItsWaySendsNothing) {
  open();
  fillAll();
  FakeReply slow = FakeReply::json({{"code", 0}});
  // The delayed reply leaves time for a second touch while the first request is unanswered.
  slow.delay = 0.5;
  server.on(kSubscribeRoute, slow);
  // Tapped directly, because tapAndSettle() would advance by the same half second and could let
  // the reply in first.
  ASSERT_TRUE(harness.tap("申请开通"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kSubscribeRoute).size() == 1; }));
  // The touch itself must succeed, so it is the form that drops it and not a button out of reach.
  ASSERT_TRUE(harness.tap("申请开通"));
  settle();
  EXPECT_EQ(server.requestsTo(kSubscribeRoute).size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<MyClinicIngViewController>(top()));
}

class OptionListTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<SureReservationViewController> list;
  std::optional<std::string> handedBack;

  void open(const std::string& type) {
    list = AllocDeallocViewController::create<SureReservationViewController>();
    list->setHeadTitle("就诊要求");
    // The order matters: a type of "1" marks the first text and "2" the second, and the same
    // number is handed back on saving.
    list->setDataSource({"仅接收复诊患者预约", "复诊患者于新患者均可预约"});
    list->setType(type);
    list->setBack([this](const std::string& value) { handedBack = value; });
    push(list);
  }
  // The options whose check mark shows.
  std::vector<std::string> marked() {
    std::vector<std::string> texts;
    for (const auto& cell : list->tableView()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<SureReservationTableViewCell>(cell);
          row && !row->selectedImageView()->isHidden())
        texts.push_back(row->contentLabel()->text());
    return texts;
  }
};

TEST_F(OptionListTest, TheTypeMarksItsRowAndTheSaveButtonHandsTheChoiceBack) {
  // An empty type, a text that is no number and a position past the end mark nothing, and none of
  // them may fail.
  const std::pair<const char*, std::vector<std::string>> marks[] = {
      {"", {}}, {"x", {}}, {"1", {"仅接收复诊患者预约"}}, {"2", {"复诊患者于新患者均可预约"}}, {"3", {}}};
  for (const auto& [type, expected] : marks) {
    SCOPED_TRACE(type);
    open(type);
    EXPECT_EQ(list->title(), "就诊要求");
    EXPECT_EQ(marked(), expected);
    navigation->popToRootViewControllerAnimated(false);
  }
  open("");
  // The list opened without a mark, so the "2" handed back comes from this tap and not from the
  // type.
  ASSERT_TRUE(harness.tap("复诊患者于新患者均可预约"));
  EXPECT_EQ(marked(), std::vector<std::string>{"复诊患者于新患者均可预约"});
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  harness.advance(0.5);
  EXPECT_EQ(handedBack, "2");
  EXPECT_EQ(top(), root);
}

// The tap moves the mark on the page, but the choice leaves it only through the save button,
// unlike the fee page, where a tap changes the opener's objects at once.
TEST_F(OptionListTest, TheBackArrowHandsNothingBack) {
  open("1");
  ASSERT_TRUE(harness.tap("复诊患者于新患者均可预约"));
  ASSERT_TRUE(harness.back());
  harness.advance(0.5);
  EXPECT_EQ(handedBack, std::nullopt);
  EXPECT_EQ(top(), root);
}

TEST_F(ApplicationTest, TheApplyButtonSitsByTheScreensWidth) {
  // The button is centred with a margin that depends on the width: 10 + 300 + 10 = 320, 16 + 343 +
  // 16 = 375 and 25 + 364 + 25 = 414.
  const std::pair<double, ui::Rect> frames[] = {
      {320, {10, 17, 300, 44}}, {375, {16, 17, 343, 44}}, {414, {25, 17, 364, 44}}};
  for (const auto& [width, frame] : frames) {
    SCOPED_TRACE(width);
    // The width is changed before a new form opens, so the frame belongs to this screen and not to
    // the form of the case before.
    ui::Screen::main().setSize({width, 667});
    navigation->popToRootViewControllerAnimated(false);
    open();
    auto button = std::dynamic_pointer_cast<ui::Button>(harness.findPicture("loginBtnBg"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), frame);
    EXPECT_EQ(button->currentTitle(), "申请开通");
  }
}

}  // namespace
}  // namespace clinic_test
