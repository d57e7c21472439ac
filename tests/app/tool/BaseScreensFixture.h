#pragma once
// A fresh sandbox, the manual clock and a harness that hosts screens in a key window.

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace basescreens_test {

class BaseScreensTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
};

}  // namespace basescreens_test
