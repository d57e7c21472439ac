/*
 * Checks that a window is announced when it becomes key, with itself as the sender, and is not
 * announced again while it stays key. The fixture's observer records each sender in order, and the
 * tests compare that record with the windows they made key.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/NotificationCenter.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/Window.h"

namespace {

struct WindowKeyTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness harness;
  // Plain addresses, kept only to compare identity; they own nothing.
  std::vector<const void*> posts;

  WindowKeyTest() {
    base::NotificationCenter::defaultCenter().addObserver(
        ui::Window::kDidBecomeKeyNotification, [this](const base::Notification& note) {
          posts.push_back(note.object);
          // Observers see the new key window already in place.
          EXPECT_EQ(ui::Application::shared().keyWindow().get(), note.object);
        });
  }
};

TEST_F(WindowKeyTest, BecomingKeyIsPostedOnceWithTheWindowAsSender) {
  auto first = ui::Window::create();
  auto second = ui::Window::create();

  first->makeKeyAndVisible();
  first->makeKeyWindow();
  EXPECT_EQ(posts, (std::vector<const void*>{first.get()})) << "a window already key is not posted again";

  second->makeKeyWindow();
  // The first window lost its key status to the second, so taking it back is a real change and is
  // posted again.
  first->makeKeyAndVisible();
  EXPECT_EQ(posts, (std::vector<const void*>{first.get(), second.get(), first.get()}));
}

}  // namespace
