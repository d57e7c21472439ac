/*
 * Runs one child process per user, then turns what each left behind into a report of faults. The
 * parent sets the environment, keeps a limited number of walks running, kills those past their
 * deadline and waits for them all before it reads any result. Parent and child share only the exit
 * status and the files in one folder, named after the user. Each fault is written as a script and,
 * where a script can show it, replayed in a further process; if the short walk does not meet it
 * again, the script is rewritten with the longer history.
 */
#include "Exploration.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "Console.h"
#include "Explorer.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "ui/Automation.h"

// Handed to posix_spawn, so the children inherit the variables that `exploreAll` sets.
extern char** environ;

namespace fs = std::filesystem;

namespace exploration {

namespace {

// What every walk sees, whatever the machine and the day, unless the caller says otherwise:
// the walks replay the same way.
const std::vector<std::pair<const char*, const char*>> kWorld = {
    {"TZ", "Asia/Shanghai"}, {"DOCTOR_APP_NOW", "2025-03-14 09:30"}, {"DOCTOR_APP_NETWORK", "wifi"}};

// Time a walk has beyond its budget to finish and write its report before it counts as hung.
constexpr int kGraceSeconds = 120;

// A file that cannot be opened reads as an empty string, so a walk that died before writing its
// files simply yields no lines.
std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

// `status` is the raw value from waitpid and must be read with the W... macros. `killed` records
// that the parent ended the walk, which the status alone would show as a death by signal.
struct Walk {
  std::string user;
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  bool killed = false;
  int status = 0;
};

// The order matters: a walk killed for its deadline also died of a signal and would otherwise be
// told as a crash. `meetsAgain` chooses its test by the "hang:" and "crash:" prefixes. Even an
// exit with status 0 is a crash here when no report was written.
std::string describeEnd(const Walk& walk) {
  if (walk.killed) return "hang: the walk did not end within its budget and " + std::to_string(kGraceSeconds) + " s";
  if (WIFSIGNALED(walk.status))
    return "crash: killed by signal " + std::to_string(WTERMSIG(walk.status)) + " (" + strsignal(WTERMSIG(walk.status)) +
           ")";
  return "crash: ended with status " + std::to_string(WEXITSTATUS(walk.status)) + " before its report";
}

// Starts the program with these arguments, reading nothing and writing both its outputs to
// `output`; -1 when it cannot start.
pid_t start(std::vector<std::string> args, const fs::path& output) {
  // These pointers refer to the strings in `args`, which is taken by value and outlives the spawn
  // call. The list must end with a null pointer.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added, so standard output must be opened before
  // standard error is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // posix_spawn returns an error number, 0 for success. It does not search PATH, so the program
  // must be given as a path.
  const int failed = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

bool spawn(const Plan& plan, const fs::path& folder, int seconds, Walk& walk) {
  const fs::path home = folder / (walk.user + "-home");
  fs::create_directories(home);
  walk.pid = start({plan.program, "--explore-as", walk.user, "--explore-out", folder.string(), "--home", home.string(),
                    "--explore", std::to_string(seconds)},
                   folder / (walk.user + ".log"));
  walk.started = std::chrono::steady_clock::now();
  return walk.pid > 0;
}

// The walk, as a script anyone can run on a fresh home.
void writeScript(const fs::path& path, const std::string& user, const std::string& what,
                 const std::vector<std::string>& walk) {
  // The console skips lines starting with "#", so the header does not run. `what` must be a single
  // line: a second one would be taken for a command.
  std::ofstream file(path);
  file << "# Found by the explorer as " << user << ": " << what << "\n";
  file << "# Replay on a fresh home: TZ=Asia/Shanghai DOCTOR_APP_NOW='2025-03-14 09:30' DOCTOR_APP_NETWORK=wifi \\\n"
       << "#   doctor-app --script " << path.filename().string() << " --home \"$(mktemp -d)\"\n";
  for (const auto& line : walk) file << line << "\n";
}

// Runs the walk as a script on a fresh home and tells whether it meets the fault again: a
// crash (the process dies of a signal or a sanitizer's report), a hang (it does not end), a
// console error (the script stops on it) or a warning (it stands on standard error). Faults
// the explorer judges by itself (a row twice, a screen that cannot be left) are taken as met.
bool meetsAgain(const Plan& plan, const fs::path& script, const std::string& what) {
  // Searching backwards from position 0 can match only at the start, so these are prefix tests.
  const bool crash = what.rfind("crash:", 0) == 0, hang = what.rfind("hang:", 0) == 0;
  const bool error = what.rfind("error: ", 0) == 0, warning = what.rfind("warning: ", 0) == 0;
  if (!crash && !hang && !error && !warning) return true;
  const fs::path home = script.string() + "-home";
  const fs::path output = script.string() + ".out";
  fs::create_directories(home);
  const pid_t pid = start({plan.program, "--script", script.string(), "--home", home.string()}, output);
  if (pid < 0) return false;
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  bool ended = false;
  // The assignment is meant: `ended` becomes true only when the child ended by itself and was
  // collected here. After a kill it stays false, and the hang and crash tests below rely on that.
  while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(kGraceSeconds)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (hang) return !ended;
  const std::string said = readFile(output);
  fs::remove_all(home);
  // A sanitizer may end the process with an ordinary exit status, so its report is looked for in
  // the output as well.
  if (crash) return ended && (WIFSIGNALED(status) || said.find("Sanitizer") != std::string::npos);
  // Only the first line is compared. An error is searched for with its "error: " prefix, as the
  // console prints it; a warning loses its prefix first, so "warning: text" is found wherever
  // "text" stands in the output.
  const std::string first = what.substr(0, what.find('\n'));
  return said.find(error ? first : first.substr(std::strlen("warning: "))) != std::string::npos;
}

}  // namespace

std::vector<std::string> users() {
  return {"visitor", DemoAccounts::kPhone, DemoAccounts::kClosedClinicPhone, DemoAccounts::kUncertifiedPhone,
          DemoAccounts::kExpertPhone, DemoAccounts::kRefusedStudentPhone, DemoAccounts::kCertifiedStudentPhone};
}

int exploreAs(const std::string& user, const std::string& folder, int seconds) {
  // The quiet console still writes its failures; they end in this stream, which is not read.
  std::ostringstream sink;
  Console console(sink, true);
  Explorer::Options options;
  options.user = user;
  if (user != "visitor") options.password = DemoAccounts::kPassword;
  options.walkFile = (fs::path(folder) / (user + ".walk")).string();
  options.historyFile = (fs::path(folder) / (user + ".history")).string();
  options.budget = std::chrono::seconds(seconds);
  Explorer explorer(console, options);
  // A first screen that does not settle is only noted on standard error, which the parent sends to
  // the user's log; the walk starts all the same.
  if (auto started = ui::automation::settle(); !started) std::cerr << "explore: the first screen: " << started.error << "\n";
  explorer.run();
  const fs::path report = fs::path(folder) / (user + ".json");
  {
    // Written under another name and renamed when complete, so a .json file that exists is whole.
    // The block closes the stream, and so flushes it, before the rename.
    std::ofstream file(report.string() + ".part");
    file << explorer.report() << "\n";
  }
  fs::rename(report.string() + ".part", report);
  // Returns 0 even when faults were found: they stand in the report, and the parent takes a
  // non-zero status for a crash.
  return 0;
}

int exploreAll(const Plan& plan) {
  // The last argument 0 keeps a value the caller has already set. This must come before the first
  // child starts.
  for (const auto& [name, value] : kWorld) ::setenv(name, value, 0);
  fs::path folder = plan.folder;
  if (folder.empty()) {
    std::string pattern = (fs::temp_directory_path() / "doctor-explore.XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the name of the folder it made.
    if (!::mkdtemp(pattern.data())) {
      std::cerr << "explore: cannot make a folder in " << fs::temp_directory_path() << "\n";
      return 2;
    }
    folder = pattern;
  }
  fs::create_directories(folder);
  const auto all = plan.only.empty() ? users() : plan.only;
  // hardware_concurrency may return 0 when the number is unknown; at least one walk must run or
  // the loop below would not end.
  const int jobs = plan.jobs > 0 ? plan.jobs : std::max(1u, std::thread::hardware_concurrency());

  std::vector<Walk> waiting, running, done;
  // Filled in reverse because walks are taken from the back, so they start in the order of `all`.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Walk walk;
    walk.user = *it;
    waiting.push_back(walk);
  }
  while (!waiting.empty() || !running.empty()) {
    while (!waiting.empty() && static_cast<int>(running.size()) < jobs) {
      Walk walk = waiting.back();
      waiting.pop_back();
      if (!spawn(plan, folder, plan.seconds, walk)) {
        std::cerr << "explore: cannot start " << plan.program << "\n";
        return 2;
      }
      running.push_back(walk);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (auto it = running.begin(); it != running.end();) {
      int status = 0;
      // Each child is asked for without blocking, so a slow one does not delay the others. A
      // collected child must leave `running`, as it cannot be waited for twice; erase gives the
      // next element, hence no increment.
      if (::waitpid(it->pid, &status, WNOHANG) == it->pid) {
        it->status = status;
        done.push_back(*it);
        it = running.erase(it);
        continue;
      }
      // With the default 600 seconds a walk is killed after 720. It stays in `running` until a
      // later pass collects it, and `killed` prevents a second signal.
      if (!it->killed && std::chrono::steady_clock::now() - it->started >
                             std::chrono::seconds(plan.seconds + kGraceSeconds)) {
        ::kill(it->pid, SIGKILL);
        it->killed = true;
      }
      ++it;
    }
  }

  int screens = 0, tapped = 0, faults = 0;
  std::set<std::string> kinds;
  std::ostringstream report;
  for (const auto& user : all) {
    // `done` is in the order of finishing, so the walk is looked up by name. It is there: the loop
    // above ends only when every walk has been collected.
    const auto walk = std::find_if(done.begin(), done.end(), [&](const Walk& w) { return w.user == user; });
    const fs::path json = folder / (user + ".json");
    struct Found {
      std::string what;
      std::vector<std::string> walk;
      std::size_t commands = 0;  // of the whole exploration, up to the fault
    };
    std::vector<Found> found;
    const auto history = lines(readFile(folder / (user + ".history")));
    std::string summary;
    // All the conditions are needed: a process that wrote its report and then crashed on its way
    // out is still a fault.
    if (fs::exists(json) && !walk->killed && WIFEXITED(walk->status) && WEXITSTATUS(walk->status) == 0) {
      const base::Value result = base::parseJson(readFile(json));
      screens += base::intValue(base::member(result, "screens"));
      tapped += base::intValue(base::member(result, "tapped"));
      int userKinds = 0;
      for (const auto& kind : base::member(result, "kinds")) {
        // The set spans all users, so a kind seen by two of them counts once in the final line but
        // in each user's own summary.
        kinds.insert(kind.get<std::string>());
        ++userKinds;
      }
      for (const auto& entry : base::member(result, "faults")) {
        std::vector<std::string> steps;
        for (const auto& line : base::member(entry, "walk")) steps.push_back(line.get<std::string>());
        found.push_back({base::stringMember(entry, "what"), steps,
                         static_cast<std::size_t>(base::intValue(base::member(entry, "commands")))});
      }
      summary = std::to_string(base::intValue(base::member(result, "screens"))) + " screens (" +
                std::to_string(userKinds) + " kinds), tapped " +
                std::to_string(base::intValue(base::member(result, "tapped"))) + " controls in " +
                std::to_string(base::intValue(base::member(result, "commands"))) + " commands";
      if (const auto cut = base::stringMember(result, "cutShort"); !cut.empty()) summary += "; cut short: " + cut;
    } else {
      // The process died or hung: what it was doing is in its walk file, and the sanitizer's
      // or the crash's words at the end of its log.
      found.push_back({describeEnd(*walk), lines(readFile(folder / (user + ".walk"))), history.size()});
      summary = "did not finish";
      auto log = lines(readFile(folder / (user + ".log")));
      // Keeps the last 30 lines: of 100, numbers 71 to 100. They are added after a line break, and
      // the headline below cuts them off again for the script's header.
      if (log.size() > 30) log.erase(log.begin(), log.end() - 30);
      for (const auto& line : log) found.back().what += "\n    | " + line;
    }
    report << "as " << user << ": " << summary << ", " << found.size() << " faults\n";
    int number = 0;
    for (const auto& [what, steps, commands] : found) {
      ++faults;
      const fs::path script = folder / (user + "-fault-" + std::to_string(++number) + ".script");
      const std::string headline = what.substr(0, what.find('\n'));
      writeScript(script, user, headline, steps);
      report << "fault as " << user << ": " << what << "\n";
      // The script must be written before this call, which runs it. When it fails to show the
      // fault, the same file is overwritten with the history up to the fault; the count is capped
      // at the lines the history really has.
      if (meetsAgain(plan, script, what)) {
        report << "  walk (" << script.string() << "):\n";
        for (const auto& step : steps) report << "    " << step << "\n";
      } else {
        // The short way did not meet it again: what came before played its part.
        writeScript(script, user, headline,
                    {history.begin(), history.begin() + static_cast<std::ptrdiff_t>(std::min(commands, history.size()))});
        report << "  walk: every command of the exploration up to it, in " << script.string() << "\n";
      }
    }
  }
  std::cout << report.str();
  std::cout << "explored " << screens << " screens (" << kinds.size() << " kinds), tapped " << tapped << " controls, "
            << faults << " faults" << std::endl;
  // Only a temporary folder made above is removed, and only without faults, since the report names
  // scripts inside it.
  if (faults == 0 && plan.folder.empty()) fs::remove_all(folder);
  // 1 means faults were found; the early returns use 2 for a run that could not be set up.
  return faults > 0 ? 1 : 0;
}

}  // namespace exploration
