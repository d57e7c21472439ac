// The settings of the "我的" tab: the rows and the cache size, the cache clearing (with and
// without the picture folder, a store that cannot be emptied, the documents caches), the
// log-out, the about pages and the version comparison.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "Account/AccountSession.h"
#include "Account/ClinicInfo.h"
#include "Account/LoginViewController.h"
#include "Account/LogoutInfo.h"
#include "Account/ServiceTermsViewController.h"
#include "Mine/AboutMeHtmlViewController.h"
#include "Mine/AboutMeViewController.h"
#include "Mine/CacheClearer.h"
#include "Mine/LogoutTableViewCell.h"
#include "Mine/SettingViewController.h"
#include "Mine/VersionTool.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "net/ImageLoader.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

namespace fs = std::filesystem;

// A picture the store cannot let go of: marked immutable where the file system allows it
// (as the owner of every file, root can still be refused that way), else in a folder
// without write rights.
class StuckPicture {
 public:
  // The file has to exist before the lock is tried, because the flag is set on the file itself and
  // a folder without write rights would refuse the write.
  explicit StuckPicture(const fs::path& folder) : folder_(folder), file_(folder / "stuck") {
    fs::create_directories(folder_);
    base::files::writeAtomically(file_, "picture");
    const int fd = ::open(file_.c_str(), O_RDONLY);
    int flags = 0;
    // The chain stops at the first call that fails, so immutable_ is true only when the flag was
    // really set. The old flags are read first and the new bit is added to them, since the second
    // ioctl writes the whole set back.
    immutable_ = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                 (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (fd >= 0) ::close(fd);
    // Read and execute rights still let the folder be listed and entered, but a name in it cannot
    // be removed without the write right.
    if (!immutable_) fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  // Undoes the lock in the way it was made. Without this the picture would outlast the test, and
  // the second clearing in the test below could not succeed.
  ~StuckPicture() {
    if (immutable_) {
      const int fd = ::open(file_.c_str(), O_RDONLY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Clears this one bit and writes the other flags back as they were read.
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    } else {
      fs::permissions(folder_, fs::perms::owner_all);
    }
  }

 private:
  fs::path folder_;
  fs::path file_;
  // Which of the two locks was used; the destructor chooses its undo by it.
  bool immutable_ = false;
};

class SettingTest : public ProfileFixture {
 protected:
  std::shared_ptr<SettingViewController> settings;

  // Tests start signed in. A test that logs out and goes on has to call signIn again, because
  // logging out removes the stored record.
  SettingTest() { signIn({{"isdoctor", 1}, {"isjob", "1"}, {"approveid", "1"}}); }

  fs::path pictureFolder() const { return net::ImageLoader::shared()->diskFolder(); }
  // The bytes of a small picture of the application's.
  static std::string picture(const char* name = "my_score@2x.png") {
    // A missing resource gives an empty string instead of an error, so tests that compare or serve
    // the bytes first assert that they are not empty.
    return base::files::read(base::Bundle::main().resourcePath() / "images" / name).value_or("");
  }

  // The content is a run of "x" and no real picture: these tests need a file of a known size in
  // the store, never a decoded image.
  void cachePicture(const std::string& name, std::size_t bytes) {
    ASSERT_TRUE(base::files::writeAtomically(pictureFolder() / name, std::string(bytes, 'x')));
  }

  // Builds a new controller at every call, so a test with rounds gets a page that reads the cache
  // size afresh. Half a second then passes on the harness clock.
  void open() {
    settings = AllocDeallocViewController::create<SettingViewController>();
    settings->setTitle("设置");
    push(settings);
    harness.advance(0.5);
  }

  // The cache row is row 0 of section 2. The result is also empty when the cell is absent or of
  // another type, so waiting for a non-empty text covers both the cell and its size.
  std::string cacheRowText() {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
        tableOf(settings)->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 2)));
    return cell ? cell->userIdLabel()->text() : "";
  }

  // A failed assertion here leaves this helper alone; the calling test runs on.
  void tapRow(const std::string& title) { ASSERT_TRUE(harness.tap(title)) << harness.lastError(); }
};

