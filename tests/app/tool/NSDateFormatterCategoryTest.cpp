/*
 * Checks that formatters made by NSDateFormatterCategory take zone and language from the device at
 * the moment they are made, and that the NSDateCategory texts in the strings table fit the use
 * each is put to. The fixture sets Shanghai and Chinese, and both tests write the same Friday
 * morning.
 */
#include "Tool/NSDateFormatterCategory.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Date.h"
#include "base/DateFormatter.h"
#include "base/LocalizedStrings.h"
#include "support/RegionScope.h"
#include "support/Sandbox.h"

using base::Date;

namespace {

struct NSDateFormatterCategoryTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::RegionScope region{"Asia/Shanghai", "zh_CN"};
};

const Date kFridayMorning(1499994300);  // 2017-07-14 09:05 in Shanghai

TEST_F(NSDateFormatterCategoryTest, NewFormattersCarryOnlyTheirPatternAndFollowTheDevice) {
  EXPECT_EQ(NSDateFormatterCategory::dateFormatter().dateFormat(), "");
  EXPECT_EQ(NSDateFormatterCategory::defaultDateFormatter().dateFormat(), "yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(NSDateFormatterCategory::defaultDateFormatter().stringFromDate(kFridayMorning), "2017-07-14 09:05:00");

  const base::DateFormatter weekday = NSDateFormatterCategory::dateFormatterWithFormat("EEEE ah:mm");
  EXPECT_EQ(weekday.timeZone(), "") << "the process's zone";
  EXPECT_EQ(weekday.stringFromDate(kFridayMorning), "星期五 上午9:05");

  // The old formatter still writes Shanghai's Friday although its zone name is empty, so the
  // region is captured at creation. A new one gives 21:05 on Thursday, the same instant in New
  // York.
  testing_support::RegionScope newYork("America/New_York", "en_US");
  EXPECT_EQ(weekday.stringFromDate(kFridayMorning), "星期五 上午9:05") << "a made formatter keeps what it was made with";
  EXPECT_EQ(NSDateFormatterCategory::dateFormatterWithFormat("EEEE ah:mm").stringFromDate(kFridayMorning), "Thursday PM9:05");
}

TEST_F(NSDateFormatterCategoryTest, TheStringsTableHoldsEveryDateTextInItsRole) {
  const int patterns[] = {5, 8, 9, 10, 11, 12, 13};
  for (int n : patterns) {
    const std::string key = "NSDateCategory.text" + std::to_string(n);
    const std::string pattern = base::localizedString(key);
    // A text equal to its key counts as missing from the table. The test stops there, because the
    // later checks would run on the key itself.
    ASSERT_NE(pattern, key);
    EXPECT_EQ(pattern.find("%@"), std::string::npos) << key;
    const base::DateFormatter formatter = NSDateFormatterCategory::dateFormatterWithFormat(pattern);
    const std::string written = formatter.stringFromDate(kFridayMorning);
    EXPECT_FALSE(written.empty()) << key;
    EXPECT_NE(written, pattern) << key << " writes the date";
  }
  const int formats[] = {2, 3, 4, 6, 7, 14};
  for (int n : formats) {
    const std::string key = "NSDateCategory.text" + std::to_string(n);
    // These texts need a place for an argument. A key given back unchanged holds no %@ and so
    // fails here too.
    EXPECT_NE(base::localizedString(key).find("%@"), std::string::npos) << key;
  }
  EXPECT_NE(base::localizedString("NSDateCategory.text1"), "NSDateCategory.text1");
  EXPECT_EQ(base::localizedString("NSDateCategory.text1").find('%'), std::string::npos);
}

}  // namespace
