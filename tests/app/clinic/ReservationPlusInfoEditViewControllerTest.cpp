// An appointment-slot order's detail pages: the labels, the server's page of the order and
// its signed address, the doctor's decisions by state picture, what an accepted, refused or
// failed decision does, decisions that cannot go out twice, and a page that fails to load.

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/ReservationPlusInfoEditViewController.h"
#include "Clinic/ReservationPlusInfoViewController.h"
#include "Clinic/ReservationPlusTableView.h"
#include "Clinic/ReservationPlusViewController.h"
#include "ClinicFixture.h"
#include "Tool/KeptSends.h"
#include "base/FileCalls.h"
#include "base/NotificationCenter.h"
#include "support/KeptOnDisk.h"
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

TEST_F(DecisionTest, ARefusedDecisionLeavesThePageToTryAgain) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "订单已取消"}}), "提示 | 订单已取消"},
      {"refused without a message", FakeReply::json({{"code", 1}}), ""},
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

constexpr const char* kFateUnknown = "提示 | 没有收到回复，对预约的处理可能已经提交，请稍后到“预约加号”中查看";
constexpr const char* kAskAgain = " | 对这个预约的处理上次提交时没有收到回复，可能已经提交，确定要再次提交吗？";

// No answer (a reply that says nothing, a server error) is no failure: the decision may stand on
// the service, and the doctor is told so. While the order lists cannot tell, either button asks
// first, "取消" sending nothing; his yes sends the decision he tapped.
TEST_F(DecisionTest, ADecisionWithNoAnswerIsToldUnknownAndAskedAboutBeforeAnotherGoes) {
  const struct {
    const char* name;
    FakeReply reply;
  } cases[] = {{"no code", FakeReply::json({{"msg", "成功"}})}, {"server error", FakeReply::text("", "text/html", 500)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    navigation->popToRootViewControllerAnimated(false);
    settle();
    takeAlert();
    open("reservationWaitSure");
    server.on(kDecisionRoute, c.reply);
    const auto before = server.requestsTo(kDecisionRoute).size();
    EXPECT_EQ(decide("同意预约", before), std::vector<std::string>{"1"});
    EXPECT_EQ(takeAlert(), kFateUnknown);
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(page->leftButton()->isEnabled());

    EXPECT_TRUE(decide("拒绝预约", before + 1).empty()) << "asked, not sent";
    EXPECT_EQ(takeAlert(), kAskAgain);
    server.on(kDecisionRoute, FakeReply::json({{"code", 0}, {"msg", "操作成功"}}));
    ASSERT_TRUE(harness.tap("拒绝预约"));
    settle();
    ASSERT_TRUE(harness.pressAlertButton("提交"));
    settle();
    const auto sent = server.requestsTo(kDecisionRoute);
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent.back().param("state"), "2");
    EXPECT_EQ(sent.back().param("order_id"), "1001");
    EXPECT_EQ(top(), root);
  }
  EXPECT_EQ(reloads, 2);
}

// The service's side of the doctor's orders: the state each stands in, listed by state ten a
// page in the order of `ids`, which a decision it takes changes (a refusal takes the order out);
// whether the lists can be read, and what a decision gets.
struct OrderService {
  std::mutex mutex;
  std::vector<std::string> ids;
  std::map<std::string, int> states;
  bool unreadable = false;
  bool takes = false;
  FakeReply answered = FakeReply::json({{"code", 0}, {"msg", "操作成功"}});
};

class DecisionLookupTest : public DecisionTest {
 protected:
  std::shared_ptr<OrderService> service = std::make_shared<OrderService>();

  DecisionLookupTest() {
    server.answer(kListRoute, [service = service](const testing_support::RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      if (service->unreadable) return FakeReply::text("", "text/html", 500);
      std::vector<std::string> inState;
      for (const auto& id : service->ids)
        if (service->states.contains(id) && std::to_string(service->states[id]) == request.param("state"))
          inState.push_back(id);
      base::Value rows = base::Value::array();
      const std::size_t first = (std::stoul(request.param("page")) - 1) * 10;
      for (std::size_t i = first; i < inState.size() && i < first + 10; ++i)
        rows.push_back({{"id", inState[i]}, {"name", "张三"}, {"date", "2026-12-21"}, {"is_confirm", 1}});
      return FakeReply::json(accepted({{"data", rows}, {"total", inState.size()}}));
    });
    server.answer(kDecisionRoute, [service = service](const testing_support::RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      const std::string id = request.param("order_id");
      const int code = std::stoi(request.param("state"));
      if (service->takes && code == 2) service->states.erase(id);
      if (service->takes && code != 2) service->states[id] = code == 1 ? 2 : code;
      return service->answered;
    });
  }
  template <typename Change>
  void change(Change&& change) {
    std::lock_guard lock(service->mutex);
    change(*service);
  }
  // The order `id` in `state`, after `ahead` others in `aheadState`; decisions are taken or not,
  // and get no answer.
  void orders(const std::string& id, int state, bool takes, int ahead = 0, int aheadState = 2) {
    change([&](OrderService& s) {
      s.ids.clear();
      s.states.clear();
      for (int i = 0; i < ahead; ++i) {
        s.ids.push_back(std::to_string(3001 + i));
        s.states[s.ids.back()] = aheadState;
      }
      s.ids.push_back(id);
      s.states[id] = state;
      s.unreadable = false;
      s.takes = takes;
      s.answered = FakeReply::text("", "text/html", 500);
    });
  }
};

constexpr const char* kMayBeDecided =
    "提示 | 对这个预约的处理上次提交时没有收到回复，可能已经提交，请先到“预约加号”中查看，以免重复处理";

