// The doctor's-day column: its signed home address with a fresh time stamp, the cache
// policy by the network, the sliding menu with its overlay, the four menu buttons and the
// sub pages they open, and the loading overlay and placeholder of a page that fails.

#include <memory>
#include <optional>
#include <string>

#include "Clinic/DoctorOneDayViewController.h"
#include "Clinic/SecondDoctorOneDayViewController.h"
#include "ClinicFixture.h"
#include "base/Reachability.h"
#include "ui/ProgressHUD.h"
#include "ui/WebView.h"

namespace clinic_test {
namespace {

using Status = base::Reachability::Status;
using Policy = ui::WebRequest::CachePolicy;

// Nothing listens there: every load fails.
constexpr const char* kDeadSite = "http://127.0.0.1:9/";

// Takes the server, the clock and the sign-in helper from the services tab's fixture but does not
// show the tab. The open() here hides the base's and points `navigation` at a new stack, which the
// inherited helpers then work on.
class DoctorOneDayTest : public ServicesTabTest {
 protected:
  std::string site;

  DoctorOneDayTest() {
    site = server.url("");
    useSite(site);
  }
  // The reachability object is shared by the whole process, so the override has to be taken back
  // or it would reach the tests that run later.
  ~DoctorOneDayTest() override {
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
  }
  // The address must end in a slash, since the page paths are appended straight to it.
  void useSite(const std::string& address) {
    site = address;
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"CommunitySiteURL", address}});
  }
  // Waits until the shared object reports the new status, so that a page opened next builds its
  // request by it.
  void network(Status status) {
    base::Reachability::shared().setOverride(status);
    ApiSessionManager::manager();
    ASSERT_TRUE(harness.runUntil([&] { return base::Reachability::shared().status() == status; }));
  }
  // Puts the page on a fresh stack over a plain root and returns without waiting for the load, so
  // a test can look at the request and the loading overlay first. The address is used for the sub
  // page alone and is set before the push, as the push loads the page.
  template <typename Page = DoctorOneDayViewController>
  std::shared_ptr<Page> open(const std::string& url = {}) {
    auto page = AllocDeallocViewController::create<Page>();
    if constexpr (std::is_same_v<Page, SecondDoctorOneDayViewController>) page->setUrl(url);
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
    return page;
  }
  // Looks only at the page's direct subviews; null means the page holds no web view there.
  std::shared_ptr<ui::WebView> web(const std::shared_ptr<ui::ViewController>& page) const {
    for (const auto& view : page->view()->subviews())
      if (auto found = std::dynamic_pointer_cast<ui::WebView>(view)) return found;
    return nullptr;
  }
  // The signature covers the user id and the key but not the time stamp, so it stays the same from
  // one opening to the next.
  std::string home(const std::string& userid, const std::string& timestamp) const {
    return site + "doctorDay/web/?from=clr&userid=" + userid + "&sign=" + sign(userid) + "&timestamp=" + timestamp;
  }
  // The bar button has no caption and is found by its picture. The half second lets the slide
  // finish before frames are compared.
  void tapMenuButton() {
    ASSERT_TRUE(harness.tap(harness.findPicture("questionAreaHomeRightBg"))) << harness.lastError();
    harness.advance(0.5);
  }
  // The clear overlay over the page while the menu is open.
  std::shared_ptr<ui::View> overlay(const std::shared_ptr<ui::ViewController>& page) const {
    // The overlay is known only by its frame, the part of a 375 by 667 screen that the 130 wide
    // menu leaves free: 245 by 667. Null means the menu is closed.
    for (const auto& view : page->view()->subviews())
      if (view->frame() == ui::Rect{0, 0, 375 - 130, 667}) return view;
    return nullptr;
  }
  // The menu at the right edge, found shown or hidden.
  std::shared_ptr<ui::View> menu() const {
    // Finds the menu as the parent of its first button, tag 600. Without that button it gives the
    // page's own view, so callers do not get null.
    auto page = navigation->viewControllers().back();
    auto button = page->view()->viewWithTag(600);
    return button ? button->superview() : page->view();
  }
};

