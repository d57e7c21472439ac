// The question's detail: the request, the rows it builds from the reply (question card,
// pictures, reply, follow-ups, time rows), the bars of an own reply, the panel's items,
// and what failures and odd replies leave on screen.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Questions/QuestionAreaFromReplyTableViewCell.h"
#include "Questions/QuestionAreaImageTableViewCell.h"
#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionAreaReplyTableViewCell.h"
#include "Questions/QuestionDetailInfoTableViewCell.h"
#include "Questions/QuestionInfoCollectionViewCell.h"
#include "Questions/TimeTableViewCell.h"
#include "QuestionsFixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// A question asked at `intime` (seconds), without pictures, reply or follow-ups.
Value question(double intime = kNow - 600) {
  // The id matches the one open() asks for, and the reply comes 120 seconds after the question,
  // enough for a time row of its own. The markers in rep_content are there to be stripped: rows
  // show "建议少量饮用". Tests overwrite single fields of the returned value.
  return {{"rid", "88"},
          {"id", "77"},
          {"intime", intime},
          {"age", "52岁"},
          {"sex", "男"},
          {"title", "高血压患者能喝咖啡吗？"},
          {"isQuick", "1"},
          {"box_num", "0"},
          {"isEdit", "1"},
          {"isTou", "1"},
          {"allowSkip", "1"},
          {"detail_1", "每天两杯咖啡。"},
          {"detail_2", ""},
          {"detail_3", ""},
          {"subject_pidName", "内科"},
          {"subjectName", "心血管内科"},
          {"subject_pid", "1"},
          {"subject", "3"},
          {"photo", ""},
          {"suggest", "<b>少喝</b>"},
          {"picture", Value::array()},
          {"rep_content", "<b>建议</b>少量饮用"},
          {"rep_intime", intime + 120},
          {"doc_photo", ""},
          {"zhuiwen", Value::array()}};
}

// The author's id is a Value because tests send it both as a number and as text. The key
// "picutres" is spelled as the detail reads it; with another spelling the picture rows would not
// appear.
Value followUp(const std::string& content, double intime, Value uid, Value pictures = Value::array()) {
  return {{"content", content}, {"intime", intime}, {"reply_uid", std::move(uid)}, {"picutres", std::move(pictures)}};
}

// Tests run the real controller against a fake server: open() sends the request and waits, then
// rows(), avatarOf() and items() read the screen back. Expected times count from kNow, which is
// 09:30 on 14 March 2025 in Shanghai, so kNow - 3600 reads as 08:30.
class QuestionDetailTest : public QuestionsTest {
 protected:
  // The controller opened last. A further open() replaces it, and the reading helpers then look at
  // the new screen, so rows to be compared later must be copied first.
  std::shared_ptr<QuestionAreaInfoViewController> detail;

  // The account comes before the stack, because the request carries the signed-in user's id and a
  // signature made with it.
  void SetUp() override {
    signIn();
    hostStack();
  }

  // Opens question "77" from `column` and lets the detail's reply land.
  void open(const Value& reply, int fromType = 0, const std::string& column = "asktome") {
    // The reply has to be in place before the push, which sets off the request.
    server.on(kDetailRoute, FakeReply::json(reply));
    // A test may open several details, and the server keeps counting, so the wait is for one
    // request more than before.
    const auto before = server.requestsTo(kDetailRoute).size();
    detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
    // Id, opener and column all go into the request, so they are set before the controller is
    // pushed.
    detail->setQuestionId("77");
    detail->setFromType(fromType);
    detail->setColumnName(column);
    push(detail);
    // A failed ASSERT in a helper leaves just that helper; the calling test goes on.
    ASSERT_TRUE(waitForRequests(kDetailRoute, before + 1));
    landed();
  }
  void landed() {
    // The order matters: the replies arrive first, then the work they queued on the main loop
    // runs, then the animations which that work may have started are brought to their end.
    ASSERT_TRUE(waitForReplies());
    base::RunLoop::main().runPending();
    finishAnimations();
  }

