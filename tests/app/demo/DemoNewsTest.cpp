// The demo's medical news: the lists of the columns and sub-columns, paged as asked, with
// the demo server's own addresses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Files.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoNews.h"
#include "demo/DemoReferences.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"
#include "services/im/LoopbackHub.h"
#include "support/BlankTexts.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

class DemoNewsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  DemoNews news{base::Bundle::main().resourcePath() / "demo", demo_test::kRoot};

  Value list(const std::string& id, const std::string& type, const std::string& page = "1",
             const std::string& pageSize = "20") const {
    const Value reply =
        news.listReply({{"c", "article"}, {"a", "list"}, {"page", page}, {"pagesize", pageSize}, {"id", id},
                        {"type", type}, {"sign", "x"}, {"userid", "0"}});
    EXPECT_EQ(reply["code"], 0);
    return reply["list"];
  }
};

TEST_F(DemoNewsTest, TheFirstColumnHasTwentyFiveArticlesOverTwoPagesOneWithANull) {
  const Value first = list("0", "2");
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first[0]["title"], "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(first[0]["id"], "1001");
  EXPECT_EQ(list("0", "2", "2").size(), 5u);
  EXPECT_TRUE(list("0", "2", "3").empty());
  EXPECT_EQ(list("0", "2", "1", "10").size(), 10u);

  int nulls = 0;
  for (const Value& rows : {first, list("0", "2", "2")})
    for (const auto& row : rows) {
      for (const char* key : {"createtime", "praiseNum", "id", "title", "url", "image"})
        EXPECT_TRUE(row.contains(key)) << key;
      EXPECT_EQ(row["url"].get<std::string>().rfind(demo_test::kRoot, 0), 0u) << "an address on the running server";
      for (const auto& [key, value] : row.items()) nulls += value.is_null();
    }
  EXPECT_EQ(nulls, 1);
}

TEST_F(DemoNewsTest, EveryOtherListHoldsArticlesOfItsOwnAndAnUnknownOneNone) {
  const struct {
    const char* id;
    const char* type;
  } lists[] = {{"1", "2"},  {"15", "2"}, {"31", "2"}, {"16", "2"}, {"17", "2"}, {"10", "2"}, {"30", "2"},
               {"2", "1"},  {"9", "1"},  {"3", "1"},  {"4", "1"},  {"5", "1"}};
  std::string earlier;
  for (const auto& l : lists) {
    SCOPED_TRACE(l.id);
    const Value rows = list(l.id, l.type);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_NE(rows[0]["title"].get<std::string>(), earlier);
    earlier = rows[0]["title"].get<std::string>();
  }
  EXPECT_TRUE(list("99", "2").empty());
  EXPECT_TRUE(list("9", "2").empty()) << "外科 is a sub-column";
  EXPECT_TRUE(list("garbage", "1").empty());
}

}  // namespace

namespace {

using base::Value;

// The doctors' states of the articles, kept in a demo store that a second server reads
// as a restarted one would; the searches of the news and of the handbooks.
class DemoNewsStateTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::filesystem::path storeFile = base::paths::home() / DemoStore::kFileName;
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(storeFile, demo_test::kRoot);
  DemoNews news{folder, demo_test::kRoot, store};

  static net::form::Pairs asked(const std::string& doctor, const std::string& article) {
    return {{"userid", doctor}, {"id", article}, {"collecid", article}, {"type", "1"}, {"sign", "x"}};
  }
  Value stateOf(DemoNews& server, const std::string& doctor, const std::string& article) const {
    const Value reply = server.stateReply(asked(doctor, article));
    EXPECT_EQ(reply["code"], 0);
    return reply["list"];
  }
  static std::pair<int, std::string> outcome(const Value& reply) {
    return {reply["code"].get<int>(), reply["msg"].get<std::string>()};
  }
  std::vector<std::string> found(const Value& reply) const {
    EXPECT_EQ(reply["code"], 0);
    std::vector<std::string> titles;
    for (const auto& row : reply["list"]) titles.push_back(row["title"].get<std::string>());
    return titles;
  }
};

