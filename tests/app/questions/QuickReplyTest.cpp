// The quick replies: the store an origin picks, the six requests with their signs, the
// list fetched on every showing (only the newest reply shown), deleting a text by its id
// whatever came between, adding one with the save button held until the answer, and
// handing the touched text back.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Questions/AddQuickReplyViewController.h"
#include "Questions/QuestionAreaQuickReplyViewController.h"
#include "QuestionsFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Two stores with the same three operations: the templates are told apart by `command`, the
// patient phrases by `a` and `m` on another path. The fake server is scripted and searched by
// these strings.
constexpr const char* kTemplateList = "club/doctorApp.interface.php?command=templateList";
constexpr const char* kTemplateDel = "club/doctorApp.interface.php?command=templateDel";
constexpr const char* kTemplateAdd = "club/doctorApp.interface.php?command=templateAdd";
constexpr const char* kPhraseList = "index.interface.php?a=chat&m=quickReplyList";
constexpr const char* kPhraseDel = "index.interface.php?a=chat&m=quickReplyDel";
constexpr const char* kPhraseAdd = "index.interface.php?a=chat&m=quickReplyAdd";

// Builds an accepted reply with each text under "content". The patient phrases carry theirs under
// "word", so their replies are written out by hand where needed. No entries gives an accepted
// empty array.
Value templates(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Value list = Value::array();
  for (const auto& [id, text] : entries) list.push_back({{"id", id}, {"content", text}});
  return accepted(list);
}

class QuickReplyTest : public QuestionsTest {
 protected:
  // The screen opened last. open() replaces it, while earlier ones may still lie below it on the
  // stack.
  std::shared_ptr<QuestionAreaQuickReplyViewController> list;
  // Gathers the texts from every screen opened with a back block, so a test that opens two sees
  // the total of both.
  std::vector<std::string> handedBack;

  // The deletions and additions succeed by default, with no `data` in the reply, and each store
  // lists its own texts. A test replaces the answer of the route it is about.
  void SetUp() override {
    signIn();
    hostStack();
    const Value done = {{"code", 0}, {"msg", "成功"}};
    for (const char* route : {kTemplateDel, kTemplateAdd, kPhraseDel, kPhraseAdd}) server.on(route, FakeReply::json(done));
    server.on(kTemplateList, FakeReply::json(templates({{"1", "请详细描述您的症状。"}, {"2", "建议到医院进一步检查。"}})));
    server.on(kPhraseList, FakeReply::json(accepted(Value::array({{{"id", "7"}, {"word", "请按时服药，注意休息。"}}}))));
  }

  // An empty origin leaves setWhereFrom uncalled, which is the case of a screen whose opener says
  // nothing. Without `withBack` no block is set, and touching a text has nowhere to hand it. The
  // first list has landed on return.
  void open(const std::string& whereFrom = "", bool withBack = true) {
    list = AllocDeallocViewController::create<QuestionAreaQuickReplyViewController>();
    if (!whereFrom.empty()) list->setWhereFrom(whereFrom);
    if (withBack) list->setBack([this](const std::string& text) { handedBack.push_back(text); });
    push(list);
    settle();
  }
  std::shared_ptr<ui::TableView> table() const { return firstIn<ui::TableView>(list->view()); }
  // The texts of the rows, top down.
  std::vector<std::string> rows() const {
    // Reads the cells on screen and not the controller's data, so it tells what the doctor would
    // see. The cells are sorted by their top edge, as the order of visibleCells() is not relied
    // on, and empty labels are left out.
    std::vector<std::string> shown;
    auto cells = table()->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().minY() < b->frame().minY(); });
    for (const auto& cell : cells)
      for (const auto& label : allIn<ui::Label>(cell))
        if (!label->text().empty()) shown.push_back(label->text());
    return shown;
  }
  // Finds the row by its text, swipes it and touches the button that appears. It does not wait for
  // the server, so a test can act while the deletion is still on its way.
  void deleteRow(const std::string& text) {
    auto outcome = ui::automation::swipeToDelete(text);
    ASSERT_TRUE(outcome) << outcome.error;
    ASSERT_TRUE(harness.tap("删除")) << harness.lastError();
  }
  // Leaves the list for the add screen and comes back, as a save would.
  void showAgain() {
    // The list asks again each time it is shown, so going to the add screen and back without
    // saving is enough to fetch it. The reply is not awaited here; callers settle when they want
    // it landed.
    ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt"))) << harness.lastError();
    finishAnimations();
    ASSERT_TRUE(harness.back()) << harness.lastError();
    finishAnimations();
  }
};

