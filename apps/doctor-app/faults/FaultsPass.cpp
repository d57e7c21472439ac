#include "faults/FaultsPass.h"
#include "faults/FaultsPassInternal.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/Files.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "explorer/Exploration.h"

namespace fs = std::filesystem;

namespace exploration {

using namespace faults_pass;

namespace {

// Holds the loopback port so that the next start's demo server must take another, as a real
// start does (the first start kept its port in the home for the next): whatever connects to it
// is let go at once, as where nothing listens.
class HeldPort {
 public:
  explicit HeldPort(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || port <= 0) return;
    // The first start's connections on it may still linger.
    const int reuse = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) return;
    letGo_ = std::thread([fd = fd_] {
      for (int client; (client = ::accept(fd, nullptr, nullptr)) >= 0;) ::close(client);
    });
  }
  ~HeldPort() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
    if (letGo_.joinable()) letGo_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;

 private:
  int fd_ = -1;
  std::thread letGo_;
};

// Runs one start (`flag` with its value) on the pass's home to its end, calling `watch` while it
// runs; kills it past its time and a grace. Its wait status, or nothing when it did not end.
std::optional<int> runStart(const FaultsPlan& plan, const fs::path& folder, const char* flag, const std::string& value,
                            const std::string& log, const std::function<void(pid_t)>& watch = {}) {
  constexpr int kGraceSeconds = 120;
  const pid_t pid = startProgram({plan.program, flag, value, "--explore-out", folder.string(), "--home",
                                  (folder / "home").string(), "--explore-faults", std::to_string(plan.seconds)},
                                 folder / log);
  if (pid < 0) return std::nullopt;
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(plan.seconds + kGraceSeconds)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    if (watch) watch(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return status;
}

// How a start ended when not well, "" when it ended well: with status 0.
std::string endedBadly(const std::optional<int>& status) {
  if (!status) return "it did not end within its time";
  if (WIFSIGNALED(*status)) return std::string("it died of ") + strsignal(WTERMSIG(*status));
  return WEXITSTATUS(*status) == 0 ? "" : "status " + std::to_string(WEXITSTATUS(*status));
}

// Runs the start of the end `number` (past the last end, a start that only compares): once its
// report stands, it is ended by the signal its way asks for (a quit ends it from within). How it
// ended when not as planned, "" when it was.
std::string runEnd(const FaultsPlan& plan, const fs::path& folder, std::size_t number) {
  const auto planned = ends();
  const fs::path report = folder / (endStem(number) + ".json");
  fs::remove(report);
  const bool signalled = number < planned.size() && planned[number].way != Way::Quit;
  const int signal = signalled && planned[number].way == Way::Terminated ? SIGTERM : SIGKILL;
  bool sent = false;
  const auto status =
      runStart(plan, folder, "--explore-faults-end", std::to_string(number), endStem(number) + ".log", [&](pid_t pid) {
        if (signalled && !sent && fs::exists(report)) sent = ::kill(pid, signal) == 0;
      });
  if (!signalled) return endedBadly(status);
  if (!status) return "it did not end within its time";
  if (!sent) return std::string("it ended before its ") + strsignal(signal) + ": " + endedBadly(status);
  // The application may answer SIGTERM by ending itself.
  if (WIFSIGNALED(*status) ? WTERMSIG(*status) == signal : signal == SIGTERM && WEXITSTATUS(*status) == 0) return "";
  return std::string("after its ") + strsignal(signal) + ", " + endedBadly(status);
}

}  // namespace

