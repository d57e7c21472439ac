/*
 * Drives a ui::WebView through page loads and checks what its delegate is told, in which order,
 * and what the view then holds. A fixture puts the view on a hosted screen and gives it a delegate
 * that logs callbacks as short strings, so a test can start a load, run the main loop until the
 * view settles, and compare the whole log. Replies come from a fake server inside the process or
 * from files in a sandboxed home. The later tests call the static functions for addresses, frames,
 * titles and links directly, with tables of input and expected result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/Files.h"
#include "base/RunLoop.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/HangGuard.h"
#include "support/FileOpens.h"
#include "support/ManualClockScope.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"
#include "ui/Inspector.h"
#include "ui/ViewController.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;
using Nav = ui::WebViewDelegate::NavigationType;

// Logs the delegate's callbacks for the tests to compare. The log and the error stay until a test
// clears them, so a test that loads twice has to clear the events before it compares the second
// load's log as a whole.
struct Watcher : ui::WebViewDelegate {
  std::vector<std::string> events;
  std::vector<std::string> asked;
  std::optional<net::Error> error;
  bool allowLinks = true;
  bool shouldStartLoadWithRequest(ui::WebView&, const ui::WebRequest& request, Nav type) override {
    asked.push_back(request.url);
    // The switch holds back link taps alone. Loads of another navigation type go ahead even while
    // allowLinks is false, and the address is logged before the decision, so a refused tap can
    // still be checked.
    return type != Nav::LinkClicked || allowLinks;
  }
  void webViewDidStartLoad(ui::WebView&) override { events.push_back("start"); }
  void webViewDidFinishLoad(ui::WebView& view) override {
    // A finish that arrives while the view is still loading belongs to a frame and gets its own
    // name. settled() does not accept that name, so the wait goes on until the page itself is
    // done.
    events.push_back(view.isLoading() ? "finish(loading)" : "finish");
  }
  void didFailLoadWithError(ui::WebView&, const net::Error& e) override {
    events.push_back("fail");
    error = e;
  }
  // Looks at the last event alone. After a load has begun, its "start" is the last one, so the
  // "finish" of an earlier load no longer counts.
  bool settled() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }
};

// Members are destroyed in reverse order: the watcher, the view and the screen go before the
// server and the harness, and the sandbox goes last, so the home folder outlives whatever may
// still use it.
struct WebViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
  testing_support::FakeApiServer server;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<ui::WebView> web = ui::WebView::create({0, 64, 375, 603});
  std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>();
  void SetUp() override {
    app.host(screen);
    // The delegate has to be in place before the first load, because "start" is reported from
    // within loadRequest and would otherwise be missed.
    web->setDelegate(watcher);
    screen->view()->addSubview(web);
  }
  bool settle(double seconds = testing_support::kHangGuardSeconds) {
    // Both halves are needed. A frame that fails leaves "fail" as the last event while its page is
    // still loading, and isLoading() alone would not show that the delegate has heard the outcome.
    // The result is false when the time runs out, hence the ASSERT_TRUE around the calls.
    return app.runUntil([this] { return watcher->settled() && !web->isLoading(); }, seconds);
  }
};

TEST_F(WebViewTest, AServedPageStartsAndFinishesAndTheInspectorShowsItsAddress) {
  server.on("club/register.html", testing_support::FakeReply::text("<html><body>条款</body></html>"));
  web->loadRequest({server.url("club/register.html")});
  // Checked before the run loop turns: the view counts as loading as soon as loadRequest returns.
  EXPECT_TRUE(web->isLoading());
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(web->documentText(), "<html><body>条款</body></html>");
  EXPECT_NE(ui::Inspector::describe(*web).find("url=\"" + server.url("club/register.html") + "\""), std::string::npos);
}

TEST_F(WebViewTest, APageWithAFrameFinishesOncePerFrameAndItselfLast) {
  // The tag is in capitals, has an unquoted attribute before src and names its frame by a relative
  // address, which must resolve against page.html for the server to see the request.
  server.on("page.html", testing_support::FakeReply::text("<p>x</p><IFRAME width=1 src='frame.html'></iframe>"));
  server.on("frame.html", testing_support::FakeReply::text("<p>frame</p>"));
  web->loadRequest({server.url("page.html")});
  ASSERT_TRUE(settle());
  // The page starts, then its frame starts. The frame finishes while the page is still loading,
  // and the page finishes last.
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "start", "finish(loading)", "finish"}));
  EXPECT_EQ(server.requestsTo("frame.html").size(), 1u);
}

TEST_F(WebViewTest, AnUnreachableAddressFailsWithinTheTimeOut) {
  // The time-out runs on the run loop's clock, here a manual one: the request's own time-out
  // ends the load, long before the default one would.
  testing_support::ManualClockScope clock;
  // A server that holds its answer longer than any wait of the test (until it stops).
  server.on("slow.html", [] {
    auto reply = testing_support::FakeReply::text("late");
    reply.delay = 2 * testing_support::kHangGuardSeconds;
    return reply;
  }());
  ui::WebRequest request{server.url("slow.html")};
  request.timeoutInterval = 0.5;
  web->loadRequest(request);
  // The request has to reach the server before the clock moves, so that the time-out below ends a
  // load that is really waiting for its answer.
  ASSERT_TRUE(app.runUntil([&] { return server.requestsTo("slow.html").size() == 1; },
                           testing_support::kHangGuardSeconds));
  // 0.4 of the 0.5 seconds have passed. Running the pending work gives a timer that is due too
  // early the chance to fire, and the log must still hold "start" alone. The next 0.1 completes
  // the interval.
  clock.advance(0.4);
  base::RunLoop::main().runPending();
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start"})) << "still within its time-out";
  clock.advance(0.1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail"}));
  ASSERT_TRUE(watcher->error);
  EXPECT_TRUE(watcher->error->is(net::Error::kTransportDomain, net::Error::timedOut)) << watcher->error->text;

  // No server at all fails at once.
  std::string gone = server.url("page.html");
  server.stop();
  // Drops the events of the timed-out load, so that the comparison below covers the second load
  // alone.
  watcher->events.clear();
  web->loadRequest({gone, ui::WebRequest::CachePolicy::ReloadIgnoringLocalCacheData, 2});
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail"}));
}

TEST_F(WebViewTest, AnErrorPageStillFinishes) {
  // No reply is registered for this path. The load must still end in "finish": a server that
  // answers without having the page is not a failed load, unlike a server that cannot be reached.
  web->loadRequest({server.url("missing.html")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(WebViewTest, LinkTapsAskTheDelegateResolveRelativeAddressesAndGoBack) {
  server.on("news/list.html", testing_support::FakeReply::text("<a href='item.html'>1</a>"));
  server.on("news/item.html", testing_support::FakeReply::text("item"));
  web->loadRequest({server.url("news/list.html")});
  ASSERT_TRUE(settle());
  EXPECT_FALSE(web->canGoBack());

  // A refused tap returns false and sends nothing to the server, yet the delegate has been asked
  // about the full address: item.html on news/list.html becomes news/item.html.
  watcher->allowLinks = false;
  EXPECT_FALSE(web->tapLink("item.html"));
  EXPECT_EQ(watcher->asked.back(), server.url("news/item.html"));
  EXPECT_EQ(server.requestsTo("news/item.html").size(), 0u);

  watcher->allowLinks = true;
  watcher->events.clear();
  ASSERT_TRUE(web->tapLink("item.html"));
  ASSERT_TRUE(settle());
  // The view's current request carries the resolved address, not the relative one that was tapped.
  // Going back below restores the address of the list and leaves the item reachable forward.
  EXPECT_EQ(web->request()->url, server.url("news/item.html"));
  ASSERT_TRUE(web->canGoBack());
  watcher->events.clear();
  web->goBack();
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->request()->url, server.url("news/list.html"));
  EXPECT_TRUE(web->canGoForward());
}

TEST_F(WebViewTest, StoppingOrReplacingALoadFailsItAsCancelled) {
  server.on("slow.html", [] {
    auto reply = testing_support::FakeReply::text("late");
    // Keeps the answer back, so the load is still under way when it is stopped or replaced below.
    reply.delay = 2;
    return reply;
  }());
  web->loadRequest({server.url("slow.html")});
  web->stopLoading();
  // No run loop turn lies between stopLoading and this check, so the cancellation must be reported
  // before stopLoading returns.
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail"}));
  EXPECT_TRUE(watcher->error->is(net::Error::kTransportDomain, net::Error::cancelled));
  EXPECT_FALSE(web->isLoading());

  server.on("next.html", testing_support::FakeReply::text("next"));
  watcher->events.clear();
  web->loadRequest({server.url("slow.html")});
  web->loadRequest({server.url("next.html")});
  // The replaced load reports its failure before the new one reports its start, and both happen
  // within the second loadRequest. A delegate that counts starts against ends therefore stays
  // balanced.
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail", "start"}));
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events.back(), "finish");
  // The text must be that of the second page: the reply to the replaced load may not take its
  // place.
  EXPECT_EQ(web->documentText(), "next");
}

TEST_F(WebViewTest, CachePoliciesAnswerFromStoredPages) {
  server.on("top.html", testing_support::FakeReply::text("top v1"));
  // Nothing has been stored yet, so this policy must fail with notCached although the server is up
  // and has the page.
  ui::WebRequest cachedOnly{server.url("top.html"), ui::WebRequest::CachePolicy::ReturnCacheDataDontLoad};
  web->loadRequest(cachedOnly);
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events.back(), "fail");
  EXPECT_EQ(watcher->error->code, ui::WebView::notCached);

  // An ordinary load fills the store. The server is stopped afterwards, so the success below can
  // come from the stored copy alone.
  web->loadRequest({server.url("top.html")});
  ASSERT_TRUE(settle());
  server.stop();
  watcher->events.clear();
  web->loadRequest({cachedOnly.url, ui::WebRequest::CachePolicy::ReturnCacheDataElseLoad});
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(web->documentText(), "top v1");
}

// The pages kept for one user go when his session ends: none answers a load from the store
// any more, and nothing of them is left on disk.
TEST_F(WebViewTest, RemovedStoredPagesAnswerNoLoadAndLeaveNoFile) {
  server.on("mine.html", testing_support::FakeReply::text("the doctor's own page"));
  web->loadRequest({server.url("mine.html")});
  ASSERT_TRUE(settle());
  const auto folder = sandbox.home() / "Library" / "Caches" / "WebViewCache";
  // Shows that the load really left a file behind. Without this, the check for an empty folder at
  // the end would prove nothing.
  ASSERT_FALSE(std::filesystem::is_empty(folder));

  ui::WebView::removeStoredPages();
  server.stop();
  watcher->events.clear();
  // The same address that was just stored, asked of the store alone. The code notCached tells a
  // removed page from a server that cannot be reached.
  web->loadRequest({server.url("mine.html"), ui::WebRequest::CachePolicy::ReturnCacheDataDontLoad});
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events.back(), "fail");
  EXPECT_EQ(watcher->error->code, ui::WebView::notCached);
  // This form of is_empty throws if the folder does not exist, so removing the pages must leave
  // the folder itself in place.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(WebViewTest, TheApplicationsOwnFilesLoadWhenReadableAndPdfsOnlyWhenTheyAreOnes) {
  auto folder = sandbox.home() / "Documents";
  std::filesystem::create_directories(folder);
  // The two files share the extension and differ in content: one begins with the PDF signature,
  // the other holds HTML. The expected outcomes show that the name alone does not make a file a
  // readable PDF.
  ASSERT_TRUE(base::files::writeAtomically(folder / "guide.pdf", "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n"));
  ASSERT_TRUE(base::files::writeAtomically(folder / "broken.pdf", "<html>not a pdf</html>"));
  struct Case {
    std::string file;
    std::string outcome;
    int code;
  };
  for (const auto& c : {Case{"guide.pdf", "finish", 0}, Case{"broken.pdf", "fail", ui::WebView::unreadableDocument},
                        Case{"absent.pdf", "fail", ui::WebView::fileDoesNotExist}}) {
    watcher->events.clear();
    // Without the reset, the error of the case before could stand in for one that was not
    // reported.
    watcher->error.reset();
    web->loadRequest(ui::WebRequest::fileRequest(folder / c.file));
    ASSERT_TRUE(settle()) << c.file;
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", c.outcome})) << c.file;
    EXPECT_EQ(web->request()->url, "file://" + (folder / c.file).string());
    // A code of 0 marks the case that succeeds, where no error has been set and there is nothing
    // to compare.
    if (c.code) {
      EXPECT_EQ(watcher->error->code, c.code) << c.file;
    }
  }
}

// An address comes from outside (a reply, a page): whatever its spelling, one that names a file
// on the device fails as unsupported, by every road, with the file never opened. Only a request
// the application made for its own file reads one.
TEST_F(WebViewTest, NoAddressReadsAFileOnTheDeviceByAnyRoad) {
  const fs::path documents = sandbox.home() / "Documents";
  const testing_support::OutsideFolder outside(sandbox);
  fs::create_directories(documents);
  const fs::path doctors = documents / "page.html";
  const fs::path foreign = outside.path / "secret.html";
  // Both files exist and can be read, one inside the application's home and one outside it, so a
  // refusal below cannot be explained by a missing file.
  ASSERT_TRUE(base::files::writeAtomically(doctors, "<title>本机页面</title>病历"));
  ASSERT_TRUE(base::files::writeAtomically(foreign, "<title>本机文件</title>PATH=/usr/bin"));
  ASSERT_TRUE(base::files::writeAtomically(documents / "own.html",
                                           "<title>自己的页面</title><a href='page.html'>相对</a>"
                                           "<a href='" + foreign.string() + "'>路径</a>"));
  server.on("remote.html", testing_support::FakeReply::text("<title>远程</title>"));

  // The ways an address can reach the view. The first three are combined with the address
  // spellings below; the last has its own two cases, since it needs a page that was itself loaded
  // from a file.
  enum class Road { Load, LinkOnARemotePage, FrameOfARemotePage, LinkOnTheApplicationsOwnPage };
  struct Case {
    std::string address;
    Road road;
  };
  std::vector<Case> cases;
  for (const fs::path& file : {doctors, foreign}) {
    // Seven addresses for each of two files by three roads give 42 cases, and the two links on the
    // application's own page make 44. The data: address names no file; it is there because it too
    // must fail as unsupported.
    for (const std::string& address : std::vector<std::string>{
             "file://" + file.string(), "FILE://" + file.string(), "File:" + file.string(),
             "file://localhost" + file.string(), file.string(), "data:text/html,<title>x</title>",
             "javascript:location='file://" + file.string() + "'"})
      for (Road road : {Road::Load, Road::LinkOnARemotePage, Road::FrameOfARemotePage}) cases.push_back({address, road});
  }
  // Relative addresses on a page of the application's own resolve to file: ones.
  cases.push_back({"page.html", Road::LinkOnTheApplicationsOwnPage});
  cases.push_back({foreign.string(), Road::LinkOnTheApplicationsOwnPage});

  // Watching begins after the files are written, so the writing does not count. If watching did
  // not work, a count of zero would mean nothing, hence the assertion.
  testing_support::FileOpens opens({doctors, foreign});
  ASSERT_TRUE(opens.watching());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address + " by road " + std::to_string(static_cast<int>(c.road)));
    // A bare path on a remote page is a path on that page's server.
    const bool onTheServer = c.address.front() == '/' && c.road != Road::Load && c.road != Road::LinkOnTheApplicationsOwnPage;
    // Requests add up over the cases, so the check compares with the count before this one. A bare
    // path is asked first by a link (0 to 1) and then by a frame (1 to 2). The leading slash is
    // cut because requestsTo takes paths without it.
    const std::size_t asked = onTheServer ? server.requestsTo(c.address.substr(1)).size() : 0;
    watcher->events.clear();
    watcher->error.reset();
    switch (c.road) {
      case Road::Load:
        web->loadRequest({c.address});
        break;
      case Road::LinkOnARemotePage:
        web->loadRequest({server.url("remote.html")});
        ASSERT_TRUE(settle());
        // Drops the events of the remote page, so that the log holds what the tap alone caused.
        watcher->events.clear();
        // The tap itself succeeds, because the delegate allows it. The refusal comes afterwards,
        // as a load that starts and fails.
        ASSERT_TRUE(web->tapLink(c.address));
        break;
      case Road::FrameOfARemotePage:
        // The address stands in double quotes because the javascript: one contains single quotes,
        // which would end a single-quoted value early.
        server.on("framed.html", testing_support::FakeReply::text("<title>远程</title><iframe src=\"" + c.address + "\">"));
        web->loadRequest({server.url("framed.html")});
        break;
      case Road::LinkOnTheApplicationsOwnPage:
        web->loadRequest(ui::WebRequest::fileRequest(documents / "own.html"));
        ASSERT_TRUE(settle());
        // Proves that a request made by fileRequest does read its file. The link is then refused
        // from a page that was itself loaded from disk.
        ASSERT_EQ(web->pageTitle(), "自己的页面") << "the application's own page shows";
        watcher->events.clear();
        ASSERT_TRUE(web->tapLink(c.address));
        break;
    }
    ASSERT_TRUE(settle());
    if (onTheServer) {
      EXPECT_EQ(server.requestsTo(c.address.substr(1)).size(), asked + 1);
    } else {
      ASSERT_TRUE(watcher->error);
      EXPECT_EQ(watcher->error->code, ui::WebView::unsupportedURL) << watcher->error->text;
      if (c.road == Road::FrameOfARemotePage) {
        // Only the frame fails. The page around it still finishes and keeps its title.
        EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "start", "fail", "finish"}));
        EXPECT_EQ(web->pageTitle(), "远程");
      } else {
        EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "fail"}));
        // After a refused main load the view is empty: neither the earlier page nor the file's
        // content remains.
        EXPECT_EQ(web->pageTitle(), "");
        EXPECT_EQ(web->documentText(), "");
      }
    }
    EXPECT_EQ(opens.take(), 0) << "the file was opened";
  }
}

TEST_F(WebViewTest, HtmlTextLoadsWithItsBaseAndUnknownSchemesFail) {
  web->loadHTMLString("<h1>标题</h1>", "http://example.invalid/a/");
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->events, (std::vector<std::string>{"start", "finish"}));
  // The base address becomes the address of the current request, while the content comes from the
  // string and not from that host.
  EXPECT_EQ(web->request()->url, "http://example.invalid/a/");
  watcher->events.clear();
  web->loadRequest({"weixin://dl/chat"});
  ASSERT_TRUE(settle());
  EXPECT_EQ(watcher->error->code, ui::WebView::unsupportedURL);
}

struct WebViewResolve : ::testing::Test {
  testing_support::Sandbox sandbox;
};

TEST_F(WebViewResolve, RelativeAddressesResolveAgainstThePage) {
  struct Case {
    const char* base;
    const char* url;
    const char* resolved;
  };
  // The first case drops the base's query before replacing the last segment: /a/b.html?x=1 with
  // c.html gives /a/c.html. A leading slash replaces the whole path, two slashes keep just the
  // scheme, a base without a path gets one, and an address with its own scheme comes back
  // unchanged.
  for (const auto& c :
       {Case{"http://h.cn/a/b.html?x=1", "c.html", "http://h.cn/a/c.html"},
        Case{"http://h.cn/a/b.html", "/d.html", "http://h.cn/d.html"},
        Case{"https://h.cn/a/", "//cdn.cn/e.js", "https://cdn.cn/e.js"},
        Case{"http://h.cn", "f.html", "http://h.cn/f.html"}, Case{"http://h.cn/a", "tel:10086", "tel:10086"}}) {
    EXPECT_EQ(ui::WebView::resolve(c.base, c.url), c.resolved) << c.base << " + " << c.url;
  }
}

// Pages are outside input: frames are found in one pass, whatever the length of a tag,
// and only where a browser would see them.
TEST_F(WebViewTest, ALoadedPageKnowsItsTitleAndLinksAndTheInspectorShowsTheTitle) {
  // The page is registered without a query and asked for with one. In the link, &amp; must be
  // decoded to & before the address is resolved, so job.html?id=2&amp;detail on this page ends as
  // jobs/job.html?id=2&detail.
  server.on("jobs/company.html",
            testing_support::FakeReply::text("<title>示例医院</title><a href='job.html?id=2&amp;detail'>神经内科</a>"
                                             "<a href='/top.html'>首页</a><a href='http://other.example/x'>外</a>"));
  web->loadRequest({server.url("jobs/company.html?id=1&enter")});
  ASSERT_TRUE(settle());
  EXPECT_EQ(web->pageTitle(), "示例医院");
  using Link = ui::WebView::Link;
  EXPECT_EQ(web->links(), (std::vector<Link>{{"神经内科", server.url("jobs/job.html?id=2&detail")},
                                             {"首页", server.url("top.html")},
                                             {"外", "http://other.example/x"}}));
  EXPECT_NE(ui::Inspector::describe(*web).find("title=\"示例医院\""), std::string::npos);
  // A page without title or links must leave none of the earlier page's behind.
  web->loadHTMLString("<p>none</p>", "");
  ASSERT_TRUE(app.runUntil([this] { return !web->isLoading(); }));
  EXPECT_EQ(web->pageTitle(), "");
  EXPECT_TRUE(web->links().empty());
}

TEST(WebViewFrames, FrameSourcesAreReadFromTagsOfAnyLength) {
  struct Case {
    const char* name;
    std::string html;
    std::vector<std::string> sources;
  };
  const std::string longAttribute(100'000, 'a');
  std::string longTag = "<iframe ";
  longTag += longAttribute;
  longTag += " src='i'>";
  std::string longValue = "<iframe title='";
  longValue += longAttribute;
  longValue += "' src='j'>";
  // 100,000 opening brackets that no tag completes. A scan that searched on to the end from each
  // of them would take quadratic time; the frame after them must still be found.
  std::string unclosed(100'000, '<');
  unclosed += "<iframe src='k'>";
  // The table fixes how broken markup is read: the first src wins, an empty or missing value gives
  // no frame, and a value cut off by the end of the page still counts with what is there.
  for (const auto& c : std::vector<Case>{
           {"quoted either way", "<IFRAME width=1 src='a.html'></iframe><iframe src=\"b.html\">", {"a.html", "b.html"}},
           {"unquoted and spaced", "<iframe  SRC = c.html >", {"c.html"}},
           {"the first src counts", "<iframe src='d' src='e'>", {"d"}},
           {"a quoted > stays inside", "<iframe title='a>b' src='f'>", {"f"}},
           {"other tags are not frames", "<iframes src='x'><img src='y'><frame src='z'>", {}},
           {"an empty src is none", "<iframe src=''><iframe src>", {}},
           {"commented out", "<!-- <iframe src='x'> --><iframe src='g'>", {"g"}},
           {"cut off in a value", "<iframe src='h", {"h"}},
           {"one tag of 100,000 characters", longTag, {"i"}},
           {"a value of 100,000 characters", longValue, {"j"}},
           {"100,000 unclosed tags", unclosed, {"k"}},
       }) {
    EXPECT_EQ(ui::WebView::frameSources(c.html), c.sources) << c.name;
  }
}

TEST(WebViewOutline, TitleAndLinksAreReadAsTheyShow) {
  using Link = ui::WebView::Link;
  struct Case {
    const char* name;
    std::string html;
    std::string title;
    std::vector<Link> links;
  };
  // White space is trimmed and runs of it shrink to one space, across nested tags too. Unknown
  // references stay as written. &#0; and &#x110000;, which lies past the last code point 10FFFF,
  // each become U+FFFD, while &#xZZ; has no digits and stays text. Unlike a frame's empty src, an
  // empty href does count, as a link with an empty address.
  for (const auto& c : std::vector<Case>{
           {"a page",
            "<html><head><title>示例医院</title></head><body><a href=\"job-1.html?id=1&amp;detail\">心血管内科</a></body>",
            "示例医院",
            {{"心血管内科", "job-1.html?id=1&detail"}}},
           {"nested tags and white space",
            "<TITLE>\n  招聘 <b>中心</b>\n</TITLE><A class=x HREF='a'> <b>示例</b>\n <i>医院</i> </A>",
            "招聘 中心",
            {{"示例 医院", "a"}}},
           {"character references", "<a href=b>a &lt;b&gt; &amp; &quot;c&quot; &#20027;&#x6CBB;&nbsp;x &unknown; &</a>", "",
            {{"a <b> & \"c\" 主治 x &unknown; &", "b"}}},
           {"bad numbers become the replacement character", "<a href=c>&#0;&#x110000;&#xZZ;</a>", "",
            {{"\xEF\xBF\xBD\xEF\xBF\xBD&#xZZ;", "c"}}},
           {"anchors without an address are no links", "<a name=top>top</a><a href=''>empty</a>", "", {{"empty", ""}}},
           {"an anchor inside another closes it", "<a href=d>one<a href=e>two</a>", "", {{"one", "d"}, {"two", "e"}}},
           {"an anchor left open ends with the page", "<a href=f>open", "", {{"open", "f"}}},
           {"commented out", "<!-- <a href=x>x</a> --><a href=g>g</a>", "", {{"g", "g"}}},
           {"a quoted > stays inside the tag", "<a title='1>2' href='h'>h</a>", "", {{"h", "h"}}},
           {"only the first title counts", "<title>one</title><title>two</title>", "one", {}},
           {"a lone < is text", "<a href=i>1 < 2</a>", "", {{"1 < 2", "i"}}},
       }) {
    const auto outline = ui::WebView::outline(c.html);
    EXPECT_EQ(outline.title, c.title) << c.name;
    EXPECT_EQ(outline.links, c.links) << c.name;
  }
}

TEST(WebViewOutline, TenThousandLinksAndAFiveMegabyteTextAreReadInOnePass) {
  std::string many;
  for (int n = 0; n < 10'000; ++n) many += "<a href=\"job-" + std::to_string(n) + ".html?id=1&amp;detail\">职位</a>";
  std::string huge = "<a href=x>";
  huge.append(5'000'000, 'y');
  huge += "</a>";
  // A million ampersands without a semicolon, in an anchor that is never closed. Looking for the
  // end of a reference must not run to the end of the text from each of them.
  std::string ampersands = "<a href=z>";
  ampersands.append(1'000'000, '&');
  // The clock starts after the inputs are built, so the limit below covers the reading alone.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ui::WebView::outline(many).links.size(), 10'000u);
  const auto long_ = ui::WebView::outline(huge);
  ASSERT_EQ(long_.links.size(), 1u);
  EXPECT_EQ(long_.links[0].text.size(), 5'000'000u);
  EXPECT_EQ(ui::WebView::outline(ampersands).links.at(0).text.size(), 1'000'000u);
  // Linear: well under a second even on a loaded machine; a quadratic scan takes minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
