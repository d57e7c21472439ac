// The points pages: the points page with its paged ledger and header, the identity gate of
// the recharge, the expiring points, the rules page, the recharge packs and the exchange
// confirmed by fingerprint or password.

#include <memory>
#include <string>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/DoctorIdenTool.h"
#include "Mine/MineApi.h"
#include "Mine/MySourceController.h"
#include "Mine/ScoreChangeController.h"
#include "Mine/ScoreOverController.h"
#include "Mine/ScoreRuleController.h"
#include "Mine/SourceCell.h"
#include "Mine/TradeScoreController.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CellLineTool.h"
#include "base/Rsa.h"
#include "base/Files.h"
#include "base/SecureStore.h"
#include "base/Paths.h"
#include "media/AuthenticationContext.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Keyboard.h"
#include "ui/RefreshFooter.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

namespace mine_test {
namespace {

using media::AuthenticationContext;
using testing_support::FakeReply;

// The command is part of the route, so the detail and addpoint requests are answered and counted
// apart although they share a path.
constexpr const char* kDetailRoute = "club/pointApp.interface.php?command=detail";
constexpr const char* kAddRoute = "club/pointApp.interface.php?command=addpoint";

// The entries are identical, so the tests built on them judge by the number of rows held, not by
// their content.
base::Value entries(int count, const char* demo = "每日签到") {
  base::Value list = base::Value::array();
  for (int i = 0; i < count; ++i) list.push_back({{"demo", demo}, {"createtime", "2026-12-01"}, {"type", "0"}, {"point", "+5"}});
  return list;
}

// count is the number of entries in this reply, total the number the server claims to have
// altogether; the footer depends on the two differing.
base::Value page(int count, int total, const base::Value& points = {{"total_score", "350"}, {"gone_score", "120"}}) {
  return {{"code", 0}, {"data", {{"points", points}, {"detail", entries(count)}, {"total", total}}}};
}

class PointsTest : public ProfileFixture {
 protected:
  // These fields pass the recharge gate, as the first case of the gate test shows.
  PointsTest() { signIn({{"isdoctor", 1}, {"isjob", "1"}, {"approveid", "1"}}); }

  // Sets the reply for requests from now on; calling it between two requests gives each its own.
  // delay is in seconds.
  void answer(const base::Value& reply, double delay = 0) {
    FakeReply made = FakeReply::json(reply);
    made.delay = delay;
    server.on(kDetailRoute, made);
  }
  // count is the total the route has received since the test began. Arrival alone is not enough:
  // the client must have no request running, and the main loop must then deliver the callbacks,
  // before a test can look at the screen.
  void landed(const char* route, std::size_t count) {
    ASSERT_TRUE(waitForRequests(route, count));
    ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }
  // Creates and pushes a screen, then waits for the one request it sends on opening. A screen that
  // sends none would fail in landed, so such tests push it themselves.
  template <typename T>
  std::shared_ptr<T> open(const char* route = kDetailRoute) {
    // The stack is set up at the first open and kept, so later screens go on top of earlier ones.
    if (!navigation) hostStack();
    const std::size_t before = server.requestsTo(route).size();
    // Marks where this screen's detail requests begin, whichever route is waited for.
    pagesFrom_ = server.requestsTo(kDetailRoute).size();
    auto screen = AllocDeallocViewController::create<T>();
    push(screen);
    landed(route, before + 1);
    return screen;
  }
  // Lists the page numbers asked for since the latest open, in the order received, leaving out
  // requests of screens opened before it.
  std::vector<std::string> pagesAsked() const {
    std::vector<std::string> pages;
    const auto requests = server.requestsTo(kDetailRoute);
    for (std::size_t i = pagesFrom_; i < requests.size(); ++i) pages.push_back(requests[i].param("pagenum"));
    return pages;
  }
  // Asks the screen for its first row on each call, so the labels reflect what it holds at that
  // moment.
  std::shared_ptr<SourceCell> header(const std::shared_ptr<MySourceController>& screen) {
    auto cell = screen->cellForRowAtIndexPath(*screen->tbSource(), {0, 0});
    return std::dynamic_pointer_cast<SourceCell>(cell);
  }
  // Searches depth first and returns the first non-empty text, skipping HUDs without one. An empty
  // result means that no message stands anywhere below the view.
  static std::string hudAnywhere(const std::shared_ptr<ui::View>& view) {
    if (!view) return {};
    if (auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(view); hud && !hud->labelText().empty())
      return hud->labelText();
    for (const auto& subview : view->subviews())
      if (auto text = hudAnywhere(subview); !text.empty()) return text;
    return {};
  }
  // Starts at the window because a message may hang on a view other than the top screen's.
  std::string anyHud() const { return hudAnywhere(harness.window()); }

