// A session's end on whatever storage the phone has: full, read-only, failing part of the way,
// cut off by a power cut at any step, or a session whose records do not read. Its secrets and records go with it, or the doctor is
// told that the log-out did not complete and the next start (or log-in) completes it before
// anything is sent as him or shown to the next account. A start renews the session by writing
// nothing that did not change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Account/AccountKeys.h"
#include "Account/AccountSession.h"
#include "Account/LogoutInfo.h"
#include "Account/PersonalInfo.h"
#include "Circle/PublishDrafts.h"
#include "Literature/DataBase.h"
#include "RelaunchFixture.h"
#include "base/DurableSteps.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "faults/FaultsOracles.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "support/OutsideFolder.h"
#include "ui/ProgressHUD.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using base::files::FailingFileCalls;
using base::files::FileCall;

// The secrets a session keeps, by their names in the secure store.
const std::vector<std::string> kSessionSecrets = {"pwd", "userInfo.huanxin_password", "services.im.autoLogin.password"};

class SessionEndOnAnyStorageTest : public RelaunchTest {
 protected:
  SessionEndOnAnyStorageTest() {
    server.on("club/doctorApp.interface.php?command=msgList",
              testing_support::FakeReply::json({{"code", 0}, {"data", {{"title", "系统通知"}, {"msgTotal", 0}}}}));
  }
  ~SessionEndOnAnyStorageTest() override { base::storage::setFull(false); }

  // The first log-in, with a profile kept beside his record.
  void firstLogInWithProfile() {
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    PersonalInfo personal;
    personal.realname = "李医生";
    ASSERT_TRUE(personal.savePersonalInfo(personal));
    settle();
  }

  void endProcess() { client->applicationWillTerminate(); }

  void settle() {
    ASSERT_TRUE(harness->runUntil(
        [&] { return net::HttpClient::shared().runningCount() == 0 && !harness->find<ui::ProgressHUD>(); }));
    base::RunLoop::main().runPending();
  }

  // Logs out from the settings' road and waits for its end.
  void logOut() {
    bool ended = false;
    ASSERT_TRUE(AccountSession::logOut([&] { ended = true; }));
    ASSERT_TRUE(harness->runUntil([&] { return ended; }));
    settle();
  }

  std::vector<std::string> told() const {
    std::vector<std::string> out;
    for (const auto& alert : harness->alerts()) out.push_back(alert->message());
    return out;
  }
  bool wasTold(const std::string& text) const {
    const auto all = told();
    return std::find(all.begin(), all.end(), text) != all.end();
  }

  // What of the ended session the home still holds: its secrets in any file of the secure
  // store's folder (temporaries too), opened with its key; its records, what was set aside of
  // them or left half-written; the phone among the settings on disk.
  static std::vector<std::string> sessionLeftovers() {
    std::vector<std::string> out;
    const fs::path store = base::paths::library() / "SecureStore";
    if (fs::is_directory(store))
      for (const auto& entry : fs::directory_iterator(store))
        for (const auto& [name, secret] : base::SecureStore::secretsSealedIn(entry.path()))
          if (std::find(kSessionSecrets.begin(), kSessionSecrets.end(), name) != kSessionSecrets.end())
            out.push_back(entry.path().filename().string() + ": " + name);
    for (const auto& entry : fs::directory_iterator(base::paths::documents())) {
      const std::string name = entry.path().filename().string();
      for (const char* record : {"userInfo.arch", "personalInfo.arch", "clinicInfo.arch"})
        if (name.starts_with(record)) out.push_back(name);
    }
    const auto settings = base::files::read(base::paths::library() / "Preferences" / "doctor-app.plist");
    if (settings && settings->find("13800000000") != std::string::npos) out.push_back("the phone in the settings");
    return out;
  }
};