  std::shared_ptr<ui::TableView> table() const { return firstIn<ui::TableView>(detail->view()); }

  // Each row as the user reads it: "time 09:20", "card", "picture", "doctor TEXT" (the
  // doctor's side), "asker TEXT".
  std::vector<std::string> rows() const {
    // Rows far down may have no cell until they are on screen, so each row is scrolled to the top
    // and laid out before it is read. This also moves the table: after the call it stands at its
    // last rows.
    std::vector<std::string> shown;
    auto list = table();
    for (int i = 0; i < list->numberOfRowsInSection(0); ++i) {
      const auto path = ui::IndexPath::forRow(i, 0);
      list->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Top, false);
      list->layoutIfNeeded();
      auto cell = list->cellForRowAtIndexPath(path);
      if (!cell) {
        // The placeholder keeps the list as long as the table, so later rows stay at their index.
        shown.push_back("<none>");
        continue;
      }
      // Each non-empty label adds a space and its text, so a row without text reads as the bare
      // word: an empty reply is "doctor", with no space after it.
      auto text = [&cell] {
        std::string all;
        for (const auto& label : allIn<ui::Label>(cell))
          if (!label->text().empty()) all += " " + label->text();
        return all;
      };
      // The cell's class tells the sides apart, so a text on the wrong side fails even when its
      // words are right.
      if (std::dynamic_pointer_cast<TimeTableViewCell>(cell))
        shown.push_back("time" + text());
      else if (std::dynamic_pointer_cast<QuestionDetailInfoTableViewCell>(cell))
        shown.push_back("card");
      else if (std::dynamic_pointer_cast<QuestionAreaImageTableViewCell>(cell))
        shown.push_back("picture");
      else if (std::dynamic_pointer_cast<QuestionAreaReplyTableViewCell>(cell))
        shown.push_back("doctor" + text());
      else if (std::dynamic_pointer_cast<QuestionAreaFromReplyTableViewCell>(cell))
        shown.push_back("asker" + text());
      else
        shown.push_back("<other>");
    }
    return shown;
  }

  // The avatar a row shows (its placeholder's name while no picture came).
  std::string avatarOf(int row) const {
    // The row is brought on screen as in rows(). The first image view found in the cell is taken
    // for the avatar, so a cell that puts another picture before it would change the answer.
    auto list = table();
    const auto path = ui::IndexPath::forRow(row, 0);
    list->scrollToRowAtIndexPath(path, ui::TableView::ScrollPosition::Top, false);
    list->layoutIfNeeded();
    auto image = firstIn<ui::ImageView>(list->cellForRowAtIndexPath(path));
    return image && image->image() ? image->image()->name() : "";
  }

  // Being in the view tree is not enough: the text must be showing. The closed action panel, for
  // example, does not count.
  bool shown(const std::string& text) const { return harness.findShowing(text) != nullptr; }

  // The names of the action panel's items, left to right.
  std::vector<std::string> items() const {
    // The order in which cells are found need not be their order on screen, so they are sorted by
    // their left edge. Cells count even while the panel is closed.
    auto cells = allIn<QuestionInfoCollectionViewCell>(detail->view());
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().minX() < b->frame().minX(); });
    std::vector<std::string> names;
    for (const auto& cell : cells) names.push_back(firstIn<ui::Button>(cell)->accessibilityLabel());
    return names;
  }
};

