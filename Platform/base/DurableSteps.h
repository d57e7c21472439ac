#pragma once
// The durable steps of the process: each open for writing, write, sync (of a file or a folder),
// rename, truncation, removal and folder made that it takes in the home, through the home's write rule (Files.h), the stores' file
// layer (db/StorageLayer.h) or a writer of a file it opened there (a download's bytes, the
// analytics log), numbered in the order they come. A run may be watched: each step recorded as it
// comes (what kind, which file of the home, how many of that kind at that file came before), or
// one step made to fail with an error number as the device would give it (no room, an I/O error,
// an interrupted call, a read-only file system), or the process ended at it (SIGKILL) as a
// battery ends it. That is how a pass fails and ends each write of a walk in turn. Unwatched, a
// step costs one test of a flag.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace base::durable {

// Read is no durable step: a read of a file, never recorded, failed or ended by a watched run; only
// a test's fault (FileCalls.h, FailingFileCalls) fails it.
enum class Kind { Open, Write, Sync, Rename, Truncate, Remove, MakeFolder, Read };
// "open", "write", "sync", "rename", "truncate", "remove", "mkdir"; and back.
const char* nameOf(Kind kind);
std::optional<Kind> kindNamed(std::string_view name);

// Who takes the step: the home's write rule and the writers of open files, whose system calls may
// be interrupted (EINTR) and so answer the caller; or the stores' file layer, beneath which
// SQLite's own layer takes an interrupted call again by itself.
enum class Layer { Files, Stores };

struct Step {
  int number = 0;          // in the order the steps of the process came, from 1
  Kind kind = Kind::Write;
  Layer layer = Layer::Files;
  std::string file;        // relative to the home ("." itself); a name made of a digest by its order in
                           // its folder, "#N"
  int occurrence = 0;      // of this kind at this file, from 1
  // Where it is taken, as its taker reaches it: "/proc/self/fd/N" for an open file or folder,
  // "/proc/self/fd/N/NAME" for a name in an open folder, else a path. Good only while the
  // observer is told: the descriptor may close after.
  std::filesystem::path place;
  int error = 0;  // what the armed trigger fails it with; 0: it goes ahead
};

// The step a run fails or ends at: the `occurrence`th of `kind` at `file`. Told by the step and
// not by its number, since the threads of a process (a transfer's, a store's) may take their
// steps in another order from run to run.
struct Trigger {
  Kind kind = Kind::Write;
  std::string file;
  int occurrence = 1;
  int error = 0;  // the error number the step fails with; 0: the process ends there (SIGKILL)
};

// The steps as text and back: "rename Library/SecureStore/store.json 2" (kind, file, occurrence);
// with an action, ":EIO", ":ENOSPC", ":EINTR", ":EROFS" or ":SIGKILL" after it.
std::string describe(const Trigger& trigger);
std::optional<Trigger> triggerNamed(std::string_view text);
// The error numbers a step may fail with by name, and their names; 0 is the end (SIGKILL).
std::optional<int> errorNamed(std::string_view name);
std::string nameOfError(int error);

// Records each step as it comes, on the thread that takes it (none: no more recording).
void record(std::function<void(const Step&)> observer);
// Fails or ends the process at that step.
void arm(const Trigger& trigger);
// Unwatched again: nothing recorded, nothing failed; the counts start afresh.
void disarm();
// The step the armed trigger failed, once it came.
std::optional<Step> fired();

namespace detail {
extern std::atomic<bool> watched;
int takeWatched(Kind kind, const std::filesystem::path& path, Layer layer);
}  // namespace detail

// Called before a durable step on `path` (a file or folder of the home, or one open as
// "/proc/self/fd/N", perhaps with a name after it; any other path is no step): 0 when it goes
// ahead, else the error number it fails with (errno is set to it). It may not come back: the
// process ends there.
inline int take(Kind kind, const std::filesystem::path& path, Layer layer = Layer::Files) {
  if (!detail::watched.load(std::memory_order_relaxed)) return 0;
  return detail::takeWatched(kind, path, layer);
}
// Whether steps are watched: a caller whose path costs work to make asks first.
inline bool watched() { return detail::watched.load(std::memory_order_relaxed); }

}  // namespace base::durable
