/*
 * Drives the doctor's list of friend applications, and the page opened from one of its rows,
 * through the real screens against an in-process IM hub and a fake API server. A test plants an
 * application in the hub and in the local store, sets the server's answers, opens the list and
 * then taps. Accepting runs in a fixed order that the tests pin down: the IM service agrees first,
 * then the application leaves the store and the API is told of the friendship. The checks read the
 * store, the requests received, the messages sent and the top of the navigation stack. Answers
 * must be set before the screen that asks for them is opened, because opening also settles the run
 * loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "Contacts/ApplyFriendCell.h"
#include "Contacts/ApplyFriendWaitConfirmViewController.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/InvitationManager.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "base/FileCalls.h"
#include "base/UserDefaults.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Button.h"

namespace contacts_test {
namespace {

// One string serves both to plant the answer and to look up the requests that arrived, so the two
// cannot drift apart. Its a and m values come back as the first two form fields of the request.
constexpr const char* kListRoute = "index.interface.php?a=doctor&m=doctor_list";

// Holds the list under test. A test calls apply and answerList before open, since the list reads
// the store and asks the server while it is being opened.
class ApplyListTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<ApplyViewController> list;

  // An application from `id`, stored and, unless the service lost it, asked for there.
  void apply(const std::string& id, const std::string& message, bool onTheService = true) {
    // Applicants carry the "did_" prefix that the screen strips to get the API's user id: "did_7"
    // is asked for as "7".
    const std::string name = "did_" + id;
    openAccount(name);
    if (onTheService) {
      // The hub needs the sender's account to exist, hence openAccount first. With onTheService
      // false the local store knows an application that the hub does not, which is how a refused
      // acceptance is brought about.
      ASSERT_FALSE(hub->leaveBuddyRequest(name, kDoctorIm, message).has_value());
    }
    ApplyEntity entity;
    entity.applicantUsername = name;
    entity.reason = message;
    entity.receiverUsername = kDoctorIm;
    // Stored under the receiving doctor's IM name, the same key that stored() reads.
    InvitationManager::sharedInstance()->addInvitation(entity, kDoctorIm);
  }
  static base::Value doctor(const std::string& id, const std::string& nickname) {
    return {{"userid", id},    {"nickname", nickname}, {"photo", ""},       {"subject", "心内科"},
            {"hospital", "北京协和医院"}, {"job", "主治医师"},       {"sex", 1}};
  }
  void answerList(base::Value rows) {
    // The rows sit in the API's usual envelope, where code 0 means success. A later call answers
    // the same route with new rows, which the looped test relies on.
    server.on(kListRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", std::move(rows)}}));
  }
  void open() {
    // A fresh controller rather than the shared one, so no rows are carried over from an earlier
    // test. push() settles, so the list request has been answered when this returns.
    list = std::make_shared<ApplyViewController>();
    push(list);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    auto table = list->tableView();
    for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
      // Asks the controller as data source instead of the table, so the text of a row is built
      // whether or not that row is on screen.
      auto cell = std::dynamic_pointer_cast<ApplyFriendCell>(
          list->cellForRowAtIndexPath(*table, ui::IndexPath::forRow(r, 0)));
      shown.push_back(cell->titleLabel()->text() + " / " + cell->contentLabel()->text());
    }
    return shown;
  }
  // The first row's "接受" as it stands.
  std::shared_ptr<ui::Button> acceptButton() {
    // Asks the table here, not the controller: the enabled state belongs to the cell on display,
    // and a cell built anew would not prove anything about it.
    auto cell = std::dynamic_pointer_cast<ApplyFriendCell>(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    return cell ? cell->addButton() : nullptr;
  }
  std::vector<std::string> stored() {
    std::vector<std::string> names;
    // The store gives an optional. A missing value counts as no applications, so the tests can
    // compare plain lists.
    for (const auto& entity :
         InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(kDoctorIm).value_or(std::vector<ApplyEntity>{}))
      names.push_back(entity.applicantUsername);
    return names;
  }
  std::vector<std::shared_ptr<services::im::Message>> sentTo(const std::string& chatter) {
    // Ten is more than any test here expects, so a greeting sent twice would show up in the count.
    return client->conversationForChatter(chatter, false)->loadNumbersOfMessages(10, INT64_MAX);
  }
};

TEST_F(ApplyListTest, AnEmptyStoreShowsTheEmptyViewAndAsksNothing) {
  open();
  EXPECT_TRUE(harness->findShowing("暂无数据"));
  EXPECT_FALSE(list->tableView()->isScrollEnabled());
  // With no applicants there are no ids to ask about, so the request is left out altogether
  // instead of being sent with an empty list.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(list->title(), "新朋友");
}

TEST_F(ApplyListTest, AsksForTheApplicantsInStoredOrderAndMatchesRowsById) {
  apply("7", "七");
  apply("12", "十二");
  apply("30", "三十");
  // Reordered, one missing, one without an id, one that nobody asked for.
  answerList(base::Value::array({doctor("30", ""), doctor("7", "李明"), {{"nickname", "无名"}}, doctor("99", "外人")}));
  open();
  const auto requests = server.requestsTo(kListRoute);
  ASSERT_FALSE(requests.empty());
  // The ids are joined with commas in stored order, and that joined text is also what gets signed:
  // "7,12,30" appears as userid and as bind, and sign is computed from it.
  const net::form::Pairs expected = {{"a", "doctor"},         {"m", "doctor_list"}, {"userid", "7,12,30"},
                                     {"bind", "7,12,30"},     {"sign", ApiSign::bind("7,12,30")}};
  EXPECT_EQ(requests.back().form, expected);
  // Rows follow the store, not the answer: 7 comes before 30 although the server sent 30 first. 12
  // has no record and gets no row, 99 never applied, and the record without an id matches nobody.
  // An empty nickname falls back to "用户" plus the id, giving 用户30.
  EXPECT_EQ(rows(), (std::vector<std::string>{"李明  主治医师 / 心内科  北京协和医院",
                                              "用户30  主治医师 / 心内科  北京协和医院"}));
  EXPECT_TRUE(list->tableView()->isScrollEnabled());
}

TEST_F(ApplyListTest, ShortNamesGiveEmptyIdsAndADamagedStoreReadsAsNone) {
  // A name with nothing after the prefix gives an empty id instead of reading past its end.
  EXPECT_EQ(ApplyViewController::applicantId("did"), "");
  EXPECT_EQ(ApplyViewController::applicantId("did_7"), "7");
  // Three arbitrary bytes under the doctor's own store key cannot be read back as a list of
  // applications. The screen must open as if there were none.
  base::UserDefaults::standard().setData(base::Bytes{1, 2, 3}, kDoctorIm);
  open();
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApplyListTest, AcceptingMakesFriendsGreetsRemovesAndGoesBack) {
  apply("7", "我是李明");
  answerList(base::Value::array({doctor("7", "")}));
  server.on(kAddRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}}));
  open();
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  // Until the IM service answers, the row cannot be accepted a second time.
  auto waiting = acceptButton();
  ASSERT_TRUE(waiting);
  // Checked before settle(), while the acceptance is still under way. After settling the row is
  // gone and there would be nothing to look at.
  EXPECT_FALSE(waiting->isEnabled());
  settle();
  const auto adds = server.requestsTo(kAddRoute);
  ASSERT_EQ(adds.size(), 1u);
  // The signed text is the two ids run together without a separator, the doctor's first: "10086"
  // and "7" give "100867".
  const net::form::Pairs expected = {{"a", "dcFriend"}, {"m", "friend_add"},          {"userid", "10086"},
                                     {"touserid", "7"}, {"sign", ApiSign::bind("100867")}, {"bind", "100867"}};
  EXPECT_EQ(adds[0].form, expected);
  const auto sent = sentTo("did_7");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->bodies().front().text, "我们现在已经是好友了，现在可以聊天啦！");
  // The greeting carries both names and pictures for the other side to show. The applicant's
  // nickname was empty, so the fallback 用户7 travels here too.
  EXPECT_EQ(sent[0]->ext(), (base::Value{{"fromRealName", "王示例"}, {"fromAvatar", ""}, {"toRealName", "用户7"}, {"toAvatar", ""}}));
  EXPECT_TRUE(stored().empty());
  // The screen closes itself after a successful acceptance, leaving the plain root that push() put
  // underneath.
  EXPECT_NE(top(), list);
  const auto hints = harness->briefMessages();
  EXPECT_NE(std::find(hints.begin(), hints.end(), "已接受"), hints.end());
  EXPECT_TRUE(harness->alerts().empty());
}

// A greeting the phone's storage cannot keep is not sent, and the doctor reads why in words that
// name the storage; the friendship stands all the same.
TEST_F(ApplyListTest, AGreetingTheStorageCannotKeepIsNotSentAndSaysWhy) {
  apply("7", "我是李明");
  answerList(base::Value::array({doctor("7", "")}));
  server.on(kAddRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}}));
  open();
  {
    // Writes to the message database fail as on a read-only file system for as long as this object
    // lives. settle() has to run inside the block, because the greeting is written only after the
    // services have answered.
    base::files::FailingFileCalls readOnly({{EROFS, base::files::FileCall::Write, "im.sqlite"}});
    ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
    settle();
  }
  EXPECT_EQ(alert(), "提示|手机存储无法写入,聊天记录无法保存");
  EXPECT_TRUE(sentTo("did_7").empty());
  // The failed greeting undoes nothing: the friend record was still sent once and the application
  // is still removed.
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  EXPECT_TRUE(stored().empty());
}

TEST_F(ApplyListTest, AFriendRecordAnsweredAfterAnotherPageOpenedLeavesThatPage) {
  apply("7", "我是李明");
  answerList(base::Value::array({doctor("7", "")}));
  auto slow = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}});
  // The delay leaves time to push another page between the tap and the server's answer, so the
  // answer arrives while the list is no longer on top.
  slow.delay = 0.5;
  server.on(kAddRoute, slow);
  open();
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  auto other = ui::ViewController::create();
  navigation->pushViewController(other, false);
  settle();
  ASSERT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  // Going back must depend on the list being on top. A plain pop when the answer comes would close
  // the page the doctor has just opened.
  EXPECT_EQ(top(), other);
  const auto& stack = navigation->viewControllers();
  EXPECT_NE(std::find(stack.begin(), stack.end(), list), stack.end()) << "the list stays under it";
}

TEST_F(ApplyListTest, AnImErrorLeavesEverythingButTheHint) {
  // The service holds no such request: it refuses the acceptance.
  apply("7", "我是李明", false);
  answerList(base::Value::array({doctor("7", "李明")}));
  open();
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  settle();
  const auto hints = harness->briefMessages();
  EXPECT_NE(std::find(hints.begin(), hints.end(), "接受失败"), hints.end());
  // The application stays stored so that the doctor can try again, which is also why the button
  // must be enabled once more below.
  EXPECT_EQ(stored(), std::vector<std::string>{"did_7"});
  EXPECT_EQ(top(), list);
  EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
  auto accept = acceptButton();
  ASSERT_TRUE(accept);
  EXPECT_TRUE(accept->isEnabled());
}

TEST_F(ApplyListTest, ARefusedOrFailedFriendRecordIsShown) {
  struct Case {
    testing_support::FakeReply reply;
    std::string shown;
  };
  // A refusal with a non-zero code shows the server's own words, while an HTTP 500 has none to
  // offer and gets the general network text.
  const Case cases[] = {
      {testing_support::FakeReply::json({{"code", 3}, {"msg", "已经是好友"}}), "提示|已经是好友"},
      {testing_support::FakeReply::text("", "text/html", 500), "提示|网络连接失败"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The ids are 40 and then 41, so the second pass starts from an applicant who has not been
    // accepted yet.
    const std::string id = std::to_string(40 + n++);
    apply(id, "你好");
    answerList(base::Value::array({doctor(id, "某医生")}));
    server.on(kAddRoute, c.reply);
    open();
    ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
    settle();
    EXPECT_EQ(alert(), c.shown);
    // The IM friendship stands: the application is gone all the same.
    EXPECT_TRUE(stored().empty());
    // Closes the alert so that the next pass reads its own and not this one.
    harness->pressAlertButton("确定");
  }
}

TEST_F(ApplyListTest, RejectingRemovesWithoutGreeting) {
  apply("7", "我是李明");
  answerList(base::Value::array({doctor("7", "李明")}));
  open();
  // Calls the cell's delegate method directly instead of tapping a button.
  list->applyCellRefuseFriendAtIndexPath(ui::IndexPath::forRow(0, 0));
  settle();
  EXPECT_TRUE(stored().empty());
  // A rejection concerns the IM service and the store; the API hears nothing of it.
  EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
  EXPECT_TRUE(sentTo("did_7").empty());
}

// Reaches the detail page as the doctor does, through a tap on a row of the list, so the list lies
// beneath it and its reaction can be checked as well.
class ConfirmTest : public ApplyListTest {
 protected:
  std::shared_ptr<ApplyFriendWaitConfirmViewController> page;

  void openPage(const std::string& nickname, bool onTheService = true) {
    apply("7", "我是李明，想加您为好友", onTheService);
    answerList(base::Value::array({doctor("7", nickname)}));
    open();
    // The row is found by its full title, which is the name, two spaces and the job. An empty
    // nickname has to be looked up under the fallback name.
    ASSERT_TRUE(harness->tap(nickname.empty() ? "用户7  主治医师" : nickname + "  主治医师")) << harness->lastError();
    settle();
    page = std::dynamic_pointer_cast<ApplyFriendWaitConfirmViewController>(top());
    ASSERT_TRUE(page);
  }
};

TEST_F(ConfirmTest, ShowsTheApplicantAndHisMessage) {
  openPage("");
  EXPECT_EQ(page->title(), "详细资料");
  EXPECT_TRUE(harness->shows("用户7  主治医师"));
  EXPECT_TRUE(harness->shows("心内科  北京协和医院"));
  EXPECT_TRUE(harness->shows("我是李明，想加您为好友"));
}

TEST_F(ConfirmTest, AcceptRemovesTheApplicationAndGreets) {
  openPage("李明");
  server.on(kAddRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}}));
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  settle();
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  EXPECT_EQ(sentTo("did_7").size(), 1u);
  // One step back leads to the list, which must have dropped the accepted row by itself; nothing
  // reopens it here.
  EXPECT_EQ(top(), list);
  EXPECT_TRUE(rows().empty());
}

TEST_F(ConfirmTest, AFriendRecordAnsweredAfterAnotherPageOpenedLeavesThatPage) {
  openPage("李明");
  auto slow = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}});
  slow.delay = 0.5;
  server.on(kAddRoute, slow);
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  auto other = ui::ViewController::create();
  navigation->pushViewController(other, false);
  settle();
  ASSERT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  EXPECT_EQ(top(), other);
  const auto& stack = navigation->viewControllers();
  // The page must neither close what lies above it nor take itself out of the stack from below.
  EXPECT_NE(std::find(stack.begin(), stack.end(), page), stack.end()) << "the page stays under it";
}

TEST_F(ConfirmTest, IgnoreAsksNoServerAndSendsNothing) {
  openPage("李明");
  ASSERT_TRUE(harness->tap("忽略")) << harness->lastError();
  settle();
  const auto hints = harness->briefMessages();
  EXPECT_NE(std::find(hints.begin(), hints.end(), "已忽略"), hints.end());
  EXPECT_TRUE(stored().empty());
  // Ignoring removes the application like an acceptance does, but no friendship is recorded and no
  // greeting goes out.
  EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
  EXPECT_TRUE(sentTo("did_7").empty());
  EXPECT_EQ(top(), list);
}

TEST_F(ConfirmTest, AnImErrorLeavesThePage) {
  openPage("李明", false);
  ASSERT_TRUE(harness->tap("接受")) << harness->lastError();
  settle();
  // The page stays open with the application still stored, so the acceptance can be repeated from
  // here. The error raises no alert that would need dismissing.
  EXPECT_EQ(top(), page);
  EXPECT_EQ(stored(), std::vector<std::string>{"did_7"});
  EXPECT_TRUE(harness->alerts().empty());
}

}  // namespace
}  // namespace contacts_test