// A full phone: every write that needs room fails. The log-out still takes the session's
// secrets and records, which need none to go; what needed room (the settings without the
// phone) is told, and the next start with room finishes it; the secrets stay gone at every
// start after.
TEST_F(SessionEndOnAnyStorageTest, ALogOutOnAFullPhoneTakesTheSecretsAndTheNextStartFinishesIt) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  ASSERT_FALSE(sessionLeftovers().empty());
  base::storage::setFull(true);
  ASSERT_NO_FATAL_FAILURE(logOut());
  EXPECT_FALSE(shellIsRoot());
  for (const auto& secret : kSessionSecrets) EXPECT_FALSE(base::SecureStore().get(secret)) << secret;
  EXPECT_TRUE(wasTold("手机存储空间已满,退出登录未能完成,下次打开应用时将继续完成")) << testing::PrintToString(told());
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234") << "the log-in field keeps the last password";

  base::storage::setFull(false);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    endProcess();
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    settle();
    EXPECT_FALSE(shellIsRoot());
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_EQ(sessionLeftovers(), std::vector<std::string>{});
  }
}

// A log-out on a full phone whose rewrite of the secure store where it stands fails, at its write,
// its cut or its flush (an I/O error, or no room even there): the store goes whole with the
// session's secrets, and the remembered password with them, which the phone cannot keep. The
// doctor hears it then, as a write of the log-in that failed: a later process's log-in screen
// lacks it. Each call once, and each error once (the store's own test takes every pair).
struct StoreRewriteFault {
  FileCall call;
  int errnum;
};

class ALogOutWhoseStoreRewriteFails : public SessionEndOnAnyStorageTest,
                                      public testing::WithParamInterface<StoreRewriteFault> {};

TEST_P(ALogOutWhoseStoreRewriteFails, TellsTheRememberedPasswordThePhoneCannotKeep) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  base::storage::setFull(true);
  {
    FailingFileCalls failing({{GetParam().errnum, GetParam().call, "store.json"}});
    ASSERT_NO_FATAL_FAILURE(logOut());
    EXPECT_GT(failing.failed(), 0u);
  }
  EXPECT_FALSE(shellIsRoot());
  for (const auto& secret : kSessionSecrets) EXPECT_FALSE(base::SecureStore().get(secret)) << secret;
  EXPECT_TRUE(wasTold("手机存储空间已满,登录信息无法保存,退出应用后需重新登录")) << testing::PrintToString(told());
  EXPECT_EQ(LogoutInfo::logoutInfo().password, "demo1234") << "the log-in field keeps it for this run";
  EXPECT_FALSE(base::SecureStore().get(std::string(AccountKeys::kRememberedPassword))) << "a later process does not find it, as told";
}

INSTANTIATE_TEST_SUITE_P(WriteTruncateSync, ALogOutWhoseStoreRewriteFails,
                         testing::Values(StoreRewriteFault{FileCall::Write, EIO}, StoreRewriteFault{FileCall::Truncate, ENOSPC},
                                         StoreRewriteFault{FileCall::Sync, EIO}),
                         [](const testing::TestParamInfo<StoreRewriteFault>& info) {
                           return std::string(base::durable::nameOf(info.param.call)) +
                                  (info.param.errnum == EIO ? "Eio" : "Enospc");
                         });

// A storage that takes not even the log-out's mark (a read-only one, or one whose device fails
// it twice): the log-out is not begun, and not shown as done: the doctor stays, told why in the
// words of what the mark's write met, with everything as it was; once the storage takes writes
// again his log-out goes through. (With no room for the mark the log-out goes on: its removals
// need none.)
TEST_F(SessionEndOnAnyStorageTest, ALogOutTheStorageTakesNothingOfIsNotShownAsDone) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  const struct {
    const char* what;
    std::vector<base::files::FileCallFault> faults;
    const char* told;
  } storages[] = {
      {"a read-only storage",
       {{EROFS, FileCall::Open}, {EROFS, FileCall::Write}, {EROFS, FileCall::Rename}, {EROFS, FileCall::Remove},
        {EROFS, FileCall::Truncate}, {EROFS, FileCall::Sync}},
       "手机存储无法写入,未能退出登录"},
      {"an I/O error on the mark", {{EIO, FileCall::Open, "SessionEnding"}}, "手机存储暂时无法写入,未能退出登录,请稍后再试"},
  };
  for (const auto& storage : storages) {
    SCOPED_TRACE(storage.what);
    const auto before = sessionLeftovers();
    {
      FailingFileCalls refusing(storage.faults);
      EXPECT_FALSE(AccountSession::logOut({}));
      settle();
    }
    EXPECT_EQ(told(), std::vector<std::string>{storage.told});
    EXPECT_TRUE(shellIsRoot());
    EXPECT_TRUE(client->isLoggedIn()) << "the chat goes on";
    EXPECT_EQ(sessionLeftovers(), before);
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }

  ASSERT_NO_FATAL_FAILURE(logOut());
  EXPECT_FALSE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
  EXPECT_EQ(sessionLeftovers(), std::vector<std::string>{});
}