// A decision whose answer never came is looked up where the order stands as its page opens again;
// he hears that it may have been taken only where the lists cannot be read.
TEST_F(DecisionLookupTest, TheNextOpeningLooksTheDecisionUp) {
  const struct {
    const char* name;
    bool takes;
    bool unreadable;
    const char* told;
    std::optional<KeptSends::Stage> keptAfter;  // taken: nothing kept
  } cases[] = {
      {"taken", true, false, "", std::nullopt},
      {"not taken", false, false, "", KeptSends::Stage::Kept},
      {"the lists cannot be read", false, true, kMayBeDecided, KeptSends::Stage::Out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    orders("1001", 1, c.takes);
    open("reservationWaitSure");
    decide("同意预约", server.requestsTo(kDecisionRoute).size());
    EXPECT_EQ(takeAlert(), kFateUnknown);
    navigation->popToRootViewControllerAnimated(false);
    settle();
    change([&](OrderService& s) { s.unreadable = c.unreadable; });
    open("reservationWaitSure");
    EXPECT_EQ(takeAlert(), c.told);
    const auto kept = testing_support::keptOnDisk(KeptSends::keyOf("clinic.order\n1001", kPid));
    EXPECT_EQ(kept ? std::optional(kept->stage) : std::nullopt, c.keptAfter);
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

// A decision tapped again after one with no answer is looked up where the order stands before he
// is asked: in the state the first leads to (a refused order in no list), it was taken, nothing
// goes and the page closes as for a decision taken now; still where it stood, the new one goes at
// once; he is asked only where the lists cannot tell.
TEST_F(DecisionLookupTest, ADecisionTappedAgainIsLookedUpBeforeHeIsAsked) {
  const struct {
    const char* name;
    const char* picture;
    const char* button;
    int from;
    bool takes;
    bool unreadable;
    int ahead;
    std::optional<int> movedTo;
    std::size_t sent;
    bool asked;
  } cases[] = {
      {"agree, taken", "reservationWaitSure", "同意预约", 1, true, false, 0, std::nullopt, 1, false},
      {"agree, taken, on the accepted list's second page", "reservationWaitSure", "同意预约", 1, true, false, 14,
       std::nullopt, 1, false},
      {"agree, not taken", "reservationWaitSure", "同意预约", 1, false, false, 0, std::nullopt, 2, false},
      {"agree, the lists cannot be read", "reservationWaitSure", "同意预约", 1, false, true, 0, std::nullopt, 1, true},
      {"refuse, taken", "reservationWaitSure", "拒绝预约", 1, true, false, 0, std::nullopt, 1, false},
      {"refuse, not taken", "reservationWaitSure", "拒绝预约", 1, false, false, 0, std::nullopt, 2, false},
      {"refuse, accepted meanwhile", "reservationWaitSure", "拒绝预约", 1, false, false, 0, 2, 1, true},
      {"visited, taken", "reservstionHasReceive", "确认就诊", 2, true, false, 0, std::nullopt, 1, false},
      {"no-show, not taken", "reservstionHasReceive", "患者爽约", 2, false, false, 0, std::nullopt, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An order of its own: one asked about keeps its decision.
    const std::string id = std::to_string(1001 + (&c - cases));
    orders(id, c.from, c.takes, c.ahead);
    open(c.picture, id);
    const std::size_t before = server.requestsTo(kDecisionRoute).size();
    decide(c.button, before);
    EXPECT_EQ(takeAlert(), kFateUnknown);
    change([&](OrderService& s) {
      s.unreadable = c.unreadable;
      if (c.movedTo) s.states[id] = *c.movedTo;
      s.answered = FakeReply::json({{"code", 0}, {"msg", "操作成功"}});
    });
    const int reloadsBefore = reloads;
    decide(c.button, before);
    EXPECT_EQ(server.requestsTo(kDecisionRoute).size() - before, c.sent);
    EXPECT_EQ(takeAlert(), c.asked ? kAskAgain : "");
    EXPECT_EQ(top() == root, !c.asked) << "closed as decided";
    EXPECT_EQ(reloads - reloadsBefore, c.asked ? 0 : 1);
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

// A decision the service refused while the phone could not note the refusal is refused for the
// run all the same, and goes with its page; as the order's page opens again he hears nothing of a
// decision that may have been taken.
TEST_F(DecisionLookupTest, ARefusalThePhoneCouldNotNoteIsNotToldAsMayBeTaken) {
  orders("1001", 1, false);
  auto gate = std::make_shared<testing_support::ReplyGate>();
  change([&](OrderService& s) { s.answered = FakeReply::json({{"code", 1}, {"msg", "稍后再试"}}).heldBy(gate); });
  open("reservationWaitSure");
  ASSERT_TRUE(harness.tap("同意预约"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kDecisionRoute).size() == 1; }));
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    gate->open();
    ASSERT_TRUE(harness.runUntil([&] { return !harness.alerts().empty(); }));
  }
  EXPECT_EQ(takeAlert(), "提示 | 稍后再试");
  navigation->popToRootViewControllerAnimated(false);
  settle();
  EXPECT_FALSE(testing_support::keptOnDisk(KeptSends::keyOf("clinic.order\n1001", kPid)))
      << "refused for the run, it went with its page";

  open("reservationWaitSure");
  EXPECT_EQ(takeAlert(), "");
  change([&](OrderService& s) { s.answered = FakeReply::json({{"code", 0}, {"msg", "操作成功"}}); });
  EXPECT_EQ(decide("同意预约", 1), std::vector<std::string>{"1"}) << "sent at once";
  EXPECT_EQ(top(), root);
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
