#pragma once
// How long a test waits for something that must happen before it fails: a guard against a
// hang, never a measure of speed, so that a loaded machine passes where a quiet one does.
// A wait for something that must not happen keeps its own short time.

#include "base/Clock.h"

namespace testing_support {

inline constexpr double kHangGuardSeconds = 60;
inline base::Duration hangGuard() { return base::seconds(kHangGuardSeconds); }

}  // namespace testing_support
