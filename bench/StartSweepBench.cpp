// A start's sweep of what a dead process left half-written (base::files::removeLeftTemporaries,
// which every start runs once it holds its home) over homes with 0, 5,000 and 50,000 attachment
// folders (a picture message each, as years of chats leave them), each run after a process that
// was killed with three writes pending (a record, a setting, an attachment). Beside it, the bare
// figure: a std::filesystem walk that lists every folder of the same home, which is what a sweep
// that looks for temporaries by their names costs.
// Prints, per size, the sweep's CPU and real time (min/median/max of START_SWEEP_BENCH_RUNS runs,
// 7 by default) and the bare walk's, then the ratio of the sweep at 50,000 folders to the sweep at
// none (goal 1.2 at most) and the growth exponent of each between 5,000 and 50,000 folders. Stops
// with an error when a sweep leaves a temporary or removes anything else.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSizes[] = {0, 5000, 50000};

struct Spread {
  double min, median, max;
};

Spread spread(const std::vector<double>& values) {
  return {*std::min_element(values.begin(), values.end()), bench::median(values),
          *std::max_element(values.begin(), values.end())};
}

fs::path attachments() { return base::paths::library() / "IM" / "did_10086" / "attachments"; }

// The folders of `count` picture messages, a picture in each, written as bare files: the fixture
// is not what is timed.
void fillAttachments(int count) {
  bench::require(base::files::createDirectories(attachments()), "the attachments folder could not be made");
  const std::string picture(2048, 'p');
  for (int i = 0; i < count; ++i) {
    const fs::path folder = attachments() / ("msg-" + std::to_string(i));
    bench::require(::mkdir(folder.c_str(), 0700) == 0, "a message folder could not be made");
    const int fd = ::open((folder / "scan.jpg").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bench::require(fd >= 0 && ::write(fd, picture.data(), picture.size()) == static_cast<ssize_t>(picture.size()),
                   "a picture could not be written");
    ::close(fd);
  }
}

// The files a killed process had pending.
std::vector<fs::path> pendingFiles() {
  return {base::paths::documents() / "userInfo.arch", base::paths::preferences() / "doctor-app.plist",
          attachments() / "msg-new" / "voice.amr"};
}

// A process that writes the pending files' next versions and is killed before it renames them.
void killedWhileWriting() {
  for (const auto& file : pendingFiles())
    bench::require(base::files::createDirectories(file.parent_path()), "a folder could not be made");
  const pid_t child = ::fork();
  bench::require(child >= 0, "no process could be started");
  if (child == 0) {
    for (const auto& file : pendingFiles()) {
      auto* pending = new base::files::PendingFile(file);
      if (!pending->file() || std::fputs("the next version", pending->file()) < 0 || std::fflush(pending->file()) != 0)
        ::_exit(1);
    }
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  bench::require(WIFSIGNALED(status), "the writing process did not end killed");
}

// The temporaries beside the pending files.
std::size_t temporariesLeft() {
  std::size_t found = 0;
  for (const auto& file : pendingFiles())
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (base::files::temporaryStem(entry.path().filename().string())) ++found;
  return found;
}

// The bare walk: every folder of the home listed, as a sweep by names lists it.
std::size_t bareWalk(const fs::path& home) {
  std::size_t entries = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) ++entries;
  return entries;
}

struct Figures {
  Spread sweepCpu, sweepReal, bareCpu;
};

Figures measure(const fs::path& root, int folders, int runs) {
  const fs::path home = root / ("home-" + std::to_string(folders));
  base::paths::setHome(home);
  fillAttachments(folders);
  std::vector<double> sweepCpu, sweepReal, bareCpu;
  for (int run = 0; run < runs; ++run) {
    killedWhileWriting();
    bench::require(temporariesLeft() == pendingFiles().size(), "the killed process left no temporaries");
    const double cpu = bench::threadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const std::size_t removed = base::files::removeLeftTemporaries();
    sweepReal.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    sweepCpu.push_back((bench::threadCpuSeconds() - cpu) * 1000);
    bench::require(removed >= pendingFiles().size() && temporariesLeft() == 0,
                   "the sweep left a dead process's temporaries");
    const double bare = bench::threadCpuSeconds();
    bench::require(bareWalk(home) >= static_cast<std::size_t>(folders), "the bare walk did not list the home");
    bareCpu.push_back((bench::threadCpuSeconds() - bare) * 1000);
  }
  bench::require(fs::exists(attachments() / ("msg-" + std::to_string(std::max(folders - 1, 0))) / "scan.jpg") ||
                     folders == 0,
                 "the sweep removed a picture");
  return {spread(sweepCpu), spread(sweepReal), spread(bareCpu)};
}

double exponent(double small, double large) { return std::log(large / small) / std::log(10.0); }

}  // namespace

int main() {
  const char* asked = std::getenv("START_SWEEP_BENCH_RUNS");
  const int runs = asked ? std::max(1, std::atoi(asked)) : 7;
  const fs::path root = fs::temp_directory_path() / ("start-sweep-bench-" + std::to_string(::getpid()));
  std::vector<Figures> figures;
  for (const int folders : kSizes) {
    figures.push_back(measure(root, folders, runs));
    const auto& f = figures.back();
    std::printf("%6d attachment folders: sweep CPU %.3f/%.3f/%.3f ms, real %.3f/%.3f/%.3f ms; "
                "bare walk of every folder CPU %.3f/%.3f/%.3f ms\n",
                folders, f.sweepCpu.min, f.sweepCpu.median, f.sweepCpu.max, f.sweepReal.min, f.sweepReal.median,
                f.sweepReal.max, f.bareCpu.min, f.bareCpu.median, f.bareCpu.max);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  const double ratio = figures[2].sweepCpu.median / figures[0].sweepCpu.median;
  std::printf("sweep at %d folders / at none: %.2f (goal 1.2 at most)\n", kSizes[2], ratio);
  std::printf("growth from %d to %d folders: sweep exponent %.2f, bare walk exponent %.2f\n", kSizes[1], kSizes[2],
              exponent(figures[1].sweepCpu.median, figures[2].sweepCpu.median),
              exponent(figures[1].bareCpu.median, figures[2].bareCpu.median));
  return 0;
}
