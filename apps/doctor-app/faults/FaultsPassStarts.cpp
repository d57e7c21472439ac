// The faults pass's starts, each in its process: the first, the relaunch, and each end's.

#include "faults/FaultsPass.h"
#include "faults/FaultsPassStart.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include "Console.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "db/HeldStore.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoReferences.h"
#include "explorer/Exploration.h"
#include "explorer/Explorer.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "ui/Automation.h"
#include "ui/TextInput.h"

namespace fs = std::filesystem;
namespace automation = ui::automation;

namespace exploration {

using namespace faults_pass;

namespace {

// The file a guide's download writes, and what the demo serves for it.
fs::path guideFile(const Guide& guide) {
  return base::paths::caches() / "BreakpointContinuingly" /
         (std::string("id=") + guide.id + "&userid=" + DemoChats::kDoctorPid + ".pdf");
}

// Whether the guide's file is the server's whole.
std::optional<std::string> guideNotWhole(const Guide& guide, net::DemoServer& demo) {
  const auto served = base::files::read(demo.folder() / DemoReferences::kDocumentFile);
  if (!served) return std::nullopt;
  return notWhole(base::files::read(guideFile(guide)), *served);
}

// On a guide's page: a document offered "打开" must be the server's file whole; why it is not,
// or nothing when it is or is not offered.
std::optional<std::string> checkOffered(Pass& pass, const Guide& guide, const std::string& when = {}) {
  if (!automation::findTarget(kOpen, nullptr)) return std::nullopt;
  const auto why = guideNotWhole(guide, pass.demo());
  if (why)
    pass.fault(std::string("a document offered \"") + kOpen + "\"" + (when.empty() ? "" : " " + when) +
               " is not the server's file whole: " + guide.title + ", " + *why);
  return why;
}

// Opens the guide's page from the guide list (the tab shell's first tab), and taps its download
// button; whether it was there.
bool openGuide(Pass& pass, const Guide& guide) {
  return pass.steps({"tab 0", std::string("tap ") + kGuideList, "wait 1", std::string("tap ") + guide.title, "wait 1"});
}
bool download(Pass& pass) {
  pass.answerAlerts();
  for (const auto& button : kDownloadButtons)
    if (automation::findTarget(button, nullptr)) return pass.steps({"tap " + button, "wait 2"});
  return false;
}

// The patient's chat, where the doctor writes `text` and sends it with the return key; what
// it left on the screen is checked when something failed on its way.
void writeToPatient(Pass& pass, const std::string& text) {
  if (!pass.steps({"tab 1", std::string("tap ") + kPatient})) return;
  const auto refused = base::storage::refusedWrites();
  pass.takeWarnings();
  pass.wrote(text);
  if (!pass.steps({"field 0 " + text, "return"})) return;
  const bool failed = base::storage::refusedWrites() != refused || !pass.takeWarnings().empty();
  pass.checkSaid(failed, "a text sent to " + std::string(kPatient));
  pass.step("wait 1");
}

// A message from the patient while the store may not write; it must be shown once it works.
void receiveFromPatient(Pass& pass, services::im::LoopbackHub& hub, const std::string& text) {
  pass.heard(text);
  if (auto error = DemoChats::patientWrites(hub, text)) pass.fault("the demo could not deliver a message: " + *error);
  pass.step("wait 2");
}

// Whether the text is in the conversation list or the patient's chat.
bool shownToDoctor(Pass& pass, const std::string& text) {
  if (!pass.steps({"tab 1"})) return false;
  if (everythingShown().find(text) != std::string::npos) return true;
  if (!pass.steps({std::string("tap ") + kPatient, "wait 1"})) return false;
  const bool shown = everythingShown().find(text) != std::string::npos;
  pass.step("back");
  return shown;
}

void checkReceived(Pass& pass, const std::string& text, const std::string& when) {
  if (!shownToDoctor(pass, text))
    pass.fault("a received message is in no list and no chat " + when + ": \"" + text + "\"");
}

// The stores another connection holds: the doctor's chat store, the guides' download records.
std::vector<fs::path> chatStores() {
  std::vector<fs::path> out;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(base::paths::library() / "IM", failed))
    if (fs::exists(entry.path() / "im.sqlite")) out.push_back(entry.path() / "im.sqlite");
  return out;
}

// Brings the store held or the storage full; what lets it go.
std::function<void()> bring(const std::string& kind) {
  if (kind == kChatStoreHeld) {
    auto held = std::make_shared<std::vector<std::unique_ptr<db::HeldStore>>>();
    for (const auto& store : chatStores()) held->push_back(std::make_unique<db::HeldStore>(store));
    return [held] { held->clear(); };
  }
  if (kind == kDownloadStoreHeld) {
    auto held = std::make_shared<db::HeldStore>(base::paths::documents() / "downloadfile.sqlite");
    return [held]() mutable { held.reset(); };
  }
  base::storage::setFull(true);
  return [] { base::storage::setFull(false); };
}

// The texts of the rows of the patient's chat, each row's texts joined.
std::vector<std::string> chatRows(Pass& pass) {
  std::vector<std::string> out;
  if (!pass.steps({"tab 1", std::string("tap ") + kPatient, "wait 1"})) return out;
  for (const auto& row : rowsOfTopScreen()) out.push_back(joined(row));
  pass.step("back");
  return out;
}

// At a start after an end, what the start before recorded weighed against what this one
// shows: each received message shown before the end, in its chat once; each document offered
// "打开" (the guide kept whole, those the end's downloads touched), the server's file whole.
// Each shortfall is a fault told with `when`; what was compared, for the report.
base::Value compareAfterEnd(Pass& pass, const base::Value& record, const std::string& when) {
  const auto shown = fromValue(base::member(record, "shown"));
  const auto messages = compareMessages(shown, shown.empty() ? std::vector<std::string>() : chatRows(pass));
  pass.backToTabs();
  for (const auto& found : messageFaults(messages, when)) pass.fault(found);
  std::vector<std::pair<std::string, std::string>> guides = {{kWholeGuide.id, kWholeGuide.title}};
  for (const auto& entry : base::member(record, "guides"))
    guides.emplace_back(base::stringMember(entry, "id"), base::stringMember(entry, "title"));
  int offered = 0;
  std::vector<std::string> spoilt;
  for (const auto& [id, title] : guides) {
    const Guide guide{id.c_str(), title.c_str()};
    if (!openGuide(pass, guide)) continue;
    if (automation::findTarget(kOpen, nullptr)) ++offered;
    if (const auto why = checkOffered(pass, guide, when)) spoilt.push_back(title + ", " + *why);
    pass.backToTabs();
  }
  base::Value out = base::Value::object();
  out["messages"] = messages.compared;
  out["lost"] = toValue(messages.lost);
  out["twice"] = toValue(messages.twice);
  out["documents"] = offered;
  out["notWhole"] = toValue(spoilt);
  return out;
}

// The fault an end's start keeps holding to the process's end: a quit's path runs after the
// pass returns, the fault still held.
std::function<void()> heldToTheEnd;

}  // namespace

