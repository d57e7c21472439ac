// The runs of the pass's own writes that end the doctor's session otherwise than by his log-out,
// scripted on the console: the server ending it at a start, another account signing in while a
// change of his waits, a log-in on a full phone after an end by the service with another account
// after it.

#include "faults/WriteFaultsInternal.h"

#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/DoctorInfo.h"
#include "base/Files.h"
#include "base/KeyedArchiver.h"
#include "base/Value.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoContacts.h"
#include "demo/DemoStore.h"
#include "explorer/Exploration.h"
#include "explorer/Explorer.h"

namespace fs = std::filesystem;
namespace durable = base::durable;

namespace exploration {

using namespace write_faults;

namespace {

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

constexpr const char* kWaitingPassword = "newPass77";
// The other demo doctor, who signs in while the change waits.
constexpr const char* kSecondPhone = DemoAccounts::kClosedClinicPhone;

// What 王示例 types before the service ends his session: a draft kept in the anonymous composer, a
// search of the literature; words no screen of the demo shows otherwise.
constexpr const char* kKeptDraft = "夜班交接：3床明早复查血钾";
constexpr const char* kKeptSearch = "夜班检索 低钾血症";
// What he types in the run whose record the full phone did not keep, once it has room again.
constexpr const char* kUnkeptRunDraft = "夜班补记：5床血糖已复测";
constexpr const char* kUnkeptRunSearch = "夜班检索 高血钾";
constexpr const char* kFullPhonePassword = "newPass66";
constexpr const char* kRecordNotKeptFull = "手机存储空间已满,登录信息无法保存,退出应用后需重新登录";

// The pid of the doctor's record in `home`; "" when none stands.
std::string pidOfRecordIn(const fs::path& home) {
  const auto stored = base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(
      home / "Documents" / std::string(AccountKeys::kUserInfoFile));
  return stored ? stored->pid : std::string();
}

}  // namespace

namespace write_faults {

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

FullPhoneLogIn aLogInOnAFullPhoneAfterAnEnd(const std::string& program, const fs::path& folder) {
  FullPhoneLogIn out(folder);
  const fs::path phone = folder / "home";
  const auto badly = [&](const std::string& ran) { return out.badly(ran); };
  const std::vector<std::string> toComposer = {"tap 医圈", "wait 1", "tap #1000001", "tap 发表匿名动态"};
  const std::vector<std::string> toSearch = {"tap 医学文献", "tap @SearchBar"};
  auto typing = Explorer::wayIn(DemoAccounts::kPhone, DemoAccounts::kPassword);
  typing.push_back("wait 2");
  typing.insert(typing.end(), toComposer.begin(), toComposer.end());
  typing.insert(typing.end(), {std::string("field 0 ") + kKeptDraft, "back", "alert 保存", "back"});
  typing.insert(typing.end(), toSearch.begin(), toSearch.end());
  typing.insert(typing.end(), {std::string("field 0 ") + kKeptSearch, "return", "wait 1"});
  if (badly(runScript(program, folder, "he-types", phone, typing))) return out;
  if (badly(changedElsewhere(program, folder, phone, kFullPhonePassword))) return out;
  if (badly(runScript(program, folder, "refused", phone, {"wait 2", "screen"}))) return out;
  if (!pidOfRecordIn(phone).empty()) {
    out.ranBadly = "'s refused start left the doctor's record";
    return out;
  }
  // Signed in for that run alone, he types again once the phone has room (the full phone's words,
  // for his record, the settings and the chat's history, pressed away).
  auto unkept = std::vector<std::string>{"storage full", std::string("field 0 ") + DemoAccounts::kPhone,
                                         std::string("field 1 ") + kFullPhonePassword, "tap 登录", "wait 3", "screen",
                                         "storage room", "alert 确定", "alert 确定", "alert 确定"};
  unkept.insert(unkept.end(), toComposer.begin(), toComposer.end());
  unkept.insert(unkept.end(), {std::string("field 0 ") + kUnkeptRunDraft, "back", "alert 保存", "back"});
  unkept.insert(unkept.end(), toSearch.begin(), toSearch.end());
  unkept.insert(unkept.end(), {std::string("field 0 ") + kUnkeptRunSearch, "return", "wait 1"});
  if (badly(runScript(program, folder, "full-phone", phone, unkept))) return out;
  const auto full = base::files::read(folder / "full-phone.log");
  out.toldNotKept = full && full->find(kRecordNotKeptFull) != std::string::npos;
  // His search history shows where the search is changed, after a search of his own.
  auto another = std::vector<std::string>{std::string("field 0 ") + kSecondPhone,
                                          std::string("field 1 ") + DemoAccounts::kPassword, "tap 登录", "wait 3"};
  another.insert(another.end(), toSearch.begin(), toSearch.end());
  another.insert(another.end(), {"field 0 糖尿病", "return", "wait 1", "tap 修改检索条件", "screen", "back", "back", "back"});
  another.insert(another.end(), toComposer.begin(), toComposer.end());
  another.push_back("screen");
  if (badly(runScript(program, folder, "another-signs-in", phone, another))) return out;
  const auto shown = base::files::read(folder / "another-signs-in.log");
  for (const char* typed : {kKeptDraft, kKeptSearch, kUnkeptRunDraft, kUnkeptRunSearch})
    if (shown && shown->find(typed) != std::string::npos) out.offered.push_back(typed);
  return out;
}

WriteOutcome outcomeOf(const FullPhoneLogIn& run) {
  WriteOutcome outcome;
  outcome.ranBadly = run.ranBadly;
  if (outcome.ranBadly.empty() && !run.toldNotKept)
    outcome.ranBadly = std::string("'s log-in on a full phone did not say \"") + kRecordNotKeptFull + "\"";
  outcome.typedOfferedToAnother = run.offered;
  return outcome;
}

std::string lineOf(const FullPhoneLogIn& run) {
  std::ostringstream line;
  line << "a log-in on a full phone after an end by the service, another account signing in after it: ";
  if (!run.ranBadly.empty()) return line.str() + "the run" + run.ranBadly;
  line << (run.toldNotKept ? "the record told not kept" : "the record not told") << "; offered to the other doctor: "
       << (run.offered.empty() ? std::string("nothing") : quoted(run.offered));
  return line.str();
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

}  // namespace write_faults

}  // namespace exploration
