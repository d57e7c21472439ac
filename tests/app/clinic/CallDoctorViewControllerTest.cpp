// The phone-doctor orders: four columns of which only the first loads, arrivals at a column
// by tap or swipe, the order requests and pages, the footer and the empty view, late next
// pages, refusals and failures, the rows, and an order's signed page.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/CallDoctorInfoViewController.h"
#include "Clinic/CallDoctorTableView.h"
#include "Clinic/CallDoctorTableViewCell.h"
#include "Clinic/CallDoctorViewController.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/SetPhoneDoctorViewController.h"
#include "ClinicFixture.h"
#include "Tool/NoDataView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/ScrollView.h"
#include "ui/WebView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// Both routes share one path and differ in `command`, so the command has to be part of the key the
// fake server answers by.
constexpr const char* kPhoneListRoute = "club/phoneApp.interface.php?command=orderlist";
constexpr const char* kPhoneDetailRoute = "club/phoneApp.interface.php?command=orderdetail";

// The number and the patient's name are derived from the id, so a row can be traced to its order:
// 2001 gives "DH2001" and "患者2001".
base::Value phoneOrder(int id) {
  return {{"id", std::to_string(id)},     {"order_num", "DH" + std::to_string(id)}, {"fee", "50元"},
          {"talk_time", "2026-12-21 08:30"}, {"realname", "患者" + std::to_string(id)}, {"state_name", "待处理"}};
}

// `count` orders from `firstId` on, with `total` (missing when negative).
base::Value phoneOrders(int count, int total, int firstId = 2001) {
  base::Value rows = base::Value::array();
  // Ids are consecutive, so five orders from 3001 end at 3005. Tests pick distant first ids to
  // tell one reply's rows from another's.
  for (int i = 0; i < count; ++i) rows.push_back(phoneOrder(firstId + i));
  base::Value data = {{"list", rows}};
  // A negative total leaves the field out of the reply altogether, which is a different case from
  // sending 0.
  if (total >= 0) data["total"] = total;
  return accepted(data);
}

