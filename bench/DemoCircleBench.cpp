// The demo's circle at a small and a large state: the first page of each feed and a comment on
// each feed's newest post, through the circle's own routes and store, while 100, 1,000, 10,000
// and 100,000 posts are kept in each feed (seeded as the circle reads its seed file, each post
// with two comments and two praises, then kept by its first change), with the anonymous names of
// every anonymous post's writers dealt, as a home keeps them once its doctor has read the
// anonymous feed to its end. Prints the processor time of each (the median of the runs) and its
// ratio to the smallest state's: a page costs a page and a change the change, so at 10,000 posts
// each stays within 5x of 100, and the program stops with an error when one does not, or when a
// page or a comment fails. Then a restart on the largest state, in a process of its own: the
// store and the circle opened again and a page read, its processor time and the memory it holds
// past the process's own. DEMO_CIRCLE_BENCH_RUNS sets the pages and comments timed per size (50).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "demo/DemoAccounts.h"
#include "demo/DemoCircle.h"
#include "demo/DemoStore.h"
#include "demo/DemoWriters.h"
#include "services/im/LoopbackHub.h"

namespace {

namespace fs = std::filesystem;
using base::Value;

constexpr const char* kRoot = "http://127.0.0.1:1/";
constexpr const char* kReader = "10086";
constexpr const char* kCommenter = "10088";
constexpr int kSmallest = 100;
constexpr int kCompared = 10000;
constexpr double kMostRatio = 5;
// The ids of each feed's posts: the first's, and the other's past it.
constexpr long long kFirstId = 1000000;
constexpr long long kOtherFeed = 1000000;
constexpr const char* kWriters[] = {"10001", "10002", "10003", "10004", "10005", "10007"};

// `count` posts of a feed as the seed file gives them, the newest first.
Value feed(int count, long long firstId) {
  Value posts = Value::array();
  for (int i = count - 1; i >= 0; --i) {
    const std::string writer = kWriters[i % std::size(kWriters)];
    const std::string other = kWriters[(i + 1) % std::size(kWriters)];
    posts.push_back({{"id", std::to_string(firstId + i)},
                     {"userid", writer},
                     {"content", "今天门诊遇到一个罕见病例，和大家分享一下诊疗经过。" + std::to_string(i)},
                     {"createtime", "2026-03-14 09:30"},
                     {"pictures", 0},
                     {"praisers", Value::array({other, kReader})},
                     {"praiseNum", 2},
                     {"comments", Value::array({Value{{"userid", other}, {"content", "学习了"}},
                                                Value{{"userid", writer}, {"content", "谢谢"}, {"touserid", other}}})}});
  }
  return posts;
}

std::shared_ptr<DemoAccounts> accountsOn(std::shared_ptr<DemoStore> store) {
  const auto key = base::files::read(base::Bundle::main().resourcePath() / "demo" / "demo-only-rsa-private.pem");
  bench::require(key.has_value(), "reading the demo's key");
  return DemoAccounts::create(std::move(store), *key,
                              {{"realname", "王示例"}, {"job", "主治医师"}, {"hospital", "示例市第一人民医院"},
                               {"subject2", "心血管内科"}},
                              services::im::LoopbackHub::create());
}

// The anonymous names dealt in every anonymous post (its writer's, its other commenter's and the
// reader's, three numbers a post), written in one change as the store's section "anonymous" held
// them whole in an earlier version, the shape every version reads (DemoWriters); the page read
// after it checks that they are the names shown.
void dealNames(DemoStore& store, int count) {
  Value threads = Value::object();
  for (int i = 0; i < count; ++i) {
    Value numbers = Value::object();
    numbers[kWriters[i % std::size(kWriters)]] = 3 * i + 1;
    numbers[kWriters[(i + 1) % std::size(kWriters)]] = 3 * i + 2;
    numbers[kReader] = 3 * i + 3;
    threads["circle/" + std::to_string(kFirstId + kOtherFeed + i)] = std::move(numbers);
  }
  bench::require(store.save(DemoWriters::kSection, {{"next", 3 * count + 1}, {"threads", std::move(threads)}}),
                 "dealing the anonymous names");
}

std::string newestId(int count, bool realName) { return std::to_string(kFirstId + (realName ? 0 : kOtherFeed) + count - 1); }

Value firstPage(DemoCircle& circle, int count, bool realName) {
  const std::string newest = newestId(count, realName);
  return circle.listReply({{"userid", kReader},
                           {"type", realName ? "1" : "2"},
                           {"page", "1"},
                           {realName ? "oldid" : "noldid", newest}});
}

// What one state measured: the processor time, in ms, of each thing timed.
using Figures = std::map<std::string, double>;
const char* const kMeasures[] = {"real-name page", "anonymous page", "real-name comment", "anonymous comment"};

// Times `runs` of `work` on the thread's processor clock; the median, in ms.
template <typename Work>
double timed(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double start = bench::threadCpuSeconds();
    work(i);
    times.push_back((bench::threadCpuSeconds() - start) * 1000.0);
  }
  return bench::median(times);
}

