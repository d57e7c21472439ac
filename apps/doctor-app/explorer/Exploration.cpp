#include "explorer/Exploration.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include "Console.h"
#include "base/Files.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "explorer/Explorer.h"
#include "media/AuthenticationContext.h"
#include "ui/Automation.h"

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

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Makes the folder the walks write into, with its missing parents; false, told, when it cannot.
bool makeFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return true;
  std::cerr << "explore: cannot make the folder " << folder.string() << ": " << error.message() << "\n";
  return false;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

struct Walk {
  std::string user;
  bool again = false;  // the second start, on the home the first left
  pid_t pid = -1;
  std::chrono::steady_clock::time_point started;
  bool killed = false;
  int status = 0;
};

std::string describeEnd(const Walk& walk) {
  if (walk.killed) return "hang: the walk did not end within its budget and " + std::to_string(kGraceSeconds) + " s";
  if (WIFSIGNALED(walk.status))
    return "crash: killed by signal " + std::to_string(WTERMSIG(walk.status)) + " (" + strsignal(WTERMSIG(walk.status)) +
           ")";
  return "crash: ended with status " + std::to_string(WEXITSTATUS(walk.status)) + " before its report";
}

// The settings file of each second start in `folder`: as if the user had withdrawn the photo
// album's access in the phone's settings between the two starts, so that the picture controls
// its walk reaches meet the refusal. The camera stays granted: pictures a screen needs before it
// leads further (a certificate's) still come from it. And the demo server takes another port
// than the first start's, as every real start may find its server at another address: what the
// first start kept that names the old address shows how it meets the change.
fs::path secondStartSettings(const fs::path& folder) { return fs::absolute(folder / "second-start-settings.json"); }

// Writes it: the settings every walk has (DOCTOR_APP_SETTINGS's file, if any), the album refused,
// the demo on another port.
void writeSecondStartSettings(const fs::path& folder) {
  base::Value settings = base::Value::object();
  if (const char* own = std::getenv("DOCTOR_APP_SETTINGS"))
    if (base::Value read = base::parseJson(readFile(own)); read.is_object()) settings = std::move(read);
  settings["PhotoAlbumAccess"] = "refused";
  settings["DemoTakesAnotherPort"] = true;
  std::ofstream(secondStartSettings(folder)) << settings.dump(1, ' ', false, base::Value::error_handler_t::replace);
}

// Starts the program with these arguments, reading nothing and writing both its outputs to
// `output`, with the settings file `settings` when one is given; -1 when it cannot start.
pid_t start(std::vector<std::string> args, const fs::path& output, const fs::path& settings = {}) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable)
    if (settings.empty() || std::string_view(*variable).rfind("DOCTOR_APP_SETTINGS=", 0) != 0)
      variables.emplace_back(*variable);
  if (!settings.empty()) variables.push_back("DOCTOR_APP_SETTINGS=" + settings.string());
  std::vector<char*> envp;
  for (auto& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}


// The name of a start's files in the folder: USER for the first, USER-again for the second.
std::string stem(const Walk& walk) { return walk.again ? walk.user + "-again" : walk.user; }

bool spawn(const Plan& plan, const fs::path& folder, int seconds, Walk& walk) {
  const fs::path home = folder / (walk.user + "-home");
  fs::create_directories(home);
  walk.pid = start({plan.program, walk.again ? "--explore-again" : "--explore-as", walk.user, "--explore-out",
                    folder.string(), "--home", home.string(), "--explore", std::to_string(seconds)},
                   folder / (stem(walk) + ".log"), walk.again ? secondStartSettings(folder) : fs::path());
  walk.started = std::chrono::steady_clock::now();
  return walk.pid > 0;
}

// The walk, as a script anyone can run on a fresh home.
void writeScript(const fs::path& path, const std::string& user, const std::string& what,
                 const std::vector<std::string>& walk) {
  std::ofstream file(path);
  file << "# Found by the explorer as " << user << ": " << what << "\n";
  const std::string world = "TZ=Asia/Shanghai DOCTOR_APP_NOW='2025-03-14 09:30' DOCTOR_APP_NETWORK=wifi";
  const std::string name = path.filename().string();
  if (std::find(walk.begin(), walk.end(), kRelaunch) == walk.end()) {
    file << "# Replay on a fresh home: " << world << " \\\n"
         << "#   doctor-app --script " << name << " --home \"$(mktemp -d)\"\n";
  } else {
    // The console has no command that starts the application again: each part is a start.
    file << "# Two starts on one home: the part before \"" << kRelaunch << "\", then the part after it, with the\n"
         << "# photo album's access withdrawn. Replay:\n"
         << "#   export " << world << "; h=$(mktemp -d)\n"
         << "#   sed '/^" << kRelaunch << "$/,$d' " << name << " > first.script; sed '1,/^" << kRelaunch << "$/d' "
         << name << " > second.script\n"
         << "#   doctor-app --script first.script --home \"$h\" && DOCTOR_APP_SETTINGS="
         << secondStartSettings(path.parent_path()).string() << " doctor-app --script second.script --home \"$h\"\n";
  }
  for (const auto& line : walk) file << line << "\n";
}

