/*
 * Reads the shared clock and formats moments through one local-time helper, which returns "" when
 * a moment cannot be broken down or written out.
 */
#include "demo/DemoDay.h"

#include <cmath>
#include <ctime>

#include "base/Clock.h"

namespace DemoDay {

namespace {

constexpr double kSecondsPerHour = 60 * 60;
constexpr double kHoursPerDay = 24;

// `seconds` in local time by the strftime `pattern`; "" for a moment no calendar holds.
std::string local(double seconds, const char* pattern) {
  // Casting NaN or an infinity to time_t is undefined, so neither reaches the cast.
  if (!std::isfinite(seconds)) return {};
  const auto whole = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&whole, &local)) return {};
  char text[32];
  return std::strftime(text, sizeof text, pattern, &local) ? std::string(text) : std::string();
}

}  // namespace

std::string today() { return local(now(), "%Y-%m-%d"); }

double now() { return base::Clock::current().wallNow(); }

std::string moment(double taken) { return local(taken, "%Y-%m-%d %H:%M"); }

std::string age(double taken) {
  const double hours = std::trunc((now() - taken) / kSecondsPerHour);
  // The negated test also catches a NaN age. 5400 seconds truncate to 1 hour and give "1小时前".
  if (!(hours >= 1)) return "刚刚";
  if (hours < kHoursPerDay) return std::to_string(static_cast<int>(hours)) + "小时前";
  return local(taken, "%Y年%m月%d日");
}

}  // namespace DemoDay
