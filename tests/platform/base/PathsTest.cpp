/*
 * Exercises the application's home folder and the file operations that work in it: where its
 * folders lie and when they are made, how bundle resources are found, and how files are written,
 * read, copied, renamed and removed without links leading the work out of the home. Tests lay out
 * real files, links and FIFOs, call the operation, then look at what the disk holds. State that
 * belongs to the process, such as the home, the environment, the umask or a file-size limit, is
 * put back afterwards or changed in a child process. What has to lie outside the home is placed
 * beside it and removed at the end.
 */
#include "base/FileCalls.h"
#include "base/FileVersion.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/Storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/Sandbox.h"
#include "support/SystemCalls.h"

namespace fs = std::filesystem;
namespace files = base::files;
namespace paths = base::paths;

namespace {

struct PathsTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // The home and the resource path are kept for the whole process, so both are put back for
  // whichever test follows. An empty resource path means none is set outright, and the bundle
  // finds its own again. The body runs before `sandbox` is destroyed, so its home can still be
  // asked for.
  ~PathsTest() override {
    paths::setHome(sandbox.home());
    base::Bundle::main().setResourcePath({});
  }

  // Gives the permission bits together with the set-id and sticky bits, or 0 where there is
  // nothing to look at, so a missing file fails a comparison with any real mode. `stat` follows
  // links, so for a link this is the mode of its target.
  static unsigned mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