TEST_F(DoctorOneDayTest, TheHomeAddressIsSignedWithTheDoctorAndAFreshTimeStamp) {
  signIn(identity(20));
  auto page = open();
  EXPECT_EQ(page->title(), "中国医生的一天");
  auto loaded = web(page)->request();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->url, home(kPid, "1741915800"));
  EXPECT_EQ(loaded->timeoutInterval, 10);

  // The clock moves only by hand, so 1741915800 plus 65 gives the exact stamp 1741915865.
  clock.advance(65);
  EXPECT_EQ(web(open())->request()->url, home(kPid, "1741915865")) << "each opening stamps anew";

  // This record has an empty pid, so `userid` is empty in the address too, yet the address is
  // still built and loaded.
  signIn(identity(0));
  EXPECT_EQ(web(open())->request()->url, home("", "1741915865")) << "no doctor: the key alone is signed";
}

TEST_F(DoctorOneDayTest, TheCachePolicyFollowsTheNetwork) {
  const struct {
    Status status;
    Policy policy;
  } cases[] = {
      {Status::reachableViaWiFi, Policy::ReloadIgnoringLocalCacheData},
      {Status::reachableViaWWAN, Policy::ReloadIgnoringLocalCacheData},
      {Status::notReachable, Policy::ReturnCacheDataElseLoad},
  };
  // The status is set before each opening because the policy is fixed when the request is made.
  // With either kind of connection the cache is passed over; only without one may a stored copy be
  // shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(base::toString(c.status));
    network(c.status);
    EXPECT_EQ(web(open())->request()->cachePolicy, c.policy);
  }
}

TEST_F(DoctorOneDayTest, TheMenuSlidesInWithAnOverlayThatClosesIt) {
  auto page = open();
  settle();
  EXPECT_TRUE(menu()->isHidden());
  tapMenuButton();
  EXPECT_FALSE(menu()->isHidden());
  // The web view moves left by the menu's width, and the menu takes the freed strip from x = 245
  // to the right edge.
  EXPECT_EQ(web(page)->frame().x(), -130);
  EXPECT_EQ(menu()->frame(), (ui::Rect{375 - 130, 0, 130, page->view()->bounds().height()}));
  ASSERT_TRUE(overlay(page));
  ASSERT_TRUE(harness.tap(overlay(page))) << harness.lastError();
  harness.advance(0.5);
  EXPECT_EQ(web(page)->frame().x(), 0);
  EXPECT_FALSE(overlay(page));
  EXPECT_TRUE(menu()->isHidden());
  EXPECT_EQ(navigation->topViewController(), page) << "the overlay's tap does nothing else";

  // The first tap opens the menu and the second closes it, so the same button works both ways and
  // the overlay must be gone again.
  tapMenuButton();
  tapMenuButton();
  EXPECT_EQ(web(page)->frame().x(), 0) << "the bar button closes an open menu";
  EXPECT_FALSE(overlay(page));
}

