// The main of every test binary: GoogleTest's own, with the listener that fails a test during
// which a task threw out to the run loop.

#include <gtest/gtest.h>

#include "support/ThrownTasks.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(testing_support::thrownTasksListener().release());
  return RUN_ALL_TESTS();
}
