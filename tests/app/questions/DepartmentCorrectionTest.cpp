// The department correction: the two lists from the resources opened on the question's
// departments, choosing first and second level, the refusals before sending, the request
// with its sign, where a success lands and whether the lists reload, the screen without a
// question, and failures.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Questions/FisrtDepartmentTableViewCell.h"
#include "Questions/QuestionSelectDepartmentViewController.h"
#include "Questions/SecondDepartMentTableViewCell.h"
#include "QuestionsFixture.h"
#include "Tool/ScreenMessage.h"
#include "base/Paths.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The text colour that tells the chosen first-level row from the others. It must equal the cell's
// own colour exactly, or highlighted() finds nothing.
const ui::Color kTeal = ui::Color::rgb255(8, 223, 220);

// Checks the correction screen by what its cells show rather than by the controller's state: teal
// text for the first level, a visible mark image for the second. SetUp hosts no stack, so a test
// can set the screen size first, and those that need the stack early call hostStack() or toRoot().
class DepartmentCorrectionTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaInfoViewController> detail;
  std::shared_ptr<QuestionSelectDepartmentViewController> correction;

  void SetUp() override {
    signIn();
    server.on(kEditSubRoute, FakeReply::json({{"code", 0}, {"msg", "纠正成功"}}));
  }

  // The correction of question "77" (内科 272, 心血管内科 27201, or `data` over it), opened
  // from its detail's panel.
  void openFromDetail(Value data = waitingQuestion()) {
    detail = openDetail(accepted(std::move(data)));
    // Posts the panel's choice as a notification, so the panel itself need not be shown. The
    // correction must then be on top, which the cast below verifies.
    base::NotificationCenter::defaultCenter().post("alert.actionSheet", nullptr, {{"data", "纠正科室"}});
    finishAnimations();
    correction = std::dynamic_pointer_cast<QuestionSelectDepartmentViewController>(top());
    ASSERT_TRUE(correction);
  }
  std::shared_ptr<ui::TableView> table(bool firstLevel) const {
    for (const auto& table : allIn<ui::TableView>(correction->view()))
      if ((table->tag() == 200) == firstLevel) return table;
    return nullptr;
  }
  // The first-level rows shown in teal.
  std::vector<std::string> highlighted() const {
    // Goes through the cells in the view tree, so a row that has no cell there is not reported.
    // The same holds for secondLevel() and marked().
    std::vector<std::string> names;
    for (const auto& cell : allIn<FisrtDepartmentTableViewCell>(correction->view()))
      if (cell->label()->textColor() == kTeal) names.push_back(cell->label()->text());
    return names;
  }
  // The second-level rows shown, and the marked ones.
  std::vector<std::string> secondLevel() const {
    std::vector<std::string> names;
    for (const auto& cell : allIn<SecondDepartMentTableViewCell>(correction->view()))
      names.push_back(cell->nameLabel()->text());
    return names;
  }
  std::vector<std::string> marked() const {
    std::vector<std::string> names;
    for (const auto& cell : allIn<SecondDepartMentTableViewCell>(correction->view()))
      if (!cell->selectedImageView()->isHidden()) names.push_back(cell->nameLabel()->text());
    return names;
  }
  void choose(const std::string& name) {
    ASSERT_TRUE(harness.tap(name)) << harness.lastError();
    // Runs the work queued by the tap, so the tables can be read right after a choice.
    base::RunLoop::main().runPending();
  }
  // Back to the bare root, for the next case.
  void toRoot() {
    // The first case finds no navigation yet and hosts it; later cases only pop back to the root.
    if (!navigation) return hostStack();
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }
  // Does not settle, so that a test can save twice in a row or leave while the request is pending.
  // Callers expecting a reply settle themselves.
  void save() { ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError(); }
};

TEST_F(DepartmentCorrectionTest, OpensOnTheQuestionsDepartmentsMarkedAndInView) {
  // Set before any screen opens, so the layout uses it. Eleven rows of 44 take 484 points, more
  // than this height can show, which forces the second table to scroll.
  ui::Screen::main().setSize({320, 400});
  Value data = waitingQuestion();
  data["subject_pid"] = "273";
  data["subject"] = "27311";
  openFromDetail(data);
  EXPECT_EQ(correction->title(), "纠正科室");
  EXPECT_EQ(highlighted(), std::vector<std::string>{"外科"}) << "ids of the lists are numbers, the question's texts";
  EXPECT_EQ(marked(), std::vector<std::string>{"肛肠外科"});
  // 320 / 3 is 106.67, and the width is cut to whole points.
  EXPECT_EQ(table(true)->frame().width(), 106) << "a third of the width";
  EXPECT_EQ(table(true)->frame().height(), table(false)->frame().height());

  finishAnimations();
  auto second = table(false);
  const double top = second->contentOffset().y;
  EXPECT_GT(top, 0) << "the eleventh row lies below the fold";
  // The eleventh row spans 440 to 484. The offset may not pass its top and the visible part must
  // reach its bottom, so together these two checks demand the whole row in view.
  EXPECT_LE(top, 10 * 44);
  EXPECT_GE(top + second->bounds().height(), 11 * 44);
}

