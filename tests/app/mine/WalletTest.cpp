// The wallets: the bill's request, the amounts, the pages and their order, the month
// sections and the failures; the expert's balance.

#include <memory>
#include <string>
#include <vector>

#include "Mine/ExpertWalletViewController.h"
#include "Mine/IncomeModel.h"
#include "Mine/MyWalletController.h"
#include "Mine/WalletSections.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "ui/AlertView.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// The route serves both to script the fake server's reply and to pick out the requests it
// recorded.
constexpr const char* kBillRoute = "club/doctorApp.interface.php?command=bill";
constexpr const char* kMoneyRoute = "club/pointApp.interface.php?command=mypoint";

// The day is 1 + (from + i) % 9, so it stays one digit after the "-0": row 8 falls on "-09" and
// row 9 is back on "-01". All rows of a call share one month and so land in one section.
base::Value rows(int count, const char* month = "2026-12", int from = 0) {
  base::Value list = base::Value::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"htime", std::string(month) + "-0" + std::to_string(1 + (from + i) % 9)},
                    {"hnum", "+1.00"},
                    {"hreason", "r" + std::to_string(from + i)}});
  return list;
}

// `more` is a Value rather than a bool so that a test can send the strings "0" and "false" as
// well.
base::Value bill(const base::Value& list, const base::Value& more, const char* balance = "1234.56") {
  return {{"code", 0}, {"data", {{"jixiao", "128.00"}, {"balance", balance}, {"bill", list}, {"more", more}}}};
}

class WalletTest : public ProfileFixture {
 protected:
  std::shared_ptr<MyWalletController> wallet;

  WalletTest() { signIn({{"isdoctor", 1}, {"isjob", "1"}}); }

  // `count` is the total of requests to the route since the test began, not the new ones. The
  // order matters: the request must have arrived before an idle client means that its answer is
  // in, and the main loop then runs what that answer queued. A failed ASSERT here ends this
  // helper, not the test that called it.
  void landed(const char* route, std::size_t count) {
    ASSERT_TRUE(waitForRequests(route, count));
    ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }
  // A second call replaces `wallet`, so table() then speaks of the newest page.
  void open() {
    wallet = AllocDeallocViewController::create<MyWalletController>();
    push(wallet);
    landed(kBillRoute, 1);
  }
  std::shared_ptr<ui::TableView> table() { return tableOf(wallet); }
  // `expected` counts the first load too: the first pull-up after open() passes 2.
  void pullUp(std::size_t expected) {
    table()->refreshFooter()->beginRefreshing();
    landed(kBillRoute, expected);
  }
};

TEST_F(WalletTest, TheBillRequestIsAnUnsignedGet) {
  server.on(kBillRoute, FakeReply::json(bill(rows(3), false)));
  open();
  const auto request = server.requestsTo(kBillRoute).at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("page"), "1");
  EXPECT_EQ(request.param("pagesize"), "15");
  EXPECT_EQ(request.param("md5"), "1");
  EXPECT_EQ(request.param("sign"), "");
  EXPECT_TRUE(harness.shows("2026-12"));
  EXPECT_TRUE(table()->refreshFooter()->isHidden()) << "no more pages";
}

// In "1234.56" the characters 0 to 3 are the whole part at size 14; the point itself, at 4,
// already takes the small size, as do the decimals at 5 and 6. An amount without a point gives no
// attributed text, and its label keeps the plain string.
TEST_F(WalletTest, AmountsWithAPointTakeTwoSizes) {
  const auto text = MyWalletController::amountText("1234.56", 14, 10);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->attributesAt(0).font->pointSize, 14);
  EXPECT_EQ(text->attributesAt(3).font->pointSize, 14);
  EXPECT_EQ(text->attributesAt(4).font->pointSize, 10);
  EXPECT_EQ(text->attributesAt(6).font->pointSize, 10);
  EXPECT_FALSE(MyWalletController::amountText("0", 14, 10));
  server.on(kBillRoute, FakeReply::json(bill(base::Value::array(), false, "0")));
  open();
  auto balance = labelOf(wallet, "0");
  ASSERT_TRUE(balance);
  EXPECT_FALSE(balance->attributedText());
  EXPECT_TRUE(labelOf(wallet, "128.00")->attributedText());
}