  // Sorted because a directory is listed in no fixed order. Tests compare the whole list, which is
  // how a temporary file left behind by a write would show.
  static std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Restores an environment variable when the scope ends.
class EnvScope {
 public:
  explicit EnvScope(const char* name) : name_(name) {
    // Copied at once: a later `setenv` or `unsetenv` may invalidate the pointer that `getenv`
    // returned.
    if (const char* v = std::getenv(name)) saved_ = v;
  }
  ~EnvScope() {
    if (saved_)
      ::setenv(name_, saved_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name has to outlive the scope, as the literals given here do.
  const char* name_;
  // Empty when the variable was not set at all, which differs from being set to an empty string:
  // the first is unset again at the end, the second is set to empty.
  std::optional<std::string> saved_;
};

TEST_F(PathsTest, SandboxFoldersAreMadeOnFirstUse) {
  auto fresh = sandbox.home() / "fresh";
  paths::setHome(fresh);
  struct Case {
    fs::path (*folder)();
    const char* relative;
  };
  for (const Case& c : {Case{paths::documents, "Documents"}, Case{paths::library, "Library"},
                        Case{paths::preferences, "Library/Preferences"}, Case{paths::caches, "Library/Caches"},
                        Case{paths::tmp, "tmp"}}) {
    // Looked at just before the call, so the folder is seen to come from its own first use. After
    // `library()` has made "Library", the Preferences and Caches folders in it must still be
    // absent.
    EXPECT_FALSE(fs::exists(fresh / c.relative)) << c.relative;
    EXPECT_EQ(c.folder(), fresh / c.relative);
    EXPECT_TRUE(fs::is_directory(fresh / c.relative)) << c.relative;
  }
  EXPECT_EQ(paths::home(), fresh);
}

// Each folder is made or found on the disk once a home, not looked for at every call:
// one taken away behind the application's back comes again only when the home is set anew.
TEST_F(PathsTest, EachFolderIsLookedForOnceAHome) {
  const auto home = sandbox.home() / "once";
  paths::setHome(home);
  const fs::path documents = paths::documents();
  const fs::path caches = paths::caches();
  ASSERT_TRUE(fs::is_directory(documents));
  fs::remove_all(home);
  EXPECT_EQ(paths::documents(), documents);
  EXPECT_EQ(paths::caches(), caches);
  EXPECT_FALSE(fs::exists(home)) << "not looked for again";

  // The same path given again counts as a new home: what was remembered about its folders is
  // forgotten, though the value has not changed.
  paths::setHome(home);
  EXPECT_EQ(paths::caches(), caches);
  EXPECT_TRUE(fs::is_directory(caches)) << "a home set anew is looked at again";
  EXPECT_FALSE(fs::exists(documents)) << "each folder on its first use";
}

TEST_F(PathsTest, HomeComesFromTheEnvironmentThenTheUsersFolder) {
  EnvScope home("HOME"), appHome("DOCTOR_APP_HOME");
  // An empty path drops the home set outright, which leaves the environment to decide.
  paths::setHome({});
  ::setenv("DOCTOR_APP_HOME", (sandbox.home() / "env").c_str(), 1);
  EXPECT_EQ(paths::home(), sandbox.home() / "env");

  ::unsetenv("DOCTOR_APP_HOME");
  ::setenv("HOME", (sandbox.home() / "user").c_str(), 1);
  // No `setHome` stands between this check and the one above, so the environment is consulted
  // again while no home is set outright. With the application's own variable gone, the home lies
  // under the user's folder.
  EXPECT_EQ(paths::home(), sandbox.home() / "user" / ".local" / "share" / "doctor-app");
  EXPECT_TRUE(fs::is_directory(paths::documents()));
}

TEST_F(PathsTest, BundleFindsResourcesByNameAndExtensionAndNeverLeavesIt) {
  auto& bundle = base::Bundle::main();
  // Looked at before the test names a bundle of its own, so this is the path the bundle finds by
  // itself.
  EXPECT_TRUE(fs::exists(bundle.resourcePath() / "Info.json")) << bundle.resourcePath();

  auto root = sandbox.home() / "Bundle";
  ASSERT_TRUE(files::writeAtomically(root / "Resources" / "provinces.plist", "<plist/>"));
  ASSERT_TRUE(files::writeAtomically(root / "Resources" / "demo" / "login.json", "{}"));
  ASSERT_TRUE(files::writeAtomically(root / "Resources" / "README", "no extension"));
  // This file really exists beside the resources, so the cases that climb to it with ".." fail
  // because climbing is refused and not because there is nothing to find.
  ASSERT_TRUE(files::writeAtomically(root / "outside.txt", "not a resource"));
  bundle.setResourcePath(root / "Resources");

  struct Case {
    const char* name;
    const char* extension;
    const char* found;  // relative to the bundle; nullptr: nothing
  };
  // An extension can climb out as well as a name, so both are tried. An absolute name needs its
  // own case because joining it to a folder with the path operator `/` discards the folder. "demo"
  // is there but is a folder, and "provinces" without its extension is not completed.
  for (const Case& c : {Case{"provinces", "plist", "provinces.plist"}, Case{"provinces.plist", "", "provinces.plist"},
                        Case{"demo/login", "json", "demo/login.json"}, Case{"README", "", "README"},
                        Case{"provinces", "", nullptr}, Case{"provinces", "json", nullptr},
                        Case{"missing", "plist", nullptr}, Case{"demo", "", nullptr}, Case{"", "plist", nullptr},
                        Case{"../outside", "txt", nullptr}, Case{"demo/../../outside", "txt", nullptr},
                        Case{"..", "", nullptr}, Case{"provinces", "../../outside.txt", nullptr},
                        Case{"/etc/hostname", "", nullptr}}) {
    SCOPED_TRACE(std::string(c.name) + " . " + c.extension);
    auto path = bundle.pathForResource(c.name, c.extension);
    if (c.found) {
      ASSERT_TRUE(path);
      EXPECT_EQ(*path, root / "Resources" / c.found);
    } else {
      EXPECT_FALSE(path) << *path;
    }
  }
}

TEST_F(PathsTest, BundleCanBeNamedByTheEnvironment) {
  EnvScope resources("DOCTOR_APP_RESOURCES");
  auto root = sandbox.home() / "Elsewhere";
  ASSERT_TRUE(files::writeAtomically(root / "Info.json", "{}"));
  ::setenv("DOCTOR_APP_RESOURCES", root.c_str(), 1);
  // Clears the path set outright so that the variable set just above decides.
  base::Bundle::main().setResourcePath({});
  EXPECT_EQ(base::Bundle::main().resourcePath(), root);
  EXPECT_EQ(base::Bundle::main().pathForResource("Info", "json"), root / "Info.json");
}

TEST_F(PathsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
  auto folder = sandbox.home() / "nested" / "folder";
  auto target = folder / "userInfo.arch";
  ASSERT_TRUE(files::writeAtomically(target, "first version, longer than the second"));
  // Shorter than the first version on purpose: writing over the old bytes in place without cutting
  // the file would leave the first version's tail.
  ASSERT_TRUE(files::writeAtomically(target, "second"));
  EXPECT_EQ(files::read(target), "second");
  EXPECT_EQ(names(folder), std::vector<std::string>{"userInfo.arch"});

  ASSERT_TRUE(files::writeAtomically(target, ""));
  EXPECT_EQ(files::read(target), "");

  ASSERT_TRUE(files::createDirectories(folder / "aFolder"));
  EXPECT_FALSE(files::writeAtomically(folder / "aFolder", "cannot replace a folder"));
  EXPECT_TRUE(files::isDirectory(folder / "aFolder"));
  EXPECT_EQ(names(folder), (std::vector<std::string>{"aFolder", "userInfo.arch"})) << "a failed write cleans up";
}

// A write past the process's file-size limit (ulimit -f) fails with EFBIG, a want of room as a
// full storage is, and the process goes on: the limit is no end. In a child of its own, whose end
// the test reads.
TEST_F(PathsTest, AWritePastTheFileSizeLimitFailsForWantOfRoomAndTheProcessGoesOn) {
  const fs::path target = sandbox.home() / "Documents" / "large.arch";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status alone and leaves with `_exit`, which skips the exit
  // handlers and buffered output it inherited from the test process.
  if (child == 0) {
    // A write past the limit raises SIGXFSZ, whose default action ends the process. This has to
    // come before the write, so that the call returns with EFBIG instead.
    base::storage::refuseWritesPastTheFileSizeLimit();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, and only in the child, so the test process keeps its own.
    // With 4,096 bytes allowed and 65,536 to write, the write cannot complete.
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = files::writeAtomically(target, std::string(64 * 1024, 'x'));
    // Taken before another call can change it. `writeAtomically` therefore has to leave the cause
    // of the failure in `errno` even after cleaning up.
    const int failure = errno;
    ::_exit(!written && failure == EFBIG && base::storage::isNoRoom(failure) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail for want of room";
  EXPECT_FALSE(files::exists(target));
}

TEST_F(PathsTest, AtomicWriteGivesExactlyThePermissionsAsked) {
  using P = fs::perms;
  struct Case {
    P perms;
    unsigned mode;
  };
  const Case cases[] = {{P::owner_read | P::owner_write, 0600},
                        {P::owner_read | P::owner_write | P::group_read | P::others_read, 0644},
                        {P::owner_read | P::owner_write | P::group_read, 0640},
                        {P::owner_read, 0400}};
  // A mode merely passed to `open` is cut by the mask: 0644 asked under 077 would come out as
  // 0600. The mask 0 checks the other direction, that nothing comes out wider than asked.
  for (mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
    mode_t old = ::umask(mask);
    for (const Case& c : cases) {
      auto path = sandbox.home() / ("perm-" + std::to_string(c.mode));
      bool ok = files::writeAtomically(path, "bytes", c.perms);
      // Expected and not asserted: an early return here would leave the whole process with the
      // changed umask.
      EXPECT_TRUE(ok);
      EXPECT_EQ(mode(path), c.mode) << std::oct << "umask " << mask << " asked " << c.mode;
    }
    ::umask(old);
  }
  auto path = sandbox.home() / "default";
  ASSERT_TRUE(files::writeAtomically(path, "bytes"));
  EXPECT_EQ(mode(path), 0600u) << "what the application writes is its owner's only";
}

TEST_F(PathsTest, TheHomeItsFoldersAndPrivateFilesAreTheOwnersOnlyWhateverTheUmask) {
  // 0277 takes away the owner's own right to write: a folder asked for as 0700 would come out as
  // 0500, and nothing could then be made in it. 0 takes nothing away, so anything made with open
  // default rights would show.
  for (mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
    SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
    const fs::path top = sandbox.home() / ("umask-" + std::to_string(mask));
    const fs::path home = top / "share" / "doctor-app";
    mode_t old = ::umask(mask);
    paths::setHome(home);
    // Everything that creates something runs while the mask is in force. The checks come after it
    // is put back, so no failure can leave it changed.
    const fs::path made[] = {paths::documents(), paths::preferences(), paths::caches(), paths::tmp()};
    const bool created = files::createPrivateFile(paths::documents() / "Article.sqlite");
    const bool again = files::createPrivateFile(paths::documents() / "Article.sqlite");
    const bool nowhere = files::createPrivateFile(home / "missing" / "a.sqlite");
    ::umask(old);
    // The folders made on the way to the home are private too, not just the home and those inside
    // it.
    for (const auto& folder : {top, top / "share", home, home / "Library"}) EXPECT_EQ(mode(folder), 0700u) << folder;
    for (const auto& folder : made) EXPECT_EQ(mode(folder), 0700u) << folder;
    EXPECT_TRUE(created);
    EXPECT_TRUE(again) << "a file already there is kept";
    EXPECT_FALSE(nowhere);
    EXPECT_EQ(mode(paths::documents() / "Article.sqlite"), 0600u);
    EXPECT_EQ(files::size(paths::documents() / "Article.sqlite"), 0u);
  }
  // A folder that was there keeps its rights: it may not be ours.
  ASSERT_TRUE(files::createDirectories(sandbox.home() / "shared"));
  // Opened up by hand, because `createDirectories` has just made it private. Making "inner" must
  // then leave this 0755 alone and give 0700 to the new folder only.
  fs::permissions(sandbox.home() / "shared", fs::perms(0755));
  ASSERT_TRUE(files::createDirectories(sandbox.home() / "shared" / "inner"));
  EXPECT_EQ(mode(sandbox.home() / "shared"), 0755u);
  EXPECT_EQ(mode(sandbox.home() / "shared" / "inner"), 0700u);
}

TEST_F(PathsTest, ReadSizesAndFolderSize) {
  auto root = sandbox.home() / "Caches";
  ASSERT_TRUE(files::writeAtomically(root / "a.bin", std::string(1000, 'a')));
  ASSERT_TRUE(files::writeAtomically(root / "sub" / "b.bin", std::string(234, 'b')));
  ASSERT_TRUE(files::writeAtomically(root / "sub" / "deeper" / "c.bin", std::string(5, 'c')));
  ASSERT_TRUE(files::createDirectories(root / "empty"));

  EXPECT_EQ(files::size(root / "a.bin"), 1000u);
  EXPECT_EQ(files::size(root / "missing"), 0u);
  // 1,000 + 234 + 5 = 1,239 bytes over all depths, and 234 + 5 = 239 from "sub" down. A folder
  // that is not there counts 0, the same as an empty one, so the figure cannot tell the two apart.
  EXPECT_EQ(files::folderSize(root), 1239u);
  EXPECT_EQ(files::folderSize(root / "sub"), 239u);
  EXPECT_EQ(files::folderSize(root / "missing"), 0u);
  EXPECT_EQ(files::folderSize(root / "empty"), 0u);

  EXPECT_EQ(files::read(root / "sub" / "b.bin"), std::string(234, 'b'));
  EXPECT_FALSE(files::read(root / "missing"));
  EXPECT_FALSE(files::read(root / "sub")) << "a folder is not a file";
  EXPECT_EQ(files::read(root / "a.bin", 10), std::string(10, 'a')) << "the first bytes only";
  EXPECT_EQ(files::read(root / "sub" / "deeper" / "c.bin", 10), "ccccc") << "a shorter file whole";
  EXPECT_FALSE(files::read(root / "missing", 10));
  EXPECT_FALSE(files::read(root / "sub", 10));
  EXPECT_TRUE(files::exists(root / "a.bin"));
  EXPECT_FALSE(files::exists(root / "missing"));
  EXPECT_TRUE(files::isDirectory(root / "sub"));
  EXPECT_FALSE(files::isDirectory(root / "a.bin"));
  EXPECT_GT(files::freeSpace(root), 0u);
}

TEST_F(PathsTest, AFileReplacedHasAnotherVersion) {
  auto file = sandbox.home() / "Documents" / "record.arch";
  EXPECT_FALSE(files::version(file)) << "no file";
  ASSERT_TRUE(files::writeAtomically(file, "first"));
  const auto first = files::version(file);
  // `version` gives nothing for a file that is not there or for a folder, and otherwise a value
  // that compares equal while the file is left alone.
  ASSERT_TRUE(first);
  EXPECT_EQ(files::version(file), first) << "read twice, unchanged";
  EXPECT_EQ(first->size, 5u);

  ASSERT_TRUE(files::writeAtomically(file, "the second"));
  const auto second = files::version(file);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->size, 10u);

  EXPECT_FALSE(files::version(sandbox.home() / "Documents")) << "a folder is not a file";
  ASSERT_TRUE(files::remove(file));
  EXPECT_FALSE(files::version(file));
}

// What lies in the home may have been put there by others: only regular files are read,
// never through a link that leads out of the home, and never beyond the cap of their kind.
TEST_F(PathsTest, OnlyRegularFilesWithinTheHomeAndTheirCapAreRead) {
  const fs::path root = sandbox.home() / "Documents";
  fs::create_directories(root);
  // Beside the sandbox's home and not in it, so it is not part of what the sandbox's home holds
  // and is removed by hand at the end.
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside.txt");
  ASSERT_TRUE(files::writeAtomically(outside, "not the doctor's"));
  ASSERT_TRUE(files::writeAtomically(root / "kept.arch", "record"));
  // Opening a FIFO to read normally waits until someone opens it to write, so the refusal has to
  // come without such a wait. The link to /dev/zero below is the other trap: a reader that
  // followed it would never reach an end.
  ASSERT_EQ(::mkfifo((root / "fifo.arch").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", root / "zero.arch");
  fs::create_symlink(outside, root / "out.arch");
  fs::create_symlink(root / "kept.arch", root / "inside.arch");
  {
    std::ofstream big(root / "big.arch", std::ios::binary);
    // Moving to the cap and writing one byte there gives a file of cap + 1 bytes. The part skipped
    // reads as zeros, which is why the head of this file is four zero bytes below.
    big.seekp(static_cast<std::streamoff>(files::SizeCap::Record));
    big << 'x';
  }
  struct Case {
    const char* name;
    fs::path path;
    std::optional<std::string> bytes;
  };
  // The outside file named by its own path is read, while the link to it from inside the home is
  // refused: the rule turns on links that lead out, not on where a path given outright lies.
  for (const auto& c : std::vector<Case>{
           {"a regular file", root / "kept.arch", "record"},
           {"a link within the home", root / "inside.arch", "record"},
           {"a FIFO", root / "fifo.arch", std::nullopt},
           {"a link to /dev/zero", root / "zero.arch", std::nullopt},
           {"a link out of the home", root / "out.arch", std::nullopt},
           {"a record one byte over its cap", root / "big.arch", std::nullopt},
           {"a file outside the home", outside, "not the doctor's"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files::read(c.path, files::SizeCap::Record), c.bytes);
    // A `SizeCap` refuses a file larger than itself, whereas a byte count takes the first bytes of
    // a file of any size. "big.arch" therefore gives nothing above but does give its head, and is
    // checked apart.
    if (c.path != root / "big.arch") {
      EXPECT_EQ(files::read(c.path, std::size_t{4}), c.bytes ? std::optional(c.bytes->substr(0, 4)) : std::nullopt);
    }
  }
  EXPECT_TRUE(files::read(root / "big.arch")) << "media may be larger than records";
  EXPECT_EQ(files::read(root / "big.arch", std::size_t{4}), std::string(4, '\0')) << "the head of a large file";
  fs::remove(outside);
}

// Writing and removing in the home: the folder is reached from the home with each step
// checked to lie inside it (a link between its folders is followed), the file's own name is
// never followed, and only a file or a link goes, never a folder. Outside, nothing changes.
TEST_F(PathsTest, WritingAndRemovingInTheHomeNeverGoThroughALinkOut) {
  const fs::path home = sandbox.home();
  const fs::path root = home / "Documents";
  const fs::path outside = home.parent_path() / (home.filename().string() + "-outside");
  fs::create_directories(root / "folder");
  fs::create_directories(outside);
  ASSERT_TRUE(files::writeAtomically(outside / "victim.pdf", "not the doctor's", fs::perms(0644)));
  ASSERT_TRUE(files::writeAtomically(root / "kept.pdf", "record"));
  ASSERT_TRUE(files::writeAtomically(root / "target.pdf", "target"));
  ASSERT_TRUE(files::writeAtomically(root / "folder" / "inner.pdf", "inner"));
  ASSERT_EQ(::mkfifo((root / "fifo.pdf").c_str(), 0600), 0);
  fs::create_symlink(outside / "victim.pdf", root / "out.pdf");
  fs::create_symlink(outside / "none.pdf", root / "dangling.pdf");
  fs::create_symlink(root / "target.pdf", root / "inside.pdf");
  fs::create_symlink(outside, home / "outFolder");
  fs::create_symlink(root / "folder", home / "inFolder");
  fs::create_symlink(outside / "gone", home / "goneFolder");
  // A hard link is an ordinary regular file to whoever opens it; its link count of 2 is what shows
  // that appending here would change the file outside.
  fs::create_hard_link(outside / "victim.pdf", root / "shared.pdf");
  struct Case {
    const char* name;
    fs::path path;
    std::optional<std::uint64_t> size;  // as sizeInHome finds it
    // A name can be refused for opening and still be removable. A link, a FIFO or a shared file
    // would carry a write somewhere else, while removing it takes away just the name.
    bool opens;
    bool removes;
  };
  for (const auto& c : std::vector<Case>{
           {"a regular file", root / "kept.pdf", 6, true, true},
           {"a file in folders still to be made", home / "new" / "deep" / "made.pdf", 0, true, true},
           {"a link out of the home", root / "out.pdf", std::nullopt, false, true},
           {"a dangling link out of the home", root / "dangling.pdf", std::nullopt, false, true},
           {"a link within the home", root / "inside.pdf", std::nullopt, false, true},
           {"a FIFO", root / "fifo.pdf", std::nullopt, false, true},
           {"a file with another name outside the home", root / "shared.pdf", std::nullopt, false, true},
           {"a folder", root / "folder", std::nullopt, false, false},
           {"through a folder link out of the home", home / "outFolder" / "victim.pdf", std::nullopt, false, false},
           {"through a dangling folder link", home / "goneFolder" / "new.pdf", std::nullopt, false, false},
           {"through a folder link within the home", home / "inFolder" / "inner.pdf", 5, true, true},
           {"a file outside the home", outside / "victim.pdf", std::nullopt, false, false},
           {"a path that climbs out of the home", root / ".." / ".." / outside.filename() / "victim.pdf",
            std::nullopt, false, false},
       }) {
    SCOPED_TRACE(c.name);
    // A file not made yet has size 0, while a name that may not be used has no size at all, so a
    // caller can tell "nothing written" from "refused". Asked before the open below, which creates
    // the file.
    EXPECT_EQ(files::sizeInHome(c.path), c.size);
    const int fd = files::openInHome(c.path, true);
    EXPECT_EQ(fd >= 0, c.opens);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "+", 1), 1);
      ::close(fd);
      // One byte more than before: 6 becomes 7 for "kept.pdf", and 0 becomes 1 for the file whose
      // folders had to be made first.
      EXPECT_EQ(files::sizeInHome(c.path), *c.size + 1) << "appended to";
      EXPECT_EQ(mode(c.path), 0600u);
    }
    EXPECT_EQ(files::removeFileInHome(c.path), c.removes);
    struct stat st {};
    if (c.removes) {
      // `lstat` looks at the name itself. With `stat`, a dangling link still in place would pass
      // for removed.
      EXPECT_NE(::lstat(c.path.c_str(), &st), 0) << "nothing is left there";
    }
  }
  EXPECT_TRUE(fs::is_directory(root / "folder")) << "never a folder";
  EXPECT_EQ(mode(home / "new"), 0700u);
  EXPECT_EQ(mode(home / "new" / "deep"), 0700u);
  EXPECT_EQ(files::read(root / "target.pdf"), "target") << "a link goes, never what it leads to";
  // "inner.pdf" was removed by way of `inFolder`: a folder link that stays within the home is
  // followed for removing as well as for opening.
  EXPECT_EQ(names(root / "folder"), std::vector<std::string>{});
  EXPECT_EQ(names(outside), std::vector<std::string>{"victim.pdf"}) << "nothing is made or removed outside";
  EXPECT_EQ(mode(outside / "victim.pdf"), 0644u);
  // Read with a plain stream, so this check does not rest on the functions under test.
  std::ifstream victim(outside / "victim.pdf");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "not the doctor's");
  const int fd = files::openInHome(root / "kept-new.pdf", false);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::write(fd, "abc", 3), 3);
  ::close(fd);
  // Opened again without appending and closed with nothing written, so the 3 bytes can only have
  // gone at the opening.
  const int again = files::openInHome(root / "kept-new.pdf", false);
  ASSERT_GE(again, 0);
  ::close(again);
  EXPECT_EQ(files::sizeInHome(root / "kept-new.pdf"), 0u) << "written afresh unless appended to";
  fs::remove_all(outside);
}

// Every writer of the home takes the same rule: a link or a hard link at the file's name is
// replaced or removed, never written through, and nothing goes through a folder that leads out
// of the home. The file outside stays as it was, whichever writer met it.
TEST_F(PathsTest, NoWriterOfTheHomeWritesThroughALink) {
  const fs::path home = sandbox.home();
  const fs::path root = home / "Documents";
  const fs::path outside = home.parent_path() / (home.filename().string() + "-outside");
  const fs::path victim = outside / "victim.arch";
  fs::create_directories(root);
  ASSERT_TRUE(files::writeAtomically(home / "source.arch", "ours"));
  struct Name {
    const char* name;
    // A function and not a ready path, because each pairing of a writer and a naming needs its
    // link laid again after the folders have been cleared.
    std::function<fs::path()> arrange;  // the path written
    bool reached;                       // whether its folder lies inside the home
  };
  const std::vector<Name> namings = {
      {"a link out of the home", [&] { fs::create_symlink(victim, root / "userInfo.arch"); return root / "userInfo.arch"; }, true},
      {"a hard link to a file outside", [&] { fs::create_hard_link(victim, root / "userInfo.arch"); return root / "userInfo.arch"; }, true},
      {"a folder that is a link out of the home",
       [&] { fs::create_directory_symlink(outside, root / "away"); return root / "away" / "victim.arch"; }, false},
  };
  struct Writer {
    const char* name;
    std::function<bool(const fs::path&)> write;
    bool written;  // when the folder is reached: the name then holds a file of the home's own
  };
  const std::vector<Writer> writers = {
      {"writeAtomically", [](const fs::path& p) { return files::writeAtomically(p, "ours"); }, true},
      {"copy", [&](const fs::path& p) { return files::copy(home / "source.arch", p); }, true},
      {"remove", [](const fs::path& p) { return files::remove(p); }, false},
      {"createPrivateFile", [](const fs::path& p) { return files::createPrivateFile(p); }, false},
      {"createDirectories", [](const fs::path& p) { return files::createDirectories(p / "sub"); }, false},
  };
  for (const auto& writer : writers) {
    for (const auto& name : namings) {
      SCOPED_TRACE(std::string(writer.name) + " at " + name.name);
      fs::create_directories(outside);
      ASSERT_TRUE(files::writeAtomically(victim, "not the doctor's", fs::perms(0644)));
      const fs::path path = name.arrange();
      const bool done = writer.write(path);
      EXPECT_EQ(files::read(victim), "not the doctor's");
      EXPECT_EQ(mode(victim), 0644u);
      EXPECT_EQ(names(outside), std::vector<std::string>{"victim.arch"}) << "nothing made or removed outside";
      // Where the folder is reached, the writers marked false have their own result left open; the
      // checks on the outside file above are what bind them. For the others, a link count of 1
      // shows that the name no longer shares its data with the file outside.
      if (name.reached && writer.written) {
        EXPECT_TRUE(done);
        EXPECT_EQ(files::read(path), "ours");
        EXPECT_EQ(fs::hard_link_count(path), 1u);
      }
      if (!name.reached) {
        EXPECT_FALSE(done);
      }
      // `remove_all` takes a link and not what it leads to, so clearing the folder cannot reach
      // outside. Both places are emptied, so the next pairing starts from the same layout.
      fs::remove_all(root);
      fs::create_directories(root);
      fs::remove_all(outside);
    }
  }
}

// A folder removed whole takes the links it holds, never what they lead to.
TEST_F(PathsTest, RemovingAFolderLeavesWhatItsLinksLeadTo) {
  const fs::path home = sandbox.home();
  const fs::path outside = home.parent_path() / (home.filename().string() + "-outside");
  ASSERT_TRUE(files::writeAtomically(outside / "kept" / "theirs.arch", "theirs"));
  ASSERT_TRUE(files::writeAtomically(home / "gone" / "ours.arch", "ours"));
  fs::create_directory_symlink(outside / "kept", home / "gone" / "folderLink");
  fs::create_symlink(outside / "kept" / "theirs.arch", home / "gone" / "fileLink");
  EXPECT_TRUE(files::remove(home / "gone"));
  // `symlink_status` does not follow the name, so even a link left in its place would be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(home / "gone")));
  EXPECT_EQ(files::read(outside / "kept" / "theirs.arch"), "theirs");
  fs::remove_all(outside);
}

// A link standing where the home keeps one of its folders, leading out of the home or nowhere,
// is moved aside (what it leads to stays as it was) and a real private folder made, so the
// records, stores and caches are written in the home.
TEST_F(PathsTest, AHomeFolderThatIsALinkOutIsMovedAsideForARealOne) {
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  struct Case {
    const char* relative;
    std::function<fs::path()> folder;
    bool dangling;
  };
  const std::vector<Case> cases = {
      {"Documents", paths::documents, false},
      {"Library", paths::library, false},
      {"Library/Caches", paths::caches, false},
      {"Library/Preferences", paths::preferences, false},
      {"Library/Caches/WebViewCache", [] { return paths::cacheFolder("WebViewCache"); }, false},
      {"Documents", paths::documents, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.relative) + (c.dangling ? " (leading nowhere)" : ""));
    const fs::path home = sandbox.home() / ("home-" + std::to_string(++n));
    const fs::path at = home / c.relative;
    // "gone" is not made anywhere, so a link to it leads nowhere.
    const fs::path target = c.dangling ? outside / "gone" : outside;
    fs::create_directories(at.parent_path());
    ASSERT_TRUE(files::writeAtomically(outside / "theirs.arch", "theirs", fs::perms(0644)));
    fs::create_directory_symlink(target, at);
    // Each case has a home of its own, named only after the link is laid: a folder is looked at
    // once a home, so the link has to stand there before the first request for it.
    paths::setHome(home);
    const fs::path folder = c.folder();
    EXPECT_EQ(folder, at);
    // Asked without following links: a link to a folder would pass a plain `is_directory`.
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(at)));
    EXPECT_EQ(mode(at), 0700u);
    fs::path aside = at;
    // The link keeps its place beside the folder with "#link" added to the name, as in
    // "Documents#link". `+=` on a path appends to the last name, where `/=` would start a new
    // component.
    aside += "#link";
    EXPECT_TRUE(fs::is_symlink(aside));
    EXPECT_EQ(fs::read_symlink(aside), target) << "the link is kept aside as it was";
    EXPECT_TRUE(files::writeAtomically(folder / "userInfo.arch", "ours"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at / "userInfo.arch")));
    // In the dangling case this also shows that the absent target was not made by following the
    // link.
    EXPECT_EQ(names(outside), std::vector<std::string>{"theirs.arch"});
    EXPECT_EQ(files::read(outside / "theirs.arch"), "theirs");
    EXPECT_EQ(mode(outside / "theirs.arch"), 0644u);
  }
  fs::remove_all(outside);
}