TEST_F(DepartmentCorrectionTest, AFirstLevelChoiceClearsTheSecondAndOnlyTheSecondLevelIsCompared) {
  openFromDetail();
  EXPECT_EQ(highlighted(), std::vector<std::string>{"内科"});
  EXPECT_EQ(marked(), std::vector<std::string>{"心血管内科"});
  EXPECT_EQ(table(false)->contentOffset().y, 0) << "the first row needs no scrolling";

  // Nothing has been changed yet, so the question's present department is what would be sent.
  save();
  EXPECT_EQ(alertMessage(), "纠正失败，请选择其他科室");
  dismissAlert();

  // Another first level swaps the second list and drops the mark, so saving now asks for a second
  // level instead of comparing departments.
  choose("外科");
  EXPECT_EQ(highlighted(), std::vector<std::string>{"外科"});
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(secondLevel().front(), "普外科");
  save();
  EXPECT_EQ(alertMessage(), "请选择二级科室");
  dismissAlert();

  // Going away and back ends on the department the question already has, and is refused like the
  // untouched screen.
  choose("内科");
  choose("心血管内科");
  EXPECT_EQ(marked(), std::vector<std::string>{"心血管内科"});
  save();
  EXPECT_EQ(alertMessage(), "纠正失败，请选择其他科室");
  dismissAlert();
  EXPECT_TRUE(server.requestsTo(kEditSubRoute).empty()) << "nothing went out";
}

TEST_F(DepartmentCorrectionTest, TheCorrectionCarriesBothLevelsAndItsSign) {
  struct Case {
    std::vector<std::string> taps;
    const char* sub1;
    const char* sub2;
  };
  // The first case taps only a second-level row, so its sub1 of 272 comes from the question's own
  // first level. The second case changes both levels.
  const Case cases[] = {{{"神经内科"}, "272", "27204"}, {{"外科", "普外科"}, "273", "27301"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub2);
    toRoot();
    openFromDetail();
    for (const auto& name : c.taps) choose(name);
    // In both cases the last tap is the second-level row, so it alone must be marked.
    EXPECT_EQ(marked(), std::vector<std::string>{c.taps.back()});
    save();
    settle();
    auto request = server.requestsTo(kEditSubRoute).back();
    EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "id", "sub1", "sub2", "sign"}));
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("id"), "77");
    EXPECT_EQ(request.param("sub1"), c.sub1);
    EXPECT_EQ(request.param("sub2"), c.sub2);
    // Unlike the report's reason, both department ids go into the sign, in the order they are
    // sent.
    EXPECT_EQ(request.param("sign"), sign({kPid, "77", c.sub1, c.sub2}));
    dismissAlert();
  }
}

TEST_F(DepartmentCorrectionTest, ASuccessLandsBeneathTheDetailAndReloadsOnlyQuestionColumns) {
  for (const auto& c : kLandings) {
    SCOPED_TRACE(c.name);
    toRoot();
    auto opener = pushOpener(c.opener);
    openFromDetail();
    NotificationLog reload("reload");
    choose("神经内科");
    save();
    settle();
    // The screen's own wording: the server's message in SetUp is "纠正成功", without 科室.
    EXPECT_EQ(alertMessage(), "纠正科室成功");
    EXPECT_EQ(top(), opener);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(reload.posts.size(), c.reloads);
    dismissAlert();
  }
}