// The constructor installs default replies, a test may replace them with server.on(), and open()
// then pushes a new screen that loads its first column. Checks read either the lists' state or the
// requests the fake server recorded.
class CallDoctorTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<CallDoctorViewController> screen;

  CallDoctorTest() {
    // The default reply brings three orders of three, so the first page is complete and there is
    // no next one to ask for.
    server.on(kPhoneListRoute, FakeReply::json(phoneOrders(3, 3)));
    server.on(kPhoneDetailRoute, FakeReply::text("<html><body>订单</body></html>"));
  }
  void open() {
    screen = AllocDeallocViewController::create<CallDoctorViewController>();
    push(screen);
  }
  std::shared_ptr<CallDoctorTableView> list(int index) { return screen->list(index); }
  std::shared_ptr<ui::Button> button(int tag) {
    // The column buttons carry tags 100 to 103 from left to right. Any view that is not a button
    // comes back as null.
    return std::dynamic_pointer_cast<ui::Button>(screen->columnView()->viewWithTag(tag));
  }
  // The order-list requests since `from`, as "state/page/pagesize".
  std::vector<std::string> listRequests(std::size_t from = 0) {
    // Passing a request count taken earlier as `from` limits the result to what was sent after
    // that moment.
    std::vector<std::string> sent;
    const auto requests = server.requestsTo(kPhoneListRoute);
    for (std::size_t i = from; i < requests.size(); ++i)
      sent.push_back(requests[i].param("state") + "/" + requests[i].param("page") + "/" + requests[i].param("pagesize"));
    return sent;
  }
  void tapColumn(const std::string& caption) {
    ASSERT_TRUE(harness.tap(caption)) << harness.lastError();
    settle();
  }
  void swipeTo(int page) {
    auto scroll = screen->bottomScrollView();
    // A swipe is imitated in two steps: the offset is set first, at 375 points a page (page 3 is
    // 1125), and then the delegate call that ends a real swipe is made by hand. The offset must
    // come first, as it is what tells the screen where it landed.
    scroll->setContentOffset({375.0 * page, 0});
    screen->scrollViewDidEndDecelerating(*scroll);
    settle();
  }
  std::shared_ptr<CallDoctorTableViewCell> rowOf(int listIndex, int row) {
    // Calling through a ui::TableView reference makes name lookup start in the base class,
    // whatever the list class declares under the same name.
    return std::dynamic_pointer_cast<CallDoctorTableViewCell>(
        static_cast<ui::TableView&>(*list(listIndex)).cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
  void close() {
    // Pops back to the root so that a test can call open() again without stacking a second screen
    // on the first.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
};

TEST_F(CallDoctorTest, FourColumnsOfWhichOnlyTheFirstLoads) {
  open();
  EXPECT_EQ(screen->title(), "电话医生");
  EXPECT_EQ(screen->columnName(), "1");
  const char* const captions[] = {"待处理", "进行中", "已完成", "已取消"};
  for (int i = 0; i < 4; ++i) {
    auto tab = button(100 + i);
    ASSERT_TRUE(tab) << i;
    EXPECT_EQ(tab->titleForState(ui::Control::Normal), captions[i]);
    EXPECT_EQ(tab->isSelected(), i == 0);
  }
  EXPECT_EQ(screen->bottomScrollView()->contentSize().width, 4 * 375);
  // The lists lie side by side, one screen width apart, each 667 - 112 = 555 points high.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list(i)->frame(), (ui::Rect{375.0 * i, 0, 375, 667 - 112})) << i;
  // An index past the last column gives null.
  EXPECT_FALSE(list(4));

  const auto sent = server.requestsTo(kPhoneListRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  // The whole query is compared, order included. The signature is computed from the user id alone,
  // and `state` is the column's number counted from 1.
  EXPECT_EQ(sent[0].query, (net::form::Pairs{{"command", "orderlist"}, {"userid", kPid}, {"state", "1"},
                                             {"sign", sign(kPid)}, {"pagesize", "10"}, {"page", "1"}}));
  EXPECT_EQ(list(0)->callDoctorArray().size(), 3u);
  // The other three lists exist from the start but hold nothing until their column is reached, and
  // their empty view stays hidden so that "not loaded" does not look like "no orders".
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(list(i)->callDoctorArray().empty()) << i;
    EXPECT_TRUE(list(i)->noDataView()->isHidden()) << "a column not yet shown has no empty view";
  }

  ASSERT_TRUE(harness.tap(harness.findPicture("familyDoctorSetButton")));
  harness.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SetPhoneDoctorViewController>(top()));
}

TEST_F(CallDoctorTest, TapsAndSwipesReloadTheColumnsFirstPage) {
  open();
  tapColumn("进行中");
  EXPECT_EQ(screen->columnName(), "2");
  EXPECT_EQ(screen->bottomScrollView()->contentOffset().x, 375);
  EXPECT_TRUE(button(101)->isSelected());
  EXPECT_FALSE(button(100)->isSelected());
  // Tapping the column that is already selected loads it once more, which accounts for the second
  // "2/1/10" below.
  tapColumn("进行中");
  // This swipe goes from the second column straight to the fourth, so the third is never arrived
  // at and must stay unloaded.
  swipeTo(3);
  EXPECT_EQ(screen->columnName(), "4");
  for (int tag = 100; tag <= 103; ++tag) EXPECT_EQ(button(tag)->isSelected(), tag == 103) << tag;
  swipeTo(0);
  EXPECT_EQ(screen->columnName(), "1");
  // One request for each arrival, in order: the opening, two taps and two swipes. Each asks for
  // page 1, even on returning to the first column, which already held rows.
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1/10", "2/1/10", "2/1/10", "4/1/10", "1/1/10"}));
  EXPECT_EQ(list(3)->callDoctorArray().size(), 3u);
  EXPECT_FALSE(list(3)->refreshHeader()->isRefreshing());
  EXPECT_TRUE(list(2)->callDoctorArray().empty()) << "a column passed over is not loaded";
}

// Each list asks for its own state, whichever column the screen shows.
TEST_F(CallDoctorTest, EachListKeepsItsOwnState) {
  // Ten rows of thirty leave more to fetch, so the footer is available for the pull-up.
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(10, 30)));
  open();
  tapColumn("已完成");
  const auto before = server.requestsTo(kPhoneListRoute).size();
  // List 0 is driven while the third column is showing. Its requests must still carry state 1:
  // page 2 for the pull-up, since it holds ten rows, then page 1 for the pull-down.
  list(0)->refreshFooter()->beginRefreshing();
  settle();
  list(0)->tableHeaderBeginRefresh();
  settle();
  EXPECT_EQ(listRequests(before), (std::vector<std::string>{"1/2/10", "1/1/10"}));
  EXPECT_EQ(screen->columnName(), "3");
}