// A link put where the home keeps a folder again and again leaves only the newest few aside.
TEST_F(PathsTest, ALinkPutAgainAndAgainLeavesOnlyTheNewestAside) {
  const fs::path outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  const fs::path at = sandbox.home() / "Library" / "Caches" / "WebViewCache";
  // Each of the six links leads to a numbered folder of its own, so the ones kept aside can be
  // told by their targets whatever names they were given: 0, 1 and 2 are dropped, 3, 4 and 5
  // remain.
  for (int put = 0; put < 6; ++put) {
    fs::create_directories(outside / std::to_string(put));
    // From the second round on, a real folder made by the round before stands here, and has to go
    // before a link can take its name.
    fs::remove_all(at);
    fs::create_directories(at.parent_path());
    fs::create_directory_symlink(outside / std::to_string(put), at);
    ASSERT_TRUE(files::createHomeFolder(at));
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(at.parent_path()))
    if (entry.path().filename().string().starts_with("WebViewCache#link"))
      kept.push_back(fs::read_symlink(entry.path()).filename().string());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"3", "4", "5"}));
  fs::remove_all(outside);
}

// Links that stay inside the home are followed, and the home itself may be reached through one.
TEST_F(PathsTest, LinksThatStayInsideTheHomeAreFollowed) {
  const fs::path real = sandbox.home() / "real";
  fs::create_directories(real / "elsewhere");
  fs::create_directory_symlink(real / "elsewhere", real / "Documents");
  const fs::path linked = sandbox.home() / "linked";
  // The home is named by a path that is itself a link. Whether something lies inside must be
  // judged on resolved paths: "real/elsewhere" does not begin with "linked", yet it is within this
  // home.
  fs::create_directory_symlink(real, linked);
  paths::setHome(linked);
  // The answer keeps the path as the home was given, links included.
  EXPECT_EQ(paths::documents(), linked / "Documents");
  EXPECT_TRUE(fs::is_symlink(real / "Documents")) << "a link inside the home stays";
  EXPECT_TRUE(files::writeAtomically(paths::documents() / "userInfo.arch", "ours"));
  EXPECT_EQ(files::read(real / "elsewhere" / "userInfo.arch"), "ours");
  EXPECT_TRUE(files::createPrivateFile(paths::caches() / "store.sqlite"));
  // `resolvedPath` gives the real place, with both links followed, even for a file that does not
  // exist.
  EXPECT_EQ(files::resolvedPath(linked / "Documents" / "x.sqlite"), fs::canonical(real / "elsewhere") / "x.sqlite");
  EXPECT_TRUE(files::remove(paths::documents() / "userInfo.arch"));
  EXPECT_FALSE(fs::exists(real / "elsewhere" / "userInfo.arch"));
}

