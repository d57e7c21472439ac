// The demo's circle counters: every demo account starts with 70 and 45 unread notices, new
// posts counted past the newest each feed shows, the profile flag by the account's records,
// and nothing for a visitor or an unknown doctor. Taking part: praise turned over, comments
// stored and counted for their addressees, deletions of the asker's own only. The notices:
// the new ones once, then read; the earlier ones ten a page. Publishing: a post on top of its
// feed with its pictures kept, the refusals, and the demo accounts' cards.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/SentPosts.h"
#include "Tool/RSAEncryptor.h"
#include "DemoFixture.h"
#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "net/FormEncoding.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoContacts.h"
#include "demo/DemoRoster.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Image.h"

namespace {

using base::Value;

// The fixture the tests in this file build on: a temporary home, a store file in it, and accounts,
// contacts and a circle on that store. Googletest makes a new fixture for each test, so praises,
// comments and counts from one test don't reach the next. The members initialise in the order they
// are declared and each uses earlier ones, so sandbox must come before store, and store before
// accounts, contacts and circle.
struct DemoCircleTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  // Tests that play a restart open another DemoStore on this same path and root, so what they read
  // there can only have come through the file. A test that wants an untouched store picks another
  // file name in the same sandbox.
  std::shared_ptr<DemoStore> store =
      std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  // These fields are the demo doctor's own profile. Later expectations quote them: the name on his
  // comments and praises, and his title, department and hospital on his real-name posts. Changing
  // a value here means changing those expectations too.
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
  // The circle gets its posts as a parsed Value and no notices, so the tests on this plain fixture
  // see counts of unread notices without a seeded list behind them. DemoCircleNoticesTest adds the
  // notices in its constructor.
  DemoCircle circle{store, accounts, contacts,
                    Value::parse(base::files::read(base::Bundle::main().resourcePath() / "demo" / DemoCircle::kPostsFile)
                                     .value_or("{}")),
                    demo_test::kRoot};

  // Asks for the unread counts the way the application does. The id in oldid marks the newest post
  // shown in the real-name feed and gives snew; noldid does the same for the anonymous feed and
  // gives nnew. Left empty, neither feed reports new posts.
  Value ask(const std::string& userid, const std::string& oldid = "", const std::string& noldid = "") {
    return circle.unreadReply(
        {{"m", "dynamic_new"}, {"a", "dynamic"}, {"userid", userid}, {"oldid", oldid}, {"noldid", noldid}});
  }
};

TEST_F(DemoCircleTest, EveryDemoAccountStartsWithTheSameUnreadNotices) {
  struct Case {
    const char* who;
    // The flag is a string in the reply, not a number, so "1" and "0" are compared as text.
    // Account 10089 has an incomplete profile yet the same 70 and 45 unread notices as the others.
    const char* isDoctor;
  } cases[] = {{"10086", "1"}, {"10088", "1"}, {"10089", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const Value reply = ask(c.who);
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["message"]["sunread"], 70);
    EXPECT_EQ(reply["message"]["nunread"], 45);
    EXPECT_EQ(reply["message"]["is_doctor"], c.isDoctor);
    // The user in the reply is a colleague, 10004, not the asker: the same doctor comes back for
    // all three accounts, with relation "0" for each of them.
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
    // Worked through: with 121 shown, posts 123 and 122 stand above it, so snew is 2; with 210
    // shown, 212 and 211 do, so nnew is 2. Empty, "0", "abc", a negative number and a number too
    // long for 64 bits all count as nothing shown and give 0, while a noldid of 1 has all twelve
    // anonymous posts above it.
    int nnew;
  } cases[] = {{"", "", 0, 0}, {"0", "0", 0, 0}, {"121", "210", 2, 2}, {"123", "212", 0, 0},
               {"abc", "-1", 0, 0}, {"99999999999999999999999", "1", 0, 12},
               // The banner's post keeps the banner's id and stands fourth.
               {"5501", "", 3, 0}, {"119", "", 4, 0},
               // A post that has gone: the posts above the first no newer.
               {"100", "213", 23, 0}, {"5000", "", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.oldid) + "/" + c.noldid);
    // Counting goes by position in the feed, not by comparing ids alone. Post 5501 has the largest
    // id but stands fourth, so an oldid of 5501 gives 3, and 119, right below it, gives 4. An id
    // of 5000 matches no post, and the top post, 123, is already no newer, so the count stops at
    // 0.
    const Value reply = ask("10086", c.oldid, c.noldid);
    EXPECT_EQ(reply["message"]["snew"], c.snew);
    EXPECT_EQ(reply["message"]["nnew"], c.nnew);
  }
}

TEST_F(DemoCircleTest, AVisitorAndAnUnknownDoctorGetNoCounts) {
  for (const char* who : {"0", "", "424242"}) {
    SCOPED_TRACE(who);
    // The ids passed here are well below the top of both feeds, so a known doctor would get new
    // posts counted for them. The zeros therefore come from who is asking, not from there being
    // nothing new.
    const Value reply = ask(who, "101", "201");
    EXPECT_EQ(reply["code"], 0);
    for (const char* key : {"sunread", "nunread", "snew", "nnew"}) EXPECT_EQ(reply["message"][key], 0) << key;
    EXPECT_EQ(reply["message"]["is_doctor"], "0");
  }
}

TEST_F(DemoCircleTest, AProfileIsCompleteWithItsNameTitleHospitalAndDepartmentOrASchoolAndMajor) {
  const Value doctor = {{"isdoctor", 1}};
  // A value of 12 in isdoctor selects the student rule, which asks for a name, a school and a
  // major; a value of 1 selects the doctor rule, which asks for a name, title, hospital and
  // department.
  const Value student = {{"isdoctor", 12}};
  const Value full = {{"realname", "王示例"}, {"job", "主治医师"}, {"hospital", "医院"}, {"subject2", "心内科"}};
  EXPECT_TRUE(DemoCircle::isCompleteProfile(doctor, full));
  for (const char* missing : {"realname", "job", "hospital", "subject2"}) {
    Value partial = full;
    // A single space stands for a field that was filled in without content. It must count as
    // missing, so the check has to trim the value rather than test for an empty string.
    partial[missing] = " ";
    EXPECT_FALSE(DemoCircle::isCompleteProfile(doctor, partial)) << missing;
  }
  EXPECT_TRUE(DemoCircle::isCompleteProfile(student, {{"realname", "李同学"}, {"school", "医大"}, {"profession", "临床"}}));
  EXPECT_FALSE(DemoCircle::isCompleteProfile(student, {{"realname", "李同学"}, {"school", "医大"}}));
  // The same profile that passes for a doctor fails here, so a title and a hospital don't make up
  // for a missing school and major.
  EXPECT_FALSE(DemoCircle::isCompleteProfile(student, full)) << "a student's profile needs a school and a major";
}

// The post `id` of the first real-name page as `viewer` sees it.
Value listed(DemoCircle& circle, const std::string& viewer, const std::string& id) {
  // Looks at the first page alone. A null result therefore means the post is deleted or has moved
  // past the first ten, so tests using it for a deletion pick a post that stands near the top
  // beforehand.
  const Value reply = circle.listReply({{"userid", viewer}, {"type", "1"}, {"page", "1"}});
  for (const Value& post : reply["list"])
    if (post["id"] == id) return post;
  return Value();
}

TEST_F(DemoCircleTest, ThePostOfNinePicturesIsSunLeisAndPraisedByTheDemoDoctor) {
  const Value reply = circle.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}});
  // Index 4 is the fifth row, right behind post 5501, which stands fourth.
  const Value& fifth = reply["list"][4];
  EXPECT_EQ(fifth["content"], "九张心电图，大家来找不同。");
  EXPECT_EQ(fifth["nickname"], "孙磊");
  EXPECT_EQ(fifth["imgs"].size(), 9u);
  // The count and the names are separate: 30 praises are counted while praiselist names seven
  // doctors. Code that showed the length of the list as the count would be wrong for this post.
  EXPECT_EQ(fifth["praiseNum"], "30");
  EXPECT_EQ(fifth["is_praise"], "1");
  EXPECT_EQ(fifth["praiselist"].size(), 7u);
}