TEST_F(CallDoctorTest, APullUpAsksForThePageAfterTheRowsHeld) {
  // `page` is the page a pull-up must request. It stays empty in the cases where the footer is
  // hidden and no pull-up is made.
  struct Case {
    int rows;
    int total;
    bool footerShown;
    std::string page;
  };
  // The page is the number of full tens held, plus one: 10 / 10 + 1 = 2, and 15 / 10 + 1 is also 2
  // because the division rounds down. The footer is hidden when the rows reach the total (10 of
  // 10), exceed it (3 of 2), or when no total was sent.
  const Case cases[] = {{10, 30, true, "2"}, {15, 30, true, "2"}, {10, 10, false, ""},
                        {10, -1, false, ""}, {3, 2, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " of " + std::to_string(c.total));
    server.on(kPhoneListRoute, FakeReply::json(phoneOrders(c.rows, c.total)));
    open();
    auto footer = list(0)->refreshFooter();
    EXPECT_EQ(!footer->isHidden(), c.footerShown);
    EXPECT_TRUE(list(0)->noDataView()->isHidden());
    if (c.footerShown) {
      const auto before = server.requestsTo(kPhoneListRoute).size();
      // The next page starts at 3001, so a last row of 3005 proves that the new rows were appended
      // after the old ones.
      server.on(kPhoneListRoute, FakeReply::json(phoneOrders(5, c.total, 3001)));
      footer->beginRefreshing();
      settle();
      EXPECT_EQ(listRequests(before), (std::vector<std::string>{"1/" + c.page + "/10"}));
      ASSERT_EQ(list(0)->callDoctorArray().size(), static_cast<std::size_t>(c.rows + 5));
      EXPECT_EQ(list(0)->callDoctorArray().back().orderId, "3005");
      EXPECT_FALSE(footer->isRefreshing());
      // The rows held after the pull-up are measured against the total again: 15 and 20 are both
      // below 30, so the footer stays visible.
      EXPECT_EQ(footer->isHidden(), c.rows + 5 >= c.total);
    }
    // Each case needs a newly opened screen, because rows and footer state would otherwise carry
    // over.
    close();
  }
}

// The empty view follows the first page and every pull-down; a pull-up leaves it as it was.
TEST_F(CallDoctorTest, TheEmptyViewFollowsFirstPagesOnly) {
  // No rows but a total of 4: the empty view depends on the rows and the footer on the total, so
  // both are visible at once.
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(0, 4)));
  open();
  EXPECT_FALSE(list(0)->noDataView()->isHidden());
  EXPECT_TRUE(harness.find("暂无数据"));
  EXPECT_FALSE(list(0)->refreshFooter()->isHidden()) << "the server counts orders the page did not bring";
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(4, 4)));
  list(0)->refreshFooter()->beginRefreshing();
  settle();
  EXPECT_EQ(list(0)->callDoctorArray().size(), 4u);
  EXPECT_FALSE(list(0)->noDataView()->isHidden()) << "a pull-up leaves the empty view";
  EXPECT_TRUE(list(0)->refreshFooter()->isHidden());

  // The same four rows arriving through a pull-down do hide the empty view, in contrast to the
  // pull-up above.
  list(0)->tableHeaderBeginRefresh();
  settle();
  EXPECT_TRUE(list(0)->noDataView()->isHidden());
  // With no rows and a total of 0, the old rows are replaced by nothing, the empty view returns
  // and the footer goes.
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(0, 0)));
  list(0)->tableHeaderBeginRefresh();
  settle();
  EXPECT_TRUE(list(0)->callDoctorArray().empty());
  EXPECT_FALSE(list(0)->noDataView()->isHidden());
  EXPECT_TRUE(list(0)->refreshFooter()->isHidden());
  EXPECT_FALSE(list(0)->refreshHeader()->isRefreshing());
}

