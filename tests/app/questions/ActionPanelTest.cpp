// The detail's action panel: the items the server grants, the notification a touched item
// posts and what the visible detail does with it (department correction, quick replies,
// the report sheet and its reasons, skipping), the report button tagged 402, and one
// report or skip at a time.

#include <memory>
#include <string>
#include <vector>

#include "Questions/CustomReportViewController.h"
#include "Questions/QuestionActionPanel.h"
#include "Questions/QuestionAreaQuickReplyViewController.h"
#include "Questions/QuestionInfoCollectionViewCell.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "QuestionsFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Screen.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Each test puts a detail on a navigation stack, drives it by taps, alert buttons or posted
// notifications, and then checks the requests the fake server recorded, the alert on show and the
// screen on top. SetUp gives the report and skip routes a success reply, and a test that needs a
// refusal, a delay or a dead server changes that before it acts. The helpers panel() and
// touchItem() work through `detail`, so a test has to open one first; opening another makes them
// follow the newest.
class ActionPanelTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaInfoViewController> detail;

  void SetUp() override {
    signIn();
    hostStack();
    server.on(kReportRoute, FakeReply::json({{"code", 0}, {"msg", "投诉成功"}}));
    server.on(kSkipRoute, FakeReply::json({{"code", 0}, {"msg", "跳过成功"}}));
  }

  // Wraps `data` in an accepted reply and passes 0 as the second argument. A test that needs the
  // doctor's own reply calls openDetail() itself with 1 and assigns `detail`, so that panel()
  // still finds the right view.
  void open(const std::string& column = "asktome", Value data = waitingQuestion()) {
    detail = openDetail(accepted(std::move(data)), 0, column);
  }
  // Opens the panel and touches its item `name`, as the doctor would.
  void touchItem(const std::string& name) {
    // "+" is a switch: with the panel already open, a tap would hide it and bring up the keyboard,
    // so it is tapped only while the panel is hidden.
    if (panel()->isHidden()) {
      ASSERT_TRUE(harness.tap("+")) << harness.lastError();
      finishAnimations();
    }
    auto cells = allIn<QuestionInfoCollectionViewCell>(panel());
    // An item is known by the accessibility label of the first button in its cell. One the server
    // did not grant has no cell, so the loop runs out and the failure below names it. A fatal
    // assertion here ends only this helper, and the calling test goes on.
    for (const auto& cell : cells) {
      auto button = firstIn<ui::Button>(cell);
      if (button->accessibilityLabel() != name) continue;
      ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(button))) << harness.lastError();
      finishAnimations();
      return;
    }
    FAIL() << "no item " << name;
  }
  std::shared_ptr<QuestionActionPanel> panel() const { return firstIn<QuestionActionPanel>(detail->view()); }
  // The sheet shown last, or null when none is up, in which case sheetButtons() gives an empty
  // list.
  std::shared_ptr<ui::ActionSheet> sheet() const {
    auto sheets = harness.sheets();
    return sheets.empty() ? nullptr : sheets.back();
  }
  std::vector<std::string> sheetButtons() const {
    std::vector<std::string> titles;
    if (auto shown = sheet())
      for (int i = 0; i < shown->numberOfButtons(); ++i) titles.push_back(shown->buttonTitleAtIndex(i));
    return titles;
  }
};

TEST_F(ActionPanelTest, TheFourFlagsGrantTheItemsInTheirOrder) {
  struct Case {
    const char* isEdit;
    const char* isQuick;
    const char* isTou;
    // A Value rather than a string, because the cases pass it as text, as a number and as null.
    Value allowSkip;
    std::vector<std::string> items;
  };
  // The flags map in order to correction, quick reply, report and skip. In these rows "1" and the
  // number 1 grant an item, while "0", "2", an empty string, "true" and null do not, so the last
  // row leaves the panel empty.
  const Case cases[] = {
      {"1", "0", "1", "1", {"纠正科室", "举报", "跳过"}},
      {"1", "1", "1", 1, {"纠正科室", "快捷回复", "举报", "跳过"}},
      {"0", "1", "0", "0", {"快捷回复"}},
      {"2", "", "true", Value(), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.items));
    Value data = waitingQuestion();
    data["isEdit"] = c.isEdit;
    data["isQuick"] = c.isQuick;
    data["isTou"] = c.isTou;
    data["allowSkip"] = c.allowSkip;
    open("asktome", data);
    std::vector<std::string> names;
    for (const auto& item : panel()->items()) names.push_back(item.name);
    EXPECT_EQ(names, c.items);
  }
}