TEST_F(DemoCircleTest, PraiseTurnsOverForTheAskingDoctor) {
  // A commentid of "0" praises the post itself; another value praises the comment with that id.
  // The same request sent again takes the praise back.
  auto praise = [&](const std::string& commentid) {
    return circle.praiseReply({{"userid", "10086"}, {"dynamicid", "123"}, {"commentid", commentid}, {"type", "1"}});
  };
  EXPECT_EQ(praise("0")["code"], 0);
  // The post starts with 7 praises. The first request makes it 8 and puts the asker first in
  // praiselist; the second brings it back to 7 and clears is_praise. Between the two, 10001 sees
  // "0" for the same post, because the flag is worked out for the viewer and not kept on the post.
  Value post = listed(circle, "10086", "123");
  EXPECT_EQ(post["is_praise"], "1");
  EXPECT_EQ(post["praiseNum"], "8");
  EXPECT_EQ(post["praiselist"][0]["nickname"], "王示例");
  EXPECT_EQ(listed(circle, "10001", "123")["is_praise"], "0") << "kept per doctor";
  EXPECT_EQ(praise("0")["code"], 0);
  post = listed(circle, "10086", "123");
  EXPECT_EQ(post["is_praise"], "0");
  EXPECT_EQ(post["praiseNum"], "7");

  // The comment's id is read from the feed row rather than written out, so the test doesn't depend
  // on how seeded comments are numbered.
  const std::string commentId = base::stringValue(post["commlist"][0]["id"]);
  EXPECT_EQ(praise(commentId)["code"], 0);
  EXPECT_EQ(listed(circle, "10086", "123")["commlist"][0]["is_praise"], "1");
  EXPECT_EQ(listed(circle, "10086", "123")["praiseNum"], "7") << "a comment's praise leaves the post's";
  // No post has the id 999, so the request is answered with -1 instead of creating a praise for
  // it.
  EXPECT_EQ(circle.praiseReply({{"userid", "10086"}, {"dynamicid", "999"}, {"commentid", "0"}})["code"], -1);
}

TEST_F(DemoCircleTest, ACommentIsStoredAndCountedForTheAuthorAndTheDoctorAnswered) {
  // Spaces and a line break alone count as an empty comment, and the refusal carries the message
  // the application shows.
  const Value blank = circle.commentReply({{"userid", "10086"}, {"dynamicid", "123"}, {"content", "  \n"}});
  EXPECT_NE(blank["code"], 0);
  EXPECT_EQ(blank["msg"], "评论内容不能为空");

  const Value made = circle.commentReply(
      {{"userid", "10086"}, {"touserid", "10003"}, {"dynamicid", "123"}, {"content", "补充一句"}, {"commentid", "12302"}});
  ASSERT_EQ(made["code"], 0);
  const std::string id = base::stringValue(made["commentid"]);
  EXPECT_FALSE(id.empty());
  const Value post = listed(circle, "10086", "123");
  // The post had 6 comments and now has 7. The feed row carries fewer than it counts: the new
  // comment is the seventh but sits at index 4, the end of the row's commlist.
  EXPECT_EQ(post["commentNum"], "7");
  const Value& last = post["commlist"][4];
  EXPECT_EQ(last["id"], id);
  EXPECT_EQ(last["content"], "补充一句");
  EXPECT_EQ(last["user"]["nickname"], "王示例");
  EXPECT_EQ(last["touser"]["userid"], "10003");
  // Three comments, each with a different effect on 10086's count. His own comment on another
  // doctor's post leaves it at 70. A comment by 10001 on post 5501, which is his, makes it 71. A
  // comment that names him in touserid, on a post that isn't his, makes it 72.
  EXPECT_EQ(ask("10086")["message"]["sunread"], 70) << "not the writer";
  circle.commentReply({{"userid", "10001"}, {"dynamicid", "5501"}, {"content", "辛苦"}});
  EXPECT_EQ(ask("10086")["message"]["sunread"], 71) << "the post's author";
  circle.commentReply({{"userid", "10001"}, {"touserid", "10086"}, {"dynamicid", "123"}, {"content", "同意"}});
  EXPECT_EQ(ask("10086")["message"]["sunread"], 72) << "the doctor answered";
}

TEST_F(DemoCircleTest, OnlyTheAskersOwnCommentOrPostIsDeleted) {
  // The first comment on post 123 was written by someone else, so 10086 may not delete it, and the
  // refusal must leave it in place.
  const std::string others = base::stringValue(listed(circle, "10086", "123")["commlist"][0]["id"]);
  Value refused = circle.commentDelReply({{"userid", "10086"}, {"id", others}});
  EXPECT_EQ(refused["code"], -1);
  EXPECT_EQ(refused["msg"], "请勿非法操作");
  const Value made = circle.commentReply({{"userid", "10086"}, {"dynamicid", "123"}, {"content", "我的"}});
  // Ownership is checked in both directions: 10001 can't delete the comment 10086 has just
  // written, and 10086 can. The count then returns from 7 to 6, which also shows that the refused
  // deletions removed nothing.
  EXPECT_EQ(circle.commentDelReply({{"userid", "10001"}, {"id", base::stringValue(made["commentid"])}})["code"], -1);
  EXPECT_EQ(circle.commentDelReply({{"userid", "10086"}, {"id", base::stringValue(made["commentid"])}})["code"], 0);
  EXPECT_EQ(listed(circle, "10086", "123")["commentNum"], "6");

  refused = circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "123"}});
  EXPECT_EQ(refused["code"], -1);
  EXPECT_EQ(refused["msg"], "请勿非法操作");
  // Post 5501 belongs to 10086, so he may delete it, while post 123 above was refused. Deleting it
  // a second time gets -1, the same code as a post that isn't his.
  EXPECT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], 0);
  EXPECT_TRUE(listed(circle, "10086", "5501").is_null());
  EXPECT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], -1) << "gone already";
}

// Each demo account goes by one name: in its own records, on its colleague card, and on
// what it writes in the circle.
TEST_F(DemoCircleTest, EachDemoDoctorGoesByOneNameEverywhere) {
  struct Case {
    const char* pid;
    const char* name;
    bool colleague;
  } cases[] = {{"10086", "王示例", false}, {"10088", "陈明", true}, {"10089", "赵示例", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pid);
    const auto records = accounts->recordsOf(c.pid);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->doctor["realname"], c.name);
    // Of the three accounts 10086 alone has no colleague card, so a null profile is the expected
    // answer for him and not a failed lookup.
    const Value card = DemoContacts::colleagueProfile(c.pid);
    if (c.colleague)
      EXPECT_EQ(card["realname"], c.name);
    else
      EXPECT_TRUE(card.is_null());
    ASSERT_EQ(circle.commentReply({{"userid", c.pid}, {"dynamicid", "121"}, {"content", "同意"}})["code"], 0);
    // Post 121 has more comments than a feed row carries, and the row keeps the newest of them at
    // its end. The last element is therefore the comment just written.
    const Value shown = listed(circle, "10086", "121")["commlist"];
    EXPECT_EQ(shown[shown.size() - 1]["user"]["nickname"], c.name);
  }
}

// Praises, comments, deletions, new posts and the notices they leave outlast the run: a
// circle on the same home goes on from them without reading its seeds again.
TEST_F(DemoCircleTest, ALaterRunOnTheSameHomeGoesOnFromTheCircleItLeft) {
  // The five changes cover a praise, two comments, a deletion and a new post, so each kind of
  // change has to come back from the file. The comments go to posts by different authors: 121
  // belongs to 10003 and 110 to 10086, which the notice checks below depend on.
  ASSERT_EQ(circle.praiseReply({{"userid", "10088"}, {"dynamicid", "123"}, {"commentid", "0"}})["code"], 0);
  const Value made = circle.commentReply({{"userid", "10088"}, {"dynamicid", "121"}, {"content", "学习了"}});
  ASSERT_EQ(made["code"], 0);
  ASSERT_EQ(circle.commentReply({{"userid", "10088"}, {"dynamicid", "110"}, {"content", "辛苦了"}})["code"], 0);
  ASSERT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], 0);
  ASSERT_EQ(circle.addReply({{"userid", "10086"}, {"type", "1"}, {"content", "新的一天"}}, {})["code"], 0);
  const std::string newest = base::stringValue(circle.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0]["id"]);

  // Both seed functions raise the same counter, so reading either the posts or the notices again
  // would show. They return an empty object, so a circle that did fall back on them would also
  // lose its posts.
  int seedsRead = 0;
  const auto seed = [&seedsRead] {
    ++seedsRead;
    return Value::object();
  };
  // A second store on the same file. It shares nothing in memory with the fixture's store, so the
  // checks below see what was written to disk and not what the first circle still holds.
  auto again = std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  DemoCircle later{again, accounts, contacts, seed, seed, demo_test::kRoot};
  const Value praised = listed(later, "10088", "123");
  EXPECT_EQ(praised["is_praise"], "1");
  EXPECT_EQ(praised["praiseNum"], "8");
  const Value comments = later.detailReply({{"userid", "10088"}, {"dynamicid", "121"}})["data"];
  EXPECT_EQ(comments["commentNum"], "24");
  // Post 121 had 23 comments and now has 24, which makes pages of 10, 10 and 4. Comments run
  // oldest first, so the new one is the fourth on page 3, at index 3.
  const Value last = later.commentPageReply({{"userid", "10088"}, {"dynamicid", "121"}, {"page", "3"}})["list"];
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[3]["id"], made["commentid"]);
  EXPECT_EQ(last[3]["user"]["nickname"], "陈明");
  EXPECT_TRUE(listed(later, "10086", "5501").is_null());
  EXPECT_EQ(later.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0]["content"], "新的一天");
  // The comments left their posts' authors a notice each, first among their new ones, and
  // one more to count.
  EXPECT_EQ(later.unreadReply({{"userid", "10086"}})["message"]["sunread"], 71);
  // Exactly one notice is expected because this fixture seeds none: what 10003 has can only come
  // from the comment 10088 left on his post.
  const Value notices = later.noticesReply({{"userid", "10003"}, {"type", "1"}})["list"];
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["content"], "评论了你的动态：学习了");
  EXPECT_EQ(notices[0]["userrow"]["nickname"], "陈明");
  EXPECT_EQ(notices[0]["dynamicid"], "121");
  // New ids go on past the kept ones.
  const Value next = later.commentReply({{"userid", "10088"}, {"dynamicid", "121"}, {"content", "再补充"}});
  // The ids are compared as integers, since as text a longer id could sort before a shorter one.
  // An id counter that started over after a restart would give a new comment or post an id already
  // in use.
  EXPECT_GT(base::integerValue(next["commentid"]), base::integerValue(made["commentid"]));
  ASSERT_EQ(later.addReply({{"userid", "10086"}, {"type", "1"}, {"content", "又一条"}}, {})["code"], 0);
  EXPECT_GT(base::integerValue(later.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0]["id"]),
            base::integerValue(newest));
  EXPECT_EQ(seedsRead, 0);
}

