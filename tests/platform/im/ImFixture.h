/*
 * Lets a test drive messaging clients against a loopback hub and see the outcome of each step at
 * once. A helper starts an asynchronous call on a client, runs the pending work of the main run
 * loop with pump(), and checks that the completion was called; login(), send(), resend() and
 * wait() then return the error it carried, where an empty optional means success. Meanwhile the
 * recorder attached to the client notes the events it is told of and keeps their payloads. An
 * account has to exist before its login, an order loggedIn() takes care of.
 */
#pragma once
// A hub with accounts and clients logged in to it, and a delegate that writes down every
// event, for the IM tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/ClientDelegate.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"

namespace im_test {

using namespace services::im;

using MessagePtr = std::shared_ptr<Message>;

inline const char* const kAppKey = "clinic#doctors";

// Names go into events in order of arrival, so tests can count them or compare their positions. Of
// the payloads, received, commands and deliveries grow with each event, while the remaining fields
// hold just the latest value and are overwritten.
class RecordingDelegate : public ClientDelegate {
 public:
  std::vector<std::string> events;
  std::vector<MessagePtr> received;
  std::vector<MessagePtr> commands;
  std::vector<MessagePtr> offline;
  std::vector<std::pair<MessagePtr, std::optional<Error>>> deliveries;
  std::vector<Buddy> buddies;
  std::vector<Group> groups;
  std::string lastUsername;
  std::string lastText;
  std::optional<Group> leftGroup;
  std::optional<GroupLeaveReason> leaveReason;

  int count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

  void didReceiveBuddyRequest(const std::string& username, const std::string& message) override {
    events.push_back("buddyRequest");
    lastUsername = username;
    lastText = message;
  }
  void didAcceptedByBuddy(const std::string& username) override {
    events.push_back("acceptedByBuddy");
    lastUsername = username;
  }
  void didDeclinedByBuddy(const std::string& username) override {
    events.push_back("declinedByBuddy");
    lastUsername = username;
  }
  void didRemovedByBuddy(const std::string& username) override {
    events.push_back("removedByBuddy");
    lastUsername = username;
  }
  void didAcceptBuddySucceed(const std::string& username) override {
    events.push_back("acceptSucceeded");
    lastUsername = username;
  }
  void didUpdateBuddyList(const std::vector<Buddy>& list) override {
    events.push_back("buddyList");
    buddies = list;
  }
  // The pointer is kept, not a copy of the message, so a test sees later changes to it, such as
  // the read flag, and the message stays alive while the recorder holds it.
  void didReceiveMessage(const MessagePtr& message) override {
    events.push_back("message");
    received.push_back(message);
  }
  void didReceiveCmdMessage(const MessagePtr& message) override {
    events.push_back("command");
    commands.push_back(message);
  }
  void willReceiveOfflineMessages() override { events.push_back("willReceiveOffline"); }
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& messages) override {
    events.push_back("didReceiveOffline");
    offline = messages;
  }
  void didUnreadMessagesCountChanged() override { events.push_back("unread"); }
  void didUpdateConversationList(const std::vector<std::shared_ptr<Conversation>>&) override {
    events.push_back("conversationList");
  }
  void didChangeDeliveryState(const MessagePtr& message, const std::optional<Error>& error) override {
    events.push_back("delivery");
    deliveries.emplace_back(message, error);
  }
  void didMessageAttachmentsStatusChanged(const MessagePtr&, const std::optional<Error>&) override {
    events.push_back("attachment");
  }
  void didUpdateGroupList(const std::vector<Group>& list, const std::optional<Error>&) override {
    events.push_back("groupList");
    groups = list;
  }
  void didLeaveGroup(const Group& group, GroupLeaveReason reason, const std::optional<Error>&) override {
    events.push_back("leftGroup");
    leftGroup = group;
    leaveReason = reason;
  }
  void groupDidUpdateInfo(const Group& group, const std::optional<Error>&) override {
    events.push_back("groupInfo");
    leftGroup = group;
  }
  void didLoginFromOtherDevice() override { events.push_back("otherDevice"); }
  // There is no default, so a value without a case here would leave no event.
  void didFindMessageStore(db::Opening found) override {
    switch (found) {
      case db::Opening::Opened:
        events.push_back("storeOpened");
        break;
      case db::Opening::StartedAnew:
        events.push_back("storeStartedAnew");
        break;
      case db::Opening::DamagedKept:
        events.push_back("storeDamagedKept");
        break;
      case db::Opening::Full:
        events.push_back("storeFull");
        break;
      case db::Opening::Lasting:
        events.push_back("storeLasting");
        break;
      case db::Opening::NotNow:
        events.push_back("storeNotNow");
        break;
    }
  }
  void didInterruptRecord() override { events.push_back("recordInterrupted"); }
};

