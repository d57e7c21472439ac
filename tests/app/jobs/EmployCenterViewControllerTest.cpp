// The doctor's own job centre: its two sections, whether companies see the resume for each
// answer, the switch disabled for a doctor without a resume whichever answer comes last, the
// resume page and its placeholder, the switch's requests, refusals, failures and a toggle
// while one runs; and the followed companies' empty rows.

#include <string>

#include "JobsFixture.h"
#include "Jobs/EmployCenterCells.h"
#include "Jobs/EmployCenterViewController.h"
#include "Jobs/EmployMyDeliveViewController.h"
#include "Jobs/MyAttentionCompanyViewController.h"
#include "Jobs/MyOwnResumeViewController.h"
#include "Jobs/MySendResumeViewController.h"
#include "base/Text.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/WebRequest.h"

namespace jobs_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kResumeRoute = "zhaopin/resumeU.interface.php";
constexpr const char* kVisibleRoute = "zhaopin/is_resume.interface.php";
constexpr const char* kShowRoute = "zhaopin/show_resume.interface.php";
constexpr const char* kResumePage = "jobs/resume-10086.html";
constexpr const char* kNoResume = "您还没有完整简历，手机编辑简历太费劲，还是去电脑上编辑吧";

// The answer travels in `msg` itself, so the text given here is what decides the switch's
// position.
base::Value visibility(const char* msg) { return {{"code", 0}, {"msg", msg}}; }
// An empty `url` is how the service says that the doctor has no resume.
base::Value address(const std::string& url) { return {{"code", 0}, {"msg", "成功"}, {"url", url}}; }
// Holding one answer back lets a test fix the order in which two of them arrive.
FakeReply late(const base::Value& value, double seconds) {
  auto reply = FakeReply::json(value);
  reply.delay = seconds;
  return reply;
}

// The doctor is signed in before a screen is created, as the requests carry the doctor's id. The
// collected and delivered lists answer with no rows, so the screens behind those two rows have
// something to load.
class EmployCenterTest : public JobsTest {
 protected:
  std::shared_ptr<EmployCenterViewController> screen;

  EmployCenterTest() {
    signIn();
    server.on(kResumePage, FakeReply::text("<html><head><title>我的简历</title></head><body>张医生 硕士</body></html>"));
    reply(kCollectedRoute, listReply(0, base::Value::array()));
    reply(kDeliveredRoute, listReply(0, base::Value::array()));
  }
  std::string resumeURL() const { return server.url(kResumePage); }
  // The centre with these answers to its two questions.
  void open(FakeReply visible, FakeReply resume) {
    // Both answers must be in place before the screen is shown, because it asks its questions
    // without being told to. Each call creates a new screen, so a test can open several in turn.
    server.on(kVisibleRoute, std::move(visible));
    server.on(kResumeRoute, std::move(resume));
    screen = AllocDeallocViewController::create<EmployCenterViewController>();
    show(screen);
    land();
  }
  void open(const char* visible = "yes") { open(FakeReply::json(visibility(visible)), FakeReply::json(address(resumeURL()))); }
  std::shared_ptr<ui::TableView> table() const { return harness.find<ui::TableView>(); }
  std::shared_ptr<EmploySetTableViewCell> switchRow() const { return harness.find<EmploySetTableViewCell>(); }
  // Null when there is no switch row, so the loops assert it before they read the switch.
  std::shared_ptr<ui::Switch> switchButton() const { return switchRow() ? switchRow()->switchBtn() : nullptr; }
  std::string switchText() const { return switchRow() ? switchRow()->label()->text() : std::string("(no row)"); }
  // Taps the switch and waits until its request has been answered.
  void toggle() {
    // Comparing with the count from before the tap lets a test toggle several times. Waiting for
    // the request first matters, since otherwise the screen could be looked at before the tap had
    // sent anything.
    const std::size_t before = requests(kShowRoute).size();
    ASSERT_TRUE(harness.tap("@Switch")) << harness.lastError();
    ASSERT_TRUE(harness.runUntil([&] { return requests(kShowRoute).size() > before; }));
    land();
  }
};