TEST_F(QuickReplyTest, OnlyThePatientOriginPicksThePatientPhrases) {
  struct Case {
    const char* whereFrom;
    const char* route;
    std::vector<std::string> rows;
  };
  // The comparison is exact: "Patient" with a capital, "doctor" and an unset origin all end up
  // with the templates, and just "patient" reaches the phrases.
  const Case cases[] = {
      {"", kTemplateList, {"请详细描述您的症状。", "建议到医院进一步检查。"}},
      {"patient", kPhraseList, {"请按时服药，注意休息。"}},
      // A chat with a colleague leaves the origin unset.
      {"doctor", kTemplateList, {"请详细描述您的症状。", "建议到医院进一步检查。"}},
      {"Patient", kTemplateList, {"请详细描述您的症状。", "建议到医院进一步检查。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.whereFrom);
    // Three of the cases share the template route, so the count is taken anew and one more request
    // is expected per opening.
    const auto before = server.requestsTo(c.route).size();
    open(c.whereFrom);
    EXPECT_EQ(list->title(), "快捷回复");
    EXPECT_EQ(server.requestsTo(c.route).size(), before + 1);
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(QuickReplyTest, TheTemplateRequestsCarryTheDoctorAndTheirSigns) {
  open();
  auto listed = server.requestsTo(kTemplateList).back();
  EXPECT_EQ(listed.method, "GET");
  // The origin is not sent, and the sign of the list request covers the doctor's pid alone.
  EXPECT_EQ(names(listed), (std::vector<std::string>{"command", "userid", "sign"}));
  EXPECT_EQ(listed.param("sign"), sign({kPid}));

  deleteRow("建议到医院进一步检查。");
  settle();
  auto deleted = server.requestsTo(kTemplateDel).back();
  EXPECT_EQ(names(deleted), (std::vector<std::string>{"command", "userid", "mid", "sign"}));
  // The second row was deleted, and its id "2" goes out, not its position 1. The sign joins the
  // pid and that id, so for pid 10086 the signed text starts with 100862.
  EXPECT_EQ(deleted.param("mid"), "2");
  EXPECT_EQ(deleted.param("sign"), sign({kPid, "2"}));

  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt")));
  finishAnimations();
  ASSERT_TRUE(harness.fillField(0, "多喝水。"));
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
  settle();
  auto added = server.requestsTo(kTemplateAdd).back();
  EXPECT_EQ(names(added), (std::vector<std::string>{"command", "userid", "content", "sign"}));
  EXPECT_EQ(added.param("content"), "多喝水。");
  // The content is sent but not signed: an addition carries the same sign as the list request.
  EXPECT_EQ(added.param("sign"), sign({kPid}));
}

TEST_F(QuickReplyTest, ThePatientRequestsAreStampedInMillisecondsAndBindTheTextDeleted) {
  // A short pid and a two-digit id make the joined value easy to read below: 123 and 45 become
  // 12345.
  signIn({{"pid", "123"}});
  server.on(kPhraseList, FakeReply::json(accepted(Value::array({{{"id", "45"}, {"word", "请按时服药，注意休息。"}}}))));
  open("patient");
  // The clock's 1741915800 seconds times 1000, written with six decimals. The server checks the
  // sign over this very text, so the format counts as much as the value.
  const std::string stamp = "1741915800000.000000";  // 09:30 in Shanghai, in milliseconds
  auto listed = server.requestsTo(kPhraseList).back();
  EXPECT_EQ(names(listed), (std::vector<std::string>{"a", "m", "timestamp", "did", "bind", "sign"}));
  EXPECT_EQ(listed.param("timestamp"), stamp);
  EXPECT_EQ(listed.param("did"), "123");
  EXPECT_EQ(listed.param("bind"), "123");
  EXPECT_EQ(listed.param("sign"), sign({stamp, "123"}));

  deleteRow("请按时服药，注意休息。");
  settle();
  auto deleted = server.requestsTo(kPhraseDel).back();
  EXPECT_EQ(names(deleted), (std::vector<std::string>{"a", "m", "timestamp", "did", "bind", "id", "sign"}));
  // For a deletion `bind` is the pid with the phrase's id appended, whereas listing and adding
  // bind the pid alone. The sign follows whatever `bind` holds.
  EXPECT_EQ(deleted.param("bind"), "12345");
  EXPECT_EQ(deleted.param("id"), "45");
  // Uses the timestamp found in the request, not `stamp`, since the deletion is made later than
  // the first listing.
  EXPECT_EQ(deleted.param("sign"), sign({deleted.param("timestamp"), "12345"}));

  // Lets time pass so that the next stamp has to differ from the first.
  harness.advance(1.5);
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt")));
  finishAnimations();
  ASSERT_TRUE(harness.fillField(0, "复诊时带上检查单。"));
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  settle();
  auto added = server.requestsTo(kPhraseAdd).back();
  EXPECT_EQ(names(added), (std::vector<std::string>{"a", "m", "timestamp", "did", "bind", "word", "sign"}));
  EXPECT_EQ(added.param("word"), "复诊时带上检查单。");
  EXPECT_NE(added.param("timestamp"), stamp) << "each request is stamped anew";
  // Whatever the time, the stamp is a whole number of milliseconds, so the part from the point on
  // stays zeros.
  EXPECT_EQ(added.param("timestamp").substr(added.param("timestamp").find('.')), ".000000");
  // The new phrase is left out of the sign, as the content is for a template.
  EXPECT_EQ(added.param("sign"), sign({added.param("timestamp"), "123"}));
}

TEST_F(QuickReplyTest, EachListReplyReplacesWhatWasShownARefusalLeavesItEmpty) {
  open();
  ASSERT_EQ(rows().size(), 2u);
  // A refusal is still a reply: it clears the two rows shown before and brings the server's words.
  // This differs from the question list, which keeps its rows when refused.
  server.on(kTemplateList, FakeReply::json({{"code", 3}, {"msg", "模板读取失败"}}));
  showAgain();
  settle();
  EXPECT_EQ(alertMessage(), "模板读取失败");
  EXPECT_TRUE(rows().empty()) << "the refused list shows nothing";
  dismissAlert();

  server.on(kTemplateList, FakeReply::json(templates({})));
  showAgain();
  settle();
  EXPECT_TRUE(harness.alerts().empty()) << "an empty list is no failure";
  EXPECT_TRUE(rows().empty());

  server.on(kTemplateList, FakeReply::json(templates({{"5", "多喝水。"}})));
  showAgain();
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"多喝水。"}));

  // With the server stopped no reply arrives at all, and the rows from the last good list stay
  // under the network alert.
  server.stop();
  showAgain();
  settle();
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(rows(), (std::vector<std::string>{"多喝水。"})) << "no reply came to replace them";
}

TEST_F(QuickReplyTest, AListAskedForBeforeANewerOneIsDropped) {
  open();
  FakeReply slow = FakeReply::json(templates({{"1", "旧的"}}));
  slow.delay = 0.4;
  server.on(kTemplateList, slow);
  showAgain();
  // The opening made the first request, so the second is the slow one. It has to be at the server
  // before the answer is changed, or it would be given the quick reply.
  ASSERT_TRUE(waitForRequests(kTemplateList, 2));
  server.on(kTemplateList, FakeReply::json(templates({{"9", "新的"}})));
  showAgain();
  settle();
  // Three requests went out: the opening, the slow one and the newest. The slow reply with the old
  // text must not overwrite what the newest brought.
  EXPECT_EQ(server.requestsTo(kTemplateList).size(), 3u);
  EXPECT_EQ(rows(), (std::vector<std::string>{"新的"}));
}

TEST_F(QuickReplyTest, ADeletionRemovesTheTextItNamedWhereverItNowStands) {
  server.on(kTemplateList, FakeReply::json(templates({{"1", "甲"}, {"2", "乙"}, {"3", "丙"}})));
  open();
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "删除成功"}});
  // The delay keeps the deletion unanswered while the list is fetched again underneath it.
  slow.delay = 0.4;
  server.on(kTemplateDel, slow);
  deleteRow("乙");
  ASSERT_TRUE(waitForRequests(kTemplateDel, 1));
  // The loading overlay stands while the deletion is on its way, and the later check shows that
  // its answer takes it down even after the list was replaced.
  EXPECT_TRUE(isLoading(list->view()));
  // Meanwhile the list came anew, in another order, with another text in front.
  server.on(kTemplateList, FakeReply::json(templates({{"9", "丁"}, {"3", "丙"}, {"2", "乙"}})));
  showAgain();
  settle();
  // The deleted text stood at position 1 when swiped. In the new list that position holds 丙, and
  // the deleted one has moved to position 2, so removing by position would take the wrong row; the
  // id finds the right one.
  EXPECT_EQ(rows(), (std::vector<std::string>{"丁", "丙"}));
  EXPECT_FALSE(isLoading(list->view()));

  server.on(kTemplateList, FakeReply::json(templates({{"9", "丁"}})));
  server.on(kTemplateDel, slow);
  // This time the new list no longer holds the deleted id 3. The answer then finds nothing to
  // remove, and must not fall back on a position or on the last row.
  deleteRow("丙");
  ASSERT_TRUE(waitForRequests(kTemplateDel, 2));
  showAgain();
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"丁"})) << "a text no longer listed takes nothing with it";
}