// Every file call of the home starts from the home as resolved once a process: a home deep down
// (resolved a call a component of its path) costs a write, a read, an append and a removal not
// one call more than a home near the root.
TEST_F(PathsTest, AFileCallOfTheHomeCostsTheSameCallsHoweverDeepTheHomeLies) {
  // Counts the system calls of one round of opening, appending, reading back, replacing and
  // removing. The write before the counting makes the folders and has the home resolved, so that
  // work done once is not charged to the round.
  const auto calls = [](const fs::path& home) {
    paths::setHome(home);
    const fs::path file = paths::caches() / "Entries" / "entry";
    EXPECT_TRUE(files::writeAtomically(file, "first", files::kPrivateFile, files::Outlasts::Process));
    return testing_support::systemCallsOf([&] {
      const int fd = files::openInHome(file, true);
      // The steps run in the order written and stop at the first that fails. A failed round
      // throws, since its count would say nothing about cost.
      if (fd < 0 || !files::writeAll(fd, "-appended") || ::close(fd) != 0 || files::read(file) != "first-appended" ||
          !files::writeAtomically(file, "bytes", files::kPrivateFile, files::Outlasts::Process) ||
          !files::removeFileInHome(file))
        throw std::runtime_error("a file call failed");
    });
  };
  const auto near = calls(sandbox.home() / "home");
  const auto deep = calls(sandbox.home() / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "h" / "i" / "j" / "home");
  ASSERT_TRUE(near && deep) << "the calls could not be traced";
  EXPECT_EQ(*deep, *near) << "near the root " << *near << " system calls, twelve folders deeper " << *deep;
}