TEST_F(SettingTest, RowsAndTheCacheSize) {
  // 104858 is a tenth of 1048576, rounded up. The sum is 1153434 bytes, and 1153434 / 1048576 is
  // just over 1.1, so the row must read 1.1M. Counted in units of 1000000 it would be 1.15.
  cachePicture("a", 1048576 + 104858);
  open();
  auto table = tableOf(settings);
  ASSERT_EQ(table->numberOfSections(), 5);
  const char* titles[] = {"账号与安全", "消息设置", "清理缓存", "帮助与反馈", "关于"};
  for (int section = 0; section < 5; ++section) {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), titles[section]);
    // The right-hand label belongs to the cache row, section 2; in the other four sections it has
    // to be hidden.
    EXPECT_EQ(cell->userIdLabel()->isHidden(), section != 2) << section;
  }
  // The size is read away from the main thread and shows when it comes.
  ASSERT_TRUE(settle([&] { return !cacheRowText().empty(); }));
  EXPECT_EQ(cacheRowText(), "(1.1M)");
  EXPECT_TRUE(harness.find("退出登录"));
  // The button is centred, with a side margin that depends on the width: 10 + 300 + 10 = 320, 16 +
  // 343 + 16 = 375 and 25 + 364 + 25 = 414.
  EXPECT_EQ(SettingViewController::logoutFrame(320), (ui::Rect{10, 17, 300, 44}));
  EXPECT_EQ(SettingViewController::logoutFrame(375), (ui::Rect{16, 17, 343, 44}));
  EXPECT_EQ(SettingViewController::logoutFrame(414), (ui::Rect{25, 17, 364, 44}));
}

TEST_F(SettingTest, ClearingSucceedsWithAndWithoutTheFolderAndLaterPicturesAreCached) {
  // The second round deletes the picture folder first: having nothing to clear must count as
  // success too, and the size must still read as zero.
  for (bool withFolder : {true, false}) {
    SCOPED_TRACE(withFolder);
    if (withFolder)
      cachePicture("a", 300000);
    else
      ASSERT_TRUE(base::files::remove(pictureFolder()));
    open();
    tapRow("清理缓存");
    // The message is read before the test moves the clock; the row gets a second to show its new
    // size.
    EXPECT_EQ(hudText(), "清除成功");
    harness.advance(1);
    EXPECT_EQ(cacheRowText(), "(0.0M)");
    EXPECT_EQ(net::ImageLoader::shared()->diskSize(), 0u);
    // Back to the root, so that the next round pushes its page onto the same starting stack.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
  // A picture fetched afterwards is stored on disk again.
  const std::string png = picture();
  ASSERT_FALSE(png.empty());
  server.on("pic/after.png", FakeReply::text(png, "image/png"));
  bool loaded = false;
  // The callback writes to a local variable by reference, so the test has to wait for it before
  // the variable goes out of scope.
  net::ImageLoader::shared()->load(server.url("pic/after.png"), [&](const net::Picture&, const auto&) { loaded = true; });
  ASSERT_TRUE(settle([&] { return loaded; }));
  // The store was empty after the last round, so a size above zero can come only from this
  // picture. Clearing must leave the store usable, with or without its folder.
  EXPECT_GT(net::ImageLoader::shared()->diskSize(), 0u);
}

TEST_F(SettingTest, AStoreThatCannotBeEmptiedSaysSoAndKeepsTheSize) {
  cachePicture("a", 1048576);
  open();
  {
    // The lock lasts until the end of this block. It sits in a subfolder of the store, so the
    // clearing has to descend to meet it.
    StuckPicture stuck(pictureFolder() / "kept");
    tapRow("清理缓存");
    EXPECT_EQ(hudText(), "对不起，清理失败");
    harness.advance(1);
    // The stuck file holds 7 bytes, too few to show at one decimal of a megabyte. A row that had
    // dropped to what is left, or to zero, would read 0.0M.
    EXPECT_NE(cacheRowText(), "(0.0M)");
    EXPECT_TRUE(fs::exists(pictureFolder()));
  }
  tapRow("清理缓存");
  EXPECT_EQ(hudText(), "清除成功") << "once it can be emptied";
  harness.advance(1);
}

TEST_F(SettingTest, EveryDocumentsCacheIsRemoved) {
  const auto names = CacheClearer::documentCaches();
  // The list has a fixed order: first, ninth and last names are checked here, and a cache added to
  // it changes this count.
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "consult_1.arch");
  EXPECT_EQ(names[8], "consult_2_1.arch");
  EXPECT_EQ(names.back(), "course.plist");
  // Every listed file is created first, so that its absence later proves a removal.
  for (const auto& name : names) ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / name, "page"));
  // A file next to the caches that is not on the list: clearing goes by name and must not empty
  // the documents folder.
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "userInfo.kept", "x"));
  open();
  tapRow("清理缓存");
  harness.advance(1);
  for (const auto& name : names) EXPECT_FALSE(fs::exists(base::paths::documents() / name)) << name;
  EXPECT_TRUE(fs::exists(base::paths::documents() / "userInfo.kept"));
}

