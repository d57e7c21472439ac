#include "base/FileCalls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Storage.h"
#include "support/DeepFolder.h"
#include "support/Sandbox.h"

namespace {

namespace fs = std::filesystem;
namespace files = base::files;
using base::files::FileCall;
using base::storage::WriteFault;

struct FileCallsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  fs::path folder = sandbox.home() / "Library" / "Preferences";
  fs::path target = folder / "doctor-app.plist";
  // Long enough to take several writes of the file's stream.
  std::string bytes = [] {
    std::string made;
    for (int i = 0; made.size() < 200 * 1024; ++i) made += "setting " + std::to_string(i) + "\n";
    return made;
  }();

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Writes `bytes` as a file is written whole, or by appending to it when `append`.
  bool write(bool append) {
    if (!append) return files::writeAtomically(target, bytes);
    const int fd = files::openInHome(target, true);
    if (fd < 0) return false;
    const bool written = files::writeAll(fd, bytes) && files::syncFile(fd);
    const int failure = errno;
    ::close(fd);
    errno = failure;
    return written;
  }
};

// A signal that interrupts a call says only that it was not made: every call a write makes is
// interrupted once, and the file is written whole all the same. So is a file whose writes each
// take a single byte.
TEST_F(FileCallsTest, AnInterruptedOrShortCallIsMadeAgainAndTheFileIsWrittenWhole) {
  struct Case {
    FileCall call;
    int errnum;
    bool append;
  };
  const Case cases[] = {
      {FileCall::Open, EINTR, false},     {FileCall::Write, EINTR, false}, {FileCall::Sync, EINTR, false},
      {FileCall::Rename, EINTR, false},   {FileCall::Open, EINTR, true},   {FileCall::Write, EINTR, true},
      {FileCall::Sync, EINTR, true},      {FileCall::Truncate, EINTR, false},
      {FileCall::Write, 0, false},        {FileCall::Write, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(base::durable::nameOf(c.call)) + (c.errnum ? " interrupted" : " cut short") +
                 (c.append ? ", appended" : ", whole"));
    ASSERT_TRUE(files::writeAtomically(target, "old"));
    // Appending or truncating asks of the file that stands.
    if (c.call == FileCall::Truncate) {
      files::FailingFileCalls interrupted({{c.errnum, c.call, "doctor-app.plist"}});
      const int fd = files::openInHome(target, false);
      ASSERT_GE(fd, 0) << std::strerror(errno);
      EXPECT_TRUE(files::writeAll(fd, bytes));
      ::close(fd);
      EXPECT_GT(interrupted.failed(), 0u) << "the fault met its call";
      EXPECT_TRUE(files::read(target) == bytes) << "the file holds what was written";
      continue;
    }
    files::FailingFileCalls interrupted({{c.errnum, c.call, "doctor-app.plist"}});
    EXPECT_TRUE(write(c.append)) << std::strerror(errno);
    EXPECT_GT(interrupted.failed(), 0u) << "the fault met its call";
    EXPECT_TRUE(files::read(target) == (c.append ? "old" + bytes : bytes)) << "the file holds what was written";
    EXPECT_EQ(names(), std::vector<std::string>{"doctor-app.plist"});
  }
}

// A call that fails for good fails the write, with errno saying why: the file is as it was, no
// temporary file is left, and what the failure says of the storage is one classification.
TEST_F(FileCallsTest, ACallThatFailsFailsTheWriteWithItsErrorAndKeepsTheFileAsItWas) {
  struct Case {
    FileCall call;
    int errnum;
    WriteFault fault;
  };
  const Case cases[] = {
      {FileCall::Open, ENOSPC, WriteFault::NoRoom},  {FileCall::Write, ENOSPC, WriteFault::NoRoom},
      {FileCall::Write, EFBIG, WriteFault::NoRoom},  {FileCall::Write, EDQUOT, WriteFault::NoRoom},
      {FileCall::Sync, EIO, WriteFault::NotNow},     {FileCall::Rename, EIO, WriteFault::NotNow},
      {FileCall::Write, EIO, WriteFault::NotNow},    {FileCall::Open, EROFS, WriteFault::Lasting},
      {FileCall::Open, EACCES, WriteFault::Lasting}, {FileCall::Rename, EROFS, WriteFault::Lasting},
      {FileCall::Open, ENAMETOOLONG, WriteFault::Lasting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(base::durable::nameOf(c.call)) + " " + std::strerror(c.errnum));
    ASSERT_TRUE(files::writeAtomically(target, "old"));
    files::FailingFileCalls failing({{c.errnum, c.call, "doctor-app.plist", 0, 1}});
    errno = 0;
    EXPECT_FALSE(files::writeAtomically(target, bytes));
    const int failure = errno;
    EXPECT_EQ(failure, c.errnum);
    EXPECT_EQ(base::storage::writeFaultOf(failure), c.fault);
    EXPECT_EQ(failing.failed(), 1u);
    EXPECT_EQ(files::read(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"doctor-app.plist"});
  }
}