Figures measure(const fs::path& home, int count, int runs) {
  auto store = std::make_shared<DemoStore>(home / DemoStore::kFileName, kRoot);
  bench::require(store->isOpen(), "opening the demo's store");
  const auto accounts = accountsOn(store);
  const auto seed = [count] {
    return Value{{"realName", feed(count, kFirstId)}, {"anonymous", feed(count, kFirstId + kOtherFeed)}};
  };
  DemoCircle circle(store, accounts, nullptr, seed, [] { return Value::object(); }, kRoot);
  // The state kept, as a home holds it after its first change.
  bench::require(circle.praiseReply({{"userid", kReader}, {"dynamicid", newestId(count, true)}, {"commentid", "0"}})["code"] == 0,
                 "the first change kept");
  dealNames(*store, count);
  const Value oldest = circle.listReply({{"userid", kReader}, {"type", "2"}, {"page", std::to_string(count / 10)}})["list"];
  bench::require(oldest.size() == 10 && base::stringMember(oldest[9], "nickname") == std::string(DemoWriters::kAnonymousName) + "1",
                 "the oldest anonymous post under the name dealt for its writer: " + oldest.dump().substr(0, 300));
  Figures figures;
  for (const bool realName : {true, false}) {
    const std::string kind = realName ? "real-name" : "anonymous";
    figures[kind + " page"] = timed(runs, [&](int) {
      const Value page = firstPage(circle, count, realName);
      bench::require(page["code"] == 0 && page["list"].size() == 10 &&
                         base::stringMember(page["list"][0], "id") == newestId(count, realName),
                     "the " + kind + " feed's first page at " + std::to_string(count) + ": " + page.dump().substr(0, 300));
    });
    figures[kind + " comment"] = timed(runs, [&](int i) {
      const Value made = circle.commentReply({{"userid", kCommenter},
                                              {"dynamicid", newestId(count, realName)},
                                              {"content", "补充一句 " + std::to_string(i)}});
      bench::require(made["code"] == 0, "a " + kind + " comment at " + std::to_string(count) + ": " + made.dump());
    });
  }
  const Value shown = firstPage(circle, count, true)["list"][0];
  bench::require(base::stringMember(shown["commlist"][4], "content") == "补充一句 " + std::to_string(runs - 1),
                 "the last comment shown on its post");
  return figures;
}

// The restart, in the child: the store and the circle opened again on `home`, a page read; its
// processor time in s and the memory it holds past what the process held before, in kB.
int restart(const fs::path& home, int count) {
  const long before = bench::statusKb("VmRSS:");
  const double cpu = bench::processCpuSeconds();
  auto store = std::make_shared<DemoStore>(home / DemoStore::kFileName, kRoot);
  bench::require(store->isOpen(), "opening the demo's store again");
  DemoCircle circle(store, accountsOn(store), nullptr, [] { return Value::object(); }, [] { return Value::object(); },
                    kRoot);
  const Value page = firstPage(circle, count, true);
  bench::require(page["list"].size() == 10, "a page after the restart");
  std::printf("%.3f %ld %ld\n", bench::processCpuSeconds() - cpu, bench::statusKb("VmRSS:") - before, bench::statusKb("VmHWM:") - before);
  return 0;
}

struct Restart {
  double cpu = 0;
  long heldKb = 0;
  long peakKb = 0;
};

Restart restartInOwnProcess(const char* self, const fs::path& home, int count) {
  const std::optional<std::string> output = bench::runOwnProcess(self, {"--restart", home.string(), std::to_string(count)});
  Restart figures;
  if (!output || std::sscanf(output->c_str(), "%lf %ld %ld", &figures.cpu, &figures.heldKb, &figures.peakKb) != 3)
    bench::fail("the restart at " + std::to_string(count) + " did not succeed: " + output.value_or(""));
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Error);
  if (argc == 4 && std::string(argv[1]) == "--restart") {
    base::paths::setHome(argv[2]);
    return restart(argv[2], std::atoi(argv[3]));
  }
  const char* runsSetting = std::getenv("DEMO_CIRCLE_BENCH_RUNS");
  const int runs = runsSetting && std::atoi(runsSetting) > 0 ? std::atoi(runsSetting) : 50;
  const std::vector<int> sizes = {kSmallest, 1000, kCompared, 100000};
  const fs::path root = fs::temp_directory_path() / ("demo-circle-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::map<int, Figures> figures;
  for (const int size : sizes) {
    const fs::path home = root / std::to_string(size);
    fs::create_directories(home);
    base::paths::setHome(home);
    figures[size] = measure(home, size, runs);
    std::printf("%7d posts a feed:", size);
    for (const char* what : kMeasures) std::printf("  %s %.3f ms", what, figures[size][what]);
    std::printf("\n");
    std::fflush(stdout);
  }
  const Restart restarted = restartInOwnProcess(argv[0], root / std::to_string(sizes.back()), sizes.back());
  std::printf("a restart at %d posts a feed: %.3f s of processor time, %.1f MB held after a page (peak %.1f MB)\n",
              sizes.back(), restarted.cpu, restarted.heldKb / 1024.0, restarted.peakKb / 1024.0);
  std::vector<std::string> over;
  for (const char* what : kMeasures) {
    const double ratio = figures[kCompared][what] / figures[kSmallest][what];
    std::printf("%s at %d posts over %d: %.2fx (at most %.0fx)\n", what, kCompared, kSmallest, ratio, kMostRatio);
    if (ratio > kMostRatio) over.push_back(what);
  }
  fs::remove_all(root);
  std::string failed;
  for (const auto& what : over) failed += (failed.empty() ? "" : ", ") + what;
  if (!over.empty())
    bench::fail(failed + " at " + std::to_string(kCompared) + " posts: over " + std::to_string(static_cast<int>(kMostRatio)) +
                "x the time at " + std::to_string(kSmallest));
  return 0;
}