TEST_F(DemoNewsStateTest, CollectingTogglesPraisingOnceAndBothLastAcrossARestart) {
  EXPECT_EQ(stateOf(news, "10086", "1001"), (Value{{"colle", false}, {"praise", false}, {"commNum", "3"}}));
  EXPECT_EQ(stateOf(news, "10086", "1002")["commNum"], "0");

  using Outcome = std::pair<int, std::string>;
  EXPECT_EQ(outcome(news.collectReply(asked("10086", "1001"))), (Outcome{0, "收藏成功"}));
  EXPECT_EQ(outcome(news.praiseReply(asked("10086", "1001"))), (Outcome{0, "点赞成功"}));
  EXPECT_EQ(outcome(news.praiseReply(asked("10086", "1001"))), (Outcome{1, "您已经赞过了"}));
  EXPECT_EQ(outcome(news.praiseReply(asked("10088", "1001"))), (Outcome{0, "点赞成功"})) << "another doctor";
  EXPECT_EQ(stateOf(news, "10086", "1001"), (Value{{"colle", true}, {"praise", true}, {"commNum", "3"}}));
  EXPECT_EQ(stateOf(news, "10088", "1001")["colle"], false);

  DemoNews restarted{folder, demo_test::kRoot, std::make_shared<DemoStore>(storeFile, demo_test::kRoot)};
  EXPECT_EQ(stateOf(restarted, "10086", "1001")["colle"], true);
  EXPECT_EQ(outcome(restarted.collectReply(asked("10086", "1001"))), (Outcome{1, "已取消收藏"}));
  EXPECT_EQ(stateOf(restarted, "10086", "1001")["colle"], false);
  EXPECT_EQ(outcome(restarted.collectReply(asked("10086", "1001"))), (Outcome{0, "收藏成功"}));
  EXPECT_EQ(outcome(restarted.uncollectReply(asked("10086", "1001"))), (Outcome{0, "取消收藏成功"}));
  EXPECT_EQ(stateOf(restarted, "10086", "1001")["colle"], false);

  // A visitor keeps nothing.
  for (const std::string visitor : {"0", ""}) {
    EXPECT_NE(news.collectReply(asked(visitor, "1001"))["code"], 0);
    EXPECT_NE(news.praiseReply(asked(visitor, "1001"))["code"], 0);
    EXPECT_EQ(stateOf(news, visitor, "1001")["praise"], false);
  }
}

TEST_F(DemoNewsStateTest, TheNewsSearchFindsTitlesHoldingTheQueryTwentyAPage) {
  const auto first = found(news.searchReply({{"a", "list"}, {"title", "糖尿病"}, {"c", "search"}, {"page", "1"}}));
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], "2型糖尿病血糖管理专家共识发布");
  for (const auto& title : first) EXPECT_NE(title.find("糖尿病"), std::string::npos) << title;
  EXPECT_TRUE(found(news.searchReply({{"title", "糖尿病"}, {"page", "2"}})).empty());
  EXPECT_TRUE(found(news.searchReply({{"title", "不存在的题目"}, {"page", "1"}})).empty());
  EXPECT_TRUE(found(news.searchReply({{"title", ""}, {"page", "1"}})).empty());

  // Every article once, twenty a page.
  const auto all = found(news.searchReply({{"title", "的"}, {"page", "1"}}));
  EXPECT_LE(all.size(), 20u);
  const Value rows = news.searchReply({{"title", "糖尿病"}, {"page", "1"}})["list"];
  std::set<std::string> ids;
  for (const auto& row : rows) EXPECT_TRUE(ids.insert(row["id"].get<std::string>()).second);
  EXPECT_EQ(rows[0]["url"].get<std::string>().rfind(demo_test::kRoot, 0), 0u);
}

