// The chat's history over a conversation of 10,000 mixed messages, as the doctor sees it
// after ten pull-downs (220 messages):
// - the main queue's share of the tenth pull-down (taking the rows made on the screen's
//   queue, reloading the table and laying out the rows in view), as the main thread's CPU
//   time; goal: within a 16 ms frame;
// - the screen queue's share: the 220 messages read and formatted into time and message rows;
// against a bare baseline measured in the same run: Conversation::loadNumbersOfMessages of
// 220. Goal: formatting within 3x the bare load. main() prints the figures and ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "ImBenchSession.h"
#include "Messaging/ChatRows.h"
#include "Messaging/ChatViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Date.h"
#include "base/RunLoop.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "services/im/Store.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace {

using namespace services::im;

constexpr int kMessages = 10000;
constexpr std::size_t kShown = 220;  // the first page of 20 and ten pull-downs of 20
constexpr const char* kPatient = "uid_3001";
constexpr const char* kDoctor = "did_10086";
constexpr std::int64_t kStart = 1741915800000;  // ms

base::Value names(bool own) {
  return {{"fromRealName", own ? "王示例" : "张三"}, {"fromAvatar", ""}, {"toRealName", own ? "张三" : "王示例"},
          {"toAvatar", ""}};
}

// Texts with emoticons and links, pictures, voices, places and shared links, from both
// sides, a minute or two apart.
void fill(Store& store) {
  store.addConversation(kPatient, false);
  std::vector<MessageRecord> batch;
  batch.reserve(kMessages);
  for (int i = 0; i < kMessages; ++i) {
    MessageRecord r;
    const bool own = i % 3 == 0;
    r.messageId = "m" + std::to_string(i);
    r.from = own ? kDoctor : kPatient;
    r.to = own ? kPatient : kDoctor;
    r.conversationChatter = kPatient;
    r.timestamp = kStart - static_cast<std::int64_t>(kMessages - i) * (45000 + (i % 4) * 20000);
    r.isRead = true;
    r.deliveryState = DeliveryState::Delivered;
    r.ext = names(own);
    switch (i % 8) {
      case 0:
      case 1:
      case 2:
        r.bodies = {MessageBody::makeText("医生您好[):]，这是我第" + std::to_string(i) +
                                          "次的血压记录，详见 http://example.org/bp/" + std::to_string(i))};
        break;
      case 3: r.bodies = {MessageBody::makeImage("", {400.0 + i % 7, 300}, 0.6, "p.jpg")}; break;
      case 4:
        r.bodies = {MessageBody::makeVoice("", 3 + i % 20)};
        r.ext["isPlayed"] = i % 16 == 4;
        break;
      case 5: r.bodies = {MessageBody::makeLocation(31.2, 121.4, "示例市第一人民医院门诊楼")}; break;
      case 6:
        r.bodies = {MessageBody::makeText("分享了一个链接")};
        r.ext["newMsgType"] = "share";
        r.ext["msgBody"] = {{"commentTxt", i % 16 == 6 ? "" : "推荐您看看这篇"},
                            {"imageUrl", ""},
                            {"title", "高血压患者的家庭血压监测"},
                            {"shareUrl", "https://example.org/a"},
                            {"posts_id", ""}};
        break;
      default: r.bodies = {MessageBody::makeText("好的[(F)]")};
    }
    batch.push_back(std::move(r));
  }
  store.saveMessages(batch);
}

struct Session : bench::ImSession {
  Session() : bench::ImSession("chat-history-bench", fill, "1", {kPatient}) {}
  std::shared_ptr<Conversation> conversation() const { return client->conversationForChatter(kPatient, false); }
};

std::shared_ptr<ui::TableView> tableIn(const std::shared_ptr<ui::View>& root) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
  for (const auto& subview : root->subviews())
    if (auto found = tableIn(subview)) return found;
  return nullptr;
}

// Runs the main loop until the table shows more rows than `before`; the main thread sleeps
// while the screen's queue works.
bool waitForRows(ui::TableView& table, int before) {
  return base::RunLoop::main().runUntil([&] { return table.numberOfRowsInSection(0) > before; },
                                        std::chrono::seconds(30));
}

void BM_ChatPullDownMainQueue220(benchmark::State& state) {
  Session session;
  for (auto _ : state) {
    state.PauseTiming();
    auto chat = AllocDeallocViewController::create<ChatViewController>(kPatient, false);
    auto root = chat->view();
    root->setFrame({0, 0, 375, 667});
    auto table = tableIn(root);
    waitForRows(*table, 0);
    for (int pull = 1; pull < 10; ++pull) {
      const int before = table->numberOfRowsInSection(0);
      chat->loadMoreMessages();
      waitForRows(*table, before);
    }
    root->layoutIfNeeded();
    state.ResumeTiming();
    // The tenth pull-down, on the main thread's CPU clock: what it does besides waiting.
    const int before = table->numberOfRowsInSection(0);
    const double start = bench::threadCpuSeconds();
    chat->loadMoreMessages();
    const bool shown = waitForRows(*table, before);
    root->layoutIfNeeded();
    state.SetIterationTime(bench::threadCpuSeconds() - start);
    if (!shown || table->visibleCells().empty()) state.SkipWithError("the tenth page did not show");
    state.PauseTiming();
    chat.reset();
    base::RunLoop::main().runPending();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChatPullDownMainQueue220)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ChatHistoryLoadAndFormat220(benchmark::State& state) {
  Session session;
  auto conversation = session.conversation();
  for (auto _ : state) {
    auto messages = conversation->loadNumbersOfMessages(kShown, std::numeric_limits<std::int64_t>::max());
    auto rows = ChatRows::formatMessages(messages, {}, {session.client, base::Date::now()});
    benchmark::DoNotOptimize(rows);
    if (messages.size() != kShown || rows.rows.size() < kShown) state.SkipWithError("expected 220 messages");
  }
}
BENCHMARK(BM_ChatHistoryLoadAndFormat220)->Unit(benchmark::kMillisecond);

void BM_ConversationLoadBare220(benchmark::State& state) {
  Session session;
  auto conversation = session.conversation();
  for (auto _ : state) {
    auto messages = conversation->loadNumbersOfMessages(kShown, std::numeric_limits<std::int64_t>::max());
    benchmark::DoNotOptimize(messages);
    if (messages.size() != kShown) state.SkipWithError("expected 220 messages");
  }
}
BENCHMARK(BM_ConversationLoadBare220)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& ms = *times;
  const double main = ms["BM_ChatPullDownMainQueue220"], format = ms["BM_ChatHistoryLoadAndFormat220"],
               bare = ms["BM_ConversationLoadBare220"];
  if (main > 0 && format > 0 && bare > 0)
    std::printf("\nchat history of %d messages, %zu shown: main-queue share of a pull-down %.2f ms (goal 16 ms); "
                "load and format %.2f ms, bare load %.2f ms; format / bare %.2fx (goal 3x)\n",
                kMessages, kShown, main, format, bare, format / bare);
  return 0;
}