TEST_F(PathsTest, CopyFilesAndFolders) {
  auto src = sandbox.home() / "src";
  ASSERT_TRUE(files::writeAtomically(src / "secret.key", "owner only", fs::perms::owner_read | fs::perms::owner_write));
  ASSERT_TRUE(files::writeAtomically(src / "sub" / "page.plist", "<plist/>"));

  // "copies" does not exist yet, so the copy has to make the folder on its way.
  ASSERT_TRUE(files::copy(src / "secret.key", sandbox.home() / "copies" / "secret.key"));
  EXPECT_EQ(files::read(sandbox.home() / "copies" / "secret.key"), "owner only");
  EXPECT_EQ(mode(sandbox.home() / "copies" / "secret.key"), 0600u) << "a copy is no more open than its source";

  ASSERT_TRUE(files::writeAtomically(sandbox.home() / "copies" / "existing", "old"));
  ASSERT_TRUE(files::copy(src / "sub" / "page.plist", sandbox.home() / "copies" / "existing"));
  EXPECT_EQ(files::read(sandbox.home() / "copies" / "existing"), "<plist/>");

  auto tree = sandbox.home() / "a" / "b" / "tree";
  // A folder is copied with all it holds, and "a" and "b" are made above it. Equal sizes, 10 + 8 =
  // 18 bytes on either side, show that no file was left out or cut short.
  ASSERT_TRUE(files::copy(src, tree));
  EXPECT_EQ(files::read(tree / "sub" / "page.plist"), "<plist/>");
  EXPECT_EQ(files::folderSize(tree), files::folderSize(src));

  EXPECT_FALSE(files::copy(src / "missing", sandbox.home() / "nothing"));
  // A copy that fails must not leave an empty file or folder at its target.
  EXPECT_FALSE(files::exists(sandbox.home() / "nothing"));
}