TEST_F(CallDoctorTest, APullUpAnsweredAfterAPullDownIsDropped) {
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(10, 30)));
  open();
  auto first = list(0);
  auto next = FakeReply::json(phoneOrders(10, 30, 3001));
  // The delay keeps page 2 in flight long enough for a pull-down to overtake it.
  next.delay = 0.5;
  server.on(kPhoneListRoute, next);
  first->refreshFooter()->beginRefreshing();
  // Waits until the second request has reached the server before the reply is replaced. Otherwise
  // the pull-up could be answered with the rows meant for the pull-down.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kPhoneListRoute).size() == 2; }));
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(10, 30, 4001)));
  first->refreshHeader()->beginRefreshing();
  settle();
  // Appending the late page would give 20 rows, mixing orders from 3001 with the new first page
  // from 4001.
  ASSERT_EQ(first->callDoctorArray().size(), 10u) << "page 2 of the old rows is not appended";
  EXPECT_EQ(first->callDoctorArray().front().orderId, "4001");
  // Dropping the late reply must not leave its animation running, so the footer is checked as well
  // as the header.
  EXPECT_FALSE(first->refreshFooter()->isRefreshing());
  EXPECT_FALSE(first->refreshHeader()->isRefreshing());
}

TEST_F(CallDoctorTest, ARefusalOrFailureKeepsTheRowsAndStopsTheAnimations) {
  server.on(kPhoneListRoute, FakeReply::json(phoneOrders(10, 30)));
  open();
  // A refusal shows the server's message, or an empty text when there is none, while a failed
  // request shows a fixed network message.
  const struct {
    const char* name;
    FakeReply reply;
    std::string alert;
  } cases[] = {{"refused", FakeReply::json({{"code", 1}, {"msg", "查询失败"}}), "提示 | 查询失败"},
               {"refused without a message", FakeReply::json({{"code", 1}}), "提示 | "},
               {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kPhoneListRoute, c.reply);
    list(0)->tableHeaderBeginRefresh();
    settle();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_FALSE(list(0)->refreshHeader()->isRefreshing());
    // The pull-up is possible after the failed pull-down because the ten rows and the footer
    // survived it.
    list(0)->refreshFooter()->beginRefreshing();
    settle();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_FALSE(list(0)->refreshFooter()->isRefreshing());
    EXPECT_EQ(list(0)->callDoctorArray().size(), 10u);
    EXPECT_TRUE(list(0)->noDataView()->isHidden());
  }
}

// A list that is no list, odd rows and a total that is no number read as nothing.
TEST_F(CallDoctorTest, OddRepliesReadAsEmpty) {
  // The parser is called directly with five entries. The string, the number and the null are
  // skipped, leaving orders 1 and 4 in their original order.
  const auto page = ClinicApi::phoneOrdersFrom({{"list", {phoneOrder(1), "2", 3, nullptr, phoneOrder(4)}}, {"total", "abc"}});
  ASSERT_EQ(page.rows.size(), 2u) << "rows that are no objects are left out";
  EXPECT_EQ(page.rows[1].orderId, "4");
  // A total that cannot be read as a number counts as 0, while the numeric string "12" on the next
  // line is read as 12.
  EXPECT_EQ(page.total, 0);
  EXPECT_EQ(ClinicApi::phoneOrdersFrom({{"list", "2001"}, {"total", "12"}}).total, 12);
  EXPECT_TRUE(ClinicApi::phoneOrdersFrom({{"list", "2001"}}).rows.empty());
  EXPECT_TRUE(ClinicApi::phoneOrdersFrom("none").rows.empty());
  // Numbers are accepted where text is expected and turned into it, and a field that is missing
  // becomes an empty string.
  const auto sparse = CallDoctorListModel::fromRow({{"id", 7}, {"fee", 30}});
  EXPECT_EQ(sparse.orderId, "7");
  EXPECT_EQ(sparse.fee, "30");
  EXPECT_EQ(sparse.order_num, "");

  // The reply is an accepted one, so a list of the wrong type is treated as no orders: the empty
  // view appears and no alert does.
  server.on(kPhoneListRoute, FakeReply::json(accepted({{"list", "订单"}, {"total", 5}})));
  open();
  EXPECT_TRUE(list(0)->callDoctorArray().empty());
  EXPECT_FALSE(list(0)->noDataView()->isHidden());
  EXPECT_EQ(takeAlert(), "");
  close();
  // The unreadable total becomes 0, so the one valid row is kept and already exceeds it, which
  // hides the footer.
  server.on(kPhoneListRoute, FakeReply::json(accepted({{"list", {phoneOrder(1)}}, {"total", "abc"}})));
  open();
  EXPECT_EQ(list(0)->callDoctorArray().size(), 1u);
  EXPECT_TRUE(list(0)->refreshFooter()->isHidden());
}

