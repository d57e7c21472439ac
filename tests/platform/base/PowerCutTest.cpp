// A power cut as the disk leaves the home after one (base/PowerCut.h): a file keeps only the bytes
// last synced, a folder only the names it held when last synced. The home's writes last what they
// must: a record written whole is the old one or the new one after a cut at any step, and the new
// one after a cut right after its last; a folder made lasts with it; removals that must last are
// gone after their sync; a cache's entry may be taken back, never left holding other bytes.

#include "base/PowerCut.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;
namespace durable = base::durable;
namespace files = base::files;

namespace {

struct PowerCutTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::OutsideFolder outside{sandbox};
  fs::path documents = base::paths::documents();
  fs::path note = documents / "note.txt";

  PowerCutTest() { files::createDirectories(documents); }
  ~PowerCutTest() override { durable::disarm(); }

  // What the file at `relative` holds in the home a cut right after step `number` leaves;
  // nothing when it is not there.
  std::optional<std::string> after(const durable::PowerCut& power, int number, const fs::path& relative) {
    const fs::path cut = outside.path / "cut";
    EXPECT_TRUE(power.writeHomeAfter(number, cut)) << std::strerror(errno);
    std::error_code failed;
    if (!fs::exists(fs::symlink_status(cut / relative, failed))) return std::nullopt;
    return files::read(cut / relative).value_or("(unreadable)");
  }

  // What the file holds after a cut at each step of the walk, in order, each state once.
  std::vector<std::optional<std::string>> states(const durable::PowerCut& power, const fs::path& relative) {
    std::vector<std::optional<std::string>> seen;
    const int last = power.steps().empty() ? 0 : power.steps().back().number;
    for (int number = 0; number <= last; ++number) {
      auto held = after(power, number, relative);
      if (seen.empty() || seen.back() != held) seen.push_back(std::move(held));
    }
    return seen;
  }

  static std::vector<std::string> described(const std::vector<durable::Step>& steps) {
    std::vector<std::string> out;
    for (const auto& step : steps) out.push_back(std::string(durable::nameOf(step.kind)) + " " + step.file);
    return out;
  }
};

TEST_F(PowerCutTest, ARecordWrittenWholeIsTheOldOneOrTheNewOneAndTheNewOneOnceItsFolderIsSynced) {
  ASSERT_TRUE(files::writeAtomically(note, "first"));
  durable::PowerCut power;
  ASSERT_TRUE(files::writeAtomically(note, "second"));
  EXPECT_EQ(described(power.steps()),
            (std::vector<std::string>{"open Documents/note.txt", "write Documents/note.txt", "sync Documents/note.txt",
                                      "rename Documents/note.txt", "sync Documents"}));
  EXPECT_EQ(states(power, "Documents/note.txt"),
            (std::vector<std::optional<std::string>>{"first", "second"}));
  EXPECT_EQ(after(power, power.steps().back().number, "Documents/note.txt"), "second");
  EXPECT_EQ(after(power, power.steps().back().number - 1, "Documents/note.txt"), "first")
      << "the rename lasts only with its folder's sync";
}

