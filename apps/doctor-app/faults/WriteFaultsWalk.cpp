// The walk of the pass's own writes in the process of a run, and the start after it on its home.

#include "faults/WriteFaultsInternal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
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
#include <tuple>
#include <utility>

#include "Console.h"
#include "base/DurableSteps.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoReferences.h"
#include "explorer/Explorer.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/Inspector.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/ViewController.h"

namespace fs = std::filesystem;
namespace automation = ui::automation;
namespace durable = base::durable;

namespace exploration {

using namespace write_faults;

namespace {

// A start the pass drives: its console, and what the doctor is told meanwhile, from the moment
// the armed step failed (`from`) on.
class Driver {
 public:
  Driver() {
    if (auto started = automation::settle(); !started) std::cerr << "explore: the first screen: " << started.error << "\n";
  }

  // One command; an alert no command waits for is read and answered first with its first
  // button, as a doctor reads it and goes on. False when the console refused the command.
  bool step(const std::string& command) {
    if (command.rfind("alert ", 0) != 0) answerAlerts();
    const bool done = console_.execute(command) != Console::Result::Failed;
    noteTold();
    return done;
  }
  bool steps(const std::vector<std::string>& commands) {
    for (const auto& command : commands)
      if (!step(command)) return false;
    return true;
  }
  void answerAlerts() {
    for (int i = 0; i < 4 && !ui::Application::shared().standingAlerts().empty(); ++i) {
      const auto alert = ui::Application::shared().standingAlerts().front();
      noteTold();
      const auto button = alert->buttonTitleAtIndex(0);
      if (button.empty() || console_.execute("alert " + button) == Console::Result::Failed) return;
    }
  }
  // Back to the first screen of the tab on top.
  void backToTabs() {
    for (int i = 0; i < 8; ++i) {
      answerAlerts();
      const auto top = automation::topViewController();
      if (!top || !automation::topTabBarController()) return;
      const auto stack = top->navigationController();
      if (stack && stack->viewControllers().size() <= 1 && !top->presentingViewController()) return;
      if (console_.execute("back") == Console::Result::Failed) return;
    }
  }

  // What the doctor is told from now on: alerts, brief messages, and the application's words for
  // its storage or the network failing wherever the screen shows them.
  void listen() { listening_ = true; }
  bool listening() const { return listening_; }
  const std::vector<std::string>& told() const { return told_; }

 private:
  void noteTold() {
    // From the moment the armed step failed, even within a walk step: an alert it raised may be
    // answered by the step's next command.
    if (!listening_ && durable::fired()) listening_ = true;
    if (!listening_) return;
    std::vector<std::string> now;
    for (const auto& alert : ui::Application::shared().standingAlerts())
      now.push_back(alert->title() + (alert->message().empty() ? "" : " " + alert->message()));
    for (const auto& brief : console_.lastBriefMessages()) now.push_back(brief);
    std::istringstream shown(everythingShown());
    for (std::string line; std::getline(shown, line);)
      if (namesStorage(line) || tellsOfNetworkFailure(line)) now.push_back(line);
    for (auto& text : now)
      if (std::find(told_.begin(), told_.end(), text) == told_.end()) told_.push_back(std::move(text));
  }

