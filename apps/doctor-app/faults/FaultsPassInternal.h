#pragma once
// What the parts of the faults pass (FaultsPass.h) share: the kinds of fault it brings, the ends,
// the guides it downloads, where the doctor sees what he keeps, and the reports' values. One start
// of the pass is FaultsPassStart.h; the starts are FaultsPassStarts.cpp, the driver of their
// processes and the report FaultsPass.cpp.

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/Value.h"
#include "faults/FaultsOracles.h"
#include "faults/ReplyBends.h"
#include "ui/Automation.h"
#include "ui/Inspector.h"
#include "ui/ViewController.h"

namespace exploration::faults_pass {

// The kinds of fault the pass brings, as its report names them: the replies' bends
// (ReplyBends.h), then these.
inline constexpr const char* kChatStoreHeld = "the chat store held by another connection";
inline constexpr const char* kDownloadStoreHeld = "the download store held by another connection";
inline constexpr const char* kStorageFull = "the storage full";
inline constexpr const char* kBurst = "a burst of received messages while the chat store held by another connection";
inline constexpr const char* kResumeNotModified = "a download's resume answered 304";
inline constexpr const char* kResumeShortRange = "a download's resume answered by a 206 that stops short";
inline constexpr const char* kRelaunchElsewhere = "a relaunch with the demo server on another port";

inline std::vector<std::string> allKinds() {
  std::vector<std::string> kinds = {kChatStoreHeld, kDownloadStoreHeld, kStorageFull, kBurst};
  for (const Bend bend : bends()) kinds.push_back(nameOf(bend));
  kinds.insert(kinds.end(), {kResumeNotModified, kResumeShortRange, kRelaunchElsewhere});
  return kinds;
}

// The replies go bent for this many commands of the explorer's walk, then straight for the
// next; each bend comes in its turn, and again once all have come, for this many rounds: the
// rest of the walk goes straight, so that it ends within its time (a bent list may page on
// and on, and the explorer drags it to its end).
inline constexpr int kBentCommands = 30;
inline constexpr int kStraightCommands = 10;
inline constexpr int kBendRounds = 2;

// The real time the pass's own steps may take, after the explorer's walk: they are a few hundred
// commands, each a moment of script time, but a held store makes each write wait for it.
inline constexpr std::chrono::seconds kOwnStepsTime{300};

// Where the files of a run go.
inline constexpr const char* kFirstReport = "first.json";
inline constexpr const char* kAgainReport = "again.json";

// The ends: the application ended while a fault holds, by each way in turn, each at a moment
// of the pass's seeded choice, then started again on the same home with the demo server as it
// stands. A start of its own brings each end; the next start compares.
enum class Way { Quit, Terminated, Killed };
inline constexpr std::array kWays = {Way::Quit, Way::Terminated, Way::Killed};
inline const char* nameOf(Way way) {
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
inline std::vector<End> ends() {
  std::vector<End> out;
  for (const char* kind : {kChatStoreHeld, kDownloadStoreHeld, kStorageFull, kBurst})
    for (const Way way : kWays) out.push_back({kind, way});
  return out;
}
inline std::string endStem(std::size_t number) { return "end-" + std::to_string(number); }
inline std::string endedHow(const End& end) { return std::string("ended by ") + nameOf(end.way) + ", with " + end.kind; }
// How many messages the burst brings, at the log-in that follows a log-out.
inline constexpr int kBurstMessages = 1200;
// The seed of the ends' moments: given to replay a run, else drawn and told in the report.
inline constexpr const char* kSeedVariable = "DOCTOR_EXPLORE_SEED";
inline std::uint64_t seedOfTheEnds() {
  if (const char* given = std::getenv(kSeedVariable); given && *given) return std::strtoull(given, nullptr, 10);
  return std::random_device{}();
}
// How long an end's start goes on, its report written, for the signal that ends it.
inline constexpr int kSignalWaitSeconds = 60;

// The patient of the demo doctor's chats, and the guides the pass downloads, by their id in
// the demo's guide list: one whole at first, one while its store is held, one while the
// storage is full, and one for each bent resume.
inline constexpr const char* kPatient = "张三";
struct Guide {
  const char* id;
  const char* title;
};
inline constexpr Guide kWholeGuide = {"8", "中国高血压防治指南"};
inline constexpr Guide kHeldGuide = {"7", "中国2型糖尿病防治指南"};
inline constexpr Guide kFullGuide = {"9", "慢性阻塞性肺疾病诊治指南"};
// A download that stalls while the application ends needs a guide not downloaded: the first of
// these whose page offers a download (the resumes take theirs from the other end of the list).
inline const std::vector<Guide> kStalledGuides = {{"15", "甲状腺功能亢进症诊疗指南"}, {"14", "社区获得性肺炎诊断和治疗指南"},
                                           {"13", "支气管哮喘防治指南"},       {"12", "心房颤动诊断和治疗指南"},
                                           {"11", "心力衰竭诊断和治疗指南"},   {"10", "稳定性冠心病诊断与治疗指南"}};
// A bent resume needs a guide not downloaded yet: the first of these whose page offers no "打开"
// (the walk may have downloaded some).
inline const std::vector<Guide> kResumedGuides = {
    {"10", "稳定性冠心病诊断与治疗指南"}, {"11", "心力衰竭诊断和治疗指南"},   {"12", "心房颤动诊断和治疗指南"},
    {"13", "支气管哮喘防治指南"},         {"14", "社区获得性肺炎诊断和治疗指南"}, {"15", "甲状腺功能亢进症诊疗指南"}};
inline constexpr const char* kGuideList = "临床指南";
inline constexpr const char* kOpen = "打开";
// What the guide page's button says before a download, and after one that stopped.
inline const std::vector<std::string> kDownloadButtons = {"下载", "继续下载", "重新下载"};

inline std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A command of the explorer's walk that sends or saves what the screen holds.
inline bool sends(const std::string& command) {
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

inline std::string topKind() {
  const auto top = ui::automation::topViewController();
  return top ? ui::Inspector::className(*top) : std::string("no screen");
}

// Where the doctor sees what he keeps (FaultsOracles.h), each list from the tab shell.
struct LookAt {
  const char* list;
  std::vector<std::string> way;  // from the tab shell
};
inline const std::vector<LookAt> kLooks = {
    {kConversations, {"tab 1"}},
    {kGuidesDownloaded, {"tab 3", "tap 我的下载", "tap 临床指南", "wait 1"}},
    {kDocumentsDownloaded, {"tab 3", "tap 我的下载", "tap 医学文献", "wait 1"}},
    {kRecords, {"tab 3"}},
    {kQuickReplies, {"tab 1", "tap 张三", "tap ~chatBar_more", "tap 快捷回复"}},
};

using exploration::toValue;
inline base::Value toValue(const Look& look) {
  base::Value out = base::Value::object();
  for (const auto& [list, rows] : look) out[list] = toValue(rows);
  return out;
}
inline Look lookFrom(const base::Value& value) {
  Look out;
  if (value.is_object())
    for (const auto& [list, rows] : value.items()) out[list] = fromValue(rows);
  return out;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace exploration::faults_pass
