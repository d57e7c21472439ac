#include "Tool/KeptForDoctor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using KeptStep = KeptForDoctor::Step;

struct KeptForDoctorTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const std::vector<std::string> files = {"aa.txt", "a.txt", "aa.sent.plist"};

  static fs::path at(const std::string& name) { return base::paths::documents() / name; }
  static void put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(base::files::writeAtomically(at(name), bytes));
  }
  static std::optional<std::string> kept(const std::string& file, const std::string& pid) {
    const auto name = KeptForDoctor::keptName(file, pid);
    return name ? base::files::read(at(*name)) : std::nullopt;
  }
};

// What stands is kept for its doctor and nobody else's name reads it; it comes back to him alone,
// over what stands when that is nobody's, under what stands when that is his own and newer; a
// log-out drops it.
TEST_F(KeptForDoctorTest, FilesKeptForADoctorComeBackToHimAlone) {
  put("aa.txt", "他的草稿");
  put("a.txt", "pictures");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, files, "10086"));
  for (const auto& file : files) EXPECT_FALSE(fs::exists(at(file))) << file;
  EXPECT_EQ(kept("aa.txt", "10086"), "他的草稿");
  EXPECT_EQ(kept("a.txt", "10086"), "pictures");
  EXPECT_TRUE(KeptForDoctor::holds(files, "10086"));
  EXPECT_FALSE(KeptForDoctor::holds(files, "10010"));

  // Another doctor's give-back finds nothing of his.
  put("aa.txt", "另一个人的");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::GiveBackOverLive, files, "10010"));
  EXPECT_EQ(base::files::read(at("aa.txt")), "另一个人的");

  // His own, newer, stays, and the older copy goes.
  put("aa.txt", "更新的草稿");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::GiveBack, files, "10086"));
  EXPECT_EQ(base::files::read(at("aa.txt")), "更新的草稿");
  EXPECT_EQ(base::files::read(at("a.txt")), "pictures") << "what did not stand comes back";
  EXPECT_FALSE(KeptForDoctor::holds(files, "10086"));

  // Kept again over the copy kept before; back over what is nobody's.
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, files, "10086"));
  put("aa.txt", "nobody's");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::GiveBackOverLive, files, "10086"));
  EXPECT_EQ(base::files::read(at("aa.txt")), "更新的草稿");

  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, files, "10086"));
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Drop, files, "10086"));
  EXPECT_FALSE(KeptForDoctor::holds(files, "10086"));
  EXPECT_FALSE(fs::exists(at("aa.txt")));
}

// The mark of whose the files at their own names are names the doctor it was last made for, or
// nobody ("0") for no pid; one that does not read names nobody known; one the storage refuses
// leaves the mark before it, and says why.
TEST_F(KeptForDoctorTest, TheOwnerMarkNamesWhoseTheFilesAreOrNothingKnown) {
  const fs::path mark = base::paths::library() / "TypedBy";
  EXPECT_FALSE(KeptForDoctor::owner()) << "none written yet";
  ASSERT_TRUE(KeptForDoctor::own("10086"));
  EXPECT_EQ(KeptForDoctor::owner(), "10086");
  ASSERT_TRUE(KeptForDoctor::own(""));
  EXPECT_EQ(KeptForDoctor::owner(), "0");
  for (const std::string& unreadable : {std::string(), std::string(300, '1')}) {
    ASSERT_TRUE(base::files::writeAtomically(mark, unreadable));
    EXPECT_FALSE(KeptForDoctor::owner()) << unreadable.size() << " bytes";
  }
  ASSERT_TRUE(KeptForDoctor::own("10010"));
  {
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Rename, "TypedBy"}});
    errno = 0;
    EXPECT_FALSE(KeptForDoctor::own("10086"));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(KeptForDoctor::own("10010")) << "it names him already: nothing to write";
  }
  EXPECT_EQ(KeptForDoctor::owner(), "10010");
}