// The parameter names are compared as a list, so their order counts too. The signature covers the
// user's id and then the question's id; swapping them would give another one.
TEST_F(QuestionDetailTest, TheDetailAsksForTheQuestionAsItsOpenerSetIt) {
  open(accepted(question()), 0, "asktome");
  auto request = server.requestsTo(kDetailRoute).back();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(names(request), (std::vector<std::string>{"command", "userid", "id", "sign", "isReply", "act"}));
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("id"), "77");
  EXPECT_EQ(request.param("sign"), sign({kPid, "77"}));
  EXPECT_EQ(request.param("isReply"), "0");
  EXPECT_EQ(request.param("act"), "asktome");
  EXPECT_EQ(detail->title(), "问题详情");

  // fromType 1 turns isReply into "1", and the column is passed on unchanged as act.
  open(accepted(question()), 1, "reply");
  EXPECT_EQ(server.requestsTo(kDetailRoute).back().param("isReply"), "1");
  EXPECT_EQ(server.requestsTo(kDetailRoute).back().param("act"), "reply");
}

// The same reply is opened five times. With fromType 0, "asktome" and "all" stop after the card
// although the data holds a reply and follow-ups; "zhuiwen" and "expert_zw" show the whole
// conversation, and so does fromType 1.
TEST_F(QuestionDetailTest, TheColumnAndTheOpenerDecideWhetherTheReplyAndFollowUpsShow) {
  Value data = question(kNow - 3600);
  // The follow-ups are 100 seconds apart, more than a minute, so both get a time row: 09:00:00 and
  // 09:01:40, shown as 09:00 and 09:01.
  data["zhuiwen"] =
      Value::array({followUp("还要复查吗？", kNow - 1800, 501), followUp("两周后复查。", kNow - 1700, 10086)});
  const struct {
    int fromType;
    const char* column;
    std::vector<std::string> rows;
  } cases[] = {
      {0, "asktome", {"time 08:30", "card"}},
      {0, "all", {"time 08:30", "card"}},
      {0,
       "zhuiwen",
       {"time 08:30", "card", "time 08:32", "doctor 建议少量饮用", "time 09:00", "asker 还要复查吗？", "time 09:01",
        "doctor 两周后复查。"}},
      {0,
       "expert_zw",
       {"time 08:30", "card", "time 08:32", "doctor 建议少量饮用", "time 09:00", "asker 还要复查吗？", "time 09:01",
        "doctor 两周后复查。"}},
      {1,
       "reply",
       {"time 08:30", "card", "time 08:32", "doctor 建议少量饮用", "time 09:00", "asker 还要复查吗？", "time 09:01",
        "doctor 两周后复查。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    open(accepted(data), c.fromType, c.column);
    EXPECT_EQ(rows(), c.rows);
  }

  Value empty = question(kNow - 3600);
  empty["rep_content"] = "";
  open(accepted(empty), 1, "agree");
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 08:30", "card", "time 08:32", "doctor"}))
      << "an own reply always shows its reply row, empty or not";
}

// "1" alone allows editing; "0" and an empty value both count as no longer changeable.
TEST_F(QuestionDetailTest, AnOwnReplyShowsTheEditBarOrSaysItCanNoLongerChange) {
  for (const char* isEdit : {"1", "0", ""}) {
    SCOPED_TRACE(isEdit);
    Value data = question();
    data["isEdit"] = isEdit;
    open(accepted(data), 1, "reply");
    const bool editable = std::string(isEdit) == "1";
    EXPECT_EQ(harness.find("修改回复") != nullptr, editable);
    EXPECT_EQ(shown("该回复不可修改"), !editable);
  }

  // isEdit is "1" here as well, yet a waiting question shows neither text: the strip belongs to
  // own replies.
  open(accepted(question()), 0, "asktome");
  EXPECT_FALSE(shown("修改回复"));
  EXPECT_FALSE(shown("该回复不可修改"));
}

// The opener decides about the bar. The first two cases vary isEdit to show that it has no say in
// it.
TEST_F(QuestionDetailTest, OnlyAWaitingQuestionHasTheAnsweringBar) {
  const struct {
    int fromType;
    const char* isEdit;
    bool bar;
  } cases[] = {{0, "1", true}, {0, "0", true}, {1, "1", false}, {1, "0", false}, {1, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromType) + " isEdit " + c.isEdit);
    Value data = question();
    data["isEdit"] = c.isEdit;
    open(accepted(data), c.fromType, c.fromType == 0 ? "asktome" : "reply");
    EXPECT_EQ(shown("发送"), c.bar);
    EXPECT_EQ(shown("+"), c.bar);
    if (c.bar) continue;
    // The own reply's strip takes the bar's place at the foot of the screen.
    auto inStrip = harness.findShowing(std::string(c.isEdit) == "1" ? "修改回复" : "该回复不可修改");
    ASSERT_TRUE(inStrip);
    auto strip = inStrip->superview();
    // The strip must lie directly in the detail's view, otherwise its frame could not be compared
    // with that view's bounds below.
    ASSERT_EQ(strip->superview(), detail->view());
    EXPECT_EQ(strip->frame().maxY(), detail->view()->bounds().height());
  }
}

// The follow-up comes 28 minutes after the reply, which would earn a time row if it had text.
// Without text it adds neither a time row nor a bubble.
TEST_F(QuestionDetailTest, QuestionPicturesAndAFollowUpWithoutTextShowAsPictureRowsOnTheAskersSide) {
  Value data = question(kNow - 3600);
  data["picture"] = Value::array({"http://pictures/1.jpg", "http://pictures/2.jpg", "http://pictures/3.jpg"});
  data["zhuiwen"] =
      Value::array({followUp("", kNow - 1800, 501, Value::array({"http://pictures/4.jpg", "http://pictures/5.jpg"}))});
  open(accepted(data), 0, "zhuiwen");
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 08:30", "card", "picture", "picture", "picture", "time 08:32",
                                              "doctor 建议少量饮用", "picture", "picture"}))
      << "pictures have no time of their own; the follow-up without text adds only its pictures";
  // Row 2 is the question's first picture and row 8 the follow-up's last, so both sources are
  // checked.
  EXPECT_EQ(avatarOf(2), "question_userAvatar");
  EXPECT_EQ(avatarOf(8), "question_userAvatar") << "pictures stand on the asker's side";
}