// Runs the walk as a script on a fresh home, each of its starts in turn, and tells whether it
// meets the fault again: a crash (the process dies of a signal or a sanitizer's report), a hang
// (it does not end), a console error (the script stops on it) or a warning (it stands on
// standard error). Faults the explorer judges by itself (a row twice, a screen that cannot be
// left, a walk cut short) are taken as met.
bool meetsAgain(const Plan& plan, const fs::path& script, const std::string& what) {
  const bool crash = what.rfind("crash:", 0) == 0, hang = what.rfind("hang:", 0) == 0;
  const bool error = what.rfind("error: ", 0) == 0, warning = what.rfind("warning: ", 0) == 0;
  if (!crash && !hang && !error && !warning) return true;
  std::vector<std::string> parts(1);
  for (const auto& line : lines(readFile(script))) {
    if (line == kRelaunch)
      parts.emplace_back();
    else
      parts.back() += line + "\n";
  }
  const fs::path home = script.string() + "-home";
  const fs::path output = script.string() + ".out";
  fs::create_directories(home);
  std::string said;
  int status = 0;
  bool ended = true;
  for (std::size_t part = 0; part < parts.size() && ended && status == 0; ++part) {
    const fs::path piece = script.string() + "." + std::to_string(part + 1);
    std::ofstream(piece) << parts[part];
    const pid_t pid = start({plan.program, "--script", piece.string(), "--home", home.string()}, output,
                            part > 0 ? secondStartSettings(script.parent_path()) : fs::path());
    if (pid < 0) return false;
    const auto started = std::chrono::steady_clock::now();
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
      if (std::chrono::steady_clock::now() - started > std::chrono::seconds(kGraceSeconds)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    said += readFile(output);
    fs::remove(piece);
  }
  if (hang) return !ended;
  fs::remove_all(home);
  if (crash) return ended && (WIFSIGNALED(status) || said.find("Sanitizer") != std::string::npos);
  const std::string first = what.substr(0, what.find('\n'));
  return said.find(error ? first : first.substr(std::strlen("warning: "))) != std::string::npos;
}

}  // namespace

fs::path freshFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    std::cerr << "explore: cannot make a folder in " << fs::temp_directory_path() << "\n";
    return {};
  }
  return pattern;
}

void takeTheWalksWorld() {
  for (const auto& [name, value] : kWorld) ::setenv(name, value, 0);
}

int coresAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

int startProgram(std::vector<std::string> args, const fs::path& output, const fs::path& settings) {
  return start(std::move(args), output, settings);
}

std::vector<std::string> users() {
  return {"visitor", DemoAccounts::kPhone, DemoAccounts::kClosedClinicPhone, DemoAccounts::kUncertifiedPhone,
          DemoAccounts::kExpertPhone, DemoAccounts::kRefusedStudentPhone, DemoAccounts::kCertifiedStudentPhone,
          DemoAccounts::kUnverifiedExpertPhone};
}

// The application opens a screen for a touched notice of type 1 to 4 (AppDelegate).
std::vector<std::string> notices() { return {"t=1", "t=2", "t=3", "t=4"}; }

const std::map<std::string, std::string>& outOfReach() {
  static const std::map<std::string, std::string> table = {};
  return table;
}