TEST_F(WalletTest, PagesFollowTheRowsLoadedAndMoreFalseHidesTheFooter) {
  server.on(kBillRoute, FakeReply::json(bill(rows(15), true)));
  open();
  EXPECT_FALSE(table()->refreshFooter()->isHidden());
  // The same reply comes again, and its rows are appended although they repeat those already
  // there: section 0 ends with 15 + 15 = 30 rows, while the November page makes the second
  // section.
  pullUp(2);
  EXPECT_EQ(server.requestsTo(kBillRoute).at(1).param("page"), "2");
  server.on(kBillRoute, FakeReply::json(bill(rows(15, "2026-11"), "0")));
  pullUp(3);
  EXPECT_EQ(server.requestsTo(kBillRoute).at(2).param("page"), "3");
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
  EXPECT_EQ(table()->numberOfSections(), 2);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 30);
}

TEST_F(WalletTest, MoreIsTrueOnlyForATruthyValue) {
  for (const base::Value& more : {base::Value("0"), base::Value("false"), base::Value()}) {
    base::Value reply = bill(rows(15), more);
    // The null case stands for a reply without the key, so the key is taken out instead of being
    // sent as null.
    if (more.is_null()) reply["data"].erase("more");
    server.on(kBillRoute, FakeReply::json(reply));
    open();
    EXPECT_TRUE(table()->refreshFooter()->isHidden()) << more.dump();
    navigation->popViewControllerAnimated(false);
    server.requestsTo(kBillRoute);
  }
}

TEST_F(WalletTest, SectionsHoldEveryRowOfAMonthInOrderOfFirstAppearance) {
  // Only the times differ between the models, and the sections hold indexes into this array, not
  // copies of the rows.
  const auto of = [](std::vector<std::string> times) {
    std::vector<IncomeModel> models;
    for (auto& time : times) models.push_back({time, "1", "r"});
    return WalletSections::sortIncomeArray(models);
  };
  const auto ordered = of({"2026-12-03", "2026-12-02", "2026-12-01", "2026-11-30", "2026-11-02"});
  EXPECT_EQ(ordered.sortedTitles, (std::vector<std::string>{"2026-12", "2026-11"}));
  EXPECT_EQ(ordered.sortedIncomeArray, (std::vector<std::vector<std::size_t>>{{0, 1, 2}, {3, 4}}));
  // Row 2 joins the first section although a November row stands before it, so a month that
  // returns opens no second section. The odd times "x" and "" are kept under titles of their own.
  const auto returning = of({"2026-12-03", "2026-11-30", "2026-12-01", "x", ""});
  EXPECT_EQ(returning.sortedTitles, (std::vector<std::string>{"2026-12", "2026-11", "x", ""}));
  EXPECT_EQ(returning.sortedIncomeArray, (std::vector<std::vector<std::size_t>>{{0, 2}, {1}, {3}, {4}}));
  // Each of these characters takes three bytes in UTF-8, so a cut at seven bytes would split the
  // third one.
  EXPECT_EQ(WalletSections::monthOf("二〇二六年十二月一日"), "二〇二六年十二") << "seven characters, not bytes";
  EXPECT_EQ(WalletSections::monthOf("2026-1"), "2026-1") << "a shorter time is taken whole";
}