TEST_F(EmployCenterTest, TheTwoSectionsShowTheirRowsPicturesAndHeights) {
  open();
  EXPECT_EQ(screen->title(), "我的简历");
  auto list = table();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->numberOfSections(), 2);
  EXPECT_EQ(list->numberOfRowsInSection(0), 2);
  EXPECT_EQ(list->numberOfRowsInSection(1), 2);
  for (const char* text : {"简历", "企业可见", "收藏的职位", "投递的职位"}) EXPECT_TRUE(harness.shows(text)) << text;
  EXPECT_FALSE(harness.shows("简历状态")) << "the second row of the first section is the switch";
  for (const char* picture : {"cardHolder", "myResumeState", "mySaveResume", "myDeliverResume"})
    EXPECT_TRUE(harness.findPicture(picture)) << picture;
  const auto cells = list->visibleCells();
  // Two sections of two rows, all visible at once, so the height check below covers the whole
  // table.
  ASSERT_EQ(cells.size(), 4u);
  for (const auto& cell : cells) EXPECT_EQ(cell->frame().height(), 44);
  for (int section = 0; section < 2; ++section) {
    EXPECT_EQ(screen->heightForHeaderInSection(*list, section), 16);
    EXPECT_EQ(screen->heightForFooterInSection(*list, section), 0.01);
  }
  // Each question once, signed over the doctor.
  ASSERT_EQ(requests(kVisibleRoute).size(), 1u);
  ASSERT_EQ(requests(kResumeRoute).size(), 1u);
  const auto state = requests(kVisibleRoute).front();
  // The two questions use different methods, GET for the visibility and POST for the address, but
  // both carry the doctor's id and a signature over it.
  EXPECT_EQ(state.method, "GET");
  EXPECT_EQ(state.param("sign"), sign(kPid));
  EXPECT_EQ(state.param("uid"), kPid);
  const auto resume = requests(kResumeRoute).front();
  EXPECT_EQ(resume.method, "POST");
  EXPECT_EQ(resume.param("sign"), sign(kPid));
  EXPECT_EQ(resume.param("uid"), kPid);
}

TEST_F(EmployCenterTest, OnlyTheAnswerYesShowsTheResumeToCompanies) {
  struct Case {
    const char* msg;
    bool on;
  };
  // The comparison is exact: "YES" and an empty message count as no. None of these answers raises
  // an alert or disables the switch, since the address is known in all four cases.
  for (const Case& c : {Case{"yes", true}, Case{"no", false}, Case{"YES", false}, Case{"", false}}) {
    SCOPED_TRACE(c.msg);
    open(c.msg);
    ASSERT_TRUE(switchButton());
    EXPECT_EQ(switchButton()->isOn(), c.on);
    EXPECT_TRUE(switchButton()->isEnabled());
    EXPECT_EQ(switchText(), c.on ? "企业可见" : "企业不可见");
    EXPECT_EQ(screen->resumeState(), c.on);
    EXPECT_TRUE(harness.alerts().empty());
  }
}

TEST_F(EmployCenterTest, WithoutAResumeTheSwitchIsDisabledWhicheverAnswerComesLast) {
  struct Case {
    const char* name;
    double visibleDelay, resumeDelay;
  };
  // Either order has to end with a disabled switch. When the visibility comes last it must not
  // enable what the empty address has disabled.
  for (const Case& c : {Case{"the address last", 0, 0.4}, Case{"the visibility last", 0.4, 0}}) {
    SCOPED_TRACE(c.name);
    // The empty address is what disables the switch here. The answer "no" alone leaves it enabled,
    // as the test before this one shows.
    open(late(visibility("no"), c.visibleDelay), late(address(""), c.resumeDelay));
    ASSERT_TRUE(switchButton());
    EXPECT_FALSE(switchButton()->isEnabled());
    EXPECT_FALSE(harness.tap("@Switch")) << "a disabled switch takes no touch";
    EXPECT_TRUE(requests(kShowRoute).empty());
  }
}

