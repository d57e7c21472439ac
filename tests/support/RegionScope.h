#pragma once
// Fixes the process's time zone and the device's locale (with its 12/24-hour choice) for the
// life of the scope and restores both after, so date texts do not depend on the host.

#include <string>

namespace testing_support {

class RegionScope {
 public:
  explicit RegionScope(const std::string& timeZone, const std::string& locale = "zh_CN");
  ~RegionScope();
  RegionScope(const RegionScope&) = delete;
  RegionScope& operator=(const RegionScope&) = delete;

  // Changes the locale within the scope ("zh_CN@hours=h12" for the 12-hour clock).
  void setLocale(const std::string& locale);

 private:
  std::string savedTimeZone_;
  std::string savedLocale_;
};

}  // namespace testing_support
