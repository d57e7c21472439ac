#pragma once
// An absolute instant: seconds since 1970-01-01 00:00:00 UTC, as a double.

#include <compare>

namespace base {

class Date {
 public:
  constexpr Date() = default;
  constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

  // Now by the clock in force, so a test's manual clock fixes it.
  static Date now();

  constexpr double timeIntervalSince1970() const { return seconds_; }
  // Seconds from `other` to this date: negative when this date is earlier.
  constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
  constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

  constexpr auto operator<=>(const Date&) const = default;

 private:
  double seconds_ = 0;
};

}  // namespace base
