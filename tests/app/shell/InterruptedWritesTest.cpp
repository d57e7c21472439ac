#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "Shell/ZVTabBarController.h"
#include "base/FileCalls.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/FakeApiServer.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace shell_test {
namespace {

using base::Value;
using base::files::FileCall;
using testing_support::FakeReply;

constexpr const char* kGroupsRoute = "index.interface.php?a=chat&m=groupInit";

// A signal may interrupt any call the application makes to write its files (EINTR). That says
// only that the call was not made: made again, it goes through, so nothing is told and nothing
// is lost.
class InterruptedWritesTest : public ShellTest {
 protected:
  InterruptedWritesTest() {
    markGuideSeen();
    server.on(kGroupsRoute, FakeReply::json({{"code", 0}, {"msg", "ok"}}));
    EXPECT_FALSE(hub->createAccount("im_10086", "pw-im_10086"));
    server.on(kLoginRoute, FakeReply::json({{"code", 0},
                                            {"msg", "登录成功"},
                                            {"data",
                                             {{"pid", "10086"},
                                              {"isjob", "1"},
                                              {"isdoctor", 1},
                                              {"realname", "李医生"},
                                              {"phone", "13800000000"},
                                              {"photo", ""},
                                              {"huanxin_username", "im_10086"},
                                              {"huanxin_password", "pw-im_10086"}}}}));
  }

  bool shellIsRoot() const {
    return std::dynamic_pointer_cast<ZVTabBarController>(delegate->window()->rootViewController()) != nullptr;
  }

  void startAgain() {
    client = services::im::Client::create(hub->connect());
    services::im::Client::setShared(client);
    ASSERT_TRUE(relaunch());
  }
};

// Each kind of call, in a run of its own: every call of that kind made while the doctor logs in
// is interrupted once. He is told nothing, and the next start finds him logged in, his chat
// service with him.
TEST_F(InterruptedWritesTest, ALogInWhoseWritesAreInterruptedIsKeptWithoutAWord) {
  for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Rename}) {
    SCOPED_TRACE(static_cast<int>(call));
    DoctorInfo::removeDoctorInfo();
    startAgain();
    ASSERT_TRUE(harness->runUntil([&] { return harness->shows("登录"); }));
    {
      base::files::FailingFileCalls interrupted({{EINTR, call}});
      ASSERT_TRUE(harness->fillField(0, "13800000000")) << harness->lastError();
      ASSERT_TRUE(harness->fillField(1, "demo1234")) << harness->lastError();
      ASSERT_TRUE(harness->tap("登录")) << harness->lastError();
      ASSERT_TRUE(harness->runUntil([&] { return shellIsRoot() || !harness->alerts().empty(); }));
      ASSERT_TRUE(harness->runUntil([&] { return net::HttpClient::shared().runningCount() == 0; }));
      base::RunLoop::main().runPending();
      EXPECT_GT(interrupted.failed(), 0u) << "the log-in made such calls";
    }
    EXPECT_TRUE(shellIsRoot());
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();

    startAgain();
    base::RunLoop::main().runPending();
    EXPECT_TRUE(shellIsRoot()) << "logged in at the next start";
    EXPECT_TRUE(harness->alerts().empty()) << harness->alerts().front()->message();
    EXPECT_EQ(DoctorInfo::doctorInfo().pid, "10086");
    EXPECT_TRUE(harness->runUntil([&] { return client->isLoggedIn(); })) << "the chat service logs in with him";
  }
}

}  // namespace
}  // namespace shell_test
