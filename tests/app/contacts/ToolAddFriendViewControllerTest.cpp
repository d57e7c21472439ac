/*
 * Checks the add-friend screen: where its menu rows lead, and how its search asks the server and
 * fills the results table. A search test scripts the reply with answer(), opens the screen,
 * submits a keyword with search() and reads the names back through found(). The reply has to be
 * set before the search it is meant for, and calling answer() again changes what later searches
 * get.
 */
#include "Contacts/ToolAddFriendViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/FriendListTableViewCell.h"
#include "Contacts/InputAuthViewController.h"
#include "Contacts/SameDepartmentViewController.h"
#include "ContactsScreenFixture.h"
#include "services/Analytics.h"
#include "ui/SearchBar.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"

namespace contacts_test {
namespace {

constexpr const char* kSearchRoute = "index.interface.php?a=chat&m=searchFriend";

class SecondMenuTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<ToolAddFriendViewController> screen;

  // Gives these two routes a successful empty list in every test, so the tests script only the
  // search itself.
  SecondMenuTest() {
    for (const char* route : {"index.interface.php?a=chat&m=findFriend", "index.interface.php?a=chat&m=getRelation"})
      server.on(route, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", base::Value::array()}}));
  }
  // Only the id and the name vary, so rows are told apart by these two.
  static base::Value doctor(const std::string& pid, const std::string& name) {
    return {{"pid", pid},          {"realname", name}, {"job", "主任医师"},
            {"hospital", "北京协和医院"}, {"photo", ""},     {"subject2", "心内科"}};
  }
  void answer(const base::Value& data, double delay = 0) {
    auto reply = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", data}});
    reply.delay = delay;
    server.on(kSearchRoute, reply);
  }
  void open() {
    screen = AllocDeallocViewController::create<ToolAddFriendViewController>();
    push(screen);
  }
  std::shared_ptr<ui::SearchBar> bar() const { return harness->find<ui::SearchBar>(); }
  // Takes the frontmost results table on display, or null when there is none; the type check
  // passes over other tables.
  std::shared_ptr<ui::TableView> results() const {
    for (auto& view : ui::automation::frontToBack())
      if (auto found = std::dynamic_pointer_cast<ui::SearchResultsTableView>(view)) return found;
    return nullptr;
  }
  // A missing table and a table without rows both give an empty list. A cell of another type
  // becomes "?", so it fails a comparison instead of vanishing from it.
  std::vector<std::string> found() {
    std::vector<std::string> names;
    auto table = results();
    if (!table) return names;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<FriendListTableViewCell>(
          table->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      names.push_back(cell ? cell->model().realname : "?");
    }
    return names;
  }
  // Typing alone sends nothing; the return key submits the keyword. With `wait` false the call
  // returns while the reply is still due, which lets a test start a second search over the first.
  void search(const std::string& keyword, bool wait = true) {
    ASSERT_TRUE(harness->tap(bar()->searchField())) << harness->lastError();
    ASSERT_TRUE(harness->fillField(0, keyword)) << harness->lastError();
    ASSERT_TRUE(bar()->searchField()->pressReturn());
    if (wait) settle();
  }
};

TEST_F(SecondMenuTest, EachRowOpensItsOwnScreen) {
  struct Case {
    std::string row;
    int areaType;  // -1: the address book
    std::string title;
  };
  for (const auto& c : {Case{"同科室", 0, "同科室"}, Case{"同医院", 1, "同医院"}, Case{"同城医友", 2, "同城医友"},
                        Case{"通讯录/导入通讯录", -1, "通讯录朋友"}}) {
    SCOPED_TRACE(c.row);
    open();
    EXPECT_EQ(screen->title(), "添加新朋友");
    ASSERT_TRUE(harness->tap(c.row)) << harness->lastError();
    settle();
    EXPECT_EQ(top()->title(), c.title);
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

TEST_F(SecondMenuTest, TheSearchAsksTheServerAndItsRowsShowTheDoctorsFound) {
  answer(base::Value::array({doctor("10006", "刘洋"), doctor("10007", "刘敏")}));
  open();
  // Taken once the screen is open and compared after both searches: searching must log no
  // analytics event.
  const std::size_t events = services::Analytics::shared()->events().size();
  search("刘");
  EXPECT_EQ(found(), (std::vector<std::string>{"刘洋", "刘敏"}));
  // The second reply is shorter than the first, two rows then one, so rows left over from the
  // first search would show up in found().
  answer(base::Value::array({doctor("10006", "刘洋")}));
  search("刘洋");
  const auto asked = server.requestsTo(kSearchRoute);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].param("keyword"), "刘");
  EXPECT_EQ(asked[1].param("keyword"), "刘洋");
  EXPECT_EQ(asked[0].param("timestamp"), "1431434876");
  EXPECT_EQ(found(), std::vector<std::string>{"刘洋"}) << "each search replaces the rows";
  EXPECT_EQ(screen->heightForRowAtIndexPath(*results(), {0, 0}), 60);
  EXPECT_TRUE(harness->shows("心内科    北京协和医院"));
  EXPECT_EQ(services::Analytics::shared()->events().size(), events);

  // Selecting a row must leave the search screen on top; only the row's 添加 button leads to the
  // request screen, which gets the id of the doctor found, 10006.
  screen->didSelectRowAtIndexPath(*results(), {0, 0});
  settle();
  EXPECT_EQ(top(), screen);
  ASSERT_TRUE(harness->tap("添加")) << harness->lastError();
  settle();
  auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->toPid(), "10006");
}

TEST_F(SecondMenuTest, CancellingKeepsTheRowsAndAnOlderReplyIsIgnored) {
  answer(base::Value::array({doctor("10006", "刘洋")}));
  open();
  search("刘");
  ASSERT_TRUE(bar()->tapCancel());
  settle();
  EXPECT_EQ(bar()->text(), "");
  ASSERT_TRUE(harness->tap(bar()->searchField())) << harness->lastError();
  // The new keyword is typed but not submitted, so the rows of the first search stay and the
  // request count remains 1.
  ASSERT_TRUE(harness->fillField(0, "陈")) << harness->lastError();
  settle();
  EXPECT_EQ(found(), std::vector<std::string>{"刘洋"});
  EXPECT_EQ(server.requestsTo(kSearchRoute).size(), 1u);

  // The reply for 陈 is held back by 0.3 and the search does not wait, so the one for 王, empty and
  // undelayed, arrives first. Were the late reply applied, found() would give 陈晨; the empty result
  // also shows that 刘洋 from the first search was replaced.
  answer(base::Value::array({doctor("10008", "陈晨")}), 0.3);
  search("陈", false);
  answer(base::Value::array());
  search("王");
  settle();
  EXPECT_TRUE(found().empty()) << "the reply to the newest search stands";
}

}  // namespace
}  // namespace contacts_test