// A folder that could not be made is told by why it could not, by the write that made it and by
// every later call that finds it missing (a pending file, which makes no folder), never by the
// ENOENT those later calls meet: a read-only storage is told as lasting, a full one as full.
TEST_F(FileCallsTest, AFolderThatCouldNotBeMadeIsToldByWhyItCouldNot) {
  const struct {
    int errnum;
    WriteFault fault;
  } cases[] = {{EROFS, WriteFault::Lasting}, {EACCES, WriteFault::Lasting}, {ENOSPC, WriteFault::NoRoom},
               {EIO, WriteFault::NotNow}};
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnum));
    const fs::path kept = sandbox.home() / "Documents" / ("Kept" + std::to_string(++round));
    {
      files::FailingFileCalls failing({{c.errnum, FileCall::MakeFolder, kept.filename().string()}});
      errno = 0;
      EXPECT_FALSE(files::writeAtomically(kept / "notes.plist", bytes));
      EXPECT_EQ(errno, c.errnum);
      EXPECT_EQ(base::storage::writeFaultOf(errno), c.fault);
      errno = 0;
      const files::PendingFile pending(kept / "other.plist");
      EXPECT_EQ(pending.file(), nullptr);
      EXPECT_EQ(errno, c.errnum) << "a later call finds the folder missing for the same reason";
      errno = 0;
      EXPECT_EQ(files::openInHome(kept / "log.txt", true), -1);
      EXPECT_EQ(errno, c.errnum);
    }
    // Once the storage takes the folder, its writes go through and a missing folder is missing.
    EXPECT_TRUE(files::writeAtomically(kept / "notes.plist", "kept"));
    ASSERT_TRUE(files::remove(kept));
    errno = 0;
    const files::PendingFile pending(kept / "other.plist");
    EXPECT_EQ(pending.file(), nullptr);
    EXPECT_EQ(errno, ENOENT);
  }
}

// A fault names its file: the other files of the home are written meanwhile, and a fault that
// skips calls lets them through first.
TEST_F(FileCallsTest, AFaultMeetsOnlyTheCallsOfItsFilePastThoseItSkips) {
  files::FailingFileCalls failing({{EIO, FileCall::Rename, "doctor-app.plist", 1, 1}});
  EXPECT_TRUE(files::writeAtomically(folder / "other.plist", "other"));
  EXPECT_TRUE(files::writeAtomically(target, "first")) << "the first call is skipped";
  EXPECT_FALSE(files::writeAtomically(target, "second"));
  EXPECT_TRUE(files::writeAtomically(target, "third")) << "one call fails, no more";
  EXPECT_EQ(files::read(target), "third");
  EXPECT_EQ(failing.failed(), 1u);
}

