// The doctor's replies: four columns by state chosen by tap or by swipe, the count of
// rejected replies on the first, deleted questions that only say so, the way back that
// recounts on the home, and an expert's single paged list.

#include <memory>
#include <string>
#include <vector>

#include "Questions/MyReplyListViewController.h"
#include "Questions/QuestionAreaExpertsReplyViewController.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionAreaTableView.h"
#include "Questions/QuestionAreaViewController.h"
#include "QuestionsFixture.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/ScrollView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The menu of the home with the count of rejected replies.
Value menu(Value backNum) {
  // backNum is taken as a Value so that a test can send the count as a number or as text. It is a
  // by-value parameter, moved into the reply.
  return accepted({{"menu", Value::array({{{"name", "对我提问"}, {"url", "asktome"}, {"num", 0}}})},
                   {"first", 0},
                   {"backNum", std::move(backNum)}});
}

class MyRepliesTest : public QuestionsTest {
 protected:
  std::shared_ptr<MyReplyListViewController> screen;

  // The menu, the replies and the list get harmless answers that a test may replace. The detail
  // route refuses: the tests check which question was opened and from where, and need no content
  // for it.
  void SetUp() override {
    signIn();
    hostStack();
    server.on(kMenuRoute, FakeReply::json(menu(0)));
    server.on(kMyReplyRoute, FakeReply::json(page(rows(2, 1, "qid"))));
    server.on(kListRoute, FakeReply::json(page(Value::array())));
    server.on(kDetailRoute, FakeReply::json({{"code", 1}, {"msg", "不存在"}}));
  }

  void open() {
    screen = AllocDeallocViewController::create<MyReplyListViewController>();
    push(screen);
    settle();
  }
  // The column buttons carry the tags 100 to 103. The result is null if the tagged view is missing
  // or is not a button.
  std::shared_ptr<ui::Button> column(int index) const {
    return std::dynamic_pointer_cast<ui::Button>(screen->view()->viewWithTag(100 + index));
  }
  // Collects every selected column instead of the first one found, so comparing with a list of one
  // also proves that the previous column was deselected.
  std::vector<int> selected() const {
    std::vector<int> indexes;
    for (int i = 0; i < 4; ++i)
      if (column(i)->isSelected()) indexes.push_back(i);
    return indexes;
  }
  // The red count over the first column.
  std::shared_ptr<ui::Label> countLabel() const {
    // The label is recognised by its size of 20 by 20. Hidden labels are returned too, which the
    // tests need in order to ask whether it is hidden; a change of its size must be made here as
    // well.
    for (const auto& label : allIn<ui::Label>(screen->view()))
      if (label->frame().width() == 20 && label->frame().height() == 20) return label;
    return nullptr;
  }
  // The scroll view that holds the columns is told by its paging flag; null when none pages.
  std::shared_ptr<ui::ScrollView> pages() const {
    for (const auto& view : allIn<ui::ScrollView>(screen->view()))
      if (view->isPagingEnabled()) return view;
    return nullptr;
  }
  std::vector<std::shared_ptr<QuestionAreaTableView>> lists() const {
    return allIn<QuestionAreaTableView>(screen->view());
  }
  // Needs at least one request on the route, since back() on an empty list is undefined. open() in
  // these tests sees to that.
  std::string lastAct() const { return server.requestsTo(kMyReplyRoute).back().param("act"); }
};