int exploreFaultsFirst(const std::string& folder, int seconds, net::DemoServer& demo, services::im::LoopbackHub& hub) {
  std::ostringstream sink;
  Console console(sink, true);
  if (auto started = automation::settle(); !started) std::cerr << "explore: the first screen: " << started.error << "\n";
  Pass pass(console, demo, folder, "first");
  Explorer::Options options;
  options.user = DemoAccounts::kPhone;
  options.password = DemoAccounts::kPassword;
  options.walkFile = (fs::path(folder) / "first.walk").string();
  options.historyFile = (fs::path(folder) / "first.history").string();
  options.budget = std::chrono::seconds(seconds);

  // The explorer walks every screen it reaches while the replies go bent in turns. Without a
  // walk (0 seconds), the pass goes in by the walk's way and its own steps begin at once: what
  // a short walk happens to reach first would decide what the pass finds.
  int screens = 0;
  std::vector<std::string> wayIn;
  if (seconds == 0) {
    wayIn = Explorer::wayIn(options.user, options.password);
    for (const auto& command : wayIn)
      if (!pass.step(command)) break;
    if (!automation::topTabBarController()) pass.fault("no tab shell after the way in");
  } else {
    std::unique_ptr<Explorer> walking;
    int commands = 0;
    std::size_t bend = 0;
    std::uint64_t bentSoFar = demo.bentReplies();
    options.afterCommand = [&](const std::string& command, const std::vector<std::string>& way,
                               const std::vector<std::string>& warnings) {
      // A send while a reply was cut short failed: something must say so.
      const bool cut = pass.kind() == nameOf(Bend::CutShort) && demo.bentReplies() != bentSoFar;
      if (sends(command) && !pass.kind().empty())
        if (auto found = pass.unsaid(cut || !warnings.empty(), command)) walking->fault(*found, way);
      bentSoFar = demo.bentReplies();
      if (auto thrown = pass.newlyThrown()) walking->fault(*thrown, way);
      ++commands;
      const int turn = commands % (kBentCommands + kStraightCommands);
      if (turn == 0 && bend < bends().size() * kBendRounds) {
        const Bend next = bends()[bend++ % bends().size()];
        pass.began(nameOf(next));
        walking->setFailingOnPurpose(true);
        demo.bendReplies([next](const std::string&, std::string& body) { body = exploration::bent(next, body); });
      } else if (turn == kBentCommands && !pass.kind().empty()) {
        demo.bendReplies({});
        walking->setFailingOnPurpose(false);
        pass.ended();
      }
    };
    walking = std::make_unique<Explorer>(console, options);
    walking->run();
    demo.bendReplies({});
    pass.ended();
    wayIn = walking->wayIn();
    screens = walking->screens();
    for (const auto& found : walking->faults()) pass.fault(found.what, found.walk);
    if (!walking->cutShort().empty()) pass.setCutShort("the explorer's walk: " + walking->cutShort());
  }

  pass.listen();
  pass.setWay(wayIn);
  pass.backToTabs();
  // A guide downloaded whole, and a word from the patient, for the lists to show whatever the
  // walk left of them.
  if (openGuide(pass, kWholeGuide)) download(pass);
  pass.backToTabs();
  receiveFromPatient(pass, hub, "医生，我按时吃药了");
  pass.backToTabs();

  // The stores held and the storage full, each in its turn: the doctor writes to his patient,
  // who writes back, and downloads a guide; once the store works again, he sees what he saw.
  struct Trouble {
    const char* kind;
    const Guide* guide;
  };
  const std::vector<Trouble> troubles = {
      {kChatStoreHeld, nullptr}, {kDownloadStoreHeld, &kHeldGuide}, {kStorageFull, &kFullGuide}};
  int turn = 0;
  for (const auto& trouble : troubles) {
    ++turn;
    const Look before = pass.look();
    pass.began(trouble.kind);
    const auto end = bring(trouble.kind);
    writeToPatient(pass, "复诊时请带上血压记录 " + std::to_string(turn));
    const std::string received = "医生，我今天血压130/85 " + std::to_string(turn);
    receiveFromPatient(pass, hub, received);
    pass.backToTabs();
    if (trouble.guide && openGuide(pass, *trouble.guide)) {
      const auto refused = base::storage::refusedWrites();
      pass.takeWarnings();
      if (download(pass))
        pass.checkSaid(base::storage::refusedWrites() != refused || !pass.takeWarnings().empty(),
                       std::string("the download of ") + trouble.guide->title);
    }
    end();
    pass.ended();
    pass.step("wait 2");
    pass.backToTabs();
    checkReceived(pass, received, std::string("once ") + trouble.kind + " had ended");
    pass.backToTabs();
    pass.keptBetween(before, pass.look(), std::string("after ") + trouble.kind);
  }

  // A download's resume bent: first the document cut short on its way, which keeps a part to
  // resume, then the resume answered otherwise than asked.
  std::vector<Guide> resumed;
  auto next = kResumedGuides.begin();
  for (const auto& [kind, answer] : {std::pair{kResumeNotModified, net::DemoServer::DocumentAnswer::NotModified},
                                     std::pair{kResumeShortRange, net::DemoServer::DocumentAnswer::ShortRange}}) {
    const Guide* guide = nullptr;
    for (; next != kResumedGuides.end() && !guide; ++next) {
      pass.backToTabs();
      if (openGuide(pass, *next) && !automation::findTarget(kOpen, nullptr)) guide = &*next;
    }
    if (!guide) break;
    resumed.push_back(*guide);
    demo.answerDocuments(net::DemoServer::DocumentAnswer::CutShort);
    pass.began(nameOf(Bend::CutShort));
    download(pass);
    pass.ended();
    pass.began(kind);
    demo.answerDocuments(answer);
    download(pass);
    demo.answerDocuments(net::DemoServer::DocumentAnswer::AsAsked);
    pass.ended();
    checkOffered(pass, *guide);
  }
  pass.backToTabs();

  base::Value report = pass.report(screens);
  report["look"] = toValue(pass.look());
  report["received"] = toValue(pass.heard());
  report["port"] = demo.port();
  report["resumed"] = base::Value::array();
  for (const auto& guide : resumed) report["resumed"].push_back({{"id", guide.id}, {"title", guide.title}});
  report["way"] = toValue(wayIn);
  pass.checkThrown(pass.way());
  // The faults the last look found.
  report["faults"] = pass.report(screens)["faults"];
  return pass.write(report) ? 0 : 1;
}

