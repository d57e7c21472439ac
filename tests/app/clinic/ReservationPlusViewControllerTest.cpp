// The appointment-slot orders: the column bar from the menu, which list loads when, the
// order requests and pages, the footer and the empty view, the rows with their state
// pictures, the detail page a row opens, and the refresh after an order changed.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/ReservationPlusInfoEditViewController.h"
#include "Clinic/ReservationPlusInfoViewController.h"
#include "Clinic/ReservationPlusTableView.h"
#include "Clinic/ReservationPlusTableViewCell.h"
#include "Clinic/ReservationPlusViewController.h"
#include "Clinic/SetReservationViewController.h"
#include "ClinicFixture.h"
#include "Tool/NoDataView.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/ScrollView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;


// Each test sets canned replies for the menu and list routes, opens the screen, and compares the
// recorded requests with the rows, buttons and pages that result. The menu reply decides the
// columns: column i gets the button tagged 100 + i and the list at index i, which keeps its
// column's state for its requests, row pictures and detail pages. Opening loads the first list,
// and arriving at another column loads that one. A canned reply answers later requests to its
// route until it is replaced, so a test swaps it just before the action that should receive it.
base::Value menu(std::initializer_list<std::pair<const char*, const char*>> columns) {
  base::Value data = base::Value::array();
  for (const auto& [name, state] : columns) data.push_back({{"name", name}, {"state", state}});
  return accepted(data);
}

// The confirmation is a base::Value so that cases can pass numbers, strings or null just as a
// reply might carry them. The name is built from the id, so a row's text shows which order it came
// from.
base::Value order(int id, const base::Value& confirmed = 0) {
  return {{"id", std::to_string(id)}, {"name", "患者" + std::to_string(id)}, {"sex", "女"}, {"age", "45"},
          {"date", "2026-12-21"}, {"week", "星期一"}, {"halfday", "上午"}, {"is_confirm", confirmed}};
}

// `count` orders from 1001 on, with `total` (missing when negative).
base::Value orders(int count, int total, int firstId = 1001) {
  base::Value rows = base::Value::array();
  for (int i = 0; i < count; ++i) rows.push_back(order(firstId + i));
  base::Value data = {{"data", rows}};
  if (total >= 0) data["total"] = total;
  return accepted(data);
}

// By default the three lists get the same three orders whatever state they ask for, so the rows
// alone do not tell which list was loaded; the state in the recorded request does.
class OrdersTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<ReservationPlusViewController> screen;

  OrdersTest() {
    server.on(kMenuRoute, FakeReply::json(menu({{"待确认", "1"}, {"已接受", "2"}, {"已就诊", "3"}})));
    server.on(kListRoute, FakeReply::json(orders(3, 3)));
  }
  void open() {
    screen = AllocDeallocViewController::create<ReservationPlusViewController>();
    push(screen);
  }
  std::shared_ptr<ReservationPlusTableView> list(int index) { return screen->list(index); }
  // The order-list requests since `from`, as "state/page/pagesize".
  std::vector<std::string> listRequests(std::size_t from = 0) {
    // `from` is the number of requests counted before an action, which leaves out those of the
    // opening and of earlier cases. An entry "2/1/10" means state 2, first page, ten orders a
    // page.
    std::vector<std::string> sent;
    const auto requests = server.requestsTo(kListRoute);
    for (std::size_t i = from; i < requests.size(); ++i)
      sent.push_back(requests[i].param("state") + "/" + requests[i].param("page") + "/" + requests[i].param("pagesize"));
    return sent;
  }
  // A failed ASSERT_TRUE returns from this helper only; the calling test goes on, with the failure
  // recorded.
  void tapColumn(const std::string& caption) {
    ASSERT_TRUE(harness.tap(caption)) << harness.lastError();
    settle();
  }
  // Gives null when the row has no cell of this type, so a test that reads the cell checks it
  // first.
  std::shared_ptr<ReservationPlusTableViewCell> rowOf(int listIndex, int row) {
    return std::dynamic_pointer_cast<ReservationPlusTableViewCell>(
        static_cast<ui::TableView&>(*list(listIndex)).cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
  }
};

