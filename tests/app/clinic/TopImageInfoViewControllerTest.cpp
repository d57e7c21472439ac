/*
 * Drives a web page screen built from a TopImageModel and checks its title, the request its web
 * view makes, how the cache policy follows the network, and what its share sheet carries. link()
 * supplies the model, show() hosts the page in a navigation stack, and request() or
 * openShareSheet() reads back what the page did. Reachability is one shared object, so network()
 * has to run before show() in tests that depend on the status, and the fixture's destructor undoes
 * it.
 */
#include <memory>
#include <optional>
#include <string>

#include "Account/NewLoginViewController.h"
#include "Clinic/TopImageInfoViewController.h"
#include "ClinicFixture.h"
#include "News/ShareView.h"
#include "Tool/ApiSessionManager.h"
#include "base/Reachability.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"

namespace clinic_test {
namespace {

using Status = base::Reachability::Status;
using Policy = ui::WebRequest::CachePolicy;

// Each call builds a new model, so a test can alter its copy and still compare the page with an
// untouched link(). The bannerId "1" is the value the share sheet later reports as its shareId.
TopImageModel link() {
  TopImageModel model;
  model.title = "医生节特别活动";
  model.htmlUrl = "http://127.0.0.1:9/static/doctors-day.html?id=1&time=1741915800.000000";
  model.articleImageUrl = "http://127.0.0.1:9/static/banner.png";
  model.bannerId = "1";
  return model;
}

class TopImageInfoTest : public ServicesTabTest {
 protected:
  // The override lives in a shared object and would outlast the test; nullopt takes the forced
  // status away so the next test doesn't start with it.
  ~TopImageInfoTest() override {
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
  }
  // Sets the network and waits until the API client's monitor has reported it.
  void network(Status status) {
    base::Reachability::shared().setOverride(status);
    // The returned manager isn't used here. The call makes sure it exists before the wait below
    // begins.
    ApiSessionManager::manager();
    ASSERT_TRUE(harness.runUntil([&] { return base::Reachability::shared().status() == status; }));
  }
  // The model is set before the push, so the page has it by the time it is displayed. The page
  // sits above a plain root controller, and each call builds a new navigation stack, which lets a
  // test show several pages in turn.
  std::shared_ptr<TopImageInfoViewController> show(TopImageModel model) {
    auto page = AllocDeallocViewController::create<TopImageInfoViewController>();
    page->setModel(std::move(model));
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
    return page;
  }
  // Empty both when no web view is found and when the web view has no request, so callers assert
  // on it before reading a field.
  std::optional<ui::WebRequest> request() const {
    auto web = harness.find<ui::WebView>();
    return web ? web->request() : std::nullopt;
  }
  std::shared_ptr<ShareView> openShareSheet() {
    if (!harness.tap(harness.findPicture("shareTopImage_normal"))) return nullptr;
    harness.advance(0.5);
    // The sheet holds what it shares once its picture is settled.
    EXPECT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    EXPECT_TRUE(harness.waitForPictures());
    base::RunLoop::main().runPending();
    return harness.find<ShareView>();
  }
};

TEST_F(TopImageInfoTest, ThePageIsTitledAndLoadsItsAddress) {
  network(Status::reachableViaWiFi);
  auto page = show(link());
  EXPECT_EQ(page->navigationItem()->title(), "医生节特别活动");
  const auto loaded = request();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->url, link().htmlUrl);
  EXPECT_EQ(loaded->timeoutInterval, 10);

  TopImageModel untitled = link();
  untitled.title.clear();
  EXPECT_EQ(show(untitled)->navigationItem()->title(), "");
}

TEST_F(TopImageInfoTest, TheCachePolicyFollowsTheNetwork) {
  const struct {
    Status status;
    Policy policy;
  } cases[] = {
      {Status::reachableViaWiFi, Policy::ReloadIgnoringLocalCacheData},
      {Status::reachableViaWWAN, Policy::ReloadIgnoringLocalCacheData},
      {Status::notReachable, Policy::ReturnCacheDataElseLoad},
  };
  // Every pass sets the status first and then opens a new page, as the policy is read from the
  // request that page made. Of the three statuses, only notReachable accepts cached data.
  for (const auto& c : cases) {
    SCOPED_TRACE(base::toString(c.status));
    network(c.status);
    show(link());
    const auto loaded = request();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->cachePolicy, c.policy);
  }
}

TEST_F(TopImageInfoTest, TheShareSheetSharesThePage) {
  signIn(identity(20));
  show(link());
  auto sheet = openShareSheet();
  ASSERT_TRUE(sheet) << harness.lastError();
  EXPECT_EQ(sheet->frame().width(), 375);
  EXPECT_EQ(sheet->title(), "医生节特别活动");
  EXPECT_EQ(sheet->url(), link().htmlUrl);
  EXPECT_EQ(sheet->shareId(), "1");
  EXPECT_EQ(sheet->shareText(), "");
  // A doctor's circle share asks for no log-in.
  ASSERT_TRUE(harness.tap("医圈")) << harness.lastError();
  harness.advance(1);
  EXPECT_TRUE(harness.presentedControllers().empty());
}

TEST_F(TopImageInfoTest, AVisitorSharingIntoTheCircleOrToAColleagueIsAskedToLogIn) {
  for (const char* target : {"医圈", "名片夹"}) {
    SCOPED_TRACE(target);
    signIn(identity(0));
    auto page = show(link());
    ASSERT_TRUE(openShareSheet());
    ASSERT_TRUE(harness.tap(target)) << harness.lastError();
    harness.advance(1);
    // The log-in screen comes wrapped in its own navigation controller, so the check looks at the
    // first controller of that stack.
    const auto presented = harness.presentedControllers();
    ASSERT_EQ(presented.size(), 1u);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented[0]);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front()));
    EXPECT_FALSE(harness.find<ShareView>()) << "the sheet has closed";
    // Without this the log-in stack from the first target would still be presented, and the second
    // pass could not count on finding exactly one.
    page->dismissViewControllerAnimated(false);
    harness.advance(1);
  }
}

}  // namespace
}  // namespace clinic_test
