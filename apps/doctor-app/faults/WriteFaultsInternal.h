#pragma once
// What the parts of the pass's own writes (WriteFaults.h) share: the walk's stages and its sends
// (WriteFaultsStages.cpp), the files of a run's folder and of the pass's and the reports' values,
// the runs started as processes (WriteFaults.cpp), how what came of each is weighed
// (WriteFaultsWeighing.cpp), and the runs of the doctor's session scripted on the console
// (WriteFaultsSessions.cpp). The walk itself, in the process of a run, is WriteFaultsWalk.cpp.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/DurableSteps.h"
#include "base/Value.h"
#include "faults/FaultsOracles.h"
#include "faults/WriteFaults.h"

class DemoStore;

namespace exploration::write_faults {

// The walk: what it writes, its sends and its stages.

// What the doctor and his patient write in the walk, and what he keeps.
inline constexpr const char* kPatient = "张三";
inline constexpr const char* kChatScreen = "ChatViewController";
inline constexpr const char* kComposerScreen = "PublishInforMationViewController";
inline constexpr const char* kReceived = "医生，药快吃完了";
inline constexpr const char* kSent = "下周一上午来复诊";
inline constexpr const char* kDraft = "今晚值班，祝大家平安。";
inline constexpr const char* kGuideList = "临床指南";
inline constexpr const char* kGuideTitle = "中国高血压防治指南";
inline constexpr const char* kGuideId = "8";
// What a colleague (李医生) writes under the guide from his own phone, which the walk answers.
inline constexpr const char* kColleague = "10087";
inline constexpr const char* kColleagueComment = "新版的降压目标值得关注。";
inline constexpr const char* kSetting = "消息声音";
inline constexpr const char* kOpen = "打开";
inline constexpr const char* kSendPost = "发表";
// The password the walk's change (修改密码) sets in place of the demo's.
inline constexpr const char* kChangedPassword = "newPass99";
inline constexpr const char* kPasswordChanged = "修改成功";
// The picture the doctor sends from the album, by the chat's more panel.
inline const std::vector<std::string> kSendPicture = {"tap ~chatBar_more", "tap 图片", "tap photo2.jpg", "wait 1"};
// The stages whose writes are a message under way: a process ended at one of them leaves it so.
inline const std::vector<std::string> kSendStages = {"a text sent to 张三", "a picture sent to 张三"};
inline const std::vector<std::string> kDownloadButtons = {"下载", "继续下载", "重新下载"};

// The texts of the doctor's own entries in the list the service keeps a kind of send in, read on
// its disk through the demo's own reading.
using Listed = std::function<std::vector<std::string>(const DemoStore& store)>;

// The sends the walk makes besides the post, one of each kind the demo doctor reaches, each kept
// from the tap under Documents/Sends until the service holds it: typed where `place` leads from
// the tabs (`typing` and the text), sent by `send`. The next start finds it again where `looks`
// lead, each from the tabs: on the service, in the list it joined, or offered where it was typed.
// The service keeps it in the list `listed` reads. What another doctor does first, on his own
// phone, so that the place has what the send answers: `first`, given the demo server's address.
struct SendKind {
  const char* stage;
  const char* text;
  std::vector<std::string> place;
  const char* typing;
  std::vector<std::string> send;
  std::vector<std::vector<std::string>> looks;
  Listed listed;
  std::function<void(const std::string& baseURL)> first = {};
};
const std::vector<SendKind>& sendKinds();
bool isSendStage(const std::string& stage);

// The files of a run's folder, and of the pass's.
inline constexpr const char* kRunReport = "run.json";
inline constexpr const char* kAgainReport = "again.json";
inline constexpr const char* kStepsFile = "steps.txt";
// The steps after which a power cut leaves another home than a cut before them, as the counting
// run's model of the disk found them, a number a line.
inline constexpr const char* kChangesFile = "changes.txt";
// Where a run whose power is cut writes the home as the disk holds it after the cut; and where
// the pass keeps the home as the process left it, once the cut's stands in the home's place.
inline constexpr const char* kCutHome = "cut";
inline constexpr const char* kUnsyncedHome = "home-unsynced";
inline constexpr const char* kCountFolder = "count";
inline constexpr const char* kRunsFolder = "runs";
// The seed of the runs drawn: given to replay a pass, else drawn and told in the report.
inline constexpr const char* kSeedVariable = "DOCTOR_EXPLORE_SEED";
// Only the steps whose file's name holds this text have runs: a fault replayed alone.
inline constexpr const char* kStepsVariable = "DOCTOR_EXPLORE_STEPS";
// Only the steps that came during the walk's stage of this name ("the log-out") have runs.
inline constexpr const char* kStageVariable = "DOCTOR_EXPLORE_STAGE";
// Only the runs whose action's name (ENOSPC, EIO, EROFS, EINTR, SIGKILL, POWER) holds this text.
inline constexpr const char* kActionsVariable = "DOCTOR_EXPLORE_ACTIONS";
// How long a start may take before it counts as hung; a walk of a few dozen commands on script
// time takes seconds.
inline constexpr std::chrono::seconds kStartTime{180};

// The walk's steps, in their order.
enum class Stage { LogIn, Receive, Chat, Send, Picture, Download, Setting, SameWords, Draft, Post, Password, LogOut, Quit };
inline constexpr std::array kStages = {Stage::LogIn,    Stage::Receive,   Stage::Chat,  Stage::Send, Stage::Picture,
                                Stage::Download, Stage::Setting,   Stage::SameWords, Stage::Draft, Stage::Post,
                                Stage::Password, Stage::LogOut,    Stage::Quit};
const char* nameOf(Stage stage);
// The walk's stages by name, in their order: the sends after the setting.
std::vector<std::string> stagesInOrder();

// The reports' values.

// A report's yes or no; no when it says neither.
bool yes(const base::Value& report, std::string_view key);
base::Value readReport(const std::filesystem::path& path);
bool writeReport(const std::filesystem::path& path, const base::Value& report);

// What the home holds.

// The ended session's secrets as the doctor typed them and the demo gave them: his password and
// his chat's. No file of the phone holds them once his session ended (FaultsOracles.h).
std::vector<std::string> sessionSecrets();
// What stands in the home for the demo server's disk, not the phone's.
std::vector<std::string> serversFiles();
// What the service holds of each send the walk makes (each kind's, and the post's words), read on
// the demo's disk in `home`: by its text, how many of the doctor's entries in the list its kind
// joins hold it. A count taken before the tap and one after tell what that send made.
std::map<std::string, int> sendsHeld(const std::filesystem::path& home);
// The same of a home the next start has still to meet, read on a copy of the demo's database in
// `scratch` (removed after): opening the database itself would roll its journal back and set aside
// what does not read, which is that start's to find.
std::map<std::string, int> sendsHeldAsLeft(const std::filesystem::path& home, const std::filesystem::path& scratch);

// The runs, each a process of its own.

// A durable step of the counting run, and the runs it has.
struct CountedStep {
  int number = 0;
  std::string stage;  // the walk's stage it came in
  bool stores = false;
  base::durable::Trigger trigger;  // its error set by each run
};

struct Run {
  CountedStep step;
  bool full = false;  // the walk's log-out on a full storage, no step armed
  // The power cut before its step (base/PowerCut.h), or after the quit, no step (`afterTheQuit`).
  bool power = false;
  bool afterTheQuit = false;
  int error = 0;
  std::filesystem::path folder;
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
  // The text of the post the run left marked on its way, and what the service held of each send
  // (sendsHeld) as the run left the home and once the next start was done.
  std::optional<std::string> sentMark;
  std::map<std::string, int> sentHeldAfterRun, sentHeldAfterStart;
  // The sends the run left kept under Documents/Sends.
  std::vector<KeptSend> sendsKept;
};

// What a run does at its step, as the report and DOCTOR_EXPLORE_ACTIONS name it.
std::string actionOf(const Run& run);
// The files of the home that stand for the demo's disk, which keeps its power.
bool onTheServersDisk(const std::string& file);

// How a process ended, in words when not well ("" when it ended with status 0).
std::string endedBadly(const std::optional<int>& status);
bool has(const std::vector<std::string>& texts, const std::string& text);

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
// What every start shows and tells when nothing fails, from the counting run's folder.
Usual usualOf(const std::filesystem::path& counted);

Weighed weigh(const Run& run, const Usual& usual);
// The report's line for a run.
std::string lineOf(const Run& run, const Weighed& weighed);

// The runs of the doctor's session, scripted on the console.

// A run of console starts beside the pass's runs: its folder, and how it went otherwise than asked.
struct ScriptedRun {
  std::filesystem::path folder;
  std::string ranBadly;  // after "the run" ("'s start …")