TEST_F(OrdersTest, ThreeColumnsShareTheBarAndOnlyTheFirstListLoads) {
  open();
  EXPECT_EQ(screen->title(), "预约加号");
  EXPECT_EQ(screen->columnName(), "1");
  const auto menuRequests = server.requestsTo(kMenuRoute);
  ASSERT_EQ(menuRequests.size(), 1u);
  EXPECT_EQ(menuRequests[0].method, "GET");
  EXPECT_EQ(menuRequests[0].query, (net::form::Pairs{{"command", "ordermenu"}, {"userid", kPid}, {"sign", sign(kPid)}}));

  const char* const captions[] = {"待确认", "已接受", "已就诊"};
  // Three columns share 375 points, 125 each. A button is 124 wide, which leaves one point before
  // the next.
  for (int i = 0; i < 3; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(screen->columnView()->viewWithTag(100 + i));
    ASSERT_TRUE(button) << i;
    EXPECT_EQ(button->titleForState(ui::Control::Normal), captions[i]);
    EXPECT_EQ(button->frame(), (ui::Rect{125.0 * i, 0, 124, 45}));
    EXPECT_EQ(button->isSelected(), i == 0);
  }
  // The separators are recognised by their size alone, 1 by 32, so changing that size in the
  // screen empties this list. One follows each column, at 125, 250 and 375; the last falls on the
  // bar's right edge and is hidden.
  std::vector<std::string> separators;
  for (const auto& view : screen->columnView()->subviews())
    if (view->frame().width() == 1 && view->frame().height() == 32)
      separators.push_back(std::to_string(static_cast<int>(view->frame().x())) + (view->isHidden() ? " hidden" : ""));
  EXPECT_EQ(separators, (std::vector<std::string>{"125", "250", "375 hidden"}));

  EXPECT_EQ(screen->bottomScrollView()->contentSize().width, 3 * 375);
  // The lists lie side by side, one screen width apart, and are 667 - 112 = 555 high.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list(i)->frame(), (ui::Rect{375.0 * i, 0, 375, 667 - 112})) << i;
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1/10"}));
  const auto first = server.requestsTo(kListRoute).front();
  // The signature is made from the user id alone, so it is the same for each column and page.
  EXPECT_EQ(first.query, (net::form::Pairs{{"command", "orderlist"}, {"userid", kPid}, {"state", "1"},
                                           {"sign", sign(kPid)}, {"pagesize", "10"}, {"page", "1"}}));
  EXPECT_TRUE(list(1)->reservationPlusArr().empty());
  EXPECT_TRUE(list(1)->noDataView()->isHidden()) << "a column not yet shown has no empty view";

  ASSERT_TRUE(harness.tap(harness.findPicture("familyDoctorSetButton")));
  harness.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<SetReservationViewController>(top()));
}

// One button and one list per column: the bar keeps a bar's worth of the server's columns.
TEST_F(OrdersTest, TheBarKeepsTwentyColumnsAndIgnoresTheRest) {
  // The limit itself, one more, and a menu far too long. Twenty columns use the tags 100 to 119,
  // so a view tagged 120 would be a twenty-first button.
  for (int n : {20, 21, 100'000}) {
    SCOPED_TRACE(n);
    base::Value data = base::Value::array();
    for (int i = 0; i < n; ++i) data.push_back({{"name", "栏" + std::to_string(i)}, {"state", std::to_string(i)}});
    server.on(kMenuRoute, FakeReply::json(accepted(data)));
    open();
    settle();
    EXPECT_EQ(screen->columnArray().size(), 20u);
    EXPECT_TRUE(screen->columnView()->viewWithTag(100 + 19));
    EXPECT_FALSE(screen->columnView()->viewWithTag(100 + 20));
    EXPECT_TRUE(list(19));
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(OrdersTest, AnEmptyOrFailedMenuGivesNoColumns) {
  struct Case {
    FakeReply reply;
    std::string alert;
    bool built;  // whether the bar was built (its bottom line stands)
  };
  // An accepted reply whose data is empty or no array still builds the bar, with its bottom line
  // as the only subview. A refusal or a server error builds nothing, and a refusal without a
  // message brings no alert.
  const Case cases[] = {
      {FakeReply::json(accepted(base::Value::array())), "", true},
      {FakeReply::json(accepted("none")), "", true},
      {FakeReply::json({{"code", 2}, {"msg", "未开通预约加号"}}), "提示 | 未开通预约加号", false},
      {FakeReply::json({{"code", 2}}), "", false},
      {FakeReply::text("", "text/html", 500), "提示 | 网络连接异常", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    server.on(kMenuRoute, c.reply);
    // The server keeps the requests of earlier cases, so only those after this count belong to the
    // present one.
    const auto before = server.requestsTo(kListRoute).size();
    open();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_FALSE(list(0));
    EXPECT_EQ(screen->columnName(), "");
    EXPECT_EQ(screen->columnView()->subviews().size(), c.built ? 1u : 0u);
    EXPECT_TRUE(listRequests(before).empty());
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

// A row without "state" is a column with an empty state; a row that is no object is none.
TEST_F(OrdersTest, MenuRowsWithoutStateOrNoObjectsReadAsEmpty) {
  // Three rows, of which only the first is an object: it becomes column 0, and 7 and "x" add none.
  // Its list still loads and sends the empty state, hence "/1/10".
  server.on(kMenuRoute, FakeReply::json(accepted({{{"name", "待确认"}}, 7, "x"})));
  open();
  ASSERT_TRUE(list(0));
  EXPECT_FALSE(list(1));
  EXPECT_EQ(list(0)->state(), "");
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"/1/10"}));
}

TEST_F(OrdersTest, ArrivingAtAColumnByTapOrSwipeReloadsItsFirstPage) {
  open();
  tapColumn("已接受");
  EXPECT_EQ(screen->columnName(), "2");
  EXPECT_EQ(screen->bottomScrollView()->contentOffset().x, 375);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(screen->columnView()->viewWithTag(101))->isSelected());
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(screen->columnView()->viewWithTag(100))->isSelected());
  // Tapping the column already shown counts as arriving too, which gives the second "2/1/10"
  // below.
  tapColumn("已接受");
  auto scroll = screen->bottomScrollView();
  // Stands in for a swipe: the offset is set and the end of the scrolling reported by hand. 750 /
  // 375 = 2 picks the third column, whose state is "3".
  scroll->setContentOffset({750, 0});
  screen->scrollViewDidEndDecelerating(*scroll);
  settle();
  EXPECT_EQ(screen->columnName(), "3");
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(screen->columnView()->viewWithTag(102))->isSelected());
  EXPECT_EQ(listRequests(), (std::vector<std::string>{"1/1/10", "2/1/10", "2/1/10", "3/1/10"}));
  EXPECT_EQ(list(2)->reservationPlusArr().size(), 3u);
  EXPECT_FALSE(list(2)->refreshHeader()->isRefreshing());
}

