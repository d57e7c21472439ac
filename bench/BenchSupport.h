#pragma once
// What the benchmark programs share: medians, a thread's and the process's CPU clocks, its
// memory, a run of the program again in a process of its own, a reporter that keeps each
// benchmark's time (the median of repeated ones) for main() to print ratios, and the stop of a
// program whose timed work did not succeed: a figure that times a failure is no figure, so the
// program ends with an error rather than print it.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// CPU time of the calling thread, in seconds.
inline double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU time of the whole process, every thread's, in seconds.
inline double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A line of /proc/self/status ("VmHWM:", "VmRSS:"), in kB.
inline long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

// Runs this program again, named `self`, with `arguments`, in a process of its own (so that the
// memory it reports is its own); what it printed, or nothing when it did not end with 0.
inline std::optional<std::string> runOwnProcess(const char* self, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return std::nullopt;
  std::vector<char*> argv{const_cast<char*>(self)};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::execv("/proc/self/exe", argv.data());
    std::_Exit(127);
  }
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// Ends the program with an error, saying which work did not succeed.
[[noreturn]] inline void fail(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
  std::exit(1);
}

// Stops the program when `done` is false: the work it times did not succeed.
inline void require(bool done, const std::string& what) {
  if (!done) fail(what);
}

// Time per iteration by benchmark function name, in each benchmark's own unit: real time,
// or the CPU time of the benchmark's threads, which a machine busy with other work
// disturbs less. A run that stopped with an error (SkipWithError) is kept in `failed`.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  explicit RecordingReporter(bool cpu = false) : cpu_(cpu) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) {
        failed.push_back(run.benchmark_name() + ": " + run.error_message);
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      times[run.run_name.function_name] = cpu_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  std::vector<std::string> failed;

 private:
  bool cpu_;
};

// Runs the benchmarks the command line selects and answers their real times (CPU times
// with `cpu`) by name; nothing for an argument it does not know, or when a benchmark's work
// did not succeed (told on the error stream).
inline std::optional<std::map<std::string, double>> runSelected(int* argc, char** argv, bool cpu = false) {
  benchmark::Initialize(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(*argc, argv)) return std::nullopt;
  RecordingReporter reporter(cpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!reporter.failed.empty()) {
    for (const auto& what : reporter.failed) std::fprintf(stderr, "benchmark failed: %s\n", what.c_str());
    return std::nullopt;
  }
  return std::move(reporter.times);
}

}  // namespace bench