TEST_F(QuickReplyTest, ARefusedOrFailedDeletionKeepsTheRow) {
  open();
  // The row goes when the server confirms, not when the button is touched, so after a refusal both
  // rows still stand and the overlay is gone.
  server.on(kTemplateDel, FakeReply::json({{"code", 1}, {"msg", "删除失败"}}));
  deleteRow("请详细描述您的症状。");
  settle();
  EXPECT_EQ(alertMessage(), "删除失败");
  dismissAlert();
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_FALSE(isLoading(list->view()));

  // A missing code must not be read as 0, which would remove a row the server never said it
  // deleted.
  server.on(kTemplateDel, FakeReply::json({{"msg", "没有结果"}}));
  deleteRow("请详细描述您的症状。");
  settle();
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试") << "a reply without code is no success";
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(QuickReplyTest, SavingHoldsTheButtonUntilTheAnswerAndSendsAnyText) {
  open();
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt")));
  finishAnimations();
  auto add = std::dynamic_pointer_cast<AddQuickReplyViewController>(top());
  ASSERT_TRUE(add);
  EXPECT_EQ(add->title(), "添加快捷回复");
  EXPECT_EQ(firstIn<PlaceholderTextView>(add->view())->placeholder(), "请编辑快捷回复内容");

  FakeReply slow = FakeReply::json({{"code", 2}, {"msg", "内容不能为空"}});
  slow.delay = 0.3;
  server.on(kTemplateAdd, slow);
  // The pointer is kept for the whole test, as the same add screen stays open through the refused
  // attempts and its button is looked at again after each.
  auto save = std::static_pointer_cast<ui::Button>(harness.findPicture("save_btn"));
  // The action is sent straight to the button twice in a row, with no wait between, so the second
  // press comes while the first is unanswered. One recorded request shows that it was ignored.
  save->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_FALSE(save->isEnabled());
  save->sendActionsForControlEvents(ui::Control::TouchUpInside);
  settle();
  ASSERT_EQ(server.requestsTo(kTemplateAdd).size(), 1u);
  EXPECT_EQ(server.requestsTo(kTemplateAdd).back().param("content"), "") << "an empty text goes; the server judges";
  // The refusal gives the button back and leaves the add screen open, so the doctor can correct
  // the text and try again.
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(alertMessage(), "内容不能为空");
  EXPECT_EQ(top(), add);
  dismissAlert();

  server.on(kTemplateAdd, FakeReply::json({{"msg", "已保存"}}));
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(save)));
  settle();
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试") << "a reply without code is no success";
  EXPECT_EQ(top(), add);
  dismissAlert();

  // A refusal whose `msg` is null brings an alert with an empty message here, where the question
  // list shows none.
  server.on(kTemplateAdd, FakeReply::json({{"code", 2}, {"msg", Value()}}));
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(save)));
  settle();
  ASSERT_EQ(harness.alerts().size(), 1u) << "here a refusal without words still shows";
  EXPECT_EQ(alertMessage(), "");
  dismissAlert();

  // Success is the one answer that leaves the add screen. The emoji also check that characters
  // beyond the basic plane reach the server unchanged.
  server.on(kTemplateAdd, FakeReply::json({{"code", 0}, {"msg", "添加成功"}}));
  ASSERT_TRUE(harness.fillField(0, "😀😀"));
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(save)));
  settle();
  EXPECT_EQ(server.requestsTo(kTemplateAdd).back().param("content"), "😀😀");
  EXPECT_EQ(top(), list) << "back on the list, which asks again";
  EXPECT_TRUE(waitForRequests(kTemplateList, 2));
  settle();
  // One request from the opening and one from the return; the save itself must not cause a further
  // fetch.
  EXPECT_EQ(server.requestsTo(kTemplateList).size(), 2u);
}

