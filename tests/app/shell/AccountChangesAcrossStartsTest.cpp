// What the doctor changes of his own account (his phone bound anew, his password changed or found
// again) is what the remembered log-in holds at the next start, for that account alone, a power
// cut at any step of the change included; and an end of his session he did not ask for (the
// service refusing his silent log-in, his account signed in elsewhere, the service's command to
// log in again) keeps his unsent posts and his search history for him alone: another account on
// the same phone sees none of it, and he has them again when he signs in. The service here is one
// of the test's own that checks each account's phone and password as the API server does.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Account/AccountChange.h"
#include "Account/AccountKeys.h"
#include "Account/AccountSession.h"
#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Account/BindPhoneViewController.h"
#include "Account/LogoutInfo.h"
#include "Account/UpdateViewController.h"
#include "Circle/PublishDrafts.h"
#include "Literature/DataBase.h"
#include "News/CommentDraft.h"
#include "Mine/SettingViewController.h"
#include "RelaunchFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/KeptForDoctor.h"
#include "Tool/KeptSends.h"
#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/PowerCut.h"
#include "base/PropertyList.h"
#include "base/SecureStore.h"
#include "base/Storage.h"
#include "base/UserDefaults.h"
#include "db/Database.h"
#include "net/Digest.h"
#include "net/HttpClient.h"
#include "services/im/Client.h"
#include "services/im/Message.h"
#include "services/im/MessageBody.h"
#include "support/DemoKey.h"
#include "support/FakeApiServer.h"
#include "support/OutsideFolder.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
namespace durable = base::durable;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

constexpr const char* kBackPwdRoute = "club/doctorApp.interface.php?command=backPwd";
constexpr const char* kBindPhoneRoute = "club/doctorApp.interface.php?command=bindPhone";
constexpr const char* kSendCodeRoute = "club/doctorApp.interface.php?command=sendCode";
constexpr const char* kRefusal = "手机号或密码错误";
constexpr const char* kRealNameDraft = "实名：3床夜班交接";
constexpr const char* kAnonymousDraft = "匿名：科室的事";
constexpr const char* kSearched = "糖尿病 指南";
constexpr const char* kRealNameLater = "实名：3床夜班交接，已复查";
constexpr const char* kAnonymousSent = "匿名：值班辛苦";

// The accounts of the service: each log-in checked against the phone or name and the password it
// holds now, which a change of the account moves.
class AccountService {
 public:
  struct Account {
    std::string pid, phone, username, password;
  };

  explicit AccountService(testing_support::FakeApiServer& server) {
    server.answer(kLoginRoute, [this](const RecordedRequest& request) { return logIn(request); });
    server.answer(kBackPwdRoute, [this](const RecordedRequest& request) { return changePassword(request); });
    server.answer(kBindPhoneRoute, [this](const RecordedRequest& request) { return bind(request); });
    server.on(kSendCodeRoute, FakeReply::json({{"code", 0}, {"msg", "发送成功"}}));
  }

  // An account of the service besides the two demo doctors'.
  void add(Account account) {
    std::lock_guard lock(mutex_);
    accounts_.push_back(std::move(account));
  }
  // What the account `pid` holds now, changed on another device.
  void setPassword(const std::string& pid, const std::string& password) {
    std::lock_guard lock(mutex_);
    find([&](const Account& a) { return a.pid == pid; })->password = password;
  }
  std::string passwordOf(const std::string& pid) {
    std::lock_guard lock(mutex_);
    return find([&](const Account& a) { return a.pid == pid; })->password;
  }
  std::string phoneOf(const std::string& pid) {
    std::lock_guard lock(mutex_);
    return find([&](const Account& a) { return a.pid == pid; })->phone;
  }
  // Calls `taken` on the server's thread when a change of an account is taken, before it answers.
  void onChange(std::function<void()> taken) {
    std::lock_guard lock(mutex_);
    taken_ = std::move(taken);
  }

 private:
  template <typename Match>
  Account* find(Match match) {
    for (auto& account : accounts_)
      if (match(account)) return &account;
    return nullptr;
  }

  static FakeReply refusal(const std::string& text) { return FakeReply::json({{"code", 1}, {"msg", text}}); }
  static FakeReply accepted(const std::string& text) { return FakeReply::json({{"code", 0}, {"msg", text}}); }
  void changed() {
    if (taken_) taken_();
  }

  FakeReply logIn(const RecordedRequest& request) {
    const auto password = testing_support::decryptWithDemoKey(request.param("password"));
    std::lock_guard lock(mutex_);
    const std::string name = request.param("phone");
    const Account* account = find([&](const Account& a) { return a.phone == name || a.username == name; });
    if (!account || !password || *password != account->password) return refusal(kRefusal);
    auto data = doctor(account->pid, account->phone);
    data["username"] = account->username;
    return FakeReply::json({{"code", 0}, {"msg", "登录成功"}, {"data", data}});
  }

  FakeReply changePassword(const RecordedRequest& request) {
    const auto next = testing_support::decryptWithDemoKey(request.param("newpwd"));
    std::lock_guard lock(mutex_);
    Account* account = nullptr;
    if (request.param("edit") == "1") {
      account = find([&](const Account& a) { return a.pid == request.param("userid"); });
      if (account && testing_support::decryptWithDemoKey(request.param("oldpwd")) != account->password)
        return refusal("旧密码错误");
    } else {
      account = find([&](const Account& a) { return a.phone == request.param("phone"); });
    }
    if (!account || !next) return refusal("用户不存在");
    account->password = *next;
    changed();
    return accepted("修改成功");
  }

  FakeReply bind(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    Account* account = find([&](const Account& a) { return a.pid == request.param("userid"); });
    if (!account) return refusal("用户不存在");
    account->phone = request.param("phone");
    changed();
    return accepted("绑定成功");
  }