  std::size_t pagesFrom_ = 0;
};

TEST_F(PointsTest, TheDetailRequestCarriesItsSevenParametersForItsThreeUsers) {
  answer(page(0, 0));
  struct Case {
    // A function rather than a type, since the screen class is a template argument and cannot be
    // stored in a table.
    std::function<void()> open;
    const char* isold;
    const char* ismoney;
  };
  const Case cases[] = {{[&] { open<MySourceController>(); }, "0", "0"},
                        {[&] { open<ScoreOverController>(); }, "1", "0"},
                        {[&] { open<ScoreChangeController>(); }, "0", "1"}};
  for (const Case& c : cases) {
    c.open();
    // The newest request belongs to the screen just opened, as open has waited for it.
    const auto request = server.requestsTo(kDetailRoute).back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("isold"), c.isold);
    EXPECT_EQ(request.param("ismoney"), c.ismoney);
    EXPECT_EQ(request.param("pagenum"), "1");
    EXPECT_EQ(request.param("pagesize"), "20");
    // The signature is the MD5 of the user id followed directly by the API key.
    EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey()));
  }
}

TEST_F(PointsTest, TheHeaderShowsZeroesUntilAReplyWithTotalScore) {
  // The delay leaves the screen on display without an answer, so that its zeroes can be read
  // first.
  answer(page(0, 0), 1);
  auto screen = AllocDeallocViewController::create<MySourceController>();
  push(screen);
  EXPECT_EQ(header(screen)->allScoreLabel()->text(), "0");
  EXPECT_EQ(header(screen)->goneScoreLabel()->text(), "0");
  landed(kDetailRoute, 1);
  ASSERT_TRUE(settle([&] { return screen->allScoreModel().has_value(); }));
  EXPECT_EQ(header(screen)->allScoreLabel()->text(), "350");
  EXPECT_EQ(header(screen)->goneScoreLabel()->text(), "120");

  // A cell made by hand, with a gone_score of 120 and no total_score, a combination the replies
  // above do not have.
  SourceCell cell(SourceCell::Layout::Header);
  cell.setAllScoreModel({"120", "", "", ""});
  EXPECT_EQ(cell.allScoreLabel()->text(), "0") << "no total_score: both 0, even with gone_score";
  EXPECT_EQ(cell.goneScoreLabel()->text(), "0");
}

