// The circle's records as replies fill them: numbers as decimal texts, missing or odd nested
// objects, comment and praise lists made into records in order, posts that start folded, a
// post's page from its detail reply, the anonymous identity and pages of comments; the
// circle's flags as one object.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Circle/BoolEstance.h"
#include "Circle/CircleRecords.h"
#include "Circle/CommitMode.h"
#include "Circle/interestedMode.h"
#include "Circle/refshMessMode.h"
#include "CircleFixture.h"
#include "base/KeyValue.h"

namespace circle_test {
namespace {

// Both the feed test and the detail test read this reply, so it mixes kinds on purpose: ids as
// numbers and as texts, list entries that are no objects, an author given as a text. praiseNum is
// 12 while the list holds only two usable entries, which keeps the count and the list apart.
// isShow is true here so that a folded post cannot simply be the reply's own value.
base::Value postReply() {
  return {{"id", 107},
          {"commentNum", 3},
          {"praiseNum", 12},
          {"is_praise", "1"},
          {"url", "http://h/p?id=107"},
          {"praiselist", {{{"userid", "10001"}, {"nickname", "李明"}}, nullptr, "x", {{"userid", 10002}}}},
          {"commlist",
           {{{"id", "9"}, {"content", "好"}, {"user", {{"userid", "10002"}, {"nickname", "王芳"}}}, {"touser", {{"userid", ""}}}},
            7,
            {{"id", "10"}, {"user", "bad"}, {"touser", {{"userid", "10001"}, {"nickname", "李明"}}}}}},
          {"imgs", {"http://h/1.jpg", "http://h/2.jpg"}},
          {"minimgs", {"http://h/1s.jpg", "http://h/2s.jpg"}},
          {"share", {{"share_link", "http://h/a"}, {"share_title", "标题"}, {"share_img", nullptr}}},
          {"user", {{"userid", "10001"}, {"realname", "李明"}, {"job", "主任医师"}, {"relation", 2}}},
          {"isShow", true}};
}

TEST(CircleRecordsTest, AFeedPostTakesNumbersAsTextsAndItsListsAsRecordsInOrder) {
  const RelaNameMode post = CircleRecords::post(postReply());
  EXPECT_EQ(post.id, "107");
  EXPECT_EQ(post.commentNum, "3");
  EXPECT_EQ(post.praiseNum, "12") << "the count comes from praiseNum, whatever the list holds";
  // Four entries go in. The null and the "x" drop out, and the first and fourth close up to
  // positions 0 and 1. The fourth has its userid as a number, so the next lines check the text
  // form as well.
  ASSERT_EQ(post.praiselist.size(), 2u) << "entries that are no objects are skipped";
  EXPECT_EQ(post.praiselist[0].nickname, "李明");
  EXPECT_EQ(post.praiselist[1].userid, "10002");
  // The 7 is dropped, but the comment whose user is "bad" stays. A wrong nested part empties only
  // that part, and the id and touser beside it are still read.
  ASSERT_EQ(post.commlist.size(), 2u);
  EXPECT_EQ(post.commlist[0].user.nickname, "王芳");
  EXPECT_EQ(post.commlist[0].touser.userid, "") << "a plain comment answers nobody";
  EXPECT_EQ(post.commlist[1].id, "10");
  EXPECT_EQ(post.commlist[1].user.userid, "") << "an author that is no object stays empty";
  EXPECT_EQ(post.commlist[1].touser.nickname, "李明");
  EXPECT_EQ(post.minimgs, (std::vector<std::string>{"http://h/1s.jpg", "http://h/2s.jpg"}));
  EXPECT_EQ(post.share.share_link, "http://h/a");
  EXPECT_EQ(post.share.share_img, "");
  EXPECT_EQ(post.user.job, "主任医师");
  EXPECT_EQ(post.user.relation, "2");
  // The reply says true, so this holds only if the mapping ignores the server's value.
  EXPECT_FALSE(post.isShow) << "every post starts folded";
}

TEST(CircleRecordsTest, OddPostsMapLeniently) {
  // The id is good in every case, which shows that a missing, null or wrongly typed neighbour
  // neither throws nor costs the post its readable fields.
  struct Case {
    const char* what;
    base::Value reply;
  } cases[] = {
      {"no lists, card or author", {{"id", "1"}}},
      {"nulls", {{"id", "1"}, {"commlist", nullptr}, {"praiselist", nullptr}, {"share", nullptr}, {"user", nullptr}}},
      {"wrong kinds", {{"id", "1"}, {"commlist", "x"}, {"praiselist", 3}, {"share", "no"}, {"user", {1, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RelaNameMode post = CircleRecords::post(c.reply);
    EXPECT_EQ(post.id, "1");
    EXPECT_TRUE(post.commlist.empty());
    EXPECT_TRUE(post.praiselist.empty());
    EXPECT_TRUE(post.imgs.empty());
    EXPECT_EQ(post.share.share_link, "") << "a plain post";
    EXPECT_EQ(post.user.userid, "");
  }
  // A feed post that is no object still gives a record, only an empty one. The detail reply
  // differs: it gives no record at all.
  EXPECT_EQ(CircleRecords::post("text").id, "") << "a post that is no object is empty";
}

TEST(CircleRecordsTest, ADetailReplyMakesThePostWithItsAuthorCardCommentsAndPraisers) {
  // The copy gains is_doctor as a number, and the reply around it gets a second user at the top
  // level. The two users differ, so a mix-up between the post's author and the reader's anonymous
  // identity would show in the checks below.
  base::Value data = postReply();
  data["is_doctor"] = 0;
  const base::Value reply = {{"code", 0},
                             {"data", data},
                             {"user", {{"userid", "n88"}, {"nickname", "匿名医生"}, {"photo", "http://h/n.jpg"}}}};
  const auto detail = CircleRecords::detail(reply);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->id, "107");
  EXPECT_EQ(detail->is_doctor, "0");
  EXPECT_EQ(detail->praiselist.size(), 2u);
  ASSERT_EQ(detail->commlist.size(), 2u);
  EXPECT_EQ(detail->commlist[0].user.nickname, "王芳");
  EXPECT_EQ(detail->user.realname, "李明") << "the author inside data, not the top-level user";
  EXPECT_EQ(detail->share.share_title, "标题");
  const NiMode me = CircleRecords::niMode(reply);
  EXPECT_EQ(me.userid, "n88");
  EXPECT_EQ(me.photo, "http://h/n.jpg");

  // In turn: no data, null data, data that is a list, and a reply that is no object. Callers must
  // test the result before they use it, because none of these falls back to an empty post.
  for (const base::Value& odd : {base::Value({{"code", 0}}), base::Value({{"code", 0}, {"data", nullptr}}),
                                 base::Value({{"code", 0}, {"data", {1}}}), base::Value("text")}) {
    SCOPED_TRACE(odd.dump());
    EXPECT_FALSE(CircleRecords::detail(odd)) << "no post record";
  }
  // An object under data is enough to make a post, and the absent lists come out empty.
  const auto bare = CircleRecords::detail({{"data", {{"id", "5"}}}});
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->commlist.empty());
  EXPECT_TRUE(bare->praiselist.empty());
}

TEST(CircleRecordsTest, ACommentPageIsAppendedInOrderAndPageOneReplacesTheComments) {
  // The detail starts with comment 1, and the page brings 2 and 3 between two entries that are no
  // objects. Appending gives 1, 2, 3. Passing true drops the old comments first and leaves 2 and
  // 3.
  auto detail = CircleRecords::detail({{"data", {{"id", "5"}, {"commlist", {{{"id", "1"}}}}}}});
  ASSERT_TRUE(detail);
  const base::Value page = {{"code", 0},
                            {"list", {{{"id", "2"}, {"user", {{"nickname", "刘洋"}}}}, nullptr, "x", {{"id", "3"}}}}};
  CircleRecords::appendCommentPage(*detail, page, false);
  std::vector<std::string> ids;
  for (const auto& comment : detail->commlist) ids.push_back(comment.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(detail->commlist[1].user.nickname, "刘洋");
  CircleRecords::appendCommentPage(*detail, page, true);
  EXPECT_EQ(detail->commlist.size(), 2u);
  // A page whose list is null adds nothing and, with false passed, removes nothing, so the two
  // comments stay.
  CircleRecords::appendCommentPage(*detail, {{"list", nullptr}}, false);
  EXPECT_EQ(detail->commlist.size(), 2u);
}

TEST(CircleRecordsTest, EveryProfileFieldMapsInTheDeclaredOrder) {
  // An untouched record is written out with its empty fields too, so the keys reveal the whole
  // mapping. Adding, removing or moving a field shifts the count of 44 or the positions checked
  // below, and these numbers must then follow.
  const base::Value written = base::kv::toValue(userInfoMode{});
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  ASSERT_EQ(keys.size(), 44u);
  EXPECT_EQ(keys.front(), "user");
  EXPECT_EQ(keys[1], "userid");
  EXPECT_EQ(keys[31], "job");
  EXPECT_EQ(keys.back(), "relation");
  const auto doctor = base::kv::from<userInfoMode>({{"isdoc", 1}, {"home_free", "1"}, {"user", {{"a", 1}}}});
  EXPECT_EQ(doctor.isdoc, "1");
  EXPECT_EQ(doctor.home_free, "1");
  // This user keeps the reply's object as it came, with keys no record knows, where the post's
  // user becomes a record of its own.
  EXPECT_EQ(doctor.user, (base::Value{{"a", 1}}));
}

TEST(CircleRecordsTest, TheRecordsNoScreenReadsStillMap) {
  // Here user and message are nested records filled from one reply, and the numeric sunread
  // becomes a text in the inner one as well.
  const auto both = base::kv::from<refshMessMode>(
      {{"user", {{"userid", "10004"}}}, {"message", {{"sunread", 3}, {"is_doctor", "1"}}}});
  EXPECT_EQ(both.user.userid, "10004");
  EXPECT_EQ(both.message.sunread, "3");
  EXPECT_EQ(base::kv::from<interestedMode>({{"honor", "a"}, {"is_doctor", 1}}).is_doctor, "1");
  const auto comment = base::kv::from<CommitMode>({{"touser", {{"userid", "1"}}}, {"tonickname", "李明"}});
  EXPECT_EQ(comment.tonickname, "李明");
  // In this record touser stays a plain value, so its userid is read by key and not as a field.
  EXPECT_EQ(base::stringMember(comment.touser, "userid"), "1");
}

TEST(BoolEstanceTest, TwoAllocationsAreOneObjectWhoseFlagsStartNo) {
  CircleSandbox sandbox;
  auto first = BoolEstance::alloc();
  auto second = BoolEstance::alloc();
  // The flags belong to the whole process, so whatever one screen sets stays until some code
  // clears it. The expectations of no below therefore depend on starting from fresh flags.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, BoolEstance::sharedInstance());
  EXPECT_FALSE(first->isSend());
  EXPECT_FALSE(first->EidetUser_information());
  EXPECT_FALSE(first->isRefsh());
  EXPECT_EQ(first->index(), 0);
  first->setIsSend(true);
  EXPECT_TRUE(second->isSend()) << "a flag set through one is seen through the other";
}

}  // namespace
}  // namespace circle_test