TEST_F(DepartmentCorrectionTest, OneCorrectionAtATimeAndNoneLandsOnceTheDoctorHasLeft) {
  hostStack();
  auto opener = pushOpener(Opener::Home);
  openFromDetail();
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "纠正成功"}});
  // Keeps the first correction pending while the second save comes, and in the second round while
  // the doctor goes back.
  slow.delay = 0.3;
  server.on(kEditSubRoute, slow);
  choose("神经内科");
  save();
  save();
  settle();
  EXPECT_EQ(server.requestsTo(kEditSubRoute).size(), 1u);
  EXPECT_EQ(top(), opener) << "one success, one landing";
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
  dismissAlert();

  openFromDetail();
  choose("神经内科");
  save();
  // Two, because the request of the first round is still counted.
  ASSERT_TRUE(waitForRequests(kEditSubRoute, 2));
  ASSERT_TRUE(harness.back());
  finishAnimations();
  ASSERT_EQ(top(), detail);
  settle();
  EXPECT_EQ(top(), detail) << "the doctor went back on his own: nothing more is popped";
  // Root, opener and detail. A landing would have taken the detail away too and left two.
  EXPECT_EQ(navigation->viewControllers().size(), 3u);
}

TEST_F(DepartmentCorrectionTest, RefusalsKeepTheScreenAndAFailureSaysSoOverAnotherAlert) {
  hostStack();
  openFromDetail();
  choose("神经内科");
  server.on(kEditSubRoute, FakeReply::json({{"code", 5}, {"msg", "科室不存在"}}));
  save();
  settle();
  EXPECT_EQ(alertMessage(), "科室不存在");
  EXPECT_EQ(top(), correction);
  dismissAlert();

  server.on(kEditSubRoute, FakeReply::json({{"msg", "纠正成功"}}));
  // Saved again without a new choice: the refusal must have left both the screen and the chosen
  // row in place.
  save();
  settle();
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试") << "a reply without code is no success";
  EXPECT_EQ(top(), correction);
  dismissAlert();

  server.stop();
  ScreenMessage::showMessage("另一个提示");
  // Saved from behind the standing alert, as a touch made just before it came.
  std::static_pointer_cast<ui::Button>(harness.findPicture("save_btn"))
      ->sendActionsForControlEvents(ui::Control::TouchUpInside);
  settle();
  // The failure's alert joins the one already standing rather than replacing it or being dropped.
  ASSERT_EQ(harness.alerts().size(), 2u);
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(top(), correction);
  EXPECT_EQ(marked(), std::vector<std::string>{"神经内科"}) << "the choice stays";
}

TEST_F(DepartmentCorrectionTest, WithoutAQuestionTheListsOnlyBrowse) {
  // Pushed directly instead of through a detail, so no question reaches the screen.
  correction = AllocDeallocViewController::create<QuestionSelectDepartmentViewController>();
  push(correction);
  finishAnimations();
  EXPECT_FALSE(harness.findPicture("save_btn")) << "nothing to save without a question";
  EXPECT_TRUE(highlighted().empty());
  EXPECT_TRUE(secondLevel().empty());
  // With no department chosen at the start the second list is empty; the first-level choice is
  // what fills it.
  choose("儿科");
  EXPECT_EQ(highlighted(), std::vector<std::string>{"儿科"});
  EXPECT_FALSE(secondLevel().empty());
  choose(secondLevel().front());
  EXPECT_EQ(marked(), std::vector<std::string>{secondLevel().front()});
  EXPECT_TRUE(server.requestsTo(kEditSubRoute).empty());
}

TEST_F(DepartmentCorrectionTest, UnknownOrMissingListsLeaveEmptyLists) {
  Value data = waitingQuestion();
  data["subject_pid"] = "999";
  data["subject"] = "99901";
  hostStack();
  openFromDetail(data);
  EXPECT_TRUE(highlighted().empty());
  EXPECT_TRUE(secondLevel().empty()) << "a first level the lists do not know";
  // No row is marked here, yse the refusal is the one for an unchanged department and not the
  // request for a second level: the comparison uses the question's own id, 99901.
  save();
  EXPECT_EQ(alertMessage(), "纠正失败，请选择其他科室") << "the question's own department is still its present one";
  dismissAlert();

  const std::filesystem::path resources = base::Bundle::main().resourcePath();
  const std::filesystem::path empty = std::filesystem::temp_directory_path() / "no-department-lists";
  std::filesystem::create_directories(empty);
  // The bundle is shared by the whole process, so the old path is put back right after opening,
  // before any check. A failing ASSERT inside openFromDetail() returns from that helper only, so
  // the path is restored even then.
  base::Bundle::main().setResourcePath(empty);
  openFromDetail();
  base::Bundle::main().setResourcePath(resources);
  EXPECT_TRUE(allIn<FisrtDepartmentTableViewCell>(correction->view()).empty()) << "no list, no rows";
  EXPECT_TRUE(secondLevel().empty());
  EXPECT_TRUE(server.requestsTo(kEditSubRoute).empty());
}

}  // namespace
}  // namespace questions_test