int exploreFaultsAgain(const std::string& folder, int, net::DemoServer& demo) {
  std::ostringstream sink;
  Console console(sink, true);
  if (auto started = automation::settle(); !started) std::cerr << "explore: the first screen: " << started.error << "\n";
  Pass pass(console, demo, folder, "again");
  pass.listen();
  const base::Value first = base::parseJson(readFile(fs::path(folder) / kFirstReport));
  auto way = fromValue(base::member(first, "way"));
  way.push_back(kRelaunch);
  pass.setWay(way);
  pass.began(kRelaunchElsewhere);
  const int before = base::intValue(base::member(first, "port"));
  pass.step("wait 1");
  if (demo.port() == before) pass.fault("the relaunch found the demo server on the port of the first start");
  if (!automation::topTabBarController()) pass.fault("no tab shell after the relaunch");
  pass.ended();
  // The demo keeps the quick replies for its run alone: a relaunch starts them afresh.
  Look kept = lookFrom(base::member(first, "look"));
  kept.erase(kQuickReplies);
  pass.keptBetween(kept, pass.look(), "after the relaunch");
  for (const auto& text : fromValue(base::member(first, "received"))) {
    pass.backToTabs();
    checkReceived(pass, text, "after the relaunch");
  }
  std::vector<std::pair<std::string, std::string>> guides = {{kWholeGuide.id, kWholeGuide.title}};
  for (const auto& entry : base::member(first, "resumed"))
    guides.emplace_back(base::stringMember(entry, "id"), base::stringMember(entry, "title"));
  for (const auto& [id, title] : guides) {
    const Guide guide{id.c_str(), title.c_str()};
    pass.backToTabs();
    if (openGuide(pass, guide)) checkOffered(pass, guide);
  }
  pass.backToTabs();
  pass.checkThrown(pass.way());
  return pass.write(pass.report(0)) ? 0 : 1;
}