  std::mutex mutex_;
  std::vector<Account> accounts_ = {{"10086", "13800000000", "wang_demo", "demo1234"},
                                    {"10010", "13800000001", "chen_demo", "demo1234"}};
  std::function<void()> taken_;
};

class AccountChangesTest : public RelaunchTest {
 protected:
  AccountService service{server};

  AccountChangesTest() {
    server.on("club/doctorApp.interface.php?command=msgList",
              FakeReply::json({{"code", 0}, {"data", {{"title", "系统通知"}, {"msgTotal", 0}}}}));
  }

  // The process ends: its settings written, as its exit writes them, and its IM client lets go of
  // its store (the next start makes a new one).
  void endProcess() {
    base::UserDefaults::standard().synchronize();
    client->applicationWillTerminate();
  }

  // The requests in flight answered and handled, and the messages that go by themselves gone.
  void settle() {
    ASSERT_TRUE(harness->runUntil(
        [&] { return net::HttpClient::shared().runningCount() == 0 && !harness->find<ui::ProgressHUD>(); }));
    base::RunLoop::main().runPending();
  }

  // A start on the home as it stands, once its silent log-in has answered (or none was sent).
  void startAndSettle() {
    const auto logIns = server.requestsTo(kLoginRoute).size();
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] {
      return (shellIsRoot() && server.requestsTo(kLoginRoute).size() > logIns) || harness->shows("登录");
    })) << harness->dump();
    settle();
  }

  // `screen` on top of the screen the doctor is on, its fields filled in order, then `action`
  // tapped; the alert that answers it, pressed away.
  std::string send(std::shared_ptr<ui::ViewController> screen, const std::vector<std::string>& fields,
                   const std::string& action) {
    auto stack = harness->navigationStack();
    EXPECT_FALSE(stack.empty());
    if (stack.empty()) return {};
    stack.back()->navigationController()->pushViewController(std::move(screen), false);
    base::RunLoop::main().runPending();
    for (std::size_t i = 0; i < fields.size(); ++i)
      EXPECT_TRUE(harness->fillField(static_cast<int>(i), fields[i])) << harness->lastError();
    EXPECT_TRUE(harness->tap(action)) << harness->lastError();
    EXPECT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
    if (harness->alerts().empty()) return {};
    const std::string said = harness->alerts().front()->message();
    EXPECT_TRUE(harness->pressAlertButton("确定")) << harness->lastError();
    settle();
    return said;
  }

  std::string bindPhone(const std::string& phone) {
    return send(AllocDeallocViewController::create<BindPhoneViewController>(), {phone, "123456"}, "绑定");
  }
  std::string changePassword(const std::string& from, const std::string& to) {
    return send(AllocDeallocViewController::create<UpdateViewController>(), {from, to, to}, "确定");
  }

  // What the doctor types and the phone keeps: a post of each kind, a search.
  static void type() {
    PublishDrafts::write(PublishDrafts::Kind::RealName, kRealNameDraft, {});
    PublishDrafts::write(PublishDrafts::Kind::Anonymous, kAnonymousDraft, {});
    PublishDrafts::settle();
    DataBase::sharedDemoDB()->insertArticleWithArticle(kSearched);
  }

  // What is on its way besides: a later real-name post whose write ended past its picture file
  // (its record names the picture file that stands), an anonymous post sent with no answer yet.
  void typeOnItsWay() {
    const auto pictures = base::files::read(base::paths::documents() / PublishDrafts::picturesFileName(PublishDrafts::Kind::RealName));
    ASSERT_TRUE(pictures);
    const auto record = base::binaryPropertyList({{"text", kRealNameLater}, {"pictures", net::sha256Hex(*pictures)}});
    ASSERT_TRUE(record && base::files::writeAtomically(
                              base::paths::documents() / PublishDrafts::savingFileName(PublishDrafts::Kind::RealName), *record));
    std::optional<std::optional<base::storage::WriteFault>> marked;
    PublishDrafts::markSent(PublishDrafts::Kind::Anonymous, {kAnonymousSent, 0, std::nullopt}, {},
                            [&](std::optional<base::storage::WriteFault> refused) { marked = refused; });
    ASSERT_TRUE(harness->runUntil([&] { return marked.has_value(); }));
    ASSERT_FALSE(*marked);
  }

  // The files of the home's Documents, outside what is kept for a doctor, that hold any of `words`
  // (a property list's as it reads: a binary one keeps such text as UTF-16).
  static std::vector<std::string> filesHolding(const std::vector<std::string>& words) {
    std::vector<std::string> holding;
    for (const auto& entry : fs::recursive_directory_iterator(base::paths::documents())) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.find("#kept.") != std::string::npos) continue;
      auto bytes = base::files::read(entry.path());
      if (!bytes) continue;
      if (const auto list = base::propertyListFromBytes(*bytes)) *bytes += list->dump();
      for (const auto& word : words)
        if (bytes->find(word) != std::string::npos) holding.push_back(name + ": " + word);
    }
    return holding;
  }

  // What a composer of each kind offers (its draft, and what a send on its way took out), and the
  // search history the literature lists.
  std::vector<std::string> typedShown() {
    std::vector<std::string> shown;
    for (auto kind : {PublishDrafts::Kind::RealName, PublishDrafts::Kind::Anonymous}) {
      std::optional<PublishDrafts::Draft> offered;
      PublishDrafts::read(kind, 2000, [&](PublishDrafts::Draft draft) { offered = std::move(draft); });
      EXPECT_TRUE(harness->runUntil([&] { return offered.has_value(); }));
      if (offered && offered->text) shown.push_back(*offered->text);
      if (offered && offered->sent) shown.push_back(offered->sent->text);
    }
    for (auto& term : DataBase::sharedDemoDB()->selectAllArticle()) shown.push_back(std::move(term));
    return shown;
  }
  static std::vector<std::string> allTyped() { return {kRealNameDraft, kAnonymousDraft, kSearched}; }

  // The phone sent by each log-in since the `from`th.
  std::vector<std::string> phonesSent(std::size_t from) const {
    std::vector<std::string> phones;
    const auto requests = server.requestsTo(kLoginRoute);
    for (std::size_t i = from; i < requests.size(); ++i) phones.push_back(requests[i].param("phone"));
    return phones;
  }

  // 王示例's password change, which the service took and the remembered log-in holds, whose spent
  // pair a storage fault left waiting; then his log-out.
  void leaveHisPairWaiting() {
    LogoutInfo next = LogoutInfo::logoutInfo();
    next.password = "newPass99";
    const auto change = AccountChange::of(next);
    ASSERT_TRUE(change && LogoutInfo::keepPendingChange(*change));
    ASSERT_EQ(change->pid, "10086");
    service.setPassword("10086", "newPass99");
    ASSERT_TRUE(next.saveLogoutInfo(next));
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    ASSERT_TRUE(LogoutInfo::pendingChange());
  }

  // What keeps 王示例's record from being written at a log-in, and the words that tell him so.
  struct RecordNotKept {
    const char* what;
    bool full;
    std::vector<base::files::FileCallFault> faults;
    const char* told;
  };
  inline static const RecordNotKept kRecordsNotKept[] = {
      {"full", true, {}, "手机存储空间已满,登录信息无法保存,退出应用后需重新登录"},
      {"eio", false, {{EIO, base::files::FileCall::Rename, "userInfo.arch", 0, 1}},
       "手机存储暂时无法写入,登录信息未能保存,退出应用后需重新登录"},
  };
  // 王示例 logs in with `password` on the log-in screen while `c` keeps his record from being
  // written; he is signed in for the run, and told so.
  void logInWithoutHisRecordKept(const RecordNotKept& c, const std::string& password) {
    {
      std::optional<base::files::FailingFileCalls> failing;
      if (!c.faults.empty()) failing.emplace(c.faults);
      base::storage::setFull(c.full);
      // The phone has room again however this ends, for the tests after it too.
      const std::shared_ptr<void> room(nullptr, [](void*) { base::storage::setFull(false); });
      ASSERT_NO_FATAL_FAILURE(logIn("13800000000", password));
      ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
      settle();
    }
    std::vector<std::string> told;
    for (const auto& alert : harness->alerts()) told.push_back(alert->message());
    EXPECT_NE(std::find(told.begin(), told.end(), c.told), told.end());
  }

  // The start on `home` after a run of 王示例's whose record was not kept, and all that follows it
  // there: nobody signed in, then 陈明, is offered nothing of `his` nor of his comment draft on an
  // article (`hisComment`, where he left one); 王示例, signing in again with `password`, has it all
  // back with his record kept.
  void nextAccountThenHim(const fs::path& home, const std::vector<std::string>& his, const std::string& password,
                          const char* hisComment) {
    base::paths::setHome(home);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot()) << "no record of his was kept";
    EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "nobody signed in";
    EXPECT_EQ(filesHolding(his), std::vector<std::string>{}) << "nobody signed in";
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
    ASSERT_TRUE(shellIsRoot());
    settle();
    EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "another account";
    EXPECT_EQ(filesHolding(his), std::vector<std::string>{}) << "another account";
    EXPECT_FALSE(commentDraft("1001", "10010")) << "another account";
    bool asked = true;
    AccountSession::confirmLogOut([&] { asked = false; });
    EXPECT_FALSE(asked) << "his log-out asks about nothing of 王示例's";
    EXPECT_TRUE(harness->alerts().empty());
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    EXPECT_FALSE(commentDraft("1001", "")) << "a visitor";

    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", password));
    ASSERT_TRUE(shellIsRoot());
    settle();
    EXPECT_EQ(typedShown(), his) << "his again, with his record";
    if (hisComment) {
      EXPECT_EQ(commentDraft("1001", "10086"), hisComment);
    }
    endProcess();
  }

  // 王示例 signs in and types; his password is set anew elsewhere, and the next start's silent
  // log-in is refused: the service ended his session, and what he typed is kept for him.
  void typeThenEndByTheService() {
    ASSERT_NO_FATAL_FAILURE(firstLogIn());
    settle();
    type();
    endProcess();
    service.setPassword("10086", "elsewhere1");
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot());
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
  }

  void logOutWhole() {
    bool ended = false;
    ASSERT_TRUE(AccountSession::logOut([&] { ended = true; }));
    ASSERT_TRUE(harness->runUntil([&] { return ended; }));
    settle();
  }
};

