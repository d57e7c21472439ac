// The walk of the pass's own writes: its stages and sends, the reports' values, what the home holds.

#include "faults/WriteFaultsInternal.h"

#include <httplib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "demo/Demo.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoChats.h"
#include "demo/DemoCircle.h"
#include "demo/DemoClinic.h"
#include "demo/DemoHubKeeper.h"
#include "demo/DemoPatients.h"
#include "demo/DemoQuestions.h"
#include "demo/DemoReferences.h"
#include "demo/DemoStore.h"

namespace fs = std::filesystem;

namespace exploration {

using namespace write_faults;

namespace {

// The post's words as its row shows them: they open the post in kToPost, and in the comment send
// they pick which row's 评论 is tapped. They must match the screen exactly, or neither command finds
// its target.
constexpr const char* kCirclePost = "今天门诊遇到一例罕见的心电图改变，和大家分享一下。";
// That post's id on the service (李明's), and the comment on it that the walk answers, 刘洋's.
constexpr const char* kCirclePostId = "123";
constexpr const char* kCircleComment = "刘洋：建议查一下电解质。";
// The record of 张晓燕's that the doctor wrote before the walk, by the words its row shows.
constexpr const char* kSeededRecord = "头晕乏力一周，血压160/100mmHg";
constexpr const char* kQuestion = "体检发现窦性心律不齐要紧吗？";
// These ways are built when the program starts, and sendKinds copies them on its first call. A
// call from another file's global constructor could run earlier and copy empty vectors.
const std::vector<std::string> kToGuideComments = {"tab 0", std::string("tap ") + kGuideList, "wait 1",
                                                   std::string("tap ") + kGuideTitle, "wait 1",
                                                   "tap ~questionAreaHomeRightBg", "tap 评论", "wait 1"};
// Page 0 is where the named post is commented on; the anonymous feed, which the draft goes to, is
// page 1 and is reached by openFeeds.
const std::vector<std::string> kToCircle = {"tab 0", "tap 医圈", "wait 1", "page 0", "wait 1"};
// There is no tab command in front, unlike the other ways; the walk goes back to the tabs itself
// before it follows any of them.
const std::vector<std::string> kToQuestion = {"notice t=1", "wait 1", std::string("tap ") + kQuestion, "wait 1"};
const std::vector<std::string> kToStopNotices = {"tab 0", "tap 预约加号", "wait 1", "tap ~familyDoctorSetButton",
                                                 "wait 1", "tap 发布停诊时间", "wait 1"};
const std::vector<std::string> kToRecords = {"tab 0", "tap 患者管理", "tap 张晓燕", "tap TA的诊疗记录", "wait 1"};
const std::vector<std::string> kToPost = {"tab 0", "tap 医圈", "wait 1", "page 0", "wait 1",
                                          std::string("tap ") + kCirclePost, "wait 1"};
const std::vector<std::string> kToCourse = {"tab 0", "tap 患者管理", "tap 张晓燕", "tap TA的诊疗记录", "wait 1",
                                            std::string("tap ") + kSeededRecord, "wait 1"};
// The way is taken by value, so the shared constant it is copied from stays as it was and several
// sends can extend the same one.
std::vector<std::string> then(std::vector<std::string> way, const std::vector<std::string>& more) {
  way.insert(way.end(), more.begin(), more.end());
  return way;
}

// A colleague's comment under the guide, sent from his phone to the service at `baseURL` as any
// phone sends it; what the service answers is its own affair, as the walk's reply sees.
void colleagueComments(const std::string& baseURL) {
  const auto path = baseURL.find('/', baseURL.find("//") + 2);
  if (path == std::string::npos) return;
  httplib::Client phone(baseURL.substr(0, path));
  const std::string route = DemoReferences::kCommentRoute;
  // The route is cut at its question mark, as its fields go in the form's body; a route without
  // one is kept whole. The two parts are joined as they are, so a slash needed between them must
  // come from one of them.
  phone.Post(baseURL.substr(path) + route.substr(0, route.find('?')),
             httplib::Params{{"c", "comment"},
                             {"a", "comment"},
                             {"userid", kColleague},
                             {"themeid", kGuideId},
                             {"content", kColleagueComment},
                             {"pid", "0"},
                             {"toUserid", ""}});
}

// The doctor's own entries where the service keeps each kind of send.
std::vector<std::string> guideComments(const DemoStore& store) {
  // The comment and the reply on the guide both come from this list, so only their words tell them
  // apart.
  return DemoReferences::keptCommentsBy(store, kGuideId, DemoChats::kDoctorPid);
}
std::vector<std::string> circleComments(const DemoStore& store) {
  return DemoCircle::keptCommentsBy(store, kCirclePostId, DemoChats::kDoctorPid);
}
std::vector<std::string> answers(const DemoStore& store) { return DemoQuestions::keptAnswersBy(store, DemoChats::kDoctorPid); }
std::vector<std::string> stops(const DemoStore& store) { return DemoClinic::keptStopsOf(store, DemoChats::kDoctorPid); }
std::vector<std::string> records(const DemoStore& store) { return DemoPatients::keptRecordsBy(store, DemoChats::kDoctorPid); }
std::vector<std::string> courseEntries(const DemoStore& store) {
  return DemoPatients::keptCourseEntriesBy(store, DemoChats::kDoctorPid);
}
// Repeated words stay repeated here: the walk posts the draft's words twice, and the count has to
// tell one post from two.
std::vector<std::string> anonymousPosts(const DemoStore& store) {
  std::vector<std::string> out;
  for (const auto& post : DemoCircle::keptAnonymousPosts(store))
    if (base::stringMember(post, "userid") == DemoChats::kDoctorPid) out.push_back(base::stringMember(post, "content"));
  return out;
}

}  // namespace

namespace write_faults {

// The sends in the order the walk makes them: any colleague's part first, then the way to the
// place, the typing command with the text put right after it (hence its closing space), and the
// taps that send. The next start follows each way in the looks until one shows the text. Every
// text must be unlike the others and unlike the draft, because sendsHeld keys its counts by text
// and a shared one would overwrite the earlier count.
const std::vector<SendKind>& sendKinds() {
  static const std::vector<SendKind> kinds = {
      {"a comment on a guide", "分级建议清楚，值得细读。", kToGuideComments, "field 0 ", {"tap 发送", "wait 1"},
       {kToGuideComments}, guideComments},
      {"a reply to a comment on a guide", "同意，降压目标要个体化。",
       then(kToGuideComments, {std::string("tap 回复（0） in ") + kColleagueComment}), "field 0 ", {"tap 发送", "wait 1"},
       {kToGuideComments}, guideComments, colleagueComments},
      {"a comment on a circle post", "这个病例很典型，学习了。",
       then(kToCircle, {std::string("tap 评论 in ") + kCirclePost}), "type ", {"tap #10001", "wait 1"},
       {kToCircle, kToPost}, circleComments},
      {"a reply on a circle comment", "同意，先查电解质。", then(kToPost, {std::string("tap ") + kCircleComment}), "type ",
       {"tap #10001", "wait 1"}, {kToPost, then(kToPost, {"more", "wait 1"})}, circleComments},
      {"an answer in the question area", "建议复查24小时动态心电图。", kToQuestion, "field 0 ", {"tap 发送", "wait 1"},
       {kToQuestion, {"notice t=3", "wait 1", "page 2", "wait 1", std::string("tap ") + kQuestion, "wait 1"}}, answers},
      {"the clinic's stop notice", "外出参加学术会议，暂停门诊。",
       then(kToStopNotices,
            {"tap ~messageAdd", "tap 开始日期", "date 0 2027-01-05", "tap 结束日期", "date 1 2027-01-07"}),
       "field 0 ", {"tap 提交", "wait 1"}, {kToStopNotices, then(kToStopNotices, {"tap ~messageAdd"})}, stops},
      {"a patient's record", "血压控制尚可，继续原方案。", then(kToRecords, {"tap ~medicalEidt", "field 0 高血压2级"}),
       "field 1 ", {"tap ~save_btn", "alert 确定", "wait 1"}, {kToRecords, then(kToRecords, {"tap ~medicalEidt"})},
       records},
      {"a course entry", "今日随访，血压平稳。", then(kToCourse, {"tap ~medicalEidt"}), "field 0 ",
       {"tap ~save_btn", "alert 确定", "wait 1"}, {kToCourse, then(kToCourse, {"tap ~medicalEidt"})}, courseEntries},
  };
  return kinds;
}

// Stages are compared by their words, so a send named like one of the fixed stages would be taken
// for both.
bool isSendStage(const std::string& stage) {
  const auto& kinds = sendKinds();
  return std::any_of(kinds.begin(), kinds.end(), [&](const SendKind& kind) { return stage == kind.stage; });
}

// These words are the stage's identity in the run's report and in the counting run's notes, not
// just a label. They are literals, so the pointer stays good for the whole process.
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
  // Reached only by a value that is none of the cases; with no default above, a compiler can still
  // warn of a stage left out.
  return "";
}

std::vector<std::string> stagesInOrder() {
  std::vector<std::string> out;
  for (const Stage stage : kStages) {
    out.push_back(nameOf(stage));
    // The sends go in after the setting because the walk makes them between that stage and the
    // same words' post. Moving them there means moving them here.
    if (stage == Stage::Setting)
      for (const auto& kind : sendKinds()) out.push_back(kind.stage);
  }
  return out;
}

// Only a stored true counts: a number, a string or null gives false, and the type is checked first
// because get would throw on them.
bool yes(const base::Value& report, std::string_view key) {
  const auto& value = base::member(report, key);
  return value.is_boolean() && value.get<bool>();
}

// A file that cannot be read gives a null value, not an error.
base::Value readReport(const fs::path& path) {
  const auto text = base::files::read(path);
  return text ? base::parseJson(*text) : base::Value();
}

bool writeReport(const fs::path& path, const base::Value& report) {
  // The pass's own files are not the phone's: a full phone's storage does not reach them.
  const base::storage::Elsewhere elsewhere;
  // The report carries text read off the screen, and bytes that are not valid UTF-8 are replaced,
  // where the default handler would throw and lose the report.
  return base::files::writeAtomically(path, report.dump(1, ' ', false, base::Value::error_handler_t::replace) + "\n");
}

// Both passwords are listed, since a run may end before or after the change.
std::vector<std::string> sessionSecrets() {
  return {DemoAccounts::kPassword, kChangedPassword, DemoAccounts::imPassword(DemoChats::kDoctorPid)};
}

// Names are relative to the home, and a folder is marked by its closing slash.
std::vector<std::string> serversFiles() {
  return {DemoStore::kFileName, std::string(DemoStore::kFileName) + "-journal", std::string(DemoHubKeeper::kFolder) + "/",
          std::string(Demo::kUploadsFolder) + "/"};
}

// Every text gets an entry, zero included. The walk notes these counts before it taps send, and
// only a higher count later proves the send arrived: the draft's words, posted once already, are
// noted as 1 before the second post, so 2 means it went.
std::map<std::string, int> sendsHeld(const fs::path& home) {
  const DemoStore store(home / DemoStore::kFileName, {});
  std::map<std::string, int> held;
  const auto count = [&](const std::string& text, const Listed& listed) {
    const auto texts = listed(store);
    // Only an entry equal to the whole text is counted, not one that merely contains it.
    held[text] = static_cast<int>(std::count(texts.begin(), texts.end(), text));
  };
  for (const auto& kind : sendKinds()) count(kind.text, kind.listed);
  // The draft is not among the send kinds, so it is counted by itself.
  count(kDraft, anonymousPosts);
  return held;
}

// Counts in a copy, so that opening the store changes nothing in the home a run left. The scratch
// folder is emptied before and after, so it must hold nothing else.
std::map<std::string, int> sendsHeldAsLeft(const fs::path& home, const fs::path& scratch) {
  std::error_code failed;
  // A journal from an earlier call must not end up beside this call's store.
  fs::remove_all(scratch, failed);
  fs::create_directories(scratch, failed);
  // The journal goes along with the store, as it may belong to a write the run never finished;
  // when there is none, it is skipped.
  for (const std::string& name : {std::string(DemoStore::kFileName), std::string(DemoStore::kFileName) + "-journal"})
    if (fs::exists(home / name, failed)) fs::copy_file(home / name, scratch / name, failed);
  // The store is closed when this returns, before its folder is removed.
  auto held = sendsHeld(scratch);
  fs::remove_all(scratch, failed);
  return held;
}

}  // namespace write_faults

}  // namespace exploration
