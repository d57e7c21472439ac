#include "base/Log.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Restores the level and takes the observer away, whatever a test did.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    base::setLogObserver({});
    base::setLogLevel(level_);
  }
  base::LogLevel level_ = base::logLevel();
};

TEST_F(LogTest, TheObserverHearsWhatIsWrittenAtOrAboveTheLevel) {
  std::vector<std::pair<base::LogLevel, std::string>> heard;
  base::setLogObserver([&](base::LogLevel level, std::string_view line) { heard.emplace_back(level, line); });
  base::setLogLevel(base::LogLevel::Warning);
  base::logInfo() << "below the level";
  base::logWarning() << "a picture is missing: " << 3;
  base::logError() << "a file is damaged";
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0], std::make_pair(base::LogLevel::Warning, std::string("a picture is missing: 3")));
  EXPECT_EQ(heard[1], std::make_pair(base::LogLevel::Error, std::string("a file is damaged")));
}

TEST_F(LogTest, ALineLoggedOnceIsHeardOnceAndAnEmptyObserverStopsHearing) {
  std::vector<std::string> heard;
  base::setLogObserver([&](base::LogLevel, std::string_view line) { heard.emplace_back(line); });
  base::setLogLevel(base::LogLevel::Warning);
  for (int i = 0; i < 3; ++i) base::logOnce(base::LogLevel::Warning, "log-test-once", "said once");
  base::setLogObserver({});
  base::logWarning() << "nobody listens";
  EXPECT_EQ(heard, std::vector<std::string>{"said once"});
}

}  // namespace
