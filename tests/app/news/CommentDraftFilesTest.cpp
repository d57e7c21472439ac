// Where a comment's draft waits: a file of its own, so that a draft's change costs that draft
// whatever else the phone keeps; an earlier version's drafts, kept in the settings, moved out once
// and lost at no step of the move; a change the storage would not take held for the run and told.

#include "News/CommentDraft.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"
#include "support/SkippedSyncs.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;
using base::Value;

constexpr const char* kDoctor = "10086";

// A draft an earlier version kept: the article, the pid it was typed under, its text.
struct Earlier {
  const char* article;
  const char* pid;
  const char* text;
};
const Earlier kEarlier[] = {
    {"1001", kDoctor, "共识很实用，"},
    {"1002", kDoctor, "血糖控制目标"},
    {"1001", "0", "游客没写完的话"},
};

class CommentDraftFilesTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;

  // A home of its own under the sandbox.
  void useHome(const std::string& name) const { base::paths::setHome(sandbox.home() / name); }

  static fs::path settingsFile() { return base::UserDefaults::standard().file(); }
  static fs::path draftFile(const std::string& article, const std::string& pid) {
    return base::paths::documents() / commentDraftFileName(article, pid);
  }
  // The settings as a process that starts reads them: from the disk.
  static void startAgain() { testing_support::readSettingsAnew(base::paths::home()); }
  // The keys of the settings file that an earlier version's drafts had.
  static std::vector<std::string> draftKeysOnDisk() {
    std::vector<std::string> keys;
    const Value settings = base::UserDefaults(settingsFile()).dictionaryRepresentation();
    for (const auto& [key, value] : settings.items())
      if (key.ends_with("_themeid.txt")) keys.push_back(key);
    return keys;
  }

  // The settings as an earlier version left them: its drafts under their keys (a value that is
  // no text under one more), the mark of a comment on its way, and another setting.
  static void leaveEarlierVersionsSettings() {
    auto& defaults = base::UserDefaults::standard();
    for (const auto& draft : kEarlier) defaults.setObject(Value(draft.text), commentDraftKey(draft.article, draft.pid));
    defaults.setObject(Value::array({1, 2}), commentDraftKey("1003", kDoctor));
    defaults.setObject(Value{{"text", "上一条评论"}, {"level", 0}}, commentDraftKey("1001", kDoctor) + "#sent");
    defaults.setObject(Value("13800000000"), "phone");
    ASSERT_TRUE(defaults.synchronize());
  }
  static void expectEveryDraftAsItWas() {
    for (const auto& draft : kEarlier)
      EXPECT_EQ(commentDraft(draft.article, draft.pid), draft.text) << draft.article << " of " << draft.pid;
  }
};