// The handbook search finds what the handbooks list: the drugs of the drug reference, the
// examinations of the handbook and the guides of the guide list, each once, in their order.
TEST_F(DemoNewsStateTest, TheHandbookSearchFindsWhatTheHandbooksListInItsChannel) {
  const struct {
    const char* channel;
    const char* query;
    std::vector<std::string> titles;
  } cases[] = {
      {"0", "阿莫西林", {"阿莫西林胶囊", "阿莫西林克拉维酸钾片"}},
      {"0", "片",
       {"青霉素V钾片", "阿莫西林克拉维酸钾片", "头孢呋辛酯片", "硝苯地平控释片", "苯磺酸氨氯地平片", "二甲双胍片",
        "阿托伐他汀钙片", "阿司匹林肠溶片"}},
      {"0", "板蓝根", {"板蓝根颗粒"}},
      {"2", "血", {"血小板计数", "血常规", "空腹血糖", "糖化血红蛋白"}},
      {"2", "心电图", {"常规心电图"}},
      {"3", "糖尿病", {"中国2型糖尿病防治指南"}},
      {"3", "高血压", {"中国高血压防治指南", "妊娠期高血压疾病诊治指南"}},
      {"3", "片", {}},
      {"1", "片", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + c.query);
    EXPECT_EQ(found(news.handbookSearchReply(
                  {{"a", "search"}, {"title", c.query}, {"c", "search"}, {"page", "1"}, {"channel", c.channel}})),
              c.titles);
  }
  const Value drug = news.handbookSearchReply({{"title", "二甲双胍"}, {"channel", "0"}})["list"][0];
  EXPECT_EQ(drug["url"].get<std::string>().rfind(demo_test::kRoot, 0), 0u) << "a page on the running server";
}

// A query is matched without the blank characters around it (white space, U+3000, line
// breaks, zero-width and format marks, as pasted text carries them), as the application sends
// it as typed: padded, it finds what the bare words find.
TEST_F(DemoNewsStateTest, APaddedQueryFindsWhatItsBareWordsFind) {
  struct Case {
    const char* channel;  // nullptr: the news search
    const char* bare;
    std::string padded;
  };
  std::vector<Case> cases = {
      {nullptr, "糖尿病", "  糖尿病  "},
      {nullptr, "糖尿病", "\u3000糖尿病\n"},
      {"0", "阿莫西林", "  阿莫西林"},
      {"2", "心电图", "心电图\u3000\u3000"},
      {"3", "高血压", "\t高血压 "},
      {nullptr, "糖尿病", "\u200B\uFEFF糖尿病\u200B\uFEFF"},
      {"0", "阿莫西林", "\u200E阿莫西林\u200F"},
  };
  for (const std::string& blank : testing_support::blankTexts()) {
    cases.push_back({nullptr, "糖尿病", blank + "糖尿病" + blank});
    cases.push_back({"2", "心电图", blank + "心电图"});
  }
  const auto search = [&](const char* channel, const std::string& query) {
    if (!channel) return found(news.searchReply({{"title", query}, {"page", "1"}}));
    return found(news.handbookSearchReply({{"title", query}, {"page", "1"}, {"channel", channel}}));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.padded);
    const std::vector<std::string> bare = search(c.channel, c.bare);
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(search(c.channel, c.padded), bare);
  }
  EXPECT_TRUE(search(nullptr, " \u3000 ").empty()) << "blank words find nothing";
  for (const std::string& blank : testing_support::blankTexts()) EXPECT_TRUE(search(nullptr, blank).empty()) << blank;
}

