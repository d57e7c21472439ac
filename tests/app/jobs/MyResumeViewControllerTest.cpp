// The job page: the collect picture and the deliver button from the detail, no collect button
// without one, collecting and un-collecting, one collect request at a time, a visitor's
// touches, delivery accepted, refused and failed, the employer's link, the page's request
// and the placeholder of a page that cannot load.

#include <string>

#include "JobsFixture.h"
#include "Jobs/CompanyDetailViewController.h"
#include "Jobs/JobsApi.h"
#include "Jobs/MyResumeViewController.h"
#include "ui/Automation.h"
#include "ui/ProgressHUD.h"
#include "ui/WebRequest.h"

namespace jobs_test {
namespace {

constexpr const char* kPage = "jobs/job-7.html";

// Job 7's page with both halves of its data faked: the HTML pages are served once for all tests,
// while open() takes the detail reply that decides the collect and deliver buttons. A test that
// needs a signed-in doctor calls signIn() before open(); without it the detail goes out with an
// empty uid.
class JobPageTest : public JobsTest {
 protected:
  std::shared_ptr<MyResumeViewController> page;

  JobPageTest() {
    // In HTML "&amp;" stands for "&", so this link resolves to an address ending in "&enter", the
    // form that opens the company page.
    std::string html = "<html><head><title>职位7</title></head><body><a href=\"company-3.html?id=3&amp;enter\">医院3</a>";
    // This one has "&enter" inside its query but does not end with it ("&enter=2"), so it must
    // load in the same web view.
    html += "<a href=\"other.html?x=1&amp;enter=2\">别处</a></body></html>";
    server.on(kPage, testing_support::FakeReply::text(html));
    server.on("jobs/other.html", testing_support::FakeReply::text("<html><title>别处</title></html>"));
    server.on(kCompanyPage, testing_support::FakeReply::text("<html><title>医院3</title></html>"));
  }
  // The detail reply is set before the page exists, because the page asks for it by itself once
  // shown. An empty `url` means the served job page. Each call builds a new navigation stack and a
  // new page, so a test may open several times in a row.
  void open(const base::Value& detail, const std::string& url = "") {
    reply(kDetailRoute, detail);
    EmployHomeModel model;
    model.jobId = "7";
    model.jobHtmlUrl = url.empty() ? server.url(kPage) : url;
    page = MyResumeViewController::withJob(model);
    show(page);
    land();
  }
  // Both fields are base::Value so that a test can send them as numbers or as text; they replace
  // the 1 and 1 that job() puts in.
  static base::Value detail(const base::Value& coll, const base::Value& deliver) {
    base::Value row = job(7);
    row["coll"] = coll;
    row["deliver"] = deliver;
    return {{"code", 0}, {"msg", "成功"}, {"list", row}};
  }
  // Found by its picture, whichever state it is in; null means the page shows no collect button at
  // all.
  std::shared_ptr<ui::View> collectButton() const {
    if (auto on = harness.findPicture("collected_btn_selected")) return on;
    return harness.findPicture("collected_btn_normal");
  }
  std::shared_ptr<ui::Button> deliverButton() const {
    auto found = harness.findShowing("投递简历");
    if (!found) found = harness.findShowing("已投递");
    return std::dynamic_pointer_cast<ui::Button>(found);
  }
  // Looks the button up afresh on each call, since its picture changes after a success. A failed
  // ASSERT here leaves only this helper, not the calling test.
  void collect() {
    ASSERT_TRUE(collectButton());
    ASSERT_TRUE(harness.tap(collectButton())) << harness.lastError();
    land();
  }
};

TEST_F(JobPageTest, TheDetailSetsTheCollectPictureAndTheDeliverButton) {
  struct Case {
    base::Value coll, deliver;
    const char* picture;
    bool deliverable;
  };
  // Zero is the "done" value in both fields: coll 0 shows the selected picture, deliver 0 the
  // disabled "已投递". The text rows mix the two values, so each field must be read on its own and
  // "0" must count like 0.
  const Case cases[] = {{0, 0, "collected_btn_selected", false},
                        {1, 1, "collected_btn_normal", true},
                        {"0", "1", "collected_btn_selected", true},
                        {"1", "0", "collected_btn_normal", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture + std::string(c.deliverable ? " deliverable" : " delivered"));
    open(detail(c.coll, c.deliver));
    EXPECT_TRUE(harness.shows("职位详情"));
    EXPECT_TRUE(harness.findPicture(c.picture));
    ASSERT_TRUE(deliverButton());
    EXPECT_EQ(deliverButton()->isEnabled(), c.deliverable);
    EXPECT_EQ(deliverButton()->currentTitle(), c.deliverable ? "投递简历" : "已投递");
    const auto sent = requests(kDetailRoute).back();
    EXPECT_EQ(sent.param("id"), "7");
    // The detail is signed over the job's id; the delivery further down is signed over the
    // doctor's pid.
    EXPECT_EQ(sent.param("sign"), sign("7"));
  }
}

TEST_F(JobPageTest, NoCollectButtonAfterARefusedFailedOrWordlessDetail) {
  // The second reply carries a whole job row but no "code": a missing code must not be taken for
  // 0, the code of success.
  for (const base::Value& reply : {refusal(), base::Value{{"msg", "好"}, {"list", job(7)}}}) {
    open(reply);
    EXPECT_FALSE(collectButton());
    EXPECT_TRUE(deliverButton()->isEnabled());
    EXPECT_TRUE(harness.alerts().empty()) << "the detail fails silently";
  }
  server.on(kDetailRoute, testing_support::FakeReply::text("", "text/html", 500));
  open(refusal());
  EXPECT_FALSE(collectButton());
}

TEST_F(JobPageTest, CollectingThenUncollectingSendsInsThenDel) {
  signIn();
  // coll 1 means not yet collected, so the first touch has to send "ins".
  open(detail(1, 1));
  reply(kCollectRoute, accepted());
  collect();
  EXPECT_EQ(requests(kCollectRoute).back().param("type"), "ins");
  // kNow in whole seconds, without a fraction; the manual clock has not moved since the fixture
  // was built.
  EXPECT_EQ(requests(kCollectRoute).back().param("timestamp"), "1741915800");
  EXPECT_TRUE(harness.findPicture("collected_btn_selected"));
  EXPECT_EQ(page->isSaved(), "0");
  collect();
  EXPECT_EQ(requests(kCollectRoute).back().param("type"), "del");
  EXPECT_TRUE(harness.findPicture("collected_btn_normal"));
  // Un-collecting leaves "-1" here, not the 1 the detail uses for a job that is not collected.
  EXPECT_EQ(page->isSaved(), "-1");
  EXPECT_EQ(hints(), (std::vector<std::string>{"收藏成功", "取消收藏"}));
}

TEST_F(JobPageTest, TwoQuickTouchesSendOneCollectRequest) {
  signIn();
  open(detail(1, 1));
  auto slow = testing_support::FakeReply::json(accepted());
  // Keeps the first request on its way while the second touch comes.
  slow.delay = 0.3;
  server.on(kCollectRoute, slow);
  auto button = collectButton();
  ASSERT_TRUE(harness.tap(button));
  ASSERT_TRUE(harness.tap(button));
  land();
  EXPECT_EQ(requests(kCollectRoute).size(), 1u);
  // Had the second touch counted as well, the job would be un-collected again and this would read
  // "-1".
  EXPECT_EQ(page->isSaved(), "0");
  EXPECT_TRUE(harness.findPicture("collected_btn_selected"));
}

TEST_F(JobPageTest, ARefusedCollectChangesNothingAndAFailedOneSaysSo) {
  signIn();
  open(detail(1, 1));
  // The second reply has the words of success but no code; the text alone must not turn the
  // picture.
  for (const base::Value& reply : {refusal(), base::Value{{"msg", "收藏成功"}}}) {
    // `this->` is needed because the loop variable `reply` hides the fixture's method of that
    // name.
    this->reply(kCollectRoute, reply);
    collect();
    EXPECT_TRUE(harness.findPicture("collected_btn_normal"));
    EXPECT_TRUE(hints().empty());
    EXPECT_TRUE(harness.alerts().empty());
  }
  // Only a failed request raises an alert; the two refusals above stay silent.
  server.on(kCollectRoute, testing_support::FakeReply::text("", "text/html", 500));
  collect();
  EXPECT_EQ(alertText(), "网络连接异常");
  EXPECT_TRUE(harness.findPicture("collected_btn_normal"));
}

TEST_F(JobPageTest, AVisitorIsAskedToLogInAndNothingIsSent) {
  open(detail(1, 1));
  EXPECT_EQ(requests(kDetailRoute).back().param("uid"), "");
  collect();
  EXPECT_EQ(harness.presentedControllers().size(), 1u);
  // The first login screen has to go before the next touch, so that the count of one below belongs
  // to the deliver button alone.
  harness.presentedControllers().front()->dismissViewControllerAnimated(false);
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.tap(deliverButton()));
  land();
  EXPECT_EQ(harness.presentedControllers().size(), 1u);
  EXPECT_TRUE(requests(kCollectRoute).empty());
  EXPECT_TRUE(requests(kDeliverRoute).empty());
}

TEST_F(JobPageTest, AnAcceptedDeliveryDisablesTheButton) {
  signIn();
  open(detail(1, 1));
  reply(kDeliverRoute, accepted());
  tap("投递简历");
  land();
  EXPECT_EQ(alertText(), "您的简历已投递成功，请静候佳音");
  EXPECT_FALSE(deliverButton()->isEnabled());
  EXPECT_EQ(deliverButton()->currentTitle(), "已投递");
  const auto sent = requests(kDeliverRoute).back();
  EXPECT_EQ(sent.param("sign"), sign(kPid));
  EXPECT_EQ(sent.param("uid"), kPid);
}

TEST_F(JobPageTest, ARefusedOrFailedDeliveryLeavesTheButtonUsable) {
  signIn();
  open(detail(1, 1));
  struct Case {
    testing_support::FakeReply reply;
    const char* alert;
  };
  // A refusal shows the server's own message, a reply without a code shows a fixed text even
  // though its "msg" says success, and a 500 shows the network message.
  const Case cases[] = {{testing_support::FakeReply::json(refusal("您已投递过该职位")), "您已投递过该职位"},
                        {testing_support::FakeReply::json({{"msg", "成功"}}), "服务器返回数据异常，请稍后重试"},
                        {testing_support::FakeReply::text("", "text/html", 500), "网络连接失败"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    server.on(kDeliverRoute, c.reply);
    tap("投递简历");
    land();
    // land() leaves the clock standing, so it is moved on by hand before the progress overlay is
    // looked for.
    harness.advance(1);
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_FALSE(harness.find<ui::ProgressHUD>());
    EXPECT_TRUE(deliverButton()->isEnabled());
    // An alert left standing would still be there in the next round, where alertText() reads the
    // topmost one.
    closeAlerts();
  }
}

TEST_F(JobPageTest, AnEmployerLinkAtTheEndOpensTheCompanyPageAndElsewhereLoadsInPlace) {
  open(detail(1, 1));
  auto web = harness.find<ui::WebView>();
  ASSERT_TRUE(web);
  EXPECT_EQ(web->pageTitle(), "职位7");
  ASSERT_TRUE(ui::automation::link("别处"));
  land();
  EXPECT_EQ(harness.topViewController(), page);
  EXPECT_EQ(web->pageTitle(), "别处");
  // The first link replaced the job page in the web view; going back brings the employer's link
  // within reach again.
  web->goBack();
  land();
  ASSERT_TRUE(ui::automation::link("医院3"));
  land();
  auto company = std::dynamic_pointer_cast<CompanyDetailViewController>(harness.topViewController());
  ASSERT_TRUE(company);
  // The address arrives with its query whole and "&amp;" already turned into "&".
  EXPECT_EQ(company->htmlUrl(), server.url("jobs/company-3.html?id=3&enter"));
  EXPECT_EQ(web->request()->url, server.url(kPage)) << "the job page stays";
}

TEST_F(JobPageTest, ThePageIsFreshOnlineAndStoredOffline) {
  open(detail(1, 1));
  auto request = harness.find<ui::WebView>()->request();
  ASSERT_TRUE(request);
  EXPECT_EQ(request->cachePolicy, ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData);
  EXPECT_EQ(request->timeoutInterval, 10);
  // The cache policy is checked on a page opened after the network is gone, hence the second
  // open() below. The fixture's destructor takes the override off again.
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  open(detail(1, 1));
  EXPECT_EQ(harness.find<ui::WebView>()->request()->cachePolicy, ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad);
  EXPECT_EQ(harness.find<ui::WebView>()->pageTitle(), "职位7") << "the stored page";
}

TEST_F(JobPageTest, APageThatCannotLoadShowsThePlaceholder) {
  // A blank address and three schemes that are not web pages. The last swaps the first four
  // characters, "http", for "ftp", so only the scheme differs from an address on the fake server.
  for (const std::string& url : {std::string(" "), std::string("file:///etc/passwd"), std::string("javascript:x"),
                                server.url("jobs/missing.html").replace(0, 4, "ftp")}) {
    SCOPED_TRACE(url);
    open(detail(1, 1), url);
    EXPECT_TRUE(harness.findTag(501));
    EXPECT_TRUE(harness.shows("网络出错，请重新加载! (C-1009)"));
  }
  // Here the address has a proper scheme and it is the connection that fails; the placeholder must
  // be the same.
  server.stop();
  open(detail(1, 1), "http://127.0.0.1:9/none.html");
  EXPECT_TRUE(harness.findTag(501));
}

}  // namespace
}  // namespace jobs_test