TEST_F(SettingTest, LogOutKeepsTheLastLoginAndShowsTheLoginScreen) {
  // First round: the avatar is already in the image loader. Second round: logging out has to fetch
  // it.
  for (bool cached : {true, false}) {
    SCOPED_TRACE(cached);
    signIn({{"isdoctor", 1}, {"isjob", "1"}, {"approveid", "1"}});
    // The rounds use different addresses and different pictures, so the second cannot be answered
    // from what the first left in the loader, and the kept bytes show which picture was stored.
    const std::string avatar = cached ? "avatar/cached.png" : "avatar/fetched.png";
    const std::string bytes = picture(cached ? "my_score@2x.png" : "my_clinic@2x.png");
    ASSERT_FALSE(bytes.empty());
    PersonalInfo personal;
    personal.photo = server.url(avatar);
    ASSERT_TRUE(personal.savePersonalInfo(personal));
    ClinicInfo clinic;
    ASSERT_TRUE(clinic.saveClinicInfo(clinic));
    LogoutInfo remembered;
    remembered.phone = "13800000000";
    ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
    server.on(avatar, FakeReply::text(bytes, "image/png"));
    if (cached) {
      bool loaded = false;
      net::ImageLoader::shared()->load(server.url(avatar), [&](const net::Picture&, const auto&) { loaded = true; });
      ASSERT_TRUE(settle([&] { return loaded; }));
    }
    // Counted after the loading above, so that the fetch which filled the cache is not blamed on
    // the log-out.
    const std::size_t fetchesBefore = server.requestsTo(avatar).size();
    open();
    tapRow("退出登录");
    // Logging out ends later than the tap, and the removal of the user record is the sign to wait
    // for. The next second leaves time for the change of screen.
    ASSERT_TRUE(settle([&] { return !fs::exists(base::paths::documents() / "userInfo.arch"); }));
    harness.advance(1);
    EXPECT_FALSE(fs::exists(base::paths::documents() / "personalInfo.arch"));
    EXPECT_FALSE(fs::exists(base::paths::documents() / "clinicInfo.arch"));
    // The phone number comes from the record saved above. The icon was not set there, so its bytes
    // must have been added from the avatar during the log-out.
    const LogoutInfo kept = LogoutInfo::logoutInfo();
    EXPECT_EQ(kept.phone, "13800000000");
    EXPECT_EQ(std::string(kept.iconData.begin(), kept.iconData.end()), bytes);
    EXPECT_EQ(server.requestsTo(avatar).size(), fetchesBefore + (cached ? 0 : 1)) << "a cached avatar is not fetched";
    auto root = std::dynamic_pointer_cast<ui::NavigationController>(harness.window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(root->viewControllers().front()));
    // The window has a new root by now, so the old stack is let go before the next round.
    navigation.reset();
  }
}

TEST_F(SettingTest, TheLogoutRowTakesTheSameRoadAndASecondTouchMeanwhileDoesNothing) {
  PersonalInfo personal;
  personal.photo = server.url("avatar/slow.png");
  ASSERT_TRUE(personal.savePersonalInfo(personal));
  server.on("avatar/slow.png", FakeReply::text(picture(), "image/png"));
  int ended = 0;
  auto cell = LogoutTableViewCell::create();
  cell->loginOutAction();
  // The first log-out is still under way, so this call is refused with false. Its callback must
  // not run later either, which the zero count below confirms.
  EXPECT_FALSE(AccountSession::logOut([&] { ++ended; })) << "one log-out at a time";
  ASSERT_TRUE(settle([&] { return !fs::exists(base::paths::documents() / "userInfo.arch"); }));
  harness.advance(1);
  EXPECT_EQ(ended, 0);
  // Once the first has ended a new one is accepted, even though the user record is already gone.
  EXPECT_TRUE(AccountSession::logOut([&] { ++ended; })) << "the next one may start";
  ASSERT_TRUE(settle([&] { return ended == 1; }));
}