TEST_F(DoctorOneDayTest, TheMenuButtonsCloseTheMenuThenOpenTheirPages) {
  auto page = open();
  settle();
  // Tags 601 and 602 each record one event, while 600 and 603 record none. The back button pushes
  // no page.
  const struct {
    int tag;
    const char* caption;
    std::string title;  // "" when nothing is pushed
    std::string path;
    std::vector<std::string> events;
  } buttons[] = {
      {600, "返回上一页", "", "", {}},
      {601, "我要投稿", "我要投稿", "doctorDay/web/tou/?from=clr", {"Contributors"}},
      {602, "活动介绍", "活动介绍", "doctorDay/web/active/?from=clr", {"introduction"}},
      {603, "关于我们", "关于我们", "doctorDay/web/join/?from=clr", {}},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.tag);
    tapMenuButton();
    auto button = harness.findTag(b.tag);
    ASSERT_TRUE(button);
    EXPECT_TRUE(harness.find(b.caption));
    // Counted after the menu is open and just before the tap, so only events of the menu button
    // itself are compared.
    const auto before = eventCount();
    ASSERT_TRUE(harness.tap(button)) << harness.lastError();
    settle();
    harness.advance(0.5);
    EXPECT_EQ(web(page)->frame().x(), 0);
    EXPECT_FALSE(overlay(page));
    EXPECT_EQ(eventsSince(before), b.events);
    if (b.title.empty()) {
      EXPECT_EQ(navigation->topViewController(), page) << "the first page has no history to go back to";
      continue;
    }
    auto second = std::dynamic_pointer_cast<SecondDoctorOneDayViewController>(navigation->topViewController());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title(), b.title);
    EXPECT_EQ(second->url(), site + b.path);
    EXPECT_EQ(web(second)->request()->url, site + b.path);
    // Unlike the home page, a sub page leaves caching to the protocol's default, whatever the
    // network.
    EXPECT_EQ(web(second)->request()->cachePolicy, Policy::UseProtocolCachePolicy);
    // Goes back to the same page object, whose menu is closed by now, so the next round can open
    // it again.
    navigation->popToViewController(page, false);
    harness.advance(0.5);
  }
}

TEST_F(DoctorOneDayTest, BackStepsThroughThePagesHistory) {
  auto page = open();
  settle();
  const std::string first = web(page)->request()->url;
  // Following a link gives the web view a history, which the first page lacks. With it the same
  // button, tag 600, returns to the home address instead of doing nothing.
  ASSERT_TRUE(web(page)->tapLink(site + "doctorDay/web/story/"));
  settle();
  EXPECT_TRUE(web(page)->canGoBack());
  tapMenuButton();
  ASSERT_TRUE(harness.tap(harness.findTag(600))) << harness.lastError();
  settle();
  EXPECT_EQ(web(page)->request()->url, first);
}

// The title follows from the address as a whole: this one has the path of "我要投稿" but ends in
// "from=app" instead of "from=clr", so it falls to the default title.
TEST_F(DoctorOneDayTest, ASubPageWithAnotherAddressIsAboutUs) {
  const std::string other = site + "doctorDay/web/tou/?from=app";
  EXPECT_EQ(open<SecondDoctorOneDayViewController>(other)->title(), "关于我们");
}

TEST_F(DoctorOneDayTest, LoadingShowsTheOverlayAndAFailureThePlaceholder) {
  auto page = open();
  // Checked before settle(), as the overlay is gone once the load has ended.
  EXPECT_TRUE(ui::ProgressHUD::HUDForView(page->view())) << "while the page loads";
  settle();
  harness.advance(1);
  EXPECT_FALSE(ui::ProgressHUD::HUDForView(page->view()));
  EXPECT_FALSE(harness.findTag(501));

  // The address has to change before the pages open, since the home page reads it when it builds
  // its request. Both pages are opened before the loop body first runs, and the list keeps them
  // alive.
  useSite(kDeadSite);
  for (const auto& failing : std::initializer_list<std::shared_ptr<ui::ViewController>>{
           open(), open<SecondDoctorOneDayViewController>(std::string(kDeadSite) + "doctorDay/web/join/?from=clr")}) {
    settle();
    harness.advance(1);
    EXPECT_FALSE(ui::ProgressHUD::HUDForView(failing->view()));
    bool placeholder = false;
    // Searches the failing page's own subviews rather than the screen: opening the second page
    // hosted a new stack in place of the first page's.
    for (const auto& view : failing->view()->subviews()) placeholder = placeholder || view->tag() == 501;
    EXPECT_TRUE(placeholder);
  }
}

}  // namespace
}  // namespace clinic_test