// The phone the doctor logs in with, bound anew (更换手机号): the next start's silent log-in sends
// the new one, which the service takes, and he stays signed in with what he typed; a doctor who
// logs in by his account's name keeps it, which the new phone does not touch.
TEST_F(AccountChangesTest, APhoneBoundAnewKeepsHimSignedInAtTheNextStartWithWhatHeTyped) {
  struct Case {
    const char* loggedInWith;
    const char* remembered;  // after the binding
  } cases[] = {
      {"13800000000", "13912345678"},
      {"wang_demo", "wang_demo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loggedInWith);
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn(c.loggedInWith));
    ASSERT_TRUE(shellIsRoot());
    settle();
    type();
    EXPECT_EQ(bindPhone("13912345678"), "绑定成功");
    EXPECT_EQ(service.phoneOf("10086"), "13912345678");
    EXPECT_EQ(LogoutInfo::logoutInfo().phone, c.remembered);
    EXPECT_FALSE(LogoutInfo::pendingChange()) << "the answer settled the change";
    endProcess();

    const auto before = server.requestsTo(kLoginRoute).size();
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    EXPECT_EQ(phonesSent(before), std::vector<std::string>{c.remembered});
    EXPECT_TRUE(shellIsRoot()) << "still signed in";
    EXPECT_TRUE(harness->alerts().empty());
    EXPECT_EQ(typedShown(), allTyped());
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    endProcess();
  }
}

