// The drug and examination item pages, one table for both twins: the state query, the
// collect button by the reply, the toggle's outcomes, a visitor's tap and the state after
// a log-in, and the web page's life.

#include <gtest/gtest.h>

#include "References/CheckDetailController.h"
#include "References/PillDetailController.h"
#include "References/ReferencesScreens.h"
#include "ReferencesFixture.h"
#include "Tool/ApiSign.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/WebView.h"

namespace references_test {
namespace {

using testing_support::FakeReply;

// Both twins ask this one route, so a request is told apart by its channel parameter and not by
// its address.
constexpr const char* kStateRoute = "shouce/index.interface.php?c=status&a=status";

// Holds what differs between the two pages. The tests loop over the table and otherwise expect the
// same behaviour from both.
struct Twin {
  const char* name;
  // The channel the page has to send in the state query and in the toggle, whatever number it was
  // opened with.
  int channel;
  // The analytics event expected last in the log after an item has been collected; a removal must
  // not log it.
  const char* event;
  std::function<std::shared_ptr<HandbookItemPageBase>(const std::string& url, int openedWith)> make;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// and the pointers into it stay valid. The drug page comes first, and twins()[0] relies on that.
const std::vector<Twin>& twins() {
  static const std::vector<Twin> all = {
      {"drug", 2, "ydcollection",
       [](const std::string& url, int openedWith) {
         PharmaThirdModel model;
         // Both twins use the id "41", so one expected id and one expected signature serve for
         // both.
         model.id = "41";
         model.title = "阿司匹林";
         model.url = url;
         // The cast yields null if the factory returns some other kind of screen, and open() then
         // stops at its assertion.
         return std::dynamic_pointer_cast<HandbookItemPageBase>(ReferencesScreens::pillDetail(openedWith, model));
       }},
      {"examination", 1, "sccollection",
       [](const std::string& url, int openedWith) {
         SubCheckBookModel model;
         model.id = "41";
         model.title = "血常规";
         model.url = url;
         return std::dynamic_pointer_cast<HandbookItemPageBase>(ReferencesScreens::checkDetail(openedWith, model));
       }},
  };
  return all;
}

// Keeps the page under test by its base class, so that one test body can drive either twin.
class ItemPageTest : public ReferencesTest {
 protected:
  std::shared_ptr<HandbookItemPageBase> screen;

  ItemPageTest() { server.on("static/item.html", FakeReply::text("<html><title>i</title><body>正文</body></html>")); }

