#pragma once
// A news page over a fake API server: a navigation stack in a key window, the article's
// page served by the same server, a manual clock, and helpers for the article's state,
// the overlays' texts and the requests of one route.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "News/ArticleModel.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/WebView.h"

namespace news_test {

inline constexpr const char* kStateRoute = "zixun/index.interface.php?c=article&a=msg";
inline constexpr const char* kCollectRoute = "zixun/index.interface.php?c=collection&a=actionAdd";
inline constexpr const char* kUncollectRoute = "zixun/index.interface.php?c=collection&a=actionDel";
inline constexpr const char* kPraiseRoute = "zixun/index.interface.php?c=praise&a=actionAdd";
inline constexpr const char* kDoctor = "10086";
inline constexpr double kStart = 1741915800.0;  // 2025-03-14 09:30 in Shanghai

inline std::string signOf(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }

inline base::Value stateReply(const base::Value& list) { return {{"code", 0}, {"msg", "成功"}, {"list", list}}; }
inline base::Value state(bool colle, bool praise, const base::Value& commNum) {
  return {{"colle", colle}, {"praise", praise}, {"commNum", commNum}};
}
inline base::Value reply(int code, const std::string& msg) { return {{"code", code}, {"msg", msg}}; }

// The parameter names of a request, in the order sent.
inline std::vector<std::string> namesOf(const testing_support::RecordedRequest& request) {
  std::vector<std::string> names;
  for (const auto& [name, value] : request.form) names.push_back(name);
  return names;
}

class PageTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kStart};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  PageTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    server.on("a/1001.html", testing_support::FakeReply::text("<html><body>资讯正文</body></html>"));
    server.on(kStateRoute, testing_support::FakeReply::json(stateReply(state(false, false, "0"))));
  }
  ~PageTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  static void signIn(const std::string& pid = kDoctor) {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", pid}, {"isdoctor", 1}, {"isjob", "1"}}));
  }
  ArticleModel article(const std::string& path = "a/1001.html") const {
    ArticleModel model;
    model.id = "1001";
    model.title = "2型糖尿病血糖管理专家共识发布";
    model.url = path.empty() ? "" : server.url(path);
    model.image = "";
    return model;
  }

  // A stack whose root is a plain screen, `page` pushed on it.
  void show(const std::shared_ptr<ui::ViewController>& page) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    base::RunLoop::main().runPending();
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
  }
  // Until the requests and page loads on their way have landed; the clock stands.
  void land() {
    EXPECT_TRUE(harness.runUntil([this] {
      auto web = harness.find<ui::WebView>();
      return net::HttpClient::shared().runningCount() == 0 && (!web || !web->isLoading());
    }));
    base::RunLoop::main().runPending();
  }
  // Lets the replies land and the overlays and animations end, as a user waits.
  void idle(double seconds = 1) {
    land();
    harness.advance(seconds);
    land();
  }
  void tap(const std::string& target) { ASSERT_TRUE(harness.tap(target)) << harness.lastError(); }
  // A finger at `at` in `view`'s coordinates, on whatever lies there: a spot of a bar or a
  // panel that no control covers, or the dimmed cover.
  void touchAt(const ui::View& view, ui::Point at) {
    const ui::Point spot = view.convertPointTo(at, nullptr);
    ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Began, spot));
    ASSERT_TRUE(harness.window()->sendTouch(ui::Touch::Phase::Ended, spot));
  }
  // The dimmed cover near the page's top, clear of its bars and panels.
  void tapCover(ui::ViewController& page) { touchAt(*page.view(), {page.view()->bounds().midX(), 30}); }

  std::vector<testing_support::RecordedRequest> requests(const char* route) const { return server.requestsTo(route); }
  // The overlays' texts and pictures since the last call.
  static std::vector<ui::Application::BriefMessage> messages() { return ui::Application::shared().takeBriefMessages(); }
  static ui::Application::BriefMessage success(const std::string& text) { return {text, "success.png"}; }
  static ui::Application::BriefMessage error(const std::string& text) { return {text, "error.png"}; }

  std::shared_ptr<ui::Button> button(const std::string& title) const {
    return std::dynamic_pointer_cast<ui::Button>(harness.find(title));
  }
};

}  // namespace news_test
