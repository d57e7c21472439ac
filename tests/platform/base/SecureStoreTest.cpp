/*
 * Runs SecureStore against real files: a key and a store.json in a SecureStore folder under the
 * sandbox home. The usual path is to write through one instance, change the files, modes, links or
 * free space behind its back, then read through a new instance, which has to start from what lies
 * on disk. Results are judged by returned secrets, the secretsLost flag, file modes, captured
 * stderr and notifications. Home path, log level and the full-storage switch outlive a single
 * statement or instance, so tests that change them also put them back.
 */
#include "base/SecureStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "support/OutsideFolder.h"
#include "support/Sandbox.h"

using base::SecureStore;
namespace fs = std::filesystem;

namespace {

struct SecureStoreTest : ::testing::Test {
  testing_support::Sandbox sandbox;

  // Some tests raise the log level to Debug. Resetting it here rather than at the end of a test
  // body also covers a body that a failed ASSERT leaves early.
  ~SecureStoreTest() override { base::setLogLevel(base::LogLevel::Warning); }

  // Worked out anew at each call, so the three paths follow base::paths::setHome when a test moves
  // the home midway.
  static fs::path folder() { return base::paths::library() / "SecureStore"; }
  static fs::path keyFile() { return folder() / "key"; }
  static fs::path storeFile() { return folder() / "store.json"; }

  // Masks off the file type and keeps the permission, setuid, setgid and sticky bits: a regular
  // file's 0100600 becomes 0600. A failed stat gives 0, which matches none of the modes expected
  // here, so a missing file fails the comparison. Links are followed; where that matters the tests
  // call lstat themselves.
  static unsigned mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
  }

  // Every file under the sandbox home whose bytes contain `needle`.
  std::vector<fs::path> filesHolding(const std::string& needle) const {
    std::vector<fs::path> found;
    // Walks the whole home rather than the store's folder, so a secret spilled into a temporary or
    // stray file elsewhere under it is found too.
    for (const auto& entry : fs::recursive_directory_iterator(sandbox.home())) {
      if (!entry.is_regular_file()) continue;
      // The file is searched as one block of bytes, so a needle cannot be missed by falling across
      // a line or buffer boundary. A file that cannot be read is passed over.
      auto bytes = base::files::read(entry.path());
      if (bytes && bytes->find(needle) != std::string::npos) found.push_back(entry.path());
    }
    return found;
  }
};

TEST_F(SecureStoreTest, SetGetOverwriteRemove) {
  auto& store = SecureStore::shared();
  // The explicit length of 6 keeps the bytes after the embedded NUL; built from the literal alone
  // the string would end at "pa". The last byte, 0xff, is not valid UTF-8, so the value cannot be
  // treated as text on its way through the store.
  const std::string binary("pa\0ss\xff", 6);
  EXPECT_FALSE(store.get("password"));
  EXPECT_TRUE(store.set("password", "first-Secret1"));
  EXPECT_TRUE(store.set("im.password", "密码😀"));
  EXPECT_TRUE(store.set("binary", binary));
  EXPECT_TRUE(store.set("empty", ""));
  EXPECT_EQ(store.get("password"), "first-Secret1");
  EXPECT_EQ(store.get("im.password"), "密码😀");
  EXPECT_EQ(store.get("binary"), binary);
  EXPECT_EQ(store.get("empty"), "") << "an empty secret is still a stored one";

  EXPECT_TRUE(store.set("password", "second-Secret2"));
  EXPECT_EQ(store.get("password"), "second-Secret2");
  EXPECT_TRUE(store.remove("password"));
  EXPECT_FALSE(store.get("password"));
  EXPECT_TRUE(store.remove("password")) << "removing what is not there leaves nothing there";
  EXPECT_EQ(store.get("im.password"), "密码😀");
  // The value is not empty here, so it is the empty name that gets refused; an empty value under a
  // real name was accepted above.
  EXPECT_FALSE(store.set("", "x"));
}

TEST_F(SecureStoreTest, ANewInstanceReadsWhatAnotherWrote) {
  ASSERT_TRUE(SecureStore::shared().set("password", "kept-across-launches"));
  ASSERT_TRUE(SecureStore::shared().set("im.password", "im-secret"));
  {
    // A separate instance beside the shared one: it can know the secrets only by reading the
    // files, and its removal must reach them for the third instance to miss im.password.
    SecureStore later;
    EXPECT_EQ(later.get("password"), "kept-across-launches");
    EXPECT_TRUE(later.remove("im.password"));
  }
  SecureStore third;
  EXPECT_EQ(third.get("password"), "kept-across-launches");
  EXPECT_FALSE(third.get("im.password"));
}

