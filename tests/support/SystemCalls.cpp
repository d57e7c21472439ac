#include "support/SystemCalls.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <set>

namespace testing_support {

namespace {

// The stops of a call's entry and exit, told from a signal's (PTRACE_O_TRACESYSGOOD).
constexpr int kCallStop = SIGTRAP | 0x80;

// Whether the call `tid` stopped at the entry of is one `counted` takes (every call, without it).
bool counts(pid_t tid, const std::set<long>* counted) {
  if (!counted) return true;
  __ptrace_syscall_info info{};
  if (::ptrace(PTRACE_GET_SYSCALL_INFO, tid, reinterpret_cast<void*>(sizeof info), &info) <= 0) return true;
  return info.op != PTRACE_SYSCALL_INFO_ENTRY || counted->contains(static_cast<long>(info.entry.nr));
}

// Traces `child`, stopped at its start, and the threads and processes it starts, to the end of
// `child`; its calls (those `counted` takes) counted on entry.
std::optional<long> traceToEnd(pid_t child, const std::set<long>* counted) {
  constexpr long kOptions = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE |
                            PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC;
  if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, kOptions) != 0 ||
      ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
  }
  long calls = 0;
  // The traced threads inside a call (between its entry stop and its exit stop), and those seen.
  std::set<pid_t> inCall;
  std::set<pid_t> seen{child};
  for (;;) {
    int status = 0;
    const pid_t tid = ::waitpid(-1, &status, __WALL);
    if (tid < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      inCall.erase(tid);
      if (tid != child) continue;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return calls;
      return std::nullopt;
    }
    if (!WIFSTOPPED(status)) continue;
    const int stop = WSTOPSIG(status);
    int deliver = 0;
    if (stop == kCallStop) {
      if (inCall.erase(tid) == 0) {
        inCall.insert(tid);
        if (counts(tid, counted)) ++calls;
      }
    } else if (status >> 16 != 0) {
      // An event (a thread or process started, a program run): no signal to pass on.
    } else if (stop == SIGSTOP && seen.insert(tid).second) {
      // A new thread or process starts stopped: that stop is the tracing's own.
    } else {
      deliver = stop;
    }
    seen.insert(tid);
    ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
  }
}

}  // namespace

namespace {

std::optional<long> callsOf(const std::function<void()>& work, const std::set<long>* counted) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::raise(SIGSTOP);
    try {
      work();
    } catch (...) {
      ::_exit(125);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFSTOPPED(status)) return std::nullopt;
  return traceToEnd(child, counted);
}

}  // namespace

std::optional<long> systemCallsOf(const std::function<void()>& work) { return callsOf(work, nullptr); }

std::optional<long> readCallsOf(const std::function<void()>& work) {
  static const std::set<long> kReads = {SYS_read, SYS_pread64, SYS_readv, SYS_preadv, SYS_preadv2, SYS_getdents64};
  return callsOf(work, &kReads);
}

}  // namespace testing_support
