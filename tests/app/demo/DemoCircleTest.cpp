// The demo's circle counters: every demo account starts with 70 and 45 unread notices, new
// posts counted past the newest each feed shows, the profile flag by the account's records,
// and nothing for a visitor or an unknown doctor. Taking part: praise turned over, comments
// stored and counted for their addressees, deletions of the asker's own only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoContacts.h"
#include "demo/DemoStore.h"
#include "services/im/LoopbackHub.h"
#include "support/Sandbox.h"

namespace {

using base::Value;

struct DemoCircleTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  std::shared_ptr<DemoAccounts> accounts = DemoAccounts::create(
      store,
      base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem").value_or(""),
      {{"realname", "王示例"},
       {"job", "主治医师"},
       {"hospital", "示例市第一人民医院"},
       {"subject", "内科"},
       {"subject2", "心血管内科"}},
      services::im::LoopbackHub::create());
  std::shared_ptr<DemoContacts> contacts = std::make_shared<DemoContacts>(store);
  DemoCircle circle{store, accounts, contacts,
                    Value::parse(base::files::read(base::Bundle::main().resourcePath() / "demo" / DemoCircle::kPostsFile)
                                     .value_or("{}")),
                    demo_test::kRoot};

  Value ask(const std::string& userid, const std::string& oldid = "", const std::string& noldid = "") {
    return circle.unreadReply(
        {{"m", "dynamic_new"}, {"a", "dynamic"}, {"userid", userid}, {"oldid", oldid}, {"noldid", noldid}});
  }
};

TEST_F(DemoCircleTest, EveryDemoAccountStartsWithTheSameUnreadNotices) {
  struct Case {
    const char* who;
    const char* isDoctor;
  } cases[] = {{"10086", "1"}, {"10088", "1"}, {"10089", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const Value reply = ask(c.who);
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["message"]["sunread"], 70);
    EXPECT_EQ(reply["message"]["nunread"], 45);
    EXPECT_EQ(reply["message"]["is_doctor"], c.isDoctor);
    EXPECT_EQ(reply["user"]["realname"], "刘洋");
    EXPECT_EQ(reply["user"]["userid"], "10004");
    EXPECT_EQ(reply["user"]["job"], "住院医师");
    EXPECT_EQ(reply["user"]["subject"], "神经内科");
    EXPECT_EQ(reply["user"]["hospital"], "四川大学华西医院");
    EXPECT_EQ(reply["user"]["relation"], "0");
  }
}

TEST_F(DemoCircleTest, NewPostsAreCountedPastTheNewestShown) {
  struct Case {
    const char* oldid;
    const char* noldid;
    int snew;
    int nnew;
  } cases[] = {{"", "", 0, 0}, {"0", "0", 0, 0}, {"121", "210", 2, 2}, {"123", "212", 0, 0},
               {"abc", "-1", 0, 0}, {"99999999999999999999999", "1", 0, 12},
               // The banner's post keeps the banner's id and stands fourth.
               {"5501", "", 3, 0}, {"119", "", 4, 0},
               // A post that has gone: the posts above the first no newer.
               {"100", "213", 23, 0}, {"5000", "", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.oldid) + "/" + c.noldid);
    const Value reply = ask("10086", c.oldid, c.noldid);
    EXPECT_EQ(reply["message"]["snew"], c.snew);
    EXPECT_EQ(reply["message"]["nnew"], c.nnew);
  }
}

TEST_F(DemoCircleTest, AVisitorAndAnUnknownDoctorGetNoCounts) {
  for (const char* who : {"0", "", "424242"}) {
    SCOPED_TRACE(who);
    const Value reply = ask(who, "101", "201");
    EXPECT_EQ(reply["code"], 0);
    for (const char* key : {"sunread", "nunread", "snew", "nnew"}) EXPECT_EQ(reply["message"][key], 0) << key;
    EXPECT_EQ(reply["message"]["is_doctor"], "0");
  }
}

TEST_F(DemoCircleTest, AProfileIsCompleteWithItsNameTitleHospitalAndDepartmentOrASchoolAndMajor) {
  const Value doctor = {{"isdoctor", 1}};
  const Value student = {{"isdoctor", 12}};
  const Value full = {{"realname", "王示例"}, {"job", "主治医师"}, {"hospital", "医院"}, {"subject2", "心内科"}};
  EXPECT_TRUE(DemoCircle::isCompleteProfile(doctor, full));
  for (const char* missing : {"realname", "job", "hospital", "subject2"}) {
    Value partial = full;
    partial[missing] = " ";
    EXPECT_FALSE(DemoCircle::isCompleteProfile(doctor, partial)) << missing;
  }
  EXPECT_TRUE(DemoCircle::isCompleteProfile(student, {{"realname", "李同学"}, {"school", "医大"}, {"profession", "临床"}}));
  EXPECT_FALSE(DemoCircle::isCompleteProfile(student, {{"realname", "李同学"}, {"school", "医大"}}));
  EXPECT_FALSE(DemoCircle::isCompleteProfile(student, full)) << "a student's profile needs a school and a major";
}

