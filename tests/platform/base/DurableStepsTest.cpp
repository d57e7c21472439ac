// The durable steps of the home's write rule: each recorded as it comes, told by its kind and its
// file; one failed with the error number a device gives, once, or the process ended there; and
// nothing of the rule's promises lost on the way (a file is the old one or the new one whole).

#include "base/DurableSteps.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "support/Sandbox.h"

namespace fs = std::filesystem;
namespace durable = base::durable;
namespace files = base::files;

namespace {

// Members are built in the order declared, so the sandbox stands before note asks for documents(),
// and it is torn down after the others.
struct DurableStepsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  fs::path note = base::paths::documents() / "note.txt";
  std::mutex mutex;
  std::vector<std::string> steps;

  DurableStepsTest() { files::createDirectories(base::paths::documents()); }
  // The recorder holds this, so the watch has to end here, before mutex and steps are destroyed.
  ~DurableStepsTest() override { durable::disarm(); }

  // Turns each step into one line of number, kind, file and occurrence. The number runs over all
  // steps, the occurrence over those of the same kind and file: "3 open Library/Caches/log.txt 2"
  // is the third step and the second opening of that file.
  void recordSteps() {
    durable::record([this](const durable::Step& step) {
      std::lock_guard lock(mutex);
      steps.push_back(std::to_string(step.number) + " " + durable::nameOf(step.kind) + " " + step.file + " " +
                      std::to_string(step.occurrence));
    });
  }
};

