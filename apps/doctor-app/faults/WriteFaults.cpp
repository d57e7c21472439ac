#include "faults/WriteFaults.h"
#include "faults/WriteFaultsInternal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Account/AccountKeys.h"
#include "base/DurableSteps.h"
#include "base/Files.h"
#include "base/Value.h"
#include "demo/DemoHubKeeper.h"
#include "explorer/Exploration.h"

namespace fs = std::filesystem;
namespace durable = base::durable;

namespace exploration {

using namespace write_faults;

namespace {

std::vector<CountedStep> countedSteps(const fs::path& file) {
  std::vector<CountedStep> out;
  std::ifstream in(file);
  std::string stage = "the start";
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("#\t")) {
      stage = line.substr(2);
      continue;
    }
    std::istringstream fields(line);
    CountedStep step;
    std::string layer, described;
    if (!(fields >> step.number >> layer) || !std::getline(fields >> std::ws, described)) continue;
    const auto trigger = durable::triggerNamed(described);
    if (!trigger) continue;
    step.stores = layer == "stores";
    step.stage = stage;
    step.trigger = *trigger;
    out.push_back(step);
  }
  return out;
}

// The steps after which a power cut leaves another home, as the counting run's model of the disk
// found them; nothing when the program kept no such model (a build from before it).
std::optional<std::set<int>> countedChanges(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::set<int> out;
  for (int number = 0; in >> number;) out.insert(number);
  return out;
}

// The errors a step fails with in its runs, and 0 for its end: an interrupted call only where
// the system's call may be interrupted and answers the caller (SQLite's own layer takes one
// again; a rename or a removal is not interrupted).
std::vector<int> actionsOf(const CountedStep& step) {
  std::vector<int> out = {ENOSPC, EIO, EROFS};
  const auto kind = step.trigger.kind;
  if (!step.stores && kind != durable::Kind::Rename && kind != durable::Kind::Remove) out.push_back(EINTR);
  out.push_back(0);
  return out;
}

// The file whose standing says a session's end was begun and not finished.
fs::path sessionEndMark(const fs::path& home) { return home / "Library" / std::string(AccountKeys::kSessionEndingFile); }

std::string stemOf(const Run& run) { return std::to_string(run.step.number) + "-" + actionOf(run); }

pid_t startRun(const std::string& program, Run& run) {
  const bool again = run.again;
  const auto& trigger = run.step.trigger;
  const auto value = again              ? std::string("again")
                     : run.full         ? std::string(kFullAtLogOut)
                     : run.afterTheQuit ? std::string(kCutAfterTheQuit)
                     : run.power        ? std::string(durable::nameOf(trigger.kind)) + " " + trigger.file + " " +
                                       std::to_string(trigger.occurrence) + ":" + kPowerAction
                                        : durable::describe({trigger.kind, trigger.file, trigger.occurrence, run.error});
  run.started = std::chrono::steady_clock::now();
  run.killed = false;
  return startProgram({program, again ? "--explore-faults-write-again" : "--explore-faults-write", value,
                       "--explore-out", run.folder.string(), "--home", (run.folder / "home").string()},
                      run.folder / (again ? "again.log" : "run.log"));
}

// Puts the home a run's power cut left (its cut) in its home's place for the next start, the home
// as the process left it beside it: the demo's disk, which keeps its power, as the process left
// it. False when the run left no cut.
bool putTheCutInPlace(const fs::path& folder) {
  const fs::path home = folder / "home", cut = folder / kCutHome, left = folder / kUnsyncedHome;
  std::error_code failed;
  if (!fs::is_directory(cut, failed)) return false;
  fs::rename(home, left, failed);
  if (!failed) fs::rename(cut, home, failed);
  for (std::string file : serversFiles()) {
    if (failed) break;
    if (file.ends_with('/')) file.pop_back();
    fs::remove_all(home / file, failed);
    std::error_code missing;
    if (!failed && fs::exists(fs::symlink_status(left / file, missing)))
      fs::copy(left / file, home / file, fs::copy_options::recursive | fs::copy_options::copy_symlinks, failed);
  }
  if (failed) std::cerr << "explore: the cut of " << folder.string() << " cannot take the home's place: " << failed.message() << "\n";
  return !failed;
}

