/*
 * Launches the app as on a first start and checks where the guide's enter button leads. One test
 * goes through the whole path twice, with and without a signed-in doctor: it relaunches, turns to
 * the last page, taps the button and looks at the window's new root. The other shows that the
 * button cannot be tapped on the opening page or on page 2. Both tell which screen is shown by
 * casting the window's root view controller.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../shell/ShellFixture.h"
#include "Account/LoginViewController.h"
#include "Shell/GuideViewController.h"
#include "Shell/ZVTabBarController.h"
#include "Tool/ZVNavigationController.h"
#include "ui/Automation.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

using GuideEnterTest = ShellTest;

TEST_F(GuideEnterTest, TheEnterButtonLeadsToTheTabShellOrTheLogInScreen) {
  struct Case {
    const char* what;
    bool doctor;
  } cases[] = {{"a doctor is signed in", true}, {"nobody is signed in", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the stored version makes the relaunch a first start again, and removing the doctor
    // keeps the first case's sign-in out of the second.
    base::UserDefaults::standard().removeObjectForKey(kVersion);
    DoctorInfo::removeDoctorInfo();
    if (c.doctor) signInDoctor();
    ASSERT_TRUE(relaunch());
    auto window = delegate->window();
    // Held weakly, since a strong pointer here would keep the guide alive and the last check of
    // the loop could not pass.
    std::weak_ptr<GuideViewController> guide = std::dynamic_pointer_cast<GuideViewController>(window->rootViewController());
    ASSERT_FALSE(guide.expired()) << "a first start shows the guide";
    // Both values are the opposite of what is checked after the tap, so the checks prove that
    // entering changed them.
    window->setBackgroundColor(ui::Color::blackColor());
    ui::Application::shared().setStatusBarHidden(true);

    // As a user would: swipe to the last page, touch the button.
    auto paged = ui::automation::page(3);
    ASSERT_TRUE(paged) << paged.error;
    ASSERT_TRUE(harness->tap("进入Calyra >>")) << harness->lastError();

    auto root = window->rootViewController();
    if (c.doctor) {
      EXPECT_TRUE(std::dynamic_pointer_cast<ZVTabBarController>(root));
      EXPECT_EQ(window->backgroundColor(), ui::Color::whiteColor());
    } else {
      auto navigation = std::dynamic_pointer_cast<ZVNavigationController>(root);
      ASSERT_TRUE(navigation);
      ASSERT_EQ(navigation->viewControllers().size(), 1u);
      EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front()));
      EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    }
    EXPECT_TRUE(harness->runUntil([&] { return guide.expired(); })) << "replacing the root releases the guide";
  }
}

TEST_F(GuideEnterTest, TheEnterButtonCannotBeReachedBeforeTheLastPage) {
  ASSERT_TRUE(launch());
  auto window = delegate->window();
  ASSERT_TRUE(std::dynamic_pointer_cast<GuideViewController>(window->rootViewController()));
  EXPECT_FALSE(harness->tap("进入Calyra >>"));
  ASSERT_TRUE(ui::automation::page(2));
  EXPECT_FALSE(harness->tap("进入Calyra >>"));
  EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(window->rootViewController()));
}

}  // namespace
}  // namespace shell_test
