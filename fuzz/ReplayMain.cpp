// Runs a fuzz target over files, as libFuzzer runs it over its corpus: the target's
// LLVMFuzzerInitialize first, then each file (or every file of each folder, in name order) as
// one input. A target that crashes or aborts fails the run, and so does an input that takes
// more than the -timeout=<seconds> flag allows (the last one given wins, as in libFuzzer);
// so does an empty or missing corpus, which would prove nothing. Other flags are libFuzzer's
// and are passed over. The time is the processor's, not the clock's, so that a suite run with
// every core busy fails the same inputs as one run alone.

#include <sys/time.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

void tookTooLong(int) {
  constexpr std::string_view kMessage = "replay: the input above ran out of its time\n";
  const ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  (void)written;
  ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  constexpr std::string_view kTimeout = "-timeout=";
  unsigned seconds = 0;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kTimeout)) {
      const std::string_view digits = argument.substr(kTimeout.size());
      std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
      continue;
    }
    if (argument.starts_with('-')) continue;
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      for (const auto& entry : fs::directory_iterator(argument, ec))
        if (entry.is_regular_file(ec)) inputs.push_back(entry.path());
    } else if (fs::is_regular_file(argument, ec)) {
      inputs.push_back(argument);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no inputs\n");
    return 1;
  }
  std::signal(SIGPROF, tookTooLong);
  const auto limit = [](unsigned limitSeconds) {
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(limitSeconds);
    ::setitimer(ITIMER_PROF, &timer, nullptr);
  };
  for (const auto& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.filename().c_str(), bytes.size());
    limit(seconds);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    limit(0);
  }
  std::fprintf(stderr, "replay: %zu inputs\n", inputs.size());
  return 0;
}
