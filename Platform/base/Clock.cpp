/*
 * Gives the process its time: a steady time for timers and a wall time in seconds since 1970, both
 * asked of the one clock that installed() holds. The first use builds that clock from the
 * environment, and install() replaces it under clockMutex. A start time given as text is parsed
 * into seconds since 1970, and the real clock then adds the steady time elapsed since its
 * construction. The manual clock derives its wall time the same way, but from a stored time point,
 * and its advance() goes through the main run loop.
 */
#include "base/Clock.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "base/CheckedNumber.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/TimeZone.h"

namespace base {

namespace {
std::mutex clockMutex;
std::shared_ptr<Clock>& installed() {
  static std::shared_ptr<Clock> clock = RealClock::fromEnvironment();
  return clock;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day comes last in its year: 1970-01-01 becomes day 306
  // (from 0) of year 1969, and 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}
}  // namespace

Clock& Clock::current() {
  std::lock_guard lock(clockMutex);
  return *installed();
}

void Clock::install(std::shared_ptr<Clock> clock) {
  std::lock_guard lock(clockMutex);
  // Going back to the real clock builds a new one, so DOCTOR_APP_NOW is read again and its wall
  // time starts over.
  installed() = clock ? std::move(clock) : RealClock::fromEnvironment();
}

RealClock::RealClock(double wallStart) : wallStart_(wallStart), startedAt_(SteadyClock::now()) {}

std::shared_ptr<RealClock> RealClock::fromEnvironment() {
  const char* env = std::getenv("DOCTOR_APP_NOW");
  if (!env || !*env) return std::make_shared<RealClock>();
  if (auto start = parseStartTime(env)) return std::make_shared<RealClock>(*start);
  logWarning() << "clock: DOCTOR_APP_NOW=" << env << " names no time; the system's clock runs";
  return std::make_shared<RealClock>();
}

std::optional<double> RealClock::parseStartTime(std::string_view text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
    const std::optional<long long> seconds = checkedNumber<long long>(text, NumberReading::Integer);
    // Digits too large for a long long are refused here and not tried as a date.
    if (!seconds) return std::nullopt;
    return static_cast<double>(*seconds);
  }
  // "YYYY-MM-DD HH:MM" with an optional ":SS"; a "T" may stand for the space.
  constexpr std::string_view kPattern = "dddd-dd-dd_dd:dd:dd";
  // The two lengths are those without and with seconds; they also keep the index below inside
  // kPattern.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool fits = kPattern[i] == 'd' ? (c >= '0' && c <= '9') : kPattern[i] == '_' ? (c == ' ' || c == 'T') : c == kPattern[i];
    if (!fits) return std::nullopt;
  }
  auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
            minute = number(14, 2), second = text.size() == 19 ? number(17, 2) : 0;
  // The month is tested before the day because daysInMonth() indexes its table with it.
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  const double local = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                                               86400 +
                                           hour * 3600 + minute * 60 + second);
  // The zone's offset at the moment itself: asked twice, so a time near a change of
  // daylight saving takes the offset in force then.
  auto offset = TimeZone::secondsFromGMT(Date(local));
  if (!offset) return std::nullopt;
  // In a zone eight hours ahead, 09:30 is first taken as 09:30 UTC, then less 28800 seconds as
  // 01:30 UTC, where the offset is asked again.
  offset = TimeZone::secondsFromGMT(Date(local - *offset));
  if (!offset) return std::nullopt;
  return local - *offset;
}

TimePoint RealClock::now() const { return SteadyClock::now(); }

double RealClock::wallNow() const {
  if (wallStart_) return *wallStart_ + toSeconds(SteadyClock::now() - startedAt_);
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(double wallStart) : start_(TimePoint{} + std::chrono::hours(1)), now_(start_), wallStart_(wallStart) {}

double ManualClock::wallNow() const { return wallStart_ + toSeconds(now_ - start_); }

// now_ is not changed here; the run loop moves it with setNow() as timers fall due.
void ManualClock::advance(Duration d) { RunLoop::main().advance(d); }

}  // namespace base