// What the store keeps of the anonymous feed reads back as the circle's own list: the posts a
// doctor sent, each its own row, the newest first, the seed's behind them.
TEST_F(DemoCircleTest, TheKeptAnonymousFeedReadsBackNewestFirst) {
  // Type "2" sends a post to the anonymous feed, type "1" to the real-name feed.
  for (const char* content : {"今晚值班，祝大家平安。", "又是一个夜班"})
    ASSERT_EQ(circle.addReply({{"userid", "10086"}, {"type", "2"}, {"content", content}}, {})["code"], 0);
  const DemoStore later(sandbox.home() / DemoStore::kFileName, demo_test::kRoot);
  const std::vector<Value> posts = DemoCircle::keptAnonymousPosts(later);
  const Value shown = circle.listReply({{"userid", "10086"}, {"type", "2"}, {"page", "1"}})["list"];
  // At least three posts means the two sent here and one or more from the seed behind them. These
  // are ASSERT checks because the lines below index into both lists.
  ASSERT_GE(posts.size(), 3u);
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(posts[0]["content"], "又是一个夜班");
  EXPECT_EQ(posts[1]["content"], "今晚值班，祝大家平安。");
  // The kept row holds the author's own account id. The names and handles of an anonymous post are
  // put in when a reply is made, so code that reads the kept rows directly sees who wrote them.
  EXPECT_EQ(posts[0]["userid"], "10086");
  EXPECT_EQ(base::stringValue(posts[0]["id"]), base::stringValue(shown[0]["id"]));
  EXPECT_EQ(base::stringValue(posts[1]["id"]), base::stringValue(shown[1]["id"]));
  // A store that has never held a circle gives an empty list, so a caller needn't check beforehand
  // whether the feed was ever written.
  EXPECT_TRUE(DemoCircle::keptAnonymousPosts(DemoStore(sandbox.home() / "empty.sqlite", demo_test::kRoot)).empty());
}

// A service writes what a change changed: a comment on a post, and a praise of it, cost as many
// bytes in a feed of thousands of posts as in one of a hundred, not the feed; and the feed a
// later run reads is the one it left, newest first.
TEST_F(DemoCircleTest, AChangeWritesThePostItChangedNotTheFeed) {
  // Measures the bytes written by one comment and one praise on the newest post of a feed of the
  // given size. It returns a number, and googletest's ASSERT macros need a function returning
  // void, so the checks inside are EXPECT.
  const auto costAt = [&](int posts) {
    auto kept = std::make_shared<DemoStore>(sandbox.home() / ("feed-" + std::to_string(posts) + ".sqlite"),
                                            demo_test::kRoot);
    Value feed = Value::object();
    for (int i = 1; i <= posts; ++i) {
      // The ids run from 50001 up to 55000 at most, all of five digits, so sorting them as text
      // gives the same order as sorting them as numbers and the last post is the newest either
      // way.
      const std::string id = std::to_string(50000 + i);
      feed[id] = {{"id", id},
                  {"userid", "10088"},
                  {"content", std::string(200, 'x')},
                  {"createtime", "2026-03-14 09:30"},
                  {"praisers", Value::array()},
                  {"comments", Value::array()}};
    }
    EXPECT_TRUE(kept->save(DemoCircle::kSection,
                           {{DemoCircle::kRealNameFeed, feed}, {DemoCircle::kAnonymousFeed, Value::object()}}));
    DemoCircle fed{kept, accounts, contacts, Value::object(), demo_test::kRoot};
    const std::string newest = std::to_string(50000 + posts);
    // The feed kept as an earlier version kept it is read into the store's lists at the first
    // request, once; the changes after it are what is measured.
    EXPECT_EQ(fed.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0]["id"], newest);
    // The reading is taken after the first list request on purpose. Moving the whole feed into the
    // store's lists costs more the longer the feed is, and counting that in would hide what a
    // single change costs.
    const std::uint64_t before = demo_test::bytesWritten();
    EXPECT_EQ(fed.commentReply({{"userid", "10086"}, {"dynamicid", newest}, {"content", "辛苦了"}})["code"], 0);
    EXPECT_EQ(fed.praiseReply({{"userid", "10086"}, {"dynamicid", newest}, {"commentid", "0"}})["code"], 0);
    const std::uint64_t cost = demo_test::bytesWritten() - before;
    // A new circle on the same store object: it has to find the comment and the praise in the
    // store, as it shares nothing with the circle that made them except the accounts and contacts.
    DemoCircle next{kept, accounts, contacts, Value::object(), demo_test::kRoot};
    const Value first = next.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0];
    EXPECT_EQ(first["id"], newest) << "the newest first in the next run";
    EXPECT_EQ(first["commentNum"], "1");
    EXPECT_EQ(first["is_praise"], "1");
    return cost;
  };
  const std::uint64_t small = costAt(100);
  const std::uint64_t large = costAt(5000);
  // A cost of 0 would mean the measurement caught no writing at all, and the comparison below
  // would then say nothing about the circle.
  ASSERT_GT(small, 0u);
  // The feed grows fifty times, from 100 to 5,000 posts, while the cost may not even double.
  // Rewriting the feed for each change would go far past that bound.
  EXPECT_LT(large, small * 2) << small << " bytes at 100 posts, " << large << " at 5,000";
}

// `count` posts of each feed as the seed file gives them, the newest first: the real-name feed's
// numbered from 60001, the anonymous feed's from 70001, each by 10001 with a comment of 10002.
Value seededFeeds(int count) {
  Value feeds = {{"realName", Value::array()}, {"anonymous", Value::array()}};
  // Counts down so that the newest post is pushed first. For a count of 50 the real-name feed runs
  // from 60050 to 60001 and the anonymous one from 70050 to 70001.
  for (int i = count; i >= 1; --i)
    for (const auto& [feed, first] : {std::pair{"realName", 60000}, std::pair{"anonymous", 70000}})
      feeds[feed].push_back({{"id", std::to_string(first + i)},
                             {"userid", "10001"},
                             {"content", std::string(200, 'x')},
                             {"createtime", "2026-03-14 09:30"},
                             {"praisers", Value::array({"10003"})},
                             {"comments", Value::array({Value{{"userid", "10002"}, {"content", "同意"}}})}});
  return feeds;
}