  // The state reply is registered before the push, because pushing and settling already runs the
  // query. ASSERT_TRUE needs a function returning void, so the page is left in screen instead of
  // being returned.
  void open(const Twin& twin, const base::Value& state = stateReply(false), int openedWith = 0) {
    server.on(kStateRoute, FakeReply::json(state));
    screen = twin.make(server.url("static/item.html"), openedWith);
    ASSERT_TRUE(screen);
    push(screen);
  }
  static base::Value stateReply(bool collected) {
    base::Value list = base::Value::object();
    list["iscollection"] = collected ? 1 : 0;
    return {{"code", 0}, {"list", list}};
  }
  std::string picture() const {
    auto button = screen->collectButton();
    return button && button->backgroundImageForState(ui::Control::Normal) ? button->backgroundImageForState(ui::Control::Normal)->name() : std::string("<none>");
  }
  static std::vector<ui::Application::BriefMessage> messages() {
    return ui::Application::shared().takeBriefMessages();
  }
};

TEST_F(ItemPageTest, TheStateQueryAsksForTheTwinsChannelSignedOverTheItem) {
  for (const auto& twin : twins()) {
    for (const char* pid : {"0", "10086"}) {
      SCOPED_TRACE(std::string(twin.name) + " " + pid);
      signIn(pid);
      // The loop opens four pages on one server, so the count is taken before each and must grow
      // by exactly one.
      const auto before = server.requestsTo(kStateRoute).size();
      // 7 is neither twin's channel, so a page that passed on its opening number would fail the
      // channel check below.
      open(twin, stateReply(false), 7);
      ASSERT_EQ(server.requestsTo(kStateRoute).size(), before + 1);
      const auto request = server.requestsTo(kStateRoute).back();
      EXPECT_EQ(request.param("userid"), pid);
      EXPECT_EQ(request.param("id"), "41");
      EXPECT_EQ(request.param("channel"), std::to_string(twin.channel)) << "whatever the opener set";
      // The signature covers the item id alone: it is the same for the visitor "0" and for doctor
      // "10086", and for both channels.
      EXPECT_EQ(request.param("sign"), ApiSign::record("41"));
    }
  }
}

// The selected picture needs code 0 and a list object whose iscollection is 1. Other answered
// replies fall back to the normal picture, while a failed request leaves no picture at all.
TEST_F(ItemPageTest, TheButtonFollowsTheStateReply) {
  base::Value notObject = {{"code", 0}, {"list", "yes"}};
  struct Case {
    const char* name;
    // No value stands for a request that the server answers with status 500.
    std::optional<base::Value> reply;
    const char* picture;
  };
  // The "no code" row carries the same list as "collected", so it would show the selected picture
  // if the code were not checked.
  const std::vector<Case> cases = {{"collected", stateReply(true), "collected_btn_selected"},
                                   {"not collected", stateReply(false), "collected_btn_normal"},
                                   {"list not an object", notObject, "collected_btn_normal"},
                                   {"refused", base::Value{{"code", 3}, {"msg", "x"}}, "collected_btn_normal"},
                                   {"no code", base::Value{{"list", stateReply(true)["list"]}}, "collected_btn_normal"},
                                   {"failed", std::nullopt, "<none>"}};
  for (const auto& twin : twins()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(twin.name) + " " + c.name);
      if (c.reply) {
        open(twin, *c.reply);
      } else {
        // open() serves its argument as JSON and cannot express a failure, so this branch sets the
        // route and pushes the page itself.
        server.on(kStateRoute, FakeReply::text("", "text/html", 500));
        screen = twin.make(server.url("static/item.html"), 0);
        push(screen);
      }
      EXPECT_EQ(picture(), c.picture);
      if (auto button = screen->collectButton()) {
        EXPECT_TRUE(button->isEnabled());
      }
    }
  }
}

// Each case starts from a page that is not collected. Code 2 therefore leaves the picture as it
// was, and it is the message that tells a removal from a failure.
TEST_F(ItemPageTest, TheToggleByItsReply) {
  struct Case {
    const char* name;
    std::optional<base::Value> reply;
    const char* picture;
    // Codes 0 and 2 show the server's own text. For code 1 the server's "x" is replaced by the
    // fixed failure text, the same one a failed request gives.
    const char* message;
    bool event;
  };
  const std::vector<Case> cases = {
      {"collected", base::Value{{"code", 0}, {"msg", "收藏成功"}}, "collected_btn_selected", "收藏成功", true},
      {"removed", base::Value{{"code", 2}, {"msg", "取消收藏成功"}}, "collected_btn_normal", "取消收藏成功", false},
      {"other code", base::Value{{"code", 1}, {"msg", "x"}}, "collected_btn_normal", "对不起！请求失败", false},
      {"failed", std::nullopt, "collected_btn_normal", "对不起！请求失败", false},
  };
  for (const auto& twin : twins()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(twin.name) + " " + c.name);
      server.on(kCollectRoute, c.reply ? FakeReply::json(*c.reply) : FakeReply::text("", "text/html", 500));
      open(twin);
      // Discards what opening the page and earlier cases left, so that the first message read
      // below belongs to this tap.
      messages();
      const auto eventsBefore = events().size();
      ASSERT_TRUE(harness->tap(screen->collectButton())) << harness->lastError();
      settle();
      // Requests of earlier cases stay recorded, so the last one is this tap's.
      const auto request = server.requestsTo(kCollectRoute).back();
      // The toggle names the item "collecid", whereas the state query calls it "id".
      EXPECT_EQ(request.param("collecid"), "41");
      EXPECT_EQ(request.param("channel"), std::to_string(twin.channel));
      EXPECT_EQ(request.param("userid"), "10086");
      EXPECT_EQ(request.param("sign"), ApiSign::record("41"));
      EXPECT_EQ(picture(), c.picture);
      const auto shown = messages();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.front().text, c.message);
      // The log must have grown as well as end with the event. Otherwise "removed" could be misled
      // by the event that "collected" logged one pass earlier.
      EXPECT_EQ(events().size() > eventsBefore && events().back() == twin.event, c.event);
      EXPECT_TRUE(screen->collectButton()->isEnabled());
    }
  }
}

