// A first launch of the app to its first screen and `quit`, on a fresh home with the
// embedded demo server, as a new user meets it: the CPU of all its threads (user and
// system) and its peak resident memory, against /bin/true started the same way in the
// same run. Launches alternate with the baseline; the medians are printed with the
// machine's load. Then where a launch's CPU goes: the demo's set-up (the IM hub's accounts
// and the demo server's other pieces) and the guide's first page, each timed in a forked
// child that does only that part on a fresh home (all its threads, until their work is
// delivered), and the rest of the launch's median. Beside the CPU, figures no load
// changes: the instructions of all the launch's threads in user space (where the machine
// has a counter for them) and the dynamic loader's relocations (one more launch with
// LD_DEBUG=statistics). LAUNCH_BENCH_RUNS sets the runs (9); an argument names another app.

#include <linux/perf_event.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Shell/GuideViewController.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "demo/Demo.h"
#include "net/DemoServer.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "ui/ImagePipeline.h"
#include "ui/View.h"

namespace {

struct Usage {
  double cpuMs = 0;
  long peakKb = 0;
  bool ok = false;
  std::optional<std::uint64_t> instructions;  // none without a counter
};

// A counter of the user-space instructions of `child` and the threads it starts, counting
// from its exec on; -1 where the machine has none.
int instructionCounter(pid_t child) {
  perf_event_attr attr{};
  attr.size = sizeof attr;
  attr.type = PERF_TYPE_HARDWARE;
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.disabled = 1;
  attr.enable_on_exec = 1;
  attr.inherit = 1;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  return static_cast<int>(syscall(SYS_perf_event_open, &attr, child, -1, -1, 0));
}

double milliseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }

// Runs `argv` with "quit" on its standard input, its output thrown away and `environment`
// ("NAME=value") added to its own.
Usage launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
  int input[2], go[2];
  if (pipe(input) != 0) return {};
  if (pipe(go) != 0) {
    close(input[0]);
    close(input[1]);
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    for (int fd : {input[0], input[1], go[0], go[1]}) close(fd);
    return {};
  }
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    close(go[1]);
    if (FILE* null = std::fopen("/dev/null", "w")) {
      dup2(fileno(null), STDOUT_FILENO);
      dup2(fileno(null), STDERR_FILENO);
    }
    for (const auto& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The counter is attached before the program starts.
    char ready = 0;
    (void)!read(go[0], &ready, 1);
    close(go[0]);
    execv(args[0], args.data());
    _exit(127);
  }
  close(input[0]);
  close(go[0]);
  const int counter = instructionCounter(child);
  close(go[1]);
  const char quit[] = "quit\n";
  (void)!write(input[1], quit, sizeof quit - 1);
  close(input[1]);
  int status = 0;
  rusage usage{};
  const bool waited = wait4(child, &status, 0, &usage) == child;
  Usage result;
  if (counter >= 0) {
    std::uint64_t count = 0;
    if (read(counter, &count, sizeof count) == sizeof count) result.instructions = count;
    close(counter);
  }
  if (!waited) return {};
  result.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
  result.peakKb = usage.ru_maxrss;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// What the dynamic loader reports of its work at one launch: symbol and relative relocations.
struct Relocations {
  long symbol = -1;
  long relative = -1;
};

Relocations loaderRelocations(const std::string& app, const std::filesystem::path& scratch) {
  const auto home = scratch / "relocations";
  const auto report = scratch / "loader";
  std::filesystem::create_directories(home);
  launch({app, "--home", home.string()}, {"LD_DEBUG=statistics", "LD_DEBUG_OUTPUT=" + report.string()});
  Relocations found;
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    if (!entry.path().filename().string().starts_with("loader")) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      // "PID:	number of relocations: N", "... relative relocations: N" at the start; the
      // "final number of relocations" at the exit counts the lazily bound calls too.
      const auto colon = line.rfind(':');
      if (colon == std::string::npos) continue;
      const long value = std::atol(line.c_str() + colon + 1);
      if (line.find("number of relocations:") != std::string::npos && line.find("final") == std::string::npos)
        found.symbol = value;
      if (line.find("number of relative relocations:") != std::string::npos) found.relative = value;
    }
  }
  std::filesystem::remove_all(home);
  return found;
}

