#include "base/Log.h"

#include <ostream>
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

// A value that counts how often it is written into a line.
struct Counted {
  int* written;
};
std::ostream& operator<<(std::ostream& out, const Counted& value) {
  ++*value.written;
  return out << "counted";
}

// A line below the level costs nothing beyond its words' own making: nothing is written
// into it. A loop that logs each of its items (a burst of messages) pays nothing for lines
// the log drops.
TEST_F(LogTest, ALineBelowTheLevelIsNotWritten) {
  struct Case {
    base::LogLevel level;
    int debug, info, warning, error;  // how often a line of each level is written
  };
  const Case cases[] = {
      {base::LogLevel::Debug, 1, 1, 1, 1},
      {base::LogLevel::Warning, 0, 0, 1, 1},
      {base::LogLevel::Off, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    base::setLogLevel(c.level);
    int debug = 0, info = 0, warning = 0, error = 0;
    std::vector<std::string> heard;
    base::setLogObserver([&](base::LogLevel, std::string_view line) { heard.emplace_back(line); });
    base::logDebug() << Counted{&debug};
    base::logInfo() << Counted{&info};
    base::logWarning() << Counted{&warning};
    base::logError() << Counted{&error};
    base::setLogObserver({});
    EXPECT_EQ(debug, c.debug);
    EXPECT_EQ(info, c.info);
    EXPECT_EQ(warning, c.warning);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(heard.size(), static_cast<std::size_t>(c.debug + c.info + c.warning + c.error));
  }
}

}  // namespace
