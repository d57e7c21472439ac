#pragma once
// The device's locale: the identifier the application's calendars and date formatters are made
// with. ICU keywords carry the user's own choices, so "zh_CN@hours=h12" is zh_CN with the
// 12-hour clock switched on and "en_US@hours=h23" en_US with the 24-hour clock.

#include <string>

namespace base {

class Locale {
 public:
  static constexpr const char* kDefaultIdentifier = "zh_CN";

  static std::string current();
  static void setCurrent(std::string identifier);
  static void reset() { setCurrent(kDefaultIdentifier); }
};

}  // namespace base
