#include "base/HomeClaim.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
using base::home::Claim;

struct HomeClaimTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// Another process on the home: it claims it (`claim`), says whether it holds it, and ends when
// told, by itself or killed.
class OtherProcess {
 public:
  explicit OtherProcess(bool killed, const std::function<bool()>& claim = [] {
    return base::home::claim() == Claim::Held;
  }) {
    if (::pipe(told_) != 0 || ::pipe(ends_) != 0) return;
    pid_ = ::fork();
    if (pid_ != 0) {
      ::close(told_[1]);
      ::close(ends_[0]);
      return;
    }
    const char claimed = claim() ? 'y' : 'n';
    if (::write(told_[1], &claimed, 1) != 1) ::_exit(2);
    char end = 0;
    if (::read(ends_[0], &end, 1) != 1) ::_exit(2);
    if (killed) ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }

  // Whether it holds the home now.
  bool claimed() {
    char claimed = 0;
    return pid_ > 0 && ::read(told_[0], &claimed, 1) == 1 && claimed == 'y';
  }

  // Ends it as it was made to end; how it ended.
  int end() {
    const char end = 'e';
    if (::write(ends_[1], &end, 1) != 1) return -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(told_[0]);
    ::close(ends_[1]);
    return status;
  }

 private:
  int told_[2] = {-1, -1};
  int ends_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// A second process on a home in use is refused its claim for as long as the first lives, and
// the home is free once the first ends, however it ends: the system lets its lock go.
TEST_F(HomeClaimTest, AHomeIsHeldByOneProcessAtATimeUntilItEndsHoweverItEnds) {
  struct Case {
    const char* how;
    bool killed;
  };
  for (const auto& c : {Case{"the first quits", false}, Case{"the first is killed", true}}) {
    SCOPED_TRACE(c.how);
    base::paths::setHome(sandbox.home() / c.how);
    OtherProcess first(c.killed);
    ASSERT_TRUE(first.claimed());
    EXPECT_EQ(base::home::claim(), Claim::InUse);
    EXPECT_EQ(base::home::claim(), Claim::InUse) << "for as long as it lives";
    const int status = first.end();
    if (c.killed)
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    else
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(base::home::claim(), Claim::Held);
    EXPECT_EQ(base::home::claim(), Claim::Held) << "a home this process holds stays held";
    EXPECT_TRUE(base::files::exists(base::paths::home() / base::home::kLockFileName));

    // A child shares what its parent holds: it locks the file anew, as another start would.
    OtherProcess second(false, [] {
      const int fd = ::open((base::paths::home() / base::home::kLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
      return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    });
    EXPECT_FALSE(second.claimed()) << "now this process holds it";
    second.end();
  }
}

// A lock file that cannot be made (a folder stands in its way, as a read-only home would
// refuse it) claims nothing and refuses nothing: the start goes on, logged.
TEST_F(HomeClaimTest, ALockThatCannotBeMadeClaimsNothing) {
  ASSERT_TRUE(base::files::createDirectories(base::paths::home() / base::home::kLockFileName / "in-the-way"));
  EXPECT_EQ(base::home::claim(), Claim::Unclaimed);
}

// A process ended between its pending files' writes and their renames leaves their temporaries
// beside the files, whatever the files and however deep they lie; the next start, holding the
// home alone, removes every one (and what was on its way in tmp/) before anything reads what they
// stood beside, and a link put in a temporary's place goes as a link, whatever it leads to. It
// finds them by what the dead process recorded, not by their names: a peer's or a download's file
// named like a temporary stays, and so does what a link leads to. An earlier version's unmarked
// temporary goes only where every name is the application's own.
TEST_F(HomeClaimTest, AStartRemovesWhatADeadProcessLeftHalfWritten) {
  const fs::path home = sandbox.home() / "home";
  base::paths::setHome(home);
  const fs::path record = base::paths::documents() / "userInfo.arch";
  ASSERT_TRUE(base::files::writeAtomically(record, "the record as it was"));
  const std::string longName = std::string(250, 'n') + ".jpg";
  const fs::path attachment = base::paths::library() / "IM" / "did_10086" / "attachments" / "k";
  const std::vector<fs::path> pending = {
      record,
      base::paths::library() / "SecureStore" / "store.json",
      attachment / "thumb.jpg",
      base::paths::caches() / "URLCache" / longName,
      base::paths::documents() / "personalInfo.arch",
      base::paths::documents() / "clinicInfo.arch",
  };
  for (const auto& file : pending) ASSERT_TRUE(base::files::createDirectories(file.parent_path()));
  // A process killed with its files' next versions written and not yet renamed.
  OtherProcess writer(true, [&] {
    for (const auto& file : pending) {
      // Never committed nor dropped: the process ends with it pending.
      auto* next = new base::files::PendingFile(file);
      if (!next->file() || std::fputs("the next version", next->file()) < 0 || std::fflush(next->file()) != 0)
        return false;
    }
    return true;
  });
  ASSERT_TRUE(writer.claimed());
  writer.end();
  const auto temporariesOf = [](const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (base::files::temporaryStem(entry.path().filename().string())) found.push_back(entry.path());
    return found;
  };
  const auto left = temporariesOf(home);
  ASSERT_EQ(left.size(), pending.size());
  // Links put in two of their places: one that leads nowhere, one to a file elsewhere.
  const fs::path elsewhere = sandbox.home() / "elsewhere";
  ASSERT_TRUE(base::files::writeAtomically(elsewhere / "theirs", "theirs"));
  for (const auto& temporary : left) {
    if (temporary.parent_path() != base::paths::documents() || temporary.filename().string().starts_with("userInfo"))
      continue;
    fs::remove(temporary);
    if (temporary.filename().string().starts_with("personalInfo"))
      fs::create_symlink(elsewhere / "nowhere", temporary);
    else
      fs::create_symlink(elsewhere / "theirs", temporary);
  }

  const std::vector<fs::path> kept = {
      attachment / "scan.tmp.1.2",
      attachment / "voice1.tmp.1.2",
      base::paths::documents() / "y.tmp.77.88",
      base::paths::documents() / "notes.tmp.txt",
      base::paths::documents() / "plan.tmp.1",
      base::paths::caches() / "URLCache" / longName,
  };
  for (const auto& file : kept) ASSERT_TRUE(base::files::writeAtomically(file, "kept")) << file;
  const fs::path earlier = base::paths::preferences() / "doctor-app.plist.tmp.4242.0";
  ASSERT_TRUE(base::files::writeAtomically(earlier, "half"));
  ASSERT_TRUE(base::files::writeAtomically(base::paths::tmp() / "chat-5f3a.jpg", "half"));
  ASSERT_TRUE(base::files::createDirectories(base::paths::documents() / "folder.tmp.1.2"));

  ASSERT_EQ(base::home::claim(), Claim::Held);
  for (const auto& temporary : left) EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << temporary;
  for (const auto& file : kept) EXPECT_EQ(base::files::read(file), "kept") << file;
  EXPECT_FALSE(fs::exists(earlier));
  EXPECT_TRUE(fs::is_directory(base::paths::documents() / "folder.tmp.1.2")) << "a folder is no temporary";
  EXPECT_EQ(base::files::read(elsewhere / "theirs"), "theirs") << "what a link leads to stays";
  EXPECT_EQ(base::files::read(record), "the record as it was");
  // Nothing stays in tmp/ but this process's own record of its temporaries.
  for (const auto& entry : fs::directory_iterator(base::paths::tmp()))
    EXPECT_TRUE(entry.path().filename().string().starts_with("temporaries#" + std::to_string(::getpid()) + "."))
        << entry.path();

  // What this process has pending stays: the record it keeps is its own.
  base::files::PendingFile live(base::paths::documents() / "userInfo.arch");
  ASSERT_TRUE(live.file());
  EXPECT_EQ(base::files::removeLeftTemporaries(), 0u);
  EXPECT_EQ(temporariesOf(home).size(), 1u);
}

}  // namespace
