// The patient list's search over 5,000 patients with Chinese names: "张晓燕" typed one
// character at a time into the screen's search bar, each keystroke filtering the list,
// reloading the results table and filling the rows in view; and the screen's filter alone,
// against a bare baseline measured in the same run: std::string::find over the same names
// into a vector. Goals: a keystroke within a 16 ms frame, the filter within 2x the baseline;
// main() prints the figures and the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "Account/DoctorInfo.h"
#include "BenchSupport.h"
#include "Patients/ManagePatientsTableViewCell.h"
#include "Patients/ManagePatientsViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "net/DemoServer.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

constexpr int kPatients = 5000;
const std::vector<std::string> kKeystrokes{"张", "张晓", "张晓燕"};

// Surnames by their frequency and given names, so that each keystroke narrows the matches.
std::vector<std::string> names() {
  const char* surnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴",
                            "徐", "孙", "胡", "朱", "高", "林", "何", "郭", "马", "罗"};
  const char* givens[] = {"晓燕", "建国", "丽", "强", "静", "伟", "芳", "敏", "晓东", "秀英",
                          "磊", "洋", "艳", "勇", "军", "杰", "娟", "涛", "明", "超",
                          "秀兰", "霞", "平", "刚", "晓燕红"};
  std::vector<std::string> all;
  for (int i = 0; i < kPatients; ++i)
    all.push_back(std::string(surnames[i % 20]) + givens[(i / 20) % 25] + (i % 3 ? "" : "华"));
  return all;
}

// The signed-in demo doctor on a fresh home, and a loopback server whose "patientList"
// answers the 5,000 patients.
struct World {
  std::filesystem::path home;
  std::shared_ptr<net::DemoServer> server;
  std::vector<std::string> all = names();

  World() {
    home = std::filesystem::temp_directory_path() / ("patient-search-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    base::paths::setHome(home);
    DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}});
    server = net::DemoServer::create(home);
    base::Value list = base::Value::array();
    for (int i = 0; i < kPatients; ++i) {
      const std::string id = std::to_string(10000 + i);
      list.push_back({{"id", id}, {"realname", all[static_cast<std::size_t>(i)]}, {"mobile", "139000" + id},
                      {"photo", ""}, {"hxusername", "uid_" + id}});
    }
    const base::Value reply = {{"code", 0}, {"msg", ""}, {"data", {{"list", list}, {"newpatient", 3}, {"isopen", 1}}}};
    server->answer("index.interface.php?a=chat&m=patientList", [reply](const net::form::Pairs&) { return reply; });
    server->start();
    base::Settings::shared().set("APIBaseURL", server->baseURL());
  }
  ~World() {
    server->stop();
    std::filesystem::remove_all(home);
  }
};

template <typename T>
std::shared_ptr<T> find(const std::shared_ptr<ui::View>& root) {
  if (auto typed = std::dynamic_pointer_cast<T>(root)) return typed;
  for (const auto& subview : root->subviews())
    if (auto found = find<T>(subview)) return found;
  return nullptr;
}

// The screen on its list of 5,000, hosted in a view as the navigation stack holds it.
struct Screen {
  std::shared_ptr<ManagePatientsViewController> controller = AllocDeallocViewController::create<ManagePatientsViewController>();
  std::shared_ptr<ui::View> holder = ui::View::create({0, 0, 375, 667});
  std::shared_ptr<ui::SearchBar> bar;

  bool load() {
    controller->view()->setFrame({0, 64, 375, 603});
    holder->addSubview(controller->view());
    controller->viewWillAppear(false);
    auto table = find<ui::TableView>(controller->view());
    base::RunLoop::main().runUntil([&] { return table->numberOfRowsInSection(0) == kPatients; },
                                   std::chrono::seconds(20));
    bar = find<ui::SearchBar>(controller->view());
    // The touch in the search bar: the search begins.
    controller->searchBarTextDidBeginEditing(*bar);
    return table->numberOfRowsInSection(0) == kPatients;
  }
  // One keystroke: the field's text changes as typing changes it; the rows in view are filled.
  std::size_t type(const std::string& text) {
    bar->searchField()->setText(text);
    bar->searchField()->sendActionsForControlEvents(ui::Control::EditingChanged);
    auto results = find<ui::SearchResultsTableView>(holder);
    if (!results) return 0;
    results->layoutIfNeeded();
    std::size_t shown = 0;
    for (const auto& cell : results->visibleCells()) {
      cell->layoutIfNeeded();
      ++shown;
    }
    return shown;
  }
};

void BM_PatientSearchKeystroke5000(benchmark::State& state) {
  // One server for the run: the session client keeps the address it first used.
  static World world;
  Screen screen;
  if (!screen.load()) return state.SkipWithError("the list did not load");
  for (auto _ : state) {
    std::size_t shown = 0;
    for (const auto& text : kKeystrokes) shown = screen.type(text);
    if (shown == 0) {
      state.SkipWithError("no row in view");
      break;
    }
    state.PauseTiming();
    screen.type("");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kKeystrokes.size()));
}
BENCHMARK(BM_PatientSearchKeystroke5000)->Unit(benchmark::kMillisecond);

void BM_PatientFilter5000(benchmark::State& state) {
  const auto all = names();
  std::vector<PatientModel> patients;
  for (int i = 0; i < kPatients; ++i) {
    const std::string id = std::to_string(10000 + i);
    patients.push_back({id, "uid_" + id, all[static_cast<std::size_t>(i)], "", "139000" + id});
  }
  for (auto _ : state)
    for (const auto& text : kKeystrokes) {
      auto found = ManagePatientsViewController::matches(patients, text);
      benchmark::DoNotOptimize(found);
      if (found.empty()) state.SkipWithError("a keystroke matched nobody");
    }
}
BENCHMARK(BM_PatientFilter5000)->Unit(benchmark::kMicrosecond);

void BM_BareFind5000(benchmark::State& state) {
  const auto all = names();
  for (auto _ : state)
    for (const auto& text : kKeystrokes) {
      std::vector<std::string> found;
      for (const auto& name : all)
        if (name.find(text) != std::string::npos) found.push_back(name);
      benchmark::DoNotOptimize(found);
      if (found.empty()) state.SkipWithError("a keystroke matched nobody");
    }
}
BENCHMARK(BM_BareFind5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  auto& t = *times;
  const double keystrokes = t["BM_PatientSearchKeystroke5000"], filter = t["BM_PatientFilter5000"],
               bare = t["BM_BareFind5000"];
  const double perKeystroke = keystrokes / static_cast<double>(kKeystrokes.size());
  if (keystrokes > 0 && filter > 0 && bare > 0)
    std::printf("\npatient search over %d names, \"张晓燕\" typed: %.2f ms a keystroke (goal 16 ms); filter %.1f us, "
                "bare find %.1f us for the three texts; filter / bare %.2fx (goal 2x)\n",
                kPatients, perKeystroke, filter, bare, filter / bare);
  return 0;
}
