#pragma once
// A task that throws out to the run loop is a fault of the test during which it happens: the
// main of every test binary (TestMain.cpp) listens to each test and fails it when the run
// loop's count of thrown tasks grew between its start and its end (its fixture's teardown
// included). A test that makes a task throw on purpose takes the throws itself and asserts on
// them.

#include <gtest/gtest.h>

#include <memory>

#include "base/RunLoop.h"

namespace testing_support {

// The tasks thrown out to the run loop since the test began, or since the last call, with the
// words of the last; taken, they no longer fail the test.
base::RunLoop::ThrownTask takeThrownTasks();

// The listener that fails a test for the throws it did not take.
std::unique_ptr<testing::TestEventListener> thrownTasksListener();

}  // namespace testing_support