TEST_F(DemoNewsStateTest, CommentsRepliesAndTheirPraise) {
  const Value first = news.commentListReply({{"themeid", "1001"}, {"page", "1"}, {"pagesize", "10"}});
  ASSERT_EQ(first["list"].size(), 3u);
  EXPECT_EQ(first["list"][1]["doc"]["name"], "李明");
  EXPECT_EQ(first["list"][1]["praiseNum"], 5);
  EXPECT_EQ(first["list"][1]["list"].size(), 2u);
  EXPECT_TRUE(first["list"][1]["list"][0].contains("todoc"));
  EXPECT_FALSE(first["list"][1]["list"][1].contains("todoc"));
  EXPECT_TRUE(news.commentListReply({{"themeid", "1001"}, {"page", "2"}, {"pagesize", "10"}})["list"].empty());

  using Outcome = std::pair<int, std::string>;
  auto sent = [](const std::string& content, const std::string& to, const std::string& pid) {
    return net::form::Pairs{{"c", "comment"},  {"a", "comment"},     {"content", content}, {"toUserid", to},
                            {"userid", "10086"}, {"pid", pid},       {"themeid", "1001"},  {"level", "0"}};
  };
  EXPECT_EQ(outcome(news.commentReply(sent(" \n", "0", "0"))).first, 3) << "a blank text";
  EXPECT_EQ(outcome(news.commentReply(sent("共识很实用", "0", "0"))).first, 0);
  EXPECT_EQ(outcome(news.commentReply(sent("同意您的看法", "10001", "3002"))).first, 0);
  EXPECT_EQ(stateOf(news, "10086", "1001")["commNum"], "4");
  const Value now = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"];
  EXPECT_EQ(now[0]["doc"]["name"], "王示例");
  EXPECT_EQ(now[0]["level"], "0");
  const Value& reply = now[2]["list"][2];
  EXPECT_EQ(reply["doc"]["name"], "王示例");
  EXPECT_EQ(reply["todoc"]["name"], "李明");

  auto praise = [](const std::string& doctor) {
    return net::form::Pairs{{"c", "praise"}, {"a", "actionAdd"}, {"id", "3002"}, {"type", "2"}, {"userid", doctor}};
  };
  EXPECT_EQ(outcome(news.praiseReply(praise("10086"))), (Outcome{0, "点赞成功"}));
  EXPECT_EQ(outcome(news.praiseReply(praise("10086"))), (Outcome{-1, "您已经赞过了"}));
  EXPECT_EQ(news.commentListReply({{"themeid", "1001"}})["list"][2]["praiseNum"], 6);
}

// A comment and an answer the demo took, on a news article and on a guide, last across its
// restarts beside the seeded ones, each dated by the moment it was taken on the application's
// clock: its `createtime` that moment, its shown `nomaldate` its age now, as the application
// shows a stamp ("刚刚", hours, then the date).
TEST_F(DemoNewsStateTest, ACommentTakenLastsDatedByTheMomentItWasTaken) {
  testing_support::ManualClockScope clock{demo_test::kNow};
  const auto sent = [](const std::string& theme, const std::string& pid, const std::string& to) {
    return net::form::Pairs{{"content", "共识很实用"}, {"toUserid", to}, {"userid", "10086"},
                            {"pid", pid},            {"themeid", theme}, {"level", "0"}};
  };
  auto references = std::make_unique<DemoReferences>(folder, demo_test::kRoot, store);
  ASSERT_EQ(news.commentReply(sent("1001", "0", "0"))["code"], 0);
  ASSERT_EQ(news.commentReply(sent("1001", "3002", "10001"))["code"], 0);
  ASSERT_EQ(references->commentReply(sent("8", "0", "0"))["code"], 0);
  const std::string guideComment = std::to_string(DemoReferences::kFirstCommentId);
  ASSERT_EQ(references->commentReply(sent("8", guideComment, "10086"))["code"], 0);
  const std::string moment = base::DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(base::Date(demo_test::kNow));
  const std::string day = base::DateFormatter("yyyy年MM月dd日").stringFromDate(base::Date(demo_test::kNow));
  DemoNews* newsNow = &news;
  std::unique_ptr<DemoNews> restarted;
  const struct {
    double later;
    bool restart;
    std::string shown;
  } cases[] = {{0, false, "刚刚"}, {3 * 3600, false, "3小时前"}, {3 * 3600, true, "3小时前"}, {2 * 86400, true, day}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + (c.restart ? ", restarted" : ""));
    clock.advance(c.later - now);
    now = c.later;
    if (c.restart) {
      const auto kept = std::make_shared<DemoStore>(storeFile, demo_test::kRoot);
      restarted = std::make_unique<DemoNews>(folder, demo_test::kRoot, kept);
      newsNow = restarted.get();
      references = std::make_unique<DemoReferences>(folder, demo_test::kRoot, kept);
    }
    const Value articles = newsNow->commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"];
    ASSERT_EQ(articles.size(), 4u) << "the three seeded and the one taken";
    const Value guides = references->commentListReply({{"themeid", "8"}, {"page", "1"}})["list"];
    ASSERT_EQ(guides.size(), 1u);
    for (const Value& taken : {articles[0], articles[2]["list"].back(), guides[0], guides[0]["list"][0]}) {
      EXPECT_EQ(taken["content"], "共识很实用");
      EXPECT_EQ(taken["createtime"], moment);
      EXPECT_EQ(taken["nomaldate"], c.shown);
    }
    EXPECT_EQ(articles[1]["nomaldate"], "2024-12-12 20:15") << "a seeded comment as its file dates it";
    EXPECT_EQ(stateOf(*newsNow, "10086", "1001")["commNum"], "4");
  }
}

