// The circle's request frame and its counter requests: who the user value names, how `bind`
// and `sign` follow it, what each counter request sends and through which client, and what
// its answer holds.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleScreens.h"
#include "CircleFixture.h"

namespace circle_test {
namespace {

using testing_support::FakeReply;

// Adds to the shared fixture what these tests need to treat callback requests as plain calls:
// send, run the harness until the callback has filled an optional, then return that optional.
class CircleApiTest : public CircleTest {
 protected:
  // Takes the optional by reference because the callback fills it while the loop runs. A timeout
  // records a failure but does not stop the test: the optional then comes back empty, so callers
  // assert on the result before reading it.
  template <typename T>
  std::optional<ApiAnswer<T>> wait(std::optional<ApiAnswer<T>>& answer) {
    EXPECT_TRUE(harness.runUntil([&] { return answer.has_value(); }));
    return answer;
  }
  std::optional<ApiAnswer<CircleApi::Unread>> dynamicNew(const std::string& oldid, const std::string& noldid) {
    std::optional<ApiAnswer<CircleApi::Unread>> answer;
    CircleApi::dynamicNew(oldid, noldid, [&](const ApiAnswer<CircleApi::Unread>& a) { answer = a; });
    return wait(answer);
  }
};

TEST_F(CircleApiTest, TheUserValueIsThePidOfADoctorOrStudentAndZeroForAVisitor) {
  struct Case {
    const char* who;
    base::Value record;
    const char* user;
  } cases[] = {
      {"visitor", visitor(), "0"},
      {"doctor", doctor(), "10086"},
      {"student", student(), "20001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    signIn(c.record);
    // The bind value is the user value followed by the given values with no separator: for the
    // doctor "10086" + "120" + "0" gives "100861200". The sign is then computed from that joined
    // string.
    const auto frame = CircleApi::frame({"120", "0"});
    EXPECT_EQ(frame.userid, c.user);
    EXPECT_EQ(frame.bind, std::string(c.user) + "1200");
    EXPECT_EQ(frame.sign, sign(frame.bind));
  }
}

TEST_F(CircleApiTest, TheSignFollowsEveryBindValue) {
  signIn(visitor());
  EXPECT_EQ(CircleApi::frame({"120", "0"}).bind, "01200") << "a visitor's newest ids 120 and 0";
  EXPECT_EQ(CircleApi::frame({"120", "0"}).sign, CircleApi::frame({"120", "0"}).sign);
  EXPECT_NE(CircleApi::frame({"120", "0"}).sign, CircleApi::frame({"121", "0"}).sign);
  // "12" + "00" and "120" + "0" both join to "01200" for a visitor, so where one value ends and
  // the next begins does not reach the sign.
  EXPECT_EQ(CircleApi::frame({"12", "00"}).sign, CircleApi::frame({"120", "0"}).sign) << "the sign covers `bind` alone";
  EXPECT_EQ(CircleApi::frame({"", "7"}).bind, "07") << "a missing value binds as nothing";
  // The other fields still describe a doctor here, yet the null pid alone decides, and the user
  // value falls back to "0".
  signIn({{"pid", nullptr}, {"isdoctor", 1}, {"isjob", "1"}});
  EXPECT_EQ(CircleApi::frame({"5"}).userid, "0") << "a record without a pid is nobody signed in";
}

TEST_F(CircleApiTest, TheCountersAreAskedWithBothNewestPostsByTheOperationClient) {
  signIn(doctor());
  // An empty id is sent as "0". The request does this itself, since the frame alone would bind an
  // empty value as nothing: for {"", "7"} the bind value is "10086" + "0" + "7" = "1008607".
  struct Case {
    const char* oldid;
    const char* noldid;
    const char* sentOld;
    const char* sentNew;
  } cases[] = {{"120", "35", "120", "35"}, {"", "", "0", "0"}, {"", "7", "0", "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.oldid) + "/" + c.noldid);
    ASSERT_TRUE(dynamicNew(c.oldid, c.noldid));
    // The cases share one server, so the last request is the one this case sent.
    const auto sent = unreadRequests().back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/app/1.1/index.interface.php");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.form) names.push_back(name);
    // Comparing the whole list of names checks their order too, and that no further field is sent.
    EXPECT_EQ(names, (std::vector<std::string>{"m", "a", "userid", "bind", "oldid", "noldid", "sign"}));
    const std::string bind = std::string(kPid) + c.sentOld + c.sentNew;
    EXPECT_EQ(sent.param("userid"), kPid);
    EXPECT_EQ(sent.param("bind"), bind);
    EXPECT_EQ(sent.param("oldid"), c.sentOld);
    EXPECT_EQ(sent.param("noldid"), c.sentNew);
    EXPECT_EQ(sent.param("sign"), sign(bind));
    EXPECT_EQ(sent.header("devicetype"), "") << "the operation client, not the session client";
  }
}

TEST_F(CircleApiTest, TheAnswerHoldsTheCountersAndTheSuggestedDoctor) {
  signIn(doctor());
  // The reply mixes numbers and strings on purpose: the counters are held as text either way, so 3
  // is read back as "3".
  replyUnread(unread({{"sunread", 3}, {"snew", "1"}, {"is_doctor", 1}, {"nnew", 0}, {"nunread", "45"}}));
  auto answer = dynamicNew("1", "2");
  ASSERT_TRUE(answer && answer->isAccepted());
  const auto& unread = answer->value();
  EXPECT_TRUE(unread.hasMessage);
  EXPECT_EQ(unread.message.sunread, "3");
  EXPECT_EQ(unread.message.snew, "1");
  EXPECT_EQ(unread.message.is_doctor, "1");
  EXPECT_EQ(unread.message.nunread, "45");
  EXPECT_EQ(unread.user.realname, "刘洋");

  // Code 0 is enough for acceptance. When the message is missing or is not an object, the answer
  // is still accepted, with hasMessage false and empty fields rather than a failure.
  for (const base::Value& odd : {base::Value({{"code", 0}}), base::Value({{"code", 0}, {"message", "text"}}),
                                 base::Value({{"code", 0}, {"message", {1, 2}}, {"user", "text"}})}) {
    SCOPED_TRACE(odd.dump());
    replyUnread(odd);
    answer = dynamicNew("1", "2");
    ASSERT_TRUE(answer && answer->isAccepted());
    EXPECT_FALSE(answer->value().hasMessage);
    EXPECT_EQ(answer->value().message.sunread, "");
    EXPECT_EQ(answer->value().user.userid, "");
  }
  // Two ways of not being accepted are kept apart. JSON that does not say code 0, including a body
  // without a code or an array, is a refusal with isFailed false; a body that is not JSON, or
  // status 500, is a failure.
  struct Refusal {
    FakeReply reply;
    bool failed;
  } refusals[] = {{FakeReply::json({{"code", 1}, {"msg", "请勿非法操作"}}), false},
                  {FakeReply::json({{"message", {{"sunread", 5}}}}), false},
                  {FakeReply::json(base::Value::array({1})), false},
                  {FakeReply::text("not json", "text/html"), true},
                  {FakeReply::text("", "text/html", 500), true}};
  for (const auto& r : refusals) {
    server.on(kUnreadRoute, r.reply);
    answer = dynamicNew("1", "2");
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->isAccepted());
    EXPECT_EQ(answer->isFailed(), r.failed);
  }
}

TEST_F(CircleApiTest, TheServicesTabAsksWithThePidAloneThroughTheSessionClient) {
  signIn(doctor());
  replyUnread(unread({{"sunread", 70}, {"nunread", 45}}));
  std::optional<ApiAnswer<messageMode>> answer;
  // The same counters come back here as the message itself, without the user part or hasMessage.
  CircleScreens::loadCircleUnread([&](const ApiAnswer<messageMode>& a) { answer = a; });
  ASSERT_TRUE(wait(answer));
  ASSERT_TRUE(answer->isAccepted());
  EXPECT_EQ(answer->value().sunread, "70");
  EXPECT_EQ(answer->value().nunread, "45");
  const auto sent = unreadRequests().back();
  EXPECT_EQ(sent.method, "POST");
  std::vector<std::string> names;
  for (const auto& [name, value] : sent.form) names.push_back(name);
  // Neither newest id is sent, so bind is the bare pid, and `a` comes before `m`, the reverse of
  // the operation client's request.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "m", "userid", "bind", "sign"}));
  EXPECT_EQ(sent.param("bind"), kPid);
  EXPECT_EQ(sent.param("sign"), sign(kPid));
  EXPECT_NE(sent.header("devicetype"), "") << "the session client";
}

}  // namespace
}  // namespace circle_test