// The server ends the session while the storage takes nothing (read-only): the end cannot remove
// what the session left on it, and says so in the words of a condition that lasts, as does the next
// account's log-in that finds it unfinished; the session stays ended for the rest of the run all the
// same. "随便看看" then opens the visitor's screens: nothing is sent as the doctor, his password
// goes nowhere, his chat stays closed, and no screen shows his records.
TEST_F(SessionEndOnAnyStorageTest, ASessionTheServerEndedOnAReadOnlyStorageStaysEndedForTheRun) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  endProcess();
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kLoginRoute, testing_support::FakeReply::json({{"code", 1}, {"msg", "手机号或密码错误"}}).heldBy(gate));
  const std::size_t logIns = server.requestsTo(kLoginRoute).size();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > logIns; }));
  FailingFileCalls readOnly({{EROFS, FileCall::Open}, {EROFS, FileCall::Write}, {EROFS, FileCall::Rename},
                             {EROFS, FileCall::Remove}, {EROFS, FileCall::Truncate}, {EROFS, FileCall::Sync}});
  gate->open();
  const auto toldUnfinished = [&] {
    const auto all = told();
    return std::any_of(all.begin(), all.end(), [](const std::string& text) {
      return text.ends_with("退出登录未能完成,下次打开应用时将继续完成");
    });
  };
  ASSERT_TRUE(harness->runUntil([&] { return !shellIsRoot() && toldUnfinished(); })) << testing::PrintToString(told());
  EXPECT_TRUE(wasTold("手机存储无法写入,退出登录未能完成,下次打开应用时将继续完成"))
      << "a storage that takes nothing is told as lasting: " << testing::PrintToString(told());
  settle();
  EXPECT_TRUE(wasTold("手机号或密码错误")) << testing::PrintToString(told());
  ASSERT_FALSE(sessionLeftovers().empty()) << "the storage kept what the end would remove";
  while (!harness->alerts().empty()) ASSERT_TRUE(harness->pressAlertButton("确定"));
  // The next account's log-in finds the end unfinished, for the same lasting cause, and sends nothing.
  const std::size_t logInsAfter = server.requestsTo(kLoginRoute).size();
  EXPECT_EQ(AccountSession::logIn("13800000001", "demo1234", AccountSession::Origin::LoginScreen, {}),
            std::optional<std::string>("手机存储无法写入,上次退出登录未能完成,暂时无法登录"));
  EXPECT_EQ(server.requestsTo(kLoginRoute).size(), logInsAfter);

  const std::size_t before = server.requests().size();
  ASSERT_TRUE(harness->tap("随便看看")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
  settle();
  const auto requests = server.requests();
  ASSERT_GT(requests.size(), before) << "the visitor's screens load";
  for (std::size_t i = before; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].target);
    EXPECT_NE(requests[i].param("command"), "login");
    for (const auto& pairs : {requests[i].query, requests[i].form})
      for (const auto& [name, value] : pairs) {
        EXPECT_NE(value, "10086") << name;
        EXPECT_NE(value, "13800000000") << name;
      }
  }
  EXPECT_FALSE(client->isLoggedIn());
  EXPECT_FALSE(harness->shows("李医生"));
}