// The ids are compared whole, whatever their type: 10086 and "10086" are the doctor's, while
// "100860", which merely begins the same, and 10087 are not.
TEST_F(QuestionDetailTest, AFollowUpByTheDoctorStandsOnTheDoctorsSideWhetherItsIdIsANumberOrText) {
  Value data = question(kNow - 3600);
  data["doc_photo"] = "";
  data["zhuiwen"] = Value::array({followUp("数字", kNow - 1800, 10086), followUp("文字", kNow - 1700, "10086"),
                                  followUp("患者", kNow - 1600, "100860"), followUp("另一位", kNow - 1500, 10087)});
  open(accepted(data), 1, "reply");
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 08:30", "card", "time 08:32", "doctor 建议少量饮用", "time 09:00",
                                              "doctor 数字", "time 09:01", "doctor 文字", "time 09:03", "asker 患者",
                                              "time 09:05", "asker 另一位"}));
  // Row 5 is "数字" and row 9 is "患者", one from each side, since time rows take up the even places.
  EXPECT_EQ(avatarOf(5), "doctor_defaultImage");
  EXPECT_EQ(avatarOf(9), "question_userAvatar");
}

// The distance counts in both directions and the limit itself is excluded: 60 and -60 add no row,
// 61 and -61 do.
TEST_F(QuestionDetailTest, ATimeRowComesOnlyAfterMoreThanAMinuteAndMillisecondsCountAsSeconds) {
  const double asked = kNow - 3600;
  const struct {
    double replyAfter;
    bool timeRow;
  } cases[] = {{45, false}, {60, false}, {61, true}, {-61, true}, {-60, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replyAfter);
    Value data = question(asked);
    data["rep_intime"] = asked + c.replyAfter;
    open(accepted(data), 1, "reply");
    const auto shownRows = rows();
    ASSERT_GE(shownRows.size(), 3u);
    // Rows 0 and 1 are the question's time and its card, so row 2 is either the reply's time row
    // or the reply itself.
    EXPECT_EQ(shownRows[2].starts_with("time"), c.timeRow);
  }

  Value seconds = question(asked);
  // Both times are given in milliseconds, and the rows must come out the same as with seconds,
  // texts and time rows alike.
  Value milliseconds = question(asked * 1000);
  milliseconds["rep_intime"] = (asked + 120) * 1000;
  open(accepted(seconds), 1, "reply");
  const auto inSeconds = rows();
  open(accepted(milliseconds), 1, "reply");
  EXPECT_EQ(rows(), inSeconds);
}

