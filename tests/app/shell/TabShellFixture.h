#pragma once
// The doctor and colleague of the IM fixture, with the doctor's tab shell standing in a
// window and a fake API server; helpers reach the shell's tabs as they are shown.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Shell/ZVTabBar.h"
#include "Shell/ZVTabBarButton.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/BadgeValueButton.h"
#include "app/messaging/ImFixture.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"

namespace tabshell_test {

using messaging_test::kColleagueIm;
using messaging_test::kDoctorIm;

class TabShellTest : public messaging_test::ImFixture {
 protected:
  testing_support::FakeApiServer server;
  std::shared_ptr<ZVTabBarController> shell;

  explicit TabShellTest(double wallStart = 1500000000.0) : ImFixture(wallStart) {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    // The shell opens as right after an explicit log-in: no silent re-login.
    base::UserDefaults::standard().setBool(true, "loginState");
  }

  ~TabShellTest() override {
    net::HttpClient::shared().cancelAll();
    shell.reset();
  }

  void openShell() {
    base::UserDefaults::standard().setBool(true, "loginState");
    shell = std::make_shared<ZVTabBarController>();
    harness->host(shell);
    base::RunLoop::main().runPending();
  }

  // The custom bar laid over the shell's own.
  std::shared_ptr<ZVTabBar> bar() const {
    for (const auto& subview : shell->tabBar()->subviews())
      if (auto found = std::dynamic_pointer_cast<ZVTabBar>(subview)) return found;
    return nullptr;
  }

  // The root screen of a tab.
  template <typename T>
  std::shared_ptr<T> root(int tab) const {
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers().at(tab));
    return stack ? std::dynamic_pointer_cast<T>(stack->viewControllers().front()) : nullptr;
  }

  // The first badge standing on a tab's button.
  std::shared_ptr<BadgeValueButton> badgeOn(int tab) const {
    for (const auto& subview : bar()->tabBarButtons().at(tab)->subviews())
      if (auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview)) return badge;
    return nullptr;
  }
};

}  // namespace tabshell_test
