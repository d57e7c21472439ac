// Reading the IM store at the sizes a busy doctor reaches: a page of history in a
// conversation of 100,000 messages, and the unread badge over 1,000 conversations.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Paths.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/Store.h"

namespace {

using namespace services::im;

constexpr std::int64_t kStart = 1500000000000;  // ms

MessageRecord record(const std::string& chatter, std::int64_t n, bool read) {
  MessageRecord r;
  r.messageId = chatter + "-" + std::to_string(n);
  r.from = chatter;
  r.to = "did_bench";
  r.conversationChatter = chatter;
  r.timestamp = kStart + n * 1000;
  r.isRead = read;
  r.deliveryState = DeliveryState::Delivered;
  r.bodies = {MessageBody::makeText("message number " + std::to_string(n))};
  r.ext = {{"fromRealName", "患者"}, {"fromAvatar", ""}, {"toRealName", "医生"}, {"toAvatar", ""}};
  return r;
}

// A fresh home with the bench account's store filled by `fill`, and a client logged in on it.
struct LoggedInClient {
  std::filesystem::path home;
  std::shared_ptr<LoopbackHub> hub;
  std::shared_ptr<Client> client;

  template <typename Fill>
  explicit LoggedInClient(Fill fill) {
    home = std::filesystem::temp_directory_path() / ("im-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    base::paths::setHome(home);
    {
      auto store = Store::open("did_bench");
      fill(*store);
    }
    hub = LoopbackHub::create();
    hub->createAccount("did_bench", "bench-password");
    client = Client::create(hub->connect());
    client->registerSDK("clinic#doctors", "apns_doctors");
    client->asyncLogin("did_bench", "bench-password", nullptr);
    base::RunLoop::main().runPending();
  }
  ~LoggedInClient() {
    client.reset();
    base::RunLoop::main().runPending();
    std::filesystem::remove_all(home);
    base::paths::setHome({});
  }
};

void BM_LoadTwentyBeforeTimeStampOf100k(benchmark::State& state) {
  constexpr std::int64_t kMessages = 100000;
  LoggedInClient session([](Store& store) {
    store.addConversation("uid_patient", false);
    std::vector<MessageRecord> batch;
    for (std::int64_t n = 0; n < kMessages; ++n) {
      batch.push_back(record("uid_patient", n, true));
      if (batch.size() == 10000) {
        store.saveMessages(batch);
        batch.clear();
      }
    }
  });
  auto conversation = session.client->conversationForChatter("uid_patient", false);
  std::int64_t before = kStart + 50000 * 1000;
  for (auto _ : state) {
    auto page = conversation->loadNumbersOfMessages(20, before);
    benchmark::DoNotOptimize(page);
    if (page.size() != 20) state.SkipWithError("expected 20 messages");
  }
}
BENCHMARK(BM_LoadTwentyBeforeTimeStampOf100k)->Unit(benchmark::kMillisecond);

void BM_TotalUnreadOver1000Conversations(benchmark::State& state) {
  LoggedInClient session([](Store& store) {
    std::vector<MessageRecord> batch;
    for (int c = 0; c < 1000; ++c) {
      auto chatter = "uid_" + std::to_string(c);
      store.addConversation(chatter, false);
      for (int n = 0; n < 20; ++n) batch.push_back(record(chatter, n, n < 15));
    }
    store.saveMessages(batch);
  });
  for (auto _ : state) {
    auto unread = session.client->totalUnreadMessagesCount();
    benchmark::DoNotOptimize(unread);
    if (unread != 5000) state.SkipWithError("expected 5000 unread messages");
  }
}
BENCHMARK(BM_TotalUnreadOver1000Conversations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
