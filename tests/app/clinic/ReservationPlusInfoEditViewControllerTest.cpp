// An appointment-slot order's detail pages: the labels, the server's page of the order and
// its signed address, the doctor's decisions by state picture, what an accepted, refused or
// failed decision does, decisions that cannot go out twice, and a page that fails to load.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ReservationPlusInfoEditViewController.h"
#include "Clinic/ReservationPlusInfoViewController.h"
#include "Clinic/ReservationPlusTableView.h"
#include "Clinic/ReservationPlusViewController.h"
#include "ClinicFixture.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kDetailRoute = "club/yuyueApp.interface.php?command=orderdetail";
constexpr const char* kDecisionRoute = "club/yuyueApp.interface.php?command=ordersub";

ReservationPlusListModel detailOrder(const std::string& id, const std::string& picture) {
  ReservationPlusListModel model;
  model.reservationId = id;
  model.name = "张三";
  model.date = "2026-12-21";
  model.week = "星期一";
  model.halfday = "上午";
  model.stateImageUrl = picture;
  return model;
}

class DecisionTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<ReservationPlusInfoEditViewController> page;
  int reloads = 0;
  base::NotificationCenter::Token observer;

  DecisionTest() {
    server.on(kDetailRoute, FakeReply::text("<html><body>订单</body></html>"));
    server.on(kDecisionRoute, FakeReply::json({{"code", 0}, {"msg", "操作成功"}}));
    observer = base::NotificationCenter::defaultCenter().addObserver("reloadReservation",
                                                                     [this](const base::Notification&) { ++reloads; });
  }
  ~DecisionTest() override { base::NotificationCenter::defaultCenter().removeObserver(observer); }

  void open(const std::string& picture, const std::string& id = "1001") {
    page = AllocDeallocViewController::create<ReservationPlusInfoEditViewController>();
    page->setModel(detailOrder(id, picture));
    push(page);
  }
  // Taps a decision and waits for its answer; the states sent since `from`.
  std::vector<std::string> decide(const std::string& title, std::size_t from) {
    EXPECT_TRUE(harness.tap(title)) << harness.lastError();
    settle();
    std::vector<std::string> states;
    const auto sent = server.requestsTo(kDecisionRoute);
    for (std::size_t i = from; i < sent.size(); ++i) states.push_back(sent[i].param("state"));
    return states;
  }
};

TEST_F(DecisionTest, TheStatePictureTitlesTheButtonsAndChoosesTheirCodes) {
  struct Case {
    const char* picture;
    const char* left;
    const char* leftCode;
    const char* right;
    const char* rightCode;
  };
  const Case cases[] = {
      {"reservationWaitSure", "拒绝预约", "2", "同意预约", "1"},
      {"reservstionHasReceive", "确认就诊", "3", "患者爽约", "4"},
      {"reservationWaitAudit", "确认就诊", "3", "患者爽约", "4"},
  };
  // Refused, so the page stays for the other button.
  server.on(kDecisionRoute, FakeReply::json({{"code", 2}, {"msg", "订单状态已变化"}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    open(c.picture);
    EXPECT_EQ(page->leftButton()->currentTitle(), c.left);
    EXPECT_EQ(page->rightButton()->currentTitle(), c.right);
    const auto before = server.requestsTo(kDecisionRoute).size();
    EXPECT_EQ(decide(c.left, before), std::vector<std::string>{c.leftCode});
    EXPECT_EQ(takeAlert(), "提示 | 订单状态已变化");
    EXPECT_EQ(decide(c.right, before + 1), std::vector<std::string>{c.rightCode});
    EXPECT_EQ(takeAlert(), "提示 | 订单状态已变化");
    EXPECT_EQ(top(), page);
    navigation->popToRootViewControllerAnimated(false);
  }
  const auto request = server.requestsTo(kDecisionRoute).front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.query, (net::form::Pairs{{"command", "ordersub"}, {"userid", kPid}, {"state", "2"},
                                             {"order_id", "1001"}, {"sign", sign(kPid)}}));
  EXPECT_EQ(reloads, 0);
}

TEST_F(DecisionTest, BothPagesShowTheOrderOverItsSignedPage) {
  open("reservationWaitSure");
  EXPECT_EQ(page->title(), "详情");
  EXPECT_EQ(page->orderIdLabel()->text(), "预约单号: 1001");
  EXPECT_EQ(page->orderTimeLabel()->text(), "预约门诊时间: 2026-12-21 星期一 上午");
  EXPECT_EQ(page->stateImageView()->image(), ui::Image::named("reservationWaitSure"));
  ASSERT_TRUE(page->webview()->request());
  EXPECT_EQ(page->webview()->request()->url,
            server.baseURL() + "club/yuyueApp.interface.php?command=orderdetail&userid=10086&sign=" +
                sign(std::string(kPid) + "1001") + "&order_id=1001&template=1");
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), 1u);

  auto readOnly = AllocDeallocViewController::create<ReservationPlusInfoViewController>();
  readOnly->setModel(detailOrder("1002", "reservationSuccess"));
  push(readOnly);
  EXPECT_EQ(readOnly->title(), "详情");
  EXPECT_EQ(readOnly->orderIdLabel()->text(), "预约单号: 1002");
  EXPECT_EQ(server.requestsTo(kDetailRoute).back().param("order_id"), "1002");
  EXPECT_FALSE(harness.shows("拒绝预约"));
  EXPECT_FALSE(harness.shows("确认就诊"));
}