// A power cut at every step of a password change (修改密码, demo1234 → newPass99): the next start
// signs him in, with what he typed, whether the cut came before the service took the new
// password, after, or between its answer and the remembered log-in's save (the change that waited
// is tried once the old password is refused).
// The starts after the power cuts are suites of their own, so that they run beside the others.
using PowerCutDuringAPasswordChangeTest = AccountChangesTest;
using PowerCutDuringAnEndHeDidNotAskForTest = AccountChangesTest;

TEST_F(PowerCutDuringAPasswordChangeTest, EveryCutLeavesHimSignedInAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  type();
  // A start after the log-in's own: its silent log-in renews the session with the remembered pair.
  endProcess();
  ASSERT_NO_FATAL_FAILURE(startAndSettle());
  ASSERT_TRUE(shellIsRoot());
  durable::disarm();
  std::optional<durable::PowerCut> power(std::in_place);
  const auto lastStep = [&] {
    const auto steps = power->steps();
    return steps.empty() ? 0 : steps.back().number;
  };
  // The last step before the service took the new password.
  std::atomic<int> takenAfter{INT_MAX};
  service.onChange([&] { takenAfter = lastStep(); });
  EXPECT_EQ(changePassword("demo1234", "newPass99"), "修改成功");
  ASSERT_NE(takenAfter.load(), INT_MAX);
  const testing_support::OutsideFolder outside(sandbox);
  struct Cut {
    int after;
    fs::path home;
    std::vector<std::string> passwords;  // what the service may hold at that moment
  };
  std::vector<Cut> cuts;
  const auto changes = power->changes();
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // The cut comes after this change and before the next one: the service took the password
    // before it, after it, or either.
    const int next = i + 1 < changes.size() ? changes[i + 1] : INT_MAX;
    Cut cut{changes[i], outside.path / std::to_string(changes[i]), {}};
    if (takenAfter < next) cut.passwords.push_back("newPass99");
    if (takenAfter >= changes[i]) cut.passwords.push_back("demo1234");
    ASSERT_TRUE(power->writeHomeAfter(cut.after, cut.home));
    cuts.push_back(std::move(cut));
  }
  ASSERT_GT(cuts.size(), 2u);
  power.reset();
  durable::disarm();
  service.onChange({});
  endProcess();

  for (const auto& cut : cuts)
    for (const auto& password : cut.passwords) {
      SCOPED_TRACE("a cut after step " + std::to_string(cut.after) + ", the service holding " + password);
      service.setPassword("10086", password);
      // A home of its own for each start: what a process reads once a home is read once a path.
      const fs::path home = outside.path / (std::to_string(cut.after) + "-" + password);
      fs::copy(cut.home, home, fs::copy_options::recursive);
      base::paths::setHome(home);
      ASSERT_NO_FATAL_FAILURE(startAndSettle());
      EXPECT_TRUE(shellIsRoot()) << "signed in";
      EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
      EXPECT_EQ(typedShown(), allTyped());
      EXPECT_EQ(LogoutInfo::logoutInfo().password, password) << "the remembered log-in follows the service";
      endProcess();
    }
  base::paths::setHome(sandbox.home());
}

// 王示例 logs out; on the log-in screen a doctor sets a new password by 忘记密码 for his own phone:
// the next start fills in that phone with that password, which sign him in. Another phone's
// password never stands beside the phone remembered before.
TEST_F(AccountChangesTest, APasswordFoundAgainIsRememberedWithItsOwnPhone) {
  struct Case {
    const char* phone;
    const char* pid;
  } cases[] = {
      {"13800000001", "10010"},  // 陈明, after 王示例's log-out
      {"13800000000", "10086"},  // 王示例 himself
  };
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  ASSERT_NO_FATAL_FAILURE(logOutWhole());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("忘记密码") && harness->alerts().empty(); }));
    ASSERT_TRUE(harness->tap("忘记密码")) << harness->lastError();
    base::RunLoop::main().runPending();
    const auto resets = server.requestsTo(kBackPwdRoute).size();
    for (const auto& [field, text] : std::vector<std::pair<int, std::string>>{{0, c.phone}, {1, "123456"}, {2, "found77"}})
      ASSERT_TRUE(harness->fillField(field, text)) << harness->lastError();
    // Once the screen stands: touches wait for its push to end.
    ASSERT_TRUE(harness->runUntil([&] { return harness->tap("重置密码"); })) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kBackPwdRoute).size() > resets && harness->shows("登录"); }));
    settle();
    EXPECT_EQ(service.passwordOf(c.pid), "found77");
    endProcess();

    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    settle();
    EXPECT_EQ(harness->textField(0)->text(), c.phone);
    EXPECT_EQ(harness->textField(1)->text(), "found77");
    ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
    ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() || !harness->alerts().empty(); }));
    EXPECT_TRUE(shellIsRoot()) << "the pair filled in signs him in";
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, c.pid);
    settle();
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
  }
}

