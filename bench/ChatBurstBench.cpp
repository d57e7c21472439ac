// A burst of texts from 张三 arriving at once while his chat is open, with the unread counter
// listening as the tab shell's does: from the moment they reach the main run loop (the hub has
// posted them) until the chat's table holds a row for each and is laid out. Beside it, the bare
// store on the same texts: the same rows written by one prepared UPSERT in transactions of 500
// (the client's batch), marked read, and kept in a vector.
//
//   ChatBurstBench          1,000, 10,000 and 100,000 texts, and the growth between the two largest
//   ChatBurstBench COUNT    COUNT texts
//
// Each burst and each store-only run goes in a process of its own, so that the peak memory
// printed is its own. Printed per size: real and CPU seconds (every thread's: the chat makes
// its rows on a queue of its own), the peak resident memory, and the ratio to the store alone;
// then the growth exponent between the two largest sizes (goal 1.1 at most) and the ratio at
// the largest (goal 3 at most). A run whose work did not succeed (a text not stored, not
// acknowledged, not shown, shown twice or out of order, a row not written) stops the bench with
// an error.

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ImBenchSession.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/EMChatViewCell.h"
#include "Messaging/UnreadCounter.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Date.h"
#include "base/Log.h"
#include "base/Paths.h"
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

constexpr int kHistory = 20;
constexpr std::size_t kTransaction = 500;
constexpr const char* kPatient = "uid_3001";
constexpr const char* kDoctor = "did_10086";
constexpr int kSizes[] = {1000, 10000, 100000};
constexpr double kExponentGoal = 1.1;
constexpr double kRatioGoal = 3;

// What one run measured: seconds of real and of CPU time, and the peak resident kB.
struct Figures {
  double real = 0;
  double cpu = 0;
  long peakKb = 0;
};

// Times `work` in real and CPU time.
template <typename Work>
Figures timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = bench::processCpuSeconds();
  work();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          bench::processCpuSeconds() - cpu, 0};
}

base::Value names() { return {{"fromRealName", "张三"}, {"fromAvatar", ""}, {"toRealName", "王示例"}, {"toAvatar", ""}}; }

std::string textOf(int i) { return "第" + std::to_string(i) + "条：血压 128/82，心率 72，今天按时服药了[):]"; }

std::string burstId(int i) { return "burst-" + std::to_string(i); }

std::int64_t nowMilliseconds() { return static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000); }

// The texts of a burst as the patient's phone sends them.
std::vector<MessageRecord> burstOf(int count) {
  const auto now = nowMilliseconds();
  std::vector<MessageRecord> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    MessageRecord& r = out.emplace_back();
    r.messageId = burstId(i);
    r.from = kPatient;
    r.to = kDoctor;
    r.timestamp = now + i;
    r.bodies = {MessageBody::makeText(textOf(i))};
    r.ext = names();
  }
  return out;
}

// The page the chat opens on: twenty older texts an hour back.
void fill(Store& store) {
  store.addConversation(kPatient, false);
  const auto hourAgo = nowMilliseconds() - 3600000;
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

std::vector<std::string> expectedIds(int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < kHistory; ++i) ids.push_back("old-" + std::to_string(i));
  for (int i = 0; i < count; ++i) ids.push_back(burstId(i));
  return ids;
}

std::shared_ptr<ui::TableView> tableIn(const std::shared_ptr<ui::View>& root) {
  if (auto table = std::dynamic_pointer_cast<ui::TableView>(root)) return table;
  for (const auto& subview : root->subviews())
    if (auto found = tableIn(subview)) return found;
  return nullptr;
}

// The message ids of the chat's rows, top to bottom (time rows have none).
std::vector<std::string> shownIds(ChatViewController& chat, ui::TableView& table) {
  std::vector<std::string> ids;
  const int rows = chat.numberOfRowsInSection(table, 0);
  for (int row = 0; row < rows; ++row) {
    auto cell = std::dynamic_pointer_cast<EMChatViewCell>(chat.cellForRowAtIndexPath(table, ui::IndexPath::forRow(row, 0)));
    if (cell && cell->messageModel()) ids.push_back(cell->messageModel()->messageId());
  }
  return ids;
}

