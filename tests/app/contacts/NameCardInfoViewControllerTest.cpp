/*
 * Tests a doctor's detail card, which can be opened from a friend model or by id alone. The fake
 * server answers the card and deletion routes, while the IM hub holds the buddies and
 * conversations that a deletion has to clear. Deleting goes through the IM service first and the
 * server second, and the tests stop it at either step to see what stays. A typical test sets the
 * reply, opens the card in one mode, acts on it and then reads the request log, the alerts and the
 * navigation stack.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/DoctorGroupViewController.h"
#include "Contacts/NameCardInfoViewController.h"
#include "ContactsScreenFixture.h"
#include "Messaging/ChatViewController.h"
#include "Tool/ApiSign.h"
#include "base/NotificationCenter.h"
#include "services/im/Conversation.h"
#include "services/im/Message.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace contacts_test {
namespace {

constexpr const char* kDelRoute = "index.interface.php?a=dcFriend&m=friend_del";
constexpr const char* kFriendIm = "did_1234";

class NameCardInfoTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<NameCardInfoViewController> card;

  // The friend needs an account on the hub before a test can make the two buddies.
  NameCardInfoTest() { openAccount(kFriendIm); }

  void answerCard(base::Value data) {
    server.on(kRowRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}));
  }
  // The post count is passed as a plain value because the card has to cope with both a string such
  // as "0" and a number such as 12.
  static base::Value details(const std::string& nickname, const base::Value& posts, const std::string& synopsis = "") {
    return {{"nickname", nickname}, {"job", "主任医师"},        {"photo", ""},          {"dynamiccount", posts},
            {"subject", "心内科"},  {"hospital", "北京协和医院"}, {"synopsis", synopsis}};
  }
  static FriendModel friendModel() {
    FriendModel model;
    model.userId = "1234";
    model.username = kFriendIm;
    model.realname = "李明";
    model.avatarImageUrl = "http://127.0.0.1:9/1234.png";
    return model;
  }
  // List mode hands over the whole model, while the other mode sets only an id and the group flag.
  // In both the properties are set before the push, as the card asks the server with them.
  void openList(const std::shared_ptr<ui::ViewController>& below = nullptr) {
    card = AllocDeallocViewController::create<NameCardInfoViewController>();
    card->setModel(friendModel());
    open(below);
  }
  void openById(const std::string& pid, const std::shared_ptr<ui::ViewController>& below = nullptr) {
    card = AllocDeallocViewController::create<NameCardInfoViewController>();
    card->setPid(pid);
    card->setIsDcotorGroup(true);
    open(below);
  }
  // The stack becomes root, the optional screen below, then the card; the deletion test counts on
  // these positions.
  void open(const std::shared_ptr<ui::ViewController>& below) {
    host(ui::ViewController::create());
    if (below) navigation->pushViewController(below, false);
    navigation->pushViewController(card, false);
    settle();
  }
  // Walks the whole dialog: the bar button, the delete choice, the warning, the confirmation. The
  // final settle() lets the IM removal and the server call finish. A failed ASSERT ends only this
  // helper, not the test.
  void deleteFriend() {
    ASSERT_TRUE(harness->tap(harness->findPicture("questionAreaHomeRightBg"))) << harness->lastError();
    ASSERT_TRUE(harness->pressAlertButton("删除好友")) << harness->lastError();
    EXPECT_EQ(alert(), "提示|删除该好友后将不会再接收到TA消息和不能给TA发送消息！");
    ASSERT_TRUE(harness->pressAlertButton("确定")) << harness->lastError();
    settle();
  }
  bool hasConversation(const std::string& chatter = kFriendIm) {
    for (const auto& conversation : client->conversations())
      if (conversation->chatter() == chatter) return true;
    return false;
  }
  // Puts one message from the friend into the conversation, so there is something for a deletion
  // to remove.
  void keepConversation(const std::string& chatter = kFriendIm) {
    auto conversation = client->conversationForChatter(chatter, false);
    services::im::MessageRecord record;
    record.messageId = "m1";
    record.from = chatter;
    record.to = kDoctorIm;
    record.conversationChatter = chatter;
    record.timestamp = static_cast<std::int64_t>(kNow * 1000);
    record.bodies = {services::im::MessageBody::makeText("你好")};
    ASSERT_FALSE(conversation->insertMessage(services::im::Message::create(record)));
  }
};

TEST_F(NameCardInfoTest, BothModesAskForTheCardOfTheirDoctor) {
  struct Case {
    const char* what;
    bool byId;
  };
  for (const auto& c : {Case{"list", false}, Case{"by id", true}}) {
    SCOPED_TRACE(c.what);
    answerCard(details("", "0"));
    // The log also holds the first mode's request, hence the count before opening.
    const auto before = server.requestsTo(kRowRoute).size();
    if (c.byId)
      openById("1234");
    else
      openList();
    const auto requests = server.requestsTo(kRowRoute);
    ASSERT_EQ(requests.size(), before + 1);
    // The whole form is compared, so an extra field fails too. Here userid is the doctor being
    // viewed and touserid the one signed in, the reverse of the deletion form.
    const net::form::Pairs expected = {{"sign", ApiSign::record("1234")}, {"a", "doctor"},     {"m", "doctor_row"},
                                       {"bind", "1234"},                  {"userid", "1234"}, {"touserid", "10086"}};
    EXPECT_EQ(requests.back().form, expected);
    EXPECT_EQ(card->title(), "详细资料");
    // A nickname-less doctor is named by his id; three spaces part the values.
    EXPECT_TRUE(harness->shows("用户1234   主任医师"));
    EXPECT_TRUE(harness->shows("心内科   北京协和医院"));
  }
}

TEST_F(NameCardInfoTest, PostsAndIntroductionFollowTheReply) {
  struct Case {
    base::Value posts;
    std::string synopsis;
    std::string count;
    bool enabled;
    std::string introduction;
  };
  // Zero and text that is no number both give the "no posts" wording, while the number 12 is shown
  // as "12". An empty introduction gets a stock sentence.
  const Case cases[] = {
      {"0", "", "暂无动态", false, "这个人很懒，连个人简介都懒得写。"},
      {12, "擅长冠心病。", "12", true, "擅长冠心病。"},
      {"abc", "", "暂无动态", false, "这个人很懒，连个人简介都懒得写。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    answerCard(details("李明", c.posts, c.synopsis));
    openList();
    EXPECT_TRUE(harness->shows("李明   主任医师"));
    EXPECT_TRUE(harness->shows(c.count));
    EXPECT_TRUE(harness->shows(c.introduction));
  }
}

TEST_F(NameCardInfoTest, ABadReplyKeepsTheDefaults) {
  // Code 0 with data that is not an object is passed over without an alert. The second reply has
  // an error code, and then its message is shown.
  server.on(kRowRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", "x"}}));
  openList();
  EXPECT_TRUE(harness->shows("暂无动态"));
  EXPECT_TRUE(harness->alerts().empty());
  server.on(kRowRoute, testing_support::FakeReply::json({{"code", 2}, {"msg", "没有这个医生"}}));
  openList();
  EXPECT_EQ(alert(), "提示|没有这个医生");
}

TEST_F(NameCardInfoTest, TheOwnCardHasNoMessageButtonAndNoDeletion) {
  answerCard(details("王示例", "3"));
  // 10086 is the signed-in doctor's own id.
  openById("10086");
  EXPECT_FALSE(card->navigationItem()->rightBarButtonItem());
  EXPECT_EQ(harness->findShowing("发消息"), nullptr);
}

TEST_F(NameCardInfoTest, SendMessageOpensTheChatWithTheNamesOfTheMode) {
  answerCard(details("李明", "3"));
  openById("1234");
  ASSERT_TRUE(harness->tap("发消息")) << harness->lastError();
  settle();
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->navigationItem()->title(), "李明");
}

TEST_F(NameCardInfoTest, DeletionInListModeEndsOnTheRootAndByIdOneScreenBack) {
  for (bool byId : {false, true}) {
    SCOPED_TRACE(byId ? "by id" : "list");
    // The first round ends with the friendship and the conversation removed, so both are set up
    // again for the second.
    ASSERT_FALSE(hub->makeBuddies(kDoctorIm, kFriendIm).has_value());
    keepConversation();
    answerCard(details("李明", "3"));
    server.on(kDelRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "删除成功"}}));
    auto below = ui::ViewController::create();
    if (byId)
      openById("1234", below);
    else
      openList(below);
    deleteFriend();
    const auto requests = server.requestsTo(kDelRoute);
    ASSERT_FALSE(requests.empty());
    // The bind value is the two ids joined, "10086" and "1234" giving "100861234", and the
    // signature is made from it.
    const net::form::Pairs expected = {{"a", "dcFriend"},     {"m", "friend_del"},
                                       {"userid", "10086"},   {"touserid", "1234"},
                                       {"bind", "100861234"}, {"sign", ApiSign::bind("100861234")}};
    EXPECT_EQ(requests.back().form, expected);
    EXPECT_EQ(alert(), "提示|删除成功");
    EXPECT_FALSE(hasConversation());
    // Of root, below and card, list mode keeps only the root, while the other mode drops just the
    // card and keeps two.
    EXPECT_EQ(navigation->viewControllers().size(), byId ? 2u : 1u);
    // Closes the success message, so the next round starts without an open alert.
    harness->pressAlertButton("确定");
  }
}

TEST_F(NameCardInfoTest, AFailedImRemovalKeepsTheConversationAndAsksNoServer) {
  // The service knows no such account: the removal fails.
  keepConversation("did_999");
  answerCard(details("李明", "3"));
  openById("999");
  deleteFriend();
  EXPECT_EQ(alert(), "提示|删除失败");
  EXPECT_TRUE(hasConversation("did_999"));
  // This fixes the order of the steps: once the IM removal fails, the server is not asked and the
  // conversation is left in place.
  EXPECT_TRUE(server.requestsTo(kDelRoute).empty());
  EXPECT_EQ(top(), card);
}

TEST_F(NameCardInfoTest, ARefusedServerDeletionIsShownAndTheCardStays) {
  // With the two as buddies the IM step has a friendship to remove, so the answer that stops this
  // deletion is the server's.
  ASSERT_FALSE(hub->makeBuddies(kDoctorIm, kFriendIm).has_value());
  answerCard(details("李明", "3"));
  server.on(kDelRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", "你们还不是好友"}}));
  openList();
  deleteFriend();
  EXPECT_EQ(alert(), "提示|你们还不是好友");
  EXPECT_EQ(top(), card);
}

TEST_F(NameCardInfoTest, BackPostsDismissPhoto) {
  answerCard(details("李明", "3"));
  openList();
  int posted = 0;
  // The integer's value is not used; the shared pointer only identifies the observer, held weakly
  // by the center and named again by address when it is removed.
  auto token = std::make_shared<int>(0);
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(token), "dismissPhoto",
                                                        [&](const base::Notification&) { ++posted; });
  card->comeBack();
  settle();
  EXPECT_EQ(posted, 1);
  EXPECT_NE(top(), card);
  // The callback refers to a local variable, so it is unregistered before the test returns.
  base::NotificationCenter::defaultCenter().removeObserver(token.get());
}

}  // namespace
}  // namespace contacts_test