// What the news' comment routes are sent: a comment (`pid` "0") or an answer, named or anonymous.
net::form::Pairs commentSent(const std::string& doctor, const std::string& article, const char* level,
                             const std::string& to = "0", const std::string& pid = "0") {
  net::form::Pairs sent{{"c", "comment"}, {"a", "comment"}, {"content", "共识很实用"}, {"toUserid", to},
                        {"userid", doctor},   {"pid", pid},     {"themeid", article}};
  if (level) sent.emplace_back("level", level);
  return sent;
}

// A service writes what a change changed: a comment, and a doctor's praise of it, cost as many
// bytes among thousands of comments and doctors as among a hundred, not what is kept.
TEST_F(DemoNewsStateTest, AChangeWritesWhatItChangedNotWhatIsKept) {
  const auto fill = [&](int from, int to) {
    ASSERT_TRUE(store->updateSections([&](DemoStore::Sections& sections) {
      for (int i = from; i < to; ++i) {
        const std::string id = std::to_string(100000 + i);
        sections.addItem(DemoNews::kCommentsSection, "1002", id,
                         {{"id", 100000 + i}, {"userid", "10086"}, {"content", std::string(200, 'x')}, {"list", Value::array()}});
        DemoStore::markIn(sections[DemoNews::kSection], std::to_string(30000 + i), "collected", "1001", true);
      }
      return true;
    }));
  };
  const auto costOfAChange = [&](const std::string& article) {
    const std::uint64_t before = demo_test::bytesWritten();
    EXPECT_EQ(news.commentReply(commentSent("10086", "1002", "0"))["code"], 0);
    EXPECT_EQ(news.praiseReply(asked("10088", article))["code"], 0);
    return demo_test::bytesWritten() - before;
  };
  fill(0, 100);
  const std::uint64_t small = costOfAChange("1001");
  fill(100, 20000);
  const std::uint64_t large = costOfAChange("1002");
  ASSERT_GT(small, 0u);
  EXPECT_LT(large, small * 2) << small << " bytes at 100 kept, " << large << " at 20,000";
  EXPECT_EQ(news.commentListReply({{"themeid", "1002"}, {"page", "1"}, {"pagesize", "10"}})["list"][0]["content"],
            "共识很实用")
      << "the latest first";
}