TEST_F(EmployCenterTest, RefusedAndFailedQuestionsSayWhyAndTheRowsStay) {
  open(FakeReply::json(refusal("简历不存在")), FakeReply::json(address(resumeURL())));
  EXPECT_EQ(alertText(), "简历不存在");
  closeAlerts();
  // With its question refused the switch stands at off, although the address did arrive.
  EXPECT_FALSE(switchButton()->isOn());
  EXPECT_TRUE(harness.shows("收藏的职位"));

  // A failed address question differs from an empty answer: the screen knows nothing about the
  // resume, so `resumeHtml` holds no value and the switch stays usable.
  open(FakeReply::json(visibility("yes")), networkFailure());
  EXPECT_EQ(alertText(), "网络连接失败");
  closeAlerts();
  EXPECT_TRUE(switchButton()->isOn());
  EXPECT_TRUE(switchButton()->isEnabled()) << "the address is not known";
  EXPECT_FALSE(screen->resumeHtml());

  open(FakeReply::json(visibility("yes")), FakeReply::json(refusal("请先完善简历")));
  EXPECT_EQ(alertText(), "请先完善简历");
}

TEST_F(EmployCenterTest, TheResumeRowAsksForAResumeTheDoctorDoesNotHave) {
  // This address is known and empty, so the row explains itself in an alert. An address that never
  // arrived is treated differently: the row then opens the page with its placeholder.
  open(FakeReply::json(visibility("no")), FakeReply::json(address("")));
  tap("简历");
  idle();
  EXPECT_EQ(alertText(), kNoResume);
  EXPECT_EQ(harness.topViewController(), screen) << "nothing is pushed";
}

TEST_F(EmployCenterTest, TheResumeRowOpensTheResumePage) {
  open();
  tap("简历");
  idle();
  auto page = std::dynamic_pointer_cast<MyOwnResumeViewController>(harness.topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "我的简历");
  EXPECT_EQ(page->url(), resumeURL());
  auto web = harness.find<ui::WebView>();
  ASSERT_TRUE(web);
  EXPECT_EQ(web->pageTitle(), "我的简历");
  ASSERT_TRUE(web->request());
  // A plain request: the default cache policy and time-out.
  EXPECT_EQ(web->request()->cachePolicy, ui::WebRequest::CachePolicy::UseProtocolCachePolicy);
  // Compared with a freshly made request, so the test holds for whatever the default time-out is.
  EXPECT_EQ(web->request()->timeoutInterval, ui::WebRequest().timeoutInterval);
  // The placeholder is found by its tag, 501, and must be absent once the page has loaded.
  EXPECT_FALSE(harness.findTag(501));
  EXPECT_TRUE(harness.alerts().empty());
}

TEST_F(EmployCenterTest, AResumePageThatCannotBeShownLeavesThePlaceholderAndHidesThePage) {
  // The addresses fail in different ways: two are empty or blank, three have schemes other than
  // http, and the last is an http address whose page has to fail while loading.
  for (const std::string& url : {std::string(""), std::string("   "), std::string("file:///etc/passwd"),
                                std::string("javascript:alert(1)"), std::string("ftp://127.0.0.1/resume.html"),
                                std::string("http://127.0.0.1:9/resume.html")}) {
    SCOPED_TRACE(url);
    auto page = AllocDeallocViewController::create<MyOwnResumeViewController>();
    page->setUrl(url);
    show(page);
    land();
    EXPECT_TRUE(harness.findTag(501));
    // The page still owns its web view and merely hides it, which is why the pointer is there
    // while the harness's search finds none.
    ASSERT_TRUE(page->webView());
    EXPECT_TRUE(page->webView()->isHidden());
    EXPECT_FALSE(harness.find<ui::WebView>());
  }
}