// A change that waits is the account's that made it. 陈明 signs in on the phone while 王示例's
// spent pair waits and the storage fails from one write on: he is signed in without it, or not
// at all, and the next start never signs the phone in as 王示例, whatever of his log-in the
// storage kept. Nor does a start whose records are 陈明's and beside which 王示例's pair waits
// (a cut after 陈明's records, an earlier version's pair that names nobody), whether 陈明's
// remembered password is refused or lost: the log-in screen asks for it.
TEST_F(AccountChangesTest, AChangeThatWaitsSignsInNobodyElse) {
  const auto neverWang = [&](std::size_t logIns) {
    const auto phones = phonesSent(logIns);
    EXPECT_EQ(std::count(phones.begin(), phones.end(), "13800000000"), 0) << "no log-in as 王示例";
    EXPECT_NE(DoctorInfo::pidOfRecord(), "10086");
  };
  for (unsigned from = 0; from < 6; ++from) {
    SCOPED_TRACE("陈明's log-in, the secure store failing from its write " + std::to_string(from + 1) + " on");
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", service.passwordOf("10086")));
    ASSERT_TRUE(shellIsRoot());
    settle();
    ASSERT_NO_FATAL_FAILURE(leaveHisPairWaiting());
    const auto logIns = server.requestsTo(kLoginRoute).size();
    {
      base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Rename, "store.json", from}});
      ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
      settle();
    }
    neverWang(logIns);
    endProcess();
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    neverWang(logIns);
    EXPECT_TRUE(!shellIsRoot() || DoctorInfo::pidOfRecord() == "10010");
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    if (shellIsRoot()) {
      ASSERT_NO_FATAL_FAILURE(logOutWhole());
    }
    ASSERT_TRUE(LogoutInfo::dropPendingChange());
    endProcess();
  }

  struct Case {
    const char* what;
    std::string pair;  // the secret that waits, as the store keeps it
    bool passwordLost;
  } cases[] = {
      {"a pair that names 王示例, 陈明's password refused", "@5:1008611:1380000000011:13800000000newPass99", false},
      {"a pair that names 王示例, 陈明's password lost", "@5:1008611:1380000000011:13800000000newPass99", true},
      {"an earlier version's pair, 陈明's password refused", "11:13800000000newPass99", false},
      {"an earlier version's pair, 陈明's password lost", "11:13800000000newPass99", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    service.setPassword("10086", "newPass99");
    service.setPassword("10010", "demo1234");
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
    ASSERT_TRUE(shellIsRoot());
    settle();
    ASSERT_TRUE(base::SecureStore::shared().set(std::string(AccountKeys::kPendingLogin), c.pair));
    if (c.passwordLost)
      ASSERT_TRUE(base::SecureStore::shared().remove(std::string(AccountKeys::kRememberedPassword)));
    else
      service.setPassword("10010", "elsewhere7");
    endProcess();
    const auto logIns = server.requestsTo(kLoginRoute).size();
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    EXPECT_FALSE(shellIsRoot());
    neverWang(logIns);
    EXPECT_EQ(phonesSent(logIns), c.passwordLost ? std::vector<std::string>{} : std::vector<std::string>{"13800000001"});
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(LogoutInfo::dropPendingChange());
    endProcess();
  }
}

// An end of his session the doctor did not ask for keeps his unsent posts (a write of one on its
// way and a send's mark among them) and his search history for him alone: nobody signed in sees
// them, nor the next account on the phone, no file he could read holds them, and they are his
// again when he signs in. So for an account of another doctor signed in over his records, which
// stood when the log-in screen came without his session's end (his remembered password could not
// be sent).
TEST_F(AccountChangesTest, AnEndHeDidNotAskForKeepsWhatHeTypedForHimAlone) {
  ASSERT_FALSE(hub->createAccount("admin", "pw-admin").has_value());
  auto admin = services::im::Client::create(hub->connect());
  ASSERT_FALSE(admin->registerSDK("clinic#doctors", "apns").has_value());
  bool adminIn = false;
  admin->asyncLogin("admin", "pw-admin", [&](base::Value, auto) { adminIn = true; });
  ASSERT_TRUE(harness->runUntil([&] { return adminIn; }));
  int changes = 0;
  const auto passwordChangedElsewhere = [&] { service.setPassword("10086", "elsewhere" + std::to_string(++changes)); };
  struct Case {
    const char* what;
    std::function<void()> end;
    bool sessionEnds;
  } cases[] = {
      {"the service refuses his silent log-in",
       [&] {
         passwordChangedElsewhere();
         endProcess();
         ASSERT_NO_FATAL_FAILURE(startAndSettle());
         ASSERT_FALSE(harness->alerts().empty());
         EXPECT_EQ(harness->alerts().front()->message(), kRefusal);
       },
       true},
      {"his account signed in on another device",
       [&] {
         auto elsewhere = services::im::Client::create(hub->connect());
         ASSERT_FALSE(elsewhere->registerSDK("clinic#doctors", "apns").has_value());
         bool in = false;
         elsewhere->asyncLogin("im_10086", "pw-im_10086", [&](base::Value, auto) { in = true; });
         ASSERT_TRUE(harness->runUntil([&] { return in && !shellIsRoot() && !harness->alerts().empty(); }));
         elsewhere->signOutLocally();
       },
       true},
      {"the service's command to log in again, his password changed",
       [&] {
         passwordChangedElsewhere();
         admin->asyncSendMessage(services::im::Message::create("im_10086", {services::im::MessageBody::makeCommand("login")},
                                                               {{"command", "login"}}),
                                 nullptr, nullptr);
         ASSERT_TRUE(harness->runUntil([&] { return !shellIsRoot() && !harness->alerts().empty(); }));
       },
       true},
      {"a remembered password that can no longer be sent",
       [&] {
         LogoutInfo remembered = LogoutInfo::logoutInfo();
         remembered.password = std::string(118, 'a');
         ASSERT_TRUE(remembered.saveLogoutInfo(remembered));
         endProcess();
         ASSERT_NO_FATAL_FAILURE(startAndSettle());
         ASSERT_FALSE(harness->alerts().empty());
         EXPECT_EQ(harness->alerts().front()->message(), "密码过长");
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", service.passwordOf("10086")));
    ASSERT_TRUE(shellIsRoot());
    ASSERT_TRUE(harness->runUntil([&] { return hub->isLoggedIn("im_10086"); }));
    settle();
    type();
    ASSERT_NO_FATAL_FAILURE(typeOnItsWay());
    const std::vector<std::string> his = {kRealNameLater, kAnonymousDraft, kAnonymousSent, kSearched};
    ASSERT_EQ(typedShown(), his);
    ASSERT_NO_FATAL_FAILURE(c.end());
    settle();
    ASSERT_FALSE(shellIsRoot());
    if (c.sessionEnds) {
      EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "nobody signed in";
      EXPECT_EQ(filesHolding(his), std::vector<std::string>{}) << "nobody signed in";
    }
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);

    ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
    ASSERT_TRUE(shellIsRoot()) << harness->alerts().front()->message();
    settle();
    EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "another account";
    EXPECT_EQ(filesHolding(his), std::vector<std::string>{}) << "another account";
    ASSERT_NO_FATAL_FAILURE(logOutWhole());

    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", service.passwordOf("10086")));
    ASSERT_TRUE(shellIsRoot());
    settle();
    EXPECT_EQ(typedShown(), his) << "his again";
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "his log-out";
    endProcess();
  }
}

// The server ends the session while the device fails to keep one of his drafts (its rename):
// what could not be kept stays where it is with his record, which names whose it is, and the end
// is told unfinished; nobody logs in meanwhile, and the next start that can finishes it, keeping
// the draft for him.
TEST_F(AccountChangesTest, AnEndThatCannotKeepADraftYetKeepsItWhenItCan) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  type();
  endProcess();
  service.setPassword("10086", "elsewhere1");
  const std::vector<base::files::FileCallFault> draftStays = {{EIO, base::files::FileCall::Rename, "aa.txt"}};
  {
    base::files::FailingFileCalls failing(draftStays);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot());
    std::vector<std::string> told;
    for (const auto& alert : harness->alerts()) told.push_back(alert->message());
    EXPECT_EQ(told, (std::vector<std::string>{kRefusal, "手机存储暂时无法写入,退出登录未能完成,下次打开应用时将继续完成"}));
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(fs::exists(base::paths::documents() / "userInfo.arch")) << "it names whose the draft is";
    EXPECT_FALSE(base::SecureStore().get("pwd").has_value()) << "nothing that signs him in stays";
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
    EXPECT_FALSE(shellIsRoot()) << "nobody logs in before the end is whole";
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
  }
  endProcess();
  ASSERT_NO_FATAL_FAILURE(startAndSettle());
  EXPECT_FALSE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "nobody signed in";
  ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
  ASSERT_TRUE(shellIsRoot());
  settle();
  EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "another account";
  ASSERT_NO_FATAL_FAILURE(logOutWhole());
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "elsewhere1"));
  ASSERT_TRUE(shellIsRoot());
  settle();
  EXPECT_EQ(typedShown(), allTyped());
}