// What a restart holds of the circle does not grow with what the circle keeps: its posts, their
// comments and the anonymous names dealt in them stay in the store's lists, read a page at a
// time, and what the store holds whole in memory is counts.
TEST_F(DemoCircleTest, ARestartHoldsCountsNotThePostsOrTheirNames) {
  // Fills a store with the given number of posts per feed, reopens it, reads the newest and the
  // oldest page, and returns the size of the two sections the store holds in memory. It reads
  // pages before measuring so that whatever reading leaves behind is counted too.
  const auto heldAt = [&](int posts) {
    const auto file = sandbox.home() / ("held-" + std::to_string(posts) + ".sqlite");
    {
      // The inner block ends the first run: its circle and this handle on the store go out of
      // scope before the file is opened again below.
      auto kept = std::make_shared<DemoStore>(file, demo_test::kRoot);
      // The names dealt in every anonymous post, as an earlier version kept them.
      Value threads = Value::object();
      // Gives author 10001 the number 5000 + i in post 70000 + i, so in post 70001 he is 5001. The
      // next free number, 5000 + posts + 1, is saved with them so that new names don't repeat the
      // ones already dealt.
      for (int i = 1; i <= posts; ++i) threads["circle/" + std::to_string(70000 + i)] = {{"10001", 5000 + i}};
      EXPECT_TRUE(kept->save("anonymous", {{"next", 5000 + posts + 1}, {"threads", threads}}));
      DemoCircle fed{kept, accounts, contacts, [posts] { return seededFeeds(posts); }, [] { return Value(); },
                     demo_test::kRoot};
      // The seeds are read at the first request, so this comment is also what brings both feeds
      // into the store. Without a request the restarted circle would find nothing.
      EXPECT_EQ(fed.commentReply({{"userid", "10088"}, {"dynamicid", std::to_string(60000 + posts)}, {"content", "辛苦了"}})["code"],
                0);
    }
    auto restarted = std::make_shared<DemoStore>(file, demo_test::kRoot);
    // This circle has an empty seed, so the posts it lists can only come from the store. The
    // newest has 2 comments: the seeded one and the one added before the restart.
    DemoCircle again{restarted, accounts, contacts, Value(), demo_test::kRoot};
    const Value newest = again.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0];
    EXPECT_EQ(newest["commentNum"], "2");
    // Ten posts a page puts the oldest on page posts / 10: page 5 for 50 posts and page 200 for
    // 2,000. The last row there, index 9, is post 70001, and its name must carry the number 5001
    // dealt to it above.
    const Value oldest =
        again.listReply({{"userid", "10086"}, {"type", "2"}, {"page", std::to_string(posts / 10)}})["list"];
    EXPECT_EQ(oldest.size(), 10u);
    EXPECT_EQ(oldest[9]["nickname"], "匿名医生5001") << "the name dealt before";
    return restarted->section(DemoCircle::kSection).dump().size() + restarted->section("anonymous").dump().size();
  };
  const std::size_t small = heldAt(50);
  const std::size_t large = heldAt(2000);
  // The feeds grow forty times, from 50 to 2,000 posts each, so anything kept per post in these
  // sections would break the bound.
  EXPECT_LT(large, small * 2) << small << " bytes held at 50 posts a feed, " << large << " at 2,000";
}

// A circle an earlier version kept whole in the store's section, in either shape it had, reads as
// it was kept (its feeds, comments, praises, notices new and just read, its counts and the ids it
// dealt) in the run that writes it into the lists and in the run after; the section keeps it no
// more, and the seeds are never read.
TEST_F(DemoCircleTest, ACircleAnEarlierVersionKeptWholeReadsAsItWasKept) {
  // Two posts by 10003, newest first: 302 has a praise by 10086 and one comment, 301 has neither.
  // The checks below read these differences back.
  const Value realName = Value::array(
      {Value{{"id", "302"}, {"userid", "10003"}, {"content", "较新的一条"}, {"createtime", "2026-03-14 09:30"},
             {"praisers", Value::array({"10086"})}, {"praiseNum", 1},
             {"comments", Value::array({Value{{"id", "30201"}, {"userid", "10001"}, {"content", "同意"}}})}},
       Value{{"id", "301"}, {"userid", "10003"}, {"content", "较早的一条"}, {"createtime", "2026-03-13 09:30"},
             {"praisers", Value::array()}, {"comments", Value::array()}}});
  const Value anonymous = Value::array({Value{{"id", "401"}, {"userid", "10001"}, {"content", "夜班"},
                                              {"createtime", "2026-03-14 01:30"}, {"praisers", Value::array()},
                                              {"comments", Value::array()}}});
  const auto notice = [](const char* who, const char* type, const char* content, const char* post, const char* date) {
    return Value{{"userid", who}, {"type", type}, {"content", content}, {"dynamicid", post}, {"nomalDate", date}};
  };
  // For 10086 there is one new real-name notice and two read ones, with justRead at 1: the first
  // of the read ones was shown a moment ago, and a list that asks with unread "1" must leave it
  // out.
  const Value notices = {
      {"10086",
       {{"realName",
         {{"new", Value::array({notice("10001", "2", "评论了你的动态：好", "302", "03-14 10:00")})},
          {"read", Value::array({notice("10002", "1", "赞了你的动态", "301", "03-13 10:00"),
                                 notice("10004", "8", "看了你的个人资料", "", "03-12 10:00")})},
          {"justRead", 1}}},
        {"anonymous", {{"new", Value::array()}, {"read", Value::array()}, {"justRead", 0}}}}}};
  // Each post a member by its id, the oldest first.
  const auto keyed = [](const Value& feed) {
    // Walks the list from its end, so the oldest post is inserted first and the newest last, which
    // is the reverse of the order in the list shape.
    Value kept = Value::object();
    for (auto post = feed.rbegin(); post != feed.rend(); ++post) kept[(*post)["id"].get<std::string>()] = *post;
    return kept;
  };
  // The unread count is 3 although one new notice is listed, so a circle that worked the count out
  // from the list would fail below. The two last ids differ from all ids in use, which shows
  // whether numbering goes on from them.
  const Value rest = {{"notices", notices},
                      {"unread", {{"10086", {{"sunread", 3}, {"nunread", 0}}}}},
                      {"lastCommentId", 7},
                      {"lastPostId", 450}};
  struct Case {
    const char* shape;
    Value feeds;
  } cases[] = {{"each post a member", {{DemoCircle::kRealNameFeed, keyed(realName)}, {DemoCircle::kAnonymousFeed, keyed(anonymous)}}},
               {"one list a feed", {{"realName", realName}, {"anonymous", anonymous}}}};
  // Posts are named by id and notices by dynamicid, and one helper serves both. A notice about no
  // post, such as a profile visit, gives an empty string.
  const auto ids = [](const Value& list) {
    std::vector<std::string> found;
    for (const Value& item : list) found.push_back(base::stringMember(item, "id").empty()
                                                      ? base::stringMember(item, "dynamicid")
                                                      : base::stringMember(item, "id"));
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    const auto file = sandbox.home() / (std::string(c.shape) + ".sqlite");
    Value section = c.feeds;
    section.update(rest);
    // The store is a temporary and is gone at the end of this statement, so the runs below open
    // the file afresh.
    ASSERT_TRUE(DemoStore(file, demo_test::kRoot).save(DemoCircle::kSection, section));
    int seedsRead = 0;
    const auto seed = [&seedsRead] {
      ++seedsRead;
      return Value::object();
    };
    // Both are declared outside the loop because the second run's store and circle are used after
    // it.
    std::shared_ptr<DemoStore> kept;
    std::unique_ptr<DemoCircle> circle;
    // The same checks run twice: first while the circle moves the kept section into the lists,
    // then on the lists alone. They only read, so the second run starts from the same state;
    // reading the new notices here would empty them for the checks after the loop.
    for (const char* run : {"the run that writes it in", "the run after"}) {
      SCOPED_TRACE(run);
      kept = std::make_shared<DemoStore>(file, demo_test::kRoot);
      circle = std::make_unique<DemoCircle>(kept, accounts, contacts, seed, seed, demo_test::kRoot);
      // With oldid at 301, one post, 302, stands above it, so snew is 1.
      const Value page = circle->listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}, {"oldid", "301"}});
      EXPECT_EQ(ids(page["list"]), (std::vector<std::string>{"302", "301"}));
      EXPECT_EQ(page["message"]["snew"], 1);
      EXPECT_EQ(page["message"]["sunread"], 3);
      EXPECT_EQ(page["list"][0]["is_praise"], "1");
      EXPECT_EQ(page["list"][0]["commentNum"], "1");
      EXPECT_EQ(page["list"][0]["commlist"][0]["content"], "同意");
      EXPECT_EQ(ids(circle->listReply({{"userid", "10086"}, {"type", "2"}, {"page", "1"}})["list"]),
                (std::vector<std::string>{"401"}));
      EXPECT_EQ(ids(circle->ownReply({{"userid", "10003"}, {"touserid", "10086"}, {"type", "1"}, {"page", "1"}})["list"]),
                (std::vector<std::string>{"302", "301"}));
      const auto earlier = [&](const char* unread) {
        return ids(circle->earlierNoticesReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}, {"unread", unread}})["list"]);
      };
      // With unread "0" both read notices come back, the one about post 301 and the profile visit.
      // With "1" the first is left out, because justRead is 1, and the visit remains.
      EXPECT_EQ(earlier("0"), (std::vector<std::string>{"301", ""}));
      EXPECT_EQ(earlier("1"), (std::vector<std::string>{""})) << "the one just read left out";
    }
    // The kept lastCommentId is 7, so the next is 8, and the reply gives it as 900008. The new
    // post takes 451, one past the kept lastPostId of 450 and not one past the newest listed post,
    // 302.
    EXPECT_EQ(circle->commentReply({{"userid", "10088"}, {"dynamicid", "302"}, {"content", "好"}})["commentid"], "900008");
    ASSERT_EQ(circle->addReply({{"userid", "10086"}, {"type", "1"}, {"content", "新的一天"}}, {})["code"], 0);
    EXPECT_EQ(circle->listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][0]["id"], "451");
    const Value fresh = circle->noticesReply({{"userid", "10086"}, {"type", "1"}})["list"];
    // The comment just made on post 302 notifies its author, 10003, so 10086 still has the one new
    // notice he was kept with.
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]["content"], "评论了你的动态：好");
    EXPECT_EQ(fresh[0]["dynamic"], "较新的一条");
    // Reads the section itself and looks for the members of both shapes. If any stayed behind, the
    // store would hold the posts twice, and a later run might take them in again.
    const Value now = kept->section(DemoCircle::kSection);
    for (const char* earlier : {DemoCircle::kRealNameFeed, DemoCircle::kAnonymousFeed, "realName", "anonymous", "notices"})
      EXPECT_FALSE(now.contains(earlier)) << earlier;
    EXPECT_EQ(seedsRead, 0);
  }
}

