// The message tab over 1,000 conversations, each with a latest message: the tab's rebuild
// (the conversations read with their badges and latest messages, sorted newest first, the
// table reloaded) with the row texts of one screenful laid out (name, subtitle with its
// emoticons, time and badge of every row in view), against a bare baseline measured in the
// same run: Client::conversations() and a sort by each one's latest time. Goal: a rebuild
// within a 16 ms frame; main() prints both and their ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ImBenchSession.h"
#include "Messaging/ChatListCell.h"
#include "Messaging/MessageViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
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

void BM_MessageTabRebuild1000(benchmark::State& state) {
  Session session;
  auto tab = AllocDeallocViewController::create<MessageViewController>();
  auto root = tab->view();
  root->setFrame({0, 64, 375, 554});
  root->layoutIfNeeded();
  auto table = tableIn(root);
  for (auto _ : state) {
    tab->refreshDataSource();
    root->layoutIfNeeded();
    // The rows in view, each with its texts.
    std::size_t shown = 0;
    for (const auto& cell : table->visibleCells()) {
      auto row = std::dynamic_pointer_cast<ChatListCell>(cell);
      if (!row) continue;
      row->layoutIfNeeded();
      benchmark::DoNotOptimize(row->detailLabel()->bounds());
      ++shown;
    }
    if (table->numberOfRowsInSection(0) != kConversations || shown < 8) state.SkipWithError("expected 1000 rows");
  }
}
BENCHMARK(BM_MessageTabRebuild1000)->Unit(benchmark::kMillisecond);

void BM_ConversationsSortedBare1000(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    auto conversations = session.client->conversations();
    std::vector<std::pair<std::int64_t, std::shared_ptr<Conversation>>> byTime;
    byTime.reserve(conversations.size());
    for (auto& conversation : conversations) {
      auto latest = conversation->latestMessage();
      byTime.emplace_back(latest ? latest->timestamp() : 0, std::move(conversation));
    }
    std::stable_sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    benchmark::DoNotOptimize(byTime);
    if (byTime.size() != kConversations) state.SkipWithError("expected 1000 conversations");
  }
}
BENCHMARK(BM_ConversationsSortedBare1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  const double tab = ms["BM_MessageTabRebuild1000"], bare = ms["BM_ConversationsSortedBare1000"];
  if (tab > 0 && bare > 0)
    std::printf("\nmessage tab over %d conversations: rebuild with a screenful of rows %.2f ms (goal 16 ms), "
                "bare conversations() and sort %.2f ms; tab / bare %.2fx\n",
                kConversations, tab, bare, tab / bare);
  return 0;
}