// Part of the end fails (the device fails the removal of the anonymous draft; the search
// history's store fails at every write): the doctor is told the log-out did not complete, the
// log-in screen shows, and what stayed is finished before the next doctor logs in, or, while it
// cannot be, nobody logs in and nothing is sent; the same at the next start.
TEST_F(SessionEndOnAnyStorageTest, AnEndThatCannotRemoveAllItHeldIsToldAndFinishedBeforeTheNextAccount) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  PublishDrafts::write(PublishDrafts::Kind::Anonymous, "匿名：科室的事", {});
  PublishDrafts::settle();
  auto history = DataBase::sharedDemoDB();
  history->insertArticleWithArticle("王某 糖尿病");
  ASSERT_EQ(history->selectAllArticle().size(), 1u);
  const std::vector<base::files::FileCallFault> draftStays = {{EIO, FileCall::Remove, "bb.txt"}};
  {
    FailingFileCalls failing(draftStays);
    ASSERT_NO_FATAL_FAILURE(logOut());
  }
  EXPECT_FALSE(shellIsRoot());
  EXPECT_EQ(told(), std::vector<std::string>{"手机存储暂时无法写入,退出登录未能完成,下次打开应用时将继续完成"});
  EXPECT_TRUE(history->selectAllArticle().empty()) << "what could go went";
  for (const auto& secret : kSessionSecrets) EXPECT_FALSE(base::SecureStore().get(secret)) << secret;

  // The next doctor, while the draft still cannot go: nobody logs in, nothing is sent.
  answerLogin(doctor("10010", "13900000000"));
  const std::size_t sent = server.requests().size();
  {
    FailingFileCalls failing(draftStays);
    ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
    settle();
  }
  EXPECT_EQ(told(), std::vector<std::string>{"手机存储暂时无法写入,上次退出登录未能完成,请稍后再试"});
  EXPECT_FALSE(shellIsRoot());
  EXPECT_EQ(server.requests().size(), sent) << "nothing is sent before the end is whole";

  // A start meanwhile is nobody's, and says so.
  endProcess();
  const std::size_t beforeStart = server.requests().size();
  {
    FailingFileCalls failing(draftStays);
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录") && !harness->alerts().empty(); }));
    settle();
  }
  EXPECT_FALSE(shellIsRoot());
  EXPECT_EQ(told(), std::vector<std::string>{"手机存储暂时无法写入,退出登录未能完成,下次打开应用时将继续完成"});
  const auto requests = server.requests();
  for (std::size_t i = beforeStart; i < requests.size(); ++i)
    for (const auto& pairs : {requests[i].query, requests[i].form})
      for (const auto& [name, value] : pairs) EXPECT_NE(value, "10086") << requests[i].target << " " << name;

  // With the device well again, the log-in finishes the end first: the draft is not his.
  ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
  ASSERT_TRUE(shellIsRoot()) << testing::PrintToString(told());
  std::optional<PublishDrafts::Draft> offered;
  PublishDrafts::read(PublishDrafts::Kind::Anonymous, 2000, [&](PublishDrafts::Draft draft) { offered = std::move(draft); });
  ASSERT_TRUE(harness->runUntil([&] { return offered.has_value(); }));
  EXPECT_FALSE(offered->text.has_value()) << *offered->text;
  EXPECT_FALSE(fs::exists(base::paths::documents() / "bb.txt"));
}

// A link where a record's temporary or its aside copy stands (one that leads nowhere, one to a
// file elsewhere, in the form this version gives them and an earlier one's) goes at the log-out as
// a link, what it leads to untouched: the log-out completes and the next doctor logs in.
TEST_F(SessionEndOnAnyStorageTest, ALinkInARecordsTemporarysPlaceGoesAsALink) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  const testing_support::OutsideFolder outside(sandbox);
  ASSERT_TRUE(base::files::writeAtomically(outside.path / "theirs", "theirs"));
  const fs::path documents = base::paths::documents();
  fs::create_symlink(outside.path / "nowhere", documents / "personalInfo.arch.tmp.1.1");
  fs::create_symlink(outside.path / "nowhere", documents / "personalInfo.arch#tmp.1.1");
  fs::create_symlink(outside.path / "theirs", documents / "clinicInfo.arch#unreadable-1500000000000");
  fs::create_symlink(outside.path / "theirs", documents / "userInfo.arch.unreadable-1500000000000");
  ASSERT_NO_FATAL_FAILURE(logOut());
  EXPECT_FALSE(shellIsRoot());
  EXPECT_EQ(told(), std::vector<std::string>{});
  EXPECT_EQ(sessionLeftovers(), std::vector<std::string>{});
  EXPECT_EQ(base::files::read(outside.path / "theirs"), "theirs");

  answerLogin(doctor("10010", "13900000000"));
  ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
  EXPECT_TRUE(shellIsRoot()) << testing::PrintToString(told());
}