TEST_F(QuickReplyTest, AFailedSaveGivesTheButtonBack) {
  open();
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt")));
  finishAnimations();
  // Stopped after the add screen is open, so the save is the request that fails. The button must
  // come back on this path too, or the text could not be sent again.
  server.stop();
  auto save = std::static_pointer_cast<ui::Button>(harness.findPicture("save_btn"));
  ASSERT_TRUE(harness.tap(std::static_pointer_cast<ui::View>(save)));
  settle();
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_TRUE(save->isEnabled());
}

TEST_F(QuickReplyTest, ATouchedTextGoesBackAndTheListLeavesOrWithoutABlockOnlyDeselects) {
  open();
  ASSERT_TRUE(harness.tap("建议到医院进一步检查。")) << harness.lastError();
  finishAnimations();
  // The block receives the row's text, not its id, and the screen leaves by itself, uncovering the
  // root.
  EXPECT_EQ(handedBack, (std::vector<std::string>{"建议到医院进一步检查。"}));
  EXPECT_EQ(top(), root);

  open("", false);
  ASSERT_TRUE(harness.tap("建议到医院进一步检查。"));
  finishAnimations();
  EXPECT_EQ(top(), list);
  // The selection is cleared, so the same row can be touched again while the screen stays.
  EXPECT_FALSE(table()->indexPathForSelectedRow());
  // Still the one text from the first half, as the second screen was given no block.
  EXPECT_EQ(handedBack.size(), 1u);

  ASSERT_TRUE(harness.back());
  finishAnimations();
  EXPECT_EQ(top(), root);
}