// A pid is outside text: whatever it holds, the name it makes is one file of the documents folder
// with the application's one mark, fitted, and two pids never share one.
TEST_F(KeptForDoctorTest, APidMakesOneNameOfItsOwnWhateverItHolds) {
  EXPECT_FALSE(KeptForDoctor::keptName("aa.txt", "").has_value());
  std::vector<std::string> names;
  const std::vector<std::string> pids = {"10086",   "../x",    "a/b", std::string("1\0" "2", 3), "1#tmp.1.2",
                                        "%23",     ".hidden", std::string(400, '9'), std::string(400, '9') + "8"};
  for (const auto& pid : pids) {
    SCOPED_TRACE(pid);
    const auto name = KeptForDoctor::keptName("aa.txt", pid);
    ASSERT_TRUE(name.has_value());
    EXPECT_LE(name->size(), base::files::kLongestName);
    EXPECT_EQ(name->find('/'), std::string::npos);
    EXPECT_EQ(name->find('\0'), std::string::npos);
    EXPECT_EQ(std::count(name->begin(), name->end(), '#'), 1) << *name;
    EXPECT_FALSE(base::files::temporaryStem(*name).has_value()) << *name;
    EXPECT_EQ(std::find(names.begin(), names.end(), *name), names.end()) << *name;
    names.push_back(*name);
    put("aa.txt", pid);
    ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, {"aa.txt"}, pid));
    EXPECT_EQ(kept("aa.txt", pid), pid);
  }
}

// A phone shared by many keeps what the last few accounts typed: once more accounts' copies stand
// than the bound, those written longest ago go (each account by its newest copy), every file of
// them, and the account just kept stays whatever its moment.
TEST_F(KeptForDoctorTest, CopiesOfMoreAccountsThanTheBoundGoOldestFirst) {
  const auto pidOf = [](std::size_t i) { return "200" + std::to_string(i); };
  // The moment each account's doctor last wrote, in seconds, out of the order of the pids and keeps.
  const std::vector<int> moments = {40, 10, 70, 20, 60, 30, 50};
  ASSERT_EQ(moments.size(), KeptForDoctor::kAccountsKept + 2);
  const auto epoch = fs::file_time_type::clock::now() - std::chrono::hours(24);
  for (std::size_t i = 0; i < moments.size(); ++i) {
    put("aa.txt", "草稿" + pidOf(i));
    put("a.txt", "pictures");
    ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, files, pidOf(i)));
    fs::last_write_time(at(*KeptForDoctor::keptName("aa.txt", pidOf(i))), epoch);
    fs::last_write_time(at(*KeptForDoctor::keptName("a.txt", pidOf(i))), epoch + std::chrono::seconds(moments[i]));
  }
  // The account just kept is 2001, written longest ago; the four others written last stay with it.
  ASSERT_TRUE(KeptForDoctor::bound(pidOf(1)));
  const std::vector<std::string> staying = {pidOf(1), pidOf(2), pidOf(4), pidOf(6), pidOf(0)};
  for (std::size_t i = 0; i < moments.size(); ++i) {
    SCOPED_TRACE(pidOf(i));
    const bool kept = std::find(staying.begin(), staying.end(), pidOf(i)) != staying.end();
    EXPECT_EQ(KeptForDoctor::holds(files, pidOf(i)), kept);
    EXPECT_EQ(static_cast<bool>(KeptForDoctorTest::kept("aa.txt", pidOf(i))), kept) << "every file of an account";
  }
  std::size_t standing = 0;
  for (const auto& entry : fs::directory_iterator(base::paths::documents()))
    if (entry.path().filename().string().find("#kept.") != std::string::npos) ++standing;
  EXPECT_EQ(standing, 2 * KeptForDoctor::kAccountsKept);

  // Within the bound nothing goes.
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Drop, files, pidOf(2)));
  ASSERT_TRUE(KeptForDoctor::bound(pidOf(0)));
  for (const auto& pid : staying) {
    if (pid != pidOf(2)) {
      EXPECT_TRUE(KeptForDoctor::holds(files, pid)) << pid;
    }
  }
}