TEST_F(MyRepliesTest, TheColumnsFollowTapsAndSwipesAndAskForTheirState) {
  open();
  EXPECT_EQ(screen->title(), "我的回复");
  const char* titles[] = {"被驳回", "已采纳", "已回复", "已删除"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(column(i)->currentTitle(), titles[i]);
  EXPECT_EQ(selected(), std::vector<int>{0});
  // All four lists exist from the start, but the three not shown have asked for nothing yet.
  EXPECT_EQ(lists().size(), 4u);
  ASSERT_EQ(server.requestsTo(kMyReplyRoute).size(), 1u) << "only the first column loads at once";
  EXPECT_EQ(lastAct(), "edit");
  EXPECT_EQ(screen->indexName(), "edit");

  struct Step {
    bool byTap;
    int index;
    const char* act;
  };
  // Taps and swipes alternate, and no step names the column already shown, so each one has to
  // cause a load. The last step returns to column 0, which was loaded at the start, and must ask
  // again.
  const Step steps[] = {{true, 3, "del"}, {false, 1, "agree"}, {true, 2, "reply"}, {false, 0, "edit"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.act);
    const auto before = server.requestsTo(kMyReplyRoute).size();
    if (step.byTap)
      ASSERT_TRUE(harness.tap(column(step.index)));
    else
      ASSERT_TRUE(ui::automation::page(step.index));
    settle();
    EXPECT_EQ(selected(), std::vector<int>{step.index});
    // A column is one screen of 375 points wide, so column 3 stands at 1125.
    EXPECT_EQ(pages()->contentOffset().x, step.index * 375.0);
    EXPECT_EQ(screen->indexName(), step.act);
    // Exactly one more request: a tap both selects a column and scrolls to it, and the two
    // together must not load twice.
    ASSERT_EQ(server.requestsTo(kMyReplyRoute).size(), before + 1);
    EXPECT_EQ(lastAct(), step.act);
  }
}

TEST_F(MyRepliesTest, ARowOpensTheOwnReplyInItsColumnButADeletedOneOnlySaysSo) {
  open();
  ASSERT_TRUE(harness.tap(column(3)));
  // The rows of the deleted column must be in place before one of them can be tapped.
  settle();
  ASSERT_TRUE(harness.tap("问题1")) << harness.lastError();
  finishAnimations();
  EXPECT_EQ(top(), screen);
  ASSERT_FALSE(harness.briefMessages().empty());
  EXPECT_EQ(harness.briefMessages().back(), "该问题已删除");
  // The brief message stands in for the detail, so nothing may be asked about the question either.
  EXPECT_TRUE(server.requestsTo(kDetailRoute).empty());
  harness.advance(5);

  ASSERT_TRUE(ui::automation::page(1));
  settle();
  // Every column holds the same rows here: the row touched is the one of the column shown.
  std::shared_ptr<ui::Label> row;
  // Tapping by text could hit the same words in another column. The label is therefore taken from
  // the second list itself.
  for (const auto& label : allIn<ui::Label>(lists()[1]))
    if (label->text() == "问题2") row = label;
  ASSERT_TRUE(row);
  ASSERT_TRUE(harness.tap(row)) << harness.lastError();
  finishAnimations();
  auto detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top());
  ASSERT_TRUE(detail);
  // rows(2, 1, "qid") numbers its rows from 1, so the row titled 问题2 carries the id 2. The column
  // name is the act of the column shown.
  EXPECT_EQ(detail->questionId(), "2");
  EXPECT_EQ(detail->fromType(), QuestionAreaInfoViewController::kOwnReply);
  EXPECT_EQ(detail->columnName(), "agree");
}

TEST_F(MyRepliesTest, TheRejectedCountShowsAnyNumberAndHidesAtNought) {
  struct Case {
    Value backNum;
    bool shown;
    const char* text;
  };
  // The count comes as a number or as text, and three digits are shown in full, not shortened. The
  // text given for nought is not compared, because the label is hidden then.
  const Case cases[] = {{0, false, ""}, {3, true, "3"}, {"120", true, "120"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    server.on(kMenuRoute, FakeReply::json(menu(c.backNum)));
    const auto before = server.requestsTo(kMenuRoute).size();
    open();
    // Waiting for two and then comparing again after settle() catches a third request that comes
    // late.
    EXPECT_TRUE(waitForRequests(kMenuRoute, before + 2)) << "once when built, once when shown";
    settle();
    EXPECT_EQ(server.requestsTo(kMenuRoute).size(), before + 2);
    auto label = countLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->isHidden(), !c.shown);
    if (c.shown) {
      EXPECT_EQ(label->text(), c.text);
    }
    // A column is 375 / 4 = 93.75 wide, so a label of 20 starts at 73.75 and ends on the column's
    // right edge.
    EXPECT_EQ(label->frame().minX(), 375 / 4.0 - 20) << "on the top right of the first column";
  }
}

