/*
 * Exercises the push object as a recorder of what the application asked for: registration, launch
 * options, notifications, device token and tags. Tag results arrive through a callback on the main
 * queue, which the tests run by hand, and the result code can be set in advance to play a failure.
 * The state belongs to the current sandbox, so each test starts as a new install.
 */
#include "services/Push.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "support/Sandbox.h"

using services::Push;

namespace {

struct PushTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<Push> push = Push::shared();
};

TEST_F(PushTest, RegistrationIsRecordedAsTheApplicationMadeIt) {
  // 64 is a bit outside the three kinds; the mask removes it and leaves their sum, 7.
  push->registerForRemoteNotificationTypes(Push::Badge | Push::Sound | Push::Alert | 64, {"reply"});
  push->setupWithOption({{"remoteNotification", {{"t", 2}}}});
  EXPECT_EQ(push->registeredTypes(), 7) << "only the three known kinds are kept";
  EXPECT_EQ(push->categories(), std::vector<std::string>{"reply"});
  EXPECT_TRUE(push->isSetUp());
  EXPECT_EQ(push->launchOptions()["remoteNotification"]["t"], 2);

  push->handleRemoteNotification({{"t", "3"}, {"aps", {{"alert", "新消息"}}}});
  push->handleRemoteNotification({{"t", 1}});
  ASSERT_EQ(push->receivedNotifications().size(), 2u);
  // The payload is kept as it came: "3" stays a string, while the second notification has a number
  // under the same key.
  EXPECT_EQ(push->receivedNotifications()[0]["t"], "3");
}

TEST_F(PushTest, RegistrationIdentifierComesWithTheTokenAndStaysForTheSandbox) {
  EXPECT_EQ(push->registrationID(), "") << "no token yet";
  push->registerDeviceToken("a1b2c3");
  const std::string id = push->registrationID();
  EXPECT_EQ(id.size(), 24u);
  push->registerDeviceToken("d4e5f6");
  EXPECT_EQ(push->registrationID(), id) << "a new token keeps the identifier";
  EXPECT_EQ(push->deviceToken(), "d4e5f6");

  {
    testing_support::Sandbox other;
    // Under the inner sandbox the shared object has no token yet. It is then given the first
    // install's token, so the different identifier shows that the token alone does not determine
    // it.
    auto elsewhere = Push::shared();
    EXPECT_EQ(elsewhere->deviceToken(), "");
    elsewhere->registerDeviceToken("a1b2c3");
    EXPECT_NE(elsewhere->registrationID(), id) << "another install, another identifier";
  }
}

TEST_F(PushTest, TagsCompleteOnTheMainQueueWithSuccessOrTheSetFailure) {
  std::vector<int> codes;
  std::set<std::string> reportedTags;
  std::string reportedAlias;
  // The callback holds references to the locals above, so the queue has to run while they are
  // still in scope.
  push->setTags({"1024"}, "1024", [&](int code, const std::set<std::string>& tags, const std::string& alias) {
    codes.push_back(code);
    reportedTags = tags;
    reportedAlias = alias;
  });
  EXPECT_TRUE(codes.empty()) << "not before the main queue runs";
  base::RunLoop::main().runPending();
  EXPECT_EQ(codes, std::vector<int>{Push::kSuccess});
  EXPECT_EQ(reportedTags, std::set<std::string>{"1024"});
  EXPECT_EQ(reportedAlias, "1024");
  EXPECT_EQ(push->alias(), "1024");

  // Makes the next tagging fail with this code: the callback receives it, and tags and alias keep
  // their earlier values.
  push->setTagsResultCode(6002);
  push->setTags({"2048"}, "2048", [&](int code, const auto&, const auto&) { codes.push_back(code); });
  base::RunLoop::main().runPending();
  EXPECT_EQ(codes, (std::vector<int>{Push::kSuccess, 6002}));
  EXPECT_EQ(push->tags(), std::set<std::string>{"1024"}) << "a failed tagging keeps the earlier tags";
  EXPECT_EQ(push->alias(), "1024");
  // The completion is optional; null is accepted.
  push->setTags({"x"}, "x", nullptr);
}

}  // namespace