// The burst through the application: the hub, the client and its store, the chat and the counter.
Figures burst(int count) {
  bench::ImSession session("chat-burst-bench", fill, "2", {kPatient});
  std::size_t acknowledged = 0;
  session.hub->setKeeper({nullptr, [&](const std::string&, const std::vector<std::string>& ids) {
                            acknowledged += ids.size();
                          }});
  auto counter = UnreadCounter::create();
  counter->start();
  auto chat = AllocDeallocViewController::create<ChatViewController>(kPatient, false);
  chat->setToUserRealName("张三");
  auto root = chat->view();
  root->setFrame({0, 0, 375, 667});
  auto table = tableIn(root);
  base::RunLoop::main().runUntil([&] { return table->numberOfRowsInSection(0) > kHistory; }, std::chrono::seconds(30));
  const int before = table->numberOfRowsInSection(0);
  if (before <= kHistory) bench::fail("the chat did not open on its history");
  for (auto& record : burstOf(count))
    if (session.hub->deliverMessage(std::move(record))) bench::fail("the hub refused a message");
  bool drawn = false;
  Figures figures = timed([&] {
    drawn = base::RunLoop::main().runUntil([&] { return table->numberOfRowsInSection(0) >= before + count; },
                                           std::chrono::seconds(1800));
    root->layoutIfNeeded();
  });
  figures.peakKb = bench::statusKb("VmHWM:");
  if (!drawn || table->visibleCells().empty()) bench::fail("the burst of " + std::to_string(count) + " was not drawn");
  base::RunLoop::main().runPending();
  const auto expected = expectedIds(count);
  std::vector<std::string> stored;
  for (const auto& message : session.client->conversationForChatter(kPatient, false)->loadNumbersOfMessages(
           expected.size() + 1, std::numeric_limits<std::int64_t>::max()))
    stored.push_back(message->messageId());
  if (stored != expected) bench::fail("the burst of " + std::to_string(count) + " was not stored whole and in order");
  if (acknowledged != static_cast<std::size_t>(count))
    bench::fail(std::to_string(acknowledged) + " of the burst of " + std::to_string(count) + " were acknowledged");
  if (shownIds(*chat, *table) != expected)
    bench::fail("the chat does not show the burst of " + std::to_string(count) + " once each and in order");
  chat.reset();
  counter->stop();
  base::RunLoop::main().runPending();
  return figures;
}

// The same texts written by the bare store: the rows as the client receives them, then, timed,
// each marked read, written by one prepared UPSERT in transactions of 500 and kept in a vector.
Figures storeOnly(int count) {
  const auto home = std::filesystem::temp_directory_path() / ("chat-burst-store-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  base::paths::setHome(home);
  // The application's schema, indexes and triggers; written by bare SQLite.
  const auto file = Store::folderFor(kDoctor) / "im.sqlite";
  if (!Store::open(kDoctor)) bench::fail("the store could not be made");
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) bench::fail("the bare store could not be opened");
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA mmap_size = 268435456;", nullptr,
               nullptr, nullptr);
  const auto now = nowMilliseconds();
  std::vector<MessageRecord> received;
  received.reserve(static_cast<std::size_t>(count));
  for (const auto& wire : burstOf(count)) received.push_back(MessageRecord::received(wire, now));
  sqlite3_stmt* upsert = nullptr;
  const char* sql =
      "INSERT INTO messages (id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, is_played, "
      "delivery, bodies, ext) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
      "chatter = excluded.chatter, sender = excluded.sender, receiver = excluded.receiver, "
      "timestamp = excluded.timestamp, is_group = excluded.is_group, group_sender = excluded.group_sender, "
      "is_read = excluded.is_read, is_played = excluded.is_played, delivery = excluded.delivery, "
      "bodies = excluded.bodies, ext = excluded.ext "
      "WHERE messages.chatter = excluded.chatter AND messages.sender = excluded.sender";
  if (sqlite3_prepare_v2(db, sql, -1, &upsert, nullptr) != SQLITE_OK) bench::fail(sqlite3_errmsg(db));
  std::vector<MessageRecord> kept;
  bool written = true;
  Figures figures = timed([&] {
    for (std::size_t first = 0; first < received.size() && written; first += kTransaction) {
      written = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
      for (std::size_t i = first; i < std::min(received.size(), first + kTransaction) && written; ++i) {
        MessageRecord r = std::move(received[i]);
        r.isRead = true;
        const std::string bodies = MessageRecord::bodiesJson(r.bodies);
        const std::string ext = MessageRecord::extJson(r.ext);
        sqlite3_bind_text(upsert, 1, r.messageId.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, r.conversationChatter.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 3, r.from.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 4, r.to.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 5, r.timestamp);
        sqlite3_bind_int(upsert, 6, r.isGroup);
        sqlite3_bind_text(upsert, 7, r.groupSenderName.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 8, r.isRead);
        sqlite3_bind_int(upsert, 9, r.isPlayed);
        sqlite3_bind_int(upsert, 10, static_cast<int>(r.deliveryState));
        sqlite3_bind_text(upsert, 11, bodies.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 12, ext.c_str(), -1, SQLITE_STATIC);
        written = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        kept.push_back(std::move(r));
      }
      written = sqlite3_exec(db, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && written;
    }
  });
  figures.peakKb = bench::statusKb("VmHWM:");
  if (!written) bench::fail(std::string("the bare store failed: ") + sqlite3_errmsg(db));
  sqlite3_stmt* counting = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM messages WHERE chatter = ? AND is_read = 1", -1, &counting, nullptr);
  sqlite3_bind_text(counting, 1, kPatient, -1, SQLITE_STATIC);
  const bool all = sqlite3_step(counting) == SQLITE_ROW && sqlite3_column_int64(counting, 0) == count &&
                   kept.size() == static_cast<std::size_t>(count);
  sqlite3_finalize(counting);
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::filesystem::remove_all(home);
  base::paths::setHome({});
  if (!all) bench::fail("the bare store did not hold the " + std::to_string(count) + " rows");
  return figures;
}

