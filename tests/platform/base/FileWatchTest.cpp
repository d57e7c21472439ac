// The watch of a few files: every change to a watched file is told at the next question, what
// happens to the other files of its folder is not, a file that cannot be watched is always
// said to have changed, and a forked child watches anew without taking its parent's notices.

#include "base/FileWatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;

// The members depend on their order: folder is built from sandbox and file from folder, so moving
// one above what it reads would use it before it is made.
struct FileWatchTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const fs::path folder = sandbox.home() / "watched";
  const fs::path file = folder / "settings.json";

  // The folder has to be made first, because an output stream creates a missing file but not a
  // missing folder.
  FileWatchTest() {
    fs::create_directories(folder);
    write(file, R"({"a": 1})");
  }
  // Truncating keeps the same file under the name, unlike a replacement by rename. The temporary
  // stream closes at the end of the statement, so the change is complete when this returns.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }
};

TEST_F(FileWatchTest, EveryChangeToTheFileIsToldAndNothingElseOfItsFolder) {
  const fs::path other = folder / "other.json";
  struct Case {
    const char* what;
    std::function<void()> change;
    // The answer expected from both questions asked after the change.
    bool told;
  };
  const Case cases[] = {
      {"nothing done", [] {}, false},
      {"the file read", [&] { (void)base::files::read(file); }, false},
      {"another file of the folder made, written and removed",
       [&] {
         write(other, "x");
         fs::remove(other);
       },
       false},
      {"another folder made inside", [&] { fs::create_directories(folder / "inner"); }, false},
      {"written in place, same size", [&] { write(file, R"({"a": 2})"); }, true},
      {"appended to", [&] { std::ofstream(file, std::ios::app) << " "; }, true},
      {"truncated", [&] { fs::resize_file(file, 0); }, true},
      {"replaced by a rename", [&] { ASSERT_TRUE(base::files::writeAtomically(file, R"({"a": 3})")); }, true},
      {"its mode changed", [&] { ::chmod(file.c_str(), 0644); }, true},
      {"its times set", [&] { fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1)); },
       true},
      {"removed", [&] { fs::remove(file); }, true},
      {"moved away", [&] { fs::rename(file, other); }, true},
  };
  // Each round uses its own watch, so a notice left by one case can't answer for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases run in order on one folder, and some leave the file removed or moved to the other
    // name. Putting it back and clearing the leftovers comes before the watch starts, or the reset
    // itself would count as a change.
    write(file, R"({"a": 1})");
    fs::remove(other);
    fs::remove_all(folder / "inner");
    base::FileWatch watch;
    watch.watch({file});
    EXPECT_FALSE(watch.mayHaveChanged()) << "nothing yet";
    // An ASSERT that fails inside one of these lambdas leaves only the lambda; the test is marked
    // failed and the round goes on.
    c.change();
    EXPECT_EQ(watch.mayHaveChanged(), c.told);
    EXPECT_EQ(watch.mayHaveChanged(), c.told) << "told until watched again";
    // After the cases that remove or move the file, this watches a name where nothing stands,
    // which must still start out unchanged.
    watch.watch({file});
    EXPECT_FALSE(watch.mayHaveChanged()) << "watched again";
  }
}

TEST_F(FileWatchTest, AFileThatComesLaterIsTold) {
  fs::remove(file);
  base::FileWatch watch;
  watch.watch({file});
  EXPECT_FALSE(watch.mayHaveChanged());
  ASSERT_TRUE(base::files::writeAtomically(file, "{}"));
  EXPECT_TRUE(watch.mayHaveChanged());
  watch.watch({file});
  // Both steps come before the next question, so one answer covers the removal and the new file.
  fs::remove(file);
  write(file, "{}");
  EXPECT_TRUE(watch.mayHaveChanged()) << "made by a plain write";
}

