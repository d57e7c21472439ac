// The company page: which job a link names, the job's record asked with the path's "?", a
// visitor's empty `uid`, one job page for quick touches, refused and failed requests.

#include <optional>
#include <string>

#include "JobsFixture.h"
#include "Jobs/CompanyDetailViewController.h"
#include "Jobs/MyResumeViewController.h"
#include "ui/Automation.h"

namespace jobs_test {
namespace {


TEST(CompanyJobIdTest, TheJobIsTheQueryParameterNamedId) {
  struct Case {
    const char* url;
    std::optional<std::string> id;
  };
  // The name has to match whole, so the values of `userid` and `kid` are not taken, and `id=7`
  // inside the path does not count either. An empty value gives no job, just like a missing one.
  // The value is percent-decoded: the bytes E8 81 8C become 职.
  const Case cases[] = {
      {"http://h/jobs/job-1.html?id=123&detail", "123"},
      {"http://h/jobs/job-1.html?userid=5&id=123&detail", "123"},
      {"http://h/jobs/job-1.html?kid=9&id=42&x=1&detail", "42"},
      {"http://h/jobs/job-1.html?userid=5&detail", std::nullopt},
      {"http://h/jobs/job-1.html&detail", std::nullopt},
      {"http://h/jobs/id=7/job.html&detail", std::nullopt},
      {"http://h/jobs/job-1.html?id=&detail", std::nullopt},
      {"http://h/jobs/job-1.html?id=%E8%81%8C&detail", "职"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompanyDetailViewController::jobIdOf(c.url), c.id) << c.url;
}

class CompanyPageTest : public JobsTest {
 protected:
  std::shared_ptr<CompanyDetailViewController> page;

  CompanyPageTest() {
    // The three links differ in what decides their fate: the first has an `id` and ends in
    // `detail`, the second ends in `detail` but has no `id`, and the third has `id=9` but more
    // text after `detail`. The `&amp;` in the markup becomes a plain `&` in the address.
    std::string html = "<html><head><title>医院3</title></head><body>";
    html += "<a href=\"job-1.html?userid=5&amp;id=123&amp;detail\">职位123</a>";
    html += "<a href=\"job-2.html?userid=5&amp;detail\">无编号</a>";
    html += "<a href=\"job-3.html?id=9&amp;detail&amp;x=1\">中间</a></body></html>";
    server.on(kCompanyPage, testing_support::FakeReply::text(html));
    server.on("jobs/job-1.html", testing_support::FakeReply::text("<title>职位页</title>"));
    server.on("jobs/job-2.html", testing_support::FakeReply::text("<title>无编号的页</title>"));
    server.on("jobs/job-3.html", testing_support::FakeReply::text("<title>中间的页</title>"));
  }
  void open() {
    page = CompanyDetailViewController::withAddress(server.url(kCompanyPage) + "?id=3&enter");
    show(page);
    land();
  }
  std::shared_ptr<ui::WebView> web() const { return harness.find<ui::WebView>(); }
  // The service's record for job `id`. The number in `coll` comes back as the text "0" in the
  // page's `jobSaved`.
  static base::Value detail(int id) {
    base::Value row = job(id);
    row["coll"] = 0;
    return {{"code", 0}, {"msg", "成功"}, {"list", row}};
  }
};

TEST_F(CompanyPageTest, AJobLinkOpensTheJobPageFromTheServicesRecord) {
  signIn();
  reply(kDetailRoute, detail(123));
  open();
  EXPECT_TRUE(harness.shows("企业详情"));
  // Taken before the tap, so that the last check asks this same web view for its address,
  // whichever screen is on top by then.
  auto companyWeb = web();
  EXPECT_EQ(companyWeb->pageTitle(), "医院3");
  ASSERT_TRUE(ui::automation::link("职位123"));
  land();
  const auto gets = requests(kDetailRoute);
  // More than one request is allowed here, because what matters is the first, which the touch on
  // the link sent.
  ASSERT_GE(gets.size(), 1u);
  const auto& asked = gets.front();
  EXPECT_EQ(asked.method, "GET");
  // The parameters follow the path's own "?".
  EXPECT_EQ(asked.target.substr(0, 47), "/app/1.1/zhaopin/detailenter.interface.php?uid=");
  EXPECT_EQ(asked.param("id"), "123");
  EXPECT_EQ(asked.param("uid"), kPid);
  EXPECT_EQ(asked.param("sign"), sign("123"));
  auto job = std::dynamic_pointer_cast<MyResumeViewController>(harness.topViewController());
  ASSERT_TRUE(job);
  EXPECT_EQ(job->modelData().jobId, "123");
  EXPECT_EQ(job->modelData().jobVacancy, "职位123");
  EXPECT_EQ(job->modelData().jobSaved, "0");
  EXPECT_EQ(companyWeb->request()->url, server.url(kCompanyPage) + "?id=3&enter") << "the company page stays";
}

TEST_F(CompanyPageTest, AVisitorsJobLinkStillOpensTheJobPage) {
  reply(kDetailRoute, detail(123));
  open();
  ASSERT_TRUE(ui::automation::link("职位123"));
  land();
  // Nobody signed in, so `uid` goes out empty, and the job page opens all the same.
  EXPECT_EQ(requests(kDetailRoute).front().param("uid"), "");
  EXPECT_TRUE(std::dynamic_pointer_cast<MyResumeViewController>(harness.topViewController()));
}

TEST_F(CompanyPageTest, LinksWithoutAJobOrWithDetailInTheMiddleLoadInPlace) {
  open();
  ASSERT_TRUE(ui::automation::link("无编号"));
  land();
  EXPECT_EQ(web()->pageTitle(), "无编号的页");
  web()->goBack();
  land();
  ASSERT_TRUE(ui::automation::link("中间"));
  land();
  EXPECT_EQ(web()->pageTitle(), "中间的页");
  // Neither link may ask for a record: one names no job, and the other has `detail` in the middle.
  // Both pages open in the company page's own web view, which is why going back through its
  // history works between them.
  EXPECT_TRUE(requests(kDetailRoute).empty());
  EXPECT_EQ(harness.topViewController(), page);
}

TEST_F(CompanyPageTest, QuickTouchesOpenOneJobPage) {
  auto slow = testing_support::FakeReply::json(detail(123));
  // The delay keeps the first answer away long enough for the second touch to fall while the
  // request is still running.
  slow.delay = 0.3;
  server.on(kDetailRoute, slow);
  open();
  ASSERT_TRUE(ui::automation::link("职位123"));
  ASSERT_TRUE(ui::automation::link("职位123"));
  land();
  idle();
  // The company page is the second screen and the job page the third. A second job page would make
  // it four.
  EXPECT_EQ(harness.navigationStack().size(), 3u);
}

TEST_F(CompanyPageTest, ARefusedOrFailedJobKeepsTheCompanyPage) {
  struct Case {
    testing_support::FakeReply reply;
    const char* alert;
  };
  // A refusal is shown in the service's own words, a server error with the general network
  // message.
  const Case cases[] = {{testing_support::FakeReply::json(refusal("该职位已下线")), "该职位已下线"},
                        {testing_support::FakeReply::text("", "text/html", 500), "网络异常"}};
  // One page serves both cases, so the second touch also shows that a refused job does not block
  // the link.
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    server.on(kDetailRoute, c.reply);
    ASSERT_TRUE(ui::automation::link("职位123"));
    land();
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_EQ(harness.topViewController(), page);
    // Closed here so that the next case reads its own alert and not this one.
    closeAlerts();
  }
}

}  // namespace
}  // namespace jobs_test