// Runs one measure in a process of its own and reads its figures; stops the bench when it failed.
Figures inOwnProcess(const char* self, const char* kind, int count) {
  const std::optional<std::string> output = bench::runOwnProcess(self, {kind, std::to_string(count)});
  // The figures are the child's last line.
  const std::string printed = output.value_or("");
  const auto lastLine = printed.find_last_of('\n', printed.size() > 1 ? printed.size() - 2 : 0);
  const std::string last = lastLine == std::string::npos ? printed : printed.substr(lastLine + 1);
  Figures figures;
  if (!output || std::sscanf(last.c_str(), "%lf %lf %ld", &figures.real, &figures.cpu, &figures.peakKb) != 3)
    bench::fail(std::string(kind) + " of " + std::to_string(count) + " did not succeed");
  return figures;
}

struct Row {
  int count;
  Figures burst;
  Figures store;
};

void print(const Row& row) {
  std::printf("%7d texts: burst %7.3f s (CPU %7.3f s), peak %6.1f MB | store alone %6.3f s (CPU %6.3f s), peak %5.1f MB"
              " | ratio %5.2fx (CPU %5.2fx)\n",
              row.count, row.burst.real, row.burst.cpu, row.burst.peakKb / 1024.0, row.store.real, row.store.cpu,
              row.store.peakKb / 1024.0, row.burst.real / row.store.real, row.burst.cpu / row.store.cpu);
  std::fflush(stdout);
}

double exponent(double small, double large, double factor) { return std::log(large / small) / std::log(factor); }

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Error);
  // A child: one measure, its figures on one line.
  if (argc == 3) {
    const int count = std::atoi(argv[2]);
    if (count <= 0) bench::fail("no count");
    const std::string kind = argv[1];
    if (kind != "--burst" && kind != "--store") bench::fail("unknown measure " + kind);
    const Figures figures = kind == "--burst" ? burst(count) : storeOnly(count);
    std::printf("%.6f %.6f %ld\n", figures.real, figures.cpu, figures.peakKb);
    return 0;
  }
  std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
  if (argc == 2) {
    sizes = {std::atoi(argv[1])};
    if (sizes.front() <= 0) bench::fail("the count is a whole number of texts above 0");
  } else if (argc > 2) {
    bench::fail("usage: ChatBurstBench [COUNT]");
  }
  std::vector<Row> rows;
  for (const int count : sizes) {
    Row row{count, inOwnProcess(argv[0], "--burst", count), inOwnProcess(argv[0], "--store", count)};
    print(row);
    rows.push_back(row);
  }
  if (rows.size() < 2) return 0;
  const Row& small = rows[rows.size() - 2];
  const Row& large = rows.back();
  const double factor = static_cast<double>(large.count) / small.count;
  std::printf("growth from %d to %d: burst time exponent %.2f (CPU %.2f; goal %.1f at most), peak memory exponent %.2f;"
              " store alone %.2f (CPU %.2f)\n",
              small.count, large.count, exponent(small.burst.real, large.burst.real, factor),
              exponent(small.burst.cpu, large.burst.cpu, factor), kExponentGoal,
              exponent(small.burst.peakKb, large.burst.peakKb, factor),
              exponent(small.store.real, large.store.real, factor), exponent(small.store.cpu, large.store.cpu, factor));
  std::printf("at %d: burst / store alone %.2fx (CPU %.2fx; goal %.0fx at most)\n", large.count,
              large.burst.real / large.store.real, large.burst.cpu / large.store.cpu, kRatioGoal);
  return 0;
}