TEST_F(PointsTest, NoEntryShowsTheNoDataRowSizedByTheScreen) {
  answer(page(0, 0));
  auto screen = open<MySourceController>();
  ASSERT_TRUE(settle([&] { return screen->allScoreModel().has_value(); }));
  auto table = screen->tbSource();
  // An empty list still has one row in the ledger section, the one that says so.
  EXPECT_EQ(screen->numberOfRowsInSection(*table, 1), 1);
  auto row = std::dynamic_pointer_cast<SourceCell>(screen->cellForRowAtIndexPath(*table, {1, 0}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->layout(), SourceCell::Layout::NoData);
  EXPECT_TRUE(screen->footer()->isHidden()) << "0 entries held of 0";
  EXPECT_EQ(*screen->heightForRowAtIndexPath(*table, {1, 0}), screen->view()->bounds().height() - 275);
  // The screen size is global, so it is kept here and put back at the end for the tests that
  // follow.
  const ui::Size before = ui::Screen::main().bounds().size;
  ui::Screen::main().setSize({320, 480});
  // The subtraction would give 480 - 275 = 205; a screen this small gets a height of its own
  // instead.
  EXPECT_EQ(*screen->heightForRowAtIndexPath(*table, {1, 0}), 277);
  ui::Screen::main().setSize(before);
}

TEST_F(PointsTest, LineTypesByRow) {
  struct Case {
    int row;
    int count;
    std::vector<int> types;
  };
  // The last of several rows gets 2 and 1, while PickerItems::lineTypes gives it 2 alone. A lone
  // row gets 0 and 2 in both.
  const Case cases[] = {{0, 1, {0, 2}}, {0, 2, {0}}, {1, 2, {2, 1}}, {0, 3, {0}}, {1, 3, {1}}, {2, 3, {2, 1}}};
  for (const Case& c : cases)
    EXPECT_EQ(CellLineTool::listLineTypes(c.row, c.count), c.types) << c.row << "/" << c.count;
}

TEST_F(PointsTest, FortyFiveEntriesComeInPagesOneTwoThreeThenTheFooterHides) {
  answer(page(20, 45));
  auto screen = open<MySourceController>();
  EXPECT_FALSE(screen->footer()->isHidden());
  // false asks for the next page and appends it; true, used further down, asks for page one and
  // replaces the rows.
  screen->getRecordData(false);
  landed(kDetailRoute, 2);
  // Two full pages make 40, so the third brings the remaining 5 and the footer has nothing left to
  // fetch.
  answer(page(5, 45));
  screen->getRecordData(false);
  landed(kDetailRoute, 3);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(screen->arrRecord().size(), 45u);
  EXPECT_TRUE(screen->footer()->isHidden());

  answer(page(20, 45));
  screen->getRecordData(true);
  landed(kDetailRoute, 4);
  EXPECT_EQ(screen->arrRecord().size(), 20u) << "a first page starts the list again";
  screen->getRecordData(false);
  landed(kDetailRoute, 5);
  // The page counter starts again with the reload: the request after it is for page 2, not 4.
  EXPECT_EQ(pagesAsked().back(), "2");
}

TEST_F(PointsTest, AShortPageIsFollowedByTheNextPageNumberNotPageOneAgain) {
  // Fewer entries than the page size of 20, though more remain. A page number worked out from the
  // rows held, 15 / 20 = 0 full pages, would ask for page 1 again and double the entries; counting
  // the pages received gives 2.
  answer(page(15, 45));
  auto screen = open<MySourceController>();
  screen->getRecordData(false);
  landed(kDetailRoute, 2);
  EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(screen->arrRecord().size(), 30u) << "no entry twice";
}

TEST_F(PointsTest, RefusalsAndFailuresAlertAndKeepTheRows) {
  answer(page(20, 45));
  auto screen = open<MySourceController>();
  // A non-zero code is a refusal, and the server's own msg becomes the alert text.
  answer({{"code", 3}, {"msg", "查询失败"}});
  screen->getRecordData(false);
  landed(kDetailRoute, 2);
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->message(), "查询失败");
  // Closes the alert so that the next one checked comes from the failure.
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  EXPECT_EQ(screen->arrRecord().size(), 20u);
  // The body says code 0, but the 500 status decides: this is a failure, with the network text.
  server.on(kDetailRoute, FakeReply::json({{"code", 0}}, 500));
  screen->getRecordData(false);
  landed(kDetailRoute, 3);
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->message(), "网络连接异常");
  EXPECT_EQ(screen->arrRecord().size(), 20u);
  // The page number moves on only with a page that was taken; both failed attempts asked for page
  // 2, and so does the next.
  EXPECT_EQ(pagesAsked().back(), "2") << "a refused page is asked for again";
}

TEST_F(PointsTest, ANextPageThatLandsAfterAFirstPageReloadIsDropped) {
  answer(page(20, 45));
  auto screen = open<MySourceController>();
  // The next page is sent first but answered a second later, so the reload sent after it finishes
  // before it.
  answer(page(20, 45), 1);
  screen->getRecordData(false);
  answer(page(20, 45));
  screen->getRecordData(true);
  // Three requests: the opening one, the slow next page and the reload. landed also waits until
  // none is running, so the late page has arrived when the rows are counted.
  landed(kDetailRoute, 3);
  ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
  base::RunLoop::main().runPending();
  // 40 would mean that the late page had been appended to the reloaded list.
  EXPECT_EQ(screen->arrRecord().size(), 20u);
}

