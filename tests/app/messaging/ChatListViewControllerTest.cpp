/*
 * Drives the conversation list screen with the fixture's client: loading, order, row text, search,
 * deletion and the network notice. Tests leave messages in the client first and then open the
 * list, since loading is when conversations without messages are dropped. Rows are read back
 * through the table, and searches through a separate results table laid over the list. Rows and
 * chat titles carry the chatter's IM id, not the person's real name.
 */
#include "Messaging/ChatListViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Messaging/ChatViewController.h"
#include "MessagingFixture.h"
#include "Tool/EMSearchBar.h"
#include "support/BlankTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/SearchBar.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"

namespace messaging_test {
namespace {

class ChatListViewControllerTest : public MessagingFixture {
 protected:
  std::shared_ptr<ChatListViewController> screen;

  // The screen is the root of its navigation stack, so a chat opened from a row lands on top of
  // it.
  void openList() {
    screen = AllocDeallocViewController::create<ChatListViewController>();
    navigation = ZVNavigationController::create(screen);
    harness->host(navigation);
    settle();
  }

  std::shared_ptr<ui::TableView> table() const { return firstTable(screen->view()); }

  std::vector<std::string> chatters(ui::TableView& list) const {
    std::vector<std::string> out;
    for (const auto& row : rows(list)) out.push_back(row.name);
    return out;
  }

  // Views are walked from front to back, so this is the results table while a search shows; with
  // no results up, it could be the list itself. Null when no table is on screen.
  std::shared_ptr<ui::TableView> results() const {
    for (auto& view : ui::automation::frontToBack())
      if (auto found = std::dynamic_pointer_cast<ui::TableView>(view)) return found;
    return nullptr;
  }
};

TEST_F(ChatListViewControllerTest, ConversationsWithoutMessagesAreRemovedWhenTheListLoads) {
  // Asking for a chatter the client doesn't hold creates an empty conversation, which gives the
  // load something to remove.
  client->conversationForChatter("did_10088", false);
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  openList();
  EXPECT_EQ(chatters(*table()), (std::vector<std::string>{"uid_3001"}));
  ASSERT_EQ(client->conversationSummaries().size(), 1u) << "gone from the client too";
  // A conversation that is empty later stays, with no text and no time.
  client->conversationForChatter("did_10089", false);
  // Unlike the first load, a refresh keeps empty conversations, and this one sorts after those
  // with messages.
  screen->refreshDataSource();
  const auto shown = rows(*table());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], (Shown{"did_10089", "", "", ""}));
}

TEST_F(ChatListViewControllerTest, RowsShowTheChatterTheLastMessageAndTheRelativeTime) {
  // The clock stands at 09:30, so twenty minutes earlier reads 09:10. A day and an hour earlier
  // reads 昨天 08:30 in the next row.
  leaveText("uid_3001", "张三", "好的[(D)]", kNow - 20 * kMinute);
  leave("did_10087", "loc", kNow - kDay - kHour, services::im::MessageBody::makeLocation(1, 2, "上海"), names("李医生"));
  openList();
  const std::vector<Shown> expected{{"uid_3001", "好的\xF0\x9F\x91\x8D", "09:10", "1"},
                                    {"did_10087", "[位置]", "昨天 08:30", "1"}};
  EXPECT_EQ(rows(*table()), expected);
  auto second = table()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
  EXPECT_EQ(second->imageView()->image(), ui::Image::named("chatListCellHead"));
  // Rows count from 0, so the second row is the odd, grey one.
  EXPECT_NE(second->contentView()->backgroundColor(), ui::Color::whiteColor()) << "odd rows are grey";
}

TEST_F(ChatListViewControllerTest, ConversationsOfTheSameTimeComeInTheReverseOfTheClientsOrder) {
  leaveText("uid_1", "甲", "一", kNow - kHour);
  leaveText("uid_2", "乙", "二", kNow - kHour);
  leaveText("uid_3", "丙", "三", kNow - 2 * kHour);
  // The order the client gives for equal times is read here, not assumed, and the list must show
  // the two reversed. uid_3 is an hour older and comes last either way.
  std::vector<std::string> sameTime;
  for (const auto& conversation : client->conversationSummaries()) {
    const auto chatter = conversation.conversation->chatter();
    if (chatter != "uid_3") sameTime.push_back(chatter);
  }
  openList();
  const auto shown = chatters(*table());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], sameTime[1]);
  EXPECT_EQ(shown[1], sameTime[0]);
  EXPECT_EQ(shown[2], "uid_3");
}

