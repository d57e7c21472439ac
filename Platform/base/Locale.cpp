#include "base/Locale.h"

#include <mutex>

namespace base {

namespace {

// Read from any thread that formats a date; written by settings and tests.
std::mutex& guard() {
  static std::mutex mutex;
  return mutex;
}

std::string& identifier() {
  static std::string current = Locale::kDefaultIdentifier;
  return current;
}

}  // namespace

std::string Locale::current() {
  std::lock_guard lock(guard());
  return identifier();
}

void Locale::setCurrent(std::string newIdentifier) {
  std::lock_guard lock(guard());
  identifier() = std::move(newIdentifier);
}

}  // namespace base
