#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "Account/LogoutInfo.h"
#include "RelaunchFixture.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "net/HttpClient.h"
#include "support/DemoKey.h"
#include "support/FakeApiServer.h"
#include "support/OutsideFolder.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The doctor's records on disk go bad between two runs of the application: the next run
// must still let a doctor log in, whatever the IM client remembered from the last one.
class LostRecordsTest : public RelaunchTest {
 protected:
  // The run lands on the log-in screen, which says, alone, that the log-in could not be read.
  void expectLoginSaysUnreadable() {
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录") && !harness->alerts().empty(); }));
    base::RunLoop::main().runPending();
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->title(), "提示");
    EXPECT_EQ(harness->alerts()[0]->message(), "登录信息无法读取,请重新输入密码登录");
    EXPECT_FALSE(shellIsRoot());
  }
};

// The doctor's record goes bad between two runs, or another program writes it in a form this
// reader refuses: the next run lands on the log-in screen, which says why, as for a password
// that cannot be read, and a doctor logs in again, whatever the IM client remembered from the
// last run.
TEST_F(LostRecordsTest, ADoctorLogsInAgainAfterHisRecordsWereLost) {
  const std::filesystem::path record = base::paths::documents() / "userInfo.arch";
  const auto notAnArchive = [&] { ASSERT_TRUE(base::files::writeAtomically(record, "not an archive")); };
  struct Case {
    const char* what;
    std::function<void()> damage;
    // Who logs in on the next run: the same doctor or another one on this phone.
    std::string pid, phone;
  } cases[] = {
      {"not an archive", notAnArchive, "10086", "13800000000"},
      {"not an archive, and another doctor logs in", notAnArchive, "10010", "13900000000"},
      {"XML with a lone surrogate in the name",
       [&] {
         const auto tree = base::readPropertyList(record);
         ASSERT_TRUE(tree);
         ASSERT_TRUE(base::writePropertyList(*tree, record));
         auto text = base::files::read(record);
         ASSERT_TRUE(text);
         const std::string name = "李医生";
         const auto at = text->find(name);
         ASSERT_NE(at, std::string::npos) << *text;
         text->replace(at, name.size(), "李&#xD800;医生");
         ASSERT_TRUE(base::files::writeAtomically(record, *text));
       },
       "10086", "13800000000"},
      {"cut short",
       [&] {
         const auto bytes = base::files::read(record);
         ASSERT_TRUE(bytes);
         ASSERT_TRUE(base::files::writeAtomically(record, bytes->substr(0, bytes->size() / 2)));
       },
       "10086", "13800000000"},
      {"empty", [&] { ASSERT_TRUE(base::files::writeAtomically(record, "")); }, "10086", "13800000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    answerLogin(doctor("10086", "13800000000"));
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    ASSERT_TRUE(shellIsRoot());
    ASSERT_TRUE(client->isLoggedIn());

    ASSERT_NO_FATAL_FAILURE(c.damage());
    answerLogin(doctor(c.pid, c.phone));
    startAgain();
    ASSERT_NO_FATAL_FAILURE(expectLoginSaysUnreadable());

    ASSERT_NO_FATAL_FAILURE(logIn(c.phone));
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_TRUE(shellIsRoot());
    EXPECT_EQ(client->loginUsername(), "im_" + c.pid);
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, c.pid);
  }
}

// A read of the doctor's record that the device fails with an I/O error is made again before the
// record is called unreadable: one such error at the next start leaves him signed in, told
// nothing; an error that stays is a record that does not read.
TEST_F(LostRecordsTest, ARecordWhoseReadFailsOnceLeavesTheDoctorSignedIn) {
  answerLogin(doctor("10086", "13800000000"));
  startAgain();
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  ASSERT_TRUE(shellIsRoot());
  const std::filesystem::path record = base::paths::documents() / "userInfo.arch";
  const auto bytes = base::files::read(record);
  ASSERT_TRUE(bytes);
  // A new process reads the record afresh: here its file is written again as it stands, which the
  // record's reader of this process takes for a change.
  const auto readAfresh = [&] { ASSERT_TRUE(base::files::writeAtomically(record, *bytes)); };
  const struct {
    const char* what;
    unsigned times;
  } cases[] = {{"once", 1}, {"three times running", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    readAfresh();
    {
      base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Read, "userInfo.arch", 0, c.times}});
      startAgain();
      base::RunLoop::main().runPending();
      EXPECT_GT(failing.failed(), 0u) << "the start read the record";
    }
    EXPECT_TRUE(shellIsRoot()) << "still signed in";
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
  }
  readAfresh();
  {
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Read, "userInfo.arch"}});
    startAgain();
    base::RunLoop::main().runPending();
  }
  ASSERT_NO_FATAL_FAILURE(expectLoginSaysUnreadable());
}

