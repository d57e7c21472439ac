// The under-review screen: its picture cycles 2, 3, 1 a second apart while the screen
// exists, and nothing is left scheduled once it has been closed.

#include <gtest/gtest.h>

#include <memory>

#include "Account/CertifyingViewController.h"
#include "Tool/BasicViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

namespace {

// Members are built in declaration order and destroyed in reverse, so the sandbox and the manual
// clock are in place before the harness and outlast it.
class CertifyingTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;

  // The frame of the review picture on screen.
  std::string frame() {
    // Gives the first name found, or empty text when none is shown, which equals no expected frame
    // and so fails the comparisons.
    for (const char* name : {"checking_1", "checking_2", "checking_3"})
      if (harness.findPicture(name)) return name;
    return {};
  }
};

TEST_F(CertifyingTest, FramesCycleOneSecondApart) {
  auto root = std::make_shared<BasicViewController>();
  auto navigation = ZVNavigationController::create(root);
  harness.host(navigation);
  auto screen = std::make_shared<CertifyingViewController>();
  navigation->pushViewController(screen, false);
  harness.advance(0);

  EXPECT_EQ(screen->title(), "审核中");
  EXPECT_EQ(frame(), "checking_1");

  // Six steps make two full rounds, so the wrap from 3 back to 1 is seen twice.
  const char* expected[] = {"checking_2", "checking_3", "checking_1", "checking_2", "checking_3", "checking_1"};
  for (const char* name : expected) {
    harness.advance(0.999);
    // Read 0.999 s into the step: a picture that changed early would already equal the next name,
    // and the EXPECT_NE below would fail.
    const std::string before = frame();
    harness.advance(0.001);
    EXPECT_NE(frame(), before) << "the frame must change exactly on the second";
    EXPECT_EQ(frame(), name);
  }
}

TEST_F(CertifyingTest, ClosingTheScreenEndsTheCycleAndReleasesIt) {
  auto root = std::make_shared<BasicViewController>();
  auto navigation = ZVNavigationController::create(root);
  harness.host(navigation);
  const std::size_t timersBefore = base::RunLoop::main().timerCount();
  std::weak_ptr<CertifyingViewController> weak;
  {
    auto screen = std::make_shared<CertifyingViewController>();
    weak = screen;
    navigation->pushViewController(screen, false);
    // Stops between two steps: the one at 1 s has run and the one due at 2 s is still pending when
    // the screen is closed.
    harness.advance(1.5);
    EXPECT_EQ(frame(), "checking_2");
  }
  ASSERT_TRUE(harness.back()) << harness.lastError();
  harness.advance(1);
  ASSERT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_TRUE(weak.expired()) << "a pending step must not keep the closed screen alive";
  harness.advance(5);
  // At most, not equal, because a timer counted before the push may itself have run out meanwhile.
  EXPECT_LE(base::RunLoop::main().timerCount(), timersBefore);
}

}  // namespace
