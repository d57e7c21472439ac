// What a page costs a list scrolled deep: each endless list pulled up page after page, as a
// finger does at its end, each page twenty rows with new ids from a loopback server, the
// table scrolled to its last row and laid out after each page, through the application's own
// screens: the news column ("首页"), the collected literature, the collection list of a
// channel, the real-name feed and the anonymous feed of the circle, a news article's comments,
// the drug categories (a section each), a post's comments, the wallet, the points records and
// the points that lapse, the doctor's replies, the question area, the guides and the jobs.
//
//   ListDepthBench               every list at 10, 100 and 1,000 pages
//   ListDepthBench LIST          one list (its short name: news, literature, ..., jobs)
//   ListDepthBench LIST PAGES    one list at PAGES pages
//
// Each list at each depth runs in a process of its own, so that what it keeps is its own.
// Printed per list and depth: the main thread's CPU time per page over the first ten pages
// and over the last ten, and the memory kept per row (the heap in use after the last page
// less after the first, over the rows added); then the growth between the two largest depths:
// the exponent of the whole scroll's CPU time (1 when every page costs the same; goal 1.1 at
// most, as the median of five runs) and the ratio of the last pages' CPU time per page. A list whose pages did not all
// land, or land twice, stops the bench with an error.

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/tool/PagedLists.h"
#include "base/Log.h"

namespace {

using paged_lists::kRowsPerPage;
using paged_lists::List;

constexpr int kDepths[] = {10, 100, 1000};
constexpr double kExponentGoal = 1.10;

struct Figures {
  double firstPagesCpu = 0;  // per page, seconds
  double lastPagesCpu = 0;   // per page, seconds
  double totalCpu = 0;       // seconds
  double bytesPerRow = 0;
};

// `list` scrolled to `depth` pages, in this process.
Figures scroll(const List& list, int depth) {
  paged_lists::World world(list);
  const std::string name = list.name;
  if (!world.signedIn) bench::fail("the doctor was not signed in");
  paged_lists::Shown shown = world.open();
  if (!shown.table || shown.rows() != static_cast<std::size_t>(kRowsPerPage))
    bench::fail(name + ": the first page was not listed");
  const std::size_t heapAfterFirst = ::mallinfo2().uordblks;
  Figures figures;
  int firstPages = 0;
  int lastPages = 0;
  for (int page = 2; page <= depth; ++page) {
    const double spent = bench::threadCpuSeconds();
    if (!world.pull(shown, page)) bench::fail(name + ": page " + std::to_string(page) + " did not come");
    paged_lists::World::scrollToEnd(shown);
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

double exponent(double small, double large, double factor) {
  return small > 0 && large > 0 ? std::log(large / small) / std::log(factor) : NAN;
}

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  if (argc == 4 && std::string(argv[1]) == "--child") {
    const List* list = paged_lists::listNamed(argv[2]);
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
    const List* list = paged_lists::listNamed(argv[1]);
    if (!list) {
      std::string names;
      for (const auto& each : paged_lists::lists()) names += std::string(names.empty() ? "" : ", ") + each.name;
      bench::fail("no list named " + std::string(argv[1]) + ": " + names);
    }
    chosen.push_back(list);
    if (argc == 3) depths = {std::atoi(argv[2])};
    if (argc > 3 || depths.front() < 2) bench::fail("usage: ListDepthBench [LIST [PAGES]]");
  } else {
    for (const auto& list : paged_lists::lists()) chosen.push_back(&list);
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