TEST_F(PointsTest, BadListsReadAsEmpty) {
  struct Case {
    base::Value data;
    std::size_t held;
    bool footerHidden;
  };
  // Two real entries followed by a text and a number, which must be skipped without losing the
  // two.
  base::Value mixed = entries(2);
  mixed.push_back("not an entry");
  mixed.push_back(7);
  // The footer hides once the rows held reach the total. With 0 held of 5 it stays; a total that
  // is no number, or is negative, hides it because no further page is promised. The last case
  // takes 5000 entries in a single reply, well beyond the page size asked for.
  const Case cases[] = {{{{"detail", "nope"}, {"total", 5}}, 0, false},
                        {{{"detail", mixed}, {"total", "abc"}}, 2, true},
                        {{{"detail", entries(1)}, {"total", -1}}, 1, true},
                        {{{"detail", entries(5000)}, {"total", 5000}}, 5000, true}};
  for (const Case& c : cases) {
    answer({{"code", 0}, {"data", c.data}});
    auto screen = open<MySourceController>();
    EXPECT_EQ(screen->arrRecord().size(), c.held);
    EXPECT_EQ(screen->footer()->isHidden(), c.footerHidden);
    EXPECT_EQ(header(screen)->allScoreLabel()->text(), "0") << "no points: 0";
  }
}

TEST_F(PointsTest, AVisitorIsToldToLogInAndNothingIsSent) {
  // The fixture's constructor has signed a doctor in, so the visitor has to be made by removing
  // that record.
  DoctorInfo::removeDoctorInfo();
  // open cannot be used here, as it waits for a request that a visitor's screen does not send.
  auto screen = AllocDeallocViewController::create<MySourceController>();
  push(screen);
  harness.advance(0.1);
  EXPECT_EQ(anyHud(), "请先登录");
  EXPECT_TRUE(server.requestsTo(kDetailRoute).empty());
  EXPECT_EQ(header(screen)->allScoreLabel()->text(), "0");
  EXPECT_EQ(header(screen)->goneScoreLabel()->text(), "0");
}

TEST_F(PointsTest, TheRechargeGateByIdentity) {
  answer(page(0, 0));
  struct Case {
    base::Value fields;
    const char* hint;
  };
  const Case cases[] = {
      {{{"isdoctor", 1}, {"isjob", "1"}, {"approveid", "1"}}, nullptr},
      {{{"isdoctor", 3}, {"isjob", "1"}, {"approveid", "1"}, {"zhuanjia", 1}}, nullptr},
      {{{"isdoctor", 2}, {"isjob", "0"}}, "您是医学生身份，暂时不能使用积分充值功能"},
      {{{"isdoctor", 0}}, "您还未认证，还没有积分充值功能权限"},
  };
  for (const Case& c : cases) {
    // Replaces the identity before the screen is opened, for each case.
    signIn(c.fields);
    auto screen = open<MySourceController>();
    // The expected outcome follows from this number: 20 and 30 reach the recharge, 10 to 13 get
    // the student text and the rest are told that they are not certified.
    const int identity = DoctorIdenTool::backIden();
    const auto before = services::Analytics::shared()->events().size();
    header(screen)->bugSourceAction();
    base::RunLoop::main().runPending();
    const auto events = services::Analytics::shared()->events();
    // The event is recorded for refused taps too, so it has to come before the gate decides.
    ASSERT_GT(events.size(), before);
    EXPECT_EQ(events.back(), "scorerecharge");
    const bool pushes = identity == 20 || identity == 30;
    if (pushes) {
      EXPECT_TRUE(std::dynamic_pointer_cast<ScoreChangeController>(top())) << identity;
    } else {
      EXPECT_EQ(top(), screen) << identity;
      const bool student = identity >= 10 && identity <= 13;
      EXPECT_EQ(anyHud(), student ? "您是医学生身份，暂时不能使用积分充值功能" : "您还未认证，还没有积分充值功能权限")
          << identity;
    }
    // Lets the message go; anyHud searches the whole window and could otherwise find this case's
    // text in the next one.
    harness.advance(3);
  }
}

