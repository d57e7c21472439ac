#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Shell/ChooseControllerTool.h"
#include "Shell/GuideViewController.h"
#include "Shell/ZVTabBarController.h"
#include "ShellFixture.h"
#include "Tool/ZVNavigationController.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "support/CpuTime.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

using FirstScreenTest = ShellTest;

TEST_F(FirstScreenTest, TheScreenFollowsTheVersionAndTheStoredDoctor) {
  enum class Screen { Guide, TabShell, LogIn };
  struct Case {
    const char* what;
    bool guideSeen;
    bool doctor;
    Screen expected;
  } cases[] = {
      {"first start of the version, nobody signed in", false, false, Screen::Guide},
      {"first start of the version, a doctor signed in", false, true, Screen::Guide},
      {"a later start with a doctor", true, true, Screen::TabShell},
      {"a later start without a doctor", true, false, Screen::LogIn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::UserDefaults::standard().removeObjectForKey(kVersion);
    base::UserDefaults::standard().removeObjectForKey("signIn");
    DoctorInfo::removeDoctorInfo();
    if (c.guideSeen) markGuideSeen();
    if (c.doctor) {
      signInDoctor();
      // A stored session remembers its log-in; without one the shell's silent re-login
      // would send the doctor to the log-in screen.
      LogoutInfo remembered;
      remembered.phone = "13800000000";
      remembered.password = "demo1234";
      ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
    }
    ui::Application::shared().setStatusBarHidden(true);

    ASSERT_TRUE(relaunch());
    auto window = delegate->window();
    ASSERT_TRUE(window);
    auto root = window->rootViewController();
    switch (c.expected) {
      case Screen::Guide:
        EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(root));
        EXPECT_TRUE(base::UserDefaults::standard().boolForKey(kVersion));
        EXPECT_TRUE(base::UserDefaults::standard().boolForKey("signIn"));
        break;
      case Screen::TabShell:
        EXPECT_TRUE(std::dynamic_pointer_cast<ZVTabBarController>(root));
        EXPECT_EQ(window->backgroundColor(), ui::Color::whiteColor());
        EXPECT_FALSE(base::UserDefaults::standard().boolForKey("signIn")) << "only the guide sets the sign-in dot";
        break;
      case Screen::LogIn: {
        auto navigation = std::dynamic_pointer_cast<ZVNavigationController>(root);
        ASSERT_TRUE(navigation);
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front()));
        EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
        break;
      }
    }
    if (c.doctor) {
      EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086") << "the signed-in state survives the guide";
    }
  }
}

TEST_F(FirstScreenTest, TheGuideComesOnceAndAgainAfterAnUpdate) {
  ASSERT_TRUE(launch());
  EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(delegate->window()->rootViewController()));

  ASSERT_TRUE(relaunch());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZVNavigationController>(delegate->window()->rootViewController()));

  // The daily sign-in took the dot away; the update brings guide and dot back.
  base::UserDefaults::standard().removeObjectForKey("signIn");
  settings({{"CFBundleShortVersionString", "2.4.0"}});
  answerVersion({{"code", 0}, {"currentVersion", "2.4.0"}});
  ASSERT_TRUE(relaunch());
  EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(delegate->window()->rootViewController()));
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("2.4.0"));
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey("signIn"));
}

TEST_F(FirstScreenTest, TheFirstScreenIsWrittenToDiskWithTheGuideFlag) {
  ASSERT_TRUE(launch());
  // A fresh reading of the preferences file sees the flags: they were synchronised.
  base::UserDefaults reread(base::UserDefaults::standard().file());
  EXPECT_TRUE(reread.boolForKey(kVersion));
  EXPECT_TRUE(reread.boolForKey("signIn"));
}

// What the server answers to the version check and what the preferences file holds are
// read before the first screen can be used: an object of hundreds of thousands of keys in
// either must cost it a moment, not the minute a reading gone quadratic took. Eight times
// the keys must cost the launch about eight times as much, not sixty-four.
TEST_F(FirstScreenTest, AWideReplyOrWideDefaultsLeaveTheFirstScreenAtOnce) {
  enum class Where { Reply, Defaults };
  struct Case {
    const char* what;
    Where where;
    int keys;
  } cases[] = {
      {"a version reply", Where::Reply, 25'000},
      {"defaults", Where::Defaults, 12'500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double seconds[2] = {};
    for (int step = 0; step < 2; ++step) {
      const int keys = step == 0 ? c.keys : 8 * c.keys;
      std::string data;
      for (int i = 0; i < keys; ++i) data += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
      if (c.where == Where::Reply) {
        server.on(kVersionRoute,
                  testing_support::FakeReply::text(R"({"code":0,"currentVersion":")" + std::string(kVersion) +
                                                       R"(","data":{)" + data + "}}",
                                                   "application/json"));
      } else {
        answerVersion({{"code", 0}, {"currentVersion", kVersion}});
        // A home of its own, so that the launch reads the file anew.
        base::paths::setHome(sandbox.home() / ("wide-" + std::to_string(keys)));
        base::Value defaults = base::parseJson("{" + data + "}");
        defaults[kVersion] = true;
        ASSERT_TRUE(base::files::writeAtomically(base::paths::preferences() / "doctor-app.plist",
                                                 *base::binaryPropertyList(defaults)));
      }
      bool launched = false;
      seconds[step] = testing_support::threadCpuSecondsOf([&] {
        launched = relaunch();
        finishVersionCheck();
      });
      ASSERT_TRUE(launched);
      ASSERT_TRUE(delegate->window()->rootViewController());
      EXPECT_TRUE(ui::Application::shared().standingAlerts().empty()) << "the same version: nothing offered";
      if (c.where == Where::Defaults) {
        EXPECT_EQ(base::UserDefaults::standard().integerForKey("key" + std::to_string(keys - 1)), keys - 1);
      }
    }
    EXPECT_LE(seconds[1], testing_support::kMostGrowthForEightTimesLinear * seconds[0])
        << c.keys << " keys took " << seconds[0] << " s, " << 8 * c.keys << " took " << seconds[1] << " s";
  }
}

}  // namespace
}  // namespace shell_test