TEST_F(DemoCircleTest, TheSeedsAreReadAtTheFirstRequestOnce) {
  int seedsRead = 0;
  const auto seed = [&seedsRead] {
    ++seedsRead;
    return Value::object();
  };
  auto fresh = std::make_shared<DemoStore>(sandbox.home() / "other.json", demo_test::kRoot);
  DemoCircle lazy{fresh, accounts, contacts, seed, seed, demo_test::kRoot};
  EXPECT_EQ(seedsRead, 0) << "nothing read at start";
  lazy.unreadReply({{"userid", "10086"}});
  lazy.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}});
  // Two requests and two reads: one for the posts and one for the notices. Reading at every
  // request would give more, and a third read would mean one of them was read again.
  EXPECT_EQ(seedsRead, 2) << "the posts and the notices, once";
}

// ---- A post's page ----

TEST_F(DemoCircleTest, TheServicesBannersPostIsTheDemoDoctorsAndOpensByTheBannersId) {
  // Opens the post by 5501, the id the banner carries, and checks that it is the demo doctor's
  // own. An anonymous post's reply has a user for the reader's identity in it; here that member
  // must be missing.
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
  const Value& comments = reply["data"]["commlist"];
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0]["content"], "同感，今晚又是通宵。");
  // The comment already has 3 praises from the seed, none of them by 10086, so the count is "3"
  // while his own flag stays "0".
  EXPECT_EQ(comments[0]["praisecount"], "3");
  EXPECT_EQ(comments[0]["is_praise"], "0");
  EXPECT_NE(comments[0]["user"]["userid"], "10002") << "named by a handle";
  EXPECT_EQ(comments[0]["user"]["photo"], "");
}

// In an anonymous post every doctor, its author, its commenters and the reader himself, has a
// name of his own in that post alone, with no part of his id in it: the same on every page,
// in an answer to him and after a restart, another in another post. The others are named by
// handles of that post alone, the reader by his own id.
TEST_F(DemoCircleTest, AnAnonymousPostNamesEachDoctorForItselfAlone) {
  // Each doctor as the reply names him (his id or handle, his name), by what he is in the post.
  using Named = std::pair<std::string, std::string>;
  // Collects who is who in a post as 10086 sees it: the author from the post, the first two
  // commenters from commlist, and the reader from the reply's user. Stopping at two comments keeps
  // the result equal after the test adds a third.
  const auto namesIn = [](DemoCircle& demo, const char* post) {
    const Value reply = demo.detailReply({{"userid", "10086"}, {"dynamicid", post}});
    std::map<std::string, Named> names = {{"author", {reply["data"]["userid"], reply["data"]["nickname"]}},
                                          {"reader", {reply["user"]["userid"], reply["user"]["nickname"]}}};
    // The seeded comments, not what is answered below.
    for (std::size_t i = 0; i < reply["data"]["commlist"].size() && i < 2; ++i) {
      const Value& user = reply["data"]["commlist"][i]["user"];
      names["commenter " + std::to_string(i + 1)] = {user["userid"], user["nickname"]};
    }
    return names;
  };
  const std::map<std::string, std::string> doctors = {
      {"author", "10001"}, {"commenter 1", "10002"}, {"commenter 2", "10003"}, {"reader", "10086"}};
  // The four names read first are what later reads are compared with: again in this run, through a
  // comment page, as seen by another reader, and after a restart.
  const std::map<std::string, Named> night = namesIn(circle, "212");
  ASSERT_EQ(night.size(), doctors.size());
  std::set<std::string> distinct;
  std::set<std::string> handles;
  for (const auto& [what, named] : night) {
    const std::string& doctor = doctors.at(what);
    SCOPED_TRACE(what + " " + doctor);
    const auto& [id, name] = named;
    EXPECT_TRUE(name.starts_with("匿名医生")) << name;
    EXPECT_FALSE(demo_test::showsDigitsOf(name, doctor)) << name;
    EXPECT_NE(name, DemoRoster::nameOf(doctor));
    distinct.insert(name);
    handles.insert(id);
    if (what == "reader") {
      EXPECT_EQ(id, doctor) << "the reader is told what is his";
    } else {
      EXPECT_FALSE(demo_test::showsDigitsOf(id, doctor)) << id;
    }
  }
  // Two sets of the same size as the map mean that no two of the four doctors share a name or a
  // handle.
  EXPECT_EQ(distinct.size(), night.size()) << "one name, one doctor";
  EXPECT_EQ(handles.size(), night.size()) << "one handle, one doctor";
  EXPECT_EQ(namesIn(circle, "212"), night) << "read again";
  const Value page = circle.commentPageReply({{"userid", "10086"}, {"dynamicid", "212"}, {"page", "1"}});
  EXPECT_EQ(page["list"][1]["user"]["nickname"], night.at("commenter 2").second);

  // A reader doesn't know a commenter's account id, so the application answers with the handle it
  // was given. The circle has to turn that handle back into the doctor, or the touser check below
  // would find no name.
  const std::string answered = night.at("commenter 1").first;
  ASSERT_EQ(
      circle.commentReply({{"userid", "10086"}, {"dynamicid", "212"}, {"content", "同感"}, {"touserid", answered}})["code"],
      0);
  // Read as 10001, the post's author, not as 10086. The new comment is the third, at index 2, and
  // its writer must appear to others under the name he was shown as his own.
  const Value answer = circle.detailReply({{"userid", "10001"}, {"dynamicid", "212"}})["data"]["commlist"][2];
  EXPECT_EQ(answer["user"]["nickname"], night.at("reader").second);
  EXPECT_EQ(answer["touser"]["nickname"], night.at("commenter 1").second);

  // Doctor 10002 wrote post 211 and is commenter 1 of post 212. If a name or handle carried over,
  // a reader could tell that the two are the same person.
  const std::map<std::string, Named> other = namesIn(circle, "211");
  EXPECT_NE(other.at("author").second, night.at("commenter 1").second)
      << "10002, the author of 211, is not tied to a commenter of 212";
  EXPECT_NE(other.at("author").first, night.at("commenter 1").first);
  EXPECT_NE(other.at("reader").second, night.at("reader").second);

  // Without seeds, this circle can find the posts and the names dealt in them nowhere but in the
  // store.
  DemoCircle restarted{std::make_shared<DemoStore>(sandbox.home() / DemoStore::kFileName, demo_test::kRoot), accounts,
                       contacts, Value(), demo_test::kRoot};
  EXPECT_EQ(namesIn(restarted, "212"), night) << "kept across a restart";
}

TEST_F(DemoCircleTest, ALongPostsCommentsComeTenAPageOldestFirst) {
  const Value first = circle.detailReply({{"userid", "10086"}, {"dynamicid", "121"}});
  EXPECT_EQ(first["data"]["nickname"], "张伟");
  EXPECT_EQ(first["data"]["commentNum"], "23");
  EXPECT_EQ(first["data"]["commlist"].size(), 10u);
  std::vector<std::size_t> sizes;
  // Pages past what any list holds are empty, however far: never wrapped round to a page of it.
  for (const char* page : {"2", "3", "4", "1844674407370955163", "9223372036854775807"})
    sizes.push_back(circle.commentPageReply({{"userid", "10086"}, {"dynamicid", "121"}, {"page", page}})["list"].size());
  // The post's 23 comments fill page 1 with ten, page 2 with ten and page 3 with three; page 4 and
  // the far ones are empty.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 3, 0, 0, 0}));
  for (const char* page : {"1844674407370955163", "9223372036854775807"})
    EXPECT_EQ(circle.listReply({{"userid", "10086"}, {"type", "1"}, {"page", page}})["list"].size(), 0u) << page;
  EXPECT_EQ(circle.detailReply({{"userid", "10086"}, {"dynamicid", "4242"}})["code"], -1);
}

// ---- The lists of doctors ----

