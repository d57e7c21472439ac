/*
 * Checks the screen for finding new friends: a keyword search with its result rows, and the menu
 * shown when there is no search. The constructor stubs two calls with empty lists, and a test that
 * searches registers its own searchFriend reply before it does so. typeKeyword() only enters text,
 * while search() also presses return, and several tests depend on that difference. Results are
 * read from the search display's own table, the requests sent from the fake server, and the
 * screens opened from top().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/AddNewFriendViewController.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/FriendListTableViewCell.h"
#include "Contacts/InputAuthViewController.h"
#include "Contacts/SameDepartmentViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "services/Analytics.h"
#include "support/BlankTexts.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"

namespace contacts_test {
namespace {

class AddNewFriendTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<AddNewFriendViewController> screen;

  AddNewFriendTest() {
    // Code 0 with an empty array is a successful answer that holds nobody. searchFriend is left
    // out here because its reply differs from test to test.
    server.on("index.interface.php?a=chat&m=findFriend",
              testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", base::Value::array()}}));
    server.on("index.interface.php?a=chat&m=getRelation",
              testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", base::Value::array()}}));
  }

  // Only the pid and the name vary. The fixed subject2 and hospital make up the row's second line,
  // "心内科    北京协和医院", which the first test looks for.
  static base::Value doctor(const std::string& pid, const std::string& name) {
    return {{"pid", pid},          {"realname", name}, {"job", "主任医师"},
            {"hospital", "北京协和医院"}, {"photo", ""},     {"subject2", "心内科"}};
  }
  // Replies with code 0, so a refusal has to be registered directly on the server. A delay above
  // zero keeps the reply back long enough for a test to type on before it arrives.
  void answer(const base::Value& data, double delay = 0) {
    auto reply = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", data}});
    reply.delay = delay;
    server.on("index.interface.php?a=chat&m=searchFriend", reply);
  }
  void open() {
    screen = AllocDeallocViewController::create<AddNewFriendViewController>();
    push(screen);
  }
  std::shared_ptr<ui::SearchBar> bar() const { return harness->find<ui::SearchBar>(); }
  // Needs open() to have run, as it reads from screen.
  std::shared_ptr<ui::SearchResultsTableView> results() const {
    return std::dynamic_pointer_cast<ui::SearchResultsTableView>(
        screen->searchDisplayController()->searchResultsTableView());
  }
  // Focuses the field before filling it and stops short of the return key, leaving a keyword that
  // has been typed but not searched.
  void typeKeyword(const std::string& keyword) {
    ASSERT_TRUE(harness->tap(bar()->searchField())) << harness->lastError();
    ASSERT_TRUE(harness->fillField(0, keyword)) << harness->lastError();
    settle();
  }
  void search(const std::string& keyword) {
    typeKeyword(keyword);
    ASSERT_TRUE(bar()->searchField()->pressReturn());
    settle();
  }
  std::vector<testing_support::RecordedRequest> searches() const {
    return server.requestsTo("index.interface.php?a=chat&m=searchFriend");
  }
  // A missing label and a hidden one both count as no text, so a test can compare with "" in
  // either case.
  std::string emptyText() const {
    auto label = results()->noResultsLabel();
    return label && !label->isHidden() ? label->text() : std::string();
  }
};

TEST_F(AddNewFriendTest, TheSearchAsksByKeywordWithItsFixedStamp) {
  answer(base::Value::array({doctor("10006", "刘洋")}));
  open();
  EXPECT_EQ(screen->title(), "添加新朋友");
  // The space, & and # all have a meaning in a URL. Unless they are escaped, the keyword would be
  // cut or split and would not come back whole from param("keyword").
  search("刘 &#");
  const auto asked = searches();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  EXPECT_EQ(asked[0].param("timestamp"), "1431434876");
  EXPECT_EQ(asked[0].param("id"), "10086");
  EXPECT_EQ(asked[0].param("bind"), "10086");
  EXPECT_EQ(asked[0].param("keyword"), "刘 &#");
  // The signature is made from the stamp and the account id alone; the keyword isn't part of it.
  EXPECT_EQ(asked[0].param("sign"), ApiSign::of({"1431434876", "10086"}));
  EXPECT_EQ(results()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(screen->heightForRowAtIndexPath(*results(), {0, 0}), 60);
  EXPECT_TRUE(harness->shows("刘洋"));
  EXPECT_TRUE(harness->shows("心内科    北京协和医院"));
  EXPECT_FALSE(bar()->searchField()->isFirstResponder());
}

TEST_F(AddNewFriendTest, ABlankKeywordShowsWhatAnEmptyOneShows) {
  // The server would answer with a doctor, so a blank keyword that did get searched would give
  // itself away by showing 刘洋.
  answer(base::Value::array({doctor("10006", "刘洋")}));
  open();
  search("");
  EXPECT_FALSE(screen->searchDisplayController()->isShowingResults());
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    search(blank);
    EXPECT_FALSE(screen->searchDisplayController()->isShowingResults()) << "no results over the menu";
    EXPECT_FALSE(harness->shows("刘洋"));
    EXPECT_TRUE(harness->shows("同科室")) << "the menu shows, as for an empty keyword";
  }
}

TEST_F(AddNewFriendTest, NoResultsOnlyAfterASearchThatFoundNobody) {
  answer(base::Value::array());
  open();
  // Three stages: "张" typed but not sent shows no text, return brings an empty reply and "无结果",
  // and typing on to "张三" hides it again because that keyword hasn't been searched.
  typeKeyword("张");
  EXPECT_EQ(emptyText(), "");
  ASSERT_TRUE(bar()->searchField()->pressReturn());
  settle();
  EXPECT_EQ(emptyText(), "无结果");
  typeKeyword("张三");
  EXPECT_EQ(emptyText(), "");
  EXPECT_TRUE(screen->fiterData().empty());
}

TEST_F(AddNewFriendTest, ARefusedSearchShowsNoRowsAndNoAlert) {
  // A refusal carries a code other than 0 and no data field, so the screen has to cope without a
  // list.
  server.on("index.interface.php?a=chat&m=searchFriend",
            testing_support::FakeReply::json({{"code", 2}, {"msg", "参数错误"}}));
  open();
  search("刘");
  EXPECT_EQ(alert(), "");
  EXPECT_EQ(results()->numberOfRowsInSection(0), 0);
}

TEST_F(AddNewFriendTest, AReplyForAnEarlierKeywordIsIgnored) {
  answer(base::Value::array({doctor("10006", "刘洋")}), 0.3);
  open();
  typeKeyword("刘");
  // Return is pressed directly because search() would settle and let the reply in. Here the answer
  // for "刘" is still on its way when the field changes to "陈", so it must be dropped when it
  // arrives.
  ASSERT_TRUE(bar()->searchField()->pressReturn());
  // Typed on before the answer came.
  ASSERT_TRUE(harness->fillField(0, "陈")) << harness->lastError();
  settle();
  EXPECT_TRUE(screen->fiterData().empty());
  EXPECT_FALSE(harness->shows("刘洋"));
}

TEST_F(AddNewFriendTest, AResultRowOpensNothingItsAddButtonTheRequest) {
  answer(base::Value::array({doctor("10006", "刘洋")}));
  open();
  search("刘");
  // Selecting the row must leave this screen on top; only the row's "添加" button leads on, taking
  // along the pid "10006" from the reply.
  screen->didSelectRowAtIndexPath(*results(), {0, 0});
  settle();
  EXPECT_EQ(top(), screen);
  ASSERT_TRUE(harness->tap("添加")) << harness->lastError();
  settle();
  auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->title(), "验证消息");
  EXPECT_EQ(request->toPid(), "10006");
}

TEST_F(AddNewFriendTest, TheMenuRowsLogAndOpenTheirScreens) {
  struct Case {
    std::string row;
    std::string event;
    int areaType;  // -1: the address book
  };
  for (const auto& c : {Case{"同科室", "department", 0}, Case{"同医院", "hospital", 1}, Case{"同城医友", "local", 2},
                        Case{"通讯录/导入通讯录", "addresslist", -1}}) {
    SCOPED_TRACE(c.row);
    open();
    // The analytics object is shared and its events pile up over the passes. Counting after open()
    // and comparing only what follows leaves out earlier rows and anything logged while opening,
    // so each tap must add exactly one event.
    const std::size_t before = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness->tap(c.row)) << harness->lastError();
    settle();
    const auto events = services::Analytics::shared()->events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              std::vector<std::string>{c.event});
    // The three colleague rows open the same controller class and differ only in areaType, 0 to 2,
    // so the class alone wouldn't show that the right row was opened.
    if (c.areaType >= 0) {
      auto list = std::dynamic_pointer_cast<SameDepartmentViewController>(top());
      ASSERT_TRUE(list);
      EXPECT_EQ(list->areaType(), c.areaType);
    } else {
      auto book = std::dynamic_pointer_cast<FriendAddressBookStateViewController>(top());
      ASSERT_TRUE(book);
      EXPECT_EQ(book->type(), 0);
    }
  }
}

}  // namespace
}  // namespace contacts_test