// A read the device fails with an I/O error may go through when it is made again: every reader of
// the home's files makes it again a few times before the file is called unreadable, and one that
// a signal interrupted is made again as any call is. An error that stays leaves the file unread.
TEST_F(FileCallsTest, AReadTheDeviceFailsIsMadeAgainBeforeTheFileIsCalledUnreadable) {
  ASSERT_TRUE(files::writeAtomically(target, bytes));
  struct Reader {
    const char* what;
    std::function<std::optional<std::string>()> read;
  };
  const Reader readers[] = {
      {"read", [&] { return files::read(target); }},
      {"read with a cap", [&] { return files::read(target, bytes.size() + 1); }},
      {"read of a record", [&] { return files::read(target, files::SizeCap::Record); }},
      {"read of its own file",
       [&]() -> std::optional<std::string> {
         auto own = files::readOwnFileInHome(target, bytes.size());
         if (own.state != files::OwnFile::State::Read) return std::nullopt;
         return own.bytes;
       }},
  };
  struct Case {
    int errnum;
    unsigned skip;
    unsigned times;
    bool reads;
  };
  const Case cases[] = {
      {EIO, 0, 1, true},          // the first read
      {EIO, 1, 1, true},          // a read in the middle of the file
      {EIO, 0, 3, true},          // the same read, three times running
      {EINTR, 0, 1, true},        // interrupted
      {EIO, 0, UINT_MAX, false},  // an error that stays
  };
  for (const auto& reader : readers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reader.what) + ": " + std::strerror(c.errnum) + " after " + std::to_string(c.skip) +
                   ", " + std::to_string(c.times) + " times");
      files::FailingFileCalls failing({{c.errnum, FileCall::Read, "doctor-app.plist", c.skip, c.times}});
      const auto read = reader.read();
      EXPECT_GT(failing.failed(), 0u) << "the fault met its read";
      if (c.reads)
        EXPECT_EQ(read, bytes);
      else
        EXPECT_FALSE(read);
    }
  }
}

// What the write rule refuses, and what the system says, is one classification: no room for it,
// a condition that stays until someone changes it, or one that may pass.
TEST_F(FileCallsTest, EveryFailureOfAWriteIsNoRoomLastingOrNotNow) {
  struct Case {
    int errnum;
    WriteFault fault;
  };
  const Case cases[] = {{ENOSPC, WriteFault::NoRoom},   {EDQUOT, WriteFault::NoRoom},   {EFBIG, WriteFault::NoRoom},
                        {EROFS, WriteFault::Lasting},   {EACCES, WriteFault::Lasting},  {EPERM, WriteFault::Lasting},
                        {ELOOP, WriteFault::Lasting},   {EMLINK, WriteFault::Lasting},  {EISDIR, WriteFault::Lasting},
                        {ENOTDIR, WriteFault::Lasting}, {ENAMETOOLONG, WriteFault::Lasting},
                        {EIO, WriteFault::NotNow},      {EAGAIN, WriteFault::NotNow},   {EBUSY, WriteFault::NotNow},
                        {ENOMEM, WriteFault::NotNow},   {EMFILE, WriteFault::NotNow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.errnum));
    EXPECT_EQ(base::storage::writeFaultOf(c.errnum), c.fault);
  }

  // The write rule's own refusals say which.
  ASSERT_TRUE(files::createDirectories(folder));
  struct Refused {
    const char* what;
    fs::path path;
    int errnum;
  };
  fs::create_symlink(sandbox.home() / "elsewhere", folder / "linked.plist");
  ASSERT_TRUE(files::writeAtomically(folder / "named.plist", "one"));
  fs::create_hard_link(folder / "named.plist", folder / "second-name.plist");
  ASSERT_TRUE(files::createDirectories(folder / "folder.plist"));
  const Refused refusals[] = {
      {"a link at the name", folder / "linked.plist", ELOOP},
      {"a file with other names", folder / "named.plist", EMLINK},
      {"a folder at the name", folder / "folder.plist", EISDIR},
      {"a name past the system's limit", folder / std::string(300, 'n'), ENAMETOOLONG},
  };
  for (const auto& refused : refusals) {
    SCOPED_TRACE(refused.what);
    errno = 0;
    EXPECT_EQ(files::openInHome(refused.path, true), -1);
    EXPECT_EQ(errno, refused.errnum);
    errno = 0;
    EXPECT_FALSE(files::sizeInHome(refused.path)) << "asked for its size";
    EXPECT_EQ(errno, refused.errnum) << "asked for its size";
  }

  // A home the system will not reach by its path (one past PATH_MAX) is a condition that lasts,
  // not a folder that is missing.
  const testing_support::DeepFolder deep(sandbox.home(), PATH_MAX + 1000);
  base::paths::setHome(deep.path());
  errno = 0;
  EXPECT_EQ(files::openInHome(deep.path() / "Library" / "Preferences" / "doctor-app.plist", true), -1);
  const int failure = errno;
  EXPECT_EQ(failure, ENAMETOOLONG);
  EXPECT_EQ(base::storage::writeFaultOf(failure), WriteFault::Lasting);
  base::paths::setHome(sandbox.home());
}

}  // namespace
