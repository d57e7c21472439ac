#include "demo/DemoDay.h"

#include <ctime>

#include "base/Clock.h"

namespace DemoDay {

std::string today() {
  const auto seconds = static_cast<std::time_t>(base::Clock::current().wallNow());
  std::tm local{};
  localtime_r(&seconds, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  return day;
}

}  // namespace DemoDay