TEST_F(ActionPanelTest, FourItemsStandInARowAWholeNumberOfPointsWide) {
  // Set before the detail opens, so that the cells are laid out for the width the expected 77 is
  // worked from.
  ui::Screen::main().setSize({320, 568});
  open();
  ASSERT_TRUE(harness.tap("+"));
  finishAnimations();
  auto cells = allIn<QuestionInfoCollectionViewCell>(panel());
  ASSERT_EQ(cells.size(), 4u);
  for (const auto& cell : cells) {
    EXPECT_EQ(cell->frame().width(), 77) << "(320 - 10) / 4 = 77.5, cut to 77";
    EXPECT_EQ(cell->frame().height(), 100);
  }
}

TEST_F(ActionPanelTest, ReportReasonsGoAsTheServerKnowsThemAndTheLastOpensTheDoctorsOwn) {
  open();
  touchItem("举报");
  EXPECT_EQ(sheetButtons(), (std::vector<std::string>{"广告内容", "无意义提问", "重复提问", "非医学类咨询", "其他理由", "取消"}));
  EXPECT_EQ(sheet()->title(), "");
  ASSERT_TRUE(harness.pressAlertButton("取消"));
  finishAnimations();
  EXPECT_TRUE(server.requestsTo(kReportRoute).empty()) << "cancel sends nothing";
  EXPECT_EQ(top(), detail);

  // Button title first, then the reason that goes out. The first three pairs are equal, but the
  // fourth differs in its last two characters (咨询 on the button, 资讯 in the request), so the two
  // columns must not be merged.
  const std::pair<const char*, const char*> sent[] = {
      {"广告内容", "广告内容"}, {"无意义提问", "无意义提问"}, {"重复提问", "重复提问"}, {"非医学类咨询", "非医学类资讯"}};
  // A refusal leaves the detail on top, which lets the loop report four times from the same
  // screen; a success would pop it after the first.
  server.on(kReportRoute, FakeReply::json({{"code", 4}, {"msg", "已举报过"}}));
  for (const auto& [button, reason] : sent) {
    touchItem("举报");
    ASSERT_TRUE(harness.pressAlertButton(button)) << harness.lastError();
    settle();
    auto request = server.requestsTo(kReportRoute).back();
    EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "id", "sign", "reason"}));
    EXPECT_EQ(request.param("id"), "77");
    EXPECT_EQ(request.param("sign"), sign({kPid, "77"}));
    EXPECT_EQ(request.param("reason"), reason);
    EXPECT_EQ(alertMessage(), "已举报过");
    dismissAlert();
  }
  EXPECT_EQ(top(), detail) << "a refusal keeps the detail";

  // The loop has already left four reports on the server, so the check is that the count stays the
  // same, not that it is zero.
  const auto before = server.requestsTo(kReportRoute).size();
  touchItem("举报");
  ASSERT_TRUE(harness.pressAlertButton("其他理由"));
  finishAnimations();
  EXPECT_TRUE(std::dynamic_pointer_cast<CustomReportViewController>(top()));
  EXPECT_EQ(server.requestsTo(kReportRoute).size(), before) << "the doctor's own reason is sent from its screen";
}

TEST_F(ActionPanelTest, AReportThatWentThroughTellsTheListsAndLeavesTheDetail) {
  open();
  // Listening starts after the detail is open, so the one post counted below comes from the
  // report.
  NotificationLog reload("reload");
  touchItem("举报");
  ASSERT_TRUE(harness.pressAlertButton("广告内容"));
  settle();
  EXPECT_EQ(alertMessage(), "投诉成功");
  EXPECT_EQ(reload.posts.size(), 1u);
  EXPECT_EQ(top(), root);
}