// One user's client with a delegate attached.
struct User {
  std::string name;
  std::shared_ptr<Client> client;
  std::shared_ptr<RecordingDelegate> delegate;
};

// Members are built in the order they are declared, so the sandbox and the clock are in place
// before the hub is created. GoogleTest makes a fresh fixture for each test, so the hub's accounts
// do not carry over from one test to the next.
class ImTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  std::shared_ptr<LoopbackHub> hub = LoopbackHub::create();

  // The shipped settings open accounts for development; tests want a closed hub unless they say otherwise.
  void SetUp() override { sandbox.setSettings({{"IMHubOpenAccounts", false}}); }

  static void pump() { base::RunLoop::main().runPending(); }

  // The delegate is attached here, before any login, so the events of the login itself are
  // recorded. Tests that look at those events call this and login() themselves.
  User makeClient(const std::string& name) {
    User user{name, Client::create(hub->connect()), std::make_shared<RecordingDelegate>()};
    EXPECT_FALSE(user.client->registerSDK(kAppKey, "apns_doctors").has_value());
    user.client->addDelegate(user.delegate);
    return user;
  }

  std::optional<Error> login(User& user, const std::string& password) {
    std::optional<Error> result;
    // Tells a completion that never came from one that came without an error, since both leave
    // result empty.
    bool done = false;
    user.client->asyncLogin(user.name, password, [&](base::Value, std::optional<Error> error) {
      result = error;
      done = true;
    });
    pump();
    EXPECT_TRUE(done);
    return result;
  }

  // An account on the hub and its client, logged in.
  User loggedIn(const std::string& name) {
    // Calling this again for the same name within a test reuses the account and its password,
    // "pw-did_1" for did_1, and gives a second, new client.
    if (!hub->hasAccount(name)) {
      EXPECT_FALSE(hub->createAccount(name, "pw-" + name).has_value());
    }
    User user = makeClient(name);
    EXPECT_FALSE(login(user, "pw-" + name).has_value());
    // Counts in a test start from zero after the login. Only the names are cleared; payload fields
    // keep what the login brought.
    user.delegate->events.clear();
    return user;
  }

  static MessagePtr text(const std::string& to, const std::string& body, base::Value ext = {}) {
    return Message::create(to, {MessageBody::makeText(body)}, std::move(ext));
  }

  // Sends (or sends again) and runs the loop until the completion; answers the error it carried.
  std::optional<Error> send(User& from, const MessagePtr& message) {
    return sendBy(&Client::asyncSendMessage, from, message);
  }
  std::optional<Error> resend(User& from, const MessagePtr& message) {
    return sendBy(&Client::asyncResendMessage, from, message);
  }

  // A file of the phone's under tmp/, holding `bytes`.
  static std::string pictureFile(const std::string& name, const std::string& bytes) {
    auto path = base::paths::tmp() / name;
    EXPECT_TRUE(base::files::writeAtomically(path, bytes));
    return path.string();
  }

  // Fetches the message's thumbnail or attachment and runs the loop until it is fetched.
  static MessagePtr fetched(User& user, const MessagePtr& message, bool thumbnail) {
    // For fetches that should succeed: an error fails the test here. Reading *error is fine
    // because the streamed text is evaluated only when the expectation fails, which is when there
    // is an error.
    std::optional<Error> error;
    bool done = false;
    auto completion = [&](const MessagePtr&, std::optional<Error> e) {
      error = e;
      done = true;
    };
    if (thumbnail) {
      user.client->asyncFetchMessageThumbnail(message, nullptr, completion);
    } else {
      user.client->asyncFetchMessage(message, nullptr, completion);
    }
    pump();
    EXPECT_TRUE(done);
    EXPECT_FALSE(error.has_value()) << *error;
    return message;
  }

  using SendCall = MessagePtr (Client::*)(const MessagePtr&, Client::Progress, Client::MessageDone);
  // The member pointer picks the client method, so a first send and a resend go through the same
  // steps. The completion writes to locals by reference, so it has to run inside pump(), before
  // this returns.
  static std::optional<Error> sendBy(SendCall call, User& from, const MessagePtr& message) {
    std::optional<Error> result;
    bool done = false;
    ((*from.client).*call)(message, nullptr, [&](const MessagePtr&, std::optional<Error> error) {
      result = error;
      done = true;
    });
    pump();
    EXPECT_TRUE(done);
    return result;
  }

  // For client calls whose completion carries an error alone. The test passes a function that
  // receives the completion and hands it on to the client.
  static std::optional<Error> wait(const std::function<void(Client::Done)>& call) {
    std::optional<Error> result;
    bool done = false;
    call([&](std::optional<Error> error) {
      result = error;
      done = true;
    });
    pump();
    EXPECT_TRUE(done);
    return result;
  }
};

}  // namespace im_test