// Calendar days in Shanghai decide, not spans of 24 hours: 23:59 on the 13th is less than ten
// hours back and still "昨天". Six days back, the 8th, has a weekday; seven days back, the 7th, has
// a date, without leading zeros. The 15th lies ahead and gets a date as well.
TEST_F(QuestionDetailTest, TimeRowsNameTodayYesterdayTheWeekdayOrTheDateAndNeverCallTomorrowYesterday) {
  const struct {
    double asked;
    const char* text;
  } cases[] = {
      {shanghai(2025, 3, 14, 0, 5), "time 00:05"},         {shanghai(2025, 3, 13, 23, 59), "time 昨天 23:59"},
      {shanghai(2025, 3, 11, 8, 0), "time 星期二 08:00"},  {shanghai(2025, 3, 8, 8, 0), "time 星期六 08:00"},
      {shanghai(2025, 3, 7, 8, 0), "time 25-3-7 08:00"},   {shanghai(2025, 2, 14, 10, 15), "time 25-2-14 10:15"},
      {shanghai(2025, 3, 15, 8, 0), "time 25-3-15 08:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    open(accepted(question(c.asked)), 0, "asktome");
    // front() on an empty list is undefined, so the test stops here if no row came.
    ASSERT_FALSE(rows().empty());
    EXPECT_EQ(rows().front(), c.text);
  }
}

// The first load's last time row stands at 08:32:00 and the reloaded question at 08:32:30. Were
// the old time kept, the 30 seconds between them would suppress the first row; the expected "time
// 08:32" shows that the reload forgot it.
TEST_F(QuestionDetailTest, AReloadStartsItsTimeRowsAfresh) {
  Value data = question(kNow - 3600);
  open(accepted(data), 1, "reply");
  ASSERT_EQ(rows().size(), 4u);
  // The reply editor's reload: the question card lies within a minute of the last time row.
  Value again = question(kNow - 3600 + 150);
  server.on(kDetailRoute, FakeReply::json(accepted(again)));
  detail->getQuestionInfo();
  // The count includes the request made by open(), so the reload is the second.
  ASSERT_TRUE(waitForRequests(kDetailRoute, 2));
  landed();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 08:32", "card", "time 08:34", "doctor 建议少量饮用"}));
}

// Three ways to fail follow one another on the same screen: a refusal with a message, one without,
// and no connection. The rows are compared with the copy taken before the first.
TEST_F(QuestionDetailTest, ARefusalOrAFailureLeavesTheRowsShown) {
  open(accepted(question(kNow - 3600)), 1, "reply");
  const auto before = rows();
  ASSERT_FALSE(before.empty());

  server.on(kDetailRoute, FakeReply::json({{"code", 3}, {"msg", "问题已关闭"}}));
  detail->getQuestionInfo();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "问题已关闭");
  EXPECT_EQ(rows(), before);
  // The alert has to go, since the next step expects none at all.
  dismissAlert();

  server.on(kDetailRoute, FakeReply::json({{"code", 3}}));
  detail->getQuestionInfo();
  landed();
  EXPECT_TRUE(harness.alerts().empty()) << "a refusal without words shows nothing";

  // Stopping the server comes last, as nothing can be answered afterwards.
  server.stop();
  detail->getQuestionInfo();
  ASSERT_TRUE(waitForAlert());
  EXPECT_EQ(alertMessage(), "网络连接异常");
  EXPECT_EQ(rows(), before);
  // The loading sign may still be fading out, so the animations end before it is looked for.
  finishAnimations();
  EXPECT_FALSE(isLoading(detail->view()));
}