TEST_F(MyRepliesTest, ARefusedOrFailedCountLeavesTheLabelAsItWas) {
  server.on(kMenuRoute, FakeReply::json(menu(3)));
  open();
  // The refusal replaces the good reply only after the 3 has been shown. Covering the screen with
  // an empty one and going back makes it appear again, and that is what asks for the count a
  // second time.
  server.on(kMenuRoute, FakeReply::json({{"code", 2}, {"msg", "稍后再试"}}));
  push(ui::ViewController::create());
  finishAnimations();
  ASSERT_TRUE(harness.back());
  settle();
  EXPECT_EQ(countLabel()->text(), "3");
  EXPECT_FALSE(countLabel()->isHidden());
  EXPECT_TRUE(harness.alerts().empty()) << "a count is not worth an alert";

  // The same round once more with no server at all: a failed request must leave the label alone
  // just as a refusal does.
  server.stop();
  push(ui::ViewController::create());
  finishAnimations();
  ASSERT_TRUE(harness.back());
  settle();
  EXPECT_EQ(countLabel()->text(), "3");
  EXPECT_TRUE(harness.alerts().empty());
}

TEST_F(MyRepliesTest, GoingBackRecountsOnTheHomeOnlyWhenTheHomeIsBeneath) {
  open();
  // Counted after open() has settled, so the requests the screen makes for its own label are not
  // mistaken for a recount.
  const auto before = server.requestsTo(kMenuRoute).size();
  ASSERT_TRUE(harness.back());
  settle();
  EXPECT_EQ(top(), root);
  EXPECT_EQ(server.requestsTo(kMenuRoute).size(), before) << "no home, nothing to recount";

  // Now the home lies directly beneath the replies. It is pushed and settled first, which keeps
  // its own requests out of the count taken below.
  auto home = AllocDeallocViewController::create<QuestionAreaViewController>();
  push(home);
  settle();
  server.on(kMenuRoute, FakeReply::json(menu(4)));
  open();
  const auto counted = server.requestsTo(kMenuRoute).size();
  ASSERT_TRUE(harness.back());
  settle();
  EXPECT_EQ(top(), home);
  // One request more, not two: the home counts again once, and the screen that has left asks for
  // nothing.
  EXPECT_EQ(server.requestsTo(kMenuRoute).size(), counted + 1);
}

// The experts' screen has a single list and no columns. SetUp() registers no answer for the
// replies route, so a test has to do that before it calls open().
class ExpertsRepliesTest : public QuestionsTest {
 protected:
  std::shared_ptr<QuestionAreaExpertsReplyViewController> screen;

  void SetUp() override {
    signIn({{"isjob", "2"}});
    hostStack();
    server.on(kDetailRoute, FakeReply::json({{"code", 1}, {"msg", "不存在"}}));
  }
  void open() {
    screen = AllocDeallocViewController::create<QuestionAreaExpertsReplyViewController>();
    push(screen);
    settle();
  }
  std::shared_ptr<QuestionAreaTableView> list() const { return firstIn<QuestionAreaTableView>(screen->view()); }
};