TEST_F(PointsTest, TheExpiringButtonIsInertAtZero) {
  answer(page(0, 0, {{"total_score", "350"}, {"gone_score", "0"}}));
  auto screen = open<MySourceController>();
  // The whole event list is kept, so an event of any name would be noticed.
  const auto before = services::Analytics::shared()->events();
  auto cell = header(screen);
  cell->exceedButton()->sendActionsForControlEvents(ui::Control::TouchUpInside);
  EXPECT_EQ(services::Analytics::shared()->events(), before) << "no event";
  EXPECT_EQ(top(), screen);
}

TEST_F(PointsTest, TheExpiringHeaderHasNoDateBeforeTheReply) {
  // There is no total_score here. The points page would show 0 for such a reply, but this page
  // shows gone_score as it is.
  answer({{"code", 0}, {"data", {{"points", {{"gone_score", "120"}, {"endtime", "2026-12-31"}}}, {"detail", entries(20)}, {"total", 21}}}}, 1);
  auto screen = AllocDeallocViewController::create<ScoreOverController>();
  push(screen);
  EXPECT_EQ(screen->amountText(), "即将过期的积分：0");
  EXPECT_EQ(screen->expiryText(), "");
  landed(kDetailRoute, 1);
  ASSERT_TRUE(settle([&] { return !screen->arrScore().empty(); }));
  EXPECT_EQ(screen->amountText(), "即将过期的积分：120");
  EXPECT_EQ(screen->expiryText(), "即将过期积分将在2026-12-31过期,请及时消费,");
  // One entry is still to come, so the footer must stay.
  EXPECT_FALSE(screen->footer()->isHidden()) << "20 of 21";
}

TEST_F(PointsTest, TheRulesPageCarriesTheDetailRequestsUseridAndSign) {
  const std::string address = MineApi::pointRulesURL();
  std::string expected = server.baseURL() + "club/pointApp.interface.php?command=pointShow&userid=10086&sign=";
  expected += Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey());
  EXPECT_EQ(address, expected);
  // The address has been compared by now; this base URL makes the page fail to load, which brings
  // up the placeholder with tag 501.
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:9/"}});
  auto screen = AllocDeallocViewController::create<ScoreRuleController>();
  push(screen);
  EXPECT_EQ(screen->title(), "积分规则");
  ASSERT_TRUE(settle([&] { return screen->view()->viewWithTag(501) != nullptr; })) << "no page: the placeholder";
}

TEST_F(PointsTest, BalancesAreReadLeniently) {
  struct Case {
    const char* text;
    double amount;
  };
  // Commas are dropped, and reading stops at the first character that does not belong to the
  // number, so "12abc" is 12. Negative amounts, text without a leading number, full-width digits
  // and values too large for a double, such as 1e309, give 0.
  const Case cases[] = {{"1,234.50", 1234.5}, {"5", 5},     {"", 0},   {"abc", 0},    {"12abc", 12},
                        {"-5", 0},            {"1e309", 0}, {"５", 0}, {"1,000,000", 1000000}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ScoreChangeController::amountOf(c.text), c.amount) << c.text;
}

TEST_F(PointsTest, ExactlyFiveOpensTheFiveThousandPackOnly) {
  // The balance equals the price of the smallest pack, which must be enough; the next pack costs
  // 20.
  answer({{"code", 0}, {"data", {{"points", {{"total_score", "350"}, {"balance", "5"}}}}}});
  auto screen = open<ScoreChangeController>();
  ASSERT_TRUE(settle([&] { return screen->allScoreModel().has_value(); }));
  const char* const events[] = {"scorerecharge5", "scorerecharge20", "scorerecharge50", "scorerecharge100"};
  // The refused rows come first, from the dearest down, because they leave the screen on top. Row
  // 0 opens the exchange and therefore has to be last.
  for (int row = 3; row >= 1; --row) {
    screen->didSelectRowAtIndexPath(*screen->tbScore(), {0, row});
    EXPECT_EQ(services::Analytics::shared()->events().back(), events[row]) << "the event before the test";
    EXPECT_EQ(anyHud(), "钱包余额不足");
    EXPECT_EQ(top(), screen);
    harness.advance(3);
  }
  screen->didSelectRowAtIndexPath(*screen->tbScore(), {0, 0});
  EXPECT_EQ(services::Analytics::shared()->events().back(), "scorerecharge5");
  auto exchange = std::dynamic_pointer_cast<TradeScoreController>(top());
  ASSERT_TRUE(exchange);
  EXPECT_EQ(exchange->title(), "充值5000积分");
  const auto rows = exchange->arrScore();
  EXPECT_EQ(rows[0].count, "5000积分");
  EXPECT_EQ(rows[1].count, "5元");
}

