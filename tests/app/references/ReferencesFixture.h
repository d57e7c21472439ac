/*
 * Gives each test a signed-in app running against a fake server, with screens hosted in a real
 * navigation stack. The constructor points the settings at the server, signs in and creates the
 * download records; a test then registers its replies and calls push(), which settles before and
 * after showing the screen. Replies belong before the push, since a screen may load as soon as it
 * appears. The guide helpers build list replies.
 */
#pragma once
// The reference screens' fixture: the signed-in doctor "10086", a fake API server, a
// manual clock, a navigation stack hosted in a window, and the guide replies.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Literature/LiteratureScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"

namespace references_test {

inline constexpr const char* kListRoute = "shouce/index.interface.php?c=guide&a=list";
inline constexpr const char* kOfficesRoute = "shouce/index.interface.php?c=guide&a=offices";
inline constexpr const char* kDownloadRoute = "shouce/index.interface.php?c=download&a=download";

class ReferencesTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock{1741915800};
  testing_support::FakeApiServer server;
  // Optional so that the destructor can end the harness early, while the server, the clock and the
  // sandbox still exist.
  std::optional<testing_support::AppHarness> harness{std::in_place};
  std::shared_ptr<ui::NavigationController> navigation;

  ReferencesTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
    signIn("10086");
    // As the launch does.
    LiteratureScreens::createDownloadRecords();
  }
  ~ReferencesTest() override {
    // Requests are cancelled before the harness goes, so that none is left running while the
    // screens are torn down.
    net::HttpClient::shared().cancelAll();
    harness.reset();
  }

  // May be called again within a test to change the user; the visitor is the pid "0".
  static void signIn(const std::string& pid) {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", pid}, {"realname", "王示例"}}));
  }

  void push(const std::shared_ptr<ui::ViewController>& screen) {
    // Each push builds a new stack over an empty root, which leaves something to return to when
    // the screen pops itself.
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness->host(navigation);
    settle();
    navigation->pushViewController(screen, false);
    settle();
  }

  void settle() { harness->settle(); }

  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
  // The one alert standing, as "title|message"; "" for none.
  std::string alert() const {
    // If several alerts stand, the last one is reported.
    const auto alerts = harness->alerts();
    return alerts.empty() ? std::string() : alerts.back()->title() + "|" + alerts.back()->message();
  }
  static std::vector<std::string> events() { return services::Analytics::shared()->events(); }

  // `count` guides with ids from `first`.
  static base::Value guides(int first, int count) {
    base::Value list = base::Value::array();
    for (int i = first; i < first + count; ++i) {
      const std::string id = std::to_string(i);
      base::Value guide = base::Value::object();
      guide["id"] = id;
      guide["title"] = "指南" + id;
      guide["author"] = "学会" + id;
      guide["filesize"] = "1.2M";
      guide["url"] = "http://h/g" + id;
      // Alternates by id: guides(1, 2) gives 1 for guide 1 and 0 for guide 2.
      guide["ispraise"] = i % 2;
      guide["iscollection"] = "0";
      list.push_back(std::move(guide));
    }
    return list;
  }
  static base::Value page(const base::Value& list, std::optional<int> total) {
    base::Value reply = {{"code", 0}, {"msg", "获取成功"}, {"list", list}};
    // Without a total the key is left out altogether, not sent as null or 0.
    if (total) reply["total"] = *total;
    return reply;
  }
};

inline constexpr const char* kCollectRoute = "shouce/index.interface.php?c=collection&a=collection";
inline constexpr const char* kPraiseRoute = "shouce/index.interface.php?c=comment&a=praise";
}  // namespace references_test