namespace {

// What the start of an end saw of what the start before it recorded, weighed against what it
// shows now: what was compared (null for the first end's start, which has none before it).
base::Value compareWithTheStartBefore(Pass& pass, const std::string& folder, int number, Look& look) {
  if (number == 0) {
    look = pass.look();
    return {};
  }
  const auto planned = ends();
  const base::Value before = base::parseJson(readFile(fs::path(folder) / (endStem(number - 1) + ".json")));
  const base::Value record = base::member(before, "record");
  const std::string when = "after the application " + endedHow(planned[number - 1]) + " and started again";
  for (const auto& text : fromValue(base::member(record, "heard"))) pass.wrote(text);
  base::Value compared = compareAfterEnd(pass, record, when);
  look = pass.look();
  // The demo keeps the quick replies for its run alone.
  Look kept = lookFrom(base::member(record, "look"));
  kept.erase(kQuickReplies);
  pass.keptBetween(kept, look, when);
  return compared;
}

// What the doctor does and is shown while an end's fault holds, a step at a time: the messages
// 张三 sends (`heard`), those the screen showed (`shown`), and the guides the end's downloads
// touched.
class EndWalk {
 public:
  EndWalk(Pass& pass, net::DemoServer& demo, services::im::LoopbackHub& hub, int number)
      : pass_(pass), demo_(demo), hub_(hub) {
    char mark[16];
    std::snprintf(mark, sizeof mark, "E%02d", number);
    mark_ = mark;
  }