TEST_F(DemoCircleTest, TheListsOfDoctorsNameTheSuggestedColleaguesAndTheProfilesVisitors) {
  struct Case {
    const char* type;
    // The order is part of the check, since the vectors are compared element by element. Types 2
    // and 8 give the same two doctors.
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
  // No page is given here, and the list still starts from its first row.
  const Value liu = circle.doctorListReply({{"userid", "10086"}, {"type", "1"}})["data"][0];
  EXPECT_EQ(liu["userid"], "10004");
  EXPECT_EQ(liu["job"], "住院医师");
  EXPECT_EQ(liu["subject"], "神经内科");
  EXPECT_EQ(liu["hospital"], "四川大学华西医院");
}

TEST_F(DemoCircleTest, AListedDoctorsRelationFollowsTheFriendships) {
  // Collects the relation codes of the type 2 list in its order, 10003 first and then 10004.
  const auto relations = [&](const char* viewer) {
    std::vector<std::string> found;
    const Value reply = circle.doctorListReply({{"userid", viewer}, {"type", "2"}});
    for (const Value& doctor : reply["data"])
      found.push_back(base::stringMember(doctor, "relation"));
    return found;
  };
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"4", "0"})) << "张伟's request waits for the demo doctor";
  EXPECT_EQ(relations("0"), (std::vector<std::string>{"0", "0"})) << "a visitor";
  // Follows the codes through: "0" is no tie, "4" a request waiting for the viewer, "3" a request
  // the viewer has sent, and "2" friends. 10086 asks 10004, which turns "0" into "3"; 10004 asks
  // back, which makes it "2". Asking 10003, whose request was waiting, turns "4" into "2" at once.
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10086"}, {"touserid", "10004"}})["code"], 0);
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"4", "3"})) << "the demo doctor asked 刘洋";
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10004"}, {"touserid", "10086"}})["code"], 0);
  EXPECT_EQ(contacts->friendAddReply({{"userid", "10086"}, {"touserid", "10003"}})["code"], 0);
  EXPECT_EQ(relations("10086"), (std::vector<std::string>{"2", "2"}));
}

// ---- The notices ----

struct DemoCircleNoticesTest : DemoCircleTest {
  // The base fixture has built the circle by now, and no test body has made a request yet. The
  // seeds count from the first request on, so the notices are put in before it.
  DemoCircleNoticesTest() {
    circle.seedNotices(Value::parse(
        base::files::read(base::Bundle::main().resourcePath() / "demo" / DemoCircle::kNoticesFile).value_or("{}")));
  }
  Value fresh(const std::string& who, const char* type) { return circle.noticesReply({{"userid", who}, {"type", type}}); }
  // A null unread leaves the parameter out of the request altogether, which is a different case
  // from sending a value. The history asks without it; the list that has just shown the new
  // notices sends "1".
  Value earlier(const std::string& who, const char* type, const char* page, const char* unread = nullptr) {
    net::form::Pairs parameters = {{"userid", who}, {"type", type}, {"page", page}};
    if (unread) parameters.emplace_back("unread", unread);
    return circle.earlierNoticesReply(parameters);
  }
  static std::vector<std::string> dates(const Value& reply) {
    std::vector<std::string> shown;
    for (const Value& item : reply["list"]) shown.push_back(item["nomalDate"].get<std::string>());
    return shown;
  }
};

TEST_F(DemoCircleNoticesTest, TheNewNoticesComeOnceAndTheirKindsCountBecomesZero) {
  const Value reply = fresh("10086", "1");
  EXPECT_EQ(reply["code"], 0);
  // Three notices are listed although 70 are counted as unread. Asking for them sets the count to
  // 0 rather than taking 3 off it.
  ASSERT_EQ(reply["list"].size(), 3u);
  struct Row {
    const char* nickname;
    const char* content;
    const char* type;
    const char* dynamic;
  } rows[] = {{"李明", "赞了你的动态", "1", "基层义诊记：今天在社区为老人们测血压。"},
              {"王芳", "评论了你的动态：义诊辛苦了！", "2", "基层义诊记：今天在社区为老人们测血压。"},
              {"张伟", "看了你的个人资料", "8", ""}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].nickname);
    const Value& item = reply["list"][i];
    EXPECT_EQ(item["userrow"]["nickname"], rows[i].nickname);
    EXPECT_EQ(item["content"], rows[i].content);
    EXPECT_EQ(item["type"], rows[i].type);
    EXPECT_EQ(item["dynamic"], rows[i].dynamic);
  }
  EXPECT_EQ(reply["list"][0]["dynamicid"], "5501");
  EXPECT_EQ(reply["list"][0]["userrow"]["userid"], "10001");
  // Fetching is what marks the notices as read, so the second request finds none. A test that
  // needs them as new has to look at the first reply.
  EXPECT_TRUE(fresh("10086", "1")["list"].empty()) << "read now";
  EXPECT_EQ(ask("10086")["message"]["sunread"], 0);
  EXPECT_EQ(ask("10086")["message"]["nunread"], 45) << "the other kind keeps its count";

  const Value anonymous = fresh("10086", "2");
  ASSERT_EQ(anonymous["list"].size(), 1u);
  const std::string name = anonymous["list"][0]["userrow"]["nickname"];
  EXPECT_TRUE(name.starts_with("匿名医生")) << "no name in the anonymous feed: " << name;
  EXPECT_FALSE(demo_test::showsDigitsOf(name, "10002")) << name;
  // Asks for the same post as 10002 himself: the reply's user is then his own identity in that
  // post, and it must be the name the notice used for him. A name made up for the notice alone
  // would differ.
  EXPECT_EQ(circle.detailReply({{"userid", "10002"}, {"dynamicid", "209"}})["user"]["nickname"], name)
      << "the name the notice's post gives him";
  EXPECT_EQ(anonymous["list"][0]["dynamic"], "又一次被患者家属感谢，值了。");
  EXPECT_EQ(ask("10086")["message"]["nunread"], 0);
}

TEST_F(DemoCircleNoticesTest, EarlierNoticesComeTenAPageNewestFirst) {
  struct Case {
    const char* type;
    const char* page;
    std::size_t count;
    const char* first;
  };
  // Twelve earlier notices of each kind make a page of ten and a page of two. Page 0, a word, the
  // smallest 64-bit number and one beyond 64 bits all fall back to the first page, whereas a valid
  // number past the end gives an empty page.
  const Case cases[] = {{"1", "1", 10, "03-12 20:00"}, {"1", "2", 2, "03-07 16:10"}, {"1", "3", 0, ""},
                        {"2", "1", 10, "03-11 21:00"}, {"2", "2", 2, "03-06 17:50"}, {"1", "0", 10, "03-12 20:00"},
                        {"1", "abc", 10, "03-12 20:00"}, {"1", "-9223372036854775808", 10, "03-12 20:00"},
                        // A page beyond 64 bits is no number, as "abc" is.
                        {"1", "99999999999999999999", 10, "03-12 20:00"},
                        // Pages past every list are empty, however far.
                        {"1", "1844674407370955163", 0, ""}, {"1", "9223372036854775807", 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " page " + c.page);
    const Value reply = earlier("10086", c.type, c.page);
    EXPECT_EQ(reply["code"], 0);
    const auto shown = dates(reply);
    ASSERT_EQ(shown.size(), c.count);
    // Calling front() on an empty vector is undefined, so the first date is checked only when rows
    // are expected.
    if (c.count) {
      EXPECT_EQ(shown.front(), c.first);
    }
  }
}

TEST_F(DemoCircleNoticesTest, NoticesJustReadJoinTheEarlierOnesExceptForTheListThatShowedThem) {
  // The three new notices move to the head of the twelve earlier ones, making 15, so page 2 has
  // five. With unread "1" the three are left out again, which leaves twelve and a second page of
  // two.
  fresh("10086", "1");
  EXPECT_EQ(dates(earlier("10086", "1", "1")).front(), "10分钟前") << "the history holds them, newest first";
  EXPECT_EQ(earlier("10086", "1", "2")["list"].size(), 5u);
  EXPECT_EQ(dates(earlier("10086", "1", "1", "1")).front(), "03-12 20:00") << "the list that showed them";
  EXPECT_EQ(earlier("10086", "1", "2", "1")["list"].size(), 2u);
}

TEST_F(DemoCircleNoticesTest, ADeletedPostsNoticesGoWithIt) {
  // Of the demo doctor's real-name notices, two new and six earlier ones are about post 5501.
  const auto shown = [&](const char* unread) {
    std::vector<std::string> ids;
    for (const char* page : {"1", "2"}) {
      const Value reply = earlier("10086", "1", page, unread);
      for (const Value& item : reply["list"]) ids.push_back(item["dynamicid"].get<std::string>());
    }
    return ids;
  };
  // The notices are fetched first so that they count as just read when the post goes. Three were
  // just read: two about post 5501 and the profile visit.
  fresh("10086", "1");
  ASSERT_EQ(circle.dynamicDelReply({{"userid", "10086"}, {"dynamicid", "5501"}})["code"], 0);

  // After the deletion 1 of the 3 just read and 6 of the 12 earlier ones remain, seven in all. The
  // number of just-read notices has to drop from 3 to 1 with them: left at 3, the second list
  // would skip two notices about post 110 and show four, not six.
  EXPECT_EQ(shown(nullptr), (std::vector<std::string>{"", "110", "110", "110", "110", "110", "110"}))
      << "the profile visit just read, then the notices about post 110";
  EXPECT_EQ(shown("1"), (std::vector<std::string>(6, "110"))) << "the list that showed them leaves out only the visit";
  EXPECT_TRUE(fresh("10086", "1")["list"].empty());
}