// Runs each of `runs` and the start after it, `jobs` at once.
void runAll(const std::string& program, std::vector<Run>& runs, int jobs) {
  std::vector<Run*> waiting, running;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) waiting.push_back(&*it);
  while (!waiting.empty() || !running.empty()) {
    while (!waiting.empty() && static_cast<int>(running.size()) < jobs) {
      Run* run = waiting.back();
      waiting.pop_back();
      // The home is there before the first step, as a phone's application's is.
      fs::create_directories(run->folder / "home");
      run->pid = startRun(program, *run);
      if (run->pid < 0) {
        std::cerr << "explore: cannot start " << program << "\n";
        continue;
      }
      running.push_back(run);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (auto it = running.begin(); it != running.end();) {
      Run& run = **it;
      int status = 0;
      if (::waitpid(run.pid, &status, WNOHANG) == run.pid) {
        const std::optional<int> ended = run.killed ? std::nullopt : std::optional<int>(status);
        if (!run.again) {
          run.runStatus = ended;
          const fs::path home = run.folder / "home";
          // What the process wrote after the session's end, before the disk's cut takes its place.
          const auto ended = base::member(readReport(run.folder / kRunReport), "endedAt");
          if (ended.is_number_integer())
            run.writtenAfterEnd = writtenAfterTheEnd(
                home, fs::file_time_type(fs::file_time_type::duration(ended.get<std::int64_t>())));
          if (run.power) run.cut = putTheCutInPlace(run.folder);
          run.markStood = fs::exists(sessionEndMark(home));
          run.leftAfterRun = sessionLeft(home, sessionSecrets(), serversFiles());
          run.heldAfterRun = sessionHeld(home);
          run.sentMark = sentMarkIn(home);
          run.sendsKept = sendsKeptIn(home);
          run.sentHeldAfterRun = sendsHeldAsLeft(home, run.folder / "held-as-left");
          run.again = true;
          run.pid = startRun(program, run);
          if (run.pid >= 0) {
            ++it;
            continue;
          }
        } else {
          run.againStatus = ended;
          run.underWay = underWayLeft(run.folder / "home");
          run.namingMissing = recordsNamingMissingFiles(run.folder / "home");
          run.sentHeldAfterStart = sendsHeld(run.folder / "home");
        }
        it = running.erase(it);
        continue;
      }
      if (!run.killed && std::chrono::steady_clock::now() - run.started > kStartTime) {
        ::kill(run.pid, SIGKILL);
        run.killed = true;
      }
      ++it;
    }
  }
}

}  // namespace

namespace write_faults {

std::string actionOf(const Run& run) { return run.power ? kPowerAction : durable::nameOfError(run.error); }

bool onTheServersDisk(const std::string& file) {
  const auto servers = serversFiles();
  return std::any_of(servers.begin(), servers.end(), [&](const std::string& server) {
    return server.ends_with('/') ? (file + "/").starts_with(server) : file == server;
  });
}

}  // namespace write_faults

