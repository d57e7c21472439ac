/*
 * Drives the screen that sends a greeting with a buddy request, from typed text to what the other
 * side hears. A fake server answers the relation, lookup and add routes, while a second IM client,
 * logged in as the colleague, records what reaches it. The fixture's constructor installs answers
 * for the successful path, and a test replaces the ones it needs before calling open(). After that
 * send() types the greeting, taps the button and moves the clock past the result message. The
 * checks read the server's request log, the alerts, the "addFriend" notification and the
 * navigation stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/InputAuthViewController.h"
#include "Contacts/QRCodeViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "base/NotificationCenter.h"
#include "services/im/ClientDelegate.h"
#include "support/BlankTexts.h"
#include "ui/TextField.h"

namespace contacts_test {
namespace {

constexpr const char* kLookupRoute = "index.interface.php?a=chat&m=addDocUser";
constexpr const char* kColleague = "10007";
constexpr const char* kColleagueIm = "did_10007";

// What the colleague's own device hears of buddy requests.
struct RequestListener : services::im::ClientDelegate {
  // Each entry is the sender's IM name and the greeting joined by "|", so one comparison covers
  // both.
  std::vector<std::string> requests;
  void didReceiveBuddyRequest(const std::string& username, const std::string& message) override {
    requests.push_back(username + "|" + message);
  }
};

class InputAuthTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<InputAuthViewController> screen;
  std::shared_ptr<services::im::Client> colleague;
  std::shared_ptr<RequestListener> listener = std::make_shared<RequestListener>();
  // Both values are filled by the observer set up in the constructor. The count is not reset
  // between opens, so a test that opens the screen twice has to zero it itself.
  int announced = 0;
  std::string announcedPid;
  base::NotificationCenter::Token token = 0;

  // The account is opened before its client logs in. The defaults set at the end describe a
  // colleague who is not yet a friend, has an IM name and whose record the server accepts.
  InputAuthTest() {
    openAccount(kColleagueIm);
    colleague = services::im::Client::create(hub->connect());
    colleague->addDelegate(listener);
    EXPECT_FALSE(colleague->registerSDK("clinic#doctors", "apns").has_value());
    colleague->asyncLogin(kColleagueIm, std::string("pw-") + kColleagueIm,
                          [](base::Value, std::optional<services::im::Error>) {});
    // The login is asynchronous; running the pending work here lets it go on before a test starts
    // to send.
    base::RunLoop::main().runPending();
    token = base::NotificationCenter::defaultCenter().addObserver("addFriend", [this](const auto& notice) {
      ++announced;
      announcedPid = base::stringMember(notice.userInfo, "pid");
    });
    friends({});
    lookup({{"code", 0}, {"msg", ""}, {"data", {{"username", kColleagueIm}}}});
    server.on(kAddRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "ok"}}));
  }
  // The observer captures this and sits in a process-wide center, so it has to go before the
  // fixture does.
  ~InputAuthTest() override { base::NotificationCenter::defaultCenter().removeObserver(token); }

  // Turns plain ids into relation rows: "10001" becomes a row with id "10001" and username
  // "did_10001". An empty list gives an empty data array, not a missing one.
  void friends(const std::vector<std::string>& ids) {
    base::Value rows = base::Value::array();
    for (const auto& id : ids) rows.push_back({{"id", id}, {"username", "did_" + id}, {"realname", "某医生"}});
    server.on(kRelationRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", rows}}));
  }
  void lookup(const base::Value& reply) { server.on(kLookupRoute, testing_support::FakeReply::json(reply)); }

  // Builds the stack as root, the optional screen below, then the tested screen, so it holds two
  // or three controllers. The self flag is set before the push, so it is in place when the view
  // loads.
  void open(const std::shared_ptr<ui::ViewController>& below = nullptr, bool isSelfPerson = false) {
    screen = InputAuthViewController::initWithNibName("InputAuthViewController", "", kColleague);
    screen->setIsSelfPerson(isSelfPerson);
    host(ui::ViewController::create());
    if (below) navigation->pushViewController(below, false);
    navigation->pushViewController(screen, false);
    settle();
  }
  // The first settle() lets the replies come in, the clock is then moved by kResultSeconds, and
  // the second settle() handles what that set off, such as leaving the screen. A failed ASSERT
  // returns from this helper only; the calling test runs on.
  void send(const std::string& greeting) {
    ASSERT_TRUE(harness->fillField(0, greeting)) << harness->lastError();
    ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
    settle();
    harness->advance(InputAuthViewController::kResultSeconds);
    settle();
  }
};

TEST_F(InputAuthTest, ShowsTheGreetingFieldAndLoadsTheFriendsOnce) {
  open();
  EXPECT_EQ(screen->title(), "验证消息");
  ASSERT_TRUE(harness->textField(0));
  EXPECT_EQ(harness->textField(0)->placeholder(), "请输入验证信息");
  // Exactly one entry is expected, so loading and showing the screen together ask for the friends
  // once.
  const auto relation = server.requestsTo(kRelationRoute);
  ASSERT_EQ(relation.size(), 1u);
  EXPECT_EQ(relation[0].method, "GET");
  EXPECT_EQ(relation[0].param("bind"), kDoctorIm);
  EXPECT_EQ(relation[0].param("username"), kDoctorIm);
}

TEST_F(InputAuthTest, ChecksTheGreetingInOrderBeforeAskingTheServer) {
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
  // Each of these emoji takes two UTF-16 units, so ten of them count as 20 and just fit; with one
  // "a" added the count is 21 and the greeting is refused.
  const std::string emojiTwenty = "😀😀😀😀😀😀😀😀😀😀";
  struct Case {
    std::string greeting;
    bool isFriend;
    std::string alert;  // "" when the request goes out
  };
  // The rows fix the order of the checks: blank text first, then existing friendship, then length.
  // A blank greeting to a friend gets the blank alert, and 21 characters to a friend get the
  // friend alert, not the length one.
  std::vector<Case> cases = {
      {"", false, "提示|给您的好友说些什么吧"},
      {" \n  \t", false, "提示|给您的好友说些什么吧"},
      {"  ", true, "提示|给您的好友说些什么吧"},
      {"你好", true, "提示|此用户已是您好友"},
      {twenty + "一", true, "提示|此用户已是您好友"},
      {twenty + "一", false, "提示|验证信息不得超过20个字符"},
      {emojiTwenty + "a", false, "提示|验证信息不得超过20个字符"},
      {twenty, false, ""},
      {emojiTwenty, false, ""},
      {"a", false, ""},
  };
  for (const std::string& blank : testing_support::blankTexts()) cases.push_back({blank, false, "提示|给您的好友说些什么吧"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.greeting + (c.isFriend ? " (friend)" : ""));
    // Doctor 10001 is a friend in both variants, so a filled list alone must not trigger the
    // friend alert; the colleague's own id has to be in it.
    friends(c.isFriend ? std::vector<std::string>{"10001", kColleague} : std::vector<std::string>{"10001"});
    open();
    // The request log keeps growing over the rounds, so each case compares with the count taken
    // just before sending.
    const std::size_t before = server.requestsTo(kLookupRoute).size();
    send(c.greeting);
    EXPECT_EQ(alert(), c.alert);
    EXPECT_EQ(server.requestsTo(kLookupRoute).size(), before + (c.alert.empty() ? 1u : 0u));
    // The alert is closed before the next round, which reads alert() again.
    if (!c.alert.empty()) {
      ASSERT_TRUE(harness->pressAlertButton("确定")) << harness->lastError();
    }
  }
}

TEST_F(InputAuthTest, LooksUpRecordsAndSendsTheRequestThenLeaves) {
  open();
  send("我是王示例");

  const auto looked = server.requestsTo(kLookupRoute);
  ASSERT_EQ(looked.size(), 1u);
  EXPECT_EQ(looked[0].method, "GET");
  EXPECT_EQ(looked[0].param("timestamp"), "1431401343");
  EXPECT_EQ(looked[0].param("bind"), kColleague);
  EXPECT_EQ(looked[0].param("id"), kColleague);
  // The signature covers the timestamp and then the bind value, in that order.
  EXPECT_EQ(looked[0].param("sign"), ApiSign::of({"1431401343", kColleague}));

  const auto added = server.requestsTo(kAddRoute);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].method, "POST");
  EXPECT_EQ(added[0].param("userid"), "10086");
  EXPECT_EQ(added[0].param("touserid"), kColleague);
  // Here the bind value is both ids joined without a separator, "10086" and "10007" giving
  // "1008610007", and the signature is made from that one string.
  EXPECT_EQ(added[0].param("bind"), std::string("10086") + kColleague);
  EXPECT_EQ(added[0].param("sign"), ApiSign::of({std::string("10086") + kColleague}));

  // The request travels through the hub to the other client, so the test waits for it. The result
  // of the wait is not needed: the comparison below fails on an empty list.
  harness->runUntil([&] { return !listener->requests.empty(); }, 2);
  EXPECT_EQ(listener->requests, std::vector<std::string>{std::string(kDoctorIm) + "|我是王示例"});
  const auto notes = harness->briefMessages();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back(), "发送成功");
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(announcedPid, kColleague) << "the circle marks only the asked doctor";
  // The stack was root and screen; one left means the screen has gone.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(InputAuthTest, AnnouncesTheRequestUnlessOpenedForTheDoctorHimself) {
  for (const bool isSelfPerson : {false, true}) {
    SCOPED_TRACE(isSelfPerson);
    // Both rounds share one fixture, so the count from the first would leak into the second.
    announced = 0;
    open(nullptr, isSelfPerson);
    send("你好");
    EXPECT_EQ(harness->briefMessages().back(), "发送成功");
    EXPECT_EQ(announced, isSelfPerson ? 0 : 1);
  }
}

TEST_F(InputAuthTest, ARefusedRecordShowsItsTextAndSendsNothing) {
  // The refusal comes from the add route, after a lookup that succeeded, so it shows that the IM
  // request waits for the server's record.
  server.on(kAddRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", "对方拒绝添加"}}));
  open();
  send("你好");
  EXPECT_EQ(alert(), "提示|对方拒绝添加");
  EXPECT_TRUE(listener->requests.empty());
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(top(), screen);
  // The send button is back for another try.
  ASSERT_TRUE(harness->pressAlertButton("确定")) << harness->lastError();
  EXPECT_TRUE(harness->find("发送"));
}

TEST_F(InputAuthTest, ALookupWithoutAUsableNameEndsQuietly) {
  // An error code, missing data, an empty name and data that is a string instead of an object all
  // end the same way. Even the first reply's message is not shown.
  const std::vector<base::Value> replies = {
      {{"code", 1}, {"msg", "无此用户"}},
      {{"code", 0}, {"msg", ""}},
      {{"code", 0}, {"msg", ""}, {"data", {{"username", ""}}}},
      {{"code", 0}, {"msg", ""}, {"data", "did_10007"}},
  };
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    lookup(reply);
    open();
    send("你好");
    EXPECT_EQ(alert(), "");
    // The log spans all rounds, so an add request from an earlier reply would show up here as
    // well.
    EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
    EXPECT_TRUE(listener->requests.empty());
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(harness->find("发送"));
  }
}

TEST_F(InputAuthTest, AFailedRecordShowsTheNetworkAlert) {
  // An HTTP 500 with an empty body gives no message to show, so the general network text is
  // expected.
  server.on(kAddRoute, testing_support::FakeReply::text("", "text/html", 500));
  open();
  send("你好");
  EXPECT_EQ(alert(), "提示|网络连接失败");
  EXPECT_TRUE(listener->requests.empty());
  EXPECT_EQ(top(), screen);
}

TEST_F(InputAuthTest, AnImFailureShowsSendFailedAndStays) {
  // Lookup and record both answer with code 0, which leaves the IM step to fail: the test opens no
  // account named did_nobody.
  lookup({{"code", 0}, {"msg", ""}, {"data", {{"username", "did_nobody"}}}});
  open();
  send("你好");
  EXPECT_EQ(harness->briefMessages().back(), "发送失败");
  EXPECT_EQ(top(), screen);
  // The typed greeting stays in the field for another try.
  EXPECT_EQ(harness->textField(0)->text(), "你好");
  EXPECT_EQ(announced, 0);
  EXPECT_TRUE(harness->find("发送"));
}

TEST_F(InputAuthTest, ADoubleTapMakesOneRequest) {
  open();
  ASSERT_TRUE(harness->fillField(0, "你好")) << harness->lastError();
  ASSERT_TRUE(harness->tap("发送")) << harness->lastError();
  // These calls bypass the button and come before settle(), while the first tap is still being
  // worked on. They must not start a second round of requests.
  screen->RightDown();
  screen->RightDown();
  settle();
  harness->advance(InputAuthViewController::kResultSeconds);
  settle();
  EXPECT_EQ(server.requestsTo(kLookupRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 1u);
}

TEST_F(InputAuthTest, LeavesToTheRootFromTheScannerElseOneBack) {
  struct Case {
    bool fromScanner;
    bool bySending;
    // The stack starts as root, below and screen. Going to the root leaves 1, going one back
    // leaves 2, and sending and the back button must agree on it.
    std::size_t left;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 1}, Case{false, false, 2}, Case{false, true, 2}}) {
    SCOPED_TRACE(std::to_string(c.fromScanner) + std::to_string(c.bySending));
    const std::shared_ptr<ui::ViewController> below =
        c.fromScanner ? std::shared_ptr<ui::ViewController>(AllocDeallocViewController::create<QRCodeViewController>())
                      : ui::ViewController::create();
    open(below);
    if (c.bySending) {
      send("你好");
    } else {
      ASSERT_TRUE(harness->back()) << harness->lastError();
      settle();
    }
    EXPECT_EQ(navigation->viewControllers().size(), c.left);
  }
}

}  // namespace
}  // namespace contacts_test