TEST_F(DemoCircleNoticesTest, AVisitorAndOtherDoctorsHaveNoNotices) {
  for (const char* who : {"0", "", "10088", "424242"}) {
    SCOPED_TRACE(who);
    for (const char* type : {"1", "2"}) {
      EXPECT_EQ(fresh(who, type)["code"], 0);
      EXPECT_TRUE(fresh(who, type)["list"].empty());
      EXPECT_TRUE(earlier(who, type, "1")["list"].empty());
    }
  }
  // Account 10088 starts with 70 unread but has no notices listed. Fetching the empty list still
  // sets its count to 0, while 10089, which didn't ask, keeps its 70.
  EXPECT_EQ(ask("10088")["message"]["sunread"], 0) << "a demo account's notices were asked for";
  EXPECT_EQ(ask("10089")["message"]["sunread"], 70);
  EXPECT_EQ(ask("424242")["message"]["sunread"], 0) << "nobody";
}

// ---- Publishing (the composer) ----

std::string jpeg(int width, int height) {
  // Every pixel is the same four bytes, red, green, blue and full opacity, so the buffer has the
  // width * height * 4 bytes an RGBA image needs.
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {0x80, 0x40, 0x20, 0xFF});
  return ui::Image::withPixels(width, height, std::move(rgba))->jpegData(0.75);
}

// The composer's publishing, on the circle above with a folder for the pictures.
struct DemoPublishTest : DemoCircleTest {
  // Initialised after the base fixture, so the sandbox already exists when its home is used, and
  // before the constructor's body, which creates the folder.
  std::filesystem::path uploads = sandbox.home() / "uploads";

  // Pairs the folder on disk with the path under which its pictures are addressed. The test of a
  // post with pictures relies on this pairing to get from an address in the reply to a file.
  DemoPublishTest() {
    base::files::createDirectories(uploads);
    circle.keepPicturesIn(uploads, "demo/uploads");
  }
  // Sends a post as the composer does. A source that isn't empty makes it a share and adds a link
  // and a title; without one those fields are left out of the form.
  Value publish(const std::string& who, const std::string& type, const std::string& content,
                const std::vector<net::DemoServer::Upload>& files = {}, const std::string& source = "") {
    net::form::Pairs form = {{"a", "dynamic"}, {"m", "dynamic_add"}, {"userid", who}, {"type", type},
                             {"content", content}};
    if (!source.empty()) {
      form.emplace_back("source", source);
      form.emplace_back("share_link", "http://example.org/a");
      form.emplace_back("share_title", "共识");
    }
    return circle.addReply(form, files);
  }
  Value firstPost(const std::string& type) {
    return circle.listReply({{"userid", "10086"}, {"type", type}, {"page", "1"}})["list"][0];
  }
};

TEST_F(DemoPublishTest, APostGoesOnTopOfItsFeedWithItsPicturesKept) {
  std::vector<net::DemoServer::Upload> files;
  // Ten pictures are sent so that the limit of nine is passed by one; the post is accepted with
  // the first nine rather than refused.
  for (int i = 1; i <= 10; ++i) files.push_back({"Filedata" + std::to_string(i), "x", "image/jpg", jpeg(400, 300)});
  const Value reply = publish("10086", "1", "今天参加了心内科病例讨论会，收获很多。", files);
  EXPECT_EQ(reply["code"], 0);
  const Value post = firstPost("1");
  EXPECT_EQ(post["content"], "今天参加了心内科病例讨论会，收获很多。");
  EXPECT_EQ(post["createtime"], "刚刚");
  EXPECT_EQ(post["userid"], "10086");
  ASSERT_EQ(post["imgs"].size(), 9u) << "at most nine pictures";
  ASSERT_EQ(post["minimgs"].size(), 9u);
  const std::string full = post["imgs"][0];
  const std::string small = post["minimgs"][0];
  EXPECT_EQ(full.rfind(demo_test::at("demo/uploads/"), 0), 0u) << full;
  const auto name = full.substr(full.rfind('/') + 1);
  const auto smallName = small.substr(small.rfind('/') + 1);
  // The full picture must be kept byte for byte, so the upload isn't encoded again. The small one
  // is decoded to check its width, which comes down from 400 to kSmallSide.
  EXPECT_EQ(base::files::read(uploads / name), files[0].bytes);
  auto smaller = ui::Image::withData(base::files::read(uploads / smallName).value_or(""));
  ASSERT_TRUE(smaller);
  EXPECT_EQ(smaller->pixelWidth(), DemoCircle::kSmallSide);

  EXPECT_EQ(publish("10086", "2", "今晚值班，祝大家平安。")["code"], 0);
  EXPECT_EQ(firstPost("2")["content"], "今晚值班，祝大家平安。");
  EXPECT_EQ(firstPost("1")["content"], "今天参加了心内科病例讨论会，收获很多。") << "each feed its own";
}

// What the circle took is dated by the moment it took it on the application's clock, shown by
// its age as the application shows a stamp: "刚刚" within the hour, hours within the day, then
// its date, in this run and the next; what was seeded keeps the time its file gives.
TEST_F(DemoPublishTest, APostAndItsNoticeAreDatedByTheMomentTheyWereTaken) {
  // The clock stands still from here until the test moves it, so the ages below are exact and
  // don't depend on how long the test takes.
  testing_support::ManualClockScope clock{demo_test::kNow};
  ASSERT_EQ(publish("10086", "1", "今天查房很顺利。")["code"], 0);
  const std::string id = firstPost("1")["id"];
  ASSERT_EQ(circle.commentReply({{"userid", "10088"}, {"dynamicid", id}, {"content", "辛苦了"}})["code"], 0);
  // Fetching the new notices also moves them among the earlier ones, which is where the loop below
  // looks for this one.
  const Value fresh = circle.noticesReply({{"userid", "10086"}, {"type", "1"}})["list"];
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(fresh[0]["nomalDate"], "刚刚");
  // The expected date is formatted from the moment of publishing, not from the time a week later
  // at which it is shown.
  const std::string day = base::DateFormatter("yyyy年MM月dd日").stringFromDate(base::Date(demo_test::kNow));
  const struct {
    double later;
    // Ages are rounded down: 59 minutes is still within the hour, and 23 hours 59 minutes shows as
    // 23 hours. After seven days the date takes over.
    std::string shown;
  } cases[] = {{0, "刚刚"}, {59 * 60, "刚刚"}, {5 * 3600, "5小时前"}, {23 * 3600 + 59 * 60, "23小时前"}, {7 * 86400, day}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // The cases give offsets from the moment of publishing, while the clock moves by steps, so it
    // advances by the difference: from 59 minutes to 5 hours is 4 hours 1 minute.
    clock.advance(c.later - now);
    now = c.later;
    EXPECT_EQ(firstPost("1")["createtime"], c.shown);
    EXPECT_EQ(circle.detailReply({{"userid", "10088"}, {"dynamicid", id}})["data"]["createtime"], c.shown);
    const Value notices = circle.earlierNoticesReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"];
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0]["nomalDate"], c.shown) << notices[0].dump();
  }
  // Both kinds of date are checked side by side in the new circle: row 0 is the post taken in this
  // test, shown by its date, and row 1 is the newest seeded post, whose text from the file is left
  // as it is.
  DemoCircle restarted{store, accounts, contacts,
                       Value::parse(base::files::read(base::Bundle::main().resourcePath() / "demo" /
                                                      DemoCircle::kPostsFile)
                                        .value_or("{}")),
                       demo_test::kRoot};
  const Value feed = restarted.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"];
  EXPECT_EQ(feed[0]["createtime"], day) << "the next run";
  EXPECT_EQ(feed[1]["createtime"], "2024-03-14 09:30") << "a seeded post as its file gives it";
}

