// Every command that sends a password's ciphertext or a code sent by text message leaves none
// of it behind: the URL cache keeps neither the request nor its reply (a log-in's holds the
// chat password), and the log names neither, whichever client the command goes through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Account/AccountApi.h"
#include "Account/DoctorInfo.h"
#include "Literature/LiteratureApi.h"
#include "Mine/MineApi.h"
#include "Tool/ApiSessionManager.h"
#include "base/Paths.h"
#include "base/Reachability.h"
#include "base/Text.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "support/HangGuard.h"
#include "support/Sandbox.h"
#include "support/Traces.h"

using base::Value;
using testing_support::FakeReply;

namespace {

constexpr const char* kPhone = "13800000000";
constexpr const char* kSmsCode = "730519";
constexpr const char* kChatPassword = "chat-password-5d2e";

struct SecretRequestsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;

  SecretRequestsTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
    base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
    ApiSessionManager::manager();
    DoctorInfo doctor;
    doctor.pid = "10086";
    EXPECT_TRUE(DoctorInfo{}.saveUserInfo(doctor));
    // Every command is accepted, and the answer carries what a log-in's does.
    const Value accepted = {{"code", 0},
                            {"msg", "ok"},
                            {"massags", LiteratureApi::kBound},
                            {"data", {{"pid", "10086"}, {"huanxin_password", kChatPassword}}}};
    for (const char* path : {"club/doctorApp.interface.php", "club/pointApp.interface.php", "index.interface.php"})
      server.on(path, FakeReply::json(accepted));
    server.on("club/doctorApp.interface.php?command=sendCode", FakeReply::json({{"code", 0}, {"msg", "sent"}}));
  }
  ~SecretRequestsTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  // Runs `send`, which calls `done` once answered, and waits for it.
  static void sendAndWait(const std::function<bool(std::function<void()> done)>& send) {
    auto answered = std::make_shared<bool>(false);
    ASSERT_TRUE(send([answered] { *answered = true; })) << "nothing was sent";
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return *answered; }, testing_support::hangGuard()));
  }
};

TEST_F(SecretRequestsTest, NoCommandCarryingASecretLeavesItInTheCacheOrTheLog) {
  testing_support::LogLines log;
  struct Case {
    const char* name;
    const char* route;
    std::vector<const char*> secrets;  // the parameters that carry one
    std::function<bool(std::function<void()>)> send;
  };
  const std::vector<Case> cases = {
      {"log-in", "club/doctorApp.interface.php?command=login", {"password"},
       [](auto done) {
         return AccountApi::login(kPhone, "demo1234", std::string("reg-1"), [done](auto&) { done(); });
       }},
      {"registration", "club/doctorApp.interface.php?command=register", {"password", "code"},
       [](auto done) {
         return AccountApi::registerAccount(kPhone, "demo1234", kSmsCode, "2", [done](auto&) { done(); });
       }},
      {"password reset", "club/doctorApp.interface.php?command=backPwd", {"newpwd", "code"},
       [](auto done) { return AccountApi::resetPassword(kPhone, kSmsCode, "new-5678", [done](auto&) { done(); }); }},
      {"password change", "club/doctorApp.interface.php?command=backPwd", {"oldpwd", "newpwd"},
       [](auto done) { return AccountApi::changePassword("demo1234", "new-5678", [done](auto&) { done(); }); }},
      {"phone binding", "club/doctorApp.interface.php?command=bindPhone", {"code"},
       [](auto done) {
         AccountApi::bindPhone(kPhone, kSmsCode, [done](auto&) { done(); });
         return true;
       }},
      {"points exchange", "club/pointApp.interface.php?command=addpoint", {"password"},
       [](auto done) { return MineApi::addPoint("5", "5000", "demo1234", [done](auto&) { done(); }); }},
      {"literature account binding", "index.interface.php?a=literature&m=zpBound", {"wkey"},
       [](auto done) { return LiteratureApi::zpBound("10086", "wf-user", "wf-pass", [done](auto&) { done(); }); }},
  };
  std::vector<std::pair<std::string, std::string>> sent;  // each case's secrets as they went out
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Twice: each try is a request of its own, its ciphertext another.
    for (int turn = 0; turn < 2; ++turn) {
      const std::size_t before = server.requestsTo(c.route).size();
      sendAndWait(c.send);
      ASSERT_EQ(server.requestsTo(c.route).size(), before + 1);
      const auto request = server.requestsTo(c.route).back();
      for (const char* name : c.secrets) {
        ASSERT_FALSE(request.param(name).empty()) << name;
        sent.emplace_back(c.name, request.param(name));
      }
    }
  }
  // What the cache would hold of a command without a secret, so that the search below can
  // find what a cache keeps.
  sendAndWait([](auto done) {
    AccountApi::sendCode(kPhone, AccountApi::CodeFor::Registration, [done](auto&) { done(); });
    return true;
  });
  const auto cacheFolder = base::paths::caches() / "URLCache";
  ASSERT_FALSE(testing_support::filesHolding(cacheFolder, "sendCode").empty()) << "the cache keeps a plain command";

  sent.emplace_back("the reply to a log-in", kChatPassword);
  for (const auto& [what, secret] : sent) {
    SCOPED_TRACE(what + ": " + secret);
    for (const auto& file : testing_support::filesHolding(sandbox.home(), secret))
      ADD_FAILURE() << "kept in " << file.string();
    // The ciphertext escaped as it stands in an address or a form.
    const std::string escaped = base::text::percentEscaped(secret);
    for (const auto& file : testing_support::filesHolding(sandbox.home(), escaped))
      ADD_FAILURE() << "kept escaped in " << file.string();
    for (const auto& line : log.holding(secret)) ADD_FAILURE() << "logged: " << line;
  }
}

}  // namespace
