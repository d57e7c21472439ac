#pragma once
// The contacts screens' fixture with the application's IM client on a road the test can
// steer (ScriptedImTransport), signed in as the doctor's account, and the shared
// new-friends list read anew for it.

#include <memory>
#include <string>

#include "Contacts/ApplyViewController.h"
#include "ContactsScreenFixture.h"
#include "ScriptedImTransport.h"

namespace contacts_test {

class ImContactsTest : public ContactsScreenTest {
 protected:
  std::shared_ptr<ScriptedImTransport> road;

  ImContactsTest() {
    bool done = false;
    client->asyncLogoff(false, [&](std::optional<services::im::Error>) { done = true; });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
    road = std::make_shared<ScriptedImTransport>(hub->connect());
    client = services::im::Client::create(road);
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
    services::im::Client::setShared(client);
    done = false;
    client->asyncLogin(kDoctorIm, std::string("pw-") + kDoctorIm, [&](base::Value, std::optional<services::im::Error>) {
      done = true;
    });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
    ApplyViewController::shareController()->addNewApply(base::Value::object());
  }

  // An account on the service that is the doctor's buddy.
  void befriend(const std::string& username) {
    openAccount(username);
    EXPECT_FALSE(hub->makeBuddies(kDoctorIm, username).has_value());
  }
  // An application waiting in the new-friends list.
  static void applicationFrom(const std::string& username, int style = 0) {
    ApplyViewController::shareController()->addNewApply(
        {{"username", username}, {"applyMessage", "你好"}, {"applyStyle", style}});
  }
};

}  // namespace contacts_test