std::vector<Unreached> unreached(std::span<const ScreenClass> classes, const std::set<std::string>& entered,
                                 const std::map<std::string, std::string>& outOfReach) {
  auto isScreen = [&](const std::string& name) {
    return std::any_of(classes.begin(), classes.end(), [&](const ScreenClass& screen) { return screen.name == name; });
  };
  auto list = [](const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  std::vector<Unreached> out;
  for (const auto& screen : classes) {
    const std::string name(screen.name);
    if (entered.count(name)) continue;
    std::string why;
    if (auto known = outOfReach.find(name); known != outOfReach.end()) {
      why = known->second;
    } else {
      // Its makers: screens entered, screens not entered, and other sources (a subsystem's
      // face, a row, a view), which the walks know only by the screens that call them.
      std::vector<std::string> in, notIn, other;
      std::istringstream makers{std::string(screen.makers)};
      for (std::string maker; makers >> maker;)
        (entered.count(maker) ? in : isScreen(maker) ? notIn : other).push_back(maker);
      std::vector<std::string> rest = notIn;
      rest.insert(rest.end(), other.begin(), other.end());
      if (in.empty() && rest.empty())
        why = "no source of the application makes one";
      else if (!in.empty())
        why = "made by " + list(in) + ", entered, on a way the walks did not take" +
              (rest.empty() ? std::string() : " (and by " + list(rest) + ")");
      else if (!notIn.empty())
        why = "made only by " + list(notIn) + ", which no walk entered either" +
              (other.empty() ? std::string() : " (and in " + list(other) + ")");
      else
        why = "made only in " + list(other) + ", on no way the walks took";
    }
    out.push_back({name, std::string(screen.folder), why});
  }
  return out;
}

namespace {

// A start of the application that the explorer drives: its console, and what each explorer of
// it is told.
struct Start {
  std::ostringstream sink;
  Console console{sink, true};
  Explorer::Options options;
  std::string folder, stem;

  Start(const std::string& user, const std::string& folder, const std::string& stem, int seconds)
      : folder(folder), stem(stem) {
    options.user = user;
    if (user != "visitor") options.password = DemoAccounts::kPassword;
    // Each user's walk draws blanks of its own, the same on every run.
    options.seed = std::hash<std::string>{}(user);
    options.walkFile = (fs::path(folder) / (stem + ".walk")).string();
    options.historyFile = (fs::path(folder) / (stem + ".history")).string();
    options.budget = std::chrono::seconds(seconds);
    if (auto started = ui::automation::settle(); !started)
      std::cerr << "explore: the first screen: " << started.error << "\n";
  }
  // The report, written whole or not at all: a walk that died wrote none. One that cannot be
  // written is told, and the walk ends with status 1, as one whose report is missing.
  int finish(const std::string& report) const {
    const fs::path path = fs::path(folder) / (stem + ".json");
    if (base::files::writeAtomically(path, report + "\n")) return 0;
    std::cerr << "explore: cannot write the report " << path.string() << "\n";
    return 1;
  }
};

}  // namespace

int exploreAs(const std::string& user, const std::string& folder, int seconds, const std::string& until) {
  if (!makeFolder(folder)) return 1;
  Start start(user, folder, user, seconds);
  start.options.until = until;
  // The device does not know the user's finger at its first check, as happens to anyone: what the
  // application offers instead (the points password) is walked too; the checks after it pass.
  media::AuthenticationContext::scriptOutcomes({media::AuthenticationContext::kErrorAuthenticationFailed});
  Explorer explorer(start.console, start.options);
  explorer.run();
  for (const auto& notice : notices()) explorer.exploreNotice(notice);
  return start.finish(explorer.report());
}

int exploreAgain(const std::string& user, const std::string& folder, int seconds) {
  if (!makeFolder(folder)) return 1;
  Start start(user, folder, user + "-again", seconds);
  const auto began = std::chrono::steady_clock::now();
  // The first start as a short walk: the way in, then each tab it visited, which keeps the
  // tabs' first pages.
  std::vector<std::string> before = Explorer(start.console, start.options).wayIn();
  for (const auto& line : lines(readFile(fs::path(folder) / (user + ".history"))))
    if (line.rfind("tab ", 0) == 0 && std::find(before.begin(), before.end(), line) == before.end())
      before.push_back(line);
  before.push_back(kRelaunch);
  // Offline, then online: an explorer for each, so that each tries what the other tried; one
  // report for both, the second's faults counted after the first's commands.
  base::Value report =
      base::parseJson("{\"screens\":0,\"tapped\":0,\"commands\":0,\"kinds\":[],\"faults\":[],\"unsent\":[],\"sent\":[]}");
  report["user"] = user;
  std::set<std::string> kinds;
  std::string cut;
  for (const bool online : {false, true}) {
    const auto spent = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    start.options.budget = std::max(std::chrono::seconds(1), std::chrono::seconds(seconds) - spent);
    Explorer explorer(start.console, start.options);
    explorer.revisitTabs(before, online);
    const int done = base::intValue(report["commands"]);
    for (const auto& found : explorer.faults()) {
      base::Value entry = base::Value::object();
      entry["what"] = found.what;
      entry["commands"] = done + found.commands;
      entry["walk"] = found.walk;
      report["faults"].push_back(std::move(entry));
    }
    for (const auto& [form, walk] : explorer.unsentForms())
      report["unsent"].push_back(
          {{"form", form}, {"walk", walk}, {"why", explorer.whyUnsent(form)}, {"taken", explorer.takenInPart(form)}});
    for (const auto& form : explorer.sentForms()) report["sent"].push_back(form);
    report["screens"] = base::intValue(report["screens"]) + explorer.screens();
    report["tapped"] = base::intValue(report["tapped"]) + explorer.tapped();
    report["commands"] = done + explorer.commands();
    kinds.insert(explorer.kinds().begin(), explorer.kinds().end());
    if (cut.empty()) cut = explorer.cutShort();
  }
  for (const auto& kind : kinds) report["kinds"].push_back(kind);
  report["cutShort"] = cut;
  return start.finish(report.dump(1, ' ', false, base::Value::error_handler_t::replace));
}

int exploreAll(const Plan& plan) {
  takeTheWalksWorld();
  fs::path folder = plan.folder.empty() ? freshFolder("doctor-explore") : fs::path(plan.folder);
  if (folder.empty() || !makeFolder(folder)) return 2;
  writeSecondStartSettings(folder);
  const auto all = plan.only.empty() ? users() : plan.only;
  const int jobs = plan.jobs > 0 ? plan.jobs : coresAllowed();

  auto finished = [&](const Walk& walk) {
    return fs::exists(folder / (stem(walk) + ".json")) && !walk.killed && WIFEXITED(walk.status) &&
           WEXITSTATUS(walk.status) == 0;
  };
  std::vector<Walk> waiting, running, done;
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
      if (::waitpid(it->pid, &status, WNOHANG) == it->pid) {
        it->status = status;
        done.push_back(*it);
        // A first start that ended well is followed by the second, on its home, next.
        if (!it->again && finished(*it)) {
          Walk again;
          again.user = it->user;
          again.again = true;
          waiting.push_back(again);
        }
        it = running.erase(it);
        continue;
      }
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
  // By form, the users who reached it and sent none of its fills, and why, as the first of them
  // tells it.
  std::map<std::string, std::set<std::string>> unsent;
  std::map<std::string, std::string> whyUnsent;
  // By form, the users who sent it in part (one of its fills taken, others never tried or refused).
  std::map<std::string, std::set<std::string>> inPart;
  // The forms some walk sent.
  std::set<std::string> sent;
  std::ostringstream report;
  for (const auto& user : all) {
    struct Found {
      std::string what;
      std::vector<std::string> walk;
      std::vector<std::string> history;  // every command of the exploration up to the fault
    };
    std::vector<Found> found;
    std::vector<std::string> summaries;
    const auto first = lines(readFile(folder / (user + ".history")));
    for (const bool again : {false, true}) {
      const auto walk = std::find_if(done.begin(), done.end(),
                                     [&](const Walk& w) { return w.user == user && w.again == again; });
      if (walk == done.end()) continue;
      const std::string name = stem(*walk);
      // Up to the fault: the second start's commands follow all of the first's.
      auto history = [&](std::size_t commands) {
        auto own = again ? lines(readFile(folder / (name + ".history"))) : first;
        own.resize(std::min(commands, own.size()));
        if (!again) return own;
        auto both = first;
        both.push_back(kRelaunch);
        both.insert(both.end(), own.begin(), own.end());
        return both;
      };
      std::string summary;
      if (finished(*walk)) {
        const base::Value result = base::parseJson(readFile(folder / (name + ".json")));
        screens += base::intValue(base::member(result, "screens"));
        tapped += base::intValue(base::member(result, "tapped"));
        int userKinds = 0;
        for (const auto& kind : base::member(result, "kinds")) {
          kinds.insert(kind.get<std::string>());
          ++userKinds;
        }
        for (const auto& entry : base::member(result, "unsent")) {
          const std::string form = base::stringMember(entry, "form");
          (base::member(entry, "taken").is_boolean() && base::member(entry, "taken").get<bool>() ? inPart : unsent)[form]
              .insert(user + (again ? " relaunched" : ""));
          whyUnsent.try_emplace(form, base::stringMember(entry, "why"));
        }
        for (const auto& form : base::member(result, "sent"))
          if (form.is_string()) sent.insert(form.get<std::string>());
        for (const auto& entry : base::member(result, "faults")) {
          std::vector<std::string> steps;
          for (const auto& line : base::member(entry, "walk")) steps.push_back(line.get<std::string>());
          found.push_back({base::stringMember(entry, "what"), steps,
                           history(static_cast<std::size_t>(base::intValue(base::member(entry, "commands"))))});
        }
        const int commands = base::intValue(base::member(result, "commands"));
        summary = std::to_string(base::intValue(base::member(result, "screens"))) + " screens (" +
                  std::to_string(userKinds) + " kinds), tapped " +
                  std::to_string(base::intValue(base::member(result, "tapped"))) + " controls in " +
                  std::to_string(commands) + " commands";
        // Cut short, the walk left the rest of its screens unwalked: they may hold any fault.
        if (const auto cut = base::stringMember(result, "cutShort"); !cut.empty()) {
          summary += "; cut short: " + cut;
          found.push_back({"cut short: " + cut + "; what was left went unwalked",
                           lines(readFile(folder / (name + ".walk"))), history(static_cast<std::size_t>(commands))});
        }
      } else {
        // The process died or hung: what it was doing is in its walk file, and the sanitizer's
        // or the crash's words at the end of its log.
        const auto own = lines(readFile(folder / (name + ".history")));
        found.push_back({describeEnd(*walk), lines(readFile(folder / (name + ".walk"))), history(own.size())});
        summary = "did not finish";
        auto log = lines(readFile(folder / (name + ".log")));
        if (log.size() > 30) log.erase(log.begin(), log.end() - 30);
        for (const auto& line : log) found.back().what += "\n    | " + line;
      }
      summaries.push_back((again ? "relaunched, " : "") + summary);
    }
    report << "as " << user << ": ";
    for (const auto& summary : summaries) report << summary << "; ";
    report << found.size() << " faults\n";
    int number = 0;
    for (const auto& [what, steps, history] : found) {
      ++faults;
      const fs::path script = folder / (user + "-fault-" + std::to_string(++number) + ".script");
      const std::string headline = what.substr(0, what.find('\n'));
      writeScript(script, user, headline, steps);
      report << "fault as " << user << ": " << what << "\n";
      if (meetsAgain(plan, script, what)) {
        report << "  walk (" << script.string() << "):\n";
        for (const auto& step : steps) report << "    " << step << "\n";
      } else {
        // The short way did not meet it again: what came before played its part.
        writeScript(script, user, headline, history);
        report << "  walk: every command of the exploration up to it, in " << script.string() << "\n";
      }
    }
  }

  // What no walk entered, each with its reason; a screen said to be out of reach that a walk
  // entered makes that reason a fault.
  for (const auto& [name, why] : plan.heldOutOfReach)
    if (kinds.count(name)) {
      ++faults;
      report << "fault: " << name << " was entered, though the explorer holds it out of reach: " << why << "\n";
    }
  const auto missed = unreached(kScreenClasses, kinds, plan.heldOutOfReach);
  std::ostringstream list;
  for (const auto& screen : missed) list << screen.name << " (" << screen.folder << "): " << screen.why << "\n";
  std::ofstream(folder / "unreached.txt") << list.str();
  report << "never entered, " << missed.size() << " of " << kScreenClasses.size() << " screen classes:\n";
  for (const auto& screen : missed) report << "  " << screen.name << " (" << screen.folder << "): " << screen.why << "\n";

  // Each form counts once, by the best any start made of it: sent by one, it is sent; taken in
  // part by one, it is sent in part, whatever another start made of it.
  for (const auto& form : sent) {
    inPart.erase(form);
    unsent.erase(form);
  }
  for (const auto& [form, users] : inPart) unsent.erase(form);
  // Forms reached that no fill of went out: their sends are out of the walks' reach.
  report << "sent, " << sent.size() << " forms\n";
  const auto listForms = [&](const std::map<std::string, std::set<std::string>>& forms) {
    for (const auto& [form, users] : forms) {
      report << "  " << form << " (as";
      for (const auto& user : users) report << " " << user;
      report << ")";
      if (const auto& why = whyUnsent[form]; !why.empty()) report << ": " << why;
      report << "\n";
    }
  };
  // Sent in part: the service took a fill, and the others did not all go out or meet a refusal.
  report << "sent in part, " << inPart.size() << " forms:\n";
  listForms(inPart);
  report << "reached and never sent, " << unsent.size() << " forms:\n";
  listForms(unsent);

  std::cout << report.str();
  std::cout << "explored " << screens << " screens (" << kinds.size() << " kinds), tapped " << tapped << " controls, "
            << faults << " faults" << std::endl;
  if (faults == 0 && plan.folder.empty()) fs::remove_all(folder);
  return faults > 0 ? 1 : 0;
}

}  // namespace exploration