// A copy of a record the storage will not let go for good (a read-only folder, say) leaves the
// log-out unfinished in words that say it lasts, at the log-out and at every log-in after, never
// "try again later".
TEST_F(SessionEndOnAnyStorageTest, ACopyThatCannotGoForGoodIsToldAsLasting) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  const testing_support::OutsideFolder outside(sandbox);
  fs::create_symlink(outside.path / "nowhere", base::paths::documents() / "personalInfo.arch.tmp.1.1");
  const std::vector<base::files::FileCallFault> staysForGood = {{EROFS, FileCall::Remove, "personalInfo.arch.tmp"}};
  {
    FailingFileCalls failing(staysForGood);
    ASSERT_NO_FATAL_FAILURE(logOut());
  }
  EXPECT_FALSE(shellIsRoot());
  EXPECT_EQ(told(), std::vector<std::string>{"手机存储无法写入,退出登录未能完成,下次打开应用时将继续完成"});
  ASSERT_TRUE(harness->pressAlertButton("确定"));

  answerLogin(doctor("10010", "13900000000"));
  {
    FailingFileCalls failing(staysForGood);
    ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
    settle();
  }
  EXPECT_EQ(told(), std::vector<std::string>{"手机存储无法写入,上次退出登录未能完成,暂时无法登录"});
  EXPECT_FALSE(shellIsRoot());
}

// A search history whose store cannot be emptied where it stands (its journal refused) goes
// whole: the next doctor finds no search of the first.
TEST_F(SessionEndOnAnyStorageTest, AHistoryThatCannotBeEmptiedGoesWhole) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  auto history = DataBase::sharedDemoDB();
  history->insertArticleWithArticle("王某 糖尿病");
  {
    FailingFileCalls failing({{EIO, FileCall::Open, "Article.sqlite-journal"}, {EIO, FileCall::Write, "Article.sqlite"}});
    ASSERT_NO_FATAL_FAILURE(logOut());
  }
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
  answerLogin(doctor("10010", "13900000000"));
  ASSERT_NO_FATAL_FAILURE(logIn("13900000000"));
  ASSERT_TRUE(shellIsRoot());
  EXPECT_TRUE(history->selectAllArticle().empty());
  history->insertArticleWithArticle("高血压");
  EXPECT_EQ(history->selectAllArticle(), std::vector<std::string>{"高血压"}) << "the history is kept again";
}

// A session whose records do not read (the doctor's record damaged, the secure store cut in
// half) cannot go on: it ends whole, as a log-out ends it: its secrets, records, what was set
// aside of them and what a write left half-done go with it; the log-in screen says why.
TEST_F(SessionEndOnAnyStorageTest, ASessionWhoseRecordsDoNotReadEndsWhole) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"the doctor's record",
       [] {
         const fs::path record = base::paths::documents() / "userInfo.arch";
         auto bytes = base::files::read(record);
         ASSERT_TRUE(bytes && bytes->size() > 8);
         for (int i = 0; i < 4; ++i) (*bytes)[i] = static_cast<char>(~(*bytes)[i]);
         ASSERT_TRUE(base::files::writeAtomically(record, *bytes));
       }},
      {"the secure store",
       [] {
         const fs::path store = base::paths::library() / "SecureStore" / "store.json";
         auto bytes = base::files::read(store);
         ASSERT_TRUE(bytes);
         ASSERT_TRUE(base::files::writeAtomically(store, bytes->substr(0, bytes->size() / 2)));
       }},
  };
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  base::UserDefaults::standard().synchronize();
  endProcess();
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The installed home, as the next process finds it.
    const fs::path home = outside.path / c.what;
    fs::copy(installed, home, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    base::paths::setHome(home);
    ASSERT_NO_FATAL_FAILURE(c.damage());
    // A write the process did not finish, beside the record.
    const fs::path halfWritten = base::paths::documents() / "userInfo.arch.tmp.99999.3";
    ASSERT_TRUE(base::files::writeAtomically(halfWritten, "13800000000 im_10086"));
    const std::size_t logins = server.requestsTo(kLoginRoute).size();

    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录") && !harness->alerts().empty(); }));
    settle();
    EXPECT_FALSE(shellIsRoot());
    EXPECT_EQ(told(), std::vector<std::string>{"登录信息无法读取,请重新输入密码登录"});
    EXPECT_EQ(server.requestsTo(kLoginRoute).size(), logins) << "nothing sent as him";
    EXPECT_EQ(sessionLeftovers(), std::vector<std::string>{});
    EXPECT_FALSE(client->isLoggedIn());

    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    EXPECT_TRUE(shellIsRoot());
    endProcess();
  }
  base::paths::setHome(installed);
}