TEST_F(DecisionTest, AnOrderIdCannotAddParametersToThePageAddress) {
  open("reservationWaitSure", "1&state=3");
  EXPECT_EQ(page->webview()->request()->url,
            server.baseURL() + "club/yuyueApp.interface.php?command=orderdetail&userid=10086&sign=" +
                sign(std::string(kPid) + "1&state=3") + "&order_id=1%26state%3D3&template=1");
  const auto asked = server.requestsTo(kDetailRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].param("order_id"), "1&state=3");
  EXPECT_EQ(asked[0].param("state"), "");
  // The decision sends the id as one value too.
  EXPECT_EQ(decide("同意预约", 0), std::vector<std::string>{"1"});
  EXPECT_EQ(server.requestsTo(kDecisionRoute).back().param("order_id"), "1&state=3");
}

TEST_F(DecisionTest, AnAcceptedDecisionClosesThePageAndReloadsTheLists) {
  open("reservationWaitSure");
  decide("同意预约", 0);
  EXPECT_EQ(top(), root);
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(takeAlert(), "");
}

TEST_F(DecisionTest, ARefusedOrFailedDecisionLeavesThePageToTryAgain) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "订单已取消"}}), "提示 | 订单已取消"},
      {"refused without a message", FakeReply::json({{"code", 1}}), ""},
      {"no code", FakeReply::json({{"msg", "成功"}}), "提示 | 服务器返回数据异常，请稍后重试"},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  open("reservationWaitSure");
  std::size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kDecisionRoute, c.reply);
    EXPECT_EQ(decide("拒绝预约", sent), std::vector<std::string>{"2"});
    ++sent;
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(page->leftButton()->isEnabled());
    EXPECT_TRUE(page->rightButton()->isEnabled());
  }
  EXPECT_EQ(reloads, 0);
}

TEST_F(DecisionTest, WhileADecisionIsOnItsWayNeitherButtonSends) {
  open("reservationWaitSure");
  FakeReply slow = FakeReply::json({{"code", 1}, {"msg", "稍后再试"}});
  slow.delay = 0.5;
  server.on(kDecisionRoute, slow);
  ASSERT_TRUE(harness.tap("同意预约"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kDecisionRoute).size() == 1; }));
  EXPECT_FALSE(page->leftButton()->isEnabled());
  EXPECT_FALSE(page->rightButton()->isEnabled());
  harness.tap("拒绝预约");
  harness.tap("同意预约");
  settle();
  EXPECT_EQ(server.requestsTo(kDecisionRoute).size(), 1u);
  EXPECT_EQ(takeAlert(), "提示 | 稍后再试");
  EXPECT_TRUE(page->leftButton()->isEnabled());
}

TEST_F(DecisionTest, APageThatFailsToLoadCoversOnlyTheActionPage) {
  server.stop();
  open("reservationWaitSure");
  ASSERT_TRUE(harness.runUntil([&] { return !page->webview()->isLoading(); }));
  harness.advance(0.5);
  EXPECT_TRUE(page->view()->viewWithTag(501));
  EXPECT_EQ(page->orderIdLabel()->text(), "预约单号: 1001");

  auto readOnly = AllocDeallocViewController::create<ReservationPlusInfoViewController>();
  readOnly->setModel(detailOrder("1002", "reservationSuccess"));
  push(readOnly);
  ASSERT_TRUE(harness.runUntil([&] { return !readOnly->webview()->isLoading(); }));
  harness.advance(0.5);
  EXPECT_FALSE(readOnly->view()->viewWithTag(501));
}