  // The end's steps, and the first the end may come after: the doctor was shown something. The
  // fault is brought on the way, held to the process's end (`held`).
  std::vector<std::function<void()>> stepsOf(const End& end, std::size_t& first, std::function<void()>& held) {
    // The guide list asks the held download store of each guide it shows: its page is opened
    // before, and the download begins on it while the store is held. A message the doctor saw
    // before, which the chat store took, is in his chat after the end whatever else it loses.
    if (end.kind == kDownloadStoreHeld) {
      receive(1);
      lookAtChat();
      openUndownloaded();
    }
    if (end.kind != kBurst) {
      held = bring(end.kind);
      pass_.began(end.kind);
    }
    first = 1;
    if (end.kind == kChatStoreHeld) {
      first = 2;
      return {[this] { receive(1); }, [this] { lookAtChat(); }, [this] { receive(2); },
              [this] { lookAtChat(); }, [this] { receive(3); }, [this] { lookAtChat(); }};
    }
    // Each command waits a moment for the stalled transfer, and the guide list asks the held
    // store of each guide again when it shows: the doctor stays on the guide's page.
    if (end.kind == kDownloadStoreHeld) return {[this] { downloadStalling(); }, [this] { receive(2); }};
    if (end.kind == kStorageFull) {
      first = 2;
      return {[this] { receive(1); }, [this] { lookAtChat(); },
              [this] {
                openUndownloaded();
                downloadStalling();
              },
              [this] { receive(2); }};
    }
    return {[this, &held] { burst(held); }, [this] { openChat(); }};
  }

  base::Value record(const Look& look) const {
    return {{"shown", toValue(shown_)}, {"heard", toValue(heard_)}, {"guides", touched_}, {"look", toValue(look)}};
  }

 private:
  // Short enough for the conversation list to show whole.
  std::string text(int i) const {
    char serial[16];
    std::snprintf(serial, sizeof serial, "-%04d", i);
    return std::string("血压 ") + mark_ + serial;
  }
  // The received texts the screen shows now count as shown.
  void note() {
    const std::string screen = everythingShown();
    for (const auto& sent : heard_)
      if (screen.find(sent) != std::string::npos && std::find(shown_.begin(), shown_.end(), sent) == shown_.end())
        shown_.push_back(sent);
  }
  // Each command once the alerts a held store or a full storage brought are answered. No step
  // waits once a download stalls (a wait is for every transfer to end): each command's settling
  // runs what came meanwhile.
  bool act(const std::string& command) {
    pass_.answerAlerts();
    return pass_.step(command);
  }
  void receive(int i) {
    heard_.push_back(text(i));
    pass_.heard(heard_.back());
    if (auto error = DemoChats::patientWrites(hub_, heard_.back()))
      pass_.fault("the demo could not deliver a message: " + *error);
    act("screen");
  }
  void lookAtChat() {
    pass_.backToTabs();
    if (!act("tab 1")) return;
    pass_.answerAlerts();
    note();
    if (!act(std::string("tap ") + kPatient)) return;
    pass_.answerAlerts();
    note();
    act("back");
  }
  // The page of a guide not downloaded, and its download, which stalls on its way with its first
  // bytes kept.
  void openUndownloaded() {
    for (const auto& guide : kStalledGuides) {
      pass_.backToTabs();
      if (!openGuide(pass_, guide) || automation::findTarget(kOpen, nullptr)) continue;
      touched_.push_back({{"id", guide.id}, {"title", guide.title}});
      return;
    }
  }
  void downloadStalling() {
    demo_.answerDocuments(net::DemoServer::DocumentAnswer::Stalls);
    pass_.answerAlerts();
    for (const auto& button : kDownloadButtons)
      if (automation::findTarget(button, nullptr)) {
        act("tap " + button);
        return;
      }
  }
  // The doctor logs out; while the chat store is held, the burst waits for him at the service,
  // each message a moment after the one before; it comes at his log-in.
  void burst(std::function<void()>& held) {
    pass_.backToTabs();
    for (const char* command : {"tab 3", "scroll 200", "tap 设置", "tap 退出登录"})
      if (!act(command)) break;
    // A send the service did not take (one a fault held up) is asked about first: he logs out all
    // the same.
    if (const auto goOn = logOutQuestionGoOn(); !goOn.empty()) pass_.step("alert " + goOn);
    act("wait 1");
    // Were he still logged in, each message would meet the held store on its own.
    if (hub_.isLoggedIn(DemoAccounts::imUsername(DemoChats::kDoctorPid))) {
      pass_.fault("the doctor is still logged in to the chat service after logging out");
      return;
    }
    held = bring(kChatStoreHeld);
    pass_.began(kBurst);
    auto* clock = dynamic_cast<base::ManualClock*>(&base::Clock::current());
    for (int i = 1; i <= kBurstMessages; ++i) {
      heard_.push_back(text(i));
      pass_.wrote(heard_.back());
      if (auto error = DemoChats::patientWrites(hub_, heard_.back())) {
        pass_.fault("the demo could not deliver a message: " + *error);
        break;
      }
      if (clock) clock->setNow(clock->now() + std::chrono::milliseconds(10));
    }
    // The log-in screen keeps the phone and the password the application last logged in with
    // (the walk may have bound the doctor another phone, or changed the demo's password): the
    // doctor types his own only where it keeps none.
    std::vector<std::string> logIn;
    const auto inputs = automation::textInputs();
    const auto keeps = [&](std::size_t field) {
      const auto* input = inputs.size() > field ? inputs[field]->textInput() : nullptr;
      return input && !input->inputText().empty();
    };
    if (!keeps(0)) logIn.push_back(std::string("field 0 ") + DemoAccounts::kPhone);
    if (!keeps(1)) logIn.push_back(std::string("field 1 ") + DemoAccounts::kPassword);
    logIn.insert(logIn.end(), {std::string("tap 登录"), std::string("wait 2")});
    for (const auto& command : logIn)
      if (!act(command)) break;
    pass_.backToTabs();
    if (act("tab 1")) {
      pass_.answerAlerts();
      note();
    }
  }
  void openChat() {
    if (!act(std::string("tap ") + kPatient) || !act("wait 1")) return;
    pass_.answerAlerts();
    note();
    act("back");
  }

