// The demo's medical news: the lists of the columns and sub-columns, paged as asked, with
// the demo server's own addresses.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Paths.h"
#include "demo/DemoNews.h"
#include "demo/DemoStore.h"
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
  EXPECT_EQ(outcome(news.commentReply(sent("同意您的看法", "20001", "3002"))).first, 0);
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

// A comment sent anonymously ("匿名发表", `level` 2) is listed under an anonymous name, as the
// circle's anonymous posts are, however often the list is read; so is its writer when a reply
// answers him. A real-name comment (`level` 0, or none) names its writer.
TEST_F(DemoNewsStateTest, ACommentSentAnonymouslyIsListedUnderAnAnonymousName) {
  const struct {
    const char* doctor;
    const char* level;  // nullptr: none sent
    const char* shown;
  } cases[] = {
      {"10086", "2", "匿名医生086"}, {"10088", "2", "匿名医生088"}, {"10086", "0", "王示例"},
      {"10088", "0", "医生10088"},   {"10086", nullptr, "王示例"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.doctor) + " level " + (c.level ? c.level : "none"));
    net::form::Pairs sent{{"c", "comment"}, {"a", "comment"}, {"content", "共识很实用"}, {"toUserid", "0"},
                          {"userid", c.doctor}, {"pid", "0"}, {"themeid", "1001"}};
    if (c.level) sent.emplace_back("level", c.level);
    ASSERT_EQ(news.commentReply(sent)["code"], 0);
    for (int reading = 0; reading < 2; ++reading) {
      const Value written = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"][0];
      EXPECT_EQ(written["doc"]["name"], c.shown);
      EXPECT_EQ(written["doc"]["id"], c.doctor) << "a reply to it is addressed to its writer";
      if (std::string_view(c.level ? c.level : "") == "2") {
        EXPECT_EQ(written["doc"]["photo"], "");
      }
    }
  }

  // 李明 answers the anonymous comment: the answered writer keeps his anonymous name.
  const Value comments = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"];
  const std::string anonymous = std::to_string(comments[4]["id"].get<int>());
  ASSERT_EQ(news.commentReply({{"content", "谢谢"}, {"toUserid", "10086"}, {"userid", "20001"}, {"pid", anonymous},
                               {"themeid", "1001"}})["code"],
            0);
  const Value answered = news.commentListReply({{"themeid", "1001"}, {"page", "1"}})["list"][4]["list"][0];
  EXPECT_EQ(answered["doc"]["name"], "李明");
  EXPECT_EQ(answered["todoc"]["name"], "匿名医生086");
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
