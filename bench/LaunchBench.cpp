// A first launch of the app to its first screen and `quit`, on a fresh home with the
// embedded demo server, as a new user meets it: the CPU of all its threads (user and
// system) and its peak resident memory, against /bin/true started the same way in the
// same run. Launches alternate with the baseline; the medians are printed with the
// machine's load. Then where a launch's CPU goes: the demo's set-up (the IM hub's accounts
// and the demo server's other pieces) and the guide's first page, each timed in a forked
// child that does only that part on a fresh home (all its threads, until their work is
// delivered), and the rest of the launch's median. LAUNCH_BENCH_RUNS sets the runs (9);
// an argument names another app.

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
  base::RunLoop::main().runUntil([] { return ui::ImagePipeline::shared()->decodesInFlight() == 0; },
                                 base::seconds(5));
  base::RunLoop::main().runPending();
  return processCpuMs() - start;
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
  std::vector<double> demoCpu, guideCpu;
  for (int run = 1; run <= runs; ++run) {
    demoCpu.push_back(timeInChild(scratch / ("demo-" + std::to_string(run)), demoSetUp));
    guideCpu.push_back(timeInChild(scratch / ("guide-" + std::to_string(run)), guideFirstPage));
    ok = ok && demoCpu.back() >= 0 && guideCpu.back() >= 0;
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
  if (!ok) std::printf("a launch failed\n");
  return ok ? 0 : 1;
}
