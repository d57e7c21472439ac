#pragma once
// Installs a ManualClock for the life of the scope and restores the real clock after.

#include <memory>

#include "base/Clock.h"

namespace testing_support {

class ManualClockScope {
 public:
  explicit ManualClockScope(double wallStart = 1500000000.0);
  ~ManualClockScope();
  base::ManualClock& clock() { return *clock_; }
  void advance(double seconds) { clock_->advance(seconds); }

 private:
  std::shared_ptr<base::ManualClock> clock_;
};

}  // namespace testing_support