TEST_F(EmployCenterTest, BeforeTheAddressIsKnownTheResumeRowOpensThePlaceholder) {
  // Only the address question fails. The empty `url` checked below is therefore what the page gets
  // when nothing is known, not something the service sent.
  open(FakeReply::json(visibility("yes")), networkFailure());
  closeAlerts();
  tap("简历");
  idle();
  auto page = std::dynamic_pointer_cast<MyOwnResumeViewController>(harness.topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), "");
  EXPECT_TRUE(harness.findTag(501));
  EXPECT_TRUE(page->webView()->isHidden());
}

TEST_F(EmployCenterTest, TheListRowsOpenTheCollectedAndTheDeliveredJobs) {
  open();
  tap("收藏的职位");
  idle();
  auto collected = std::dynamic_pointer_cast<MySendResumeViewController>(harness.topViewController());
  ASSERT_TRUE(collected);
  EXPECT_EQ(collected->indexNumber(), 0);
  ASSERT_TRUE(harness.back()) << harness.lastError();
  idle();
  // Read after coming back, because it is the return to this screen that shows whether the row is
  // still marked.
  EXPECT_FALSE(table()->indexPathForSelectedRow()) << "the touched row is deselected";
  tap("投递的职位");
  idle();
  EXPECT_TRUE(std::dynamic_pointer_cast<EmployMyDeliveViewController>(harness.topViewController()));
}

TEST_F(EmployCenterTest, SwitchingOffSendsCloseAndOnAgainSendsShow) {
  // The default answer is "yes", so the first toggle goes from on to off and the second from off
  // to on.
  open();
  reply(kShowRoute, accepted());
  toggle();
  EXPECT_FALSE(switchButton()->isOn());
  EXPECT_EQ(switchText(), "企业不可见");
  const auto off = requests(kShowRoute).back();
  EXPECT_EQ(off.method, "POST");
  EXPECT_EQ(off.param("type"), "close");
  EXPECT_EQ(off.param("sign"), sign(kPid));
  EXPECT_EQ(off.param("uid"), kPid);
  EXPECT_EQ(off.param("timestamp"), "");
  toggle();
  EXPECT_TRUE(switchButton()->isOn());
  EXPECT_EQ(switchText(), "企业可见");
  EXPECT_EQ(requests(kShowRoute).back().param("type"), "show");
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_TRUE(switchButton()->isEnabled());
}

TEST_F(EmployCenterTest, ARefusedSwitchKeepsItsNewPositionAndShowsTheMessage) {
  // Starting from off, the toggle moves the switch to on. A refusal still counts as an answer and
  // leaves it there, whereas a network failure, tested next, moves it back.
  open("no");
  reply(kShowRoute, refusal("操作过于频繁"));
  toggle();
  EXPECT_EQ(alertText(), "操作过于频繁");
  EXPECT_TRUE(switchButton()->isOn());
  EXPECT_EQ(switchText(), "企业可见");
  EXPECT_TRUE(switchButton()->isEnabled());
}

TEST_F(EmployCenterTest, AFailedSwitchGoesBackWithTheNetworkMessage) {
  for (const char* start : {"yes", "no"}) {
    SCOPED_TRACE(start);
    // One side has to be a `std::string`: comparing two `const char*` would compare addresses, not
    // texts.
    const bool on = start == std::string("yes");
    open(start);
    server.on(kShowRoute, networkFailure());
    toggle();
    EXPECT_EQ(alertText(), "网络连接失败");
    EXPECT_EQ(switchButton()->isOn(), on);
    EXPECT_EQ(switchText(), on ? "企业可见" : "企业不可见");
    // The request names the position asked for, so a start at on sends "close" and a start at off
    // sends "show", even though the switch then returns.
    EXPECT_EQ(requests(kShowRoute).back().param("type"), on ? "close" : "show");
    closeAlerts();
  }
}