// Only the bar's own buttons carry the selection, whatever else of the screen has those tags.
TEST_F(OrdersTest, OtherViewsTaggedLikeTheButtonsKeepTheirSelection) {
  open();
  // It carries the tag of the second column's button but lies outside the bar. Selecting the third
  // column clears the other buttons, and a search by tag through the whole screen would clear this
  // one as well.
  auto stranger = ui::Button::create();
  stranger->setTag(101);
  stranger->setSelected(true);
  screen->view()->addSubview(stranger);
  tapColumn("已就诊");
  EXPECT_TRUE(stranger->isSelected());
}

TEST_F(OrdersTest, APullUpAsksForThePageAfterTheLastOneTaken) {
  struct Case {
    int rows;
    int total;
    bool footerShown;
    std::string page;
  };
  // A short first page with more to come is not asked for again.
  const Case cases[] = {{10, 30, true, "2"}, {15, 30, true, "2"}, {9, 30, true, "2"}, {10, 10, false, ""},
                        {10, -1, false, ""}, {0, 0, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " of " + std::to_string(c.total));
    server.on(kListRoute, FakeReply::json(orders(c.rows, c.total)));
    open();
    auto footer = list(0)->refreshFooter();
    EXPECT_EQ(!footer->isHidden(), c.footerShown);
    EXPECT_EQ(list(0)->noDataView()->isHidden(), c.rows > 0);
    if (c.rows == 0) {
      EXPECT_TRUE(harness.find("暂无数据"));
    }
    if (c.footerShown) {
      // Counted after the opening, so that only the pull-up's own request is compared.
      const auto before = server.requestsTo(kListRoute).size();
      server.on(kListRoute, FakeReply::json(orders(5, c.total, 2001)));
      footer->beginRefreshing();
      settle();
      EXPECT_EQ(listRequests(before), (std::vector<std::string>{"1/" + c.page + "/10"}));
      // The second page is appended: 10 rows and 5 more make 15, and as 15 is below 30 the footer
      // stays for another page.
      EXPECT_EQ(list(0)->reservationPlusArr().size(), static_cast<std::size_t>(c.rows + 5));
      EXPECT_FALSE(footer->isRefreshing());
      EXPECT_EQ(footer->isHidden(), c.rows + 5 >= c.total);
    }
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(OrdersTest, APullUpAnsweredAfterAPullDownIsDropped) {
  server.on(kListRoute, FakeReply::json(orders(10, 30)));
  open();
  auto first = list(0);
  auto next = FakeReply::json(orders(10, 30, 2001));
  next.delay = 0.5;
  server.on(kListRoute, next);
  first->refreshFooter()->beginRefreshing();
  // Waits until page 2 has been asked for, the second request after the opening's. Swapping the
  // reply sooner would give the pull-up the quick answer meant for the refresh.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kListRoute).size() == 2; }));
  server.on(kListRoute, FakeReply::json(orders(10, 30, 3001)));
  first->refreshHeader()->beginRefreshing();
  settle();
  // The refresh is answered first with 3001 to 3010, and page 2 of the old rows arrives
  // afterwards. Appending it would make 20 rows and mix two readings of the list.
  ASSERT_EQ(first->reservationPlusArr().size(), 10u) << "page 2 of the old rows is not appended";
  EXPECT_EQ(first->reservationPlusArr().front().reservationId, "3001");
  // The dropped reply must still end the footer's spinning, or the list would seem to load for
  // good.
  EXPECT_FALSE(first->refreshFooter()->isRefreshing());
  EXPECT_FALSE(first->refreshHeader()->isRefreshing());
}

TEST_F(OrdersTest, AFirstPageAnsweredAfterARefreshReplacesTheRowsToo) {
  auto slow = FakeReply::json(orders(3, 3));
  slow.delay = 0.5;
  server.on(kListRoute, slow);
  screen = AllocDeallocViewController::create<ReservationPlusViewController>();
  // Pushed directly rather than through open(), so that the test goes on while the first reply is
  // still held back.
  navigation->pushViewController(screen, false);
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kListRoute).size() == 1; }));
  server.on(kListRoute, FakeReply::json(orders(3, 3, 3001)));
  // Asks for page 1 a second time while the first request is unanswered. Both replies are then
  // taken, and each must replace the rows: appending would leave 6 instead of 3. Only the number
  // is checked, not which reply came last.
  ASSERT_TRUE(harness.tap("待确认"));
  settle();
  EXPECT_EQ(list(0)->reservationPlusArr().size(), 3u) << "page 1 is not held twice";
}

