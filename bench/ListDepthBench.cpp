// What a page costs a list scrolled deep: each endless list pulled up page after page, as a
// finger does at its end, each page twenty rows with new ids from a loopback server, the
// table scrolled to its last row and laid out after each page, through the application's own
// screens: the news column ("首页"), the collected literature, the collection list of a
// channel, the real-name feed and the anonymous feed of the circle.
//
//   ListDepthBench               every list at 10, 100 and 1,000 pages
//   ListDepthBench LIST          one list (news, literature, collections, feed, anonymous)
//   ListDepthBench LIST PAGES    one list at PAGES pages
//
// Each list at each depth runs in a process of its own, so that what it keeps is its own.
// Printed per list and depth: the main thread's CPU time per page over the first ten pages
// and over the last ten, and the memory kept per row (the heap in use after the last page
// less after the first, over the rows added); then the growth between the two largest depths:
// the exponent of the whole scroll's CPU time (1 when every page costs the same; goal 1.15 at
// most) and the ratio of the last pages' CPU time per page. A list whose pages did not all
// land, or land twice, stops the bench with an error.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "BenchSupport.h"
#include "Circle/NoRelaNameView.h"
#include "Circle/RelaNameView.h"
#include "Literature/ArticleCollectController.h"
#include "Literature/CollectedController.h"
#include "News/ConsultController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ZVNavigationController.h"
#include "base/Log.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace {

using testing_support::FakeReply;

constexpr int kRowsPerPage = 20;
constexpr int kDepths[] = {10, 100, 1000};
constexpr double kExponentGoal = 1.15;

const char* const kFeedTexts[] = {
    "今天门诊遇到一例罕见的心电图改变，和大家分享一下。",
    "推荐这篇共识，值得一读。",
    "夜班收了一位急性心梗的患者，溶栓后再通，家属非常感激。大家在胸痛中心建设中有什么经验？",
    "糖尿病足的换药真是考验耐心，分享几张换药前后的对比。",
};
const char* const kNames[] = {"李明", "王芳", "张伟", "刘洋"};

std::string id(int page, int row) { return std::to_string(page * 1000 + row); }

base::Value newsPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"createtime", "2026-11-28"}, {"praiseNum", row},
                    {"id", id(page, row)}, {"title", "2型糖尿病血糖管理专家共识发布" + id(page, row)},
                    {"url", "http://127.0.0.1:9/a/" + id(page, row)}, {"image", ""}, {"author", "医学资讯编辑部"},
                    {"source", "演示资讯"}});
  return {{"code", 0}, {"msg", "成功"}, {"list", rows}};
}

base::Value literaturePage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", "c" + id(page, row)}, {"lid", id(page, row)}, {"createtime", 1430000000},
                    {"uid", "10086"}, {"title", "基于真实世界数据的2型糖尿病用药分析" + id(page, row)},
                    {"DBID", "WF_QK"}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

base::Value collectionsPage(int page) {
  base::Value rows = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row)
    rows.push_back({{"id", id(page, row)}, {"title", "高血压患者家庭血压监测要点" + id(page, row)},
                    {"url", "http://127.0.0.1:9/i" + id(page, row)}});
  return {{"code", 0}, {"msg", "获取成功"}, {"list", rows}};
}

base::Value feedPage(int page) {
  base::Value posts = base::Value::array();
  for (int row = 0; row < kRowsPerPage; ++row) {
    const int author = row % 4;
    base::Value praises = base::Value::array();
    praises.push_back({{"userid", "10002"}, {"nickname", kNames[1]}});
    base::Value comments = base::Value::array();
    comments.push_back({{"id", "c" + id(page, row)}, {"content", "这个心电图很典型，学习了。"},
                        {"user", {{"userid", "10003"}, {"nickname", kNames[2]}}}});
    posts.push_back({{"id", std::to_string(100000000 - page * 1000 - row)},
                     {"userid", std::to_string(10001 + author)},
                     {"nickname", kNames[author]},
                     {"content", kFeedTexts[row % 4]},
                     {"createtime", "2026-03-14 09:30"},
                     {"praiseNum", "1"},
                     {"commentNum", "1"},
                     {"is_praise", "0"},
                     {"praiselist", praises},
                     {"commlist", comments},
                     {"user",
                      {{"userid", std::to_string(10001 + author)}, {"job", "主任医师"}, {"subject", "心内科"}}}});
  }
  return {{"code", 0}, {"msg", ""}, {"message", {{"sunread", "0"}, {"is_doctor", "1"}, {"nunread", "0"}}},
          {"list", posts}};
}

// A list on its screen: the route its pages come from, a page's reply, how it opens, where its
// table is and how many rows it lists.
struct List {
  const char* name;
  const char* title;
  const char* route;
  std::function<base::Value(int page)> reply;
};