TEST_F(EmployCenterTest, AToggleWhileTheRequestRunsIsIgnored) {
  open();
  // A failing answer shows the return to the old position, and the delay leaves time to look at
  // the screen while the request is still running.
  auto slow = networkFailure();
  slow.delay = 0.5;
  server.on(kShowRoute, slow);
  ASSERT_TRUE(harness.tap("@Switch")) << harness.lastError();
  ASSERT_TRUE(harness.runUntil([&] { return requests(kShowRoute).size() == 1; }));
  // The switch moves at once, before the answer, and is locked until the answer arrives.
  EXPECT_FALSE(switchButton()->isOn());
  EXPECT_FALSE(switchButton()->isEnabled()) << "one request at a time";
  EXPECT_FALSE(harness.tap("@Switch"));
  // A change that reaches the screen all the same is not sent and moves nothing.
  screen->onclickSwitchButton(true);
  EXPECT_FALSE(switchButton()->isOn());
  land();
  // Counted again after the answer, so a change that was ignored meanwhile has not been kept and
  // sent later either.
  EXPECT_EQ(requests(kShowRoute).size(), 1u);
  EXPECT_EQ(alertText(), "网络连接失败");
  EXPECT_TRUE(switchButton()->isOn()) << "back where it stood before the request";
  EXPECT_EQ(switchText(), "企业可见");
  EXPECT_TRUE(switchButton()->isEnabled());
}

TEST_F(EmployCenterTest, AMessageOfMegabytesIsShownCut) {
  open();
  // Two characters followed by 12 MiB of `x`, far more than an alert could show.
  reply(kShowRoute, refusal(("失败" + std::string(12 * 1024 * 1024, 'x')).c_str()));
  toggle();
  const std::string shown = alertText();
  EXPECT_TRUE(shown.starts_with("失败xxx"));
  EXPECT_TRUE(shown.ends_with("…"));
  // The limit counts UTF-16 units, not bytes: 2 for 失败, 497 for the `x` and 1 for the ellipsis
  // make 500. In UTF-8 the same text takes 6 + 497 + 3 = 506 bytes.
  EXPECT_EQ(base::text::utf16Length(shown), 500u);
  // The message is cut, but it is still a refusal, so the switch keeps its new position.
  EXPECT_FALSE(switchButton()->isOn());
}

// ---- Followed companies ----

class AttentionCompanyTest : public JobsTest {};

TEST_F(AttentionCompanyTest, TheFollowedCompaniesAreEightEmptyRowsThatOnlyDeselect) {
  auto screen = AllocDeallocViewController::create<MyAttentionCompanyViewController>();
  show(screen);
  land();
  EXPECT_EQ(screen->title(), "我关注的企业");
  auto list = harness.find<ui::TableView>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->numberOfSections(), 1);
  ASSERT_EQ(list->numberOfRowsInSection(0), 8);
  for (int row = 0; row < 8; ++row) {
    // Asked from the data source, because eight rows of 84 come to 672 in height and some may lie
    // outside the visible part.
    auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
    EXPECT_TRUE(std::dynamic_pointer_cast<MyAttentionCompanyTableViewCell>(cell)) << row;
    EXPECT_EQ(screen->heightForRowAtIndexPath(*list, {0, row}), 84);
  }
  const auto cells = list->visibleCells();
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front()->frame().height(), 84);
  ASSERT_TRUE(harness.tap(cells.front())) << harness.lastError();
  land();
  // The touch leaves no mark, and the next check shows that it opens nothing.
  EXPECT_FALSE(list->indexPathForSelectedRow());
  EXPECT_EQ(harness.topViewController(), screen);
  // The eight rows are fixed by the screen itself, so no request goes out at all, neither on
  // opening nor on the touch.
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace jobs_test