TEST_F(SettingTest, AboutShowsTheVersionAndLeadsToTheTermsAndTheIntroduction) {
  sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"CFBundleShortVersionString", "1.10.2"}});
  open();
  tapRow("关于");
  harness.advance(1);
  ASSERT_TRUE(std::dynamic_pointer_cast<AboutMeViewController>(top()));
  EXPECT_EQ(top()->title(), "关于Calyra");
  EXPECT_TRUE(harness.find("版本   1.10.2"));
  tapRow("服务条款");
  harness.advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<ServiceTermsViewController>(top()));
  navigation->popViewControllerAnimated(false);
  harness.advance(1);

  server.on("club/introduce.html", FakeReply::text("<p>介绍</p>", "text/html"));
  tapRow("产品介绍");
  harness.advance(1);
  auto page = std::dynamic_pointer_cast<AboutMeHtmlViewController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(AboutMeHtmlViewController::introductionURL(), server.baseURL() + "club/introduce.html");
  ASSERT_TRUE(waitForRequests("club/introduce.html", 1));
  harness.advance(1);
  // The view with tag 501 is the network-error placeholder, which must be absent after a good
  // reply.
  EXPECT_FALSE(page->view()->viewWithTag(501));
  navigation->popViewControllerAnimated(false);
  harness.advance(1);

  // A server out of reach: the network-error placeholder, without a retry.
  sandbox.setSettings({{"APIBaseURL", "http://127.0.0.1:9/app/1.1/"}});
  tapRow("产品介绍");
  ASSERT_TRUE(settle([&] { return top()->view()->viewWithTag(501) != nullptr; })) << "the network-error placeholder";
  harness.advance(5);
  EXPECT_EQ(server.requestsTo("club/introduce.html").size(), 1u) << "no retry";
}

TEST(VersionToolTest, ComparesNumberByNumber) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Parts are compared as numbers: 10 beats 9 although "10" sorts before "9" as text. A missing
  // part counts as 0, so 1.1 equals 1.1.0; so do letters, which makes 1.a.3 equal 1.0.3, and an
  // empty string, which equals 0.
  const Case cases[] = {
      {"1.10.0", "1.9.0", 1}, {"1.9.0", "1.10.0", -1}, {"1.1.0", "1.1", 0},  {"2", "1.99.99", 1},
      {"1.1.0", "1.1.0", 0},  {"1.a.3", "1.0.3", 0},  {"", "0", 0},          {"1.0.1", "1.0.0", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionTool::compareVersions(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(VersionToolTest, ALookupWithoutResultsHasNoVersion) {
  // Four replies without a version: no results at all, results that are not a list, an empty list,
  // and an entry that lacks the version.
  EXPECT_FALSE(VersionTool::readLookup(base::Value::object()));
  EXPECT_FALSE(VersionTool::readLookup({{"results", "none"}}));
  EXPECT_FALSE(VersionTool::readLookup({{"results", base::Value::array()}}));
  EXPECT_FALSE(VersionTool::readLookup({{"results", {{{"trackViewUrl", "u"}}}}}));
  const auto found = VersionTool::readLookup({{"results", {{{"version", "1.10.0"}, {"trackViewUrl", "http://store/1"}}}}});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first, "1.10.0");
  EXPECT_EQ(found->second, "http://store/1");
}

TEST_F(SettingTest, TheVersionToolAsksTheStoreAsynchronously) {
  sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"CFBundleShortVersionString", "1.9.0"},
                       {"AppStoreLookupURL", server.url("")}, {"AppStoreID", "42"}});
  server.on("lookup", FakeReply::json({{"results", {{{"version", "1.10.0"}, {"trackViewUrl", "http://store/1"}}}}}));
  auto tool = VersionTool::create();
  std::optional<std::string> heard;
  bool answered = false;
  // The answer arrives through this callback some time after the call has returned, so both
  // variables must live until it has run.
  tool->getVersionFromiTunes([&](std::optional<std::string> version) {
    heard = version;
    answered = true;
  });
  EXPECT_FALSE(answered) << "the caller is not held up";
  ASSERT_TRUE(settle([&] { return answered; }));
  EXPECT_EQ(heard, "1.10.0");
  EXPECT_EQ(tool->trackViewUrl(), "http://store/1");
  const auto asked = server.requests();
  ASSERT_FALSE(asked.empty());
  // The lookup is the latest request the server has seen; its id is the AppStoreID set above.
  EXPECT_EQ(asked.back().param("id"), "42");
  EXPECT_EQ(asked.back().param("country"), "cn");
}

}  // namespace
}  // namespace mine_test
