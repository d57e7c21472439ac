// Reading the IM store at the sizes a busy doctor reaches: a page of history in a
// conversation of 100,000 messages, the unread badge over 1,000 and 10,000
// conversations, and a conversation list of 1,000 conversations (badge and latest
// message each) read per row, through the grouped query, and as one bare sqlite3
// query over the same rows, the baseline: main() prints the ratio, and times the two
// again in turns for a ratio the machine's drift does not enter.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BareConversationQuery.h"
#include "BenchSupport.h"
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

// Every conversation with unread messages: what made the old count grow with them.
void BM_TotalUnreadOver10000Conversations(benchmark::State& state) {
  LoggedInClient session([](Store& store) {
    std::vector<MessageRecord> batch;
    for (int c = 0; c < 10000; ++c) {
      auto chatter = "uid_" + std::to_string(c);
      store.addConversation(chatter, false);
      for (int n = 0; n < 5; ++n) batch.push_back(record(chatter, n, n < 2));
    }
    store.saveMessages(batch);
  });
  for (auto _ : state) {
    auto unread = session.client->totalUnreadMessagesCount();
    benchmark::DoNotOptimize(unread);
    if (unread != 30000) state.SkipWithError("expected 30000 unread messages");
  }
}
BENCHMARK(BM_TotalUnreadOver10000Conversations)->Unit(benchmark::kMillisecond);

constexpr int kListed = 1000;

void fillConversations(Store& store) {
  std::vector<MessageRecord> batch;
  for (int c = 0; c < kListed; ++c) {
    auto chatter = "uid_" + std::to_string(c);
    store.addConversation(chatter, false);
    for (int n = 0; n < 20; ++n) batch.push_back(record(chatter, n, n < 15 || c % 2 == 0));
  }
  store.saveMessages(batch);
}

// The way a list refreshed before: each row's badge and latest message, one query each.
void BM_ConversationListPerRow1000(benchmark::State& state) {
  LoggedInClient session(fillConversations);
  for (auto _ : state) {
    std::size_t unread = 0;
    for (const auto& conversation : session.client->conversations()) {
      unread += conversation->unreadMessagesCount();
      benchmark::DoNotOptimize(conversation->latestMessage());
    }
    if (unread != 2500) state.SkipWithError("expected 2500 unread messages");
  }
}
BENCHMARK(BM_ConversationListPerRow1000)->Unit(benchmark::kMillisecond);

// A list through the client: the rows' total unread count, or -1 when the rows are not the 1,000 expected.
std::int64_t groupedList(Client& client) {
  auto rows = client.conversationSummaries();
  std::int64_t unread = 0;
  for (const auto& row : rows) unread += static_cast<std::int64_t>(row.unreadCount);
  return rows.size() == kListed ? unread : -1;
}

void BM_ConversationListGrouped1000(benchmark::State& state) {
  LoggedInClient session(fillConversations);
  for (auto _ : state) {
    if (groupedList(*session.client) != 2500) state.SkipWithError("expected 1000 rows, 2500 unread");
  }
}
BENCHMARK(BM_ConversationListGrouped1000)->Unit(benchmark::kMillisecond);

// The baseline: the store's own query over the same rows; the unread total, or -1 when
// the rows came out wrong.
std::int64_t bareList(const bench::BareConversationQuery& bare) {
  const auto read = bare.read();
  return read.rows == static_cast<std::size_t>(kListed) ? read.unread : -1;
}

void BM_ConversationListBareSqlite1000(benchmark::State& state) {
  LoggedInClient session(fillConversations);
  bench::BareConversationQuery bare("did_bench");
  if (!bare.isOpen()) {
    state.SkipWithError("cannot open the store");
    return;
  }
  for (auto _ : state) {
    if (bareList(bare) != 2500) state.SkipWithError("expected 1000 rows, 2500 unread");
  }
}
BENCHMARK(BM_ConversationListBareSqlite1000)->Unit(benchmark::kMillisecond);

// The grouped list and the bare query timed in turns, run by run, so that a drift of the
// machine's speed between the two benchmarks above does not enter the ratio.
void printListInTurns(int runs, int callsEach) {
  LoggedInClient session(fillConversations);
  bench::BareConversationQuery bare("did_bench");
  bench::require(bare.isOpen(), "cannot open the store");
  auto medianMs = [&](auto call) {
    std::vector<double> times;
    for (int i = 0; i < callsEach; ++i) {
      const auto start = std::chrono::steady_clock::now();
      bench::require(call() == 2500, "a list came out wrong");
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::median(times);
  };
  std::vector<double> ratios, grouped, bareTimes;
  for (int run = 1; run <= runs; ++run) {
    grouped.push_back(medianMs([&] { return groupedList(*session.client); }));
    bareTimes.push_back(medianMs([&] { return bareList(bare); }));
    ratios.push_back(grouped.back() / bareTimes.back());
    std::printf("  run %d: grouped %.2f ms, bare sqlite3 %.2f ms, ratio %.2fx\n", run, grouped.back(),
                bareTimes.back(), ratios.back());
  }
  std::printf("conversation list of %d in turns, median of %d runs: grouped %.2f ms, bare sqlite3 %.2f ms, "
              "ratio %.2fx (runs %.2fx to %.2fx)\n",
              kListed, runs, bench::median(grouped), bench::median(bareTimes), bench::median(ratios),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  double grouped = ms["BM_ConversationListGrouped1000"], perRow = ms["BM_ConversationListPerRow1000"],
         bare = ms["BM_ConversationListBareSqlite1000"];
  if (grouped > 0 && bare > 0) {
    std::printf("\nconversation list of %d: grouped %.2f ms, per row %.2f ms, bare sqlite3 %.2f ms; "
                "grouped / bare %.2fx\n",
                kListed, grouped, perRow, bare, grouped / bare);
    printListInTurns(9, 30);
  }
  return 0;
}