// Adds the way to the exchange screen: points page, recharge, then a chosen pack. openExchange
// fills the three pointers and must come before confirm, panelUp or any use of exchange; points
// stays null when the points page is left out.
class ExchangeTest : public PointsTest {
 protected:
  std::shared_ptr<TradeScoreController> exchange;
  std::shared_ptr<MySourceController> points;
  std::shared_ptr<ScoreChangeController> recharge;

  ExchangeTest() {
    // This is the password a successful fingerprint sends; the panel sends what is typed instead.
    base::SecureStore::shared().set(std::string(AccountKeys::kPassword), "demo1234");
    // The balance of 1234.50 covers every pack, so any row opens the exchange. The comma also
    // takes the amount through the lenient reading.
    answer(page(20, 45, {{"total_score", "350"}, {"gone_score", "120"}, {"balance", "1,234.50"}}));
  }
  // pack is the row in the recharge list, 0 to 3. fromPoints decides whether the points page lies
  // under the recharge, which changes where a successful exchange returns to.
  void openExchange(int pack = 0, bool fromPoints = true) {
    if (fromPoints) points = open<MySourceController>();
    recharge = open<ScoreChangeController>();
    ASSERT_TRUE(settle([&] { return recharge->allScoreModel().has_value(); }));
    recharge->didSelectRowAtIndexPath(*recharge->tbScore(), {0, pack});
    base::RunLoop::main().runPending();
    exchange = std::dynamic_pointer_cast<TradeScoreController>(top());
    ASSERT_TRUE(exchange);
  }
  // Presses through the confirmation alert. The condition is never true, so the loop runs its full
  // time and gives the fingerprint answer a chance to arrive before the pending callbacks are run.
  void confirm() {
    exchange->changeScoreAction();
    ASSERT_TRUE(harness.pressAlertButton("确定")) << harness.lastError();
    harness.runUntil([] { return false; }, 0.3);
    base::RunLoop::main().runPending();
  }
  void answerAdd(const base::Value& reply, double delay = 0) {
    FakeReply made = FakeReply::json(reply);
    made.delay = delay;
    server.on(kAddRoute, made);
  }
  // Judged by the cover behind the password panel, which is hidden whenever the panel is down.
  bool panelUp() const { return !exchange->coverView()->isHidden(); }
  // Undoes the encryption with the demo key so that tests can see which password was sent. A key
  // file that cannot be read and a failed decryption give an empty string too.
  std::string decrypted(const std::string& cipher) const {
    const auto pem = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
    return base::rsa::decryptBase64(cipher, pem.value_or("")).value_or("");
  }
};