  std::ostringstream sink_;
  Console console_{sink_, true};
  bool listening_ = false;
  std::vector<std::string> told_;
};

// The conversations the message tab lists, by name.
std::vector<std::string> conversationsListed(Driver& driver) {
  std::vector<std::string> out;
  driver.backToTabs();
  if (!driver.step("tab 1")) return out;
  for (const auto& row : rowsOfTopScreen())
    if (const auto conversation = conversationOf(row)) out.push_back(conversation->name);
  return out;
}

// The patient's chat, open: its rows' texts, and everything it shows (its input among them).
struct Chat {
  std::vector<std::string> rows;
  std::string shown;
};
std::optional<Chat> openChat(Driver& driver) {
  driver.backToTabs();
  if (!driver.steps({"tab 1", std::string("tap ") + kPatient, "wait 1"})) return std::nullopt;
  Chat chat;
  for (const auto& row : rowsOfTopScreen()) chat.rows.push_back(joined(row));
  chat.shown = everythingShown();
  return chat;
}

// Whether a chat is the screen on top.
bool chatOnTop() {
  const auto top = automation::topViewController();
  return top && ui::Inspector::className(*top) == kChatScreen;
}

bool openGuide(Driver& driver) {
  driver.backToTabs();
  return driver.steps({"tab 0", std::string("tap ") + kGuideList, "wait 1", std::string("tap ") + kGuideTitle, "wait 1"});
}

// The message settings' first switch ("消息声音"), its state; nothing when it is not reached.
std::optional<bool> openSetting(Driver& driver) {
  driver.backToTabs();
  if (!driver.steps({"tab 3", "scroll 200", "tap 设置", "tap 消息设置"})) return std::nullopt;
  const auto found = std::dynamic_pointer_cast<ui::Switch>(automation::findTarget("@Switch", nullptr));
  if (!found) return std::nullopt;
  return found->isOn();
}

// The circle's feeds, the anonymous one shown.
bool openFeeds(Driver& driver) {
  driver.backToTabs();
  return driver.steps({"tab 0", "tap 医圈", "wait 1", "page 1", "wait 1"});
}

bool openComposer(Driver& driver) {
  return openFeeds(driver) && driver.steps({"tap #1000001", "tap 发表匿名动态"});
}

bool openPasswordChange(Driver& driver) {
  driver.backToTabs();
  return driver.steps({"tab 3", "scroll 200", "tap 设置", "tap 账号与安全", "tap 修改密码"});
}

bool composerOnTop() {
  const auto top = automation::topViewController();
  return top && ui::Inspector::className(*top) == kComposerScreen;
}

// How many rows of the screen show the post the walk writes (the feed's, newest first).
int postsShown() {
  int shown = 0;
  std::istringstream lines(everythingShown());
  for (std::string line; std::getline(lines, line);)
    if (line == kDraft) ++shown;
  return shown;
}

// Whether this process is the counting run, which is told what the walk tells when nothing
// fails: the words the runs' are weighed beside.
bool counting = false;
// In the counting run, notes where each stage of the walk begins among its steps.
std::function<void(const char* stage)> noteStage;

// The model of the disk under this process's home (base/PowerCut.h), in the counting run and in
// a run whose power is cut; made once, before the first step, and never destroyed: the steps of
// the exit (the settings written as the process's objects go) are told to it too.
durable::PowerCut* power = nullptr;
// The folder of this process's run, where what is written at its exit goes.
const std::string* runFolder = nullptr;
// The counting run's stages, each with the number of the last step before it began.
std::vector<std::pair<int, std::string>>* stagesBegun = nullptr;

durable::PowerCut& watchThePower(const std::string& folder) {
  power = new durable::PowerCut;
  runFolder = new std::string(folder);
  return *power;
}

int lastStepTaken() {
  int last = 0;
  for (const auto& step : power->steps()) last = std::max(last, step.number);
  return last;
}

// At the counting run's exit, once every step is taken: each step, in the order of their numbers,
// each stage noted before the first step it took, then the steps after which a cut leaves another
// home.
void writeTheCount() {
  auto steps = power->steps();
  std::sort(steps.begin(), steps.end(), [](const durable::Step& a, const durable::Step& b) { return a.number < b.number; });
  std::ofstream out(fs::path(*runFolder) / kStepsFile, std::ios::trunc);
  auto stage = stagesBegun->begin();
  for (const auto& step : steps) {
    for (; stage != stagesBegun->end() && stage->first < step.number; ++stage) out << "#\t" << stage->second << "\n";
    out << step.number << '\t' << (step.layer == durable::Layer::Stores ? "stores" : "files") << '\t'
        << durable::describe({step.kind, step.file, step.occurrence, 0}) << "\n";
  }
  for (; stage != stagesBegun->end(); ++stage) out << "#\t" << stage->second << "\n";
  std::ofstream changes(fs::path(*runFolder) / kChangesFile, std::ios::trunc);
  for (const int number : power->changes())
    if (number > 0) changes << number << "\n";
}

// At the exit of the run whose power goes after its quit: the home as the disk holds it then, and
// the end the cut is.
void cutAfterTheQuit() {
  power->writeHomeAfter(lastStepTaken(), fs::path(*runFolder) / kCutHome);
  ::kill(::getpid(), SIGKILL);
  for (;;) ::pause();
}

// The step a run cuts the power at ("sync Documents 3:POWER"); nothing for any other value.
std::optional<durable::Trigger> powerCutNamed(const std::string& value) {
  const std::string suffix = std::string(":") + kPowerAction;
  if (!value.ends_with(suffix)) return std::nullopt;
  return durable::triggerNamed(value.substr(0, value.size() - suffix.size()) + ":" + durable::nameOfError(0));
}
// Whether this process's walk logs out on a full storage (kFullAtLogOut).
bool fullAtLogOut = false;

bool openLogOut(Driver& driver) {
  driver.backToTabs();
  return driver.steps({"tab 3", "scroll 200", "tap 设置"});
}

fs::path guideFile() {
  return base::paths::caches() / "BreakpointContinuingly" /
         (std::string("id=") + kGuideId + "&userid=" + DemoChats::kDoctorPid + ".pdf");
}

// Why the guide's file is not the demo's document whole; nothing when it is.
std::optional<std::string> guideNotWhole(net::DemoServer& demo) {
  const auto served = base::files::read(demo.folder() / DemoReferences::kDocumentFile);
  if (!served) return std::string("the demo's document cannot be read");
  return notWhole(base::files::read(guideFile()), *served);
}

}  // namespace


std::string ordinal(int number) {
  const int lastTwo = number % 100;
  const char* suffix = lastTwo >= 11 && lastTwo <= 13 ? "th"
                       : number % 10 == 1            ? "st"
                       : number % 10 == 2            ? "nd"
                       : number % 10 == 3            ? "rd"
                                                     : "th";
  return std::to_string(number) + suffix;
}

bool watchTheWrites(const std::string& folder, const std::string& trigger) {
  if (trigger == kFullAtLogOut) {
    fullAtLogOut = true;
    return true;
  }
  if (trigger == kCountTheSteps) {
    // The model of the disk records the steps: they are written out at the exit, with the steps
    // after which a power cut leaves another home.
    counting = true;
    watchThePower(folder);
    stagesBegun = new std::vector<std::pair<int, std::string>>;
    noteStage = [](const char* stage) { stagesBegun->emplace_back(lastStepTaken(), stage); };
    std::atexit(writeTheCount);
    return true;
  }
  if (trigger == kCutAfterTheQuit) {
    watchThePower(folder);
    std::atexit(cutAfterTheQuit);
    return true;
  }
  if (const auto cut = powerCutNamed(trigger)) {
    watchThePower(folder).cutAt(*cut, fs::path(folder) / kCutHome);
    return true;
  }
  const auto armed = durable::triggerNamed(trigger);
  if (!armed) return false;
  durable::arm(*armed);
  return true;
}

int exploreWriteFaultsRun(const std::string& folder, net::DemoServer& demo, services::im::LoopbackHub& hub) {
  Driver driver;
  base::Value record = base::Value::object();
  record["done"] = base::Value::array();
  const fs::path report = fs::path(folder) / kRunReport;
  // What the doctor was shown and told so far, kept after each step: the process may end at any.
  const auto keepAs = [&](const char* done) {
    if (done != std::string_view(nameOf(Stage::Quit))) record["done"].push_back(done);
    if (const auto fired = durable::fired()) {
      record["fired"] = {{"number", fired->number}, {"file", fired->file}};
      if (!record.contains("during")) record["during"] = done;
    }
    record["told"] = toValue(driver.told());
    writeReport(report, record);
  };
  const auto keep = [&](Stage done) { keepAs(nameOf(done)); };
  const auto walkAs = [&](const char* stage, const std::function<void()>& act) {
    if (noteStage) noteStage(stage);
    if (!driver.listening() && durable::fired()) driver.listen();
    act();
    if (!driver.listening() && durable::fired()) {
      // What failed on this step is told on it: its screens are looked at once more.
      driver.listen();
      driver.step("screen");
    }
    keepAs(stage);
  };
  const auto walk = [&](Stage stage, const std::function<void()>& act) { walkAs(nameOf(stage), act); };
  if (counting) driver.listen();
  // Before anything the walk does, the start may have failed a write already.
  if (durable::fired()) {
    driver.listen();
    driver.step("screen");
    record["during"] = "the start";
  }

  walk(Stage::LogIn, [&] {
    driver.steps(Explorer::wayIn(DemoAccounts::kPhone, DemoAccounts::kPassword));
    driver.step("wait 2");
    record["loggedIn"] = static_cast<bool>(automation::topTabBarController());
    if (const auto top = automation::topViewController(); top && !yes(record, "loggedIn"))
      record["screen"] = ui::Inspector::className(*top);
  });
  if (!yes(record, "loggedIn")) {
    keep(Stage::Quit);
    return 0;
  }
  walk(Stage::Receive, [&] {
    if (auto error = DemoChats::patientWrites(hub, kReceived)) std::cerr << "explore: the demo: " << *error << "\n";
    driver.step("wait 2");
  });
  walk(Stage::Chat, [&] {
    record["conversations"] = toValue(conversationsListed(driver));
    if (const auto chat = openChat(driver); chat && chat->shown.find(kReceived) != std::string::npos)
      record["received"] = toValue({kReceived});
  });
  walk(Stage::Send, [&] {
    if (!driver.steps({"field 0 " + std::string(kSent), "return", "wait 1"})) return;
    // Sent, it stands in a row; refused, it may stay in the input: either way he was shown it.
    record["sent"] = everythingShown().find(kSent) != std::string::npos;
    // Left in the input, it was not sent.
    const auto inputs = automation::textInputs();
    record["sentLeftShown"] = !inputs.empty() && automation::displayedText(*inputs.front()) == kSent;
  });
  walk(Stage::Picture, [&] {
    // From the chat the text went from; opened again where the send left it.
    if (!chatOnTop() && !openChat(driver)) return;
    record["pictureSent"] = driver.steps(kSendPicture);
  });
  walk(Stage::Download, [&] {
    if (!openGuide(driver)) return;
    for (const auto& button : kDownloadButtons)
      if (automation::findTarget(button, nullptr)) {
        driver.steps({"tap " + button, "wait 2"});
        break;
      }
    record["guideOffered"] = static_cast<bool>(automation::findTarget(kOpen, nullptr));
  });
  walk(Stage::Setting, [&] {
    const auto before = openSetting(driver);
    if (!before || !driver.step("tap @Switch")) return;
    const auto after = std::dynamic_pointer_cast<ui::Switch>(automation::findTarget("@Switch", nullptr));
    if (after && after->isOn() != *before) record["setting"] = after->isOn();
  });
  // What the service held of a send's text as he taps it, kept before the touch: the process may
  // end at any step of the send. Only an entry more than that can be the send. Each kind's words
  // are its own and no stage before its tap sends them, so what the service holds of them all is
  // read once, at the first tap; the post's words, sent twice, are read again for the second.
  record["heldBeforeSend"] = base::Value::object();
  std::optional<std::map<std::string, int>> heldAtFirstTap;
  const auto beforeTheTap = [&](const std::string& text, bool sentBefore) {
    if (!heldAtFirstTap || sentBefore) heldAtFirstTap = sendsHeld(base::paths::home());
    record["heldBeforeSend"][text] = (*heldAtFirstTap)[text];
    writeReport(report, record);
  };
  for (const auto& kind : sendKinds())
    walkAs(kind.stage, [&] {
      if (kind.first) kind.first(demo.baseURL());
      driver.backToTabs();
      if (!driver.steps(kind.place) || !driver.step(kind.typing + std::string(kind.text))) return;
      beforeTheTap(kind.text, false);
      driver.steps(kind.send);
    });
  // Sends the post the composer holds: what the service held of its words kept first (`again`:
  // they went before); then whether it closed on the feed, the post on top.
  const auto sendPost = [&](bool again) {
    beforeTheTap(kDraft, again);
    if (!driver.steps({std::string("tap ") + kSendPost, "wait 1"})) return false;
    if (!composerOnTop()) record["postsShown"] = postsShown();
    return !composerOnTop();
  };
  walk(Stage::SameWords, [&] {
    // A week before, as each duty night: the same words as the post he keeps and sends below.
    if (!openComposer(driver) || !driver.step("field 0 " + std::string(kDraft))) return;
    record["sameWordsPosted"] = sendPost(false);
  });
  walk(Stage::Draft, [&] {
    if (!openComposer(driver) || !driver.steps({"field 0 " + std::string(kDraft), "back"})) return;
    if (!driver.step("alert 保存")) return;
    record["draft"] = true;
    // A draft the phone could not keep stays in the composer, which stays open.
    record["draftLeftShown"] = everythingShown().find(kDraft) != std::string::npos;
  });
  walk(Stage::Post, [&] {
    // The draft kept, sent: the composer opens with it (he types it again where it did not).
    if (!openComposer(driver)) return;
    if (everythingShown().find(kDraft) == std::string::npos && !driver.step("field 0 " + std::string(kDraft))) return;
    const int before = base::intValue(base::member(record, "postsShown"));
    // Taken, the composer closes on the feed the post went to, one more post of its words on
    // top; refused, it stays open with the text.
    const bool closed = sendPost(true);
    record["posted"] = closed && base::intValue(base::member(record, "postsShown")) > before;
    record["postLeftShown"] = composerOnTop() && everythingShown().find(kDraft) != std::string::npos;
  });
  walk(Stage::Password, [&] {
    // His own change of his account, which the service takes: the next start signs him in with it.
    if (!openPasswordChange(driver)) return;
    if (!driver.steps({std::string("field 0 ") + DemoAccounts::kPassword, std::string("field 1 ") + kChangedPassword,
                       std::string("field 2 ") + kChangedPassword, "tap 确定", "wait 1"}))
      return;
    for (const auto& alert : ui::Application::shared().standingAlerts())
      if (alert->message() == kPasswordChanged) record["passwordChanged"] = true;
  });
  walk(Stage::LogOut, [&] {
    if (!openLogOut(driver)) return;
    // A phone filled up to its last byte: the log-out takes what it removes all the same.
    if (fullAtLogOut) {
      base::storage::setFull(true);
      driver.listen();
    }
    // What of the session stands as its end begins, kept before the touch: the process may end
    // at any step of the end, and a start that signs him in after it finds all of it.
    base::Value held = base::Value::object();
    for (const auto& [name, whole] : sessionHeld(base::paths::home())) held[name] = whole;
    record["sessionBeforeLogOut"] = std::move(held);
    writeReport(report, record);
    const auto before = driver.told().size();
    if (!driver.step("tap 退出登录")) return;
    // A post or a send left unsent (one the service refused) is asked about first: he logs out
    // all the same.
    if (const auto goOn = logOutQuestionGoOn(); !goOn.empty() && !driver.step("alert " + goOn)) return;
    record["logOutTapped"] = true;
    driver.step("wait 5");
    driver.answerAlerts();
    record["loggedOut"] = !automation::topTabBarController() && automation::findTarget("登录", nullptr) != nullptr;
    // The moment the session ended: nothing of it is written after it.
    if (yes(record, "loggedOut"))
      record["endedAt"] = static_cast<std::int64_t>(fs::file_time_type::clock::now().time_since_epoch().count());
    record["toldAtLogOut"] = toValue({driver.told().begin() + static_cast<std::ptrdiff_t>(before), driver.told().end()});
  });
  driver.backToTabs();
  // The quit path writes too (the settings, what waits for a store): the report says the walk
  // came to it, and the run's end is what the driver sees of it.
  if (noteStage) noteStage(nameOf(Stage::Quit));
  record["quitting"] = true;
  keep(Stage::Quit);
  return 0;
}

int exploreWriteFaultsAgain(const std::string& folder, net::DemoServer& demo) {
  Driver driver;
  driver.listen();
  base::Value again = base::Value::object();
  // What the start found and left, before the doctor does anything.
  again["sessionLeft"] = toValue(sessionLeft(base::paths::home(), sessionSecrets(), serversFiles()));
  again["temporariesLeft"] = toValue(temporariesLeft(base::paths::home(), ::getpid()));
  driver.step("wait 1");
  again["toldAtStart"] = toValue(driver.told());
  again["loggedIn"] = static_cast<bool>(automation::topTabBarController());
  if (!again["loggedIn"].get<bool>()) {
    // The doctor logs in again, as he is asked, with the password the walk changed his to or, when
    // it never went, the demo's; the guide pages come only at a first start.
    for (const char* password : {kChangedPassword, DemoAccounts::kPassword}) {
      for (const auto& command : Explorer::wayIn(DemoAccounts::kPhone, password))
        if (command.rfind("field ", 0) == 0 || command.rfind("tap ", 0) != 0 ||
            automation::findTarget(command.substr(4), nullptr))
          driver.step(command);
      driver.step("wait 2");
      if (automation::topTabBarController()) break;
    }
    again["loggedInAgain"] = static_cast<bool>(automation::topTabBarController());
  }
  if (automation::topTabBarController()) {
    again["conversations"] = toValue(conversationsListed(driver));
    if (const auto chat = openChat(driver)) {
      again["chatRows"] = toValue(chat->rows);
      again["chatShown"] = chat->shown;
      // Every message sent before is delivered or failed with its resend control, none sending.
      const auto sends = sendsShown();
      again["chatSending"] = sends.spinning;
      again["chatResend"] = sends.resend;
    }
    if (openGuide(driver)) {
      again["guideOffered"] = static_cast<bool>(automation::findTarget(kOpen, nullptr));
      if (const auto why = guideNotWhole(demo)) again["guideNotWhole"] = *why;
    }
    if (const auto setting = openSetting(driver)) again["setting"] = *setting;
    // Each send the walk made, where it was typed or in the list it joined.
    again["sendsFound"] = base::Value::array();
    for (const auto& kind : sendKinds()) {
      const bool found = std::any_of(kind.looks.begin(), kind.looks.end(), [&](const std::vector<std::string>& look) {
        driver.backToTabs();
        driver.steps(look);
        return everythingShown().find(kind.text) != std::string::npos;
      });
      if (found) again["sendsFound"].push_back(kind.text);
    }
    if (openFeeds(driver)) again["postsShown"] = postsShown();
    if (openComposer(driver)) {
      again["composerShown"] = everythingShown();
      again["draftShown"] = everythingShown().find(kDraft) != std::string::npos;
    }
    driver.backToTabs();
  }
  again["told"] = toValue(driver.told());
  return writeReport(fs::path(folder) / kAgainReport, again) ? 0 : 1;
}

}  // namespace exploration