// What was kept for 王示例 at an end by the service goes back to him only beside a record of his
// that is kept: he signs in again while his record cannot be written (a full phone, one EIO), and
// is told so; the next start has no record, and 陈明, signing in then, is offered nothing of his
// (the composer's drafts, the search history, the log-out's question). 王示例 has it all back at
// his next log-in, whose record is kept.
TEST_F(AccountChangesTest, WhatWasKeptForHimComesBackOnlyWithARecordThatIsKept) {
  ASSERT_NO_FATAL_FAILURE(typeThenEndByTheService());
  endProcess();
  const std::vector<std::string> his = allTyped();
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  for (const auto& c : kRecordsNotKept) {
    SCOPED_TRACE(c.what);
    // A process of its own on the phone the end left, then the next one on the phone it leaves.
    const fs::path phone = outside.path / c.what, next = outside.path / (std::string(c.what) + "-next");
    fs::copy(installed, phone, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    base::paths::setHome(phone);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot());
    ASSERT_NO_FATAL_FAILURE(logInWithoutHisRecordKept(c, "elsewhere1"));
    EXPECT_EQ(filesHolding(his), std::vector<std::string>{}) << "kept for him until his record is";
    endProcess();

    fs::copy(phone, next, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ASSERT_NO_FATAL_FAILURE(nextAccountThenHim(next, his, "elsewhere1", nullptr));
  }
  base::paths::setHome(installed);
}

// What was kept for him at an end he did not ask for, which the storage will not let come back at
// his next log-in (a draft's rename), is told in the storage's words and what did not come back
// stays kept for him; the next start that can gives it back.
TEST_F(AccountChangesTest, WhatWasKeptForHimThatCannotComeBackIsToldAndComesBackAtTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(typeThenEndByTheService());
  {
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Rename, "aa.txt"}});
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "elsewhere1"));
    ASSERT_TRUE(shellIsRoot());
    settle();
  }
  std::vector<std::string> told;
  for (const auto& alert : harness->alerts()) told.push_back(alert->message());
  EXPECT_EQ(told, std::vector<std::string>{AccountTexts::kKeptNotBackNowText});
  for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
  EXPECT_NE(typedShown(), allTyped()) << "kept for him still";
  endProcess();

  ASSERT_NO_FATAL_FAILURE(startAndSettle());
  ASSERT_TRUE(shellIsRoot());
  EXPECT_TRUE(harness->alerts().empty());
  EXPECT_EQ(typedShown(), allTyped()) << "his at the next start that can";
}

