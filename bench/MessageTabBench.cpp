// The message tab over 1,000 conversations, each with a latest message: the tab's rebuild
// (the conversations read with their badges and latest messages, sorted newest first, the
// table reloaded) with the row texts of one screenful laid out (name, subtitle with its
// emoticons, time and badge of every row in view), against a bare baseline measured in the
// same run: one bare sqlite3 query of the same conversations with their badges and latest
// messages, every column read. Goals: a rebuild within a 16 ms frame and within 1.3 times
// the bare query. main() prints both, then times the two again in turns, run by run, for a
// ratio the machine's drift does not enter (MESSAGE_TAB_BENCH_RUNS runs, default 7).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BareConversationQuery.h"
#include "BenchSupport.h"
#include "ImBenchSession.h"
#include "Messaging/ChatListCell.h"
#include "Messaging/MessageViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace {

using namespace services::im;

constexpr int kConversations = 1000;
constexpr std::int64_t kStart = 1741910400000;  // ms

// 1,000 patients who each wrote twice, some with emoticons; every tenth conversation unread.
void fill(Store& store) {
  std::vector<MessageRecord> batch;
  for (int c = 0; c < kConversations; ++c) {
    const std::string chatter = "uid_" + std::to_string(3000 + c);
    store.addConversation(chatter, false);
    for (int n = 0; n < 2; ++n) {
      MessageRecord r;
      r.messageId = chatter + "-" + std::to_string(n);
      r.from = chatter;
      r.to = "did_10086";
      r.conversationChatter = chatter;
      r.timestamp = kStart - static_cast<std::int64_t>((c * 7919) % 100000) * 60000 + n * 1000;
      r.isRead = c % 10 != 0;
      r.deliveryState = DeliveryState::Delivered;
      r.bodies = {MessageBody::makeText("医生您好[):]，这是我第" + std::to_string(c) + "次的血压记录[(F)]")};
      r.ext = {{"fromRealName", "患者" + std::to_string(c)}, {"fromAvatar", ""}, {"toRealName", "王示例"},
               {"toAvatar", ""}};
      batch.push_back(std::move(r));
    }
  }
  store.saveMessages(batch);
}

// The demo doctor signed in on a fresh home with the conversations in the IM store.
struct Session : bench::ImSession {
  Session() : bench::ImSession("message-tab-bench", fill, "2") {}
};

std::shared_ptr<ui::TableView> tableIn(const std::shared_ptr<ui::View>& root) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
  for (const auto& subview : root->subviews())
    if (auto found = tableIn(subview)) return found;
  return nullptr;
}

// The tab over the session's conversations, laid out in a phone-sized frame.
struct Tab {
  std::shared_ptr<MessageViewController> controller = AllocDeallocViewController::create<MessageViewController>();
  std::shared_ptr<ui::View> root = controller->view();
  std::shared_ptr<ui::TableView> table;

  Tab() {
    root->setFrame({0, 64, 375, 554});
    root->layoutIfNeeded();
    table = tableIn(root);
  }

  // One rebuild with the rows in view laid out, each with its texts; false when rows are missing.
  bool rebuild() {
    controller->refreshDataSource();
    root->layoutIfNeeded();
    std::size_t shown = 0;
    for (const auto& cell : table->visibleCells()) {
      auto row = std::dynamic_pointer_cast<ChatListCell>(cell);
      if (!row) continue;
      row->layoutIfNeeded();
      benchmark::DoNotOptimize(row->detailLabel()->bounds());
      ++shown;
    }
    return table->numberOfRowsInSection(0) == kConversations && shown >= 8;
  }
};

bool bareQuery(const bench::BareConversationQuery& bare) {
  return bare.read().rows == static_cast<std::size_t>(kConversations);
}

void BM_MessageTabRebuild1000(benchmark::State& state) {
  Session session;
  Tab tab;
  for (auto _ : state)
    if (!tab.rebuild()) state.SkipWithError("expected 1000 rows");
}
BENCHMARK(BM_MessageTabRebuild1000)->Unit(benchmark::kMillisecond);

void BM_ConversationsBareQuery1000(benchmark::State& state) {
  Session session;
  bench::BareConversationQuery bare("did_10086");
  if (!bare.isOpen()) state.SkipWithError("cannot open the store");
  for (auto _ : state)
    if (!bareQuery(bare)) state.SkipWithError("expected 1000 conversations");
}
BENCHMARK(BM_ConversationsBareQuery1000)->Unit(benchmark::kMillisecond);

// The rebuild and the bare query in turns, 50 calls of each a run: the median call of each.
void printInTurns(int runs) {
  Session session;
  Tab tab;
  bench::BareConversationQuery bare("did_10086");
  auto medianMs = [](auto call) {
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
      const auto start = std::chrono::steady_clock::now();
      bench::require(call(), "a call came out wrong");
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::median(times);
  };
  std::vector<double> ratios, tabTimes, bareTimes;
  for (int run = 1; run <= runs; ++run) {
    tabTimes.push_back(medianMs([&] { return tab.rebuild(); }));
    bareTimes.push_back(medianMs([&] { return bareQuery(bare); }));
    ratios.push_back(tabTimes.back() / bareTimes.back());
    std::printf("  run %d: tab rebuild %.2f ms, bare query %.2f ms, ratio %.2fx\n", run, tabTimes.back(),
                bareTimes.back(), ratios.back());
  }
  std::printf("in turns, median of %d runs: tab rebuild %.2f ms, bare query %.2f ms, ratio %.2fx "
              "(runs %.2fx to %.2fx; goal 1.3x)\n",
              runs, bench::median(tabTimes), bench::median(bareTimes), bench::median(ratios),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  const double tab = ms["BM_MessageTabRebuild1000"], bare = ms["BM_ConversationsBareQuery1000"];
  if (tab > 0 && bare > 0)
    std::printf("\nmessage tab over %d conversations: rebuild with a screenful of rows %.2f ms (goal 16 ms), "
                "bare query %.2f ms; tab / bare %.2fx\n",
                kConversations, tab, bare, tab / bare);
  const char* runsSetting = std::getenv("MESSAGE_TAB_BENCH_RUNS");
  printInTurns(runsSetting ? std::max(1, std::atoi(runsSetting)) : 7);
  return 0;
}
