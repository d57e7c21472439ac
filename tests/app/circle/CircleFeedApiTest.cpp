// The feeds' requests and the four shared ones: what each sends, in which order, with which
// `bind` and `sign`, for a doctor and a visitor; and what a list reply becomes, odd replies
// included.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Circle/CircleApi.h"
#include "CircleFixture.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;
using Pairs = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPostDelRoute = "index.interface.php?a=dynamic&m=dynamic_del";

class CircleFeedApiTest : public CircleTest {
 protected:
  // One reply serves all the routes here: the feeds read its empty list, a comment its commentid,
  // and the rest its code.
  CircleFeedApiTest() {
    for (const char* route : {kListRoute, kOwnRoute, kCommentRoute, kCommentDelRoute, kPraiseRoute, kPostDelRoute})
      server.on(route, FakeReply::json({{"code", 0}, {"list", base::Value::array()}, {"commentid", "77"}}));
  }
  // The form of the last request to `route`, once it came.
  Pairs sent(const char* route, std::size_t count = 1) {
    // count is the number of requests the route has had so far in the test, this one included.
    // With too small a count the wait would end at once and an older form would be read. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value; hence the
    // guard for an empty list before back().
    EXPECT_TRUE(harness.runUntil([&] { return server.requestsTo(route).size() >= count; }));
    land();
    const auto requests = server.requestsTo(route);
    if (requests.empty()) return {};
    Pairs form;
    // Pairs keep the order of the fields, so the comparisons below fail on a field out of place as
    // well as on a wrong value.
    for (const auto& [name, value] : requests.back().form) form.emplace_back(name, value);
    return form;
  }
};

TEST_F(CircleFeedApiTest, TheListAndOwnPostsRequestsOfBothFeeds) {
  // Each bind is the userid sent followed by the feed's type: 10086 and 1 give 100861, a visitor
  // in the anonymous feed gives 02. An empty last id goes out as 0 in the real-name list's oldid
  // but stays empty in the anonymous noldid. For the anonymous own posts the 10002 passed in is
  // not sent; the signed-in user takes its place and there is no touserid.
  struct Case {
    const char* what;
    base::Value record;
    std::function<void()> send;
    const char* route;
    Pairs form;
  } cases[] = {
      {"real-name list, a doctor", doctor(), [] { CircleApi::dynamicList(CircleApi::Feed::RealName, 1, "", {}); },
       kListRoute,
       {{"m", "dynamic_list"}, {"a", "dynamic"}, {"userid", "10086"}, {"bind", "100861"}, {"type", "1"},
        {"page", "1"}, {"oldid", "0"}, {"sign", sign("100861")}}},
      {"real-name list, a visitor", visitor(), [] { CircleApi::dynamicList(CircleApi::Feed::RealName, 3, "0", {}); },
       kListRoute,
       {{"m", "dynamic_list"}, {"a", "dynamic"}, {"userid", "0"}, {"bind", "01"}, {"type", "1"}, {"page", "3"},
        {"oldid", "0"}, {"sign", sign("01")}}},
      {"anonymous list, first page", doctor(), [] { CircleApi::dynamicList(CircleApi::Feed::Anonymous, 1, "", {}); },
       kListRoute,
       {{"m", "dynamic_list"}, {"a", "dynamic"}, {"userid", "10086"}, {"bind", "100862"}, {"page", "1"},
        {"type", "2"}, {"noldid", ""}, {"sign", sign("100862")}}},
      {"anonymous list after a pull-up, a visitor", visitor(),
       [] { CircleApi::dynamicList(CircleApi::Feed::Anonymous, 2, "212", {}); }, kListRoute,
       {{"m", "dynamic_list"}, {"a", "dynamic"}, {"userid", "0"}, {"bind", "02"}, {"page", "2"}, {"type", "2"},
        {"noldid", "212"}, {"sign", sign("02")}}},
      {"a colleague's real-name posts", doctor(),
       [] { CircleApi::myDynamic(CircleApi::Feed::RealName, "10002", 2, "", {}); }, kOwnRoute,
       {{"m", "my_dynamic"}, {"a", "dynamic"}, {"userid", "10002"}, {"touserid", "10086"}, {"bind", "100021"},
        {"type", "1"}, {"page", "2"}, {"sign", sign("100021")}}},
      {"a colleague's real-name posts for a visitor", visitor(),
       [] { CircleApi::myDynamic(CircleApi::Feed::RealName, "10002", 1, "", {}); }, kOwnRoute,
       {{"m", "my_dynamic"}, {"a", "dynamic"}, {"userid", "10002"}, {"touserid", "0"}, {"bind", "100021"},
        {"type", "1"}, {"page", "1"}, {"sign", sign("100021")}}},
      {"own anonymous posts", doctor(), [] { CircleApi::myDynamic(CircleApi::Feed::Anonymous, "10002", 1, "", {}); },
       kOwnRoute,
       {{"m", "my_dynamic"}, {"a", "dynamic"}, {"userid", "10086"}, {"bind", "100862"}, {"type", "2"},
        {"page", "1"}, {"noldid", ""}, {"sign", sign("100862")}}},
  };
  std::size_t listed = 0;
  std::size_t own = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The signing-in comes before the send, because the requests take the user from the record in
    // force; that is also why send is a stored function and not a call made while the table is
    // built.
    signIn(c.record);
    c.send();
    // The two routes have counters of their own, and the conditional raises only the one of the
    // case at hand, which gives sent the total it has to wait for.
    EXPECT_EQ(sent(c.route, std::string(c.route) == kListRoute ? ++listed : ++own), c.form);
  }
}