TEST_F(ExchangeTest, FingerprintOutcomes) {
  struct Case {
    int code;
    bool sends;
    bool panel;
  };
  // Three groups: success sends at once, a failed or locked fingerprint or the wish for a password
  // opens the panel, and a cancel by user or system does neither.
  const Case cases[] = {{0, true, false},
                        {AuthenticationContext::kErrorAuthenticationFailed, false, true},
                        {AuthenticationContext::kErrorUserFallback, false, true},
                        {AuthenticationContext::kErrorBiometryLockout, false, true},
                        {AuthenticationContext::kErrorUserCancel, false, false},
                        {AuthenticationContext::kErrorSystemCancel, false, false}};
  // A refusal keeps the exchange on top; a success would close it and leave the remaining cases
  // without a screen.
  answerAdd({{"code", 1}, {"msg", "密码错误"}});
  openExchange();
  for (const Case& c : cases) {
    const std::size_t before = server.requestsTo(kAddRoute).size();
    // Takes down a panel left open by the case before, so panelUp speaks for this case alone.
    exchange->cancelAction();
    harness.advance(0.5);
    // The outcome has to be in place before confirm, which starts the fingerprint check.
    AuthenticationContext::scriptOutcomes({c.code});
    confirm();
    if (c.sends) {
      landed(kAddRoute, before + 1);
      EXPECT_EQ(decrypted(server.requestsTo(kAddRoute).back().param("password")), "demo1234")
          << "the remembered password went out";
    } else {
      harness.advance(0.5);
      EXPECT_EQ(server.requestsTo(kAddRoute).size(), before) << c.code;
    }
    EXPECT_EQ(panelUp(), c.panel) << c.code;
  }
}

TEST_F(ExchangeTest, NoRememberedPasswordOpensThePanelAndSendsNothing) {
  // Runs after the fixture's constructor, which has stored a password.
  base::SecureStore::shared().remove(std::string(AccountKeys::kPassword));
  openExchange();
  // The fingerprint itself succeeds; the panel opens because there is no password to send with it.
  AuthenticationContext::scriptOutcomes({0});
  confirm();
  harness.advance(0.5);
  EXPECT_TRUE(panelUp());
  EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
}

TEST_F(ExchangeTest, ThePanelRestsOnTheKeyboardAndCancelKeepsTheText) {
  // With no fingerprint reader available, confirming leads straight to the password panel.
  AuthenticationContext::setBiometricsAvailable(false);
  openExchange();
  confirm();
  harness.advance(0.5);
  ASSERT_TRUE(panelUp());
  ui::Keyboard::setHeight(260);
  harness.advance(0.5);
  const double bottom = exchange->passwordView()->frame().origin.y + TradeScoreController::kPanelHeight;
  // The panel's lower edge meets the keyboard's upper edge: in a view 667 high it would stand at
  // 407.
  EXPECT_DOUBLE_EQ(bottom, exchange->view()->bounds().height() - 260);
  exchange->tfPwd()->setText("typed");
  exchange->cancelAction();
  harness.advance(0.5);
  EXPECT_FALSE(panelUp());
  EXPECT_EQ(exchange->tfPwd()->text(), "typed");
  // The keyboard height is set on the class, so it is put back for later tests.
  ui::Keyboard::reset();
}

TEST_F(ExchangeTest, ARefusalEmptiesTheFieldAndShowsItsMessage) {
  AuthenticationContext::setBiometricsAvailable(false);
  answerAdd({{"code", 1}, {"msg", "密码错误"}});
  openExchange();
  confirm();
  harness.advance(0.5);
  // Differs from the remembered password, so the decrypted value shows that the typed one was
  // sent.
  exchange->tfPwd()->setText("wrong999");
  ASSERT_TRUE(harness.tap(exchange->submitButton())) << harness.lastError();
  landed(kAddRoute, 1);
  EXPECT_EQ(exchange->tfPwd()->text(), "");
  EXPECT_EQ(anyHud(), "密码错误");
  EXPECT_TRUE(panelUp());
  EXPECT_EQ(decrypted(server.requestsTo(kAddRoute).back().param("password")), "wrong999");
}

TEST_F(ExchangeTest, AnEmptyFieldIsSentAndTheServersRefusalShows) {
  AuthenticationContext::setBiometricsAvailable(false);
  answerAdd({{"code", 1}, {"msg", "请输入密码"}});
  openExchange();
  confirm();
  harness.advance(0.5);
  ASSERT_EQ(exchange->tfPwd()->text(), "");
  ASSERT_TRUE(harness.tap(exchange->submitButton())) << harness.lastError();
  landed(kAddRoute, 1);
  const std::string sent = server.requestsTo(kAddRoute).back().param("password");
  // Checked before decrypting, since an empty result there could also come from a password sent as
  // nothing at all.
  EXPECT_FALSE(sent.empty()) << "encrypted, as every password";
  EXPECT_EQ(decrypted(sent), "");
  EXPECT_EQ(anyHud(), "请输入密码");
  EXPECT_TRUE(panelUp());
}

