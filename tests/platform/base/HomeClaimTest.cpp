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

// A process ended between a pending file's write and its rename leaves its temporary beside the
// file, whatever the file and however deep it lies; the next start, holding the home alone,
// removes every one (and what was on its way in tmp/) before anything reads what it stood
// beside. What only looks like one, and what a link leads to, stay.
TEST_F(HomeClaimTest, AStartRemovesWhatADeadProcessLeftHalfWritten) {
  const fs::path home = sandbox.home() / "home";
  base::paths::setHome(home);
  const fs::path record = base::paths::documents() / "userInfo.arch";
  ASSERT_TRUE(base::files::writeAtomically(record, "the record as it was"));
  // A process killed with its record's next version written and not yet renamed.
  OtherProcess writer(true, [&] {
    // Never committed nor dropped: the process ends with it pending.
    auto* pending = new base::files::PendingFile(record);
    return pending->file() && std::fputs("the next record", pending->file()) >= 0 && std::fflush(pending->file()) == 0;
  });
  ASSERT_TRUE(writer.claimed());
  writer.end();
  const auto temporariesOf = [](const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.path().filename().string().find(".tmp.") != std::string::npos) found.push_back(entry.path().string());
    return found;
  };
  ASSERT_EQ(temporariesOf(base::paths::documents()).size(), 1u);

  const std::string longName = std::string(250, 'n') + ".jpg";
  const std::vector<fs::path> left = {
      base::paths::library() / "SecureStore" / "store.json.tmp.4242.0",
      base::paths::library() / "IM" / "did_10086" / "attachments" / "k" / "thumb.jpg.tmp.77.12",
      base::paths::caches() / "URLCache" / base::files::temporaryName(longName, 99999, 4294967295u),
      base::paths::tmp() / "chat-5f3a.jpg",
  };
  const std::vector<fs::path> kept = {
      base::paths::documents() / "notes.tmp.txt",
      base::paths::documents() / "plan.tmp.1",
      base::paths::caches() / "URLCache" / longName,
  };
  for (const auto& file : left) ASSERT_TRUE(base::files::writeAtomically(file, "half")) << file;
  for (const auto& file : kept) ASSERT_TRUE(base::files::writeAtomically(file, "kept")) << file;
  ASSERT_TRUE(base::files::createDirectories(base::paths::documents() / "folder.tmp.1.2"));
  // A link of the home to a folder elsewhere is not followed: what lies there is another's.
  const fs::path elsewhere = sandbox.home() / "elsewhere";
  ASSERT_TRUE(base::files::writeAtomically(elsewhere / "theirs.tmp.1.1", "theirs"));
  fs::create_directory_symlink(elsewhere, base::paths::documents() / "linked");

  ASSERT_EQ(base::home::claim(), Claim::Held);
  for (const auto& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_EQ(temporariesOf(base::paths::documents() / "folder.tmp.1.2"), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(base::paths::documents() / "folder.tmp.1.2")) << "a folder is no temporary";
  EXPECT_TRUE(fs::exists(elsewhere / "theirs.tmp.1.1"));
  EXPECT_EQ(base::files::read(record), "the record as it was");
  EXPECT_TRUE(fs::is_empty(base::paths::tmp()));
}

}  // namespace