// Three flags are on and isQuick is "0", so three items appear and "快捷回复" is left out. allowSkip
// is a number here and the other flags are text; both forms must count.
TEST_F(QuestionDetailTest, TheActionPanelShowsWhatTheServerGrantsInItsOrder) {
  Value data = question();
  data["isEdit"] = "1";
  data["isQuick"] = "0";
  data["isTou"] = "1";
  data["allowSkip"] = 1;
  open(accepted(data), 0, "asktome");
  EXPECT_EQ(harness.findShowing("纠正科室"), nullptr) << "the panel waits below the bar";
  // The items sit in a panel below the screen until "+" brings it up.
  ASSERT_TRUE(harness.tap("+")) << harness.lastError();
  finishAnimations();
  EXPECT_EQ(items(), (std::vector<std::string>{"纠正科室", "举报", "跳过"}));
  EXPECT_TRUE(shown("纠正科室"));
  EXPECT_FALSE(shown("快捷回复"));

  open(accepted(question()), 1, "reply");
  EXPECT_FALSE(shown("+")) << "an own reply has no panel to open";
  // This question has its flags at "1", isQuick included, so it is the opener that empties the
  // panel.
  EXPECT_TRUE(items().empty()) << "an own reply grants no action";
}

// The replies go from a wrong shape, through single unreadable fields, to a very long conversation
// and one without code or data. Where fields can be read, the rest of the question must still
// show.
TEST_F(QuestionDetailTest, OddRepliesShowTheFailureTextOrWhatCanBeReadAndNeverCrash) {
  // data is a text instead of an object, so there is nothing to build rows from.
  open({{"code", 0}, {"data", "问题"}}, 0, "asktome");
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试");
  EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
  dismissAlert();

  // Lists that are no arrays, as the clean-up leaves a null, and times as text.
  Value data = question();
  // A time sent as text is still read as a number and gives 08:30. The reply's time stays that of
  // the default question, ten minutes back plus 120 seconds, hence 09:22.
  data["intime"] = std::to_string(static_cast<long long>(kNow - 3600));
  data["picture"] = "";
  // The time "x" reads as zero, which is 08:00 on 1 January 1970 in Shanghai. The bare text "坏" is
  // skipped. The last entry has no text, so it adds just pictures, and of its two the number 1 is
  // dropped.
  data["zhuiwen"] = Value::array({{{"content", "复查吗"}, {"intime", "x"}, {"reply_uid", ""}, {"picutres", ""}},
                                  "坏",
                                  {{"picutres", Value::array({1, "http://pictures/1.jpg"})}}});
  open(accepted(data), 0, "zhuiwen");
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 08:30", "card", "time 09:22", "doctor 建议少量饮用",
                                              "time 70-1-1 08:00", "asker 复查吗", "picture"}));

  Value crowded = question(kNow - 86400 * 3);
  Value many = Value::array();
  // A thousand follow-ups, 30 seconds apart and alternating between the sides, so not every one
  // gets a time row. The check below therefore asks for more than 1000 rows, not for an exact
  // number.
  for (int i = 0; i < 1000; ++i)
    many.push_back(followUp("第" + std::to_string(i) + "条", kNow - 86400 * 3 + i * 30, i % 2 ? 10086 : 501));
  crowded["zhuiwen"] = many;
  open(accepted(crowded), 1, "reply");
  EXPECT_GT(table()->numberOfRowsInSection(0), 1000);

  // Without code and data the reply is treated like one of the wrong shape, and its msg is not
  // shown.
  open({{"msg", "?"}}, 0, "asktome");
  EXPECT_EQ(alertMessage(), "服务器返回数据异常，请稍后重试");
}

}  // namespace
}  // namespace questions_test