TEST_F(ItemPageTest, FromTheCollectionsARemovalHandsTheItemBackAndPopsAfterHalfASecond) {
  // Code 2 is the removal; 0 and 1 are the controls that must leave the page open and hand nothing
  // back.
  for (int code : {0, 2, 1}) {
    SCOPED_TRACE(code);
    server.on(kCollectRoute, FakeReply::json({{"code", code}, {"msg", "m"}}));
    std::vector<std::string> handedBack;
    PharmaThirdModel model;
    model.id = "41";
    model.url = server.url("static/item.html");
    // Built directly rather than through the table, because the flag and the resume block belong
    // to the drug page's own type.
    auto page = AllocDeallocViewController::create<PillDetailController>();
    page->setModel(model);
    page->setFlag("CollectedList");
    page->setResumeBlock([&](const PharmaThirdModel& item) { handedBack.push_back(item.id); });
    // The item starts as collected, so the tap asks for a removal.
    server.on(kStateRoute, FakeReply::json(stateReply(true)));
    screen = page;
    push(screen);
    ASSERT_TRUE(harness->tap(screen->collectButton())) << harness->lastError();
    base::RunLoop::main().runPending();
    EXPECT_TRUE(harness->runUntil([&] { return server.requestsTo(kCollectRoute).size() > 0; }));
    settle();
    EXPECT_EQ(handedBack.size(), code == 2 ? 1u : 0u);
    // With code 2 the page has been popped by now; with 0 and 1 it is still on top.
    EXPECT_EQ(top() == screen, code != 2);
  }
}

TEST_F(ItemPageTest, OneToggleAtATimeTheButtonWaitsForTheAnswer) {
  FakeReply slow = FakeReply::json({{"code", 0}, {"msg", "收藏成功"}});
  // The delay leaves time to look at the button while the answer is outstanding.
  slow.delay = 0.3;
  server.on(kCollectRoute, slow);
  open(twins()[0]);
  auto button = screen->collectButton();
  ASSERT_TRUE(harness->tap(button));
  // The button is disabled by the tap itself, before any reply, which is what keeps a second
  // toggle from being sent.
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(harness->tap(button)) << "a disabled button takes no tap";
  settle();
  EXPECT_EQ(server.requestsTo(kCollectRoute).size(), 1u);
  EXPECT_TRUE(button->isEnabled());
}

TEST_F(ItemPageTest, AVisitorIsSentToLogInAndGetsHisStateAfterwards) {
  for (const auto& twin : twins()) {
    SCOPED_TRACE(twin.name);
    signIn("0");
    open(twin);
    ASSERT_TRUE(harness->tap(screen->collectButton())) << harness->lastError();
    settle();
    // The tap notes that the state is still owed. The page reads this note when it appears again
    // and clears it after asking.
    EXPECT_TRUE(screen->needState());
    EXPECT_EQ(harness->presentedControllers().size(), 1u);
    EXPECT_TRUE(server.requestsTo(kCollectRoute).empty());
    // He logs in as doctor "7", whose id has one digit, and the page comes back.
    signIn("7");
    // The reply changes before the page reappears, so the selected picture can only come from a
    // second query.
    server.on(kStateRoute, FakeReply::json(stateReply(true)));
    screen->dismissViewControllerAnimated(false);
    // The test calls the appearance step by hand, after the dismissal, to make the page ask again
    // under the new id.
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(server.requestsTo(kStateRoute).back().param("userid"), "7");
    EXPECT_FALSE(screen->needState());
    EXPECT_EQ(picture(), "collected_btn_selected");
  }
}

TEST_F(ItemPageTest, TheWebPageDrivesTheButtonAndTheOverlay) {
  for (const auto& twin : twins()) {
    SCOPED_TRACE(twin.name);
    open(twin);
    EXPECT_TRUE(navigation->topViewController()->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_FALSE(harness->findClass("ProgressHUD"));
    // The web view callbacks are called directly, so the order of start, finish and failure does
    // not depend on a real load.
    screen->webViewDidStartLoad(*screen->webView());
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(harness->findClass("ProgressHUD"));
    screen->webViewDidFinishLoad(*screen->webView());
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
    screen->webViewDidStartLoad(*screen->webView());
    // A cancelled load counts as a failure too: the overlay goes, the network error view comes,
    // and the button stays disabled, unlike after a finish.
    screen->didFailLoadWithError(*screen->webView(), net::Error::transport(net::Error::cancelled, "stopped"));
    settle();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(harness->findTag(BasicViewController::kNetworkErrorTag));
    EXPECT_FALSE(harness->findClass("ProgressHUD"));
  }
}

}  // namespace
}  // namespace references_test