TEST_F(OrdersTest, ARefusalOrFailureKeepsTheRowsAndStopsTheHeader) {
  open();
  const struct {
    FakeReply reply;
    std::string alert;
  } cases[] = {{FakeReply::json({{"code", 1}, {"msg", "查询失败"}}), "提示 | 查询失败"},
               {FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"}};
  // Both cases use the same open list, so the three rows of the opening have to survive one failed
  // refresh after the other. The header has to stop each time, as no new rows come to end it.
  for (const auto& c : cases) {
    server.on(kListRoute, c.reply);
    list(0)->tableHeaderBeginRefresh();
    settle();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(list(0)->reservationPlusArr().size(), 3u);
    EXPECT_FALSE(list(0)->refreshHeader()->isRefreshing());
  }
}

TEST_F(OrdersTest, ARowShowsThePatientTheNumberTheHalfDayAndTheStatePicture) {
  open();
  auto cell = rowOf(0, 0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame().height(), 90);
  // Name, sex and age are joined with single spaces.
  EXPECT_EQ(cell->personLabel()->text(), "患者1001 女 45");
  EXPECT_EQ(cell->orderLabel()->text(), "预约单号: 1001");
  EXPECT_EQ(cell->timeLabel()->text(), "预约门诊时间: 2026-12-21 星期一 上午");
  EXPECT_EQ(cell->stateImageView()->image()->name(), "reservationWaitSure");
}

// The picture by the state the request carried and by "is_confirm", odd values included.
TEST(ReservationPlusListModel, TheStatePictureFollowsTheStateAndTheConfirmation) {
  struct Case {
    const char* state;
    base::Value confirmed;
    const char* picture;
  };
  // Only state 2 looks at the confirmation, which is read as a number from the leading digits:
  // "1x" gives 1 and counts as confirmed, as does any other value but zero such as 3, while "x1",
  // "" and null give 0. States other than 1, 2 and 3, the empty one included, fall through to the
  // last picture.
  const Case cases[] = {
      {"1", 1, "reservationWaitSure"},        {"1", 0, "reservationWaitSure"},
      {"2", 1, "reservstionHasReceive"},      {"2", "1", "reservstionHasReceive"},
      {"2", "1x", "reservstionHasReceive"},   {"2", 3, "reservstionHasReceive"},
      {"2", 0, "reservationWaitAudit"},       {"2", "0", "reservationWaitAudit"},
      {"2", "", "reservationWaitAudit"},      {"2", nullptr, "reservationWaitAudit"},
      {"2", "x1", "reservationWaitAudit"},    {"3", 0, "reservationSuccess"},
      {"4", 1, "reservationBreakPromise"},    {"0", 1, "reservationBreakPromise"},
      {"", 1, "reservationBreakPromise"},
  };
  for (const Case& c : cases) {
    base::Value row = order(1);
    row["is_confirm"] = c.confirmed;
    EXPECT_EQ(ReservationPlusListModel::fromRow(row, c.state).stateImageUrl, c.picture)
        << c.state << " " << c.confirmed.dump();
  }
}

TEST(ReservationPlusListModel, OddRepliesReadAsEmpty) {
  // Of the five entries only the two orders are objects, so two rows remain, and a total that is
  // no number reads as 0.
  const auto page = ClinicApi::ordersFrom({{"data", {order(1), "2", 3, nullptr, order(4)}}, {"total", "abc"}}, "1");
  ASSERT_EQ(page.rows.size(), 2u) << "rows that are no objects are left out";
  EXPECT_EQ(page.total, 0);
  // Rows and total are read apart: data that is no array does not spoil the total, which may also
  // come as a string.
  EXPECT_EQ(ClinicApi::ordersFrom({{"data", "none"}, {"total", "12"}}, "1").total, 12);
  EXPECT_TRUE(ClinicApi::ordersFrom("none", "1").rows.empty());
  // A numeric id becomes text and a missing field an empty string, so a sparse row is kept.
  const auto sparse = ReservationPlusListModel::fromRow({{"id", 7}}, "1");
  EXPECT_EQ(sparse.reservationId, "7");
  EXPECT_EQ(sparse.name, "");
  // An object where the array of columns should be gives no columns, even though it looks like one
  // column itself.
  EXPECT_TRUE(ClinicApi::columnsFrom({{"name", "待确认"}}).empty());
}

// The detail page by the state of the row's own list.
TEST_F(OrdersTest, ARowOpensTheDetailPageOfItsListsState) {
  struct Case {
    const char* column;
    int list;
    base::Value confirmed;
    std::string page;
  };
  // The page with the decision buttons opens for a waiting order and for an accepted one that is
  // confirmed; an accepted order not yet confirmed and one already visited open the page without
  // them.
  const Case cases[] = {
      {"待确认", 0, 0, "ReservationPlusInfoEditViewController"},
      {"已接受", 1, 1, "ReservationPlusInfoEditViewController"},
      {"已接受", 1, 0, "ReservationPlusInfoViewController"},
      {"已就诊", 2, 1, "ReservationPlusInfoViewController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + std::string(" ") + c.confirmed.dump());
    server.on(kListRoute, FakeReply::json(accepted({{"data", {order(1001, c.confirmed)}}, {"total", 1}})));
    open();
    tapColumn(c.column);
    ASSERT_TRUE(harness.tap(rowOf(c.list, 0))) << harness.lastError();
    harness.advance(1);
    EXPECT_EQ(ui::Inspector::className(*top()), c.page);
    // Both detail pages share this type, so the order can be read without knowing which of the two
    // opened.
    auto detail = std::dynamic_pointer_cast<ReservationOrderPage>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->model().reservationId, "1001");
    EXPECT_EQ(detail->title(), "详情");
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }

  // A list keeps its own state when another column is shown.
  server.on(kListRoute, FakeReply::json(orders(1, 1)));
  open();
  tapColumn("已就诊");
  auto waiting = rowOf(0, 0);
  ASSERT_TRUE(waiting);
  // The first list is off screen now, so its row is chosen by a direct call instead of a tap. The
  // column shown has state 3, which would open the page without buttons; the list's own state 1
  // must decide.
  list(0)->didSelectRowAtIndexPath(*list(0), ui::IndexPath::forRow(0, 0));
  harness.advance(1);
  EXPECT_EQ(ui::Inspector::className(*top()), "ReservationPlusInfoEditViewController");
}

TEST_F(OrdersTest, AChangedOrderReloadsEveryListWithItsOwnState) {
  open();
  tapColumn("已接受");
  const auto before = server.requestsTo(kListRoute).size();
  // The same notice that an accepted decision brings. It reaches the third list too, though that
  // column was never shown, unlike the opening, which loads only the first.
  base::NotificationCenter::defaultCenter().post("reloadReservation");
  settle();
  auto sent = listRequests(before);
  // The lists ask independently, so the order in which their requests arrive is not part of the
  // rule; sorting makes the comparison independent of it.
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{"1/1/10", "2/1/10", "3/1/10"}));
  EXPECT_EQ(list(2)->reservationPlusArr().size(), 3u);
  // The default orders have "is_confirm" 0, which in the list of state 2 gives the waiting
  // picture. A list reloaded with state 1 would show "reservationWaitSure" here.
  EXPECT_EQ(rowOf(1, 0)->stateImageView()->image()->name(), "reservationWaitAudit");
}

}  // namespace
}  // namespace clinic_test