TEST_F(ActionPanelTest, SkippingSendsTheColumnAndTheReplyOnlyForAFollowUp) {
  struct Case {
    const char* column;
    std::vector<std::string> names;
    // The sign covers the user, the question and the column but not this value. Where the request
    // has no rid at all, param() gives an empty string, which is what the first two rows expect.
    const char* rid;
  };
  const Case cases[] = {
      {"asktome", {"command", "userid", "id", "act", "sign"}, ""},
      {"expert_zw", {"command", "userid", "id", "act", "sign"}, ""},
      {"zhuiwen", {"command", "userid", "id", "act", "sign", "rid"}, "88"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    NotificationLog reload("reload");
    open(c.column);
    // Requests pile up across the cases: the third starts with 2 recorded and must end with 3.
    const auto before = server.requestsTo(kSkipRoute).size();
    touchItem("跳过");
    settle();
    ASSERT_EQ(server.requestsTo(kSkipRoute).size(), before + 1) << "sent at once, without a question";
    auto request = server.requestsTo(kSkipRoute).back();
    EXPECT_EQ(names(request), c.names);
    EXPECT_EQ(request.param("act"), c.column);
    EXPECT_EQ(request.param("sign"), sign({kPid, "77", c.column}));
    EXPECT_EQ(request.param("rid"), c.rid);
    EXPECT_EQ(alertMessage(), "跳过成功");
    EXPECT_TRUE(reload.posts.empty()) << "the lists keep the question until they refresh";
    EXPECT_EQ(top(), root);
    // An alert left standing would cover the "+" of the detail the next case opens.
    dismissAlert();
  }
}

TEST_F(ActionPanelTest, AFollowUpIsNotSkippedWithoutItsReply) {
  Value data = waitingQuestion();
  // The column asks for a reply id and the data has none, so the skip is turned down on the phone
  // before any request is made.
  data["rid"] = "";
  open("zhuiwen", data);
  touchItem("跳过");
  EXPECT_EQ(alertMessage(), "问题详情尚未加载，请稍后重试");
  EXPECT_TRUE(server.requestsTo(kSkipRoute).empty());
}

TEST_F(ActionPanelTest, SkipAndReportFailuresSayWhatWentWrong) {
  open();
  server.on(kSkipRoute, FakeReply::json({{"code", 2}, {"msg", "不能跳过"}}));
  touchItem("跳过");
  settle();
  EXPECT_EQ(alertMessage(), "不能跳过");
  EXPECT_EQ(top(), detail);
  dismissAlert();

  server.stop();
  // The panel is reached behind the standing alert, as a touch made before it came.
  ScreenMessage::showMessage("另一个提示");
  // The same notification a touched item posts, with the item's name under "data".
  base::NotificationCenter::defaultCenter().post("alert.actionSheet", nullptr, {{"data", "跳过"}});
  settle();
  ASSERT_EQ(harness.alerts().size(), 2u);
  EXPECT_EQ(alertMessage(), "网络连接异常") << "a failed skip says so over another alert";
  // Both alerts go, the network one and the one beneath it, so that the report below starts with a
  // single standing alert.
  dismissAlert();
  dismissAlert();

  ScreenMessage::showMessage("另一个提示");
  // The event is sent straight to the button, since a tap could not reach it through the alert.
  std::static_pointer_cast<ui::Button>(harness.findTag(402))->sendActionsForControlEvents(ui::Control::TouchUpInside);
  ASSERT_TRUE(harness.pressAlertButton("重复提问"));
  settle();
  EXPECT_EQ(harness.alerts().size(), 1u) << "a failed report waits for the standing alert to go";
  EXPECT_EQ(alertMessage(), "另一个提示");
}

TEST_F(ActionPanelTest, OneReportAndOneSkipAtATime) {
  open();
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "ok"}});
  // The delay keeps the first skip and the first report unanswered while the repeats below are
  // made; with instant replies the detail could be gone before the second try.
  slow.delay = 0.3;
  server.on(kSkipRoute, slow);
  server.on(kReportRoute, slow);
  ASSERT_TRUE(harness.tap("+"));
  finishAnimations();
  for (int i = 0; i < 3; ++i)
    base::NotificationCenter::defaultCenter().post("alert.actionSheet", nullptr, {{"data", "跳过"}});
  auto showSheetAndChoose = [&] {
    auto button = std::static_pointer_cast<ui::Button>(harness.findTag(402));
    button->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(harness.pressAlertButton("广告内容"));
  };
  // The sheet opens and takes a choice both times, so it is the second send that is held back, not
  // the sheet.
  showSheetAndChoose();
  showSheetAndChoose();
  settle();
  EXPECT_EQ(server.requestsTo(kSkipRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kReportRoute).size(), 1u);
  // The skip and the report both succeed and each would leave the detail. Whichever comes second
  // finds it gone and must not pop the root, hence one controller on the stack.
  EXPECT_EQ(top(), root) << "the second success pops nothing more";
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ActionPanelTest, OnlyTheVisibleDetailHearsThePanel) {
  open();
  auto cover = ui::ViewController::create();
  push(cover);
  finishAnimations();
  base::NotificationCenter::defaultCenter().post("alert.actionSheet", nullptr, {{"data", "跳过"}});
  base::NotificationCenter::defaultCenter().post("alert.actionSheet", nullptr, {{"data", "举报"}});
  // Gives queued work its turn, so that a reaction put off to the run loop would show up in the
  // checks below.
  base::RunLoop::main().runPending();
  EXPECT_TRUE(server.requestsTo(kSkipRoute).empty());
  EXPECT_TRUE(harness.sheets().empty());
  EXPECT_EQ(top(), cover);
}