// What each kind of write leaves after a cut right after the last of its steps, and after a cut
// at any step before.
TEST_F(PowerCutTest, EachWriteLastsAsItMust) {
  using State = std::optional<std::string>;
  struct Case {
    const char* name;
    std::function<void()> before;  // what the disk holds when the cut is watched for
    std::function<void()> act;
    fs::path file;
    std::vector<State> states;  // from a cut before the first step to one after the last
  };
  const fs::path deep = documents / "made" / "deeper" / "kept.txt";
  const fs::path cache = base::paths::caches() / "entry";
  const fs::path download = base::paths::caches() / "document.pdf";
  const std::vector<Case> cases = {
      {"a record in folders made for it",
       [] {},
       [&] { ASSERT_TRUE(files::writeAtomically(deep, "kept")); },
       "Documents/made/deeper/kept.txt",
       {std::nullopt, "kept"}},
      {"a cache's entry, new",
       [&] { files::createDirectories(cache.parent_path()); },
       [&] { ASSERT_TRUE(files::writeAtomically(cache, "entry", files::kPrivateFile, files::Outlasts::Process)); },
       "Library/Caches/entry",
       {std::nullopt}},
      {"a cache's entry over an older one",
       [&] { ASSERT_TRUE(files::writeAtomically(cache, "older")); },
       [&] { ASSERT_TRUE(files::writeAtomically(cache, "newer", files::kPrivateFile, files::Outlasts::Process)); },
       "Library/Caches/entry",
       {"older"}},
      {"a file written in place and never synced",
       [&] { files::createDirectories(download.parent_path()); },
       [&] {
         const int fd = files::openInHome(download, false);
         ASSERT_GE(fd, 0);
         EXPECT_TRUE(files::writeAll(fd, "%PDF"));
         ::close(fd);
       },
       "Library/Caches/document.pdf",
       {std::nullopt}},
      {"a file written in place, its name synced and not its bytes",
       [&] { files::createDirectories(download.parent_path()); },
       [&] {
         files::LastingChanges made;
         const int fd = files::openInHome(download, false);
         ASSERT_GE(fd, 0);
         EXPECT_TRUE(files::writeAll(fd, "%PDF"));
         ::close(fd);
         EXPECT_TRUE(made.sync());
       },
       "Library/Caches/document.pdf",
       {std::nullopt, ""}},
      {"a file written in place and made to last",
       [&] { files::createDirectories(download.parent_path()); },
       [&] {
         const int fd = files::openInHome(download, false);
         ASSERT_GE(fd, 0);
         EXPECT_TRUE(files::writeAll(fd, "%PDF"));
         ::close(fd);
         EXPECT_TRUE(files::makeLasting(download));
       },
       "Library/Caches/document.pdf",
       {std::nullopt, "%PDF"}},
      {"a removal alone",
       [&] { ASSERT_TRUE(files::writeAtomically(note, "kept")); },
       [&] { EXPECT_TRUE(files::remove(note)); },
       "Documents/note.txt",
       {"kept"}},
      {"a removal that must last",
       [&] { ASSERT_TRUE(files::writeAtomically(note, "kept")); },
       [&] {
         files::LastingChanges removed;
         EXPECT_TRUE(files::removeFileInHome(note));
         EXPECT_TRUE(removed.sync());
       },
       "Documents/note.txt",
       {"kept", std::nullopt}},
      {"a rename that must last",
       [&] { ASSERT_TRUE(files::writeAtomically(note, "kept")); },
       [&] {
         files::LastingChanges renamed;
         EXPECT_TRUE(files::renameInHome(note, "renamed.txt", true));
         EXPECT_TRUE(renamed.sync());
       },
       "Documents/renamed.txt",
       {std::nullopt, "kept"}},
      {"a folder removed whole, as changes that must last",
       [&] { ASSERT_TRUE(files::writeAtomically(deep, "kept")); },
       [&] {
         files::LastingChanges removed;
         EXPECT_TRUE(files::remove(documents / "made"));
       },
       "Documents/made/deeper/kept.txt",
       {"kept", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files::remove(base::paths::home() / "Documents");
    files::remove(base::paths::caches());
    files::createDirectories(documents);
    c.before();
    durable::disarm();
    durable::PowerCut power;
    c.act();
    EXPECT_EQ(states(power, c.file), c.states);
  }
}

TEST_F(PowerCutTest, AFileKeepsTheBytesOfItsLastSyncAndAFolderTheNamesOfItsLastSync) {
  const fs::path log = documents / "log.txt";
  durable::PowerCut power;
  files::LastingChanges made;
  const int fd = files::openInHome(log, false);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(files::writeAll(fd, "one "));
  ASSERT_TRUE(made.sync());
  ASSERT_TRUE(files::writeAll(fd, "two "));
  ASSERT_TRUE(files::syncFile(fd));
  ASSERT_TRUE(files::writeAll(fd, "three"));
  ASSERT_TRUE(files::truncateFile(fd, 2));
  ::close(fd);
  EXPECT_EQ(states(power, "Documents/log.txt"), (std::vector<std::optional<std::string>>{std::nullopt, "", "one two "}))
      << "its name with its folder's sync, its bytes with its own; what followed is lost";
  const auto changes = power.changes();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes.front(), 0);
  for (std::size_t i = 1; i < changes.size(); ++i)
    EXPECT_NE(after(power, changes[i], "Documents/log.txt"), after(power, changes[i] - 1, "Documents/log.txt"))
        << "a cut after a change leaves another home than a cut before it: " << changes[i];
}

TEST_F(PowerCutTest, ACutAtAStepWritesTheHomeAsItLeavesItAndEndsTheProcess) {
  ASSERT_TRUE(files::writeAtomically(note, "first"));
  const fs::path cut = outside.path / "cut-by-the-process";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    durable::disarm();
    durable::PowerCut power;
    power.cutAt(*durable::triggerNamed("sync Documents 1:SIGKILL"), cut);
    files::writeAtomically(note, "second");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(files::read(cut / "Documents/note.txt"), "first") << "the folder's sync was not taken";
  EXPECT_EQ(files::read(note), "second") << "the home itself is as the process left it";
}

}  // namespace