TEST_F(CircleFeedApiTest, TheFourSharedRequests) {
  signIn(doctor());
  // bind joins writer, person answered and post without separators. With nobody answered it is
  // 10086 and 120; the reply below gives 10086, 10003 and 205, and leaves the commentid 2051 out.
  CircleApi::comment(CircleApi::Feed::RealName, {"10086", "", "120", "很好", ""}, {});
  EXPECT_EQ(sent(kCommentRoute), (Pairs{{"a", "comment"}, {"m", "comment"}, {"userid", "10086"}, {"touserid", ""},
                                        {"dynamicid", "120"}, {"content", "很好"}, {"commentid", ""},
                                        {"bind", "10086120"}, {"type", "1"}, {"sign", sign("10086120")}}))
      << "a comment on the post binds the writer and the post";
  CircleApi::comment(CircleApi::Feed::Anonymous, {"10086", "10003", "205", "同感", "2051"}, {});
  EXPECT_EQ(sent(kCommentRoute, 2),
            (Pairs{{"a", "comment"}, {"m", "comment"}, {"userid", "10086"}, {"touserid", "10003"}, {"dynamicid", "205"},
                   {"content", "同感"}, {"commentid", "2051"}, {"bind", "1008610003205"}, {"type", "2"},
                   {"sign", sign("1008610003205")}}));
  CircleApi::commentDel("1201", {});
  EXPECT_EQ(sent(kCommentDelRoute), (Pairs{{"a", "comment"}, {"m", "comment_del"}, {"userid", "10086"},
                                           {"id", "1201"}, {"bind", "100861201"}, {"sign", sign("100861201")}}));
  // A praise binds user, writer, comment and post in that order: 10086, 10001, 0 and 120. For a
  // comment its id takes the place of the 0, as in 10086, 10003, 2051 and 205.
  CircleApi::praise(CircleApi::Feed::RealName, "120", "10001", "", {});
  EXPECT_EQ(sent(kPraiseRoute), (Pairs{{"a", "praise"}, {"m", "praise"}, {"userid", "10086"}, {"dynamicid", "120"},
                                       {"bind", "10086100010120"}, {"commentid", "0"}, {"touserid", "10001"},
                                       {"type", "1"}, {"sign", sign("10086100010120")}}))
      << "a post's praise binds the digit 0 for its comment";
  CircleApi::praise(CircleApi::Feed::Anonymous, "205", "10003", "2051", {});
  EXPECT_EQ(sent(kPraiseRoute, 2),
            (Pairs{{"a", "praise"}, {"m", "praise"}, {"userid", "10086"}, {"dynamicid", "205"},
                   {"bind", "10086100032051205"}, {"commentid", "2051"}, {"touserid", "10003"}, {"type", "2"},
                   {"sign", sign("10086100032051205")}}));
  CircleApi::dynamicDel("", {});
  EXPECT_EQ(sent(kPostDelRoute), (Pairs{{"a", "dynamic"}, {"m", "dynamic_del"}, {"userid", "10086"},
                                        {"dynamicid", ""}, {"bind", "10086"}, {"sign", sign("10086")}}))
      << "a missing id goes as the empty text, in bind too";
}