int exploreFaults(const FaultsPlan& plan) {
  takeTheWalksWorld();
  const fs::path folder = plan.folder.empty() ? freshFolder("doctor-faults") : fs::path(plan.folder);
  if (folder.empty()) return 2;
  fs::remove_all(folder / "home");
  fs::create_directories(folder / "home");
  int faults = 0;
  std::ostringstream report;
  std::map<std::string, int> brought;
  int screens = 0;
  auto take = [&](const std::string& name, const std::string& log, const std::string& badly) {
    const base::Value result = base::parseJson(readFile(folder / name));
    if (!badly.empty() || !result.is_object()) {
      ++faults;
      auto lines = readFile(folder / log);
      if (lines.size() > 4000) lines = lines.substr(lines.size() - 4000);
      report << "fault: the start " << name << " did not end well (" << (badly.empty() ? "no report" : badly)
             << "):\n" << lines << "\n";
      return result;
    }
    screens += base::intValue(base::member(result, "screens"));
    for (const auto& [kind, entry] : base::member(result, "kinds").items()) {
      brought[kind] += base::intValue(base::member(entry, "count"));
      for (const auto& where : fromValue(base::member(entry, "where"))) report << "brought " << kind << ": " << where << "\n";
    }
    for (const auto& entry : base::member(result, "faults")) {
      ++faults;
      report << "fault: " << base::stringMember(entry, "what") << "\n  walk:\n";
      for (const auto& line : fromValue(base::member(entry, "walk"))) report << "    " << line << "\n";
    }
    if (const auto cut = base::stringMember(result, "cutShort"); !cut.empty()) {
      ++faults;
      report << "fault: cut short: " << cut << "; what was left went unwalked\n";
    }
    return result;
  };
  // The ends' moments: one seed for every start, told so that a run can be replayed.
  const auto seed = seedOfTheEnds();
  ::setenv(kSeedVariable, std::to_string(seed).c_str(), 1);
  const base::Value first =
      take(kFirstReport, "first.log",
           endedBadly(runStart(plan, folder, "--explore-faults-as", DemoAccounts::kPhone, "first.log")));
  std::ostringstream ended;
  if (first.is_object()) {
    {
      const HeldPort held(base::intValue(base::member(first, "port")));
      take(kAgainReport, "again.log",
           endedBadly(runStart(plan, folder, "--explore-faults-again", DemoAccounts::kPhone, "again.log")));
    }
    // Each end in turn, each compared by the start after it.
    const auto planned = ends();
    base::Value before;
    for (std::size_t number = 0; number <= planned.size(); ++number) {
      const std::string stem = endStem(number);
      const base::Value result = take(stem + ".json", stem + ".log", runEnd(plan, folder, number));
      if (number > 0) {
        const auto& compared = base::member(result, "compared");
        ended << "  " << endedHow(planned[number - 1]) << ", after step " << base::intValue(base::member(before, "moment"))
              << " of " << base::intValue(base::member(before, "moments")) << ": ";
        if (compared.is_object())
          ended << base::intValue(base::member(compared, "messages")) << " received messages compared, "
                << base::member(compared, "lost").size() << " lost, " << base::member(compared, "twice").size()
                << " shown twice; " << base::intValue(base::member(compared, "documents"))
                << " documents offered \"" << kOpen << "\" compared, " << base::member(compared, "notWhole").size()
                << " not whole\n";
        else
          ended << "nothing compared: the start after it did not end well\n";
      }
      before = result;
    }
  }
  report << "ends (the moments chosen by the seed " << seed << ", " << kSeedVariable << " replays them):\n"
         << ended.str();
  report << "kinds of fault brought:\n";
  int kinds = 0;
  for (const auto& kind : allKinds()) {
    const int count = brought.count(kind) ? brought[kind] : 0;
    if (count > 0) ++kinds;
    report << "  " << kind << ": " << (count > 0 ? std::to_string(count) + " times" : std::string("never")) << "\n";
  }
  std::cout << report.str();
  std::cout << "explored " << screens << " screens under " << kinds << " kinds of fault, " << faults << " faults"
            << std::endl;
  if (faults == 0 && plan.folder.empty()) fs::remove_all(folder);
  return faults > 0 || kinds < static_cast<int>(allKinds().size()) ? 1 : 0;
}

}  // namespace exploration
