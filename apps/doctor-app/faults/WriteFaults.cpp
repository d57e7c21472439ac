#include "faults/WriteFaults.h"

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

#include "Account/AccountKeys.h"
#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Console.h"
#include "explorer/Exploration.h"
#include "explorer/Explorer.h"
#include "faults/FaultsOracles.h"
#include "base/DurableSteps.h"
#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/Storage.h"
#include "base/Text.h"
#include "base/Value.h"
#include "demo/Demo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoCircle.h"
#include "demo/DemoContacts.h"
#include "demo/DemoHubKeeper.h"
#include "demo/DemoReferences.h"
#include "demo/DemoStore.h"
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

namespace {

// What the doctor and his patient write in the walk, and what he keeps.
constexpr const char* kPatient = "张三";
constexpr const char* kChatScreen = "ChatViewController";
constexpr const char* kComposerScreen = "PublishInforMationViewController";
constexpr const char* kReceived = "医生，药快吃完了";
constexpr const char* kSent = "下周一上午来复诊";
constexpr const char* kDraft = "今晚值班，祝大家平安。";
constexpr const char* kGuideList = "临床指南";
constexpr const char* kGuideTitle = "中国高血压防治指南";
constexpr const char* kGuideId = "8";
constexpr const char* kSetting = "消息声音";
constexpr const char* kOpen = "打开";
constexpr const char* kSendPost = "发表";
// The password the walk's change (修改密码) sets in place of the demo's.
constexpr const char* kChangedPassword = "newPass99";
constexpr const char* kPasswordChanged = "修改成功";
// The picture the doctor sends from the album, by the chat's more panel.
const std::vector<std::string> kSendPicture = {"tap ~chatBar_more", "tap 图片", "tap photo2.jpg", "wait 1"};
// The stages whose writes are a message under way: a process ended at one of them leaves it so.
const std::vector<std::string> kSendStages = {"a text sent to 张三", "a picture sent to 张三"};
const std::vector<std::string> kDownloadButtons = {"下载", "继续下载", "重新下载"};

// The sends the walk makes besides the post, one of each kind the demo doctor reaches, each kept
// from the tap under Documents/Sends until the service holds it: typed where `place` leads from
// the tabs (`typing` and the text), sent by `send`. The next start finds it again where `looks`
// lead, each from the tabs: on the service, in the list it joined, or offered where it was typed.
struct SendKind {
  const char* stage;
  const char* text;
  std::vector<std::string> place;
  const char* typing;
  std::vector<std::string> send;
  std::vector<std::vector<std::string>> looks;
};
constexpr const char* kCirclePost = "今天门诊遇到一例罕见的心电图改变，和大家分享一下。";
constexpr const char* kQuestion = "体检发现窦性心律不齐要紧吗？";
const std::vector<std::string> kToGuideComments = {"tab 0", std::string("tap ") + kGuideList, "wait 1",
                                                   std::string("tap ") + kGuideTitle, "wait 1",
                                                   "tap ~questionAreaHomeRightBg", "tap 评论", "wait 1"};
const std::vector<std::string> kToCircle = {"tab 0", "tap 医圈", "wait 1", "page 0", "wait 1"};
const std::vector<std::string> kToQuestion = {"notice t=1", "wait 1", std::string("tap ") + kQuestion, "wait 1"};
const std::vector<std::string> kToStopNotices = {"tab 0", "tap 预约加号", "wait 1", "tap ~familyDoctorSetButton",
                                                 "wait 1", "tap 发布停诊时间", "wait 1"};
const std::vector<std::string> kToRecords = {"tab 0", "tap 患者管理", "tap 张晓燕", "tap TA的诊疗记录", "wait 1"};
std::vector<std::string> then(std::vector<std::string> way, const std::vector<std::string>& more) {
  way.insert(way.end(), more.begin(), more.end());
  return way;
}
const std::vector<SendKind>& sendKinds() {
  static const std::vector<SendKind> kinds = {
      {"a comment on a guide", "分级建议清楚，值得细读。", kToGuideComments, "field 0 ", {"tap 发送", "wait 1"},
       {kToGuideComments}},
      {"a comment on a circle post", "这个病例很典型，学习了。",
       then(kToCircle, {std::string("tap 评论 in ") + kCirclePost}), "type ", {"tap #10001", "wait 1"},
       {kToCircle, then(kToCircle, {std::string("tap ") + kCirclePost, "wait 1"})}},
      {"an answer in the question area", "建议复查24小时动态心电图。", kToQuestion, "field 0 ", {"tap 发送", "wait 1"},
       {kToQuestion, {"notice t=3", "wait 1", "page 2", "wait 1", std::string("tap ") + kQuestion, "wait 1"}}},
      {"the clinic's stop notice", "外出参加学术会议，暂停门诊。",
       then(kToStopNotices,
            {"tap ~messageAdd", "tap 开始日期", "date 0 2027-01-05", "tap 结束日期", "date 1 2027-01-07"}),
       "field 0 ", {"tap 提交", "wait 1"}, {kToStopNotices, then(kToStopNotices, {"tap ~messageAdd"})}},
      {"a patient's record", "血压控制尚可，继续原方案。", then(kToRecords, {"tap ~medicalEidt", "field 0 高血压2级"}),
       "field 1 ", {"tap ~save_btn", "alert 确定", "wait 1"}, {kToRecords, then(kToRecords, {"tap ~medicalEidt"})}},
  };
  return kinds;
}
bool isSendStage(const std::string& stage) {
  const auto& kinds = sendKinds();
  return std::any_of(kinds.begin(), kinds.end(), [&](const SendKind& kind) { return stage == kind.stage; });
}

// The files of a run's folder, and of the pass's.
constexpr const char* kRunReport = "run.json";
constexpr const char* kAgainReport = "again.json";
constexpr const char* kStepsFile = "steps.txt";
// The steps after which a power cut leaves another home than a cut before them, as the counting
// run's model of the disk found them, a number a line.
constexpr const char* kChangesFile = "changes.txt";
// Where a run whose power is cut writes the home as the disk holds it after the cut; and where
// the pass keeps the home as the process left it, once the cut's stands in the home's place.
constexpr const char* kCutHome = "cut";
constexpr const char* kUnsyncedHome = "home-unsynced";
constexpr const char* kCountFolder = "count";
constexpr const char* kRunsFolder = "runs";
// The seed of the runs drawn: given to replay a pass, else drawn and told in the report.
constexpr const char* kSeedVariable = "DOCTOR_EXPLORE_SEED";
// Only the steps whose file's name holds this text have runs: a fault replayed alone.
constexpr const char* kStepsVariable = "DOCTOR_EXPLORE_STEPS";
// Only the steps that came during the walk's stage of this name ("the log-out") have runs.
constexpr const char* kStageVariable = "DOCTOR_EXPLORE_STAGE";
// Only the runs whose action's name (ENOSPC, EIO, EROFS, EINTR, SIGKILL, POWER) holds this text.
constexpr const char* kActionsVariable = "DOCTOR_EXPLORE_ACTIONS";
// How long a start may take before it counts as hung; a walk of a few dozen commands on script
// time takes seconds.
constexpr std::chrono::seconds kStartTime{180};

// The walk's steps, in their order.
enum class Stage { LogIn, Receive, Chat, Send, Picture, Download, Setting, SameWords, Draft, Post, Password, LogOut, Quit };
constexpr std::array kStages = {Stage::LogIn,    Stage::Receive,   Stage::Chat,  Stage::Send, Stage::Picture,
                                Stage::Download, Stage::Setting,   Stage::SameWords, Stage::Draft, Stage::Post,
                                Stage::Password, Stage::LogOut,    Stage::Quit};
const char* nameOf(Stage stage) {
  switch (stage) {
    case Stage::LogIn:
      return "the first log-in";
    case Stage::Receive:
      return "a message received from 张三";
    case Stage::Chat:
      return "张三's chat opened";
    case Stage::Send:
      return "a text sent to 张三";
    case Stage::Picture:
      return "a picture sent to 张三";
    case Stage::Download:
      return "a guide downloaded";
    case Stage::Setting:
      return "a setting changed";
    case Stage::SameWords:
      return "the same words posted before";
    case Stage::Draft:
      return "a post kept as a draft";
    case Stage::Post:
      return "the post sent";
    case Stage::Password:
      return "the password changed";
    case Stage::LogOut:
      return "the log-out";
    case Stage::Quit:
      return "the quit";
  }
  return "";
}

// The walk's stages by name, in their order: the sends after the setting.
std::vector<std::string> stagesInOrder() {
  std::vector<std::string> out;
  for (const Stage stage : kStages) {
    out.push_back(nameOf(stage));
    if (stage == Stage::Setting)
      for (const auto& kind : sendKinds()) out.push_back(kind.stage);
  }
  return out;
}

base::Value toValue(const std::vector<std::string>& texts) {
  base::Value out = base::Value::array();
  for (const auto& text : texts) out.push_back(text);
  return out;
}
std::vector<std::string> fromValue(const base::Value& value) {
  std::vector<std::string> out;
  if (value.is_array())
    for (const auto& text : value)
      if (text.is_string()) out.push_back(text.get<std::string>());
  return out;
}

// A report's yes or no; no when it says neither.
bool yes(const base::Value& report, std::string_view key) {
  const auto& value = base::member(report, key);
  return value.is_boolean() && value.get<bool>();
}

base::Value readReport(const fs::path& path) {
  const auto text = base::files::read(path);
  return text ? base::parseJson(*text) : base::Value();
}
bool writeReport(const fs::path& path, const base::Value& report) {
  // The pass's own files are not the phone's: a full phone's storage does not reach them.
  const base::storage::Elsewhere elsewhere;
  return base::files::writeAtomically(path, report.dump(1, ' ', false, base::Value::error_handler_t::replace) + "\n");
}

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

// How many posts of the doctor's own in the anonymous feed hold the walk's words on the demo's
// disk in `home`: what the service took of his sends.
int postsHeld(const fs::path& home) {
  const base::Value circle = DemoStore(home / DemoStore::kFileName, {}).section(DemoCircle::kSection);
  int held = 0;
  for (const auto& post : DemoCircle::keptAnonymousPosts(circle))
    if (base::stringMember(post, "userid") == DemoChats::kDoctorPid && base::stringMember(post, "content") == kDraft)
      ++held;
  return held;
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

// The ended session's secrets as the doctor typed them and the demo gave them: his password and
// his chat's. No file of the phone holds them once his session ended (FaultsOracles.h).
std::vector<std::string> sessionSecrets() {
  return {DemoAccounts::kPassword, kChangedPassword, DemoAccounts::imPassword(DemoChats::kDoctorPid)};
}
// What stands in the home for the demo server's disk, not the phone's.
std::vector<std::string> serversFiles() {
  return {DemoStore::kFileName, std::string(DemoStore::kFileName) + "-journal", std::string(DemoHubKeeper::kFolder) + "/",
          std::string(Demo::kUploadsFolder) + "/"};
}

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

int exploreWriteFaultsRun(const std::string& folder, net::DemoServer&, services::im::LoopbackHub& hub) {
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
  for (const auto& kind : sendKinds())
    walkAs(kind.stage, [&] {
      driver.backToTabs();
      if (driver.steps(kind.place) && driver.step(kind.typing + std::string(kind.text))) driver.steps(kind.send);
    });
  // Sends the post the composer holds: what the service held of its words kept first, since
  // the process may end at the touch; then whether it closed on the feed, the post on top.
  const auto sendPost = [&] {
    record["heldBeforeSend"] = postsHeld(base::paths::home());
    writeReport(report, record);
    if (!driver.steps({std::string("tap ") + kSendPost, "wait 1"})) return false;
    if (!composerOnTop()) record["postsShown"] = postsShown();
    return !composerOnTop();
  };
  walk(Stage::SameWords, [&] {
    // A week before, as each duty night: the same words as the post he keeps and sends below.
    if (!openComposer(driver) || !driver.step("field 0 " + std::string(kDraft))) return;
    record["sameWordsPosted"] = sendPost();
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
    const bool closed = sendPost();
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
    // A post left unsent (one the service refused) is asked about first: he logs out all the same.
    const auto alerts = ui::Application::shared().standingAlerts();
    const bool asked = std::any_of(alerts.begin(), alerts.end(), [](const auto& alert) {
      return alert->message() == AccountTexts::kLogoutDiscardsDraftText;
    });
    if (asked && !driver.step(std::string("alert ") + AccountTexts::kLogoutDiscardsDraftConfirm)) return;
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

namespace {

// A durable step of the counting run, and the runs it has.
struct CountedStep {
  int number = 0;
  std::string stage;  // the walk's stage it came in
  bool stores = false;
  durable::Trigger trigger;  // its error set by each run
};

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

struct Run {
  CountedStep step;
  bool full = false;  // the walk's log-out on a full storage, no step armed
  // The power cut before its step (base/PowerCut.h), or after the quit, no step (`afterTheQuit`).
  bool power = false;
  bool afterTheQuit = false;
  int error = 0;
  fs::path folder;
  pid_t pid = -1;
  bool again = false;  // the start after it runs
  std::chrono::steady_clock::time_point started;
  bool killed = false;
  std::optional<int> runStatus, againStatus;
  // As the run left the home: its session's end was marked begun, and what of the session stood,
  // and the files of the session written after its end.
  bool markStood = false;
  std::vector<std::string> leftAfterRun, writtenAfterEnd;
  std::map<std::string, std::string> heldAfterRun;
  // The home its power cut left stood in the home's place for the next start.
  bool cut = false;
  // What still said it was under way once the next start was done, and the records that named a
  // file the home did not hold whole then.
  std::vector<std::string> underWay, namingMissing;
  // The text of the post the run left marked on its way, and how many posts of the walk's words
  // the service held once the next start was done.
  std::optional<std::string> sentMark;
  int heldAfter = 0;
  // The sends the run left kept under Documents/Sends.
  std::vector<KeptSend> sendsKept;
};

// What a run does at its step, as the report and DOCTOR_EXPLORE_ACTIONS name it.
std::string actionOf(const Run& run) { return run.power ? kPowerAction : durable::nameOfError(run.error); }

// The files of the home that stand for the demo's disk, which keeps its power.
bool onTheServersDisk(const std::string& file) {
  const auto servers = serversFiles();
  return std::any_of(servers.begin(), servers.end(), [&](const std::string& server) {
    return server.ends_with('/') ? (file + "/").starts_with(server) : file == server;
  });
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
          run.heldAfter = postsHeld(run.folder / "home");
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

std::string endedBadly(const std::optional<int>& status) {
  if (!status) return "did not end within its time";
  if (WIFSIGNALED(*status)) return std::string("died of ") + strsignal(WTERMSIG(*status));
  return WEXITSTATUS(*status) == 0 ? "" : "ended with status " + std::to_string(WEXITSTATUS(*status));
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// What came of a run, weighed: the outcome the oracles judge, and the words of the report's line
// for it after "the next start: ".
struct Weighed {
  WriteOutcome outcome;
  std::string during, after;
};

// What every start shows and tells when nothing fails, as the counting run and the start after it
// saw it.
struct Usual {
  std::vector<std::string> conversations, told, toldAtStart;
};

// The texts of `told` that the walk tells when nothing fails.
std::vector<std::string> unusual(std::vector<std::string> told, const std::vector<std::string>& usual) {
  std::erase_if(told, [&](const std::string& text) { return std::find(usual.begin(), usual.end(), text) != usual.end(); });
  return told;
}

Weighed weigh(const Run& run, const Usual& usual) {
  Weighed out;
  WriteOutcome& outcome = out.outcome;
  outcome.error = run.error;
  const std::string& file = run.step.trigger.file;
  outcome.serversDisk = onTheServersDisk(file);
  const base::Value record = readReport(run.folder / kRunReport);
  const base::Value again = readReport(run.folder / kAgainReport);
  const auto done = fromValue(base::member(record, "done"));
  // Ended at its step, by the end itself or by the power's cut there.
  const bool killedByItsStep = !run.full && run.error == 0 && run.runStatus && WIFSIGNALED(*run.runStatus) &&
                               WTERMSIG(*run.runStatus) == SIGKILL;
  outcome.came = run.full || killedByItsStep || !base::member(record, "fired").is_null();
  if (run.power && killedByItsStep && !run.cut) outcome.ranBadly = "left no home of its power cut";
  // The stage the ended process was on: what it did there it had no moment to keep.
  std::string inProgress;
  for (const auto& stage : stagesInOrder())
    if (!has(done, stage)) {
      inProgress = stage;
      break;
    }
  out.during = killedByItsStep ? inProgress : base::stringMember(record, "during");
  const auto weighs = [&](Stage stage) { return has(done, nameOf(stage)) && !(killedByItsStep && inProgress == nameOf(stage)); };
  if (run.error == 0 && !killedByItsStep && outcome.came) outcome.ranBadly = "went on past the step it was to end at";
  if (run.error != 0 || !killedByItsStep) {
    const auto badly = endedBadly(run.runStatus);
    if (!badly.empty()) outcome.ranBadly = badly;
  }
  // A process ended before its first step was done had no moment to write its report.
  if (!record.is_object() && !killedByItsStep)
    outcome.ranBadly += (outcome.ranBadly.empty() ? "" : ", and ") + std::string("wrote no report");
  outcome.startedBadly = endedBadly(run.againStatus);
  if (outcome.startedBadly.empty() && !again.is_object()) outcome.startedBadly = "wrote no report";
  outcome.told = unusual(fromValue(base::member(record, "told")), usual.told);
  // The home's own names are the demo's disk's too (its store lies there): a sync of them that
  // fails fails the server's change as well, which it answers in its own words.
  if (file == ".")
    std::erase_if(outcome.told, [](const std::string& text) { return text.find(DemoStore::kNotKeptText) != std::string::npos; });
  outcome.toldAtStart = unusual(fromValue(base::member(again, "toldAtStart")), usual.toldAtStart);
  // The walk's log-out: shown as done, or begun (its mark stood) and to be finished by the next
  // start. Either way the doctor left, and what the session held went with it (the drafts too).
  const bool logOutDone = weighs(Stage::LogOut);
  const bool shownLoggedOut = logOutDone && yes(record, "loggedOut");
  const bool sessionEnded = shownLoggedOut || run.markStood;
  const auto toldAtLogOut = fromValue(base::member(record, "toldAtLogOut"));
  const bool logOutToldStorage =
      std::any_of(toldAtLogOut.begin(), toldAtLogOut.end(), [](const std::string& text) { return namesStorage(text); });
  if (shownLoggedOut && !logOutToldStorage)
    for (const auto& left : run.leftAfterRun) outcome.sessionLeft.push_back(left + " (after a log-out shown as done)");
  if (sessionEnded)
    for (const auto& left : fromValue(base::member(again, "sessionLeft")))
      outcome.sessionLeft.push_back(left + " (at the next start)");
  outcome.logOutSilent = logOutDone && yes(record, "logOutTapped") && !yes(record, "loggedOut") && !logOutToldStorage;
  outcome.temporariesLeft = fromValue(base::member(again, "temporariesLeft"));
  // Nothing stays under way across a start, whatever the process was doing at its end.
  outcome.underWayLeft = run.underWay;
  outcome.stillSending = static_cast<int>(base::intValue(base::member(again, "chatSending")));
  outcome.writtenAfterEnd = run.writtenAfterEnd;
  outcome.namingMissing = run.namingMissing;
  // An end shown done, or begun, is never undone: the next start finishes it, whatever came after.
  outcome.logOutShownDone = shownLoggedOut && !logOutToldStorage;
  outcome.sessionEndBegun = run.markStood;
  // Ended during its log-out or after it began, the home holds the session as the end began or
  // not at all (the next start finishes the end): never in part.
  if (const auto& heldBefore = base::member(record, "sessionBeforeLogOut"); killedByItsStep && heldBefore.is_object()) {
    std::map<std::string, std::string> held;
    for (const auto& [name, whole] : heldBefore.items())
      if (whole.is_string()) held[name] = whole.get<std::string>();
    outcome.sessionInPart = sessionInPart(held, run.heldAfterRun);
  }
  // Ended during the log-out, he may be signed in or not at the next start, as it had begun or not.
  const bool endedOrEnding = sessionEnded || (killedByItsStep && inProgress == nameOf(Stage::LogOut));
  outcome.loggedInBefore = yes(record, "loggedIn") && weighs(Stage::LogIn) && !endedOrEnding;
  outcome.logInWentThrough = yes(record, "loggedIn") || killedByItsStep || !has(done, nameOf(Stage::LogIn));
  outcome.loggedOutAfter = !yes(again, "loggedIn");
  // His own password changed, or its change begun, while signed in: the next start signs him in.
  const bool changeBegan = has(done, nameOf(Stage::Password)) ||
                           (killedByItsStep && inProgress == nameOf(Stage::Password)) ||
                           base::stringMember(record, "during") == nameOf(Stage::Password);
  outcome.signedOutByHisChange = changeBegan && outcome.loggedInBefore && outcome.loggedOutAfter;
  const bool in = yes(again, "loggedIn") || yes(again, "loggedInAgain");

  std::ostringstream after;
  after << (yes(again, "loggedIn") ? "logged in"
            : in                           ? "asked to log in, and logged in again"
                                           : "not logged in");
  if (!outcome.toldAtStart.empty()) after << " (told " << quoted(outcome.toldAtStart) << ")";
  if (in) {
    // Every conversation shown before, and those every start shows once logged in.
    std::vector<std::string> expected = usual.conversations;
    if (weighs(Stage::Chat))
      for (const auto& name : fromValue(base::member(record, "conversations")))
        if (!has(expected, name)) expected.push_back(name);
    const auto listed = fromValue(base::member(again, "conversations"));
    int kept = 0;
    for (const auto& name : expected) {
      if (has(listed, name)) ++kept;
      else outcome.shownLost.push_back("the conversation " + name);
    }
    after << ", chats " << kept << " of " << expected.size();
    const auto rows = fromValue(base::member(again, "chatRows"));
    if (weighs(Stage::Chat)) {
      const auto messages = compareMessages(fromValue(base::member(record, "received")), rows);
      for (const auto& text : messages.lost) outcome.shownLost.push_back("the received message \"" + text + "\"");
      for (const auto& text : messages.twice) outcome.shownLost.push_back("the received message \"" + text + "\", shown twice");
      after << ", received messages " << messages.compared - static_cast<int>(messages.lost.size()) << " of " << messages.compared;
    }
    if (weighs(Stage::Send) && yes(record, "sent")) {
      const bool kept = base::stringMember(again, "chatShown").find(kSent) != std::string::npos;
      const std::string what = std::string("the text sent to ") + kPatient + " \"" + kSent + "\"";
      if (!kept) (yes(record, "sentLeftShown") ? outcome.typedLeftShown : outcome.typedLost).push_back(what);
      after << ", the text sent " << (kept ? "kept" : "lost");
    }
    if (weighs(Stage::Download) && yes(record, "guideOffered")) {
      const bool offered = yes(again, "guideOffered");
      const auto why = base::stringMember(again, "guideNotWhole");
      if (!offered || !why.empty())
        outcome.shownLost.push_back(std::string("the guide ") + kGuideTitle + " offered \"" + kOpen + "\"" +
                                    (offered ? ", not whole: " + why : ", offered it no more"));
      after << ", the guide " << (offered && why.empty() ? "offered \"打开\" whole" : "lost");
    }
    if (weighs(Stage::Setting) && base::member(record, "setting").is_boolean()) {
      const bool turned = yes(record, "setting");
      const bool kept = base::member(again, "setting").is_boolean() && yes(again, "setting") == turned;
      if (!kept) outcome.keptLost.push_back(std::string("the setting ") + kSetting + " turned " + (turned ? "on" : "off"));
      after << ", the setting " << (kept ? "kept" : "lost");
    }
    // The post, once taken, is the service's, whatever the phone kept; until then the draft
    // holds it (or, taken meanwhile, the service: one more post of its words in the feed than
    // the walk saw before it, the same words posted before among them).
    const auto postsThen = base::intValue(base::member(record, "postsShown"));
    const auto postsNow = base::intValue(base::member(again, "postsShown"));
    if (weighs(Stage::Post) && yes(record, "posted")) {
      const bool shown = postsNow >= postsThen;
      if (!shown) outcome.shownLost.push_back(std::string("the post \"") + kDraft + "\" in the anonymous feed");
      after << ", the post " << (shown ? "shown" : "lost");
    } else if (weighs(Stage::Draft) && yes(record, "draft") && !endedOrEnding) {
      const bool kept = yes(again, "draftShown") || postsNow > postsThen;
      const std::string what = std::string("the draft \"") + kDraft + "\"";
      const bool leftShown = yes(record, "draftLeftShown") || (weighs(Stage::Post) && yes(record, "postLeftShown"));
      if (!kept) (leftShown ? outcome.typedLeftShown : outcome.typedLost).push_back(what);
      after << ", the draft " << (kept ? "kept" : "lost");
    }
    // What a send on its way left marked is his until the service holds that very send: more
    // posts of its words than the service held as it went, or else offered at the next start.
    if (run.sentMark && !endedOrEnding) {
      const bool held = run.heldAfter > base::intValue(base::member(record, "heldBeforeSend"));
      const bool offered = base::stringMember(again, "composerShown").find(*run.sentMark) != std::string::npos;
      if (!held && !offered) outcome.sentLost.push_back("\"" + *run.sentMark + "\"");
      after << ", what he sent " << (held ? "held by the service" : offered ? "offered" : "lost");
    }
    // So is every other send kept as the run left the home: found again where it was typed or
    // in the list it joined on the service.
    if (!endedOrEnding) {
      const auto found = fromValue(base::member(again, "sendsFound"));
      for (auto& lost : sendsLost(run.sendsKept, found)) outcome.sentLost.push_back(std::move(lost));
      for (const auto& kept : run.sendsKept)
        after << ", \"" << kept.text << "\" " << (kept.out ? "gone out" : "kept") << " and "
              << (has(found, kept.text) ? "found again" : "lost");
    }
  }
  outcome.storesNotWhole = storesNotWhole(run.folder / "home");
  after << (outcome.storesNotWhole.empty() ? ", every store whole" : ", a store not whole");
  out.after = after.str();
  return out;
}

// The report's line for a run.
std::string lineOf(const Run& run, const Weighed& weighed) {
  std::ostringstream line;
  if (run.full) {
    line << "the walk with the storage full from the log-out on: "
         << (weighed.outcome.told.empty() ? "told nothing" : "told " + quoted(weighed.outcome.told))
         << "; the next start, with room: " << weighed.after;
    return line.str();
  }
  if (run.afterTheQuit) {
    line << "the power cut after the quit";
    if (!weighed.outcome.came) return line.str() + ", which never came in its run";
    line << ": the next start: " << weighed.after;
    return line.str();
  }
  const std::string kind = durable::nameOf(run.step.trigger.kind);
  if (run.power && weighed.outcome.came) line << "the power cut before ";
  line << "the " << ordinal(run.step.number) << " durable step, " << (kind == "open" ? "an " : "a ") << kind << " of "
       << run.step.trigger.file;
  if (run.step.trigger.occurrence > 1) line << " (its " << ordinal(run.step.trigger.occurrence) << ")";
  if (!weighed.outcome.came) return line.str() + ", never came in its run (" + actionOf(run) + ")";
  if (!run.power)
    line << (run.error == 0 ? ", ended the process (SIGKILL)" : ", failed with " + durable::nameOfError(run.error));
  if (!weighed.during.empty()) line << " during " << weighed.during;
  line << ": ";
  if (run.error != 0) line << (weighed.outcome.told.empty() ? "told nothing" : "told " + quoted(weighed.outcome.told)) << "; ";
  line << "the next start: " << weighed.after;
  return line.str();
}

// The session the server ends while a start's requests are out: the doctor logs in on his phone
// and quits; on another device (a fresh home on the same server's disk) his password is changed
// by "忘记密码"; then his phone starts again, its silent log-in is refused with "手机号或密码错误"
// while the server holds the replies to the profile and the colleagues the start asked for until
// well after the refusal. Nothing of the session is written after its end, the moment its record
// of the doctor went from the home. Its starts are scripts of the console, which every build
// runs alike.
// A run of console starts beside the pass's runs: its folder, and how it went otherwise than asked.
struct ScriptedRun {
  fs::path folder;
  std::string ranBadly;  // after "the run" ("'s start …")

  ScriptedRun() = default;
  explicit ScriptedRun(fs::path at) : folder(std::move(at)) { fs::create_directories(folder); }
  // Notes the first of what went otherwise than asked; whether `ran` (runScript's words) did.
  bool badly(const std::string& ran) {
    if (!ran.empty() && ranBadly.empty()) ranBadly = ran;
    return !ran.empty();
  }
};

struct ServerEnd : ScriptedRun {
  using ScriptedRun::ScriptedRun;
  bool refused = false;  // the start after the change said "手机号或密码错误"
  bool ended = false;    // the session's record of the doctor went from the home
  std::vector<std::string> writtenAfterEnd;
};

constexpr const char* kNewPassword = "newPass88";
// How long the server holds the replies the start asked for under the session: long past the
// refusal of its silent log-in, however busy the machine.
constexpr int kHeldSeconds = 3;

// Runs the console's `commands` and its quit as a start on `home`, with `settings` when given;
// `meanwhile` is called every few milliseconds while it runs. How it ended when not well, as
// "'s start NAME …" (the words follow "the run").
std::string runScript(const std::string& program, const fs::path& folder, const std::string& name, const fs::path& home,
                      const std::vector<std::string>& commands, const fs::path& settings = {},
                      const std::function<void()>& meanwhile = {}) {
  const fs::path script = folder / (name + ".script");
  {
    std::ofstream out(script, std::ios::trunc);
    for (const auto& command : commands) out << command << "\n";
    out << "quit\n";
  }
  fs::create_directories(home);
  const pid_t pid = startProgram({program, "--script", script.string(), "--home", home.string()},
                                 folder / (name + ".log"), settings);
  if (pid < 0) return "'s start " + name + " did not start";
  const auto began = std::chrono::steady_clock::now();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (meanwhile) meanwhile();
    if (std::chrono::steady_clock::now() - began > kStartTime) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return "'s start " + name + " did not end within its time";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto badly = endedBadly(status);
  return badly.empty() ? "" : "'s start " + name + " " + badly;
}

// The demo doctor's password changed to `password` by "忘记密码" on another device, a fresh home
// beside `phone` holding only the server's disk, which then goes back to `phone`. How it went
// otherwise than asked, as runScript says it.
std::string changedElsewhere(const std::string& program, const fs::path& folder, const fs::path& phone,
                             const std::string& password) {
  const fs::path elsewhere = folder / "elsewhere";
  fs::create_directories(elsewhere);
  std::error_code failed;
  fs::copy_file(phone / DemoStore::kFileName, elsewhere / DemoStore::kFileName, fs::copy_options::overwrite_existing, failed);
  auto change = Explorer::wayIn(DemoAccounts::kPhone, password);
  change.resize(change.size() - 3);  // up to the log-in screen's fields
  change.insert(change.end(), {"tap 忘记密码", std::string("field 0 ") + DemoAccounts::kPhone,
                               std::string("field 1 ") + DemoAccounts::kSmsCode, std::string("field 2 ") + password,
                               "tap 获取验证码", "alert 确定", "tap 重置密码", "wait 2.5"});
  if (auto ran = runScript(program, folder, "password-changed-elsewhere", elsewhere, change); !ran.empty()) return ran;
  fs::copy_file(elsewhere / DemoStore::kFileName, phone / DemoStore::kFileName, fs::copy_options::overwrite_existing, failed);
  return failed ? "'s copy of the server's disk failed: " + failed.message() : std::string();
}

// The pass's settings with `key` set to `value`, written in `folder` as `name` for a run's starts.
fs::path settingsWith(const fs::path& folder, const std::string& name, const std::string& key, base::Value value) {
  base::Value settings = base::Value::object();
  if (const char* given = std::getenv("DOCTOR_APP_SETTINGS"); given && *given)
    if (auto parsed = readReport(given); parsed.is_object()) settings = std::move(parsed);
  settings[key] = std::move(value);
  const fs::path file = folder / name;
  writeReport(file, settings);
  return file;
}

ServerEnd endedByTheServer(const std::string& program, const fs::path& folder) {
  ServerEnd out(folder);
  const fs::path phone = folder / "home";
  const auto badly = [&](const std::string& ran) { return out.badly(ran); };
  auto way = Explorer::wayIn(DemoAccounts::kPhone, DemoAccounts::kPassword);
  way.push_back("wait 2");
  if (badly(runScript(program, folder, "log-in", phone, way))) return out;
  if (badly(changedElsewhere(program, folder, phone, kNewPassword))) return out;
  // The settings of the pass, with the server holding the replies.
  const fs::path settingsFile =
      settingsWith(folder, "held-replies-settings.json", "DemoSlowRoutes",
                   {{DemoAccounts::kInfoRoute, kHeldSeconds}, {DemoContacts::kRelationRoute, kHeldSeconds}});
  const fs::path record = phone / "Documents" / std::string(AccountKeys::kUserInfoFile);
  std::optional<fs::file_time_type> ended;
  const auto watch = [&] {
    if (!ended && !fs::exists(record)) ended = fs::file_time_type::clock::now();
  };
  if (!fs::exists(record)) {
    out.ranBadly = "'s log-in kept no record of the doctor";
    return out;
  }
  badly(runScript(program, folder, "refused", phone, {"wait 1", "screen", std::string("wait ") + std::to_string(kHeldSeconds + 1)},
                  settingsFile, watch));
  const auto transcript = base::files::read(folder / "refused.log");
  out.refused = transcript && transcript->find(DemoAccounts::kRefusalText) != std::string::npos;
  out.ended = ended.has_value();
  if (ended) out.writtenAfterEnd = writtenAfterTheEnd(phone, *ended);
  return out;
}

// What came of it for the oracles, and the report's line for it.
WriteOutcome outcomeOf(const ServerEnd& run) {
  WriteOutcome outcome;
  outcome.ranBadly = run.ranBadly;
  if (outcome.ranBadly.empty() && !run.refused)
    outcome.ranBadly = std::string("'s refused start did not say \"") + DemoAccounts::kRefusalText + "\"";
  if (run.ranBadly.empty() && run.refused && !run.ended)
    outcome.sessionLeft.push_back("Documents/" + std::string(AccountKeys::kUserInfoFile) +
                                  ": the session's record (after the server refused its log-in)");
  outcome.writtenAfterEnd = run.writtenAfterEnd;
  return outcome;
}
std::string lineOf(const ServerEnd& run) {
  std::ostringstream line;
  line << "the session ended by the server at a start (his password changed on another device, the replies "
          "to the start's profile and colleagues held "
       << kHeldSeconds << " s): ";
  if (!run.ranBadly.empty()) return line.str() + "the run" + run.ranBadly;
  line << (run.refused ? std::string("told \"") + DemoAccounts::kRefusalText + "\"" : std::string("not refused"));
  line << (run.ended ? ", the session ended" : ", the session not ended") << "; written after its end: "
       << (run.writtenAfterEnd.empty() ? std::string("nothing") : quoted(run.writtenAfterEnd));
  return line.str();
}

// A second account signs in while a change of the first waits: 王示例 (the demo doctor) changes his
// password and its answer is lost (the service fails it), so that the change's pair waits; he logs
// out; the service has taken the change all the same (his password changed to it elsewhere); then
// another demo doctor signs in on the log-in screen and quits, and the phone starts again.
// Neither start signs the phone in as 王示例: the second is the other doctor's.
struct SecondAccount : ScriptedRun {
  using ScriptedRun::ScriptedRun;
  std::string afterSignIn, atNextStart;  // the pid of the doctor's record then; "" for nobody's
};

constexpr const char* kWaitingPassword = "newPass77";
// The other demo doctor, who signs in while the change waits.
constexpr const char* kSecondPhone = DemoAccounts::kClosedClinicPhone;

// The pid of the doctor's record in `home`; "" when none stands.
std::string pidOfRecordIn(const fs::path& home) {
  const auto stored = base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(
      home / "Documents" / std::string(AccountKeys::kUserInfoFile));
  return stored ? stored->pid : std::string();
}

SecondAccount aSecondAccountWhileAPairWaits(const std::string& program, const fs::path& folder) {
  SecondAccount out(folder);
  const fs::path phone = folder / "home";
  const auto badly = [&](const std::string& ran) { return out.badly(ran); };
  const fs::path settingsFile = settingsWith(folder, "lost-answer-settings.json", "DemoFailingRoutes",
                                             base::Value::array({DemoAccounts::kBackPwdRoute}));
  auto walk = Explorer::wayIn(DemoAccounts::kPhone, DemoAccounts::kPassword);
  walk.insert(walk.end(), {"wait 2", "tab 3", "scroll 200", "tap 设置", "tap 账号与安全", "tap 修改密码",
                           std::string("field 0 ") + DemoAccounts::kPassword, std::string("field 1 ") + kWaitingPassword,
                           std::string("field 2 ") + kWaitingPassword, "tap 确定", "alert 确定", "back", "back",
                           "tap 退出登录", "wait 3"});
  if (badly(runScript(program, folder, "a-pair-waits", phone, walk, settingsFile))) return out;
  if (!pidOfRecordIn(phone).empty()) {
    out.ranBadly = "'s log-out left the doctor's record";
    return out;
  }
  if (badly(changedElsewhere(program, folder, phone, kWaitingPassword))) return out;
  if (badly(runScript(program, folder, "another-signs-in", phone,
                      {std::string("field 0 ") + kSecondPhone, std::string("field 1 ") + DemoAccounts::kPassword,
                       "tap 登录", "wait 3"})))
    return out;
  out.afterSignIn = pidOfRecordIn(phone);
  badly(runScript(program, folder, "the-next-start", phone, {"wait 2", "screen"}));
  out.atNextStart = pidOfRecordIn(phone);
  return out;
}

WriteOutcome outcomeOf(const SecondAccount& run) {
  WriteOutcome outcome;
  outcome.ranBadly = run.ranBadly;
  outcome.signedInAsTheAccountBefore =
      run.afterSignIn == DemoChats::kDoctorPid || run.atNextStart == DemoChats::kDoctorPid;
  if (outcome.ranBadly.empty() && !outcome.signedInAsTheAccountBefore && (run.afterSignIn.empty() || run.atNextStart.empty()))
    outcome.ranBadly = "'s other doctor was not signed in at his log-in and at the next start";
  return outcome;
}
std::string lineOf(const SecondAccount& run) {
  std::ostringstream line;
  line << "another account signing in while a change of the doctor's waits (its answer lost, the service holding it): ";
  if (!run.ranBadly.empty()) return line.str() + "the run" + run.ranBadly;
  const auto who = [](const std::string& pid) { return pid.empty() ? std::string("nobody") : "the doctor " + pid; };
  line << "signed in as " << who(run.afterSignIn) << ", at the next start " << who(run.atNextStart);
  return line.str();
}

Usual usualOf(const fs::path& counted) {
  const auto run = readReport(counted / kRunReport);
  const auto again = readReport(counted / kAgainReport);
  Usual out;
  out.conversations = fromValue(base::member(again, "conversations"));
  out.told = fromValue(base::member(run, "told"));
  out.toldAtStart = fromValue(base::member(again, "toldAtStart"));
  return out;
}

}  // namespace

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
  if (plan.sample > 0 && static_cast<std::size_t>(plan.sample) < runs.size()) {
    std::mt19937_64 random(seed);
    const std::vector<Run> candidates = runs;
    std::shuffle(runs.begin(), runs.end(), random);
    runs.resize(static_cast<std::size_t>(plan.sample));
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
  runAll(plan.program, runs, plan.jobs > 0 ? plan.jobs : coresAllowed());
  endingRun.join();
  secondRun.join();

  std::ostringstream lines, faultLines;
  int faults = 0;
  std::set<int> stepsRun;
  std::map<std::string, int> kinds;
  for (const auto& run : runs) {
    const auto weighed = weigh(run, usual);
    const auto line = lineOf(run, weighed);
    lines << line << "\n";
    if (weighed.outcome.came && !run.full && !run.afterTheQuit) stepsRun.insert(run.step.number);
    for (const auto& fault : writeFaults(weighed.outcome)) {
      ++faults;
      faultLines << "fault: " << fault << "\n  " << line << " (" << run.folder.string() << ")\n";
    }
  }
  {
    const auto line = lineOf(serverEnd);
    lines << line << "\n";
    for (const auto& fault : writeFaults(outcomeOf(serverEnd))) {
      ++faults;
      faultLines << "fault: " << fault << "\n  " << line << " (" << serverEnd.folder.string() << ")\n";
    }
  }
  {
    const auto line = lineOf(secondAccount);
    lines << line << "\n";
    for (const auto& fault : writeFaults(outcomeOf(secondAccount))) {
      ++faults;
      faultLines << "fault: " << fault << "\n  " << line << " (" << secondAccount.folder.string() << ")\n";
    }
  }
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
  std::cout << "; " << runs.size() - 1 << " of their " << all << " runs "
            << (plan.sample > 0 ? "drawn by the seed " + std::to_string(seed) + " (" + kSeedVariable + " replays them)"
                                : std::string("run"))
            << ", in " << seconds << " s\n";
  std::cout << "failed and ended " << stepsRun.size() << " of " << steps.size() << " durable steps in " << runs.size() + 2
            << " runs, " << faults << " faults" << std::endl;
  if (faults == 0 && plan.folder.empty()) fs::remove_all(folder);
  return faults > 0 ? 1 : 0;
}

}  // namespace exploration
