/*
 * Logs a second chat client in as did_7 and has it send friend requests to did_10086, the account
 * signed in on the application's side. The tests launch the application, sign that account in and
 * read the stored requests back as "user:reason:style" strings. The case of an empty user name
 * calls the delegate directly, and the last test checks that nothing is added once the delegate is
 * unregistered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Contacts/InvitationManager.h"
#include "ShellFixture.h"

namespace shell_test {
namespace {

struct FriendRequestTest : ShellTest {
  // This initialiser uses hub, so the base class must have set it in its own construction, which
  // comes before that of the members.
  std::shared_ptr<services::im::Client> peer = services::im::Client::create(hub->connect());

  // The ASSERT macros cannot be used in a constructor, hence EXPECT. The log-in callback is given
  // its chance to run by runPending() before done is checked.
  FriendRequestTest() {
    EXPECT_FALSE(peer->registerSDK("clinic#doctors", "apns_doctors").has_value());
    EXPECT_FALSE(hub->createAccount("did_7", "pw-7").has_value());
    bool done = false;
    peer->asyncLogin("did_7", "pw-7", [&](base::Value, std::optional<services::im::Error>) { done = true; });
    base::RunLoop::main().runPending();
    EXPECT_TRUE(done);
  }

  // An account without a list reads the same as one with an empty list.
  static std::vector<std::string> stored(const std::string& account) {
    std::vector<std::string> result;
    auto entities = InvitationManager::sharedInstance()->applyEmtitiesWithloginUser(account);
    for (const auto& entity : entities.value_or(std::vector<ApplyEntity>{}))
      result.push_back(entity.applicantUsername + ":" + entity.reason + ":" + std::to_string(entity.style));
    return result;
  }

  void requestFriendship(const std::string& message) {
    bool sent = false;
    peer->addBuddy("did_10086", message, [&](std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value()) << *error;
      sent = true;
    });
    // Waits for the sender's callback and for the stored entry. If the account already has an
    // entry, the second condition holds at once and only the callback is waited for.
    ASSERT_TRUE(harness->runUntil([&] { return sent && !stored("did_10086").empty(); }));
  }
};

TEST_F(FriendRequestTest, ARequestWithAMessageIsStoredForTheSignedInAccount) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  requestFriendship("我是七号");
  EXPECT_EQ(stored("did_10086"), (std::vector<std::string>{"did_7:我是七号:0"}));
}

TEST_F(FriendRequestTest, ARequestWithoutAMessageGetsTheLocalisedText) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  requestFriendship("");
  EXPECT_EQ(stored("did_10086"), (std::vector<std::string>{"did_7:did_7 请求加你为好友:0"}));
}

TEST_F(FriendRequestTest, ARequestWithoutAUserNameIsDropped) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  delegate->didReceiveBuddyRequest("", "你好");
  delegate->didReceiveBuddyRequest("", "");
  EXPECT_TRUE(stored("did_10086").empty());
}

TEST_F(FriendRequestTest, OnceUnregisteredTheDelegateHearsNoMoreRequests) {
  ASSERT_TRUE(launch());
  signInIm("did_10086");
  requestFriendship("hello");

  delegate->unRegisterIMNotification();
  auto other = services::im::Client::create(hub->connect());
  ASSERT_FALSE(other->registerSDK("clinic#doctors", "apns_doctors").has_value());
  ASSERT_FALSE(hub->createAccount("did_8", "pw-8").has_value());
  bool sent = false;
  other->asyncLogin("did_8", "pw-8", [&](base::Value, std::optional<services::im::Error>) {
    other->addBuddy("did_10086", "eight", [&](std::optional<services::im::Error>) { sent = true; });
  });
  // No entry is expected, so the sender's callback is the only signal to wait for; the pending
  // work is then run so that a late delivery would show.
  ASSERT_TRUE(harness->runUntil([&] { return sent; }));
  base::RunLoop::main().runPending();
  EXPECT_EQ(stored("did_10086"), (std::vector<std::string>{"did_7:hello:0"}));
}

}  // namespace
}  // namespace shell_test