// A comment sent anonymously ("匿名发表", `level` 2) is listed under a name of its writer's in
// that article alone: the same however often he writes there and across a restart, another in
// another article and for another doctor, with no part of his id in it, and nothing that ties
// it to his named comments. The application answers him by a handle of his in that article
// alone, which shows no part of his id either.
TEST_F(DemoNewsStateTest, AnAnonymousWriterHasANameOfHisOwnInEachArticleThatShowsNoPartOfHisId) {
  const auto written = [&](DemoNews& server, const std::string& doctor, const std::string& article,
                           const char* level) {
    EXPECT_EQ(server.commentReply(commentSent(doctor, article, level))["code"], 0);
    return server.commentListReply({{"themeid", article}, {"page", "1"}})["list"][0];
  };
  const struct {
    const char* doctor;
    const char* article;
  } writers[] = {{"10086", "1001"}, {"10088", "1001"}, {"10086", "1002"}, {"10088", "1002"}};
  std::set<std::string> names;
  std::set<std::string> handles;
  std::string firstName;
  for (const auto& w : writers) {
    SCOPED_TRACE(std::string(w.doctor) + " on " + w.article);
    const Value first = written(news, w.doctor, w.article, "2");
    const std::string name = first["doc"]["name"].get<std::string>();
    EXPECT_TRUE(name.starts_with("匿名医生")) << name;
    EXPECT_FALSE(demo_test::showsDigitsOf(name, w.doctor)) << name;
    EXPECT_TRUE(names.insert(name).second) << name << " is another writer's or another article's";
    if (firstName.empty()) firstName = name;
    EXPECT_EQ(first["doc"]["photo"], "");
    const std::string handle = first["doc"]["id"];
    EXPECT_FALSE(handle.empty()) << "a reply to it is addressed to its writer";
    EXPECT_FALSE(demo_test::showsDigitsOf(handle, w.doctor)) << handle;
    EXPECT_TRUE(handles.insert(handle).second) << handle << " is another writer's or another article's";
    EXPECT_EQ(first["userid"], "") << "nowhere else";
    EXPECT_EQ(first["level"], "2");
    const Value again = written(news, w.doctor, w.article, "2");
    EXPECT_EQ(again["doc"]["name"], name) << "the same writer, the same name";
    EXPECT_EQ(again["doc"]["id"], handle);
    const Value named = written(news, w.doctor, w.article, "0");
    EXPECT_EQ(named["doc"]["name"], DemoRoster::nameOf(w.doctor));
    EXPECT_EQ(named["userid"], w.doctor);
    EXPECT_EQ(written(news, w.doctor, w.article, nullptr)["doc"]["name"], DemoRoster::nameOf(w.doctor));
  }

  DemoNews restarted{folder, demo_test::kRoot, std::make_shared<DemoStore>(storeFile, demo_test::kRoot)};
  EXPECT_EQ(written(restarted, "10086", "1001", "2")["doc"]["name"], firstName) << "kept across a restart";
}

// An answer names the doctor it answers as the entry he is answered on does: under his
// anonymous name when the application answers him by the handle that entry gave (his id then
// left out of the answer), whether the entry is a comment or a reply, and by his real name
// when it answers him by his id.
TEST_F(DemoNewsStateTest, AnAnswerNamesItsAddresseeAsTheEntryItAnswersDoes) {
  ASSERT_EQ(news.commentReply(commentSent("10086", "1001", "2"))["code"], 0);
  const Value comment = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"][0];
  const std::string pid = std::to_string(comment["id"].get<int>());
  const std::string anonymous = comment["doc"]["name"];
  const std::string handle = comment["doc"]["id"];
  // 李明 answers the anonymous comment; 陈明 answers it anonymously; 李明 answers 陈明's reply.
  ASSERT_EQ(news.commentReply(commentSent("10001", "1001", "0", handle, pid))["code"], 0);
  ASSERT_EQ(news.commentReply(commentSent("10088", "1001", "2", handle, pid))["code"], 0);
  const std::string chenHandle =
      news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"][0]["list"][1]["doc"]["id"];
  ASSERT_EQ(news.commentReply(commentSent("10001", "1001", "0", chenHandle, pid))["code"], 0);
  // 王示例 answers 李明's comment 3002 under his name.
  ASSERT_EQ(news.commentReply(commentSent("10086", "1001", "0", "10001", "3002"))["code"], 0);

  const Value list = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"];
  const Value& replies = list[0]["list"];
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0]["doc"]["name"], "李明");
  EXPECT_EQ(replies[0]["todoc"]["name"], anonymous);
  EXPECT_EQ(replies[0]["todoc"]["id"], handle);
  EXPECT_EQ(replies[0]["toUserid"], "");
  const std::string chen = replies[1]["doc"]["name"];
  EXPECT_TRUE(chen.starts_with("匿名医生")) << chen;
  EXPECT_NE(chen, anonymous);
  EXPECT_NE(chenHandle, "10088");
  EXPECT_NE(chenHandle, handle);
  EXPECT_EQ(replies[1]["userid"], "");
  EXPECT_EQ(replies[1]["todoc"]["name"], anonymous);
  EXPECT_EQ(replies[2]["todoc"]["name"], chen) << "not 陈明";
  EXPECT_EQ(replies[2]["todoc"]["id"], chenHandle);
  EXPECT_EQ(replies[2]["toUserid"], "");
  const Value& named = list[2]["list"].back();
  EXPECT_EQ(named["doc"]["name"], "王示例");
  EXPECT_EQ(named["todoc"]["name"], "李明");
  EXPECT_EQ(named["todoc"]["id"], "10001");
  EXPECT_EQ(named["toUserid"], "10001");
}