TEST_F(DecisionTest, AnAgreedOrderLeavesTheWaitingColumnAsItReloads) {
  server.on(kMenuRoute, FakeReply::json(accepted({{{"name", "待确认"}, {"state", "1"}}, {{"name", "已接受"}, {"state", "2"}}})));
  server.on(kListRoute, FakeReply::json(accepted(
                            {{"data", {{{"id", "1001"}, {"name", "张三"}, {"date", "2026-12-21"}, {"is_confirm", 0}}}},
                             {"total", 1}})));
  auto orders = AllocDeallocViewController::create<ReservationPlusViewController>();
  push(orders);
  ASSERT_TRUE(harness.tap("预约单号: 1001")) << harness.lastError();
  harness.advance(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<ReservationPlusInfoEditViewController>(top()));
  server.on(kListRoute, FakeReply::json(accepted({{"data", base::Value::array()}, {"total", 0}})));
  const auto before = server.requestsTo(kListRoute).size();
  ASSERT_TRUE(harness.tap("同意预约"));
  settle();
  EXPECT_EQ(top(), orders);
  const auto lists = server.requestsTo(kListRoute);
  ASSERT_GT(lists.size(), before);
  for (std::size_t i = before; i < lists.size(); ++i) EXPECT_EQ(lists[i].param("page"), "1");
  EXPECT_TRUE(orders->list(0)->reservationPlusArr().empty());
}

// The doctor leaves the order's page before the server takes the decision: the lists reload
// all the same, so the order leaves the waiting column and shows under its new state.
TEST_F(DecisionTest, AnOrderDecidedOnAPageReleasedBeforeTheReplyMovesInTheLists) {
  server.on(kMenuRoute, FakeReply::json(accepted({{{"name", "待确认"}, {"state", "1"}}, {{"name", "已接受"}, {"state", "2"}}})));
  server.on(kListRoute, FakeReply::json(accepted(
                            {{"data", {{{"id", "1001"}, {"name", "张三"}, {"date", "2026-12-21"}, {"is_confirm", 0}}}},
                             {"total", 1}})));
  auto orders = AllocDeallocViewController::create<ReservationPlusViewController>();
  push(orders);
  ASSERT_TRUE(harness.tap("预约单号: 1001")) << harness.lastError();
  harness.advance(1);
  std::weak_ptr<ReservationPlusInfoEditViewController> released =
      std::dynamic_pointer_cast<ReservationPlusInfoEditViewController>(top());
  ASSERT_FALSE(released.expired());
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "操作成功"}});
  slow.delay = 0.5;
  server.on(kDecisionRoute, slow);
  ASSERT_TRUE(harness.tap("同意预约"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kDecisionRoute).size() == 1; }));
  navigation->popViewControllerAnimated(false);
  harness.advance(1);
  ASSERT_TRUE(released.expired()) << "the page is gone before the reply";

  // The server now lists the order among the accepted ones, no longer among the waiting.
  server.on(kListRoute, FakeReply::json(accepted({{"data", base::Value::array()}, {"total", 0}})));
  const auto before = server.requestsTo(kListRoute).size();
  settle();
  EXPECT_EQ(reloads, 1);
  EXPECT_GT(server.requestsTo(kListRoute).size(), before);
  EXPECT_TRUE(orders->list(0)->reservationPlusArr().empty());
  EXPECT_EQ(top(), orders);
  EXPECT_EQ(takeAlert(), "");

  server.on(kListRoute, FakeReply::json(accepted(
                            {{"data", {{{"id", "1001"}, {"name", "张三"}, {"date", "2026-12-21"}, {"is_confirm", 0}}}},
                             {"total", 1}})));
  ASSERT_TRUE(harness.tap("已接受")) << harness.lastError();
  settle();
  const auto& acceptedColumn = orders->list(1)->reservationPlusArr();
  ASSERT_EQ(acceptedColumn.size(), 1u);
  EXPECT_EQ(acceptedColumn[0].reservationId, "1001");
  EXPECT_EQ(acceptedColumn[0].stateImageUrl, "reservationWaitAudit");
}

}  // namespace
}  // namespace clinic_test