// The first write and the log's folder are made before recording, so they leave no steps. The
// cases share note and run in order: one removes it, and the two after that write it again before
// they act.
TEST_F(DurableStepsTest, EachStepOfTheWriteRuleIsRecordedByItsKindAndFileInTheOrderItComes) {
  ASSERT_TRUE(files::writeAtomically(note, "first"));
  const fs::path log = base::paths::caches() / "log.txt";
  files::createDirectories(log.parent_path());
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> steps;
  } cases[] = {
      {"a file written atomically",
       [&] { files::writeAtomically(note, "second"); },
       {"1 open Documents/note.txt 1", "2 write Documents/note.txt 1", "3 sync Documents/note.txt 1",
        "4 rename Documents/note.txt 1", "5 sync Documents 1"}},
      {"a file opened to be emptied, then to be appended to",
       [&] {
         ::close(files::openInHome(log, false));
         ::close(files::openInHome(log, true));
       },
       {"1 open Library/Caches/log.txt 1", "2 truncate Library/Caches/log.txt 1", "3 open Library/Caches/log.txt 2"}},
      {"a file removed, then one that is not there",
       [&] {
         files::removeFileInHome(note);
         // Nothing is left to remove, so this call adds no step.
         files::removeFileInHome(note);
       },
       {"1 remove Documents/note.txt 1"}},
      {"a removal that must last",
       [&] {
         files::writeAtomically(note, "again");
         // The write just made is setup: stopping, clearing and recording anew drops its steps and
         // starts the numbers at 1 for the removal.
         durable::disarm();
         steps.clear();
         recordSteps();
         // With this object in scope the removal is followed by a sync of its folder, a step the
         // plain removal above does not take.
         files::LastingChanges removed;
         files::removeFileInHome(note);
       },
       {"1 remove Documents/note.txt 1", "2 sync Documents 1"}},
      {"a file moved aside",
       [&] {
         files::writeAtomically(note, "third");
         durable::disarm();
         steps.clear();
         recordSteps();
         files::moveAsideInHome(note, ".damaged");
       },
       {"1 rename Documents/note.txt 1"}},
      {"files named by a digest, told by the order they came in their folder",
       [&] {
         const fs::path cache = base::paths::caches() / "URLCache";
         files::createDirectories(cache);
         // Both names start with 64 hex digits, and the second adds an extension. They are
         // recorded as #1 and #2 in the order they first appear, and the first file is still #1
         // when it is removed.
         const std::string first(64, 'a'), second = std::string(63, 'b') + "0.jpg";
         ::close(files::openInHome(cache / first, true));
         ::close(files::openInHome(cache / second, true));
         files::removeFileInHome(cache / first);
       },
       {"1 mkdir Library/Caches/URLCache 1", "2 sync Library/Caches 1", "3 open Library/Caches/URLCache/#1 1",
        "4 open Library/Caches/URLCache/#2 1", "5 remove Library/Caches/URLCache/#1 1"}},
      {"a file outside the home", [&] { files::writeAtomically(sandbox.home().parent_path() / "outside.txt", "x"); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    steps.clear();
    recordSteps();
    c.act();
    durable::disarm();
    EXPECT_EQ(steps, c.steps);
  }
  fs::remove(sandbox.home().parent_path() / "outside.txt");
}

// With "rename Documents/note.txt 2:EIO" the first write succeeds, the second fails and the file
// still holds "new 1". The EINTR case interrupts the second write, which is made again, so both
// succeed and the file ends as "new 2".
TEST_F(DurableStepsTest, TheArmedStepFailsOnceWithItsErrorAndTheFileIsTheOldOneWhole) {
  struct Case {
    const char* trigger;
    int error;
    int failedWrite;  // which of two writes fails, from 1; 0: none (an interrupted call is made again)
  } cases[] = {
      {"open Documents/note.txt 1:EROFS", EROFS, 1}, {"write Documents/note.txt 1:ENOSPC", ENOSPC, 1},
      {"write Documents/note.txt 2:EINTR", EINTR, 0}, {"sync Documents/note.txt 1:EIO", EIO, 1},
      {"rename Documents/note.txt 2:EIO", EIO, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger);
    // Written before arming, so it does not count towards the trigger's occurrence.
    ASSERT_TRUE(files::writeAtomically(note, "kept"));
    const auto trigger = durable::triggerNamed(c.trigger);
    ASSERT_TRUE(trigger);
    durable::arm(*trigger);
    for (int write = 1; write <= 2; ++write) {
      // Cleared so that a leftover error cannot pass for the one the armed step sets.
      errno = 0;
      const bool written = files::writeAtomically(note, "new " + std::to_string(write));
      EXPECT_EQ(written, write != c.failedWrite) << "write " << write;
      if (write == c.failedWrite) {
        EXPECT_EQ(errno, c.error);
        EXPECT_EQ(files::read(note), write == 1 ? "kept" : "new 1");
        ASSERT_TRUE(durable::fired());
        EXPECT_EQ(durable::fired()->file, "Documents/note.txt");
      }
    }
    ASSERT_TRUE(durable::fired());
    if (c.failedWrite == 0) {
      EXPECT_EQ(files::read(note), "new 2");
    }
    // Failed once, the same step goes ahead when taken again.
    EXPECT_TRUE(files::writeAtomically(note, "new 3"));
    EXPECT_EQ(files::read(note), "new 3");
    durable::disarm();
  }
}

TEST_F(DurableStepsTest, ARemovalThatFailsLeavesTheFile) {
  ASSERT_TRUE(files::writeAtomically(note, "kept"));
  durable::arm(*durable::triggerNamed("remove Documents/note.txt 1:EIO"));
  EXPECT_FALSE(files::removeFileInHome(note));
  EXPECT_EQ(files::read(note), "kept");
  // The failure has used up the trigger, so the same removal now goes through.
  EXPECT_TRUE(files::removeFileInHome(note));
  EXPECT_FALSE(files::exists(note));
}

TEST_F(DurableStepsTest, TheProcessEndsAtTheArmedStepAndTheFileIsTheOldOneWhole) {
  ASSERT_TRUE(files::writeAtomically(note, "kept"));
  for (const char* at : {"write", "sync", "rename"}) {
    SCOPED_TRACE(at);
    // The trigger is armed in the child's own copy of memory, so the kill ends the child alone and
    // the parent can look at the file afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      durable::arm(*durable::triggerNamed(std::string(at) + " Documents/note.txt 1:SIGKILL"));
      files::writeAtomically(note, "never");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Had the armed step not been reached, the child would have left by _exit and this would fail.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    // This holds at the rename too, because the process ends before the step is carried out.
    EXPECT_EQ(files::read(note), "kept");
  }
}

// Disarming drops both the trigger and the counts: the write made while unwatched succeeds and
// does not use up the first occurrence for the trigger armed next.
TEST_F(DurableStepsTest, UnwatchedNothingIsCountedOrFailed) {
  durable::arm(*durable::triggerNamed("write Documents/note.txt 1:EIO"));
  durable::disarm();
  EXPECT_FALSE(durable::watched());
  EXPECT_TRUE(files::writeAtomically(note, "written"));
  EXPECT_FALSE(durable::fired());
  // The counts start afresh: the first write from now is the first.
  durable::arm(*durable::triggerNamed("write Documents/note.txt 1:EIO"));
  EXPECT_FALSE(files::writeAtomically(note, "refused"));
  EXPECT_EQ(files::read(note), "written");
}

// The file part may hold spaces and colons, as "a:b.pdf" shows, so it reaches up to the last
// space, with occurrence and error after it. Refused are an unknown kind, occurrence 0, the error
// name EPERM, a missing occurrence and an empty file. SIGKILL is no error number and is kept as 0.
TEST(DurableStepsText, ATriggerReadsBackAsWritten) {
  struct Case {
    const char* text;
    std::optional<std::string> file;
    int occurrence, error;
  } cases[] = {
      {"rename Library/SecureStore/store.json 2:EIO", "Library/SecureStore/store.json", 2, EIO},
      {"write Library/Caches/BreakpointContinuingly/id=8&userid=1 a:b.pdf 1:SIGKILL",
       "Library/Caches/BreakpointContinuingly/id=8&userid=1 a:b.pdf", 1, 0},
      {"sync Documents/im.sqlite-journal 13:ENOSPC", "Documents/im.sqlite-journal", 13, ENOSPC},
      {"truncate Documents/a 1:EINTR", "Documents/a", 1, EINTR},
      {"open Documents/a 1:EROFS", "Documents/a", 1, EROFS},
      {"mkdir Library/IM/did_1 1:ENOSPC", "Library/IM/did_1", 1, ENOSPC},
      {"sync . 2:EIO", ".", 2, EIO},
      {"copy Documents/a 1:EIO", std::nullopt, 0, 0},
      {"write Documents/a 0:EIO", std::nullopt, 0, 0},
      {"write Documents/a 1:EPERM", std::nullopt, 0, 0},
      {"write Documents/a:EIO", std::nullopt, 0, 0},
      {"write  1:EIO", std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto trigger = durable::triggerNamed(c.text);
    ASSERT_EQ(trigger.has_value(), c.file.has_value());
    // A refused text has nothing more to compare, and reading through the empty trigger would be
    // undefined.
    if (!trigger) continue;
    EXPECT_EQ(trigger->file, *c.file);
    EXPECT_EQ(trigger->occurrence, c.occurrence);
    EXPECT_EQ(trigger->error, c.error);
    EXPECT_EQ(durable::describe(*trigger), c.text);
  }
}

}  // namespace