TEST_F(SecureStoreTest, NoSecretInClearTextInAnyFileOrLog) {
  const std::vector<std::string> secrets = {"Hunter2-password", "13800138000pw", "密码-秘密-口令"};
  // Debug lets the most talkative messages through, and capturing starts before the first access
  // to the store, so loading and key creation are searched as well.
  base::setLogLevel(base::LogLevel::Debug);
  testing::internal::CaptureStderr();
  auto& store = SecureStore::shared();
  for (std::size_t i = 0; i < secrets.size(); ++i) ASSERT_TRUE(store.set("secret" + std::to_string(i), secrets[i]));
  // The new value begins with the old one, so the search for secrets[0] below catches a leak of
  // either.
  ASSERT_TRUE(store.set("secret0", secrets[0] + "-again"));
  SecureStore later;
  EXPECT_EQ(later.get("secret1"), secrets[1]);
  std::string log = testing::internal::GetCapturedStderr();

  // Without a store file on disk the search below would find nothing and pass without proving
  // anything.
  ASSERT_TRUE(base::files::exists(storeFile()));
  for (const auto& secret : secrets) {
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(filesHolding(secret).empty()) << secret << " found in " << filesHolding(secret).front();
    EXPECT_EQ(log.find(secret), std::string::npos) << log;
  }
}

TEST_F(SecureStoreTest, KeyAndStoreAreOwnerOnlyWhateverTheUmask) {
  // With a umask of 0 the system strips nothing from the mode a file is created with, so the 0600
  // and 0700 expected below have to come from the store itself.
  mode_t old = ::umask(0);
  // The result is held in a variable and asserted after the umask is restored; an ASSERT here
  // could return and leave the whole process with a umask of 0.
  bool stored = SecureStore::shared().set("password", "owner-only");
  ::umask(old);
  ASSERT_TRUE(stored);
  EXPECT_EQ(mode(keyFile()), 0600u);
  EXPECT_EQ(mode(storeFile()), 0600u);
  EXPECT_EQ(mode(folder()), 0700u);
  EXPECT_EQ(base::files::size(keyFile()), 32u) << "a 256-bit key";
}

// A key file open to others is closed to them; one its owner made read-only stays so, and is
// not reported as open.
TEST_F(SecureStoreTest, AKeyOpenToOthersIsClosedToThemAndAReadOnlyOneStays) {
  ASSERT_TRUE(SecureStore::shared().set("password", "kept"));
  struct Case {
    unsigned found;
    unsigned kept;
    bool reported;  // the first report of the file only: it is logged once
  };
  // The kept mode is the owner's part of the found one: 0644 & 0700 is 0600, and 0440 & 0700 is
  // 0400. The order matters: 0644 is the first open mode met and uses up the one report for this
  // file, so 0440 after it is tightened silently.
  for (const auto& c : {Case{0400, 0400, false}, Case{0600, 0600, false}, Case{0644, 0600, true}, Case{0440, 0400, false}}) {
    SCOPED_TRACE(c.found);
    ASSERT_EQ(::chmod(keyFile().c_str(), c.found), 0);
    base::setLogLevel(base::LogLevel::Debug);
    testing::internal::CaptureStderr();
    // A new instance per round, so the key file is opened and its mode looked at again instead of
    // a key already in memory being used.
    SecureStore later;
    EXPECT_EQ(later.get("password"), "kept");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mode(keyFile()), c.kept);
    EXPECT_EQ(log.find("open to others") != std::string::npos, c.reported) << log;
  }
}

TEST_F(SecureStoreTest, EachWriteUsesAFreshNonce) {
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("password", "same-secret"));
  auto first = base::files::read(storeFile());
  ASSERT_TRUE(store.set("password", "same-secret"));
  EXPECT_EQ(base::files::read(storeFile()), first) << "a secret kept as it stands is not written again";
  // Another secret's write seals the store anew, the same secret among it.
  ASSERT_TRUE(store.set("other", "x"));
  // Removing the other secret brings the store back to the same single name and value as in
  // `first`, so a difference in bytes cannot come from different contents.
  ASSERT_TRUE(store.remove("other"));
  auto second = base::files::read(storeFile());
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second) << "the same secret written twice must not give the same bytes";
}

