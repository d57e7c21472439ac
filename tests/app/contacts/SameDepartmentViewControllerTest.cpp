/*
 * Checks the list of colleagues by department, hospital or area against a fake server: what it
 * asks for, how it pages and what it shows when replies are empty, refused or malformed. A test
 * sets the next reply with answer(), pushes the list with open(), which loads page 1, and then
 * calls loadMore() or beginRefresh() followed by settle(). The reply must be in place before the
 * call that triggers the request. Results are read from the rows the screen holds, its header and
 * footer, and the requests the server recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Contacts/InputAuthViewController.h"
#include "Contacts/SameDepartmentViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "ContactsScreenFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/NoDataView.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace contacts_test {
namespace {

constexpr const char* kFindRoute = "index.interface.php?a=chat&m=findFriend";

class SameDepartmentTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<SameDepartmentViewController> screen;

  // `count` doctors named 医生<first>.. with ids from 20000 + first.
  static base::Value rows(int first, int count) {
    base::Value list = base::Value::array();
    for (int i = first; i < first + count; ++i)
      list.push_back({{"pid", std::to_string(20000 + i)},
                      {"realname", "医生" + std::to_string(i)},
                      {"job", "主治医师"},
                      {"hospital", "北京协和医院"},
                      {"photo", ""},
                      {"subject2", "心内科"}});
    return list;
  }
  // A null `more` leaves the key out of the reply, while 0 is sent as a value. The tests need
  // both, as a missing key and a plain "no more" are different replies.
  void answer(const base::Value& data, const base::Value& more) {
    base::Value reply = {{"code", 0}, {"msg", ""}, {"data", data}};
    if (!more.is_null()) reply["more"] = more;
    server.on(kFindRoute, testing_support::FakeReply::json(reply));
  }
  void open(int areaType = 2) {
    screen = SameDepartmentViewController::initWithNibName("SameDepartmentViewController", "", areaType);
    push(screen);
  }
  // Lists the pages in the order they were requested, from the start of the test, so a repeated or
  // skipped page shows up at once.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    for (const auto& request : server.requestsTo(kFindRoute)) pages.push_back(request.param("page"));
    return pages;
  }
  // Counts the rows held by the screen, not the cells drawn, so rows outside the visible part are
  // included.
  std::size_t shownRows() const { return screen->searchFriendArray().size(); }
};

TEST_F(SameDepartmentTest, TheKindGivesTitleAndType) {
  struct Case {
    int areaType;
    std::string title;
    std::string type;
  };
  // Kind 7 has no entry of its own and is expected to behave like 2, the area list.
  for (const auto& c : {Case{0, "同科室", "subject"}, Case{1, "同医院", "hospital"}, Case{2, "同城医友", "area"},
                        Case{7, "同城医友", "area"}}) {
    SCOPED_TRACE(c.areaType);
    answer(rows(0, 3), 0);
    open(c.areaType);
    EXPECT_EQ(screen->title(), c.title);
    const auto asked = server.requestsTo(kFindRoute);
    ASSERT_FALSE(asked.empty());
    const auto& last = asked.back();
    EXPECT_EQ(last.method, "GET");
    EXPECT_EQ(last.param("type"), c.type);
    EXPECT_EQ(last.param("page"), "1");
    EXPECT_EQ(last.param("pagesize"), "15");
    EXPECT_EQ(last.param("timestamp"), "1431401343");
    EXPECT_EQ(last.param("bind"), "10086");
    EXPECT_EQ(last.param("id"), "10086");
    // The order matters: page, page size, time stamp, then the pid. The sign therefore changes
    // with each page.
    EXPECT_EQ(last.param("sign"), ApiSign::of({"1", "15", "1431401343", "10086"}));
  }
}

// The short second page tells the two ways of paging apart. With 15 + 5 = 20 rows held, 20 / 15 +
// 1 gives page 2 again in whole numbers, while a counter gives 3. The footer follows `more`, not
// the number of rows received: it stays for 1 and goes for 0.
TEST_F(SameDepartmentTest, PagesFollowACounterNotTheRowsHeld) {
  answer(rows(0, 15), 1);
  open();
  EXPECT_FALSE(screen->footer()->isHidden());
  answer(rows(15, 5), 1);
  screen->loadMore();
  settle();
  const auto asked = server.requestsTo(kFindRoute);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].param("page"), "2");
  EXPECT_EQ(asked[1].param("sign"), ApiSign::of({"2", "15", "1431401343", "10086"}));
  EXPECT_EQ(shownRows(), 20u);
  // 20 rows held, yet page 2 is read: the next is page 3.
  answer(rows(20, 4), 0);
  screen->loadMore();
  settle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(shownRows(), 24u);
  EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(SameDepartmentTest, APullDownStartsAgainFromPageOne) {
  answer(rows(0, 15), 1);
  open();
  // Adds rows 15 to 29 and 30 to 44, so the counter stands at 3 when the list is pulled down.
  for (int page = 1; page < 3; ++page) {
    answer(rows(page * 15, 15), 1);
    screen->loadMore();
    settle();
  }
  ASSERT_EQ(shownRows(), 45u);
  answer(rows(100, 2), 1);
  screen->beginRefresh();
  settle();
  ASSERT_EQ(shownRows(), 2u);
  EXPECT_EQ(screen->searchFriendArray()[0].realname, "医生100");
  // The refresh must reset the counter along with the rows; otherwise this pull-up would ask for
  // page 4 instead of 2.
  answer(rows(102, 1), 0);
  screen->loadMore();
  settle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "1", "2"}));
}

// A pull-up still on its way when the list is pulled down belongs to the old list: its
// rows are dropped, and the next page after the new page 1 is page 2.
TEST_F(SameDepartmentTest, APullDownOvertakingAPendingPullUpDropsItsReply) {
  answer(rows(0, 15), 1);
  open();
  auto held = testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"more", 1}, {"data", rows(15, 15)}});
  held.delay = 0.5;
  server.on(kFindRoute, held);
  screen->loadMore();
  // The pull-up has to reach the server before the reply is exchanged below, or it could be
  // answered with the new rows instead of the held ones.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kFindRoute).size() == 2; }));
  answer(rows(100, 2), 1);
  screen->beginRefresh();
  // Waits just until the two new rows are in, so that the held page can still be on its way at
  // this point.
  ASSERT_TRUE(harness->runUntil([&] { return shownRows() == 2; }));
  // The held page arrives after the new first page.
  harness->runUntil([] { return false; }, 0.8);
  // The wait above has a condition that is never true, so it runs its full 0.8 seconds, longer
  // than the 0.5 the reply is held.
  settle();
  ASSERT_EQ(shownRows(), 2u);
  EXPECT_EQ(screen->searchFriendArray()[0].realname, "医生100");
  // Although its rows are dropped, the overtaken pull-up must not leave the footer spinning, which
  // could block the next one.
  EXPECT_FALSE(screen->footer()->isRefreshing());
  answer(rows(102, 1), 0);
  screen->loadMore();
  settle();
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1", "2"}));
  EXPECT_EQ(shownRows(), 3u);
}

TEST_F(SameDepartmentTest, AnEmptyFirstPageShowsTheEmptyView) {
  answer(base::Value::array(), 0);
  open();
  auto empty = harness->find<NoDataView>();
  ASSERT_TRUE(empty);
  EXPECT_FALSE(empty->isHidden());
  // Table and empty view change places: showing the one without hiding the other would fail here.
  EXPECT_TRUE(screen->tableView()->isHidden());
  EXPECT_TRUE(harness->shows("暂无数据"));
  EXPECT_TRUE(harness->findPicture("dropWater"));
}

TEST_F(SameDepartmentTest, RefusalsShowTheirTextAndKeepTheRows) {
  answer(rows(0, 15), 1);
  open();
  server.on(kFindRoute, testing_support::FakeReply::json({{"code", 3}, {"msg", "请稍后再试"}}));
  // The refused refresh must not clear the list beforehand: the 15 old rows stay, and the header
  // stops spinning although no new rows came.
  screen->beginRefresh();
  settle();
  EXPECT_EQ(alert(), "提示|请稍后再试");
  EXPECT_EQ(shownRows(), 15u);
  EXPECT_FALSE(screen->header()->isRefreshing());
}

TEST_F(SameDepartmentTest, TheNetworkAlertOnlyWithNoAlertStanding) {
  answer(rows(0, 15), 1);
  open();
  server.on(kFindRoute, testing_support::FakeReply::text("", "text/html", 500));
  screen->loadMore();
  settle();
  EXPECT_EQ(alert(), "提示|网络连接异常");
  // The first alert is left standing on purpose, so the second failure has to find it and stay
  // silent.
  screen->loadMore();
  settle();
  EXPECT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(shownRows(), 15u);
}

TEST_F(SameDepartmentTest, BadRowsAreListedAsFarAsTheyGo) {
  struct Case {
    std::string name;
    base::Value data;
    base::Value more;
    std::size_t rows;
    bool footer;
  };
  // An object in place of the list gives no rows, yet its `more` still counts. In the mixed list
  // the text "x" is skipped, while the empty object is kept as a row, which makes 2. For the
  // footer "1" counts like 1; "yes" and a missing key count as no more.
  const std::vector<Case> cases = {
      {"data no list", {{"pid", "1"}}, 1, 0, true},
      {"rows missing keys, a number as pid",
       base::Value::array({base::Value{{"pid", 20001}}, base::Value("x"), base::Value::object()}),
       base::Value(),
       2,
       false},
      {"more as text", rows(0, 2), "1", 2, true},
      {"more as words", rows(0, 2), "yes", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answer(c.data, c.more);
    open();
    EXPECT_EQ(shownRows(), c.rows);
    EXPECT_EQ(!screen->footer()->isHidden(), c.footer);
  }
  // Reads the screen of the last case, whose rows(0, 2) starts at pid 20000. A case added at the
  // end would change this value, and one without rows would leave front() nothing to return.
  EXPECT_EQ(screen->searchFriendArray().front().pid, "20000");
}

TEST_F(SameDepartmentTest, ARowOpensTheCardItsAddButtonTheRequest) {
  answer(rows(1, 1), 0);
  // Answers the lookup for the card that the tap on the row opens.
  server.on("index.interface.php?a=doctor&m=doctor_row",
            testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"data", {{"nickname", "医生1"}}}}));
  open();
  EXPECT_EQ(screen->heightForRowAtIndexPath(*screen->tableView(), {0, 1}), 60);
  ASSERT_TRUE(harness->tap("医生1")) << harness->lastError();
  settle();
  auto card = std::dynamic_pointer_cast<SearchFriendInfoViewController>(top());
  ASSERT_TRUE(card);
  EXPECT_TRUE(harness->shows("加为好友"));
  ASSERT_TRUE(harness->back()) << harness->lastError();
  settle();
  // The add button sits in the list row, so the test must be back on the same list before tapping
  // it.
  ASSERT_EQ(top(), screen);
  EXPECT_TRUE(harness->shows("心内科    北京协和医院"));
  ASSERT_TRUE(harness->tap("添加")) << harness->lastError();
  settle();
  auto request = std::dynamic_pointer_cast<InputAuthViewController>(top());
  ASSERT_TRUE(request);
  // rows(1, 1) gives the single doctor the pid 20000 + 1, and the request must carry the pid of
  // the row tapped.
  EXPECT_EQ(request->toPid(), "20001");
  EXPECT_FALSE(request->isSelfPerson());
}

}  // namespace
}  // namespace contacts_test