// What 王示例 types in a run whose record could not be written at his log-in (a full phone, one
// EIO), and is told so, is his all the same: the next start finds no record, and 陈明, signing in
// then, is offered nothing of it (the composer's drafts, the search history, the log-out's
// question), nor a comment draft of his on an article; 王示例 has it all back at his next log-in,
// whose record is kept. So after a power cut at any step of the start that keeps it for him.
TEST_F(AccountChangesTest, WhatHeTypesInARunWhoseRecordIsNotKeptStaysHis) {
  startAgain();
  settle();
  endProcess();
  const std::vector<std::string> his = allTyped();
  constexpr const char* kHisComment = "王示例：这篇写得好";
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  for (const auto& c : kRecordsNotKept) {
    SCOPED_TRACE(c.what);
    const fs::path phone = outside.path / c.what;
    fs::copy(installed, phone, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    base::paths::setHome(phone);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_NO_FATAL_FAILURE(logInWithoutHisRecordKept(c, "demo1234"));
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_TRUE(DoctorInfo::pidKept().empty()) << "his record is held for the run alone";
    type();
    storeCommentDraft("1001", "10086", kHisComment);
    ASSERT_EQ(typedShown(), his) << "his own, in his run";
    endProcess();

    const fs::path next = outside.path / (std::string(c.what) + "-next");
    fs::copy(phone, next, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ASSERT_NO_FATAL_FAILURE(nextAccountThenHim(next, his, "demo1234", kHisComment));
  }

  // A power cut at each step of the start that keeps it for him.
  base::paths::setHome(outside.path / "full");
  durable::disarm();
  std::optional<durable::PowerCut> power(std::in_place);
  ASSERT_NO_FATAL_FAILURE(startAndSettle());
  const auto cuts = outside.homesLeftByEachCut(*power);
  ASSERT_GT(cuts.size(), 1u);
  power.reset();
  durable::disarm();
  endProcess();
  for (const auto& [number, home] : cuts) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    ASSERT_NO_FATAL_FAILURE(nextAccountThenHim(home, his, "demo1234", kHisComment));
  }
  base::paths::setHome(installed);
}

// What stands at the plain names of a home whose owner cannot be known (an earlier version kept no
// mark of it, and no record stands) is offered to no account: it goes. A visitor's (the mark names
// nobody) stays as a visitor's files always have.
TEST_F(AccountChangesTest, WhatNobodyCanSayWhoseItIsIsOfferedToNoAccount) {
  const std::vector<std::string> typed = allTyped();
  startAgain();
  settle();
  endProcess();
  const fs::path installed = sandbox.home();
  const testing_support::OutsideFolder outside(sandbox);
  struct Case {
    const char* what;
    bool markLost;
    std::vector<std::string> offered;
  } cases[] = {
      {"an earlier version's home", true, {}},
      {"a visitor's", false, typed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path phone = outside.path / (c.markLost ? "earlier" : "visitor");
    fs::copy(installed, phone, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    base::paths::setHome(phone);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    type();
    ASSERT_EQ(typedShown(), typed);
    if (c.markLost) {
      ASSERT_TRUE(base::files::remove(base::paths::library() / "TypedBy"));
    }
    endProcess();
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_NO_FATAL_FAILURE(logIn("13800000001"));
    ASSERT_TRUE(shellIsRoot());
    settle();
    EXPECT_EQ(typedShown(), c.offered);
    endProcess();
  }
  base::paths::setHome(installed);
}

// A shared phone keeps what the last few accounts typed: colleagues who typed nothing (an empty
// search history each, or one an earlier version kept for each at every end) push nothing of
// 王示例's out, his kept sends counted with his set; once five
// colleagues who typed something had their sessions ended after his, his set goes, sends and all,
// and he hears it at his next sign-in.
TEST_F(AccountChangesTest, OnlyWhatWasTypedCountsForTheBoundAndASetItRemovedIsTold) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  type();
  const std::string hisSend = KeptSends::keyOf("clinic.stop", "10086");
  ASSERT_FALSE(KeptSends::keep(hisSend, {"外出参加学术会议", KeptSends::Stage::Kept, std::nullopt, base::Value::object()}));
  const auto told = [&] {
    std::vector<std::string> texts;
    for (const auto& alert : harness->alerts()) texts.push_back(alert->message());
    return texts;
  };
  const auto hisEnd = [&](const std::string& password) {
    endProcess();
    service.setPassword("10086", password);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot());
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
  };
  // A colleague signs in, searches or not, and the service ends his session at the next start.
  const auto colleague = [&](int i, bool searches) {
    const std::string pid = "2000" + std::to_string(i), phone = "1391000000" + std::to_string(i);
    ASSERT_NO_FATAL_FAILURE(logIn(phone));
    ASSERT_TRUE(shellIsRoot()) << harness->dump();
    settle();
    if (searches) DataBase::sharedDemoDB()->insertArticleWithArticle("搜索 " + pid);
    endProcess();
    service.setPassword(pid, "elsewhere");
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_FALSE(shellIsRoot());
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    service.setPassword(pid, "demo1234");
  };
  for (int i = 1; i <= 5; ++i) {
    const std::string pid = "2000" + std::to_string(i);
    service.add({pid, "1391000000" + std::to_string(i), "", "demo1234"});
    ASSERT_FALSE(hub->createAccount("im_" + pid, "pw-im_" + pid).has_value());
  }
  ASSERT_NO_FATAL_FAILURE(hisEnd("elsewhere1"));
  for (int i = 1; i <= 5; ++i) ASSERT_NO_FATAL_FAILURE(colleague(i, false));
  // Five histories with no search, kept at an end by an earlier version, which kept one for every
  // account; then one more end of a colleague who typed nothing.
  for (int i = 6; i <= 10; ++i) {
    const auto name = KeptForDoctor::keptName("Article.sqlite", "2000" + std::to_string(i));
    ASSERT_TRUE(name);
    const auto store = db::Database::openAtPath(base::paths::documents() / *name);
    ASSERT_TRUE(store && store->execute("CREATE TABLE IF NOT EXISTS Article(ArticleHistory text)"));
  }
  ASSERT_NO_FATAL_FAILURE(colleague(1, false));
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "elsewhere1"));
  ASSERT_TRUE(shellIsRoot());
  settle();
  EXPECT_EQ(told(), std::vector<std::string>{});
  EXPECT_EQ(typedShown(), allTyped()) << "five empty sets push nothing of his out";
  EXPECT_TRUE(KeptSends::find(hisSend));

  ASSERT_NO_FATAL_FAILURE(hisEnd("elsewhere2"));
  for (int i = 1; i <= 5; ++i) ASSERT_NO_FATAL_FAILURE(colleague(i, true));
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "elsewhere2"));
  ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot(); }));
  settle();
  EXPECT_EQ(told(), std::vector<std::string>{"手机已为其他账号保留内容,您上次未发表的草稿、搜索记录和未发送的内容已被删除"});
  EXPECT_EQ(typedShown(), std::vector<std::string>{});
  EXPECT_FALSE(KeptSends::find(hisSend)) << "his sends went with his set";
}