// A named comment names its writer by his account's real name, as the circle does; the
// thread file's people name those the demo has no account for, and "医生" and the id stand
// only for an id the demo does not know.
TEST_F(DemoNewsStateTest, ANamedCommentNamesItsWriterByHisAccountsRealName) {
  auto accounts = DemoAccounts::create(
      store, base::files::read(folder / "demo-only-rsa-private.pem").value_or(""), {{"realname", "王示例"}},
      services::im::LoopbackHub::create());
  ASSERT_TRUE(accounts);
  ASSERT_EQ(accounts->infoReply({{"status", "edit"}, {"userid", "10089"}, {"realname", "赵新名"}})["code"], 0);
  DemoNews named{folder, demo_test::kRoot, store, accounts};
  const struct {
    const char* doctor;
    const char* shown;
  } cases[] = {{"10086", "王示例"}, {"10088", "陈明"}, {"10089", "赵新名"}, {"10001", "李明"},
               {"10050", "张华"},   {"30001", "医生30001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doctor);
    ASSERT_EQ(named.commentReply(commentSent(c.doctor, "1002", "0"))["code"], 0);
    EXPECT_EQ(named.commentListReply({{"themeid", "1002"}, {"page", "1"}})["list"][0]["doc"]["name"], c.shown);
  }
}

// ---- My collections ----

TEST_F(DemoNewsStateTest, TheDemoDoctorsCollectedArticlesAreListedAndRemovedOneOrSeveralAtOnce) {
  const auto collected = [&](const std::string& doctor) {
    return found(news.collectionListReply({{"image", "image"}, {"c", "collection"}, {"a", "list"}, {"page", "1"},
                                           {"userid", doctor}, {"pagesize", "20"}, {"sign", "x"}}));
  };
  EXPECT_EQ(collected("10086"), (std::vector<std::string>{"高血压合并糖尿病的降压目标"}));
  EXPECT_TRUE(collected("10088").empty());
  EXPECT_EQ(stateOf(news, "10086", "1001")["colle"], false) << "the news walks' article is not collected";

  news.collectReply(asked("10086", "1001"));
  news.collectReply(asked("10086", "1002"));
  EXPECT_EQ(collected("10086"),
            (std::vector<std::string>{"高血压患者家庭血压监测要点", "2型糖尿病血糖管理专家共识发布",
                                      "高血压合并糖尿病的降压目标"}));
  EXPECT_EQ(news.uncollectReply({{"c", "collection"}, {"a", "actionDel"}, {"userid", "10086"},
                                 {"collecid", "1002,1047"}})["code"],
            0);
  EXPECT_EQ(collected("10086"), (std::vector<std::string>{"2型糖尿病血糖管理专家共识发布"}));
  EXPECT_NE(news.collectionListReply({{"userid", "0"}})["code"], 0);
}

}  // namespace
