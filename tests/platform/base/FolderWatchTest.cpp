// The watch of a few folders' names: each name made, removed, moved in or out, or written is told
// once at the next take, by its folder (its content's time set too, as a write sets it); its
// rights set are not; and what cannot be told
// (a folder moved or removed) makes the answer incomplete, and a folder not there or a forked
// child's first take is no watch at all.

#include "base/FolderWatch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::pair<std::size_t, std::string>>;

struct FolderWatchTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  const fs::path first = sandbox.home() / "first";
  const fs::path second = sandbox.home() / "second";

  FolderWatchTest() {
    fs::create_directories(first);
    fs::create_directories(second);
    std::ofstream(first / "kept") << "kept";
  }
};

TEST_F(FolderWatchTest, EachNameChangedIsToldOnceByItsFolder) {
  struct Case {
    const char* what;
    std::function<void()> change;
    Names told;
  };
  const Case cases[] = {
      {"nothing done", [] {}, {}},
      {"a file read", [&] { std::ifstream(first / "kept").get(); }, {}},
      {"its rights set",
       [&] {
         fs::permissions(first / "kept", fs::perms::owner_read);
         fs::permissions(first / "kept", fs::perms::owner_read | fs::perms::owner_write);
       },
       {}},
      {"its content's time set, as a write sets it",
       [&] { fs::last_write_time(first / "kept", fs::file_time_type::clock::now() - std::chrono::hours(1)); },
       {{0, "kept"}}},
      {"a file made and written", [&] { std::ofstream(second / "new") << "new"; }, {{1, "new"}}},
      {"a file written in place", [&] { std::ofstream(first / "kept", std::ios::app) << "more"; }, {{0, "kept"}}},
      {"a file removed", [&] { fs::remove(first / "kept"); }, {{0, "kept"}}},
      {"a file moved from one to the other",
       [&] { fs::rename(first / "kept", second / "moved"); },
       {{0, "kept"}, {1, "moved"}}},
      {"a file written whole and renamed over another",
       [&] {
         std::ofstream(first / "kept#tmp") << "whole";
         fs::rename(first / "kept#tmp", first / "kept");
       },
       {{0, "kept#tmp"}, {0, "kept"}}},
      {"a folder made inside", [&] { fs::create_directory(second / "inner"); }, {{1, "inner"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(first / "kept") << "kept";
    base::FolderWatch watch;
    ASSERT_TRUE(watch.watch({first, second}));
    c.change();
    const auto changes = watch.take();
    EXPECT_TRUE(changes.complete);
    EXPECT_EQ(changes.names, c.told);
    EXPECT_TRUE(watch.take().names.empty()) << "told once";
  }
}

TEST_F(FolderWatchTest, WhatCannotBeToldMakesTheAnswerIncomplete) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a folder moved", [&] { fs::rename(second, sandbox.home() / "elsewhere"); }},
      {"a folder removed", [&] { fs::remove_all(second); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(second);
    base::FolderWatch watch;
    ASSERT_TRUE(watch.watch({first, second}));
    c.change();
    const auto changes = watch.take();
    EXPECT_TRUE(changes.watched);
    EXPECT_FALSE(changes.complete);
    std::ofstream(first / "later") << "later";
    EXPECT_FALSE(watch.take().watched) << "nothing is watched any more";
    fs::remove(first / "later");
  }
  base::FolderWatch missing;
  EXPECT_FALSE(missing.watch({first, sandbox.home() / "none"}));
  EXPECT_FALSE(missing.take().watched);
}

// A child of a fork shares its parent's queue: it takes nothing of it, and the parent still hears
// every change.
TEST_F(FolderWatchTest, AForkedChildTakesNothingOfItsParentsNotices) {
  base::FolderWatch watch;
  ASSERT_TRUE(watch.watch({first, second}));
  std::ofstream(first / "before") << "x";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(watch.take().watched ? 1 : 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child watches nothing of its parent's";
  const auto changes = watch.take();
  EXPECT_TRUE(changes.complete);
  EXPECT_EQ(changes.names, (Names{{0, "before"}}));
}

}  // namespace
