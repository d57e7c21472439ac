// A first launch of the app to its first screen and `quit`, on a fresh home with the
// embedded demo server, as a new user meets it: the CPU of all its threads (user and
// system) and its peak resident memory, against /bin/true started the same way in the
// same run. Launches alternate with the baseline; the medians are printed with the
// machine's load. LAUNCH_BENCH_RUNS sets the runs (9); an argument names another app.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace {

struct Usage {
  double cpuMs = 0;
  long peakKb = 0;
  bool ok = false;
};

double milliseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// Runs `argv` with "quit" on its standard input and its output thrown away.
Usage launch(const std::vector<std::string>& argv) {
  int input[2];
  if (pipe(input) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), STDOUT_FILENO);
      dup2(fileno(null), STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(input[0]);
  const char quit[] = "quit\n";
  (void)!write(input[1], quit, sizeof quit - 1);
  close(input[1]);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return {};
  return {milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), usage.ru_maxrss,
          WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

double loadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string app = argc > 1 ? argv[1] : DOCTOR_APP_PATH;
  const char* runsSetting = std::getenv("LAUNCH_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 9;
  const auto scratch = std::filesystem::temp_directory_path() / ("launch-bench-" + std::to_string(getpid()));
  std::printf("first launch of %s to its first screen and quit, fresh home, demo server (load %.2f):\n", app.c_str(),
              loadAverage());

  std::vector<double> appCpu, trueCpu;
  std::vector<double> appPeak, truePeak;
  bool ok = true;
  for (int run = 1; run <= runs; ++run) {
    const auto home = scratch / std::to_string(run);
    std::filesystem::create_directories(home);
    const Usage baseline = launch({"/bin/true"});
    const Usage first = launch({app, "--home", home.string()});
    std::filesystem::remove_all(home);
    ok = ok && first.ok && baseline.ok;
    appCpu.push_back(first.cpuMs);
    trueCpu.push_back(baseline.cpuMs);
    appPeak.push_back(static_cast<double>(first.peakKb) / 1024);
    truePeak.push_back(static_cast<double>(baseline.peakKb) / 1024);
    std::printf("  run %d: app CPU %.1f ms, peak %.1f MiB; /bin/true CPU %.1f ms, peak %.1f MiB\n", run, first.cpuMs,
                appPeak.back(), baseline.cpuMs, truePeak.back());
  }
  std::filesystem::remove_all(scratch);
  std::printf("median of %d runs: app CPU %.1f ms (/bin/true %.1f ms), peak memory %.1f MiB (/bin/true %.1f MiB); "
              "load %.2f\n",
              runs, bench::median(appCpu), bench::median(trueCpu), bench::median(appPeak), bench::median(truePeak),
              loadAverage());
  if (!ok) std::printf("a launch failed\n");
  return ok ? 0 : 1;
}
