// What the store does for a burst of received messages, as the database runs it: the work
// grows as the burst does, not as the conversation or the burst's square. Every connection
// the process opens is watched through SQLite's own hooks, so the store needs none of its own.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "services/im/Conversation.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

// Per statement text: the most runs a prepared statement had made before one of its runs
// began (0 for one prepared for each run), and the virtual machine's steps of its last run.
class Statements {
 public:
  static Statements& shared() {
    static Statements* const statements = [] {
      auto* made = new Statements;
      sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Statements::watch));
      return made;
    }();
    return *statements;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    runsBefore_.clear();
    lastSteps_.clear();
  }
  // Of the statements whose text begins with `start`.
  int mostRunsBefore(const std::string& start) {
    std::lock_guard lock(mutex_);
    int most = -1;
    for (const auto& [sql, runs] : runsBefore_)
      if (sql.rfind(start, 0) == 0) most = std::max(most, runs);
    return most;
  }
  int lastSteps(const std::string& start) {
    std::lock_guard lock(mutex_);
    for (const auto& [sql, steps] : lastSteps_)
      if (sql.rfind(start, 0) == 0) return steps;
    return -1;
  }

 private:
  static int watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &Statements::traced, nullptr);
    return SQLITE_OK;
  }
  static int traced(unsigned type, void*, void* prepared, void*) {
    auto* statement = static_cast<sqlite3_stmt*>(prepared);
    const char* text = sqlite3_sql(statement);
    if (!text) return 0;
    auto& self = shared();
    std::lock_guard lock(self.mutex_);
    if (type == SQLITE_TRACE_STMT) {
      int& most = self.runsBefore_[text];
      most = std::max(most, sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_RUN, 0));
    } else {
      // Read and started again: the steps of this run alone.
      self.lastSteps_[text] = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
    }
    return 0;
  }

  std::mutex mutex_;
  std::map<std::string, int> runsBefore_;
  std::map<std::string, int> lastSteps_;
};
// Watching starts before any test opens a store.
[[maybe_unused]] const bool watchingStatements = (Statements::shared(), true);

constexpr const char* kDoctor = "did_10086";
constexpr const char* kPatient = "uid_3001";
constexpr std::int64_t kAt = 1741910400000;

class BurstWorkTest : public ImTest {
 protected:
  void SetUp() override {
    ImTest::SetUp();
    ASSERT_FALSE(hub->createAccount(kPatient, "pw-uid_3001").has_value());
    Statements::shared().clear();
  }
  void deliver(const std::string& id, std::int64_t at) {
    MessageRecord message;
    message.messageId = id;
    message.from = kPatient;
    message.to = kDoctor;
    message.timestamp = at;
    message.bodies = {MessageBody::makeText("血压 128/82")};
    message.ext = {{"fromRealName", "张三"}, {"fromAvatar", ""}, {"toRealName", "王示例"}, {"toAvatar", ""}};
    ASSERT_FALSE(hub->deliverMessage(message).has_value());
  }
};

// A statement repeated for each message of a batch (the look-up of its id, the write of its
// row) is prepared once for the batch, not once a message: each run after the first takes
// the statement the runs before it left. The burst is stored whole and in order all the same.
TEST_F(BurstWorkTest, ABatchsStatementsArePreparedOncePerBatch) {
  User doctor = loggedIn(kDoctor);
  constexpr std::size_t kBurst = 1200;
  std::vector<std::string> sent;
  for (std::size_t i = 0; i < kBurst; ++i) {
    sent.push_back("burst-" + std::to_string(i));
    deliver(sent.back(), kAt + static_cast<std::int64_t>(i));
  }
  pump();
  std::vector<std::string> stored;
  for (const auto& message :
       doctor.client->conversationForChatter(kPatient, false)->loadNumbersOfMessages(2 * kBurst, INT64_MAX))
    stored.push_back(message->messageId());
  EXPECT_EQ(stored, sent);
  const int batch = static_cast<int>(Client::kReceivedBatch);
  EXPECT_GE(Statements::shared().mostRunsBefore("INSERT INTO messages"), batch - 1) << "the rows' write";
  EXPECT_GE(Statements::shared().mostRunsBefore("SELECT 1 FROM messages WHERE id = ?"), batch - 1)
      << "the look-up of the received ids";
}

// Marking a conversation read reads its unread messages, not every message it holds: in a
// conversation of 2,000 read messages, a few new ones are marked read in fewer steps than
// there are messages.
TEST_F(BurstWorkTest, MarkingReadReadsTheUnreadMessagesAlone) {
  constexpr int kHeld = 2000;
  {
    auto store = Store::open(kDoctor);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->addConversation(kPatient, false));
    std::vector<MessageRecord> held;
    for (int i = 0; i < kHeld; ++i) {
      MessageRecord& r = held.emplace_back();
      r.messageId = "held-" + std::to_string(i);
      r.from = kPatient;
      r.to = kDoctor;
      r.conversationChatter = kPatient;
      r.timestamp = kAt - 3600000 + i;
      r.isRead = true;
      r.deliveryState = DeliveryState::Delivered;
      r.bodies = {MessageBody::makeText("早")};
    }
    ASSERT_TRUE(store->saveMessages(held));
  }
  User doctor = loggedIn(kDoctor);
  for (int i = 0; i < 5; ++i) deliver("new-" + std::to_string(i), kAt + i);
  pump();
  auto conversation = doctor.client->conversationForChatter(kPatient, false);
  ASSERT_EQ(conversation->unreadMessagesCount(), 5u);
  EXPECT_TRUE(conversation->markAllMessagesAsRead(true));
  EXPECT_EQ(conversation->unreadMessagesCount(), 0u);
  const int steps = Statements::shared().lastSteps("UPDATE messages SET is_read");
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, kHeld);
}

}  // namespace
}  // namespace im_test
