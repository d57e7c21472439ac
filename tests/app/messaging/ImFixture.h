#pragma once
// A signed-in doctor ("10086", IM account "did_10086") and a colleague ("did_7") on the same
// IM hub who sends messages, the doctor's client shared, and a manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "media/SystemSound.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"

namespace messaging_test {

inline constexpr const char* kDoctorIm = "did_10086";
inline constexpr const char* kColleagueIm = "did_7";

class ImFixture : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<services::im::Client> colleague = services::im::Client::create(hub->connect());
  std::optional<testing_support::AppHarness> harness{std::in_place};

  explicit ImFixture(double wallStart = 1500000000.0) : clock(wallStart) {
    services::im::Client::setShared(client);
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
    EXPECT_FALSE(colleague->registerSDK("clinic#doctors", "apns").has_value());
    login(client, kDoctorIm);
    login(colleague, kColleagueIm);
    EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict(
        {{"pid", "10086"}, {"isjob", "1"}, {"realname", "李医生"}, {"huanxin_username", kDoctorIm}}));
  }

  ~ImFixture() override {
    harness.reset();
    services::im::Client::setShared(nullptr);
  }

  void login(const std::shared_ptr<services::im::Client>& who, const std::string& username) {
    if (!hub->hasAccount(username)) {
      EXPECT_FALSE(hub->createAccount(username, "pw-" + username).has_value());
    }
    bool done = false;
    who->asyncLogin(username, "pw-" + username, [&](base::Value, std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      done = true;
    });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done) << username;
  }

  // A new group of the colleague's with the doctor in it, in the doctor's client's group
  // list; "" (and a failure) when the hub made none.
  std::string groupWithDoctor(const std::string& subject) {
    auto group = hub->createGroup(subject, kColleagueIm, {kColleagueIm, kDoctorIm}, false);
    EXPECT_TRUE(group) << subject;
    bool fetched = false;
    client->asyncFetchMyGroupsList(
        [&](std::vector<services::im::Group>, std::optional<services::im::Error>) { fetched = true; });
    EXPECT_TRUE(harness->runUntil([&] { return fetched; }));
    return group.value_or("");
  }

  // The colleague sends a text (to the doctor, or to a group) and the doctor's client has it.
  void receiveText(const std::string& text, const std::string& to = kDoctorIm, bool isGroup = false,
                   base::Value ext = base::Value::object()) {
    auto message =
        services::im::Message::create(to, {services::im::MessageBody::makeText(text)}, std::move(ext), isGroup);
    const auto before = client->totalUnreadMessagesCount();
    colleague->asyncSendMessage(message, nullptr, nullptr);
    ASSERT_TRUE(harness->runUntil([&] { return client->totalUnreadMessagesCount() > before; }));
    base::RunLoop::main().runPending();
  }

  // The doctor's push options as the IM service keeps them.
  void setPushOptions(const services::im::PushOptions& options) {
    bool updated = false;
    client->asyncUpdatePushOptions(options, [&](std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value());
      updated = true;
    });
    ASSERT_TRUE(harness->runUntil([&] { return updated; }));
  }

  static void setBoolDefault(const std::string& key, bool value) { base::UserDefaults::standard().setBool(value, key); }

  static const std::vector<std::string>& played() { return media::SystemSound::shared()->played(); }
  static const std::vector<ui::LocalNotification>& notices() { return ui::Application::shared().localNotifications(); }
};

}  // namespace messaging_test
