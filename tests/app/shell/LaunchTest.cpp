/*
 * Starts the application inside the shell fixture and checks what the start does: the order of its
 * steps, the values each service is handed, the databases it makes, and what the doctor is told
 * when settings cannot be written or read. State that the start depends on, such as settings, the
 * home folder and stored accounts, is arranged before launch() or relaunch(), and the shared
 * services, the delegate's window and the harness's alerts are looked at afterwards. Order cannot
 * be seen from the end result, so that test looks in from inside the start, through a wrapped
 * transport and a notification observer. File faults last as long as the FailingFileCalls object
 * in scope, so the block around it decides which calls meet them. Alerts are matched by their
 * exact text, so new wording in the application has to be followed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/NotificationCenter.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/SecureStore.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "services/Analytics.h"
#include "services/Feedback.h"
#include "services/Push.h"
#include "services/Share.h"
#include "services/im/Transport.h"
#include "ui/AlertView.h"
#include "ui/Device.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
namespace im = services::im;
using base::Value;

const std::vector<std::string> kDatabaseFiles = {"downloadfile.sqlite", "Article.sqlite", "articledownloadfile.sqlite"};

// One existing file is enough, so its negation says that none has been made yet. Negating
// everyDatabaseFile() instead would still pass with two of the three in place.
bool anyDatabaseFile() {
  for (const auto& name : kDatabaseFiles)
    if (fs::exists(base::paths::documents() / name)) return true;
  return false;
}

// Looks only at whether the files exist; their tables are checked through tablesOf in a test of
// their own.
bool everyDatabaseFile() {
  for (const auto& name : kDatabaseFiles)
    if (!fs::exists(base::paths::documents() / name)) return false;
  return true;
}

// A line to the hub that lets the test look around when the client logs in.
class WatchedTransport : public im::Transport {
 public:
  // The callback is kept as long as the transport, so whatever it captures by reference must
  // outlive every login made through it.
  WatchedTransport(std::shared_ptr<im::Transport> inner, std::function<void(const std::string& appKey)> onLogin)
      : inner_(std::move(inner)), onLogin_(std::move(onLogin)) {}

  // The listener goes to the inner transport directly, so what the hub reports reaches the client
  // without passing through this wrapper.
  void setListener(std::weak_ptr<im::TransportListener> listener) override { inner_->setListener(listener); }
  void login(const std::string& appKey, const std::string& username, const std::string& password,
             const std::string& deviceToken, Done done) override {
    // Runs before the login is handed on, so the callback sees the application as it stands at the
    // moment of the call.
    onLogin_(appKey);
    inner_->login(appKey, username, password, deviceToken, std::move(done));
  }
  void logoff(bool unbind, Done done) override { inner_->logoff(unbind, std::move(done)); }
  void bindDeviceToken(const std::string& token, Done done) override { inner_->bindDeviceToken(token, std::move(done)); }
  void acknowledge(const std::vector<std::string>& messageIds, Done done) override {
    inner_->acknowledge(messageIds, std::move(done));
  }
  void send(const im::MessageRecord& message, Done done) override { inner_->send(message, std::move(done)); }
  void upload(const std::string& localPath, Progress progress,
              std::function<void(std::string, std::optional<im::Error>)> done) override {
    inner_->upload(localPath, std::move(progress), std::move(done));
  }
  void download(const std::string& remotePath, const std::string& localPath, Progress progress, Done done) override {
    inner_->download(remotePath, localPath, std::move(progress), std::move(done));
  }
  void fetchBuddies(std::function<void(std::vector<im::Buddy>, std::optional<im::Error>)> done) override {
    inner_->fetchBuddies(std::move(done));
  }
  void addBuddy(const std::string& username, const std::string& message, Done done) override {
    inner_->addBuddy(username, message, std::move(done));
  }
  void acceptBuddy(const std::string& username, Done done) override { inner_->acceptBuddy(username, std::move(done)); }
  void declineBuddy(const std::string& username, const std::string& reason, Done done) override {
    inner_->declineBuddy(username, reason, std::move(done));
  }
  void removeBuddy(const std::string& username, Done done) override { inner_->removeBuddy(username, std::move(done)); }
  void blockUser(const std::string& username, Done done) override { inner_->blockUser(username, std::move(done)); }
  void fetchGroups(std::function<void(std::vector<im::Group>, std::optional<im::Error>)> done) override {
    inner_->fetchGroups(std::move(done));
  }
  void leaveGroup(const std::string& groupId, Done done) override { inner_->leaveGroup(groupId, std::move(done)); }
  void updatePushOptions(const im::PushOptions& options, const std::vector<std::string>& ignored, Done done) override {
    inner_->updatePushOptions(options, ignored, std::move(done));
  }
  void offerCall(const std::string& callee, const std::string& callId, Done done) override {
    inner_->offerCall(callee, callId, std::move(done));
  }
  void answerCall(const std::string& callId, Done done) override { inner_->answerCall(callId, std::move(done)); }
  void endCall(const std::string& callId, im::CallReason reason, Done done) override {
    inner_->endCall(callId, reason, std::move(done));
  }

 private:
  // Each override ends in a call on this pointer without a check, so it must not be null.
  std::shared_ptr<im::Transport> inner_;
  // Called without a check as well: an empty function would throw std::bad_function_call at the
  // first login.
  std::function<void(const std::string&)> onLogin_;
};

using LaunchTest = ShellTest;

TEST_F(LaunchTest, StepsRunInTheirOrder) {
  // The doctor and the IM account of an earlier session are remembered, so telling the IM
  // service of the launch logs it in at once: the first moment to look at.
  signInDoctor();
  // The sign-in and the auto-login flag go through the fixture's client, which is replaced below.
  // The watched client has to find them remembered, or no login comes during the launch and the
  // first look never happens.
  signInIm("did_10086");
  client->setIsAutoLoginEnabled(true);
  // Counts the callbacks that ran. Expectations inside a callback that is never called cannot
  // fail, so the count is checked after the launch.
  int looks = 0;
  auto watched = im::Client::create(std::make_shared<WatchedTransport>(hub->connect(), [&](const std::string& appKey) {
    ++looks;
    SCOPED_TRACE("when the IM service hears of the launch");
    EXPECT_EQ(appKey, "clinic#doctors") << "the IM service is registered before it is told of the launch";
    auto& app = ui::Application::shared();
    EXPECT_TRUE(app.remoteRegistrationCalls().empty());
    EXPECT_EQ(services::Share::shared()->appKey(), "");
    EXPECT_EQ(services::Feedback::shared()->appKey(), "");
    EXPECT_EQ(services::Analytics::shared()->appVersion(), "");
    EXPECT_FALSE(services::Analytics::shared()->isStarted());
    EXPECT_FALSE(anyDatabaseFile());
    EXPECT_TRUE(app.windows().empty());
    EXPECT_EQ(services::Push::shared()->registeredTypes(), 0);
  }));
  // Must be in place before launch(), as the start speaks to the shared client.
  im::Client::setShared(watched);
  // Differs from the key the next test expects without an override, so seeing it in the login
  // callback shows that the key was read from the settings before the login.
  settings({{"IMAppKey", "clinic#doctors"}});

  // The second moment: the window turns key and visible, still without a screen.
  base::NotificationCenter::defaultCenter().addObserver(ui::Window::kDidBecomeKeyNotification, [&](const base::Notification&) {
    ++looks;
    SCOPED_TRACE("when the window turns key");
    auto& app = ui::Application::shared();
    // The whole list is compared, so the order of the two calls counts too. The 7 is the Badge,
    // Sound and Alert flags combined, as the push checks in the other tests show.
    EXPECT_EQ(app.remoteRegistrationCalls(),
              (std::vector<std::string>{"registerForRemoteNotifications", "registerUserNotificationSettings:7"}));
    EXPECT_FALSE(services::Share::shared()->appKey().empty());
    EXPECT_EQ(services::Share::shared()->toastPosition(), 1000003);
    EXPECT_TRUE(services::Feedback::shared()->voiceInputEnabled());
    EXPECT_TRUE(services::Analytics::shared()->isStarted());
    EXPECT_TRUE(everyDatabaseFile());
    EXPECT_EQ(services::Push::shared()->registeredTypes(), 7);
    EXPECT_TRUE(services::Push::shared()->isSetUp());
    EXPECT_FALSE(app.isStatusBarHidden());
    EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);
    // A failed ASSERT leaves only this callback, not the test; it keeps a null window from being
    // dereferenced below.
    ASSERT_TRUE(delegate->window());
    EXPECT_EQ(app.keyWindow(), delegate->window());
    EXPECT_EQ(app.windows().size(), 1u);
    EXPECT_EQ(delegate->window()->rootViewController(), nullptr) << "the first screen comes after";
    EXPECT_FALSE(base::UserDefaults::standard().boolForKey(kVersion));
    EXPECT_EQ(net::HttpClient::shared().runningCount(), 0u) << "the version check comes last";
  });

  ASSERT_TRUE(launch());
  // One look from the login and one from the window. Any other count means a moment was missed or
  // came twice.
  EXPECT_EQ(looks, 2);
  EXPECT_NE(delegate->window()->rootViewController(), nullptr);
  EXPECT_FALSE(delegate->window()->isHidden());
  // The request may reach the server only after launch() has returned, so the loop is run until
  // exactly one is counted.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kVersionRoute).size() == 1; }));
}

TEST_F(LaunchTest, EachServiceGetsWhatTheSettingsSay) {
  // Stands for a start from a push notice; the push service must end up with this same value,
  // compared whole at the end of the test.
  Value options = {{"remoteNotification", {{"t", 3}}}};
  ASSERT_TRUE(launch(options));
  auto& settings = base::Settings::shared();

  EXPECT_EQ(client->appKey(), "tolm#brevan");
  EXPECT_TRUE(client->apnsCertName().starts_with("apns_")) << client->apnsCertName();

  auto share = services::Share::shared();
  // Share, feedback and analytics are all expected to hold this one key, so the three checks
  // change together.
  EXPECT_EQ(share->appKey(), "b7351e8828484338027a3c5e");
  EXPECT_TRUE(share->sinaRedirectURL().has_value());
  EXPECT_EQ(share->weChat().appId, "wx3e9b0c7f12d45a68");
  EXPECT_EQ(share->weChat().appSecret, "8f4395964d352abd2c3fc22e139dab5b");
  EXPECT_EQ(share->weChat().url, kStoreURL);
  EXPECT_EQ(share->qq().appId, "3846027519");
  EXPECT_EQ(share->qq().appKey, "Tq6DeS3uDc3XtL5o");
  EXPECT_EQ(share->qq().url, kStoreURL);
  EXPECT_EQ(share->hiddenWhenMissing(), (std::vector<std::string>{"qq", "qzone", "wxsession", "wxtimeline"}));
  EXPECT_FALSE(share->toastHidden());
  EXPECT_EQ(share->toastPosition(), 1000003);

  auto feedback = services::Feedback::shared();
  EXPECT_EQ(feedback->appKey(), "b7351e8828484338027a3c5e");
  EXPECT_TRUE(feedback->voiceInputEnabled());

  auto analytics = services::Analytics::shared();
  EXPECT_TRUE(analytics->isStarted());
  EXPECT_EQ(analytics->appKey(), "b7351e8828484338027a3c5e");
  EXPECT_EQ(analytics->reportPolicy(), 0);
  EXPECT_EQ(analytics->channel(), settings.channel());
  // Needed beside the comparison above, which two empty strings would satisfy as well.
  EXPECT_FALSE(analytics->channel().empty());
  EXPECT_EQ(analytics->appVersion(), kVersion);

  auto push = services::Push::shared();
  EXPECT_EQ(push->registeredTypes(), services::Push::Badge | services::Push::Sound | services::Push::Alert);
  EXPECT_TRUE(push->categories().empty());
  EXPECT_TRUE(push->isSetUp());
  EXPECT_EQ(push->launchOptions(), options);
}

TEST_F(LaunchTest, WithoutAChannelAnalyticsStartsWithNone) {
  settings({{"Channel", nullptr}});
  // Confirms the premise: the setting reads as null, so the empty channel below is how the start
  // treats a missing value, not a stored empty string.
  ASSERT_TRUE(base::Settings::shared().value("Channel").is_null());
  ASSERT_TRUE(launch());
  EXPECT_TRUE(services::Analytics::shared()->isStarted());
  EXPECT_EQ(services::Analytics::shared()->channel(), "");
}

TEST_F(LaunchTest, OlderSystemsAskForPushNoticesTheOlderWay) {
  // Set before the launch, because the start chooses its registration call by the system version.
  // Here one call carrying the types replaces the pair expected in the order test.
  ui::Device::current().setSystemVersion("7.1");
  ASSERT_TRUE(launch());
  EXPECT_EQ(ui::Application::shared().remoteRegistrationCalls(),
            (std::vector<std::string>{"registerForRemoteNotificationTypes:7"}));
  EXPECT_EQ(services::Push::shared()->registeredTypes(), 7) << "the push service registers on every system";
}

// Opens the file anew and gathers its table names. A database that does not open gives an empty
// set, so the caller's contains() check fails instead of the helper. Names are compared with their
// case: downloadfile.sqlite must hold downloadFile.
std::set<std::string> tablesOf(const std::string& file) {
  std::set<std::string> tables;
  auto database = db::Database::openAtPath(base::paths::documents() / file);
  if (!database) return tables;
  // sqlite_master is SQLite's own list of what a database holds; the type filter leaves out
  // indexes, views and triggers.
  auto rows = database->query("SELECT name FROM sqlite_master WHERE type = 'table'");
  while (rows.next()) tables.insert(rows.text("name"));
  return tables;
}

TEST_F(LaunchTest, TheThreeDatabasesAndTheirTablesExistAfterLaunch) {
  ASSERT_TRUE(launch());
  EXPECT_TRUE(tablesOf("downloadfile.sqlite").contains("downloadFile"));
  EXPECT_TRUE(tablesOf("Article.sqlite").contains("Article"));
  EXPECT_TRUE(tablesOf("articledownloadfile.sqlite").contains("articledownloadfile"));

  // A later start finds them in place and goes on.
  ASSERT_TRUE(relaunch());
  EXPECT_TRUE(tablesOf("Article.sqlite").contains("Article"));
  EXPECT_NE(delegate->window()->rootViewController(), nullptr);
}

// Settings the storage does not take are told by what their write met: no room (making room
// mends it), a storage that takes no write (it lasts), or a fault that may pass.
TEST_F(LaunchTest, SettingsThatCannotBeSavedAreToldByTheirWritesError) {
  // The launch comes before any fault, so the start's own saves succeed and each alert counted
  // below belongs to its round.
  ASSERT_TRUE(launch());
  auto& defaults = base::UserDefaults::standard();
  // Each row pairs an error and the call that meets it with the exact message expected for it.
  const struct {
    int errnum;
    base::files::FileCall call;
    const char* told;
  } faults[] = {
      {ENOSPC, base::files::FileCall::Write, "手机存储空间已满,设置未能保存,退出应用后可能丢失"},
      {EROFS, base::files::FileCall::Open, "手机存储无法写入,设置无法保存,退出应用后可能丢失"},
      {EIO, base::files::FileCall::Sync, "设置暂时无法保存,退出应用后可能丢失"},
  };
  int round = 0;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.told);
    const auto before = harness->alerts().size();
    {
      // Limited to the settings file by name. The object goes at the end of the block, so the save
      // that closes the round goes through.
      base::files::FailingFileCalls failing({{fault.errnum, fault.call, "doctor-app.plist"}});
      // A new number each round gives synchronize() a real change to save.
      defaults.setInteger(++round, "round");
      EXPECT_FALSE(defaults.synchronize());
    }
    base::RunLoop::main().runPending();
    const auto alerts = harness->alerts();
    // Compared with the count taken before the fault, so exactly one alert may be added. Being an
    // ASSERT, it also guards the back() calls that follow.
    ASSERT_EQ(alerts.size(), before + 1);
    EXPECT_EQ(alerts.back()->message(), fault.told);
    ASSERT_TRUE(harness->pressAlertButton(alerts.back()->buttonTitleAtIndex(0)));
    // This successful save also readies the next round: a failure is told again only after a save
    // has succeeded, so without it the second fault would add no alert.
    EXPECT_TRUE(defaults.synchronize()) << "the change goes out with the next save";
  }
}

// Settings that cannot be written (a folder in the way of their file, as a read-only home
// would) hold for the run: the doctor is told once, when they stop being saved, not at every
// save, and again only after a save succeeded.
TEST_F(LaunchTest, SettingsThatCannotBeSavedAreToldOnce) {
  ASSERT_TRUE(launch());
  auto& defaults = base::UserDefaults::standard();
  // Counts the alerts with exactly this message; each comparison adds 0 or 1, so other alerts do
  // not disturb the count.
  const auto told = [this] {
    int count = 0;
    for (const auto& alert : harness->alerts()) count += alert->message() == "手机存储无法写入,设置无法保存,退出应用后可能丢失";
    return count;
  };
  struct Step {
    const char* what;
    bool inTheWay;
    int toldSoFar;
  };
  // The third step is what lets the count rise again: the totals run 1, 1, 1, 2. Telling at every
  // failure would give 2 at the second step, and telling once per run would leave 1 at the last.
  const Step steps[] = {{"the first save that fails", true, 1},
                        {"the next one", true, 1},
                        {"a save once the way is free", false, 1},
                        {"a failure after it", true, 2}};
  int round = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    // Clears what the step before left at this path, be it a saved file or the folder in the way,
    // so each step starts from a free path.
    ASSERT_TRUE(base::files::remove(defaults.file()));
    if (step.inTheWay) {
      // A folder at the settings file's own path, itself not empty, so no file can be put in its
      // place.
      ASSERT_TRUE(base::files::createDirectories(defaults.file() / "in-the-way"));
    }
    defaults.setInteger(++round, "round");
    EXPECT_EQ(defaults.synchronize(), !step.inTheWay);
    base::RunLoop::main().runPending();
    EXPECT_EQ(told(), step.toldSoFar);
  }
  ASSERT_TRUE(base::files::remove(defaults.file()));
}

// A first start on a phone whose storage takes no write: the making of each folder fails with
// EROFS, and every save the start and a log-in make then finds its folder missing. Each is told
// by why the folder is missing, a condition that lasts, never in the words of a fault that may
// pass (nor of a full phone), whichever call met the fault first.
TEST_F(LaunchTest, AFirstStartOnAReadOnlyHomeIsToldInLastingWords) {
  using base::files::FileCall;
  base::paths::setHome(sandbox.home() / "read-only");
  // Only the home itself is made, before the faults begin. The folders under it are left for the
  // start to make, which is where it meets EROFS.
  fs::create_directories(base::paths::homeLocation());
  std::vector<std::string> told;
  // Gathers all that has been told so far. Closing one alert may bring up another, so the list is
  // fetched again after each press until none stands. A brief message may be gathered twice over
  // two calls, which does no harm, as the list is only searched.
  const auto look = [&] {
    base::RunLoop::main().runPending();
    for (auto standing = harness->alerts(); !standing.empty(); standing = harness->alerts()) {
      told.push_back(standing.front()->message());
      ASSERT_TRUE(harness->pressAlertButton(standing.front()->buttonTitleAtIndex(0)));
      base::RunLoop::main().runPending();
    }
    for (const auto& brief : harness->briefMessages()) told.push_back(brief);
  };
  {
    // No file is named here, unlike in the tests above, so the faults are not confined to the
    // settings: the doctor's log-in data must meet them too.
    base::files::FailingFileCalls readOnly({{EROFS, FileCall::MakeFolder},
                                            {EROFS, FileCall::Open},
                                            {EROFS, FileCall::Rename},
                                            {EROFS, FileCall::Remove}});
    ASSERT_TRUE(launch());
    finishVersionCheck();
    look();
    // Made while the faults still hold, as is the settings save after it; the second look then
    // gathers what both have told.
    EXPECT_FALSE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}}));
    base::UserDefaults::standard().setInteger(1, "round");
    EXPECT_FALSE(base::UserDefaults::standard().synchronize());
    look();
  }
  // Both lasting messages must have been told. Without these two checks the loop below would pass
  // on an empty list.
  EXPECT_TRUE(std::find(told.begin(), told.end(), "手机存储无法写入,设置无法保存,退出应用后可能丢失") != told.end());
  EXPECT_TRUE(std::find(told.begin(), told.end(), "手机存储无法写入,登录信息无法保存,退出应用后需重新登录") != told.end());
  for (const auto& text : told) {
    SCOPED_TRACE(text);
    // The two fragments are those that mark the EIO and ENOSPC messages in the test of write
    // errors, so either one gives away the wrong kind of message.
    EXPECT_EQ(text.find("暂时"), std::string::npos) << "told as a fault that may pass";
    EXPECT_EQ(text.find("已满"), std::string::npos) << "told as a full phone";
  }
}

// A settings file that does not read at start (another program's, cut short, beyond what the
// reader takes) is never written over: the start moves it aside whole, starts as a first start
// does, and tells the doctor once, in words that name the settings.
TEST_F(LaunchTest, SettingsThatDoNotReadAreSetAsideAndToldOnce) {
  // The second file is a valid binary property list cut to its first 30 bytes. Its header still
  // looks right, but the format ends in a 32-byte trailer, without which the contents cannot be
  // found.
  const std::pair<const char*, std::string> files[] = {
      {"not a property list", "\x01\x02 definitely not a property list"},
      {"cut short", base::binaryPropertyList(Value::object({{kVersion, true}, {"phone", "13800000000"}}))->substr(0, 30)},
  };
  const auto told = [this] {
    int count = 0;
    for (const auto& alert : harness->alerts()) count += alert->message() == "设置无法读取,已另存原文件并恢复默认设置";
    return count;
  };
  int round = 0;
  for (const auto& [what, contents] : files) {
    SCOPED_TRACE(what);
    // A home of its own, where the settings are read anew.
    base::paths::setHome(sandbox.home() / ("install-" + std::to_string(++round)));
    // Taken after setHome(), since the preferences folder lies under the home then in force.
    const fs::path file = base::paths::preferences() / "doctor-app.plist";
    ASSERT_TRUE(base::files::writeAtomically(file, contents));
    ASSERT_TRUE(relaunch());
    base::RunLoop::main().runPending();
    EXPECT_EQ(told(), 1);
    std::vector<fs::path> aside;
    // Only the start of the name is matched, as the rest may differ from one run to the next.
    // Exactly one such file must exist before aside[0] is read.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      if (entry.path().filename().string().starts_with("doctor-app.plist#unreadable-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(base::files::read(aside[0]), contents) << "moved aside whole";
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(kVersion)) << "the guide's flag of a first start";
    // Writes a fresh file under the settings' usual name. That is the moment the old contents
    // could be lost, so the file set aside is read again, and it leaves the next start a file that
    // reads.
    ASSERT_TRUE(base::UserDefaults::standard().synchronize());
    EXPECT_EQ(base::files::read(aside[0]), contents) << "never written over";

    ASSERT_TRUE(relaunch());
    base::RunLoop::main().runPending();
    // None rather than one: the harness shows only the alerts since the latest relaunch, and this
    // start found readable settings.
    EXPECT_EQ(told(), 0) << "told once";
  }
}

// A read of the settings the device fails with an I/O error may go through when it is made again:
// the start makes it again before it calls the file unreadable, so one such error loses no
// setting and tells nothing. An error that stays is a file that does not read: set aside and told.
TEST_F(LaunchTest, SettingsWhoseReadFailsOnceAreReadWhole) {
  // Each case says how many reads fail and whether the settings still come through. Three failures
  // in a row must be survived, so a fourth read has to be made; UINT_MAX stands for a fault that
  // never passes.
  const struct {
    const char* what;
    unsigned times;
    bool read;
  } cases[] = {{"once", 1, true}, {"three times running", 3, true}, {"at every read", UINT_MAX, false}};
  // Sound10086 is the setting to watch. The flag under kVersion could not tell the cases apart,
  // since a first start sets it anyway.
  const std::string contents = *base::binaryPropertyList(Value::object({{kVersion, true}, {"Sound10086", true}}));
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    base::paths::setHome(sandbox.home() / ("install-" + std::to_string(++round)));
    const fs::path file = base::paths::preferences() / "doctor-app.plist";
    ASSERT_TRUE(base::files::writeAtomically(file, contents));
    {
      base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Read, "doctor-app.plist", 0, c.times}});
      ASSERT_TRUE(relaunch());
      base::RunLoop::main().runPending();
      // Shows that the fault was really met. If the start read its settings under another name,
      // the first two cases would pass without testing anything.
      EXPECT_GT(failing.failed(), 0u) << "the start read its settings";
    }
    bool toldUnreadable = false;
    for (const auto& alert : harness->alerts()) toldUnreadable |= alert->message() == "设置无法读取,已另存原文件并恢复默认设置";
    EXPECT_EQ(toldUnreadable, !c.read);
    // After a start with default settings the key is absent and reads as false, so the value shows
    // whether the file's contents were taken.
    EXPECT_EQ(base::UserDefaults::standard().boolForKey("Sound10086"), c.read) << "the doctor's setting";
    int asides = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      asides += entry.path().filename().string().starts_with("doctor-app.plist#unreadable-");
    // A file that was read in the end must stay where it is; only the lasting error may leave one
    // set aside.
    EXPECT_EQ(asides, c.read ? 0 : 1);
  }
}

}  // namespace
}  // namespace shell_test