const std::vector<List>& lists() {
  static const std::vector<List> all = {
      {"news", "news column", "zixun/index.interface.php?c=article&a=list", newsPage},
      {"literature", "collected literature", "index.interface.php?a=literature&m=zpClist", literaturePage},
      {"collections", "collections (a channel)", "shouce/index.interface.php?c=collection&a=list", collectionsPage},
      {"feed", "real-name feed", "index.interface.php?a=dynamic&m=dynamic_list", feedPage},
      {"anonymous", "anonymous feed", "index.interface.php?a=dynamic&m=dynamic_list", feedPage},
  };
  return all;
}

struct Figures {
  double firstPagesCpu = 0;  // per page, seconds
  double lastPagesCpu = 0;   // per page, seconds
  double totalCpu = 0;       // seconds
  double bytesPerRow = 0;
};

// The screen of `list`, open in `harness`'s window: its table and its rows.
struct Shown {
  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::View> feed;
  std::shared_ptr<ui::TableView> table;
  std::function<std::size_t()> rows;
};

std::shared_ptr<ui::TableView> firstTable(const ui::View& view) {
  for (const auto& subview : view.subviews())
    if (auto table = std::dynamic_pointer_cast<ui::TableView>(subview)) return table;
  return nullptr;
}

Shown open(const List& list, testing_support::AppHarness& harness) {
  Shown shown;
  const std::string name = list.name;
  auto root = ui::ViewController::create();
  auto navigation = ZVNavigationController::create(root);
  harness.host(navigation);
  base::RunLoop::main().runPending();
  if (name == "news") {
    auto screen = AllocDeallocViewController::create<ConsultController>();
    navigation->pushViewController(screen, false);
    shown.screen = screen;
    shown.table = std::dynamic_pointer_cast<ui::TableView>(screen->view()->viewWithTag(1000));
    shown.rows = [table = shown.table] { return static_cast<std::size_t>(table->numberOfRowsInSection(0)); };
  } else if (name == "literature") {
    auto screen = AllocDeallocViewController::create<ArticleCollectController>();
    navigation->pushViewController(screen, false);
    shown.screen = screen;
    shown.table = firstTable(*screen->view());
    shown.rows = [screen] { return screen->dataArray().size(); };
  } else if (name == "collections") {
    auto screen = AllocDeallocViewController::create<CollectedController>();
    screen->setTitle("收藏");
    screen->setFlag("pill");
    screen->setChannel(2);
    navigation->pushViewController(screen, false);
    shown.screen = screen;
    shown.table = firstTable(*screen->view());
    shown.rows = [screen] { return screen->arrCollected().size(); };
  } else {
    // A feed is a page of the circle's screen: it stands on a screen of its own here.
    auto holder = ui::ViewController::create();
    navigation->pushViewController(holder, false);
    shown.screen = holder;
    if (name == "feed") {
      auto feed = RelaNameView::create({0, 0, 375, 667});
      holder->view()->addSubview(feed);
      shown.feed = feed;
      shown.table = feed->YTableView();
      shown.rows = [feed] { return feed->rows().size(); };
    } else {
      auto feed = NoRelaNameView::create({0, 0, 375, 667});
      holder->view()->addSubview(feed);
      shown.feed = feed;
      shown.table = feed->tableViewFalseRelaName();
      shown.rows = [feed] { return feed->rows().size(); };
    }
  }
  base::RunLoop::main().runPending();
  return shown;
}

// Until every request has its answer and what it moved has come to rest.
void land(testing_support::AppHarness& harness, testing_support::ManualClockScope& clock) {
  if (!harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }))
    bench::fail("a page did not come");
  clock.advance(1);
  base::RunLoop::main().runPending();
}