// A post whose answer never reached the phone is read back from the author's own posts of its
// kind, as the application looks for it before it offers the post's draft again: above the
// newest of them as it went, never in a post with its words that was there before.
TEST_F(DemoPublishTest, TheAuthorReadsBackEachNewPostAmongHisOwn) {
  // Runs the circle's reply through the application's own parser, so the test also fails if the
  // two disagree about the shape of a page.
  const auto own = [&](const char* type) {
    return CircleApi::feedPageFrom(
        circle.ownReply({{"userid", "10086"}, {"touserid", "10086"}, {"type", type}, {"page", "1"}}));
  };
  // The newest ids are noted before anything is sent. They are the mark by which a post that has
  // just arrived is told from one with the same words that was there already.
  const auto realNameBefore = SentPosts::newestIn(own("1"));
  const auto anonymousBefore = SentPosts::newestIn(own("2"));
  ASSERT_TRUE(realNameBefore && anonymousBefore) << "every post names its id";
  std::vector<net::DemoServer::Upload> files = {{"Filedata1", "x", "image/jpg", jpeg(40, 30)},
                                                {"Filedata2", "x", "image/jpg", jpeg(40, 30)}};
  ASSERT_EQ(publish("10086", "1", "今天参加了心内科病例讨论会", files)["code"], 0);
  ASSERT_EQ(publish("10086", "2", "今晚值班，祝大家平安。")["code"], 0);
  // What the application remembers of a send: the text, the number of pictures and the newest post
  // before it. All three have to fit for the post to count as taken.
  const PublishDrafts::Sent realName{"今天参加了心内科病例讨论会", 2, realNameBefore};
  const PublishDrafts::Sent anonymous{"今晚值班，祝大家平安。", 0, anonymousBefore};
  EXPECT_EQ(SentPosts::fateIn(own("1"), realName), SendFate::Taken);
  EXPECT_EQ(SentPosts::fateIn(own("2"), anonymous), SendFate::Taken);
  EXPECT_EQ(SentPosts::fateIn(own("1"), {anonymous.text, 0, realNameBefore}), SendFate::NotTaken) << "each kind its own";
  // Same words and same mark, but one picture instead of the two that were sent, so it isn't the
  // same post. The last check has the right words and count, but its mark was noted after the post
  // arrived and nothing stands above it.
  EXPECT_EQ(SentPosts::fateIn(own("1"), {realName.text, 1, realNameBefore}), SendFate::NotTaken);
  EXPECT_EQ(SentPosts::fateIn(own("2"), {anonymous.text, 0, SentPosts::newestIn(own("2"))}), SendFate::NotTaken)
      << "the same words again, marked after it: another send";
}

// A new doctor's real-name post names him as a seeded doctor's post names its writer: his name
// with his title, his department beside its moment, his hospital, as he picked them in his
// profile one field at a time; in this run and the next.
TEST_F(DemoPublishTest, ANewDoctorsPostNamesHimWithHisTitleAndDepartmentAsASeededDoctorsDoes) {
  // Passwords go to the accounts encrypted, as the application sends them, so registration and
  // login here take the same path through the private key the fixture loaded.
  const auto encrypted = [](const char* password) { return RSAEncryptor::encryptString(password).value_or(""); };
  ASSERT_EQ(accounts->registerReply({{"command", "register"}, {"phone", "13912345678"}, {"code", DemoAccounts::kSmsCode},
                                     {"password", encrypted("abc12345")}, {"iden", "0"}})["code"],
            0);
  const std::string pid = base::stringMember(
      accounts->loginReply({{"command", "login"}, {"phone", "13912345678"}, {"password", encrypted("abc12345")}})["data"],
      "pid");
  ASSERT_FALSE(pid.empty());
  // Each entry is one request, so a later edit must not clear what an earlier one saved. The
  // department goes as two codes, 272 and 27201, and has to come back on the post as a name.
  const net::form::Pairs edits[] = {{{"realname", "欧阳明月"}},
                                    {{"job", "主任医师"}},
                                    {{"hospital", "示例市第二人民医院"}},
                                    {{"subject", "272"}, {"subject2", "27201"}}};
  for (net::form::Pairs edit : edits) {
    // The common fields go in front, so edit.back() is still the edited field and a failure names
    // the step it happened in.
    edit.insert(edit.begin(), {{"status", "edit"}, {"userid", pid}});
    ASSERT_EQ(accounts->infoReply(edit)["code"], 0) << edit.back().first;
  }
  ASSERT_EQ(publish(pid, "1", "第一次在圈子里发言。")["code"], 0);
  // Picks the five values a post's header shows. The department appears twice because the reply
  // carries it both in the user and on the post, and both have to agree.
  const auto header = [](const Value& post) {
    const Value& user = post["user"];
    return std::vector<std::string>{base::stringMember(post, "nickname"), base::stringMember(user, "job"),
                                    base::stringMember(user, "subject"), base::stringMember(post, "subject"),
                                    base::stringMember(post, "hospital")};
  };
  const std::vector<std::string> his = {"欧阳明月", "主任医师", "心血管内科", "心血管内科", "示例市第二人民医院"};
  EXPECT_EQ(header(firstPost("1")), his);
  ASSERT_EQ(publish("10086", "1", "今天的门诊很忙。")["code"], 0);
  EXPECT_EQ(header(firstPost("1")),
            (std::vector<std::string>{"王示例", "主治医师", "心血管内科", "心血管内科", "示例市第一人民医院"}))
      << "a seeded doctor's, named alike";

  // The new accounts object gets a name alone and nothing about the registered doctor, so his
  // title, department and hospital have to come from the store.
  auto restartedAccounts = DemoAccounts::create(
      store,
      base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem").value_or(""),
      {{"realname", "王示例"}}, services::im::LoopbackHub::create());
  DemoCircle restarted{store, restartedAccounts, contacts,
                       Value::parse(base::files::read(base::Bundle::main().resourcePath() / "demo" /
                                                      DemoCircle::kPostsFile)
                                        .value_or("{}")),
                       demo_test::kRoot};
  // Row 1 is his post, because the demo doctor's later one stands above it.
  EXPECT_EQ(header(restarted.listReply({{"userid", "10086"}, {"type", "1"}, {"page", "1"}})["list"][1]), his)
      << "the next run";
}

TEST_F(DemoPublishTest, BlankPostsIncompleteProfilesAndStrangersAreRefused) {
  struct Case {
    const char* who;
    const char* type;
    const char* content;
    const char* source;
    // Blank text is refused with 1, but a share may go without words. Account 10089 has an
    // incomplete profile, so the real-name feed refuses it with 1, share or not, while the
    // anonymous feed takes its post. A visitor and an unknown doctor get -1 even there.
    int code;
  } cases[] = {
      {"10086", "1", " \n", "", 1},       {"10086", "1", "", "3", 0},      {"10089", "1", "内容", "", 1},
      {"10089", "1", "内容", "3", 1},     {"10089", "2", "内容", "", 0},   {"0", "2", "内容", "", -1},
      {"424242", "2", "内容", "", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + c.type + c.content + c.source);
    const Value reply = publish(c.who, c.type, c.content, {}, c.source);
    EXPECT_EQ(reply["code"], c.code);
    if (c.code != 0) {
      EXPECT_FALSE(base::stringMember(reply, "msg").empty());
    }
  }
  // The share by 10086 is the one real-name post the cases let through, so it is still on top
  // after the refusals that follow it.
  EXPECT_EQ(firstPost("1")["share"]["share_link"], "http://example.org/a") << "the share went on top";
}

// Every certified demo account, the experts' too, has a profile complete enough for the
// real-name feed: it posts there, and a post's page lets it comment. Only the uncertified
// doctor, who has his name alone, is held back.
TEST_F(DemoPublishTest, EveryCertifiedDemoAccountPostsAndCommentsUnderItsName) {
  // The flag and the code run opposite ways: an account with is_doctor "1" posts with code 0, and
  // 10089, with "0", is refused with 1. Both the unread reply and a post's page must give the same
  // flag, since the page uses it to allow comments.
  const struct {
    const char* account;
    const char* isDoctor;
    int code;
  } cases[] = {
      {"10086", "1", 0}, {"10088", "1", 0}, {"10089", "0", 1}, {"19999", "1", 0},
      {"10093", "1", 0}, {"10094", "1", 0}, {"10095", "1", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    EXPECT_EQ(ask(c.account)["message"]["is_doctor"], c.isDoctor);
    EXPECT_EQ(circle.detailReply({{"userid", c.account}, {"dynamicid", "123"}})["data"]["is_doctor"], c.isDoctor);
    EXPECT_EQ(publish(c.account, "1", "今天的门诊很忙。")["code"], c.code);
  }
}

TEST_F(DemoPublishTest, TheCardsOfTheDemoAccountsCarryTheirProfileFlag) {
  // The base fixture doesn't connect contacts to the accounts. This call does, and it has to come
  // before the cards are asked for.
  contacts->answerAccounts(accounts);
  struct Case {
    const char* who;
    int code;
    const char* isDoctor;
  } cases[] = {{"10086", 0, "1"}, {"10089", 0, "0"}, {"10001", 0, "1"}, {"424242", 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    const Value reply = contacts->doctorRowReply({{"userid", c.who}, {"touserid", c.who}});
    EXPECT_EQ(reply["code"], c.code);
    // For an unknown doctor the code is 1, and the flag is checked only on replies that succeeded.
    if (c.code == 0) {
      EXPECT_EQ(reply["data"]["is_doctor"], c.isDoctor);
    }
  }
  // Without a touserid the reply is the asker's own card.
  EXPECT_EQ(contacts->doctorRowReply({{"userid", "10086"}})["data"]["nickname"], "王示例");
}

}  // namespace