TEST_F(PathsTest, RemoveFilesAndWholeFolders) {
  auto root = sandbox.home() / "gone";
  ASSERT_TRUE(files::writeAtomically(root / "one", "1"));
  ASSERT_TRUE(files::writeAtomically(root / "deep" / "er" / "two", "2"));
  EXPECT_TRUE(files::remove(root / "one"));
  EXPECT_FALSE(files::exists(root / "one"));
  EXPECT_TRUE(files::exists(root / "deep" / "er" / "two"));
  // The folder still holds "deep/er/two", so removing it means going down the tree; a call that
  // takes only empty folders would fail here.
  EXPECT_TRUE(files::remove(root));
  EXPECT_FALSE(files::exists(root));
  EXPECT_TRUE(files::remove(root)) << "nothing there is what was asked";
}

}  // namespace

namespace {

// A rename in the home moves the name, never what a link leads to, never a folder, never through
// a folder that leads out, and over what stands at the new name only when asked.
TEST_F(PathsTest, ARenameInTheHomeMovesOnlyTheNameAndReplacesOnlyWhenAsked) {
  const fs::path home = sandbox.home();
  const fs::path root = home / "Documents";
  const fs::path outside = home.parent_path() / (home.filename().string() + "-outside");
  fs::create_directories(root / "folder");
  fs::create_directories(outside);
  ASSERT_TRUE(files::writeAtomically(outside / "victim.txt", "not the doctor's"));
  fs::create_symlink(outside, home / "outFolder");
  struct Case {
    const char* name;
    std::function<fs::path()> arrange;  // the path renamed to "new.txt" beside it
    bool replace;
    int error;  // 0: renamed; else the errno it fails with (-1: any)
    const char* after;  // what "new.txt" reads then (the link's target for a link)
  };
  // EISDIR stands for a folder on either side: as the thing renamed, and as what already has the
  // new name, which is refused even when replacing is asked for.
  const std::vector<Case> cases = {
      {"a file where nothing stands",
       [&] {
         files::writeAtomically(root / "draft.txt", "draft");
         return root / "draft.txt";
       },
       false, 0, "draft"},
      {"a file over another, asked",
       [&] {
         files::writeAtomically(root / "draft.txt", "newer");
         files::writeAtomically(root / "new.txt", "older");
         return root / "draft.txt";
       },
       true, 0, "newer"},
      {"a file over another, not asked",
       [&] {
         files::writeAtomically(root / "draft.txt", "newer");
         files::writeAtomically(root / "new.txt", "older");
         return root / "draft.txt";
       },
       false, EEXIST, "older"},
      {"a link, as a link",
       [&] {
         fs::create_symlink(outside / "victim.txt", root / "link.txt");
         return root / "link.txt";
       },
       true, 0, nullptr},
      {"nothing", [&] { return root / "none.txt"; }, true, ENOENT, nullptr},
      {"a folder", [&] { return root / "folder"; }, true, EISDIR, nullptr},
      {"a file over a folder",
       [&] {
         files::writeAtomically(root / "draft.txt", "draft");
         fs::create_directories(root / "new.txt");
         return root / "draft.txt";
       },
       true, EISDIR, nullptr},
      {"through a folder link out of the home", [&] { return home / "outFolder" / "victim.txt"; }, true, -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so the names used before are cleared first. One case leaves
    // "new.txt" as a folder, which `remove_all` takes as readily as a file.
    for (const char* name : {"draft.txt", "new.txt", "link.txt"}) fs::remove_all(root / name);
    const fs::path from = c.arrange();
    // Cleared because arranging the case makes file calls of its own, and a value left by one of
    // them could pass for the rename's.
    errno = 0;
    EXPECT_EQ(files::renameInHome(from, "new.txt", c.replace), c.error == 0);
    if (c.error > 0) {
      EXPECT_EQ(errno, c.error);
    }
    const fs::path to = from.parent_path() / "new.txt";
    if (c.error == 0) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(from))) << "the old name is gone";
    }
    if (c.error == 0 && c.after) {
      EXPECT_EQ(files::read(to), c.after);
    }
    // Only the link case succeeds with no text to compare. Its contents lie outside the home, so
    // it is judged by what stands at the new name and not by reading it.
    if (c.error == 0 && !c.after) {
      EXPECT_TRUE(fs::is_symlink(to)) << "a link moves as a link";
    }
    // A refusal has to leave both names as they were: "older" stays at the target and "newer" at
    // the source.
    if (c.error == EEXIST) {
      EXPECT_EQ(files::read(to), c.after) << "what stood there stays";
      EXPECT_EQ(files::read(from), "newer");
    }
  }
  EXPECT_EQ(files::read(outside / "victim.txt"), "not the doctor's");
  EXPECT_TRUE(fs::exists(outside / "victim.txt")) << "nothing leaves a folder out of the home";
  EXPECT_FALSE(files::renameInHome(root / "folder", "a/b", true)) << "a name, not a path";
  fs::remove_all(outside);
}

}  // namespace