TEST_F(SecureStoreTest, DamagedStoreReadsAsEmptyAndTheNextWriteReplacesIt) {
  using Damage = std::function<void()>;
  // Turns an edit of the file's bytes into a damage step. The path is worked out when the step
  // runs, not when the table is built, because each case has a home of its own. The edit is
  // captured by value since the parameter is gone by then.
  auto editStore = [](const std::function<void(std::string&)>& edit) {
    return [edit] {
      auto bytes = base::files::read(storeFile());
      ASSERT_TRUE(bytes);
      edit(*bytes);
      ASSERT_TRUE(base::files::writeAtomically(storeFile(), *bytes, fs::perms::owner_read | fs::perms::owner_write));
    };
  };
  // The searched text is 10 characters long, so offset 12 is the third character of the sealed
  // value. A '0' becomes '1' and anything else becomes '0', so the character changes whatever it
  // was while the JSON stays well formed.
  auto flipSealedDigit = [](std::string& bytes) {
    auto at = bytes.find("\"sealed\":\"");
    ASSERT_NE(at, std::string::npos);
    char& c = bytes[at + 12];
    c = c == '0' ? '1' : '0';
  };
  // Both sealed values stay intact and merely trade names. The store must still refuse them, so a
  // sealed value has to be tied to the name it was kept under.
  auto swapEntries = [](std::string& bytes) {
    base::Value doc = base::parseJson(bytes);
    std::swap(doc["entries"]["password"], doc["entries"]["im.password"]);
    bytes = doc.dump();
  };
  struct Case {
    const char* name;
    Damage damage;
  };
  // The first six cases spoil store.json and the last three the key. "another key" has the right
  // 32 bytes, so it can fail only when the store is opened with it, while 16 bytes is already the
  // wrong size. The version edit replaces exactly the 11 characters of "version":1 with its
  // quotes.
  const std::vector<Case> cases = {
      {"a flipped bit", editStore(flipSealedDigit)},
      {"truncated", editStore([](std::string& b) { b.resize(b.size() / 2); })},
      {"garbage", editStore([](std::string& b) { b = std::string("\x00\x01garbage\xff", 10); })},
      {"empty", editStore([](std::string& b) { b.clear(); })},
      {"secrets moved between names", editStore(swapEntries)},
      {"foreign version", editStore([](std::string& b) { b.replace(b.find("\"version\":1"), 11, "\"version\":7"); })},
      {"another key", [] { base::files::writeAtomically(keyFile(), std::string(32, 'k')); }},
      {"truncated key", [] { base::files::writeAtomically(keyFile(), std::string(16, 'k')); }},
      {"missing key", [] { base::files::remove(keyFile()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A home per case gives it a new key and store, so damage and log reports from one case cannot
    // colour the next.
    base::paths::setHome(sandbox.home() / c.name);
    {
      SecureStore writer;
      ASSERT_TRUE(writer.set("password", "before-damage"));
      ASSERT_TRUE(writer.set("im.password", "im-before-damage"));
    }
    c.damage();

    // At Warning level the report must be a warning or graver to show up in the capture.
    base::setLogLevel(base::LogLevel::Warning);
    testing::internal::CaptureStderr();
    SecureStore reader;
    EXPECT_FALSE(reader.get("password"));
    EXPECT_FALSE(reader.get("im.password"));
    EXPECT_TRUE(reader.secretsLost());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(storeFile().string()), std::string::npos) << "logged: " << log;
    // The first and last places of the path in the log being equal means it stands there once,
    // although two reads met the damage.
    EXPECT_EQ(log.find(storeFile().string()), log.rfind(storeFile().string())) << "logged once: " << log;

    EXPECT_TRUE(reader.set("password", "after-damage"));
    EXPECT_FALSE(reader.secretsLost()) << "replaced";
    SecureStore later;
    EXPECT_EQ(later.get("password"), "after-damage");
    // The write that replaces the damaged store starts from nothing: the other secret does not
    // come back with it.
    EXPECT_FALSE(later.get("im.password"));
    EXPECT_EQ(mode(keyFile()), 0600u);
  }
  base::paths::setHome(sandbox.home());
}

// The store's folder or key is not the home's own: the key is never used and nothing outside
// the home changes, neither in mode nor in content, by reading or by writing; the next write
// makes the home's own folder and key, and the secrets kept before are told as lost until then.
TEST_F(SecureStoreTest, AKeyOrFolderNotTheHomesOwnIsNeverUsedNorChanged) {
  const testing_support::OutsideFolder outside(sandbox);
  struct Case {
    const char* name;
    // Tampers with the store of the home, placing what it needs in `elsewhere`.
    std::function<void(const fs::path& elsewhere)> tamper;
    // The link the first write moves aside, beside the store's folder.
    const char* aside = nullptr;
  };
  // The home's own key, moved out and linked back: used, it would open the store.
  auto keyLinkedFrom = [](const fs::path& elsewhere, bool hard) {
    fs::copy_file(keyFile(), elsewhere / "key");
    fs::permissions(elsewhere / "key", fs::perms(0644));
    fs::remove(keyFile());
    if (hard)
      fs::create_hard_link(elsewhere / "key", keyFile());
    else
      fs::create_symlink(elsewhere / "key", keyFile());
  };
  const std::vector<Case> cases = {
      {"the folder a link out",
       [](const fs::path& elsewhere) {
         fs::rename(folder(), elsewhere / "SecureStore");
         fs::permissions(elsewhere / "SecureStore", fs::perms(0755));
         fs::create_directory_symlink(elsewhere / "SecureStore", folder());
       },
       "SecureStore#link"},
      {"the key a link out", [&](const fs::path& elsewhere) { keyLinkedFrom(elsewhere, false); }},
      {"the key a hard link", [&](const fs::path& elsewhere) { keyLinkedFrom(elsewhere, true); }},
      {"the key of the wrong size", [](const fs::path&) { base::files::writeAtomically(keyFile(), std::string(16, 'k')); }},
      {"a key that cannot be read",
       [](const fs::path&) {
         // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
         // the store has to turn the key down without waiting on it.
         fs::remove(keyFile());
         ASSERT_EQ(::mkfifo(keyFile().c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path elsewhere = outside.path / c.name;
    fs::create_directories(elsewhere);
    base::paths::setHome(sandbox.home() / c.name);
    {
      SecureStore writer;
      ASSERT_TRUE(writer.set("password", "before-tampering"));
      ASSERT_FALSE(writer.secretsLost());
    }
    c.tamper(elsewhere);
    // Taken after the tampering, so the moves and modes the case itself made outside are part of
    // the baseline.
    const auto before = outside.snapshot(elsewhere);

    SecureStore reader;
    EXPECT_FALSE(reader.get("password")) << "the key was used";
    EXPECT_TRUE(reader.secretsLost());
    EXPECT_EQ(outside.snapshot(elsewhere), before) << "changed outside the home by a read";

    EXPECT_TRUE(reader.set("password", "after-tampering"));
    EXPECT_FALSE(reader.secretsLost());
    // For the hard link this shows that the new key is a new file: writing into the old one would
    // change the outside copy, which shares its inode.
    EXPECT_EQ(outside.snapshot(elsewhere), before) << "changed outside the home by a write";
    if (c.aside) {
      EXPECT_EQ(fs::read_symlink(folder().parent_path() / c.aside), elsewhere / "SecureStore") << "moved aside";
    }
    // lstat looks at the entry itself; stat would follow a link left in place and report the mode
    // and type of its target.
    struct stat st {};
    ASSERT_EQ(::lstat(folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::lstat(keyFile().c_str(), &st), 0);
    // A hard link is a regular file too, so the link count of 1 is what shows that no other name
    // shares this key.
    EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1u) << "the home's own key";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    SecureStore later;
    EXPECT_EQ(later.get("password"), "after-tampering");
    EXPECT_FALSE(later.secretsLost());
  }
  base::paths::setHome(sandbox.home());
}

TEST_F(SecureStoreTest, FollowsTheSandboxHome) {
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("password", "in-the-first-home"));
  base::paths::setHome(sandbox.home() / "second");
  EXPECT_FALSE(store.get("password")) << "a new home is a new install";
  ASSERT_TRUE(store.set("password", "in-the-second-home"));
  // Going back without a write shows that the second home's secret neither replaced the first nor
  // stayed behind in the shared instance.
  base::paths::setHome(sandbox.home());
  EXPECT_EQ(store.get("password"), "in-the-first-home");
}

// A removal on a full phone, where the store is written where it stands, whose write, cut or flush
// fails there (an I/O error; no room even there, as on a file system that writes every change
// anew): the secret goes with the whole store, and the secrets it kept besides, which no write
// can keep now, are told by name as held for this run; the next write that finds room keeps them.
struct FailedRewrite {
  // The file call made to fail and the errno it fails with; the tests are run over pairs of these.
  base::files::FileCall call;
  int errnum;
};

struct SecureStoreRewriteTest : SecureStoreTest, ::testing::WithParamInterface<FailedRewrite> {
  // Frees the storage even when a failed ASSERT ended the test while it was marked full.
  ~SecureStoreRewriteTest() override { base::storage::setFull(false); }
};

TEST_P(SecureStoreRewriteTest, ASecretRemovedWhenTheRewriteInPlaceFailsTellsWhatTheStoreCouldNotKeep) {
  auto& store = SecureStore::shared();
  ASSERT_TRUE(store.set("session", "session-Secret1"));
  ASSERT_TRUE(store.set("remembered", "remembered-Secret2"));
  std::vector<base::Value> told;
  // The observer reads the store from inside the notification, so remove() must be in a state to
  // serve a nested get() when it posts.
  base::NotificationCenter::defaultCenter().addObserver(
      SecureStore::kDidDropSecretsNotification, [&](const base::Notification& note) {
        told.push_back(note.userInfo);
        EXPECT_EQ(store.get("remembered"), "remembered-Secret2") << "the store is free to read as it is told";
      },
      &store);

  base::storage::setFull(true);
  {
    // Aimed at store.json and limited to this block, so the checks after it run with working file
    // calls, though storage is still full.
    base::files::FailingFileCalls failing({{GetParam().errnum, GetParam().call, "store.json"}});
    EXPECT_TRUE(store.remove("session"));
    // Proves the chosen call was reached and failed; otherwise the case would pass without
    // touching the path it is for.
    EXPECT_GT(failing.failed(), 0u);
  }
  EXPECT_FALSE(store.get("session"));
  // Looks into each entry of the folder, not just store.json, so a leftover copy that still opens
  // to the removed secret is caught.
  for (const auto& entry : fs::directory_iterator(folder()))
    for (const auto& [name, secret] : SecureStore::secretsSealedIn(entry.path()))
      EXPECT_NE(name, "session") << entry.path().filename() << " still holds the removed secret";
  ASSERT_EQ(told.size(), 1u) << "the secret kept besides is told when the store cannot keep it";
  EXPECT_EQ(base::member(told[0], "keys"), base::Value::array({"remembered"}));
  // ENOSPC is expected in the EIO cases as well: what is told is the full storage that kept the
  // remaining secret from being written, not the error injected into the rewrite.
  EXPECT_EQ(base::member(told[0], "error"), ENOSPC) << "why its write failed";
  EXPECT_EQ(store.get("remembered"), "remembered-Secret2") << "held for this run";
  EXPECT_FALSE(SecureStore().get("remembered")) << "a later start does not find it";

  base::storage::setFull(false);
  // Setting an unrelated secret is enough: the write carries along what was held in memory, and a
  // new instance then finds it on disk.
  ASSERT_TRUE(store.set("other", "other-Secret3"));
  EXPECT_EQ(SecureStore().get("remembered"), "remembered-Secret2") << "written again with the next write";
  EXPECT_EQ(told.size(), 1u);
}

// Three calls times two errors gives six runs.
INSTANTIATE_TEST_SUITE_P(
    WriteTruncateSync, SecureStoreRewriteTest,
    ::testing::Values(FailedRewrite{base::files::FileCall::Write, EIO}, FailedRewrite{base::files::FileCall::Write, ENOSPC},
                      FailedRewrite{base::files::FileCall::Truncate, EIO},
                      FailedRewrite{base::files::FileCall::Truncate, ENOSPC},
                      FailedRewrite{base::files::FileCall::Sync, EIO}, FailedRewrite{base::files::FileCall::Sync, ENOSPC}),
    [](const ::testing::TestParamInfo<FailedRewrite>& info) {
      // The suffix has to be unique and made of letters and digits, so call and error are joined
      // without a separator, such as the call's name followed by Eio.
      return std::string(base::durable::nameOf(info.param.call)) + (info.param.errnum == EIO ? "Eio" : "Enospc");
    });

}  // namespace
