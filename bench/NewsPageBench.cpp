// What one page of a news column costs once its reply is in: the 20-row reply parsed and
// read into a page, appended to the 20 rows the list holds, the list's first 40 rows made
// into the copy its file keeps and written as an XML property list (atomically, synced),
// and the rows a 555-point table shows mapped into articles and filled into their cells.
// The bare baseline in the same run parses the same bytes with nlohmann::json and writes
// the same 40 dictionaries with libplist, as durably (temporary file, sync, rename). Goal:
// at most 1.5 times the baseline; both figures and the ratio are printed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchSupport.h"
#include "News/ArticleModel.h"
#include "News/ConsultCell.h"
#include "News/NewsApi.h"
#include "Tool/CommonTool.h"
#include "base/KeyValue.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Value.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"

namespace {

constexpr int kPageSize = 20;
constexpr int kCached = 40;
constexpr double kTableHeight = 555;
constexpr double kRowHeight = 90;

nlohmann::json row(int n) {
  return {{"createtime", "2026-11-28"},
          {"praiseNum", n * 7 % 90},
          {"id", std::to_string(1000 + n)},
          {"title", "2型糖尿病血糖管理专家共识发布：基层医生需要知道的" + std::to_string(n) + "件事"},
          {"url", "http://127.0.0.1:8080/static/news-article.html?id=" + std::to_string(1000 + n)},
          {"image", ""},
          {"praise", 0},
          {"colle", 0},
          // Servers send nulls: one row in five.
          {"author", n % 5 == 0 ? nlohmann::json(nullptr) : nlohmann::json("医学资讯编辑部")},
          {"source", "演示资讯"},
          {"total", "0"}};
}

const std::string& reply() {
  static const std::string text = [] {
    nlohmann::json list = nlohmann::json::array();
    for (int n = kPageSize + 1; n <= 2 * kPageSize; ++n) list.push_back(row(n));
    return nlohmann::json({{"code", 0}, {"msg", "获取成功"}, {"list", list}}).dump();
  }();
  return text;
}

// The first page, as the list holds it before the second comes.
base::Value firstPage() {
  base::Value rows = base::Value::array();
  for (int n = 1; n <= kPageSize; ++n) rows.push_back(base::parseJson(row(n).dump()));
  return rows;
}

// The news table's rows: each mapped into an article and filled into its cell when shown.
class Rows : public ui::TableViewDataSource {
 public:
  base::Value rows = base::Value::array();
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = ConsultCell::cellWithTableView(table);
    cell->setArticleModel(base::kv::from<ArticleModel>(rows.at(static_cast<std::size_t>(path.row))));
    return cell;
  }
};

void pageHandled(benchmark::State& state) {
  const auto file = base::paths::documents() / "consult_1.arch";
  auto table = ui::TableView::create({0, 0, 375, kTableHeight}, ui::TableView::Style::Grouped);
  table->setRowHeight(kRowHeight);
  auto rows = std::make_shared<Rows>();
  table->setDataSource(rows);
  const base::Value first = firstPage();
  for (auto _ : state) {
    rows->rows = first;
    const auto page = NewsApi::articlePageFrom(base::parseJson(reply()));
    if (!page || page->rows.size() != static_cast<std::size_t>(kPageSize)) {
      state.SkipWithError("the page was not read");
      break;
    }
    for (const auto& article : page->rows) rows->rows.push_back(article);
    const base::Value kept(rows->rows.begin(), rows->rows.begin() + kCached);
    if (!base::writePropertyList(CommonTool::nullArr(kept), file)) state.SkipWithError("not written");
    table->reloadData();
    table->layoutIfNeeded();
    if (table->visibleCells().empty()) state.SkipWithError("no row was shown");
  }
  state.counters["rows"] = static_cast<double>(rows->rows.size());
}
BENCHMARK(pageHandled)->Unit(benchmark::kMicrosecond)->Repetitions(9);

plist_t libplistValue(const nlohmann::json& value) {
  if (value.is_string()) return plist_new_string(value.get_ref<const std::string&>().c_str());
  if (value.is_number_integer()) return plist_new_uint(value.get<std::uint64_t>());
  return plist_new_string("");
}

void bareParseAndWrite(benchmark::State& state) {
  const auto file = base::paths::documents() / "bare.arch";
  const auto temp = base::paths::documents() / "bare.arch.tmp";
  std::vector<nlohmann::json> first;
  for (int n = 1; n <= kPageSize; ++n) first.push_back(row(n));
  for (auto _ : state) {
    const nlohmann::json parsed = nlohmann::json::parse(reply());
    plist_t array = plist_new_array();
    auto add = [&](const nlohmann::json& source) {
      plist_t dict = plist_new_dict();
      for (const auto& [key, value] : source.items()) plist_dict_set_item(dict, key.c_str(), libplistValue(value));
      plist_array_append_item(array, dict);
    };
    for (const auto& source : first) add(source);
    for (const auto& source : parsed["list"]) add(source);
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(array, &xml, &length);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, xml, length) != static_cast<ssize_t>(length) || ::fsync(fd) != 0)
      state.SkipWithError("not written");
    if (fd >= 0) ::close(fd);
    std::error_code renamed;
    std::filesystem::rename(temp, file, renamed);
    if (renamed) state.SkipWithError("not written");
    plist_to_xml_free(xml);
    plist_free(array);
  }
}
BENCHMARK(bareParseAndWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  // Both write to the same file system, in memory where the system has one.
  const std::filesystem::path root = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const auto home = root / ("news-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  std::filesystem::create_directories(base::paths::documents());
  auto times = bench::runSelected(&argc, argv);
  std::filesystem::remove_all(home);
  if (!times) return 1;
  const double handled = (*times)["pageHandled"];
  const double bare = (*times)["bareParseAndWrite"];
  if (handled > 0 && bare > 0)
    std::printf("reply of %zu bytes: page handled %.1f us, bare parse and libplist write %.1f us, ratio %.2fx (goal 1.5x)\n",
                reply().size(), handled, bare, handled / bare);
  return 0;
}