TEST_F(ExpertsRepliesTest, TheListReadsItsOwnTimeKeyPagesByRowsHeldAndOpensWithoutAColumn) {
  // Ten rows fill the page size asked for, and page() is given a 1 as its second argument; the
  // footer stays for more. The later reply has three rows and no such argument, and the footer
  // goes.
  server.on(kMyReplyRoute, FakeReply::json(page(rows(10, 1, "qid", "creatime"), 1)));
  open();
  EXPECT_EQ(screen->title(), "我的回复");
  auto first = server.requestsTo(kMyReplyRoute).back();
  EXPECT_EQ(first.param("act"), "");
  EXPECT_EQ(first.param("page"), "1");
  EXPECT_EQ(first.param("pagesize"), "10");
  // The empty act is still one of the signed parts; it is not dropped because it has no value.
  EXPECT_EQ(first.param("sign"), sign({kPid, "", }));
  ASSERT_EQ(list()->questionListArray().size(), 10u);
  EXPECT_EQ(list()->questionListArray()[0].questionCreateTime, "2025-03-14 09:00") << "read from \"creatime\"";
  EXPECT_FALSE(list()->refreshFooter()->isHidden());

  server.on(kMyReplyRoute, FakeReply::json(page(rows(3, 11, "qid", "creatime"))));
  list()->loadMore();
  settle();
  // Ten rows held at ten a page make the next page number 2. Its three rows are added behind the
  // others, which gives 13.
  EXPECT_EQ(server.requestsTo(kMyReplyRoute).back().param("page"), "2");
  EXPECT_EQ(list()->questionListArray().size(), 13u);
  EXPECT_TRUE(list()->refreshFooter()->isHidden());

  // A row of the first page still opens its own question after more rows were added. The column
  // name is empty because this screen has no columns.
  ASSERT_TRUE(harness.tap("问题2")) << harness.lastError();
  finishAnimations();
  auto detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->questionId(), "2");
  EXPECT_EQ(detail->fromType(), QuestionAreaInfoViewController::kOwnReply);
  EXPECT_EQ(detail->columnName(), "");
}

TEST_F(ExpertsRepliesTest, RefusalsAreShownWithTheServersWordsAndReloadIsNotHeard) {
  // The message is null here, not missing; it must come out as an empty text.
  server.on(kMyReplyRoute, FakeReply::json({{"code", 3}, {"msg", Value()}}));
  open();
  ASSERT_EQ(harness.alerts().size(), 1u) << "a refusal without words still shows";
  EXPECT_EQ(alertMessage(), "");
  dismissAlert();

  // A good reply is put in place first, so a list that did listen would load at once and change
  // the request count.
  server.on(kMyReplyRoute, FakeReply::json(page(rows(1, 1, "qid", "creatime"))));
  const auto before = server.requestsTo(kMyReplyRoute).size();
  base::NotificationCenter::defaultCenter().post("reload");
  // The notification gets every chance to take effect before the count is compared; without this
  // the check could pass too early.
  base::RunLoop::main().runPending();
  settle();
  EXPECT_EQ(server.requestsTo(kMyReplyRoute).size(), before) << "the experts' list keeps to itself";

  // The doctor's own refresh still works after the refusal, and the header must stop turning once
  // the row has arrived.
  list()->beginRefresh();
  settle();
  EXPECT_EQ(list()->questionListArray().size(), 1u);
  EXPECT_FALSE(list()->refreshHeader()->isRefreshing());
}

TEST_F(ExpertsRepliesTest, ARowWithoutItsQuestionOpensNothingThatAsks) {
  Value list = rows(1, 1, "qid", "creatime");
  // The row loses its id but keeps its title, so it is drawn and can be tapped. The test leaves
  // open which screen comes up and checks that no detail is requested with an empty id.
  list[0].erase("qid");
  server.on(kMyReplyRoute, FakeReply::json(page(list)));
  open();
  ASSERT_TRUE(harness.tap("问题1")) << harness.lastError();
  settle();
  EXPECT_TRUE(server.requestsTo(kDetailRoute).empty()) << "no question, no request";
}

}  // namespace
}  // namespace questions_test