// The post `id` of the first real-name page as `viewer` sees it.
Value listed(DemoCircle& circle, const std::string& viewer, const std::string& id) {
  const Value reply = circle.listReply({{"userid", viewer}, {"type", "1"}, {"page", "1"}});
  for (const Value& post : reply["list"])
    if (post["id"] == id) return post;
  return Value();
}

TEST_F(DemoCircleTest, ThePostOfNinePicturesIsSunLeisAndPraisedByTheDemoDoctor) {
  const Value reply = circle.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}});
  const Value& fifth = reply["list"][4];
  EXPECT_EQ(fifth["content"], "九张心电图，大家来找不同。");
  EXPECT_EQ(fifth["nickname"], "孙磊");
  EXPECT_EQ(fifth["imgs"].size(), 9u);
  EXPECT_EQ(fifth["praiseNum"], "30");
  EXPECT_EQ(fifth["is_praise"], "1");
  EXPECT_EQ(fifth["praiselist"].size(), 7u);
}

TEST_F(DemoCircleTest, PraiseTurnsOverForTheAskingDoctor) {
  auto praise = [&](const std::string& commentid) {
    return circle.praiseReply({{"userid", "10086"}, {"dynamicid", "123"}, {"commentid", commentid}, {"type", "1"}});
  };
  EXPECT_EQ(praise("0")["code"], 0);
  Value post = listed(circle, "10086", "123");
  EXPECT_EQ(post["is_praise"], "1");
  EXPECT_EQ(post["praiseNum"], "8");
  EXPECT_EQ(post["praiselist"][0]["nickname"], "王示例");
  EXPECT_EQ(listed(circle, "10001", "123")["is_praise"], "0") << "kept per doctor";
  EXPECT_EQ(praise("0")["code"], 0);
  post = listed(circle, "10086", "123");
  EXPECT_EQ(post["is_praise"], "0");
  EXPECT_EQ(post["praiseNum"], "7");

  const std::string commentId = base::stringValue(post["commlist"][0]["id"]);
  EXPECT_EQ(praise(commentId)["code"], 0);
  EXPECT_EQ(listed(circle, "10086", "123")["commlist"][0]["is_praise"], "1");
  EXPECT_EQ(listed(circle, "10086", "123")["praiseNum"], "7") << "a comment's praise leaves the post's";
  EXPECT_EQ(circle.praiseReply({{"userid", "10086"}, {"dynamicid", "999"}, {"commentid", "0"}})["code"], -1);
}

TEST_F(DemoCircleTest, ACommentIsStoredAndCountedForTheAuthorAndTheDoctorAnswered) {
  const Value blank = circle.commentReply({{"userid", "10086"}, {"dynamicid", "123"}, {"content", "  \n"}});
  EXPECT_NE(blank["code"], 0);
  EXPECT_EQ(blank["msg"], "评论内容不能为空");

  const Value made = circle.commentReply(
      {{"userid", "10086"}, {"touserid", "10003"}, {"dynamicid", "123"}, {"content", "补充一句"}, {"commentid", "12302"}});
  ASSERT_EQ(made["code"], 0);
  const std::string id = base::stringValue(made["commentid"]);
  EXPECT_FALSE(id.empty());
  const Value post = listed(circle, "10086", "123");
  EXPECT_EQ(post["commentNum"], "7");
  const Value& last = post["commlist"][4];
  EXPECT_EQ(last["id"], id);
  EXPECT_EQ(last["content"], "补充一句");
  EXPECT_EQ(last["user"]["nickname"], "王示例");
  EXPECT_EQ(last["touser"]["userid"], "10003");
  EXPECT_EQ(ask("10086")["message"]["sunread"], 70) << "not the writer";
  circle.commentReply({{"userid", "10001"}, {"dynamicid", "5501"}, {"content", "辛苦"}});
  EXPECT_EQ(ask("10086")["message"]["sunread"], 71) << "the post's author";
  circle.commentReply({{"userid", "10001"}, {"touserid", "10086"}, {"dynamicid", "123"}, {"content", "同意"}});
  EXPECT_EQ(ask("10086")["message"]["sunread"], 72) << "the doctor answered";
}

