#include "demo/DemoChats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoStore.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"

namespace {

using demo_test::kRoot;

constexpr double kNow = 1741915800;  // 2025-03-14 09:30 in Shanghai

struct DemoChatsTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness harness;
  std::filesystem::path file = sandbox.home() / DemoStore::kFileName;
  std::filesystem::path folder = base::Bundle::main().resourcePath() / "demo";
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<DemoStore> store = std::make_shared<DemoStore>(file, kRoot);
  std::shared_ptr<DemoAccounts> accounts = DemoAccounts::create(store, "", base::Value::object(), hub);

  DemoChatsTest() { EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value()); }

  // The demo doctor's client logs in, as the application does after the API's log-in.
  void logIn() {
    bool done = false;
    client->asyncLogin("did_10086", "demo-im-10086", [&](base::Value, std::optional<services::im::Error> error) {
      EXPECT_FALSE(error.has_value()) << (error ? error->description : "");
      done = true;
    });
    ASSERT_TRUE(harness.runUntil([&] { return done; }));
    base::RunLoop::main().runPending();
  }

  std::size_t unread(const std::string& peer) {
    return client->conversationForChatter(peer, false)->unreadMessagesCount();
  }
};

TEST_F(DemoChatsTest, ThePeersWriteBeforeTheDoctorLogsInAndTheOlderMessagesCountAsRead) {
  auto chats = DemoChats::install(hub, client, store, *accounts, folder);
  ASSERT_TRUE(chats);
  for (const char* peer : {"uid_3001", "did_10087", "qid_501", "did_10086"}) EXPECT_TRUE(hub->hasAccount(peer)) << peer;
  logIn();
  EXPECT_EQ(unread("uid_3001"), 2u);
  EXPECT_EQ(unread("did_10087"), 1u);
  EXPECT_EQ(unread("qid_501"), 1u);
  auto latest = client->conversationForChatter("uid_3001", false)->latestMessage();
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->bodies().at(0).text, "这是我昨天的血压记录");
  EXPECT_EQ(base::stringMember(latest->ext(), "fromRealName"), "张三");
  EXPECT_EQ(base::stringMember(latest->ext(), "toRealName"), "王示例");
  auto share = client->conversationForChatter("did_10087", false)->latestMessage();
  EXPECT_EQ(base::stringMember(share->ext(), "newMsgType"), "share");
  EXPECT_EQ(base::stringMember(share->ext()["msgBody"], "posts_id"), "");
  EXPECT_TRUE(base::boolValue(base::member(store->section(DemoChats::kStoreSection), "delivered")));
}

TEST_F(DemoChatsTest, ALaterRunLeavesNothingMore) {
  auto chats = DemoChats::install(hub, client, store, *accounts, folder);
  logIn();
  // The doctor reads and deletes a conversation; the next run must not bring it back.
  client->conversationForChatter("uid_3001", false)->markAllMessagesAsRead(true);
  ASSERT_TRUE(client->removeConversationByChatter("qid_501", true, true));
  auto nextHub = services::im::LoopbackHub::create();
  auto nextStore = std::make_shared<DemoStore>(file, kRoot);
  EXPECT_EQ(DemoChats::install(nextHub, client, nextStore, *accounts, folder), nullptr);
  EXPECT_TRUE(nextHub->hasAccount("uid_3001")) << "the peers are there to answer";
  EXPECT_FALSE(nextHub->hasAccount("did_10086")) << "nothing waits for the doctor";
}

TEST_F(DemoChatsTest, TheMessagesHaveFixedIdsAndTimesBackFromTheStart) {
  const auto seeds = DemoChats::seeds(kNow, folder / "photos" / "photo1.jpg");
  std::vector<std::string> ids;
  for (const auto& seed : seeds) ids.push_back(seed.message.messageId);
  std::vector<std::string> again;
  for (const auto& seed : DemoChats::seeds(kNow + 86400, folder / "photos" / "photo1.jpg"))
    again.push_back(seed.message.messageId);
  EXPECT_EQ(ids, again);
  for (const auto& seed : seeds) {
    EXPECT_LT(seed.message.timestamp, static_cast<std::int64_t>(kNow * 1000)) << seed.message.messageId;
    for (const char* key : {"fromRealName", "fromAvatar", "toRealName", "toAvatar"})
      EXPECT_TRUE(seed.message.ext.contains(key)) << seed.message.messageId << " " << key;
  }
}

}  // namespace