// A power cut at any step of a log-out (base/PowerCut.h): the next start finishes the end, whose
// mark lasts before its first removal, or finds it not begun and the doctor signed in, whole;
// after a cut at any step once the log-in screen showed, no session comes back and nothing of it
// stands. The records' removals last before the log-in screen shows.
TEST_F(SessionEndOnAnyStorageTest, APowerCutAtAnyStepOfALogOutFinishesItOrFindsItNotBegun) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  base::durable::disarm();
  std::optional<base::durable::PowerCut> power(std::in_place);
  int shown = 0;  // the last step before the log-in screen showed
  bool ended = false;
  ASSERT_TRUE(AccountSession::logOut([&] {
    ended = true;
    shown = power->steps().back().number;
  }));
  ASSERT_TRUE(harness->runUntil([&] { return ended; }));
  settle();
  ASSERT_FALSE(shellIsRoot());
  // The homes each cut leaves, written before any of them starts.
  const testing_support::OutsideFolder outside(sandbox);
  const auto cuts = outside.homesLeftByEachCut(*power);
  ASSERT_GE(cuts.size(), 3u) << "the mark, the removals and the mark's removal each last";
  power.reset();
  base::durable::disarm();
  endProcess();
  for (const auto& [number, home] : cuts) {
    SCOPED_TRACE("a cut after step " + std::to_string(number) + (number >= shown ? ", the log-in screen shown" : ""));
    base::paths::setHome(home);
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() || harness->shows("登录"); }));
    settle();
    const bool signedIn = shellIsRoot();
    EXPECT_FALSE(signedIn && number >= shown) << "the session came back";
    if (signedIn) {
      EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
      EXPECT_EQ(PersonalInfo::personalInfo().realname, "李医生") << "the session is whole";
      EXPECT_TRUE(base::SecureStore().get("userInfo.huanxin_password")) << "the session is whole";
    } else {
      EXPECT_EQ(sessionLeftovers(), std::vector<std::string>{}) << "the end was finished";
    }
    // Its mark among them: nothing says it is under way once the start is done.
    EXPECT_EQ(exploration::underWayLeft(home), std::vector<std::string>{});
    endProcess();
  }
  base::paths::setHome(sandbox.home());
}

// An ordinary start renews the session writing nothing that did not change: the remembered
// log-in, its password and the doctor's records stay as they are, so a process ended at any
// write of a start leaves the doctor signed in.
TEST_F(SessionEndOnAnyStorageTest, AnOrdinaryStartWritesNothingOfTheSessionThatDidNotChange) {
  ASSERT_NO_FATAL_FAILURE(firstLogInWithProfile());
  endProcess();
  std::set<std::string> written;
  std::mutex mutex;
  base::durable::record([&](const base::durable::Step& step) {
    std::lock_guard lock(mutex);
    written.insert(step.file);
  });
  const std::size_t logins = server.requestsTo(kLoginRoute).size();
  {
    // The second write of the remembered password at the start fails, as a process ended there.
    FailingFileCalls ended({{EIO, FileCall::Rename, "store.json", 1, 1}});
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > logins; }));
    settle();
  }
  base::durable::record({});
  base::durable::disarm();
  for (const char* file : {"Documents/logout.arch", "Documents/userInfo.arch", "Documents/clinicInfo.arch",
                           "Library/SecureStore/store.json"})
    EXPECT_FALSE(written.contains(file)) << file << " is written at an ordinary start";
  EXPECT_TRUE(shellIsRoot());

  endProcess();
  startAgain();
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kLoginRoute).size() > logins + 1; }));
  settle();
  EXPECT_TRUE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
}

}  // namespace
}  // namespace shell_test
