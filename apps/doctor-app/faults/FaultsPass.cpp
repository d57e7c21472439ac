#include "faults/FaultsPass.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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
#include "explorer/Exploration.h"
#include "explorer/Explorer.h"
#include "faults/FaultsOracles.h"
#include "faults/ReplyBends.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Storage.h"
#include "base/Text.h"
#include "base/Value.h"
#include "db/HeldStore.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoReferences.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/CollectionViewCell.h"
#include "ui/Inspector.h"
#include "ui/InspectorLine.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace fs = std::filesystem;
namespace automation = ui::automation;

namespace exploration {

namespace {

// The kinds of fault the pass brings, as its report names them: the replies' bends
// (ReplyBends.h), then these.
constexpr const char* kChatStoreHeld = "the chat store held by another connection";
constexpr const char* kDownloadStoreHeld = "the download store held by another connection";
constexpr const char* kStorageFull = "the storage full";
constexpr const char* kBurst = "a burst of received messages while the chat store held by another connection";
constexpr const char* kResumeNotModified = "a download's resume answered 304";
constexpr const char* kResumeShortRange = "a download's resume answered by a 206 that stops short";
constexpr const char* kRelaunchElsewhere = "a relaunch with the demo server on another port";

std::vector<std::string> allKinds() {
  std::vector<std::string> kinds = {kChatStoreHeld, kDownloadStoreHeld, kStorageFull, kBurst};
  for (const Bend bend : bends()) kinds.push_back(nameOf(bend));
  kinds.insert(kinds.end(), {kResumeNotModified, kResumeShortRange, kRelaunchElsewhere});
  return kinds;
}

// The replies go bent for this many commands of the explorer's walk, then straight for the
// next; each bend comes in its turn, and again once all have come, for this many rounds: the
// rest of the walk goes straight, so that it ends within its time (a bent list may page on
// and on, and the explorer drags it to its end).
constexpr int kBentCommands = 30;
constexpr int kStraightCommands = 10;
constexpr int kBendRounds = 2;

// The real time the pass's own steps may take, after the explorer's walk: they are a few hundred
// commands, each a moment of script time, but a held store makes each write wait for it.
constexpr std::chrono::seconds kOwnStepsTime{300};

// Where the files of a run go.
constexpr const char* kFirstReport = "first.json";
constexpr const char* kAgainReport = "again.json";

// The ends: the application ended while a fault holds, by each way in turn, each at a moment
// of the pass's seeded choice, then started again on the same home with the demo server as it
// stands. A start of its own brings each end; the next start compares.
enum class Way { Quit, Terminated, Killed };
constexpr std::array kWays = {Way::Quit, Way::Terminated, Way::Killed};
const char* nameOf(Way way) {
  switch (way) {
    case Way::Quit:
      return "quit";
    case Way::Terminated:
      return "SIGTERM";
    case Way::Killed:
      return "SIGKILL";
  }
  return "";
}
struct End {
  const char* kind;
  Way way;
};
std::vector<End> ends() {
  std::vector<End> out;
  for (const char* kind : {kChatStoreHeld, kDownloadStoreHeld, kStorageFull, kBurst})
    for (const Way way : kWays) out.push_back({kind, way});
  return out;
}
std::string endStem(std::size_t number) { return "end-" + std::to_string(number); }
std::string endedHow(const End& end) { return std::string("ended by ") + nameOf(end.way) + ", with " + end.kind; }
// How many messages the burst brings, at the log-in that follows a log-out.
constexpr int kBurstMessages = 1200;
// The seed of the ends' moments: given to replay a run, else drawn and told in the report.
constexpr const char* kSeedVariable = "DOCTOR_EXPLORE_SEED";
std::uint64_t seedOfTheEnds() {
  if (const char* given = std::getenv(kSeedVariable); given && *given) return std::strtoull(given, nullptr, 10);
  return std::random_device{}();
}
// How long an end's start goes on, its report written, for the signal that ends it.
constexpr int kSignalWaitSeconds = 60;

// The patient of the demo doctor's chats, and the guides the pass downloads, by their id in
// the demo's guide list: one whole at first, one while its store is held, one while the
// storage is full, and one for each bent resume.
constexpr const char* kPatient = "张三";
struct Guide {
  const char* id;
  const char* title;
};
constexpr Guide kWholeGuide = {"8", "中国高血压防治指南"};
constexpr Guide kHeldGuide = {"7", "中国2型糖尿病防治指南"};
constexpr Guide kFullGuide = {"9", "慢性阻塞性肺疾病诊治指南"};
// A download that stalls while the application ends needs a guide not downloaded: the first of
// these whose page offers a download (the resumes take theirs from the other end of the list).
const std::vector<Guide> kStalledGuides = {{"15", "甲状腺功能亢进症诊疗指南"}, {"14", "社区获得性肺炎诊断和治疗指南"},
                                           {"13", "支气管哮喘防治指南"},       {"12", "心房颤动诊断和治疗指南"},
                                           {"11", "心力衰竭诊断和治疗指南"},   {"10", "稳定性冠心病诊断与治疗指南"}};
// A bent resume needs a guide not downloaded yet: the first of these whose page offers no "打开"
// (the walk may have downloaded some).
const std::vector<Guide> kResumedGuides = {
    {"10", "稳定性冠心病诊断与治疗指南"}, {"11", "心力衰竭诊断和治疗指南"},   {"12", "心房颤动诊断和治疗指南"},
    {"13", "支气管哮喘防治指南"},         {"14", "社区获得性肺炎诊断和治疗指南"}, {"15", "甲状腺功能亢进症诊疗指南"}};
constexpr const char* kGuideList = "临床指南";
constexpr const char* kOpen = "打开";
// What the guide page's button says before a download, and after one that stopped.
const std::vector<std::string> kDownloadButtons = {"下载", "继续下载", "重新下载"};

// A command of the explorer's walk that sends or saves what the screen holds.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool sends(const std::string& command) {
  if (command == "return") return true;
  if (command.rfind("tap ", 0) != 0) return false;
  const std::string label = command.substr(4);
  for (const char* word : {"发送", "发布", "发表", "提交", "保存", "回复", "评论", "添加", "实名发表", "匿名发表"})
    if (label == word) return true;
  std::string picture = lowercased(label);
  return picture.rfind("~", 0) == 0 && (picture.find("save") != std::string::npos ||
                                        picture.find("submit") != std::string::npos ||
                                        picture.find("send") != std::string::npos);
}

std::string topKind() {
  const auto top = automation::topViewController();
  return top ? ui::Inspector::className(*top) : std::string("no screen");
}

// Where the doctor sees what he keeps (FaultsOracles.h), each list from the tab shell.
struct LookAt {
  const char* list;
  std::vector<std::string> way;  // from the tab shell
};
const std::vector<LookAt> kLooks = {
    {kConversations, {"tab 1"}},
    {kGuidesDownloaded, {"tab 3", "tap 我的下载", "tap 临床指南", "wait 1"}},
    {kDocumentsDownloaded, {"tab 3", "tap 我的下载", "tap 医学文献", "wait 1"}},
    {kRecords, {"tab 3"}},
    {kQuickReplies, {"tab 1", "tap 张三", "tap ~chatBar_more", "tap 快捷回复"}},
};

// The texts of JSON, as the reports hold them.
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
base::Value toValue(const Look& look) {
  base::Value out = base::Value::object();
  for (const auto& [list, rows] : look) out[list] = toValue(rows);
  return out;
}
Look lookFrom(const base::Value& value) {
  Look out;
  if (value.is_object())
    for (const auto& [list, rows] : value.items()) out[list] = fromValue(rows);
  return out;
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// One start of the pass: its console, its own commands and oracles, and what it reports.
class Pass {
 public:
  Pass(Console& console, net::DemoServer& demo, std::string folder, std::string stem)
      : console_(console), demo_(demo), folder_(std::move(folder)), stem_(std::move(stem)),
        thrown_(base::RunLoop::thrownTasks().count) {}
  ~Pass() { base::setLogObserver({}); }

  // Listens to the log for the commands of the pass's own (the explorer listens while it walks),
  // which begin now.
  void listen() {
    started_ = std::chrono::steady_clock::now();
    base::setLogObserver([this](base::LogLevel level, std::string_view line) {
      if (level < base::LogLevel::Warning) return;
      std::lock_guard lock(logMutex_);
      warnings_.emplace_back(line);
    });
  }

  // The commands that lead to where the pass's own steps begin.
  void setWay(std::vector<std::string> way) { way_ = std::move(way); }
  const std::vector<std::string>& way() const { return way_; }

  // One command of the pass's own, kept in its way; false on a console error, which is a fault.
  bool step(const std::string& command) {
    if (std::chrono::steady_clock::now() - started_ > kOwnStepsTime) {
      if (cutShort_.empty()) cutShort_ = "the time budget was spent";
      return false;
    }
    ++commands_;
    way_.push_back(command);
    std::ofstream(fs::path(folder_) / (stem_ + ".history"), std::ios::app) << command << '\n';
    const auto result = console_.execute(command);
    checkThrown(way_);
    if (result == Console::Result::Failed) {
      fault("error: " + console_.lastError());
      return false;
    }
    if (!failing_) {
      for (const auto& warning : takeWarnings()) fault("warning: " + warning);
    }
    return true;
  }
  bool steps(const std::vector<std::string>& commands) {
    for (const auto& command : commands)
      if (!step(command)) return false;
    return true;
  }
  std::vector<std::string> takeWarnings() {
    std::lock_guard lock(logMutex_);
    return std::exchange(warnings_, {});
  }

  void fault(const std::string& what, const std::vector<std::string>& walk) {
    if (!faultKeys_.insert(what).second) return;
    faults_.push_back({what, walk});
  }
  void fault(const std::string& what) { fault(what, way_); }

  // A task thrown out to the run loop since the last look, in words: the fault it is, wherever
  // it came.
  std::optional<std::string> newlyThrown() {
    const auto thrown = base::RunLoop::thrownTasks();
    if (thrown.count == thrown_) return std::nullopt;
    thrown_ = thrown.count;
    return "a task threw out to the run loop: " + thrown.lastWhat;
  }
  void checkThrown(const std::vector<std::string>& walk) {
    if (auto what = newlyThrown()) fault(*what, walk);
  }

  // A kind of fault begins, on the screen on top now, or ends.
  void began(const std::string& kind) {
    kind_ = kind;
    beganOn_ = topKind();
    failing_ = true;
  }
  void ended() {
    if (kind_.empty()) return;
    auto& brought = brought_[kind_];
    brought.first += 1;
    brought.second.push_back("began on " + beganOn_ + ", ended on " + topKind());
    kind_.clear();
    failing_ = false;
    takeWarnings();
  }
  const std::string& kind() const { return kind_; }
  // At a start after an end, what the application logs is its word on what the end left (a
  // store's journal rolled back, a message received again), not a fault.
  void afterAnEnd() { failing_ = true; }

  // A send or save that failed (`failed`) must have left something on the screen that says so:
  // the fault when nothing does.
  std::optional<std::string> unsaid(bool failed, const std::string& what) const {
    if (!failed || said()) return std::nullopt;
    return "a send or save that failed said nothing (" + what + ") while " + (kind_.empty() ? "all worked" : kind_) +
           ", on " + topKind();
  }
  void checkSaid(bool failed, const std::string& what) {
    if (auto found = unsaid(failed, what)) fault(*found);
  }
  bool said() const { return failureShown(console_.lastBriefMessages()); }

  // What the doctor sees of what he keeps, each list looked at from the tab shell and left again.
  Look look() {
    Look out;
    for (const auto& at : kLooks) {
      const std::size_t mark = way_.size();
      if (!steps(at.way)) {
        backToTabs();
        way_.resize(mark);
        continue;
      }
      for (const auto& row : rowsOfTopScreen()) {
        if (row.empty()) continue;
        if (std::string(at.list) == kConversations) {
          const auto conversation = conversationOf(row);
          if (!conversation) continue;
          out[kConversations].push_back(conversation->name);
          out[kLastMessages].push_back(conversation->name + " | " + conversation->lastMessage);
        } else if (std::string(at.list) == kGuidesDownloaded || std::string(at.list) == kDocumentsDownloaded) {
          out[at.list].push_back(row.front());
        } else {
          out[at.list].push_back(withoutFigures(joined(row)));
        }
      }
      backToTabs();
      way_.resize(mark);
    }
    for (const auto& twice : listedTwice(out)) fault("a row listed twice in " + twice);
    return out;
  }

  // What `before` showed that `after` does not, each a fault told with `when`. A conversation's
  // last message may have given way to one the pass itself sent or had sent meanwhile.
  void keptBetween(const Look& before, const Look& after, const std::string& when) {
    for (const auto& lost : lostBetween(before, after, written_))
      fault("what the doctor saw is no longer shown " + when + ": " + lost);
  }

  // The texts sent to the patient or by him in the pass: a conversation's last message may be one.
  void wrote(const std::string& text) { written_.push_back(text); }
  // The texts the patient sent, which the doctor must see.
  void heard(const std::string& text) {
    wrote(text);
    heard_.push_back(text);
  }
  const std::vector<std::string>& heard() const { return heard_; }

  // Answers each standing alert with its first button, as a doctor reads it and goes on.
  void answerAlerts() {
    for (int i = 0; i < 4 && !ui::Application::shared().standingAlerts().empty(); ++i) {
      const auto alert = ui::Application::shared().standingAlerts().front();
      const auto button = alert->buttonTitleAtIndex(0);
      if (button.empty() || !step("alert " + button)) return;
    }
  }

  // Back to the first screen of the tab on top, whatever stands over it: as deep as a walk cut
  // short left its stack, each back leading out of the screen on top (a back that ends a mode
  // first is taken again).
  void backToTabs() {
    for (int stuck = 0; stuck < 2;) {
      answerAlerts();
      const auto top = automation::topViewController();
      const auto tabs = automation::topTabBarController();
      if (!top || !tabs) return;
      const auto stack = top->navigationController();
      if (stack && stack->viewControllers().size() <= 1 && !top->presentingViewController()) return;
      if (!step("back")) return;
      stuck = automation::topViewController() == top ? stuck + 1 : 0;
    }
  }

  void setCutShort(const std::string& why) {
    if (cutShort_.empty()) cutShort_ = why;
  }

  base::Value report(int screens) const {
    base::Value out = base::Value::object();
    out["screens"] = screens;
    out["commands"] = commands_;
    out["kinds"] = base::Value::object();
    for (const auto& [kind, brought] : brought_) {
      out["kinds"][kind] = base::Value::object();
      out["kinds"][kind]["count"] = brought.first;
      out["kinds"][kind]["where"] = toValue(brought.second);
    }
    out["faults"] = base::Value::array();
    for (const auto& [what, walk] : faults_) {
      base::Value entry = base::Value::object();
      entry["what"] = what;
      entry["walk"] = toValue(walk);
      out["faults"].push_back(std::move(entry));
    }
    out["cutShort"] = cutShort_;
    return out;
  }

  // Written whole under its name, past the phone's storage: an end's report is written while
  // the storage is full, and read by the driver.
  bool write(const base::Value& report) const {
    const fs::path path = fs::path(folder_) / (stem_ + ".json");
    const fs::path part = path.string() + ".part";
    {
      std::ofstream file(part, std::ios::binary | std::ios::trunc);
      file << report.dump(1, ' ', false, base::Value::error_handler_t::replace) << "\n";
      if (!file.flush()) return false;
    }
    std::error_code failed;
    fs::rename(part, path, failed);
    return !failed;
  }

  net::DemoServer& demo() { return demo_; }

 private:
  Console& console_;
  net::DemoServer& demo_;
  std::string folder_, stem_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::uint64_t thrown_ = 0;
  std::vector<std::string> way_;
  int commands_ = 0;
  bool failing_ = false;
  std::string kind_, beganOn_;
  std::map<std::string, std::pair<int, std::vector<std::string>>> brought_;
  std::vector<std::pair<std::string, std::vector<std::string>>> faults_;
  std::set<std::string> faultKeys_;
  std::vector<std::string> written_, heard_;
  std::string cutShort_;
  std::mutex logMutex_;
  std::vector<std::string> warnings_;
};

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
    for (const char* command : {"tab 3", "scroll 200", "tap 设置", "tap 退出登录", "wait 1"})
      if (!act(command)) break;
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