// A file reached through links is watched where it lies, and each link on the way where it
// lies, so that a link pointed elsewhere is told as well as a change to the file.
TEST_F(FileWatchTest, AFileReachedThroughLinksIsWatchedAndSoIsEachLink) {
  const fs::path elsewhere = sandbox.home() / "elsewhere";
  fs::create_directories(elsewhere);
  write(elsewhere / "settings.json", "{}");
  const fs::path linkToFile = sandbox.home() / "link.json";
  const fs::path linkedFolder = sandbox.home() / "linked";
  const fs::path relativeLink = folder / "relative.json";
  struct Case {
    const char* what;
    fs::path path;
    std::function<void()> change;
    bool told;
  };
  const std::vector<Case> cases = {
      {"a link to the file, nothing done", linkToFile, [] {}, false},
      {"a link to the file, the file written", linkToFile, [&] { write(file, R"({"a": 5})"); }, true},
      {"a link to the file, the file replaced", linkToFile,
       [&] { ASSERT_TRUE(base::files::writeAtomically(file, "{}")); }, true},
      {"a link to the file, pointed elsewhere", linkToFile,
       [&] {
         // The link has to go first, since creating one over an existing name fails. The settings
         // file itself is untouched, so only the link's own change can be told.
         fs::remove(linkToFile);
         fs::create_symlink(elsewhere / "settings.json", linkToFile);
       },
       true},
      {"a linked folder, another file of it written", linkedFolder / "settings.json",
       [&] { write(folder / "other.json", "{}"); }, false},
      {"a linked folder, the file written", linkedFolder / "settings.json", [&] { write(file, R"({"a": 6})"); },
       true},
      {"a linked folder, pointed elsewhere", linkedFolder / "settings.json",
       [&] {
         fs::remove(linkedFolder);
         fs::create_directory_symlink(elsewhere, linkedFolder);
       },
       true},
      {"a relative link, the file written", relativeLink, [&] { write(file, R"({"a": 7})"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a link leaves its target alone. Links from the round before must go, or making them
    // again would throw.
    for (const auto& link : {linkToFile, linkedFolder, relativeLink}) fs::remove(link);
    fs::create_symlink(file, linkToFile);
    fs::create_directory_symlink(folder, linkedFolder);
    // A relative target is resolved from the folder holding the link, not from the working
    // directory, so this one reaches the file beside it.
    fs::create_symlink("settings.json", relativeLink);
    base::FileWatch watch;
    watch.watch({c.path});
    EXPECT_FALSE(watch.mayHaveChanged()) << "nothing yet";
    c.change();
    EXPECT_EQ(watch.mayHaveChanged(), c.told);
  }
}

TEST_F(FileWatchTest, WhatCannotBeWatchedIsAlwaysSaidToHaveChanged) {
  const fs::path loop = sandbox.home() / "loop";
  // Following this link leads back to itself, so it never resolves to a file.
  fs::create_symlink(loop, loop);
  struct Case {
    const char* what;
    fs::path path;
  };
  const Case cases[] = {
      {"a file in a folder that is not there", sandbox.home() / "missing" / "settings.json"},
      {"a link to itself", loop},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::FileWatch watch;
    // The first file is sound and stays untouched: one path that can't be watched is enough to
    // make the whole answer true.
    watch.watch({file, c.path});
    EXPECT_TRUE(watch.mayHaveChanged());
    EXPECT_TRUE(watch.mayHaveChanged());
  }
  base::FileWatch unwatched;
  EXPECT_TRUE(unwatched.mayHaveChanged()) << "before any watch";
  base::FileWatch nothing;
  // An empty path counts as no file, so this watch has been set and has nothing to tell, unlike
  // the one never set.
  nothing.watch({fs::path()});
  EXPECT_FALSE(nothing.mayHaveChanged()) << "no file, no change";
}

TEST_F(FileWatchTest, TwoFilesOfOneFolderAreEachTold) {
  const fs::path second = folder / "second.json";
  write(second, "{}");
  // One watch covers both files, and changing either alone must be enough.
  for (const fs::path& changed : {file, second}) {
    SCOPED_TRACE(changed.filename().string());
    base::FileWatch watch;
    watch.watch({file, second});
    EXPECT_FALSE(watch.mayHaveChanged());
    ASSERT_TRUE(base::files::writeAtomically(changed, R"({"b": 1})"));
    EXPECT_TRUE(watch.mayHaveChanged());
  }
}

// A child shares its parent's queue of notices: it watches anew, and what it reads is never
// taken from its parent.
TEST_F(FileWatchTest, AForkedChildWatchesAnewAndTakesNothingFromItsParent) {
  base::FileWatch watch;
  watch.watch({file});
  ASSERT_FALSE(watch.mayHaveChanged());
  // The child gets its own copy of the watch object, while descriptors opened before the fork
  // still refer to the same open files as the parent's.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Each check adds its own bit, so the exit status names what failed: 5 would mean the first
    // (1) and the third (4).
    int failures = 0;
    // Nothing has been written yet; the child must answer true because the watch was set before
    // the fork.
    failures += watch.mayHaveChanged() ? 0 : 1;  // first question after the fork
    watch.watch({file});
    failures += watch.mayHaveChanged() ? 2 : 0;
    write(file, R"({"a": 9})");
    failures += watch.mayHaveChanged() ? 0 : 4;
    // Leaving this way runs no destructors or exit handlers, so the child tears down neither the
    // sandbox the parent still uses nor the test runner.
    _exit(failures);
  }
  int status = 0;
  // Waiting for the child puts its write before the parent's next question.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(watch.mayHaveChanged()) << "the child's write is told to the parent too";
  watch.watch({file});
  EXPECT_FALSE(watch.mayHaveChanged());
}

}  // namespace