TEST_F(DemoCircleTest, OnlyTheAskersOwnCommentOrPostIsDeleted) {
  const std::string others = base::stringValue(listed(circle, "10086", "123")["commlist"][0]["id"]);
  Value refused = circle.commentDelReply({{"userid", "10086"}, {"id", others}});
  EXPECT_EQ(refused["code"], -1);
  EXPECT_EQ(refused["msg"], "请勿非法操作");
  const Value made = circle.commentReply({{"userid", "10086"}, {"dynamicid", "123"}, {"content", "我的"}});
  EXPECT_EQ(circle.commentDelReply({{"userid", "10001"}, {"id", base::stringValue(made["commentid"])}})["code"], -1);
  EXPECT_EQ(circle.commentDelReply({{"userid", "10086"}, {"id", base::stringValue(made["commentid"])}})["code"], 0);
  EXPECT_EQ(listed(circle, "10086", "123")["commentNum"], "6");

  refused = circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "123"}});
  EXPECT_EQ(refused["code"], -1);
  EXPECT_EQ(refused["msg"], "请勿非法操作");
  EXPECT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], 0);
  EXPECT_TRUE(listed(circle, "10086", "5501").is_null());
  EXPECT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], -1) << "gone already";
}

// ---- A post's page ----

TEST_F(DemoCircleTest, TheServicesBannersPostIsTheDemoDoctorsAndOpensByTheBannersId) {
  const Value reply = circle.detailReply({{"userid", "10086"}, {"dynamicid", "5501"}});
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"]["content"], "基层义诊记：今天在社区为老人们测血压。");
  EXPECT_EQ(reply["data"]["userid"], "10086");
  EXPECT_EQ(reply["data"]["nickname"], "王示例");
  EXPECT_EQ(reply["data"]["commlist"].size(), 2u);
  EXPECT_FALSE(reply.contains("user")) << "a real-name post has no anonymous identity";
}

TEST_F(DemoCircleTest, TheNightShiftPostShowsItsCommentsUnderAnonymousNames) {
  const Value reply = circle.detailReply({{"userid", "10086"}, {"dynamicid", "212"}});
  ASSERT_EQ(reply["code"], 0);
  EXPECT_EQ(reply["data"]["content"], "夜班第三天，咖啡已经不管用了。");
  EXPECT_EQ(reply["user"]["nickname"], "匿名医生086");
  const Value& comments = reply["data"]["commlist"];
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0]["content"], "同感，今晚又是通宵。");
  EXPECT_EQ(comments[0]["praisecount"], "3");
  EXPECT_EQ(comments[0]["is_praise"], "0");
  EXPECT_EQ(comments[0]["user"]["nickname"], "匿名医生002");
}

TEST_F(DemoCircleTest, ALongPostsCommentsComeTenAPageOldestFirst) {
  const Value first = circle.detailReply({{"userid", "10086"}, {"dynamicid", "121"}});
  EXPECT_EQ(first["data"]["nickname"], "张伟");
  EXPECT_EQ(first["data"]["commentNum"], "23");
  EXPECT_EQ(first["data"]["commlist"].size(), 10u);
  std::vector<std::size_t> sizes;
  for (const char* page : {"2", "3", "4"})
    sizes.push_back(circle.commentPageReply({{"userid", "10086"}, {"dynamicid", "121"}, {"page", page}})["list"].size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 3, 0}));
  EXPECT_EQ(circle.detailReply({{"userid", "10086"}, {"dynamicid", "4242"}})["code"], -1);
}

// ---- The lists of doctors ----

TEST_F(DemoCircleTest, TheListsOfDoctorsNameTheSuggestedColleaguesAndTheProfilesVisitors) {
  struct Case {
    const char* type;
    std::vector<std::string> names;
  } cases[] = {{"1", {"刘洋", "黄敏", "孙磊"}}, {"2", {"张伟", "刘洋"}}, {"8", {"张伟", "刘洋"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const Value reply = circle.doctorListReply({{"userid", "10086"}, {"type", c.type}, {"page", "1"}});
    EXPECT_EQ(reply["code"], 0);
    std::vector<std::string> names;
    for (const Value& doctor : reply["data"]) names.push_back(base::stringMember(doctor, "realname"));
    EXPECT_EQ(names, c.names);
  }
  const Value liu = circle.doctorListReply({{"userid", "10086"}, {"type", "1"}})["data"][0];
  EXPECT_EQ(liu["userid"], "10004");
  EXPECT_EQ(liu["job"], "住院医师");
  EXPECT_EQ(liu["subject"], "神经内科");
  EXPECT_EQ(liu["hospital"], "四川大学华西医院");
}

TEST_F(DemoCircleTest, AListedDoctorsRelationFollowsTheFriendships) {
  const auto relations = [&](const char* viewer) {
    std::vector<std::string> found;
    const Value reply = circle.doctorListReply({{"userid", viewer}, {"type", "2"}});
    for (const Value& doctor : reply["data"])
      found.push_back(base::stringMember(doctor, "relation"));
    return found;
  };
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"4", "0"})) << "张伟's request waits for the demo doctor";
  EXPECT_EQ(relations("0"), (std::vector<std::string>{"0", "0"})) << "a visitor";
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10086"}, {"touserid", "10004"}})["code"], 0);
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"4", "3"})) << "the demo doctor asked 刘洋";
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10004"}, {"touserid", "10086"}})["code"], 0);
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10086"}, {"touserid", "10003"}})["code"], 0);
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"2", "2"}));
}

}  // namespace