  ScriptedRun() = default;
  explicit ScriptedRun(std::filesystem::path at) : folder(std::move(at)) { std::filesystem::create_directories(folder); }
  // Notes the first of what went otherwise than asked; whether `ran` (runScript's words) did.
  bool badly(const std::string& ran) {
    if (!ran.empty() && ranBadly.empty()) ranBadly = ran;
    return !ran.empty();
  }
};

// The session the server ends while a start's requests are out: the doctor logs in on his phone
// and quits; on another device (a fresh home on the same server's disk) his password is changed
// by "忘记密码"; then his phone starts again, its silent log-in is refused with "手机号或密码错误"
// while the server holds the replies to the profile and the colleagues the start asked for until
// well after the refusal. Nothing of the session is written after its end, the moment its record
// of the doctor went from the home. Its starts are scripts of the console, which every build
// runs alike.
struct ServerEnd : ScriptedRun {
  using ScriptedRun::ScriptedRun;
  bool refused = false;  // the start after the change said "手机号或密码错误"
  bool ended = false;    // the session's record of the doctor went from the home
  std::vector<std::string> writtenAfterEnd;
};
ServerEnd endedByTheServer(const std::string& program, const std::filesystem::path& folder);
// What came of it for the oracles, and the report's line for it.
WriteOutcome outcomeOf(const ServerEnd& run);
std::string lineOf(const ServerEnd& run);

// A second account signs in while a change of the first waits: 王示例 (the demo doctor) changes his
// password and its answer is lost (the service fails it), so that the change's pair waits; he logs
// out; the service has taken the change all the same (his password changed to it elsewhere); then
// another demo doctor signs in on the log-in screen and quits, and the phone starts again.
// Neither start signs the phone in as 王示例: the second is the other doctor's.
struct SecondAccount : ScriptedRun {
  using ScriptedRun::ScriptedRun;
  std::string afterSignIn, atNextStart;  // the pid of the doctor's record then; "" for nobody's
};
SecondAccount aSecondAccountWhileAPairWaits(const std::string& program, const std::filesystem::path& folder);
WriteOutcome outcomeOf(const SecondAccount& run);
std::string lineOf(const SecondAccount& run);

// A log-in on a full phone after an end by the service, and a second account after it: 王示例 (the
// demo doctor) keeps a draft in the anonymous composer ("保存") and searches the literature, and
// quits; his password is changed on another device, so that the next start's silent log-in is
// refused and what he typed is kept for him; he signs in again on a full phone (`storage full`),
// whose record is not kept, and, room made again, keeps another draft and searches again in that
// run, and quits; then another demo doctor signs in and opens the literature's search and the
// anonymous composer. What 王示例 typed, in either run, is never offered to him.
struct FullPhoneLogIn : ScriptedRun {
  using ScriptedRun::ScriptedRun;
  bool toldNotKept = false;  // the full phone's log-in said its record would not be kept
  // What 王示例 typed that the other doctor's screens showed.
  std::vector<std::string> offered;
};
FullPhoneLogIn aLogInOnAFullPhoneAfterAnEnd(const std::string& program, const std::filesystem::path& folder);
WriteOutcome outcomeOf(const FullPhoneLogIn& run);
std::string lineOf(const FullPhoneLogIn& run);

}  // namespace exploration::write_faults
