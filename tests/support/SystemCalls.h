#pragma once
// Counts the system calls a piece of work makes, so that what a road costs the kernel is
// counted, not timed: the work runs in a child process of its own (a fork of the caller, holding
// all the caller made so far), traced from its first call to its end, with every thread and
// process it starts. What it writes to files stays; what it changes in memory stays in the child.

#include <functional>
#include <optional>

namespace testing_support {

// The system calls `work` made; nothing when it could not be traced or did not end well (it threw,
// or its process ended by a signal). `work` may replace its process (exec): the program's calls
// count, to its end, and its exit status is the work's.
std::optional<long> systemCallsOf(const std::function<void()>& work);
// The same of its reads alone: of files (read, pread and their vector forms) and of folders
// (getdents).
std::optional<long> readCallsOf(const std::function<void()>& work);

}  // namespace testing_support