TEST_F(CallDoctorTest, ARowShowsTheNumberTheFeeAndTheCallTime) {
  open();
  auto cell = rowOf(0, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame().height(), 135);
  EXPECT_EQ(cell->orderNumberLabel()->text(), "订单号:DH2001");
  EXPECT_EQ(cell->feeLabel()->text(), "服务费用:50元");
  EXPECT_EQ(cell->talkTimeLabel()->text(), "通话时间:2026-12-21 08:30");
  // The model keeps the patient's name and the order's state although the row does not display
  // them. Both the bare name and the state joined to the name are looked for on screen.
  const auto& held = list(0)->callDoctorArray().front();
  EXPECT_EQ(held.realname, "患者2001");
  EXPECT_EQ(held.state_name, "待处理");
  EXPECT_FALSE(harness.shows("患者2001"));
  EXPECT_FALSE(harness.shows("待处理患者2001"));
}

TEST_F(CallDoctorTest, ARowOpensTheOrdersSignedPage) {
  open();
  // The second row is tapped, so a page that took the first order by mistake would show 2001.
  ASSERT_TRUE(harness.tap("订单号:DH2002")) << harness.lastError();
  harness.advance(1);
  auto page = std::dynamic_pointer_cast<CallDoctorInfoViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->order_id(), "2002");
  EXPECT_EQ(page->title(), "电话医生");
  settle();
  ASSERT_TRUE(page->webView()->request());
  // The signature covers the user id directly followed by the order id, "10086" and "2002", with
  // no separator.
  EXPECT_EQ(page->webView()->request()->url, server.baseURL() +
                                                 "club/phoneApp.interface.php?command=orderdetail&userid=10086"
                                                 "&order_id=2002&sign=" +
                                                 sign(std::string(kPid) + "2002"));
  const auto asked = server.requestsTo(kPhoneDetailRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, "GET");
  // Tag 501 marks the placeholder that covers a page that failed to load, so it must be absent
  // here.
  EXPECT_FALSE(page->view()->viewWithTag(501));
}

TEST_F(CallDoctorTest, AnOrderIdCannotAddParametersToThePageAddress) {
  auto page = AllocDeallocViewController::create<CallDoctorInfoViewController>();
  // This id would end its own parameter and add a second `userid` if it were pasted into the
  // address as it is. Escaping turns "&" into "%26" and "=" into "%3D", while the signature is
  // computed from the raw id.
  page->setOrder_id("5&userid=1");
  push(page);
  EXPECT_EQ(page->webView()->request()->url, server.baseURL() +
                                                 "club/phoneApp.interface.php?command=orderdetail&userid=10086"
                                                 "&order_id=5%26userid%3D1&sign=" +
                                                 sign(std::string(kPid) + "5&userid=1"));
  const auto asked = server.requestsTo(kPhoneDetailRoute);
  ASSERT_EQ(asked.size(), 1u);
  // Decoded on the server side, the id is one value again and `userid` is still the signed-in
  // user's.
  EXPECT_EQ(asked[0].param("order_id"), "5&userid=1");
  EXPECT_EQ(asked[0].param("userid"), kPid);
}

TEST_F(CallDoctorTest, APageThatFailsToLoadIsCoveredByThePlaceholder) {
  auto page = AllocDeallocViewController::create<CallDoctorInfoViewController>();
  page->setOrder_id("2001");
  // The server is stopped before the push, since the page starts loading once it is shown.
  server.stop();
  push(page);
  // Waits for the load to end, in failure here, because the placeholder is expected after that and
  // not during loading.
  ASSERT_TRUE(harness.runUntil([&] { return !page->webView()->isLoading(); }));
  harness.advance(0.5);
  EXPECT_TRUE(page->view()->viewWithTag(501));
}

}  // namespace
}  // namespace clinic_test