// The remembered log-in goes bad between two runs while the doctor is signed in: the record
// still holds the phone and the secure store the password, so the next run logs in again
// silently and stays in the tab shell.
TEST_F(LostRecordsTest, ADamagedRememberedLogInLeavesTheDoctorSignedIn) {
  const std::filesystem::path remembered = base::paths::documents() / "logout.arch";
  const std::filesystem::path outside = sandbox.home().string() + ".outside.arch";
  std::string random(4096, '\0');
  std::mt19937 bytes(88);
  for (char& byte : random) byte = static_cast<char>(bytes());
  struct Case {
    const char* what;
    std::function<void(const std::string& archive)> damage;
  } cases[] = {
      {"cut short",
       [&](const std::string& archive) {
         ASSERT_TRUE(base::files::writeAtomically(remembered, archive.substr(0, archive.size() / 2)));
       }},
      {"random bytes", [&](const std::string&) { ASSERT_TRUE(base::files::writeAtomically(remembered, random)); }},
      {"empty", [&](const std::string&) { ASSERT_TRUE(base::files::writeAtomically(remembered, "")); }},
      {"a list",
       [&](const std::string&) {
         ASSERT_TRUE(base::writePropertyList(Value::array({"13800000000"}), remembered));
       }},
      {"a link out of the home",
       [&](const std::string& archive) {
         ASSERT_TRUE(base::files::writeAtomically(outside, archive));
         std::filesystem::remove(remembered);
         std::filesystem::create_symlink(outside, remembered);
       }},
      {"a folder",
       [&](const std::string&) {
         std::filesystem::remove(remembered);
         std::filesystem::create_directory(remembered);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoctorInfo::removeDoctorInfo();
    std::filesystem::remove_all(remembered);
    answerLogin(doctor("10086", "13800000000"));
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    ASSERT_TRUE(shellIsRoot());
    const auto archive = base::files::read(remembered);
    ASSERT_TRUE(archive);
    ASSERT_NO_FATAL_FAILURE(c.damage(*archive));

    const std::size_t before = server.requestsTo(kLoginRoute).size();
    startAgain();
    // The silent log-in has been answered, or the log-in screen took over.
    ASSERT_TRUE(harness->runUntil([&] {
      const bool answered =
          server.requestsTo(kLoginRoute).size() > before && net::HttpClient::shared().runningCount() == 0;
      return answered || harness->shows("登录");
    }));
    base::RunLoop::main().runPending();
    EXPECT_TRUE(shellIsRoot());
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
    const auto sent = server.requestsTo(kLoginRoute);
    EXPECT_EQ(sent.size(), before + 1);
    if (sent.size() == before) continue;
    EXPECT_EQ(sent.back().param("phone"), "13800000000");
    EXPECT_EQ(testing_support::decryptWithDemoKey(sent.back().param("password")), "demo1234");
  }
  std::filesystem::remove(outside);
}

// Another program tampers with the secure store between two runs: its folder or key is not the
// home's own, or its key gives none. The remembered password cannot be read, so the next run
// lands on the log-in screen, which says why, and sends nothing; nothing outside the home
// changes, and the doctor logs in again as before.
TEST_F(LostRecordsTest, SecretsThatCannotBeReadAreToldOnTheLogInScreen) {
  namespace fs = std::filesystem;
  answerLogin(doctor("10086", "13800000000"));
  startAgain();
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  ASSERT_TRUE(shellIsRoot());
  // As the run leaves it at its end.
  base::UserDefaults::standard().synchronize();
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  // The home's own key moved out and linked back: used, it would open the store.
  auto linkKey = [](const fs::path& store, const fs::path& elsewhere, bool hard) {
    fs::copy_file(store / "key", elsewhere / "key");
    fs::permissions(elsewhere / "key", fs::perms(0644));
    fs::remove(store / "key");
    if (hard)
      fs::create_hard_link(elsewhere / "key", store / "key");
    else
      fs::create_symlink(elsewhere / "key", store / "key");
  };
  struct Case {
    const char* what;
    std::function<void(const fs::path& store, const fs::path& elsewhere)> tamper;
  } cases[] = {
      {"the folder a link out",
       [](const fs::path& store, const fs::path& elsewhere) {
         fs::rename(store, elsewhere / "SecureStore");
         fs::permissions(elsewhere / "SecureStore", fs::perms(0755));
         fs::create_directory_symlink(elsewhere / "SecureStore", store);
       }},
      {"the key a link out", [&](const fs::path& store, const fs::path& elsewhere) { linkKey(store, elsewhere, false); }},
      {"the key a hard link", [&](const fs::path& store, const fs::path& elsewhere) { linkKey(store, elsewhere, true); }},
      {"the key of the wrong size",
       [](const fs::path& store, const fs::path&) {
         ASSERT_TRUE(base::files::writeAtomically(store / "key", std::string(16, 'k')));
       }},
      {"a key that cannot be read",
       [](const fs::path& store, const fs::path&) {
         fs::remove(store / "key");
         ASSERT_EQ(::mkfifo((store / "key").c_str(), 0600), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The installed home as another program left it, started as the application starts.
    const fs::path home = outside.path / c.what / "home";
    const fs::path elsewhere = outside.path / c.what / "elsewhere";
    fs::create_directories(elsewhere);
    fs::copy(installed, home, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ASSERT_NO_FATAL_FAILURE(c.tamper(home / "Library" / "SecureStore", elsewhere));
    const auto before = outside.snapshot(elsewhere);
    base::paths::setHome(home);
    const std::size_t sent = server.requestsTo(kLoginRoute).size();
    startAgain();

    ASSERT_NO_FATAL_FAILURE(expectLoginSaysUnreadable());
    EXPECT_EQ(server.requestsTo(kLoginRoute).size(), sent) << "nothing to log in with";
    EXPECT_EQ(outside.snapshot(elsewhere), before) << "changed outside the home";

    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    EXPECT_TRUE(shellIsRoot());
    EXPECT_TRUE(client->isLoggedIn()) << "the IM password was kept and read back";
    EXPECT_EQ(outside.snapshot(elsewhere), before) << "changed outside the home";
  }
  base::paths::setHome(installed);
}

}  // namespace
}  // namespace shell_test