// What holds nothing (an empty file) is nothing he typed: a keep does not keep it, and the bound
// counts no account for it, nor for an account's folder that holds nothing; an account's own folder
// (its kept sends) counts with its copies, by its newest file, and goes with them. The doctor of
// each account that went hears it once.
TEST_F(KeptForDoctorTest, OnlyWhatHoldsSomethingCountsAndWhatTheBoundRemovedIsTold) {
  const auto epoch = fs::file_time_type::clock::now() - std::chrono::hours(24);
  const auto sendsOf = [](const std::string& pid) { return at("Sends") / KeptForDoctor::accountName(pid); };
  // 3001 typed a draft, written longest ago; 3002 to 3005 typed nothing: an empty history each.
  put("aa.txt", "他的草稿");
  put("Article.sqlite", "");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, {"aa.txt", "Article.sqlite"}, "3001"));
  EXPECT_FALSE(fs::exists(at("Article.sqlite"))) << "nothing typed is not kept";
  EXPECT_FALSE(kept("Article.sqlite", "3001"));
  fs::last_write_time(at(*KeptForDoctor::keptName("aa.txt", "3001")), epoch);
  for (const char* pid : {"3002", "3003", "3004", "3005", "3006"}) {
    put("Article.sqlite", "");
    ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, {"Article.sqlite"}, pid));
    ASSERT_TRUE(KeptForDoctor::bound(pid, {"Sends"}));
  }
  // An empty copy an earlier version kept, and an empty folder of sends, count for nobody either.
  put(*KeptForDoctor::keptName("Article.sqlite", "3007"), "");
  ASSERT_TRUE(fs::create_directories(sendsOf("3008")));
  ASSERT_TRUE(KeptForDoctor::bound("3006", {"Sends"}));
  EXPECT_TRUE(KeptForDoctor::holds({"aa.txt"}, "3001")) << "empty sets push nobody's out";
  EXPECT_FALSE(fs::exists(at(*KeptForDoctor::keptName("Article.sqlite", "3007"))));
  EXPECT_FALSE(fs::exists(sendsOf("3008")));

  // Five accounts that typed, one of them by its sends alone: 3001 is the sixth, written longest
  // ago, and goes; each goes whole, its folder of sends with its copies.
  ASSERT_TRUE(base::files::writeAtomically(sendsOf("3001") / "a.plist", "评论"));
  fs::last_write_time(sendsOf("3001") / "a.plist", epoch);
  for (const char* pid : {"3002", "3003", "3004"}) {
    put("aa.txt", pid);
    ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, {"aa.txt"}, pid));
  }
  ASSERT_TRUE(base::files::writeAtomically(sendsOf("3005") / "b.plist", "回答"));
  EXPECT_FALSE(KeptForDoctor::takeRemoved("3001"));
  put("aa.txt", "3006");
  ASSERT_TRUE(KeptForDoctor::take(KeptStep::Keep, {"aa.txt"}, "3006"));
  ASSERT_TRUE(KeptForDoctor::bound("3006", {"Sends"}));
  EXPECT_FALSE(KeptForDoctor::holds({"aa.txt"}, "3001"));
  EXPECT_FALSE(fs::exists(sendsOf("3001")));
  for (const char* pid : {"3002", "3003", "3004", "3006"}) EXPECT_TRUE(KeptForDoctor::holds({"aa.txt"}, pid)) << pid;
  EXPECT_TRUE(fs::exists(sendsOf("3005") / "b.plist")) << "an account by its sends alone";

  EXPECT_FALSE(KeptForDoctor::takeRemoved("3002"));
  EXPECT_TRUE(KeptForDoctor::takeRemoved("3001"));
  EXPECT_FALSE(KeptForDoctor::takeRemoved("3001")) << "once";
}

}  // namespace