TEST_F(CircleFeedApiTest, ACommentIsAcceptedWithItsIdAndADeletionRefusedWithTheServersWords) {
  signIn(doctor());
  // The optional stays empty until the callback has run, so waiting on has_value separates an
  // answer still to come from a refused one.
  std::optional<ApiAnswer<std::string>> comment;
  CircleApi::comment(CircleApi::Feed::RealName, {"10086", "", "120", "好", ""},
                     [&](const ApiAnswer<std::string>& a) { comment = a; });
  ASSERT_TRUE(harness.runUntil([&] { return comment.has_value(); }));
  ASSERT_TRUE(comment->isAccepted());
  EXPECT_EQ(comment->value(), "77");

  server.on(kCommentRoute, FakeReply::json({{"code", 0}, {"list", nullptr}, {"commentid", "78"}}));
  // Without the reset the first answer would still be there, and the wait would end before the
  // second had come.
  comment.reset();
  CircleApi::comment(CircleApi::Feed::RealName, {"10086", "", "120", "好", ""},
                     [&](const ApiAnswer<std::string>& a) { comment = a; });
  ASSERT_TRUE(harness.runUntil([&] { return comment.has_value(); }));
  EXPECT_FALSE(comment->isAccepted()) << "a null list is not examined further";

  server.on(kPostDelRoute, FakeReply::json({{"code", -1}, {"msg", "请勿非法操作"}}));
  std::optional<ApiAnswer<bool>> deletion;
  CircleApi::dynamicDel("120", [&](const ApiAnswer<bool>& a) { deletion = a; });
  ASSERT_TRUE(harness.runUntil([&] { return deletion.has_value(); }));
  EXPECT_TRUE(deletion->isRefused());
  EXPECT_EQ(deletion->text(), "请勿非法操作");
}

TEST_F(CircleFeedApiTest, AListReplyBecomesAPageOddEntriesLeftOut) {
  // The post's own fields are odd too: numbers as pictures, a text where the user belongs, a null
  // among the comments. None of them costs the post its place; the pictures become the texts 1 and
  // 2 and the null comment is left out, so one remains.
  base::Value post = {{"id", "120"}, {"content", "文字"}, {"imgs", {1, 2}}, {"praiseNum", "abc"},
                      {"share", nullptr}, {"user", "text"}, {"commlist", {nullptr, {{"id", "1"}, {"user", nullptr}}}}};
  const CircleApi::FeedPage page = CircleApi::feedPageFrom(
      {{"code", 0}, {"message", {{"sunread", 7}, {"is_doctor", "1"}}}, {"list", {nullptr, "text", 5, post}}});
  EXPECT_FALSE(page.noList);
  ASSERT_EQ(page.posts.size(), 1u) << "entries that are no object make no post";
  EXPECT_EQ(page.posts[0].id, "120");
  EXPECT_EQ(page.posts[0].imgs, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(page.posts[0].commlist.size(), 1u);
  EXPECT_EQ(page.message.sunread, "7");
  EXPECT_EQ(page.reply["list"].size(), 4u) << "the reply stays whole for the offline copy";
  // noList is set whether the list is absent, null, a text or a number, so a caller can tell such
  // a reply from a page by the flag alone; posts is empty in each case.
  for (const base::Value& odd : {base::Value({{"code", 0}}), base::Value({{"code", 0}, {"list", nullptr}}),
                                 base::Value({{"code", 0}, {"list", "text"}}), base::Value({{"code", 0}, {"list", 3}})}) {
    SCOPED_TRACE(odd.dump());
    EXPECT_TRUE(CircleApi::feedPageFrom(odd).noList);
    EXPECT_TRUE(CircleApi::feedPageFrom(odd).posts.empty());
  }
}

}  // namespace
}  // namespace circle_test
