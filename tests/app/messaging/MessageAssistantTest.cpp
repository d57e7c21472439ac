/*
 * Covers the assistant's notices from the text of a time stamp up to the two screens that show
 * them: the list of notice types and the paged notices of one type. A fake server answers both
 * routes; tests swap its answer, trigger a request by opening, appearing or pulling, let things
 * settle and read the rows, alerts and recorded requests. Where answers overlap, a delayed reply
 * is held back until the server has received its request, and only then is the next answer put in
 * place. The expected times rest on a fixed clock that stands at Friday 2025-03-14, 09:30.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/ListTimeText.h"
#include "Messaging/MessageAssistantInfoViewController.h"
#include "Messaging/MessageAssitantInfoTableViewCell.h"
#include "Messaging/MessageAssitantViewController.h"
#include "MessagingFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace messaging_test {
namespace {

// --- the list time text ---

class ListTimeTextTest : public MessagingFixture {};

// The text goes by calendar days, not by spans of 24 hours: today gives the clock time, yesterday
// a word and the time, two to six days back the weekday, and anything older or on a later day the
// full date.
TEST_F(ListTimeTextTest, ADateReadsByHowManyDaysAgoItWas) {
  struct Case {
    double at;
    const char* text;
  };
  const double midnight = kNow - 9.5 * kHour;  // Friday 00:00
  // The cases sit on both sides of each limit. Wednesday 10:00 is just 47.5 hours ago and still a
  // weekday, not yesterday. Saturday 09:00 is more than six times 24 hours ago but six calendar
  // days back, so it keeps its weekday. Seven days back is a Friday again, which a weekday could
  // not tell from today, so the date is written out.
  const Case cases[] = {
      {kNow - 90 * kMinute, "08:00"},
      {midnight, "00:00"},
      {kNow + 13 * kHour, "22:30"},
      {midnight - kMinute, "昨天 23:59"},
      {midnight - kDay, "昨天 00:00"},
      {midnight - kDay - kMinute, "星期三 23:59"},
      {kNow - 2 * kDay + 30 * kMinute, "星期三 10:00"},
      {kNow - 6 * kDay - 30 * kMinute, "星期六 09:00"},
      {kNow - 7 * kDay, "2025-03-07 09:30"},
      {kNow - 400 * kDay, "2024-02-08 09:30"},
      // A later day is no "yesterday".
      {midnight + kDay + 10 * kHour, "2025-03-15 10:00"},
      {kNow + 30 * kDay, "2025-04-13 09:30"},
  };
  for (const auto& c : cases) {
    const auto seconds = static_cast<std::int64_t>(c.at);
    EXPECT_EQ(ListTimeText::stringWithTimestamp(seconds), c.text) << c.at;
    // The same moment in either unit must read alike, so the unit has to be told from the size:
    // 09:30 is 1741915800 in seconds and 1741915800000 in milliseconds.
    EXPECT_EQ(ListTimeText::stringWithTimestamp(seconds * 1000), c.text) << "milliseconds, " << c.at;
  }
  EXPECT_EQ(ListTimeText::stringWithDate(std::nullopt), "09:30") << "no date is now";
}

// --- the notice types ---

base::Value type(int id, const char* title, base::Value createtime, int msgnum) {
  // The detail is made from the title, so an expected row can be written down from the title
  // alone.
  base::Value entry = {{"type", id}, {"msgnum", msgnum}, {"title", title}, {"detail", std::string(title) + "的通知"}};
  // A null stamp leaves the key out altogether, which differs from sending 0 or an empty text.
  if (!createtime.is_null()) entry["createtime"] = std::move(createtime);
  return entry;
}

class MessageAssistantTest : public MessagingFixture {
 protected:
  std::shared_ptr<MessageAssitantViewController> types;

  MessageAssistantTest() {
    // Both routes are answered before a screen opens, since opening the tab already asks for the
    // summary.
    answerSummary(summary(2, sevenTypes()));
    server.on(kMessageRoute, page(3, 0));
  }

  static base::Value sevenTypes() {
    // Each entry carries its stamp in another form: plain seconds, 0, numeric text, empty text, no
    // key and milliseconds. The row order matters, as openNotices picks a type by its row.
    return base::Value::array({type(1, "问题广场", kNow - 90 * kMinute, 1), type(2, "资讯", kNow - kDay, 12),
                               type(3, "医生一日", 0, 0), type(4, "招聘中心", "1741910400", 0),
                               type(5, "临床指南", "", 0), type(6, "家庭医生", base::Value(), 0),
                               type(7, "继续教育", (kNow - 3 * kDay) * 1000, 0)});
  }

  // A page of `count` notices; `more` when absent (-1) says nothing.
  static testing_support::FakeReply page(int count, int more, const std::string& prefix = "通知", double delay = 0) {
    base::Value notices = base::Value::array();
    for (int i = 0; i < count; ++i)
      notices.push_back({{"createtime", "2025-03-14 08:00"}, {"title", prefix + std::to_string(i + 1)},
                         {"content", "第" + std::to_string(i + 1) + "条"}});
    // The notices lie in a "data" list inside the answer's own "data" object, next to "more".
    base::Value data = {{"data", notices}};
    if (more >= 0) data["more"] = more;
    auto reply = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", data}});
    // The delay is in seconds and holds the answer back, which lets a later request overtake it.
    reply.delay = delay;
    return reply;
  }

  void openTypes() {
    // Opens the tab first and so adds one summary request before the types ask for their own.
    openTab();
    types = AllocDeallocViewController::create<MessageAssitantViewController>();
    navigation->pushViewController(types, false);
    settle();
  }

  std::shared_ptr<MessageAssistantInfoViewController> openNotices(int row = 2) {
    openTypes();
    // Row 2 by default, which is type 3 in sevenTypes(). An EXPECT is used because a GoogleTest
    // ASSERT can't return from a function that gives back a value.
    auto table = firstTable(types->view());
    EXPECT_TRUE(harness->tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0))));
    settle();
    // Null when the tap opened some other screen; callers that doubt it assert on it.
    return std::dynamic_pointer_cast<MessageAssistantInfoViewController>(top());
  }

  static std::vector<std::string> titles(ui::TableView& table) {
    std::vector<std::string> out;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
      // Each row is scrolled to and laid out before its cell is asked for, so a list longer than
      // the screen can be read too. Reading the titles therefore moves the list.
      table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableView::ScrollPosition::None, false);
      table.layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<MessageAssitantInfoTableViewCell>(
          table.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      // The mark keeps the row's place in the list when no cell of this kind is found.
      out.push_back(cell ? cell->titleLabel()->text() : "?");
    }
    return out;
  }

  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> out;
    // In order of arrival, so repeated and restarted pages show up as such.
    for (const auto& request : server.requestsTo(kMessageRoute)) out.push_back(request.param("page"));
    return out;
  }

  void pullUp(ui::TableView& table) {
    // Fails here when the footer refuses the pull, instead of leaving the caller to puzzle over
    // unchanged rows.
    ASSERT_TRUE(table.refreshFooter()->pull());
    settle();
  }
};

TEST_F(MessageAssistantTest, EachTypeShowsItsPictureLatestNoticeTimeAndCount) {
  openTypes();
  EXPECT_EQ(types->title(), "消息小助手");
  auto table = firstTable(types->view());
  // A count of 0 gives an empty badge text. The numeric text 1741910400 is midnight in UTC and
  // reads 08:00, as the times are shown eight hours ahead of it.
  const std::vector<Shown> expected{
      {"问题广场", "问题广场的通知", "08:00", "1"},
      {"资讯", "资讯的通知", "昨天 09:30", "12"},
      {"医生一日", "医生一日的通知", "09:30", ""},       // 0: now
      {"招聘中心", "招聘中心的通知", "08:00", ""},       // numeric text: its number
      {"临床指南", "临床指南的通知", "09:30", ""},       // empty text: now
      {"家庭医生", "家庭医生的通知", "09:30", ""},       // none: now
      {"继续教育", "继续教育的通知", "星期二 09:30", ""},  // milliseconds
  };
  EXPECT_EQ(rows(*table), expected);
  const char* pictures[] = {"im_questionArea", "consult",  "doctor_oneday",  "employ_center",
                            "clinical_guide",  "doctor_family_message", "messageAssitant"};
  for (int row = 0; row < 7; ++row) {
    auto cell = std::dynamic_pointer_cast<ChatListCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    EXPECT_EQ(cell->imageView()->image(), ui::Image::named(pictures[row])) << row;
  }
}

TEST_F(MessageAssistantTest, AStampBeyondSixtyFourBitsIsNoStamp) {
  // The long number is about 1.74e19, above the signed 64-bit limit of about 9.22e18, and 1e300 is
  // far beyond it on either side. Converting such a double to an integer is undefined in C++, so
  // the range has to be checked first.
  answerSummary(summary(2, base::Value::array({type(1, "问题广场", "17419104001741910400", 1),
                                               type(2, "资讯", 1e300, 0), type(3, "医生一日", "1e300", 0),
                                               type(4, "招聘中心", -1e300, 0)})));
  openTypes();
  // Now, as for a type without a stamp.
  const std::vector<Shown> expected{
      {"问题广场", "问题广场的通知", "09:30", "1"},
      {"资讯", "资讯的通知", "09:30", ""},
      {"医生一日", "医生一日的通知", "09:30", ""},
      {"招聘中心", "招聘中心的通知", "09:30", ""},
  };
  EXPECT_EQ(rows(*firstTable(types->view())), expected);
}

TEST_F(MessageAssistantTest, TheTypesAreAskedOnLoadAndOnEveryAppearance) {
  openTypes();
  const auto requests = server.requestsTo(kMsgListRoute);
  // One for the tab, two for the first showing.
  ASSERT_EQ(requests.size(), 3u);
  // The sign is the MD5 of the user id followed by the API key, without the command.
  const net::form::Pairs parameters{{"sign", Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey())}, {"command", "msgList"}, {"userid", "10086"}};
  EXPECT_EQ(requests.back().query, parameters);
}

TEST_F(MessageAssistantTest, OnlyTheNewestAnswerOfTheTypesIsShown) {
  openTypes();
  auto table = firstTable(types->view());
  auto slowOld = testing_support::FakeReply::json(
      summary(2, base::Value::array({type(1, "旧的类型", kNow - kHour, 0)})));
  // Half a second is long enough for the next request to be answered first.
  slowOld.delay = 0.5;
  server.on(kMsgListRoute, slowOld);
  // Back from a notice list: the types are asked again, slowly.
  navigation->pushViewController(AllocDeallocViewController::create<MessageAssistantInfoViewController>(), false);
  navigation->popViewControllerAnimated(false);
  // The fourth request must have reached the server before the answer is swapped, or it would get
  // the new types and nothing would be late.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kMsgListRoute).size() >= 4; }));
  // And again, quickly, with news.
  answerSummary(summary(2, base::Value::array({type(1, "新的类型", kNow - kHour, 0)})));
  navigation->pushViewController(AllocDeallocViewController::create<MessageAssistantInfoViewController>(), false);
  navigation->popViewControllerAnimated(false);
  // Settling waits for the late answer as well; it arrives last and must not replace the newer
  // types.
  settle();
  EXPECT_EQ(server.requestsTo(kMsgListRoute).size(), 5u);
  ASSERT_EQ(rows(*table).size(), 1u);
  EXPECT_EQ(rows(*table)[0].name, "新的类型");
}

TEST_F(MessageAssistantTest, ARefusedAnswerKeepsTheTypesAndAFailureSaysNothing) {
  openTypes();
  auto table = firstTable(types->view());
  const auto before = rows(*table);
  answerSummary({{"code", 5}, {"msg", "请稍后"}});
  // Called directly to ask again without leaving the screen.
  types->viewDidAppear(false);
  settle();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "请稍后");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_EQ(rows(*table), before);
  // From here on requests fail outright. Unlike a refusal, which carries a message to show, this
  // must raise no alert, and the rows stay in both cases.
  server.stop();
  types->viewDidAppear(false);
  settle();
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_EQ(rows(*table), before);
}

// --- the notices of one type ---

TEST_F(MessageAssistantTest, ATypeOpensItsNoticesAskedForItsTypeFromPageOne) {
  // Row 2 holds type 3, which is the "type" value expected in the request below.
  auto notices = openNotices(2);
  ASSERT_TRUE(notices);
  EXPECT_EQ(notices->title(), "医生一日");
  auto table = firstTable(notices->view());
  EXPECT_EQ(titles(*table), (std::vector<std::string>{"通知1", "通知2", "通知3"}));
  EXPECT_TRUE(table->refreshFooter()->isHidden()) << "more 0: no pull-up";
  // The first request is the one of interest: opening must start at page 1, with 20 notices to a
  // page.
  const auto request = server.requestsTo(kMessageRoute).at(0);
  const net::form::Pairs parameters{{"sign", Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey())}, {"command", "message"}, {"userid", "10086"},
                                    {"page", "1"},  {"pagesize", "20"}, {"type", "3"}};
  EXPECT_EQ(request.query, parameters);
}

TEST_F(MessageAssistantTest, PagesFollowACounterNotTheRowsHeld) {
  server.on(kMessageRoute, page(20, 1, "甲"));
  auto notices = openNotices();
  auto table = firstTable(notices->view());
  ASSERT_FALSE(table->refreshFooter()->isHidden());
  // One row short of a full page, on purpose. Working out the page from the 39 rows held would
  // give 39 / 20 + 1 = 2 and ask for page 2 again, so the screen has to count pages itself.
  server.on(kMessageRoute, page(19, 1, "乙"));
  pullUp(*table);
  EXPECT_EQ(table->numberOfRowsInSection(0), 39);
  server.on(kMessageRoute, page(5, 0, "丙"));
  pullUp(*table);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"})) << "39 rows held, yet page 3 comes next";
  EXPECT_EQ(table->numberOfRowsInSection(0), 44);
  EXPECT_TRUE(table->refreshFooter()->isHidden());

  // A pull-down starts again from page 1, and the next pull-up asks page 2.
  server.on(kMessageRoute, page(20, 1, "丁"));
  ASSERT_TRUE(table->refreshHeader()->pull());
  settle();
  // Twenty, not 64: page 1 replaces the rows held instead of adding to them.
  EXPECT_EQ(table->numberOfRowsInSection(0), 20);
  pullUp(*table);
  EXPECT_EQ(pagesAsked().back(), "2");
}

TEST_F(MessageAssistantTest, APageAnsweredAfterANewerPullDownIsDropped) {
  server.on(kMessageRoute, page(20, 1, "甲"));
  auto notices = openNotices();
  auto table = firstTable(notices->view());
  server.on(kMessageRoute, page(20, 1, "慢", 0.5));
  ASSERT_TRUE(table->refreshFooter()->pull());
  // Waits until page 2 has been asked for, so that the slow answer belongs to it and the quick one
  // to the refresh.
  ASSERT_TRUE(harness->runUntil([&] { return pagesAsked().size() == 2; }));
  server.on(kMessageRoute, page(20, 1, "新"));
  notices->beginRefresh();
  settle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
  const auto shown = titles(*table);
  // Had the late page been added, there would be 40 rows.
  ASSERT_EQ(shown.size(), 20u);
  EXPECT_EQ(shown.front(), "新1");
  // The footer must stop spinning even though the answer it waited for was thrown away.
  EXPECT_FALSE(table->refreshFooter()->isRefreshing());
}

TEST_F(MessageAssistantTest, AnEmptyTypeShowsTheEmptyView) {
  // The answer has no "more" at all, just an empty list.
  server.on(kMessageRoute, page(0, -1));
  auto notices = openNotices();
  EXPECT_TRUE(firstTable(notices->view())->isHidden());
  EXPECT_TRUE(harness->shows("暂无消息"));
}

TEST_F(MessageAssistantTest, NoticesWithoutTitlesOrMoreStillShow) {
  // One notice without a title or time, then a bare number in place of a notice. The number is
  // skipped, so one row with an empty title is left, and an absent "more" counts as no further
  // page.
  server.on(kMessageRoute, testing_support::FakeReply::json(
                               {{"code", 0}, {"data", {{"data", base::Value::array({{{"content", "只有内容"}}, 7})}}}}));
  auto notices = openNotices();
  auto table = firstTable(notices->view());
  EXPECT_EQ(titles(*table), (std::vector<std::string>{""}));
  EXPECT_TRUE(table->refreshFooter()->isHidden());
}

TEST_F(MessageAssistantTest, AFailedOrRefusedFirstPageSaysSoAndLeavesTheListHidden) {
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    const char* alert;
  };
  const Case cases[] = {
      {"refused", testing_support::FakeReply::json({{"code", 9}, {"msg", "暂不可用"}}), "暂不可用"},
      {"failed", testing_support::FakeReply::text("<html>", "text/html", 500), "网络异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openTypes();
    // Set after the types have opened and before the tap, so it meets the first page of the
    // notices.
    server.on(kMessageRoute, c.reply);
    auto table = firstTable(types->view());
    ASSERT_TRUE(harness->tap(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
    settle();
    auto notices = std::dynamic_pointer_cast<MessageAssistantInfoViewController>(top());
    ASSERT_TRUE(notices);
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), c.alert);
    // Closed so that the next case finds exactly one alert of its own.
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    EXPECT_TRUE(firstTable(notices->view())->isHidden());
    server.on(kMessageRoute, page(3, 0));
  }
}

TEST_F(MessageAssistantTest, ANoticeRowIsAsHighAsItsTextNeedsAndAtLeast112) {
  const std::string oneLine = "一行";
  auto longText = std::string();
  for (int i = 0; i < 100; ++i) longText += "长";
  // One line needs 14.4 + 82 = 96.4 points, so an empty and a one-line notice both fall back to
  // the least height of 112.
  EXPECT_EQ(MessageAssitantInfoTableViewCell::heightForContent(""), 112);
  EXPECT_EQ(MessageAssitantInfoTableViewCell::heightForContent(oneLine), 112);
  // 12-point lines of 14.4 points, 7 points apart, in 331 points: 100 wide characters take 4 lines.
  EXPECT_NEAR(MessageAssitantInfoTableViewCell::heightForContent(longText), 4 * 14.4 + 3 * 7 + 82, 1e-9);
  // Two lines measure 35.8, just above 35.
  std::string twoLines;
  // At 12 points each, 27 wide characters fit in 331 points, so 30 take two lines: 28.8 + 7 + 82 =
  // 117.8, already above the least height.
  for (int i = 0; i < 30; ++i) twoLines += "字";
  EXPECT_NEAR(MessageAssitantInfoTableViewCell::heightForContent(twoLines), 2 * 14.4 + 7 + 82, 1e-9);

  base::Value notice = {{"createtime", "2025-03-14 08:00"}, {"title", "长通知"}, {"content", longText}};
  server.on(kMessageRoute, testing_support::FakeReply::json(
                               {{"code", 0}, {"data", {{"more", 0}, {"data", base::Value::array({notice})}}}}));
  auto notices = openNotices();
  auto table = firstTable(notices->view());
  // The table must give the row the same 160.6 points that the cell class works out, or the text
  // would be cut.
  EXPECT_NEAR(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 4 * 14.4 + 3 * 7 + 82, 1e-9);
}

}  // namespace
}  // namespace messaging_test
