/*
 * Drives the friend card screen against a scripted server and checks what it shows, asks for and
 * opens. Each test first sets the reply on kRowRoute, since pushing the card is what sends the
 * request, then opens the card and reads the harness, the recorded requests or the top screen. The
 * card is opened either from a search model or from a bare id, and the add button's side effects
 * differ between the two.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/InputAuthViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "base/NotificationCenter.h"
#include "services/Analytics.h"
#include "ui/Button.h"

namespace contacts_test {
namespace {


class SearchFriendInfoTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<SearchFriendInfoViewController> card;

  void answerCard(const std::string& nickname) {
    server.on(kRowRoute, testing_support::FakeReply::json(
                             {{"code", 0},
                              {"msg", ""},
                              {"data",
                               {{"nickname", nickname},
                                {"job", "主治医师"},
                                {"photo", ""},
                                {"dynamiccount", "0"},
                                {"subject", "儿科"},
                                {"hospital", "北京儿童医院"},
                                {"synopsis", ""}}}}));
  }
  // Opens the card as a search result does, with a model holding an id and a name; openById gives
  // only the id and sets the group flag, which is what the adding test tells apart.
  void openList(const std::string& pid = "10008") {
    card = AllocDeallocViewController::create<SearchFriendInfoViewController>();
    SearchFriendModel model;
    model.pid = pid;
    model.realname = "陈静";
    card->setModel(model);
    push(card);
  }
  void openById(const std::string& pid) {
    card = AllocDeallocViewController::create<SearchFriendInfoViewController>();
    card->setPid(pid);
    card->setIsDcotorGroup(true);
    push(card);
  }
  // Copies the event list once so that both iterators belong to the same vector; `before` must not
  // exceed its size. With 4 events before and 5 now, the fifth alone is returned.
  std::vector<std::string> eventsSince(std::size_t before) const {
    const auto events = services::Analytics::shared()->events();
    return {events.begin() + static_cast<long>(before), events.end()};
  }
};

TEST_F(SearchFriendInfoTest, ShowsTheCardWithTheAddButton) {
  answerCard("陈静");
  openList();
  EXPECT_EQ(card->title(), "详细资料");
  const auto asked = server.requestsTo(kRowRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].param("userid"), "10008");
  EXPECT_EQ(asked[0].param("touserid"), "10086");
  // The signature covers the card's id alone; touserid is sent but not signed.
  EXPECT_EQ(asked[0].param("sign"), ApiSign::of({"10008"}));
  EXPECT_TRUE(harness->shows("陈静   主治医师"));
  EXPECT_TRUE(harness->shows("儿科   北京儿童医院"));
  EXPECT_TRUE(harness->shows("暂无动态"));
  EXPECT_TRUE(harness->shows("加为好友"));
  EXPECT_FALSE(harness->shows("发消息"));
}

TEST_F(SearchFriendInfoTest, AnEmptyNicknameLeavesTheSpacesAndTheTitle) {
  answerCard("");
  openList();
  EXPECT_TRUE(harness->shows("   主治医师"));
}

// 10086 is the id the first test sees sent as touserid, so here the card's id and the asking
// user's are the same.
TEST_F(SearchFriendInfoTest, TheOwnCardHidesTheAddButton) {
  answerCard("王示例");
  openById("10086");
  EXPECT_TRUE(harness->shows("王示例   主治医师"));
  EXPECT_TRUE(harness->shows("儿科   北京儿童医院"));
  EXPECT_TRUE(harness->shows("暂无动态"));
  EXPECT_FALSE(harness->shows("加为好友"));
}

TEST_F(SearchFriendInfoTest, AddingByIdLogsAndMarksTheRequestListModeDoesNeither) {
  for (const bool byId : {true, false}) {
    SCOPED_TRACE(byId);
    answerCard("陈静");
    if (byId)
      openById("10008");
    else
      openList("10008");
    // Counted after the card is open, so events from opening it or from the previous pass stay out
    // of the comparison.
    const std::size_t before = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness->tap("加为好友")) << harness->lastError();
    settle();
    auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->toPid(), "10008");
    EXPECT_EQ(request->isSelfPerson(), byId);
    EXPECT_EQ(eventsSince(before), byId ? std::vector<std::string>{"yqRecomAddfriends"} : std::vector<std::string>{});
  }
}

TEST_F(SearchFriendInfoTest, ARefusalShowsItsTextAndAnEmptyOneNothing) {
  for (const std::string msg : {"用户不存在", ""}) {
    SCOPED_TRACE(msg);
    server.on(kRowRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", msg}}));
    openList();
    EXPECT_EQ(alert(), msg.empty() ? "" : "提示|" + msg);
    // The first pass's alert is closed before the second pass, which expects alert() to be empty.
    if (!msg.empty()) {
      ASSERT_TRUE(harness->pressAlertButton("确定")) << harness->lastError();
    }
  }
}

TEST_F(SearchFriendInfoTest, BackPostsDismissPhoto) {
  answerCard("陈静");
  openList();
  int posted = 0;
  // The observer is held weakly, so this token has to live until the notification is posted; its
  // address is also the key that removes the observer.
  auto token = std::make_shared<int>(0);
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(token), "dismissPhoto",
                                                        [&](const base::Notification&) { ++posted; });
  ASSERT_TRUE(harness->back()) << harness->lastError();
  settle();
  EXPECT_EQ(posted, 1);
  EXPECT_NE(top(), card);
  base::NotificationCenter::defaultCenter().removeObserver(token.get());
}

}  // namespace
}  // namespace contacts_test