TEST_F(ChatListViewControllerTest, TheSearchMatchesIMNamesAndShowsTheLatestTextsResult) {
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  leaveText("did_10087", "李医生", "在吗", kNow - 2 * kHour);
  openList();
  ASSERT_TRUE(harness->tap(harness->find<EMSearchBar>()->searchField()));
  // Typed fast: only the last text's result stands, whatever order the passes end in.
  for (const char* text : {"d", "di", "u", "UID"}) ASSERT_TRUE(harness->fillField(0, text)) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] {
    auto found = results();
    return found && found->numberOfRowsInSection(0) == 1 && chatters(*found) == std::vector<std::string>{"uid_3001"};
  }));
  // The condition is never true, so this simply runs for the whole 0.2 seconds, giving a late pass
  // the chance to replace the result before it is read again.
  harness->runUntil([] { return false; }, 0.2);
  EXPECT_EQ(chatters(*results()), (std::vector<std::string>{"uid_3001"}));

  ASSERT_TRUE(harness->tap(results()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
  harness->advance(1);
  settle();
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->chatter(), "uid_3001");
  // The list hands the chat no real name, so the title is the IM id although the message came from
  // 张三.
  EXPECT_EQ(chat->title(), "uid_3001");
}

TEST_F(ChatListViewControllerTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  leaveText("did_10087", "李医生", "在吗", kNow - 2 * kHour);
  openList();
  ASSERT_TRUE(harness->tap(harness->find<EMSearchBar>()->searchField()));
  // True once the results table is on screen with exactly these rows; an empty list means a
  // visible table with no rows. The window check matters because the table can still be found
  // after it has left the screen. The parameter hides the method of the same name, hence
  // this->chatters.
  auto finds = [&](const std::vector<std::string>& chatters) {
    return harness->runUntil([&] {
      auto found = harness->find<ui::SearchResultsTableView>();
      return found && found->window() && this->chatters(*found) == chatters;
    });
  };
  for (const std::string& padded : testing_support::paddedTexts("UID")) {
    SCOPED_TRACE(padded);
    // A text that finds nothing first, so no earlier result stands for this one's.
    ASSERT_TRUE(harness->fillField(0, "x")) << harness->lastError();
    ASSERT_TRUE(finds({}));
    ASSERT_TRUE(harness->fillField(0, padded)) << harness->lastError();
    ASSERT_TRUE(finds({"uid_3001"}));
  }
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    // The last padded search left its results showing, so the first blank text has to take them
    // down, not merely avoid opening them.
    ASSERT_TRUE(harness->fillField(0, blank)) << harness->lastError();
    // There is no result to wait for, so a fixed time passes before the table's absence is
    // checked.
    harness->runUntil([] { return false; }, 0.2);
    auto found = harness->find<ui::SearchResultsTableView>();
    EXPECT_FALSE(found && found->window()) << "what an empty search shows: the list below";
    EXPECT_EQ(chatters(*table()), (std::vector<std::string>{"uid_3001", "did_10087"}));
  }
}

TEST_F(ChatListViewControllerTest, ARowOpensItsChatAndASwipeDeletesIt) {
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  leaveText("did_10087", "李医生", "在吗", kNow - 2 * kHour);
  openList();
  // The swipe only uncovers the 删除 button; the conversation goes when that is tapped.
  ASSERT_TRUE(harness->swipe(harness->find("did_10087"), ui::SwipeGestureRecognizer::Left)) << harness->lastError();
  ASSERT_TRUE(harness->tap("删除")) << harness->lastError();
  harness->advance(1);
  settle();
  EXPECT_EQ(chatters(*table()), (std::vector<std::string>{"uid_3001"}));
  // The deletion reaches the client as well, so the conversation would not return with the next
  // load.
  ASSERT_EQ(client->conversationSummaries().size(), 1u);

  ASSERT_TRUE(harness->tap("uid_3001")) << harness->lastError();
  harness->advance(1);
  settle();
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->title(), "uid_3001");
}

TEST_F(ChatListViewControllerTest, AHeaderSaysWhenTheNetworkIsGone) {
  openList();
  EXPECT_FALSE(harness->shows("网络连接异常，请检查网络设置"));
  // Despite its name, isConnect is a setter: false puts the notice in as the table's header, true
  // takes it out.
  screen->isConnect(false);
  // The new header has to be laid out before its text can be found on screen.
  table()->layoutIfNeeded();
  EXPECT_TRUE(harness->shows("网络连接异常，请检查网络设置"));
  ASSERT_TRUE(table()->tableHeaderView());
  EXPECT_EQ(table()->tableHeaderView()->frame().height(), 44);
  screen->isConnect(true);
  // The header is removed, not hidden, so it leaves no 44-point gap above the rows.
  EXPECT_FALSE(table()->tableHeaderView());
  screen->networkChanged(ChatListViewController::kDisconnected);
  EXPECT_TRUE(table()->tableHeaderView());
  // 0 stands here for a state other than kDisconnected, and it clears the notice just as
  // isConnect(true) does.
  screen->networkChanged(0);
  EXPECT_FALSE(table()->tableHeaderView());
}

}  // namespace
}  // namespace messaging_test
