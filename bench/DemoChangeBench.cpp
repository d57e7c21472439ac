// A change the demo server takes, at a small and a large state: one news comment sent through the
// demo's own route (its thread and its id kept in the demo's database, one transaction) while
// 100, 1,000, 10,000 and 100,000 comments are kept, against the bare store: the same database
// taking one row by a bare INSERT in a transaction of its own. Prints each figure, the ratio of
// the largest state's to the smallest's (a service's change costs the change: at most 1.5), and
// the growth exponent between the two largest sizes. Stops with an error when a comment is not
// taken or not listed first. DEMO_CHANGE_BENCH_RUNS sets the comments timed per size (200).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "demo/DemoNews.h"
#include "demo/DemoStore.h"

namespace {

constexpr const char* kArticle = "1002";

net::form::Pairs comment(int n) {
  return {{"c", "comment"},      {"a", "comment"}, {"content", "共识很实用 " + std::to_string(n)},
          {"toUserid", "0"},     {"userid", "10086"}, {"pid", "0"}, {"themeid", kArticle}, {"level", "0"}};
}

// Fills the store with `count` comments on the article, in transactions of 10,000.
void fill(DemoStore& store, int from, int to) {
  for (int first = from; first < to; first += 10000) {
    const bool kept = store.updateSections([&](DemoStore::Sections& sections) {
      for (int i = first; i < to && i < first + 10000; ++i)
        sections.addItem(DemoNews::kCommentsSection, kArticle, std::to_string(1000000 + i),
                         {{"id", 1000000 + i}, {"userid", "10086"}, {"content", std::string(120, 'x')},
                          {"list", base::Value::array()}, {"praiseNum", 0}});
      return true;
    });
    bench::require(kept, "filling the demo's store");
  }
}

double millisecondsSince(base::TimePoint start) { return base::toSeconds(base::Clock::current().now() - start) * 1000.0; }

}  // namespace

int main() {
  const auto home = std::filesystem::temp_directory_path() / ("demo-change-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  base::paths::setHome(home);
  std::filesystem::create_directories(home);
  const char* runsSetting = std::getenv("DEMO_CHANGE_BENCH_RUNS");
  const int runs = runsSetting && std::atoi(runsSetting) > 0 ? std::atoi(runsSetting) : 200;
  const std::vector<int> sizes = {100, 1000, 10000, 100000};
  const auto folder = base::Bundle::main().resourcePath() / "demo";
  auto store = std::make_shared<DemoStore>(home / DemoStore::kFileName, "http://127.0.0.1:1/");
  bench::require(store->isOpen(), "opening the demo's store");
  DemoNews news(folder, "http://127.0.0.1:1/", store);
  std::map<int, double> demo, bare;
  int kept = 0;
  int sent = 0;
  for (const int size : sizes) {
    fill(*store, kept, size);
    kept = size;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      const base::TimePoint start = base::Clock::current().now();
      const base::Value reply = news.commentReply(comment(++sent));
      times.push_back(millisecondsSince(start));
      bench::require(base::intValue(base::member(reply, "code")) == 0, "a comment taken: " + reply.dump());
    }
    const base::Value listed = news.commentListReply({{"themeid", kArticle}, {"page", "1"}, {"pagesize", "1"}});
    bench::require(base::stringMember(base::member(listed, "list")[0], "content") == "共识很实用 " + std::to_string(sent),
                   "the comment taken listed first");
    demo[size] = bench::median(times);
    kept += runs;
  }
  // The bare store: one row a transaction in a database of the same sizes.
  {
    auto database = db::Database::openAtPath(home / "bare.sqlite");
    bench::require(database && database->execute("CREATE TABLE items (seq INTEGER PRIMARY KEY, grp TEXT, value TEXT);"
                                                 "CREATE INDEX by_group ON items (grp, seq)"),
                   "making the bare store");
    int rows = 0;
    for (const int size : sizes) {
      db::Transaction filling(*database);
      for (; rows < size; ++rows)
        bench::require(database->execute("INSERT INTO items (grp, value) VALUES (?, ?)", kArticle, std::string(200, 'x')),
                       "filling the bare store");
      bench::require(filling.commit(), "filling the bare store");
      std::vector<double> times;
      for (int i = 0; i < runs; ++i) {
        const base::TimePoint start = base::Clock::current().now();
        db::Transaction one(*database);
        bench::require(database->execute("INSERT INTO items (grp, value) VALUES (?, ?)", kArticle, std::string(200, 'y')) &&
                           one.commit(),
                       "a row taken by the bare store");
        times.push_back(millisecondsSince(start));
      }
      rows += runs;
      bare[size] = bench::median(times);
    }
  }
  for (const int size : sizes)
    std::printf("%7d comments kept: a comment %.3f ms (the bare store's row %.3f ms)\n", size, demo[size], bare[size]);
  const double ratio = demo[sizes.back()] / demo[sizes.front()];
  const double growth = std::log10(demo[sizes.back()] / demo[sizes[sizes.size() - 2]]);
  const double bareGrowth = std::log10(bare[sizes.back()] / bare[sizes[sizes.size() - 2]]);
  std::printf("a comment at %d kept over one at %d: %.2fx (at most 1.5x)\n", sizes.back(), sizes.front(), ratio);
  std::printf("growth exponent %d to %d comments: %.2f (bare store %.2f)\n", sizes[sizes.size() - 2], sizes.back(),
              growth, bareGrowth);
  std::filesystem::remove_all(home);
  return 0;
}
