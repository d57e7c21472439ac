/*
 * Gives each test its own hub, client, clock and sandbox, and makes the client the application's
 * shared one for the length of the test. Setting up only registers the client; a test that needs
 * an account calls signIn itself. Signing in and out are asynchronous, so both helpers run the
 * main loop until the answer is in and then check it.
 */
#pragma once
// A sandbox with a signed-in IM account on an in-process hub, installed as the
// application's IM client, for the friend-application tests.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace contacts_test {

class ContactsTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client;

  void SetUp() override {
    client = services::im::Client::create(hub->connect());
    ASSERT_FALSE(client->registerSDK("clinic#doctors", "apns_doctors").has_value());
    services::im::Client::setShared(client);
  }

  // The shared pointer is cleared before the members go, so the application does not keep this
  // test's client after its hub.
  void TearDown() override { services::im::Client::setShared(nullptr); }

  // Signs the application's IM client in as `username`.
  void signIn(const std::string& username) {
    // An account is opened once and kept by the hub, so the same name can sign in again later with
    // the same derived password.
    if (!hub->hasAccount(username)) {
      ASSERT_FALSE(hub->createAccount(username, "pw-" + username).has_value());
    }
    std::optional<services::im::Error> failure;
    bool done = false;
    client->asyncLogin(username, "pw-" + username, [&](base::Value, std::optional<services::im::Error> error) {
      failure = error;
      done = true;
    });
    // The callback is delivered through the main loop; without this run done would still be false
    // at the check below.
    base::RunLoop::main().runPending();
    ASSERT_TRUE(done);
    ASSERT_FALSE(failure.has_value());
    ASSERT_EQ(client->loginUsername(), username);
  }

  void signOut() {
    bool done = false;
    client->asyncLogoff(false, [&](std::optional<services::im::Error>) { done = true; });
    base::RunLoop::main().runPending();
    ASSERT_TRUE(done);
    ASSERT_EQ(client->loginUsername(), "");
  }
};

}  // namespace contacts_test