TEST_F(ActionPanelTest, TheButtonTaggedFourHundredAndTwoShowsTheReportSheet) {
  open();
  auto button = harness.findTag(402);
  ASSERT_TRUE(button);
  ASSERT_TRUE(harness.tap(button)) << harness.lastError();
  // Five reasons and the cancel button.
  EXPECT_EQ(sheetButtons().size(), 6u);

  detail = openDetail(accepted(waitingQuestion()), 1, "reply");
  EXPECT_FALSE(harness.findTag(402)) << "an own reply is not reported";
}

TEST_F(ActionPanelTest, DepartmentCorrectionOpensOnTheQuestionsDepartments) {
  open();
  touchItem("纠正科室");
  // touchItem() has already finished the push animation, so the new screen is on top by now.
  auto correction = std::dynamic_pointer_cast<QuestionSelectDepartmentViewController>(top());
  ASSERT_TRUE(correction);
  EXPECT_EQ(correction->title(), "纠正科室");
  EXPECT_TRUE(harness.findPicture("save_btn")) << "with a question it can be saved";
}

TEST_F(ActionPanelTest, AQuickReplyReplacesTheAnswerWithoutGrowingTheBar) {
  server.on("club/doctorApp.interface.php?command=templateList",
            FakeReply::json(accepted(Value::array({{{"id", "1"}, {"content", "建议到医院进一步检查。第二行\n第三行\n第四行"}}}))));
  open();
  auto box = firstIn<PlaceholderTextView>(detail->view());
  ASSERT_TRUE(harness.fillField(0, "原来的文字"));
  finishAnimations();
  // Measured after the typed line has resized the bar. The quick reply has three lines, so a bar
  // that fitted itself to the text would no longer match this height.
  const double barHeight = box->superview()->frame().height();
  touchItem("快捷回复");
  ASSERT_TRUE(std::dynamic_pointer_cast<QuestionAreaQuickReplyViewController>(top()));
  // The templates come from the server, so the row can be tapped only once their reply has
  // arrived.
  settle();
  ASSERT_TRUE(harness.tap("建议到医院进一步检查。第二行\n第三行\n第四行")) << harness.lastError();
  finishAnimations();
  EXPECT_EQ(top(), detail);
  EXPECT_EQ(box->text(), "建议到医院进一步检查。第二行\n第三行\n第四行") << "the whole text replaced";
  EXPECT_EQ(box->superview()->frame().height(), barHeight) << "the bar grows only as the doctor types";
}

}  // namespace
}  // namespace questions_test