// What a log-out he asks for would discard is named first (his unsent posts, his sends kept unsent,
// or both), and goes when he confirms.
TEST_F(AccountChangesTest, ALogOutNamesHisUnsentPostsAndSendsAndDropsThemWhenHeConfirms) {
  const std::string hisSend = KeptSends::keyOf("questions.answer\nask\n17", "10086");
  struct Case {
    bool drafts, sends;
    const char* asked;
  } cases[] = {
      {true, false, "退出登录后,未发表的医圈动态草稿将被删除"},
      {false, true, "退出登录后,未发送的评论、回答等内容将被删除"},
      {true, true, "退出登录后,未发表的医圈动态草稿和未发送的评论、回答等内容将被删除"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    startAgain();
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
    ASSERT_TRUE(shellIsRoot());
    settle();
    if (c.drafts) type();
    if (c.sends) {
      ASSERT_FALSE(KeptSends::keep(hisSend, {"建议复查", KeptSends::Stage::Out, "40", base::Value::object()}));
    }
    bool confirmed = false;
    AccountSession::confirmLogOut([&] { confirmed = true; });
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), c.asked);
    ASSERT_TRUE(harness->pressAlertButton("退出登录")) << harness->lastError();
    ASSERT_TRUE(confirmed);
    ASSERT_NO_FATAL_FAILURE(logOutWhole());
    EXPECT_FALSE(KeptSends::find(hisSend));
    EXPECT_FALSE(KeptSends::holdsFor("10086"));
    EXPECT_EQ(filesHolding({kRealNameDraft, kAnonymousDraft, "建议复查"}), std::vector<std::string>{});
    endProcess();
  }
}

// A log-out he asks for that would discard an unsent post of his asks first: "取消" leaves him
// signed in with it, "退出登录" logs him out and it goes with the session. Without one, the log-out
// goes at once, whatever a removal left unfinished.
TEST_F(AccountChangesTest, ALogOutThatDiscardsADraftAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  const auto openSettings = [&] {
    auto stack = harness->navigationStack();
    ASSERT_FALSE(stack.empty());
    stack.back()->navigationController()->pushViewController(AllocDeallocViewController::create<SettingViewController>(),
                                                             false);
    base::RunLoop::main().runPending();
  };
  type();
  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_TRUE(harness->tap("退出登录")) << harness->lastError();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "退出登录后,未发表的医圈动态草稿将被删除");
  ASSERT_TRUE(harness->pressAlertButton("取消")) << harness->lastError();
  settle();
  EXPECT_TRUE(shellIsRoot());
  EXPECT_EQ(typedShown(), allTyped());

  ASSERT_TRUE(harness->tap("退出登录")) << harness->lastError();
  ASSERT_EQ(harness->alerts().size(), 1u);
  ASSERT_TRUE(harness->pressAlertButton("退出登录")) << harness->lastError();
  ASSERT_TRUE(harness->runUntil([&] { return !shellIsRoot() && harness->shows("登录"); }));
  settle();
  EXPECT_EQ(typedShown(), std::vector<std::string>{});
  ASSERT_NO_FATAL_FAILURE(logIn("13800000000"));
  settle();
  EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "gone with his log-out";

  // Nothing to discard, a removal the device did not finish aside (the record of a write left
  // alone, naming no picture file): no question.
  const auto record = base::binaryPropertyList({{"pictures", ""}});
  ASSERT_TRUE(record && base::files::writeAtomically(
                            base::paths::documents() / PublishDrafts::savingFileName(PublishDrafts::Kind::Anonymous), *record));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_TRUE(harness->tap("退出登录")) << harness->lastError();
  EXPECT_TRUE(harness->alerts().empty());
  ASSERT_TRUE(harness->runUntil([&] { return !shellIsRoot() && harness->shows("登录"); }));
}

// The server ends the session at the next start, and the power is cut at any step of that end:
// what he typed is his at the start after, never shown while nobody is signed in, and back when
// he signs in.
TEST_F(PowerCutDuringAnEndHeDidNotAskForTest, EveryCutLosesNothingHeTyped) {
  ASSERT_NO_FATAL_FAILURE(firstLogIn());
  settle();
  type();
  endProcess();
  service.setPassword("10086", "elsewhere1");
  durable::disarm();
  std::optional<durable::PowerCut> power(std::in_place);
  ASSERT_NO_FATAL_FAILURE(startAndSettle());
  ASSERT_FALSE(shellIsRoot());
  const testing_support::OutsideFolder outside(sandbox);
  const auto cuts = outside.homesLeftByEachCut(*power);
  ASSERT_GT(cuts.size(), 2u);
  power.reset();
  durable::disarm();
  endProcess();

  for (const auto& [number, home] : cuts) {
    SCOPED_TRACE("a cut after step " + std::to_string(number));
    base::paths::setHome(home);
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    EXPECT_FALSE(shellIsRoot()) << "the service still refuses the old password";
    EXPECT_EQ(typedShown(), std::vector<std::string>{}) << "nobody signed in";
    for (const auto& alert : harness->alerts()) alert->dismissWithClickedButtonIndex(0, false);
    ASSERT_NO_FATAL_FAILURE(logIn("13800000000", "elsewhere1"));
    ASSERT_TRUE(shellIsRoot());
    settle();
    EXPECT_EQ(typedShown(), allTyped());
    endProcess();
  }
  base::paths::setHome(sandbox.home());
}

}  // namespace
}  // namespace shell_test
