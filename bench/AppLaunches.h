#pragma once
// The app run as a doctor starts it, for the benchmarks that time a whole start: its own
// process on a home, commands fed on its standard input, its output kept, the CPU of all its
// threads and its peak resident memory measured as it ends.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

struct Usage {
  double cpuMs = 0;
  double peakMiB = 0;
  bool ok = false;
  std::string output;
};

inline double milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// Runs `app` on `home` with `input` on its standard input; its output is kept (in a file of
// `scratch`).
inline Usage launch(const std::string& app, const std::filesystem::path& home, const std::string& input,
                    const std::filesystem::path& scratch) {
  const std::filesystem::path outputFile = scratch / "output.txt";
  int feed[2];
  if (pipe(feed) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    dup2(feed[0], STDIN_FILENO);
    close(feed[0]);
    close(feed[1]);
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execl(app.c_str(), app.c_str(), "--home", home.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(feed[0]);
  (void)!write(feed[1], input.data(), input.size());
  close(feed[1]);
  int status = 0;
  rusage usage{};
  const bool waited = wait4(child, &status, 0, &usage) == child;
  Usage result;
  if (!waited) return result;
  result.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
  result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(outputFile);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace bench