TEST_F(ExchangeTest, AReplyWithoutCodeIsARefusal) {
  AuthenticationContext::setBiometricsAvailable(false);
  // The msg looks friendly, but without a code the reply must not count as a completed recharge.
  answerAdd({{"msg", "ok"}});
  openExchange();
  confirm();
  exchange->tfPwd()->setText("demo1234");
  exchange->submitAction();
  landed(kAddRoute, 1);
  EXPECT_EQ(top(), exchange) << "not taken for success";
  EXPECT_EQ(exchange->tfPwd()->text(), "");
}

TEST_F(ExchangeTest, TwoQuickSubmitsSendOneRequest) {
  AuthenticationContext::setBiometricsAvailable(false);
  // Keeps the first request running while the next calls are made, so that they meet an exchange
  // already under way.
  answerAdd({{"code", 1}, {"msg", "密码错误"}}, 0.5);
  openExchange();
  confirm();
  exchange->tfPwd()->setText("demo1234");
  exchange->submitAction();
  exchange->submitAction();
  // Calls the sending step itself, past submitAction: the guard against a second request has to
  // hold there too.
  exchange->submitDataToServer(true);
  landed(kAddRoute, 1);
  // Gives a wrongly sent second request time to arrive before the count is taken.
  harness.advance(1);
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  EXPECT_FALSE(exchange->isSending());
}

TEST_F(ExchangeTest, SuccessFromThePointsPageRefreshesBothAndPopsOnce) {
  answerAdd({{"code", 0}, {"msg", "充值成功"}});
  // Row 3 is the pack for 100, which at 1000 points for each unit of money gives 100000.
  openExchange(3);
  // Taken once both screens below have loaded, so the two further requests awaited later are their
  // refreshes.
  const std::size_t before = server.requestsTo(kDetailRoute).size();
  confirm();
  landed(kAddRoute, 1);
  const auto request = server.requestsTo(kAddRoute).back();
  EXPECT_EQ(request.param("money"), "100");
  EXPECT_EQ(request.param("point"), "100000");
  EXPECT_EQ(anyHud(), "充值成功,+100000积分");
  landed(kDetailRoute, before + 2);
  harness.advance(1);
  EXPECT_EQ(top(), recharge);
  // The recharge is on top with the points page and the stack's first screen below it; a second
  // pop would leave 2.
  EXPECT_EQ(navigation->viewControllers().size(), 3u) << "one pop";
}

TEST_F(ExchangeTest, SuccessFromAnotherScreenGoesBackBelowTheRecharge) {
  answerAdd({{"code", 0}, {"msg", "充值成功"}});
  // A plain screen stands in place of the points page, so the exchange is reached from somewhere
  // with nothing to refresh.
  auto stand = AllocDeallocViewController::create<BasicViewController>();
  push(stand);
  openExchange(0, false);
  const std::size_t before = server.requestsTo(kDetailRoute).size();
  confirm();
  landed(kAddRoute, 1);
  harness.advance(1);
  // Exchange and recharge are both gone, whereas a success begun from the points page stops at the
  // recharge.
  EXPECT_EQ(top(), stand);
  EXPECT_EQ(server.requestsTo(kDetailRoute).size(), before) << "nothing refreshed";
}

TEST_F(ExchangeTest, AFailureSaysSoAndChangesNothing) {
  AuthenticationContext::setBiometricsAvailable(false);
  // Code 0 in the body must not be taken for success when the status is 500.
  server.on(kAddRoute, FakeReply::json({{"code", 0}}, 500));
  openExchange();
  confirm();
  exchange->tfPwd()->setText("demo1234");
  exchange->submitAction();
  landed(kAddRoute, 1);
  EXPECT_EQ(anyHud(), "网络连接异常");
  EXPECT_EQ(top(), exchange);
  // A failed connection says nothing about the password, so the text stays for another try; a
  // refusal empties the field.
  EXPECT_EQ(exchange->tfPwd()->text(), "demo1234");
}

}  // namespace
}  // namespace mine_test