  Pass& pass_;
  net::DemoServer& demo_;
  services::im::LoopbackHub& hub_;
  std::string mark_;
  std::vector<std::string> heard_, shown_;
  base::Value touched_ = base::Value::array();
};

// An end's start, its report written, goes on as an application does until the driver's signal
// ends it; 1 when none came.
int awaitTheSignal(Console& console, Way way) {
  const pid_t driver = ::getppid();
  for (int waited = 0; waited < kSignalWaitSeconds * 10 && ::getppid() == driver; ++waited) {
    console.execute("wait 0.1");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::cerr << "explore: no " << nameOf(way) << " came\n";
  return 1;
}

}  // namespace

int exploreFaultsEnd(const std::string& folder, int number, net::DemoServer& demo, services::im::LoopbackHub& hub) {
  const auto planned = ends();
  if (number < 0 || static_cast<std::size_t>(number) > planned.size()) return 2;
  std::ostringstream sink;
  Console console(sink, true);
  if (auto started = automation::settle(); !started) std::cerr << "explore: the first screen: " << started.error << "\n";
  Pass pass(console, demo, folder, endStem(static_cast<std::size_t>(number)));
  pass.listen();
  pass.setWay({kRelaunch});
  pass.afterAnEnd();
  // Every start's clock begins at the walks' one moment; a phone started again comes later than
  // all it kept, so what is sent now is stamped after every message of the starts before.
  if (auto* clock = dynamic_cast<base::ManualClock*>(&base::Clock::current()))
    clock->setNow(clock->now() + std::chrono::hours(number + 1));
  pass.backToTabs();

  Look look;
  const base::Value compared = compareWithTheStartBefore(pass, folder, number, look);
  base::Value report = pass.report(0);
  report["compared"] = compared;
  if (static_cast<std::size_t>(number) == planned.size()) {
    pass.checkThrown(pass.way());
    report["faults"] = pass.report(0)["faults"];
    return pass.write(report) ? 0 : 1;
  }

  // The fault, and what the doctor does and is shown while it holds, a step at a time; the end
  // comes after the step the seed chooses, once he was shown something. The fault holds on
  // through the end.
  const End& end = planned[static_cast<std::size_t>(number)];
  EndWalk walk(pass, demo, hub, number);
  std::size_t first = 1;
  const auto steps = walk.stepsOf(end, first, heldToTheEnd);
  std::mt19937_64 random(seedOfTheEnds() + static_cast<std::uint64_t>(number));
  const std::size_t moment = std::uniform_int_distribution<std::size_t>(first, steps.size())(random);
  for (std::size_t i = 0; i < moment; ++i) steps[i]();
  pass.ended();
  pass.checkThrown(pass.way());
  report = pass.report(0);
  report["compared"] = compared;
  report["moment"] = static_cast<int>(moment);
  report["moments"] = static_cast<int>(steps.size());
  report["record"] = walk.record(look);
  if (!pass.write(report)) return 1;
  // A quit ends the pass here: the application's quit path follows, the fault still held.
  if (end.way == Way::Quit) return console.execute("quit") == Console::Result::Quit ? 0 : 1;
  // The driver sends the signal now; meanwhile the application goes on, as one does.
  return awaitTheSignal(console, end.way);
}


}  // namespace exploration
