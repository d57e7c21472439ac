// A burst of 10,000 texts from 张三 arriving at once while his chat is open, with the unread
// counter listening as the tab shell's does: from the moment they reach the main run loop
// (the hub has posted them) until the chat's table holds a row for each and is laid out,
// in real time. Goal: under 2 s on one core. main() prints the figure with the process's
// resident memory before the burst and its peak, beside the bytes of the texts.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "ImBenchSession.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/UnreadCounter.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Date.h"
#include "base/RunLoop.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Store.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace {

using namespace services::im;

constexpr int kBurst = 10000;
constexpr int kHistory = 20;
constexpr const char* kPatient = "uid_3001";
constexpr const char* kDoctor = "did_10086";

std::size_t textBytes = 0;
long residentBeforeKb = 0;

// A line of /proc/self/status ("VmHWM:", "VmRSS:"), in kB.
long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

base::Value names() { return {{"fromRealName", "张三"}, {"fromAvatar", ""}, {"toRealName", "王示例"}, {"toAvatar", ""}}; }

std::string textOf(int i) { return "第" + std::to_string(i) + "条：血压 128/82，心率 72，今天按时服药了[):]"; }

// The page the chat opens on: twenty older texts an hour back.
void fill(Store& store) {
  store.addConversation(kPatient, false);
  const auto hourAgo = static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000) - 3600000;
  std::vector<MessageRecord> page;
  for (int i = 0; i < kHistory; ++i) {
    MessageRecord r;
    r.messageId = "old-" + std::to_string(i);
    r.from = kPatient;
    r.to = kDoctor;
    r.conversationChatter = kPatient;
    r.timestamp = hourAgo + i * 1000;
    r.isRead = true;
    r.deliveryState = DeliveryState::Delivered;
    r.bodies = {MessageBody::makeText(textOf(i))};
    r.ext = names();
    page.push_back(std::move(r));
  }
  store.saveMessages(page);
}

std::shared_ptr<ui::TableView> tableIn(const std::shared_ptr<ui::View>& root) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
  for (const auto& subview : root->subviews())
    if (auto found = tableIn(subview)) return found;
  return nullptr;
}

void BM_ChatBurstOf10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::ImSession session("chat-burst-bench", fill, "2", {kPatient});
    auto counter = UnreadCounter::create();
    counter->start();
    auto chat = AllocDeallocViewController::create<ChatViewController>(kPatient, false);
    chat->setToUserRealName("张三");
    auto root = chat->view();
    root->setFrame({0, 0, 375, 667});
    auto table = tableIn(root);
    base::RunLoop::main().runUntil([&] { return table->numberOfRowsInSection(0) > kHistory; },
                                   std::chrono::seconds(30));
    const int before = table->numberOfRowsInSection(0);
    const auto now = static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000);
    textBytes = 0;
    for (int i = 0; i < kBurst; ++i) {
      MessageRecord r;
      r.messageId = "burst-" + std::to_string(i);
      r.from = kPatient;
      r.to = kDoctor;
      r.timestamp = now + i;
      r.bodies = {MessageBody::makeText(textOf(i))};
      r.ext = names();
      textBytes += r.bodies.front().text.size();
      if (session.hub->deliverMessage(std::move(r))) state.SkipWithError("the hub refused a message");
    }
    residentBeforeKb = statusKb("VmRSS:");
    state.ResumeTiming();
    const bool drawn = base::RunLoop::main().runUntil(
        [&] { return table->numberOfRowsInSection(0) >= before + kBurst; }, std::chrono::seconds(900));
    root->layoutIfNeeded();
    state.PauseTiming();
    if (!drawn || table->visibleCells().empty()) state.SkipWithError("the burst was not drawn");
    chat.reset();
    counter->stop();
    base::RunLoop::main().runPending();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChatBurstOf10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  const double burst = (*times)["BM_ChatBurstOf10000"];
  if (burst > 0)
    std::printf("\n%d texts arriving in an open chat, drawn after %.0f ms (goal 2000 ms); resident memory %ld kB "
                "before they came, peak %ld kB; the texts %zu kB\n",
                kBurst, burst, residentBeforeKb, statusKb("VmHWM:"), textBytes / 1024);
  return 0;
}