TEST_F(QuickReplyTest, OddListsShowWhatCanBeReadAndDeleteOnlyWhatHasAnId) {
  const std::string longText(10000, 'x');
  // Five elements: a text without an id, a bare string, an id that is an object, a numeric id and
  // one given as text. The bare string makes no row; the other four do, whether or not they can be
  // deleted.
  server.on(kTemplateList,
            FakeReply::json(accepted(Value::array({{{"content", "没有编号"}},
                                                  "坏",
                                                  {{"id", Value::object()}, {"content", "编号不对"}},
                                                  {{"id", 4}, {"content", longText}},
                                                  {{"id", "5"}, {"content", "😀😀"}}}))));
  open();
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], "没有编号");
  EXPECT_EQ(shown[1], "编号不对");
  // Compared with == inside EXPECT_TRUE, so a failure does not print ten thousand characters.
  EXPECT_TRUE(shown[2] == longText) << "a long text is shown whole";
  EXPECT_EQ(shown[3], "😀😀");
  // The row offers no deletion at all, so no request with an empty id can be sent.
  auto offered = ui::automation::swipeToDelete("没有编号");
  EXPECT_FALSE(offered) << "no id, no deletion";
  EXPECT_TRUE(server.requestsTo(kTemplateDel).empty());
  // The last row is deleted by its own id although earlier rows have none and one element was
  // skipped, so ids and rows must stay matched.
  deleteRow("😀😀");
  settle();
  EXPECT_EQ(server.requestsTo(kTemplateDel).back().param("mid"), "5");
  EXPECT_EQ(rows().size(), 3u);

  // Accepted, but `data` is a text instead of an array. It is treated like an empty list and
  // raises no alert, unlike a reply that lacks its code.
  server.on(kTemplateList, FakeReply::json(accepted("")));
  showAgain();
  settle();
  EXPECT_TRUE(rows().empty()) << "a list that is no array holds nothing";
  EXPECT_TRUE(harness.alerts().empty());
}

}  // namespace
}  // namespace questions_test
