/*
 * Saves the time zone and locale before the constructor's body changes them; the destructor puts
 * both back.
 */
#include "support/RegionScope.h"

#include <gtest/gtest.h>

#include "base/Locale.h"
#include "base/TimeZone.h"

namespace testing_support {

RegionScope::RegionScope(const std::string& timeZone, const std::string& locale)
    : savedTimeZone_(base::TimeZone::defaultIdentifier()), savedLocale_(base::Locale::current()) {
  EXPECT_TRUE(base::TimeZone::setDefault(timeZone)) << timeZone;
  base::Locale::setCurrent(locale);
}

RegionScope::~RegionScope() {
  base::TimeZone::setDefault(savedTimeZone_);
  base::Locale::setCurrent(savedLocale_);
}

// Leaves savedLocale_ alone, so the destructor still returns to the locale from before the scope.
void RegionScope::setLocale(const std::string& locale) { base::Locale::setCurrent(locale); }

}  // namespace testing_support