int exploreWriteFaults(const WriteFaultsPlan& plan) {
  takeTheWalksWorld();
  const auto began = std::chrono::steady_clock::now();
  const fs::path folder = plan.folder.empty() ? freshFolder("doctor-write-faults") : fs::path(plan.folder);
  if (folder.empty()) return 2;
  fs::remove_all(folder / kCountFolder);
  fs::remove_all(folder / kRunsFolder);
  const std::uint64_t seed = [] {
    if (const char* given = std::getenv(kSeedVariable); given && *given) return std::strtoull(given, nullptr, 10);
    return static_cast<unsigned long long>(std::random_device{}());
  }();

  // The counting run: the walk as it goes when nothing fails, each step recorded, and the start
  // after it, which shows what every start shows once the doctor is logged in.
  Run counting;
  counting.folder = folder / kCountFolder;
  counting.step.trigger.file = kCountTheSteps;
  {
    fs::create_directories(counting.folder / "home");
    const auto status = [&](bool again) {
      const pid_t pid = startProgram({plan.program, again ? "--explore-faults-write-again" : "--explore-faults-write",
                                      again ? "again" : kCountTheSteps, "--explore-out", counting.folder.string(),
                                      "--home", (counting.folder / "home").string()},
                                     counting.folder / (again ? "again.log" : "run.log"));
      int ended = 0;
      if (pid < 0 || ::waitpid(pid, &ended, 0) != pid) return std::string("did not start");
      return endedBadly(ended);
    };
    const auto ran = status(false);
    const auto startedAgain = ran.empty() ? status(true) : std::string();
    if (!ran.empty() || !startedAgain.empty()) {
      std::cout << "fault: the counting run " << (ran.empty() ? "'s next start " + startedAgain : ran) << " (" << counting.folder.string()
                << ")\nfailed and ended 0 of 0 durable steps in 0 runs, 1 faults" << std::endl;
      return 1;
    }
  }
  const auto steps = countedSteps(counting.folder / kStepsFile);
  const auto changes = countedChanges(counting.folder / kChangesFile);
  const auto usual = usualOf(counting.folder);

  std::vector<Run> runs;
  const char* only = std::getenv(kStepsVariable);
  const char* stage = std::getenv(kStageVariable);
  const char* actions = std::getenv(kActionsVariable);
  const auto kept = [&](const CountedStep& step, const std::string& action) {
    return !(only && *only && step.trigger.file.find(only) == std::string::npos) &&
           !(stage && *stage && step.stage != stage) && !(actions && *actions && action.find(actions) == std::string::npos);
  };
  const auto runAt = [&](const CountedStep& step, int error, bool power) {
    Run run;
    run.step = step;
    run.error = error;
    run.power = power;
    run.folder = folder / kRunsFolder / stemOf(run);
    return run;
  };
  for (const auto& step : steps) {
    for (const int error : actionsOf(step))
      if (kept(step, durable::nameOfError(error))) runs.push_back(runAt(step, error, false));
    // The power cut before each step after which a cut leaves another home: every home a cut can
    // leave, each with the most the walk showed before it. The demo's disk keeps its power.
    if (changes && changes->contains(step.number) && !onTheServersDisk(step.trigger.file) && kept(step, kPowerAction))
      runs.push_back(runAt(step, 0, true));
  }
  // And after the quit: the home the whole walk left.
  if (changes) {
    Run run;
    run.power = run.afterTheQuit = true;
    run.step.stage = nameOf(Stage::Quit);
    run.folder = folder / kRunsFolder / "power-cut-after-the-quit";
    if (kept(run.step, kPowerAction)) runs.push_back(run);
  }
  const std::size_t all = runs.size();
  const auto inOrder = [](const Run& a, const Run& b) {
    return std::tuple(a.afterTheQuit, a.step.number, a.power, a.error) <
           std::tuple(b.afterTheQuit, b.step.number, b.power, b.error);
  };
  // The runs the seed drew: the others below are taken whatever it drew.
  std::size_t drawn = runs.size();
  if (plan.sample > 0 && static_cast<std::size_t>(plan.sample) < runs.size()) {
    std::mt19937_64 random(seed);
    const std::vector<Run> candidates = runs;
    std::shuffle(runs.begin(), runs.end(), random);
    runs.resize(static_cast<std::size_t>(plan.sample));
    drawn = runs.size();
    // A power cut in each stage of the walk that has one, whatever was drawn: one of its own,
    // drawn by the seed, where none was.
    std::vector<std::string> stagesCut;
    for (const auto& run : candidates)
      if (run.power && !has(stagesCut, run.step.stage)) stagesCut.push_back(run.step.stage);
    for (const auto& cutIn : stagesCut) {
      const auto ofStage = [&](const Run& run) { return run.power && run.step.stage == cutIn; };
      if (std::any_of(runs.begin(), runs.end(), ofStage)) continue;
      std::vector<const Run*> choices;
      for (const auto& run : candidates)
        if (ofStage(run)) choices.push_back(&run);
      runs.push_back(*choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)]);
    }
    std::sort(runs.begin(), runs.end(), inOrder);
  }
  // A message under way at the process's end, whatever was drawn: the process ends at each step of
  // the text's and the picture's sends that keeps a file of the message (its picture in the chat's
  // folder, or at the chat service), while its row says it is being sent. The pages of the chat
  // store's journal are drawn as the rest: SQLite writes a row whole whichever page the end meets.
  if (plan.sample > 0)
    for (const auto& step : steps) {
      const auto& file = step.trigger.file;
      const bool underWay = std::find(kSendStages.begin(), kSendStages.end(), step.stage) != kSendStages.end() &&
                            (file.starts_with("Library/IM/") || file.starts_with(std::string(DemoHubKeeper::kFolder) + "/")) &&
                            !file.ends_with("-wal");
      const bool drawn = std::any_of(runs.begin(), runs.end(), [&](const Run& run) {
        return run.step.number == step.number && run.error == 0 && !run.power;
      });
      if (!underWay || drawn || !kept(step, durable::nameOfError(0))) continue;
      runs.push_back(runAt(step, 0, false));
    }
  // Every kind of send ended at each step of its own, whatever was drawn: each step of its kept
  // file (Documents/Sends, or the post's mark: kept at the tap, marked gone out before the request
  // leaves, gone once the service holds it) and each step of the demo's disk between them, while
  // its request is on its way (the service taking it, its answer not back yet). The steps of a
  // stage's other writes (the lists read to reach the place, caches) are drawn as the rest.
  if (plan.sample > 0) {
    const auto keptFile = [](const CountedStep& step) {
      const auto& file = step.trigger.file;
      return isSendStage(step.stage) ? file.starts_with("Documents/Sends")
                                     : step.stage == nameOf(Stage::SameWords) && file.starts_with("Documents/bb.sent");
    };
    // Each send's stage: the first and last steps of its kept file.
    std::map<std::string, std::pair<int, int>> sends;
    for (const auto& step : steps)
      if (keptFile(step)) sends.try_emplace(step.stage, step.number, step.number).first->second.second = step.number;
    for (const auto& step : steps) {
      const auto send = sends.find(step.stage);
      const bool onItsWay = send != sends.end() && onTheServersDisk(step.trigger.file) &&
                            step.number > send->second.first && step.number < send->second.second;
      const bool drawn = std::any_of(runs.begin(), runs.end(), [&](const Run& run) {
        return run.step.number == step.number && run.error == 0 && !run.power;
      });
      if ((keptFile(step) || onItsWay) && !drawn && kept(step, durable::nameOfError(0)))
        runs.push_back(runAt(step, 0, false));
    }
  }
  // The log-out on a full storage, whatever was drawn.
  Run full;
  full.full = true;
  full.error = ENOSPC;
  full.folder = folder / kRunsFolder / "full-at-the-log-out";
  runs.push_back(full);
  // The server's end of a session at a start, beside the runs: its starts are one after another.
  ServerEnd serverEnd;
  std::thread endingRun([&] { serverEnd = endedByTheServer(plan.program, folder / kRunsFolder / "the-server-ends-the-session"); });
  // Another account over a change that waits, beside them too.
  SecondAccount secondAccount;
  std::thread secondRun(
      [&] { secondAccount = aSecondAccountWhileAPairWaits(plan.program, folder / kRunsFolder / "a-second-account"); });
  // A log-in on a full phone after an end by the service, another account after it, beside them too.
  FullPhoneLogIn fullPhone;
  std::thread fullPhoneRun([&] {
    fullPhone = aLogInOnAFullPhoneAfterAnEnd(plan.program, folder / kRunsFolder / "a-log-in-on-a-full-phone");
  });
  runAll(plan.program, runs, plan.jobs > 0 ? plan.jobs : coresAllowed());
  endingRun.join();
  secondRun.join();
  fullPhoneRun.join();

  std::ostringstream lines, faultLines;
  int faults = 0;
  std::set<int> stepsRun;
  std::map<std::string, int> kinds;
  // A run's line, and its faults.
  const auto report = [&](const std::string& line, const WriteOutcome& outcome, const fs::path& at) {
    lines << line << "\n";
    for (const auto& fault : writeFaults(outcome)) {
      ++faults;
      faultLines << "fault: " << fault << "\n  " << line << " (" << at.string() << ")\n";
    }
  };
  for (const auto& run : runs) {
    const auto weighed = weigh(run, usual);
    if (weighed.outcome.came && !run.full && !run.afterTheQuit) stepsRun.insert(run.step.number);
    report(lineOf(run, weighed), weighed.outcome, run.folder);
  }
  report(lineOf(serverEnd), outcomeOf(serverEnd), serverEnd.folder);
  report(lineOf(secondAccount), outcomeOf(secondAccount), secondAccount.folder);
  report(lineOf(fullPhone), outcomeOf(fullPhone), fullPhone.folder);
  for (const auto& step : steps) ++kinds[durable::nameOf(step.trigger.kind)];
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
  std::cout << lines.str() << faultLines.str();
  std::cout << "the walk took " << steps.size() << " durable steps (";
  bool first = true;
  for (const auto& [kind, count] : kinds) {
    std::cout << (first ? "" : ", ") << count << " " << kind;
    first = false;
  }
  std::cout << ")";
  if (changes) {
    const auto cuts = std::count_if(steps.begin(), steps.end(), [&](const CountedStep& step) {
      return changes->contains(step.number) && !onTheServersDisk(step.trigger.file);
    });
    std::cout << ", " << cuts << " of them making something new last on the phone's disk (a power cut just before "
              << "each, and one after the quit: "
              << std::count_if(runs.begin(), runs.end(), [](const Run& run) { return run.power; }) << " runs cut the power)";
  } else {
    std::cout << "; the program keeps no model of a power cut (" << kChangesFile << "), so no run cuts its power";
  }
  // The log-out on a full storage is no step's.
  if (plan.sample > 0)
    std::cout << "; " << drawn << " of their " << all << " runs drawn by the seed " << seed << " (" << kSeedVariable
              << " replays them) and " << runs.size() - 1 - drawn
              << " taken whatever was drawn (a power cut in each stage, an end at each step of a send's own)";
  else
    std::cout << "; " << runs.size() - 1 << " of their " << all << " runs run";
  std::cout << ", in " << seconds << " s\n";
  std::cout << "failed and ended " << stepsRun.size() << " of " << steps.size() << " durable steps in " << runs.size() + 3
            << " runs, " << faults << " faults" << std::endl;
  if (faults == 0 && plan.folder.empty()) fs::remove_all(folder);
  return faults > 0 ? 1 : 0;
}

}  // namespace exploration