// The bytes of the files `work` writes whole and syncs, each counted as it stands at its sync.
std::uint64_t bytesSynced(const std::function<void()>& work) {
  std::mutex lock;
  std::uint64_t bytes = 0;
  base::durable::disarm();
  base::durable::record([&](const base::durable::Step& step) {
    struct stat st {};
    if (step.kind != base::durable::Kind::Sync || ::stat(step.place.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::lock_guard held(lock);
    bytes += static_cast<std::uint64_t>(st.st_size);
  });
  work();
  base::durable::record({});
  base::durable::disarm();
  return bytes;
}

// A draft's change costs that draft: with 5,000 drafts left under other articles (as an earlier
// version kept them), one more typed and left, or another setting changed, writes what it writes
// on a phone that keeps no other draft.
TEST_F(CommentDraftFilesTest, ADraftsChangeCostsThatDraftWhateverOtherDraftsAreKept) {
  struct Cost {
    std::uint64_t draft = 0;
    std::uint64_t setting = 0;
  };
  const auto costWith = [&](int kept) {
    useHome("kept" + std::to_string(kept));
    auto& defaults = base::UserDefaults::standard();
    {
      // The drafts are kept as the phone keeps them, but for the disk's flush.
      const testing_support::SkippedSyncs quick;
      for (int n = 1; n <= kept; ++n)
        defaults.setObject(Value("第" + std::to_string(n) + "篇文章下没写完的评论"),
                           commentDraftKey(std::to_string(n), kDoctor));
      EXPECT_TRUE(defaults.synchronize());
      // The doctor opens an article: its draft is read.
      EXPECT_EQ(commentDraft("1", kDoctor).has_value(), kept > 0);
    }
    Cost cost;
    cost.draft = bytesSynced([] { storeCommentDraft("99999", kDoctor, "这篇文章下还没写完的评论"); });
    cost.setting = bytesSynced([&] {
      defaults.setBool(true, "anotherSetting");
      EXPECT_TRUE(defaults.synchronize());
    });
    EXPECT_EQ(commentDraft("99999", kDoctor), "这篇文章下还没写完的评论");
    EXPECT_EQ(commentDraft(std::to_string(kept), kDoctor).has_value(), kept > 0);
    return cost;
  };
  const Cost alone = costWith(0);
  const Cost among = costWith(5000);
  ASSERT_GT(alone.draft, 0u);
  ASSERT_GT(alone.setting, 0u);
  EXPECT_LT(among.draft, 2 * alone.draft) << "a draft typed among 5,000 writes " << among.draft
                                          << " bytes, alone " << alone.draft;
  EXPECT_LT(among.setting, 2 * alone.setting) << "a setting changed beside 5,000 drafts writes " << among.setting
                                              << " bytes, beside none " << alone.setting;
}

// An earlier version's drafts, kept as settings under their keys, move to their files at the first
// use: each reads as it was (a visitor's under "0"), and none stays in the settings file, whose
// other settings stay; a draft removed after the move does not come back from it. The move is
// made once: the settings say so, and no later start looks for such keys again.
TEST_F(CommentDraftFilesTest, AnEarlierVersionsDraftsMoveOutOfTheSettingsOnce) {
  ASSERT_NO_FATAL_FAILURE(leaveEarlierVersionsSettings());
  expectEveryDraftAsItWas();
  for (const auto& draft : kEarlier) EXPECT_TRUE(fs::exists(draftFile(draft.article, draft.pid))) << draft.text;
  EXPECT_FALSE(commentDraft("1003", kDoctor)) << "no text was never a draft";
  EXPECT_EQ(draftKeysOnDisk(), std::vector<std::string>{});
  const Value onDisk = base::UserDefaults(settingsFile()).dictionaryRepresentation();
  EXPECT_EQ(base::stringMember(onDisk, "phone"), "13800000000");
  ASSERT_TRUE(sentComment("1001", kDoctor)) << "the mark of a comment on its way goes its own way";
  EXPECT_EQ(sentComment("1001", kDoctor)->text, "上一条评论");

  removeCommentDraft("1002", kDoctor);
  startAgain();
  EXPECT_FALSE(commentDraft("1002", kDoctor)) << "a draft removed stays removed";
  EXPECT_EQ(commentDraft("1001", "0"), "游客没写完的话");

  // A key of that form found later is no earlier version's: it is not looked for.
  base::UserDefaults::standard().setObject(Value("后来的设置"), commentDraftKey("1004", kDoctor));
  ASSERT_TRUE(base::UserDefaults::standard().synchronize());
  startAgain();
  EXPECT_FALSE(commentDraft("1004", kDoctor));
}

// The process may end at any step of the move, and the power may go: the next start reads every
// draft as it was, and finishes the move.
TEST_F(CommentDraftFilesTest, AMoveEndedAtAnyStepLosesNoDraft) {
  // An end keeps what the system holds, and a cut is told by the syncs the steps take: the disk's
  // own flush changes neither.
  const testing_support::SkippedSyncs quick;
  const auto leftBefore = [&](const std::string& name) {
    useHome(name);
    leaveEarlierVersionsSettings();
  };
  const auto move = [] { commentDraft("1001", kDoctor); };
  const auto expectMovedWhole = [&](const std::string& where) {
    SCOPED_TRACE(where);
    startAgain();
    expectEveryDraftAsItWas();
    EXPECT_EQ(draftKeysOnDisk(), std::vector<std::string>{}) << "the move is finished";
  };

  ASSERT_NO_FATAL_FAILURE(leftBefore("recorded"));
  std::vector<base::durable::Step> steps;
  base::durable::disarm();
  base::durable::record([&](const base::durable::Step& step) { steps.push_back(step); });
  move();
  base::durable::record({});
  base::durable::disarm();
  ASSERT_GT(steps.size(), 10u) << "each draft's file, then the settings";

  for (const auto& step : steps) {
    const base::durable::Trigger at{step.kind, step.file, step.occurrence, 0};
    const std::string where = "ended before " + base::durable::describe(at);
    ASSERT_NO_FATAL_FAILURE(leftBefore("ended" + std::to_string(step.number)));
    const pid_t child = ::fork();
    if (child == 0) {
      base::durable::disarm();
      base::durable::arm(at);
      move();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << where << ": the step did not come";
    expectMovedWhole(where);
  }

  ASSERT_NO_FATAL_FAILURE(leftBefore("cut"));
  base::durable::disarm();
  std::optional<base::durable::PowerCut> power(std::in_place);
  move();
  const testing_support::OutsideFolder outside(sandbox);
  const auto cuts = outside.homesLeftByEachCut(*power);
  power.reset();
  base::durable::disarm();
  ASSERT_GE(cuts.size(), 2u);
  for (const auto& [number, home] : cuts) {
    base::paths::setHome(home);
    expectMovedWhole("a power cut after step " + std::to_string(number));
  }
}

class HeldDraftTest : public CommentDraftFilesTest {
 protected:
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<ui::Window> window = harness.host(BasicViewController::create<BasicViewController>());

  std::vector<std::string> alerted() {
    std::vector<std::string> messages;
    for (const auto& alert : harness.alerts()) messages.push_back(alert->message());
    for (const auto& alert : harness.alerts()) EXPECT_TRUE(harness.pressAlertButton(alert->buttonTitleAtIndex(0)));
    return messages;
  }
};

// A change the storage would not take holds for the run: the draft reads as typed (or as removed),
// the doctor is told once in words that fit what the write met, and it goes with the next change
// of a draft that is written.
TEST_F(HeldDraftTest, AChangeTheStorageWouldNotTakeHoldsForTheRunAndIsTold) {
  using base::files::FileCall;
  const struct {
    int error;
    FileCall call;
    const char* words;
  } refusals[] = {
      {ENOSPC, FileCall::Write, "手机存储空间已满,评论草稿未能保存,退出应用后可能丢失"},
      {EROFS, FileCall::Open, "手机存储无法写入,评论草稿无法保存,退出应用后可能丢失"},
      {EIO, FileCall::Rename, "手机存储暂时无法写入,评论草稿未能保存,退出应用后可能丢失"},
      {EROFS, FileCall::Remove, "手机存储无法写入,评论草稿无法保存,退出应用后可能丢失"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.words);
    storeCommentDraft("2001", kDoctor, "早先的草稿");
    {
      base::files::FailingFileCalls device({{refusal.error, refusal.call, ""}});
      storeCommentDraft("2002", kDoctor, "写了一半");
      storeCommentDraft("2003", kDoctor, "又写了一半");
      removeCommentDraft("2001", kDoctor);
    }
    EXPECT_EQ(alerted(), std::vector<std::string>{refusal.words}) << "told once";
    EXPECT_EQ(commentDraft("2002", kDoctor), "写了一半");
    EXPECT_EQ(commentDraft("2003", kDoctor), "又写了一半");
    EXPECT_FALSE(commentDraft("2001", kDoctor));
    EXPECT_EQ(fs::exists(draftFile("2002", kDoctor)), refusal.call == FileCall::Remove);

    storeCommentDraft("2004", kDoctor, "存得下了");
    EXPECT_TRUE(fs::exists(draftFile("2002", kDoctor))) << "written with the next";
    EXPECT_TRUE(fs::exists(draftFile("2003", kDoctor)));
    EXPECT_FALSE(fs::exists(draftFile("2001", kDoctor))) << "removed with the next";
    EXPECT_EQ(commentDraft("2002", kDoctor), "写了一半");
    EXPECT_EQ(alerted(), std::vector<std::string>{});
    for (const char* article : {"2002", "2003", "2004"}) removeCommentDraft(article, kDoctor);
  }
}

// A draft's file that does not read as one is set aside, never written over: no draft is offered,
// and the next one is written beside it.
TEST_F(CommentDraftFilesTest, ADraftFileThatDoesNotReadIsSetAside) {
  storeCommentDraft("1001", kDoctor, "第一稿");
  const fs::path file = draftFile("1001", kDoctor);
  ASSERT_TRUE(base::files::writeAtomically(file, "not a property list"));
  EXPECT_FALSE(commentDraft("1001", kDoctor));
  storeCommentDraft("1001", kDoctor, "第二稿");
  EXPECT_EQ(commentDraft("1001", kDoctor), "第二稿");
  std::vector<std::string> aside;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().starts_with(file.filename().string() + "#unreadable-"))
      aside.push_back(*base::files::read(entry.path()));
  EXPECT_EQ(aside, std::vector<std::string>{"not a property list"});
}

}  // namespace
