/*
 * Starts the application with the umask at 0, logs a doctor in, opens the fourth tab, and then
 * walks the home directory to check the permission bits of what was written. With no umask to take
 * bits away, a mode of 0700 or 0600 has to come from the code that creates the entry. The home is
 * switched before the launch, and background work is drained before the walk, so the tree holds
 * the files of the whole run and is no longer changing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Shell/ZVTabBarController.h"
#include "ShellFixture.h"
#include "Tool/ApiSessionManager.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "services/Analytics.h"
#include "support/FakeApiServer.h"
#include "ui/Image.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using testing_support::FakeReply;

// Sets the process's umask for a scope.
class UmaskScope {
 public:
  // umask() returns the mask it replaces, which the destructor puts back. The setting belongs to
  // the whole process, so files created on other threads during the scope are affected too.
  explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
  ~UmaskScope() { ::umask(old_); }

 private:
  mode_t old_;
};

// lstat looks at a symbolic link itself, not at its target. The mask 07777 keeps the set-id and
// sticky bits, so a folder with mode 02700 does not pass as 0700. A failed call gives 0, which
// equals neither expected mode.
unsigned modeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

using FileModesTest = ShellTest;

// Under the most open umask, a doctor logs in and looks at "我的": every folder of the home
// the application made is its owner's only, and so is every file it wrote (records, user
// defaults, secrets, databases and their journals, caches, the IM store).
TEST_F(FileModesTest, EverythingTheApplicationWritesIsTheOwnersOnlyUnderAnOpenUmask) {
  UmaskScope open(0);
  // Two levels below the sandbox's home, so that the mode of the parent folder can be checked as
  // well.
  const fs::path home = sandbox.home() / "fresh" / "doctor-app";
  base::paths::setHome(home);
  markGuideSeen();
  ASSERT_FALSE(hub->createAccount("im_10086", "pw-im_10086"));
  const std::string photo = ui::Image::withPixels(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 120))->pngData();
  server.on("photo/avatar.png", FakeReply::text(photo, "image/png"));
  server.on("club/doctorApp.interface.php?command=login",
            FakeReply::json({{"code", 0},
                             {"data",
                              {{"pid", "10086"}, {"isjob", "1"}, {"isdoctor", 1}, {"realname", "李医生"},
                               {"photo", server.url("photo/avatar.png")}, {"huanxin_username", "im_10086"},
                               {"huanxin_password", "pw-im_10086"}}}}));
  server.on("index.interface.php?a=chat&m=groupInit", FakeReply::json({{"code", 0}}));

  ASSERT_TRUE(launch());
  ASSERT_TRUE(harness->fillField(0, "13800000000")) << harness->lastError();
  ASSERT_TRUE(harness->fillField(1, "demo1234")) << harness->lastError();
  ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil(
      [&] { return std::dynamic_pointer_cast<ZVTabBarController>(delegate->window()->rootViewController()) != nullptr; }));
  ASSERT_TRUE(harness->selectTab(3)) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo("photo/avatar.png").empty(); }));
  // A request or an encoding still running could write a file during or after the walk, so both
  // counts must reach zero first.
  ASSERT_TRUE(harness->runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
  base::RunLoop::main().runPending();
  services::Analytics::shared()->event("mine");
  base::UserDefaults::standard().synchronize();

  std::vector<std::string> files;
  EXPECT_EQ(modeOf(home.parent_path()), 0700u);
  EXPECT_EQ(modeOf(home), 0700u);
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    const auto relative = fs::relative(entry.path(), home).string();
    if (entry.is_directory()) {
      EXPECT_EQ(modeOf(entry.path()), 0700u) << relative;
    } else {
      files.push_back(relative);
      EXPECT_EQ(modeOf(entry.path()), 0600u) << relative;
    }
  }
  // The walk saw what it is about.
  auto has = [&](const std::string& part) {
    // A part of the path is enough: "Library/Caches/" is met by any file below that folder. Only
    // files are listed, so an empty folder does not count.
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
  };
  for (const char* expected : {"Documents/userInfo.arch", "Documents/logout.arch", "Documents/Article.sqlite",
                               "Library/Preferences/", "Library/Caches/", "im_10086"})
    EXPECT_TRUE(has(expected)) << expected << " among " << testing::PrintToString(files);
}

}  // namespace
}  // namespace shell_test