// `list` scrolled to `depth` pages, in this process.
Figures scroll(const List& list, int depth) {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{1741915800.0};
  testing_support::AppHarness harness;
  sandbox.setSettings({{"APIBaseURL", server.baseURL()}});
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  if (!DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isdoctor", 1}, {"isjob", "1"}}))
    bench::fail("the doctor was not signed in");
  server.on("index.interface.php?a=dynamic&m=dynamic_new",
            FakeReply::json({{"code", 0}, {"msg", ""}, {"message", {{"sunread", 0}, {"nunread", 0}}},
                             {"user", {{"userid", "10004"}, {"realname", "刘洋"}}}}));
  server.on(list.route, FakeReply::json(list.reply(1)));
  Shown shown = open(list, harness);
  land(harness, clock);
  const std::string name = list.name;
  if (!shown.table || shown.rows() != static_cast<std::size_t>(kRowsPerPage))
    bench::fail(name + ": the first page was not listed");
  const std::size_t heapAfterFirst = ::mallinfo2().uordblks;
  Figures figures;
  int firstPages = 0;
  int lastPages = 0;
  for (int page = 2; page <= depth; ++page) {
    server.on(list.route, FakeReply::json(list.reply(page)));
    const double spent = bench::threadCpuSeconds();
    auto footer = shown.table->refreshFooter();
    if (!footer || !footer->pull()) bench::fail(name + ": page " + std::to_string(page) + " could not be pulled");
    land(harness, clock);
    shown.table->setContentOffset(shown.table->maximumContentOffset());
    shown.table->layoutIfNeeded();
    const double cpu = bench::threadCpuSeconds() - spent;
    figures.totalCpu += cpu;
    if (page <= 11) {
      figures.firstPagesCpu += cpu;
      ++firstPages;
    }
    if (page > depth - 10) {
      figures.lastPagesCpu += cpu;
      ++lastPages;
    }
    if (shown.rows() != static_cast<std::size_t>(page * kRowsPerPage))
      bench::fail(name + ": page " + std::to_string(page) + " left " + std::to_string(shown.rows()) + " rows");
  }
  figures.firstPagesCpu /= firstPages;
  figures.lastPagesCpu /= lastPages;
  const double heapGrowth = static_cast<double>(::mallinfo2().uordblks) - static_cast<double>(heapAfterFirst);
  figures.bytesPerRow = heapGrowth / static_cast<double>((depth - 1) * kRowsPerPage);
  net::HttpClient::shared().cancelAll();
  base::Reachability::shared().setOverride(std::nullopt);
  return figures;
}

// `list` at `depth` pages in a process of its own.
Figures inOwnProcess(const char* self, const List& list, int depth) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) bench::fail("no pipe");
  const pid_t child = ::fork();
  if (child < 0) bench::fail("no child process");
  if (child == 0) {
    ::close(pipeEnds[0]);
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::execl(self, self, "--child", list.name, std::to_string(depth).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Figures figures;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(output.c_str(), "%lf %lf %lf %lf", &figures.firstPagesCpu, &figures.lastPagesCpu, &figures.totalCpu,
                  &figures.bytesPerRow) != 4)
    bench::fail(std::string(list.name) + " at " + std::to_string(depth) + " pages did not succeed");
  return figures;
}

const List* listNamed(const std::string& name) {
  for (const auto& list : lists())
    if (name == list.name) return &list;
  return nullptr;
}

double exponent(double small, double large, double factor) {
  return small > 0 && large > 0 ? std::log(large / small) / std::log(factor) : NAN;
}

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  if (argc == 4 && std::string(argv[1]) == "--child") {
    const List* list = listNamed(argv[2]);
    const int depth = std::atoi(argv[3]);
    if (!list || depth < 2) bench::fail("usage: --child LIST PAGES");
    const Figures figures = scroll(*list, depth);
    std::printf("%.9f %.9f %.9f %.3f\n", figures.firstPagesCpu, figures.lastPagesCpu, figures.totalCpu,
                figures.bytesPerRow);
    return 0;
  }
  std::vector<const List*> chosen;
  std::vector<int> depths(std::begin(kDepths), std::end(kDepths));
  if (argc >= 2) {
    const List* list = listNamed(argv[1]);
    if (!list) bench::fail("no list named " + std::string(argv[1]) + ": news, literature, collections, feed, anonymous");
    chosen.push_back(list);
    if (argc == 3) depths = {std::atoi(argv[2])};
    if (argc > 3 || depths.front() < 2) bench::fail("usage: ListDepthBench [LIST [PAGES]]");
  } else {
    for (const auto& list : lists()) chosen.push_back(&list);
  }
  for (const List* list : chosen) {
    std::map<int, Figures> byDepth;
    for (const int depth : depths) {
      const Figures figures = inOwnProcess(argv[0], *list, depth);
      byDepth[depth] = figures;
      std::printf("%-24s %5d pages: CPU per page %7.3f ms over the first ten, %7.3f ms over the last ten; "
                  "whole scroll %8.3f s; kept per row %8.1f KB\n",
                  list->title, depth, figures.firstPagesCpu * 1e3, figures.lastPagesCpu * 1e3, figures.totalCpu,
                  figures.bytesPerRow / 1024);
      std::fflush(stdout);
    }
    if (byDepth.size() < 2) continue;
    const auto& [smallDepth, small] = *std::prev(byDepth.end(), 2);
    const auto& [largeDepth, large] = *std::prev(byDepth.end());
    const double factor = static_cast<double>(largeDepth - 1) / (smallDepth - 1);
    std::printf("%-24s growth %d to %d pages: whole-scroll CPU exponent %.2f (goal %.2f at most), last pages' CPU "
                "per page %.2fx, kept per row %.2fx\n",
                list->title, smallDepth, largeDepth, exponent(small.totalCpu, large.totalCpu, factor), kExponentGoal,
                large.lastPagesCpu / small.lastPagesCpu, large.bytesPerRow / small.bytesPerRow);
    std::fflush(stdout);
  }
  return 0;
}
