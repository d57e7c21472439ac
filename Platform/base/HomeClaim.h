#pragma once
// One application per home. Two processes on one home would each replace what the other
// wrote (the settings, the records) with no word, so a start claims its home for the rest of
// its process's life, as desktop applications do: an exclusive lock on a file in the home,
// which the system lets go when the process ends, however it ends (a quit, SIGTERM, SIGKILL),
// so no end leaves the home locked. A second start on a home in use is refused.

#include <filesystem>

namespace base::home {

// The file in the home whose lock the running application holds.
inline constexpr const char* kLockFileName = "doctor-app.lock";

enum class Claim {
  Held,       // this process's, until it ends
  InUse,      // another process holds it: this one must not start on it
  Unclaimed,  // its lock file could not be made or locked (a read-only home): logged, no claim made
};

// Claims the sandbox home (paths::home()) for the rest of this process's life, and removes
// what an earlier process left half-written there (Files.h, removeLeftTemporaries). A home this
// process holds already stays held.
Claim claim();

}  // namespace base::home