TEST_F(WalletTest, PullFailuresAreSilentAndAStalePageIsDropped) {
  server.on(kBillRoute, FakeReply::json(bill(rows(15), true)));
  open();
  // The refusal answers both the pull-down and the pull-up that follow; neither may clear the 15
  // rows already shown.
  server.on(kBillRoute, FakeReply::json({{"code", 1}, {"msg", "忙"}}));
  table()->refreshHeader()->beginRefreshing();
  landed(kBillRoute, 2);
  pullUp(3);
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(table()->numberOfRowsInSection(0), 15);

  // A pull-up whose answer comes after a pull-down replaced the rows is dropped.
  server.on(kBillRoute, FakeReply::json(bill(rows(15, "2026-10"), true)));
  // The pull-up starts first and the pull-down overtakes it, making requests 4 and 5. Both answers
  // carry 15 October rows, so a stale page that was still appended would show as 30 rows in the
  // one section.
  table()->refreshFooter()->beginRefreshing();
  table()->refreshHeader()->beginRefreshing();
  landed(kBillRoute, 5);
  EXPECT_EQ(table()->numberOfSections(), 1);
  EXPECT_EQ(table()->numberOfRowsInSection(0), 15);
}

TEST_F(WalletTest, FirstLoadFailuresSayWhy) {
  server.on(kBillRoute, FakeReply::text("", "text/html", 500));
  open();
  ASSERT_TRUE(settle([&] { return !harness.alerts().empty(); }));
  EXPECT_EQ(harness.alerts().back()->message(), "网络连接失败");
  // The first alert has to go before the second load, because the wait below ends as soon as any
  // alert is up.
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  server.on(kBillRoute, FakeReply::json({{"code", 2}, {"msg", "无权查看"}}));
  open();
  ASSERT_TRUE(settle([&] { return !harness.alerts().empty(); }));
  EXPECT_EQ(harness.alerts().back()->message(), "无权查看");
}

TEST_F(WalletTest, BadBillsShowNoRows) {
  base::Value odd = bill("none", false);
  server.on(kBillRoute, FakeReply::json(odd));
  open();
  EXPECT_EQ(table()->numberOfSections(), 0);
  // The time "2026" is shorter than a month and is taken whole as a title, which leaves one
  // section for the two entries without a time.
  base::Value noTimes = base::Value::array({{{"hnum", "1"}}, "x", {{"htime", "2026"}}});
  server.on(kBillRoute, FakeReply::json(bill(noTimes, false)));
  open();
  EXPECT_EQ(table()->numberOfSections(), 2);
}

// Takes over the sign-in and landed(); open(), pullUp() and table() belong to the other wallet
// page and are not used here.
class ExpertWalletTest : public WalletTest {};

TEST_F(ExpertWalletTest, AsksEveryTimeAndShowsTheBalance) {
  server.on(kMoneyRoute, FakeReply::json({{"code", 0}, {"data", {{"balance", "66.00"}}}}));
  auto first = AllocDeallocViewController::create<ExpertWalletViewController>();
  push(first);
  landed(kMoneyRoute, 1);
  const auto request = server.requestsTo(kMoneyRoute).at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.param("ismoney"), "1");
  // Unlike the bill, this request is signed: the MD5 of the user id followed directly by the API
  // key.
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey()));
  EXPECT_TRUE(labelOf(first, "66.00"));
  EXPECT_EQ(first->title(), "我的钱包");
  // The first page stays on the stack while the second opens. The second request shows that the
  // balance is asked for anew, and an empty answer must not bring up the earlier 66.00.
  server.on(kMoneyRoute, FakeReply::json({{"code", 0}, {"data", {{"balance", ""}}}}));
  auto second = AllocDeallocViewController::create<ExpertWalletViewController>();
  push(second);
  landed(kMoneyRoute, 2);
  EXPECT_FALSE(labelOf(second, "66.00"));
}

TEST_F(ExpertWalletTest, EveryFailureAlerts) {
  server.on(kMoneyRoute, FakeReply::text("", "text/html", 500));
  // The alerts are left open between the rounds, so after page i there must be exactly i of them.
  for (std::size_t i = 1; i <= 2; ++i) {
    push(AllocDeallocViewController::create<ExpertWalletViewController>());
    landed(kMoneyRoute, i);
    ASSERT_TRUE(settle([&] { return harness.alerts().size() == i; })) << "no one-alert guard";
    EXPECT_EQ(harness.alerts().back()->message(), "网络连接异常");
  }
}

}  // namespace
}  // namespace mine_test