double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// Runs `part` in a forked child on the fresh `home`: the CPU of the child's
// threads while `part` ran, in ms; negative when the child failed.
template <typename Part>
double timeInChild(const std::filesystem::path& home, Part&& part) {
  int result[2];
  if (pipe(result) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(result[0]);
    std::filesystem::create_directories(home);
    base::paths::setHome(home);
    const double ms = part();
    (void)!write(result[1], &ms, sizeof ms);
    _exit(0);
  }
  close(result[1]);
  double ms = -1;
  if (read(result[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::remove_all(home);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

// The demo server's pieces installed as the app installs them, its IM accounts included.
double demoSetUp() {
  auto server = net::DemoServer::create();
  if (!server->start()) return -1;
  auto hub = services::im::LoopbackHub::create();
  auto client = services::im::Client::create(hub->connect());
  const double start = processCpuMs();
  auto pieces = Demo::install(*server, hub, client, base::paths::home());
  base::RunLoop::main().runPending();
  return pieces.accounts ? processCpuMs() - start : -1;
}

// The guide loaded and laid out as the first screen, and what it sends to the picture
// pipeline delivered.
double guideFirstPage() {
  const double start = processCpuMs();
  auto guide = std::make_shared<GuideViewController>();
  guide->view()->layoutIfNeeded();
  const bool delivered = base::RunLoop::main().runUntil(
      [] { return ui::ImagePipeline::shared()->decodesInFlight() == 0; }, base::seconds(5));
  base::RunLoop::main().runPending();
  return delivered ? processCpuMs() - start : -1;
}

// "min to max" of the runs.
std::string spread(const std::vector<double>& values) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f to %.1f", *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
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

  std::vector<double> appCpu, trueCpu, appInstructions;
  std::vector<double> appPeak, truePeak;
  for (int run = 1; run <= runs; ++run) {
    const auto home = scratch / std::to_string(run);
    std::filesystem::create_directories(home);
    const Usage baseline = launch({"/bin/true"});
    const Usage first = launch({app, "--home", home.string()});
    std::filesystem::remove_all(home);
    bench::require(baseline.ok, "/bin/true did not run");
    bench::require(first.ok, "a launch of the app failed");
    appCpu.push_back(first.cpuMs);
    trueCpu.push_back(baseline.cpuMs);
    if (first.instructions) appInstructions.push_back(static_cast<double>(*first.instructions));
    appPeak.push_back(static_cast<double>(first.peakKb) / 1024);
    truePeak.push_back(static_cast<double>(baseline.peakKb) / 1024);
    std::printf("  run %d: app CPU %.1f ms, peak %.1f MiB; /bin/true CPU %.1f ms, peak %.1f MiB\n", run, first.cpuMs,
                appPeak.back(), baseline.cpuMs, truePeak.back());
  }
  const Relocations relocations = loaderRelocations(app, scratch);
  std::vector<double> demoCpu, guideCpu;
  for (int run = 1; run <= runs; ++run) {
    demoCpu.push_back(timeInChild(scratch / ("demo-" + std::to_string(run)), demoSetUp));
    guideCpu.push_back(timeInChild(scratch / ("guide-" + std::to_string(run)), guideFirstPage));
    bench::require(demoCpu.back() >= 0, "the demo's set-up failed");
    bench::require(guideCpu.back() >= 0, "the guide's first page failed");
  }
  std::filesystem::remove_all(scratch);
  const double whole = bench::median(appCpu), demo = bench::median(demoCpu), guide = bench::median(guideCpu);
  std::printf("median of %d runs: app CPU %.1f ms (runs %s ms)\n", runs, whole, spread(appCpu).c_str());
  std::printf("  demo set-up (IM hub accounts and demo pieces) %.1f ms (runs %s), guide's first page %.1f ms "
              "(runs %s), rest %.1f ms\n",
              demo, spread(demoCpu).c_str(), guide, spread(guideCpu).c_str(), whole - demo - guide);
  std::printf("median of %d runs: app CPU %.1f ms (/bin/true %.1f ms), peak memory %.1f MiB (/bin/true %.1f MiB); "
              "load %.2f\n",
              runs, bench::median(appCpu), bench::median(trueCpu), bench::median(appPeak), bench::median(truePeak),
              loadAverage());
  std::string instructions = "not counted (the machine gives no instruction counter)";
  if (appInstructions.size() == appCpu.size())
    instructions = std::to_string(static_cast<long long>(bench::median(appInstructions))) + " (median)";
  std::printf("launch instructions in user space, all threads: %s\n", instructions.c_str());
  std::printf("dynamic loader: %ld symbol relocations, %ld relative relocations\n", relocations.symbol,
              relocations.relative);
  return 0;
}
