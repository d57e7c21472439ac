// What a long question costs the detail: its reply of 200 follow-ups (a fifth of them
// without text but with pictures) and 100 question pictures, parsed and cleaned as the
// session client does, read into the question, built into rows with their time rows, and
// every row's height asked by the table as its reload asks it. Goal: the whole build within
// one 16 ms frame. The bare baseline in the same run is nlohmann::json parsing that reply,
// and the ratio of the two is printed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchSupport.h"
#include "Questions/QuestionDetail.h"
#include "Questions/QuestionDetailRows.h"
#include "Questions/QuestionDetailTable.h"
#include "Tool/CommonTool.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Value.h"
#include "ui/TableView.h"

namespace {

constexpr int kFollowUps = 200;
constexpr int kPictures = 100;
constexpr double kAsked = 1741900000;
const std::string kPid = "10086";

std::string picture(int n) { return "http://127.0.0.1:8080/photos/photo" + std::to_string(n % 3 + 1) + ".jpg"; }

// Follow-ups alternate between the asker and the doctor, two to three minutes apart, of
// one to several lines; every fifth is pictures only.
const std::string& reply() {
  static const std::string text = [] {
    nlohmann::json pictures = nlohmann::json::array();
    for (int i = 0; i < kPictures; ++i) pictures.push_back(picture(i));
    nlohmann::json followUps = nlohmann::json::array();
    const std::string sentence = "血压控制得怎么样？最近有没有头晕、胸闷的感觉，";
    for (int i = 0; i < kFollowUps; ++i) {
      std::string content;
      for (int k = 0; k <= i % 4; ++k) content += sentence;
      const bool picturesOnly = i % 5 == 4;
      nlohmann::json sent = nlohmann::json::array();
      if (picturesOnly) sent = {picture(i), picture(i + 1)};
      followUps.push_back({{"content", picturesOnly ? "" : content},
                           {"intime", kAsked + 600 + i * (120 + 30 * (i % 3))},
                           {"reply_uid", i % 2 ? nlohmann::json(10086) : nlohmann::json(501)},
                           {"picutres", sent}});
    }
    nlohmann::json data = {{"rid", "9101"},
                           {"id", "3101"},
                           {"intime", kAsked},
                           {"age", "61岁"},
                           {"sex", "男"},
                           {"title", "降压药需要长期吃吗？"},
                           {"isQuick", "1"},
                           {"box_num", "0"},
                           {"isEdit", "1"},
                           {"isTou", "1"},
                           {"allowSkip", "1"},
                           {"detail_1", "吃了半年降压药，现在血压一直正常，想知道能不能停药。"},
                           {"detail_2", "一直吃氨氯地平，每天一片。"},
                           {"detail_3", "要吃多久？"},
                           {"subject_pidName", "内科"},
                           {"subjectName", "心血管内科"},
                           {"subject_pid", "1"},
                           {"subject", "3"},
                           {"photo", nullptr},
                           {"suggest", "<b>建议</b>规律服药"},
                           {"picture", pictures},
                           {"rep_content", "<b>建议</b>规律服药，不要自行停药。"},
                           {"rep_intime", kAsked + 300},
                           {"doc_photo", nullptr},
                           {"zhuiwen", followUps}};
    return nlohmann::json({{"code", 0}, {"msg", "获取成功"}, {"data", data}}).dump();
  }();
  return text;
}

void bareJsonParse(benchmark::State& state) {
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(reply());
    benchmark::DoNotOptimize(parsed);
    if (parsed["data"]["zhuiwen"].size() != static_cast<std::size_t>(kFollowUps)) state.SkipWithError("the reply was not read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(bareJsonParse)->Unit(benchmark::kMillisecond)->Repetitions(9);

void detailBuild(benchmark::State& state) {
  auto table = ui::TableView::create({0, 0, 375, 558});
  table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  auto rows = std::make_shared<QuestionDetailTable>();
  table->setDataSource(rows);
  table->setDelegate(rows);
  std::size_t shown = 0;
  for (auto _ : state) {
    const base::Value cleaned = CommonTool::nullDic(base::parseJson(reply()));
    const QuestionDetail detail = QuestionDetail::from(base::member(cleaned, "data"));
    const auto messages = QuestionDetailRows::messages(detail, true, "reply", kPid);
    rows->setRows(QuestionDetailRows::withTimeRows(messages), kPid);
    table->reloadData();
    table->layoutIfNeeded();
    shown = rows->rows().size();
    if (shown <= static_cast<std::size_t>(kFollowUps) || table->visibleCells().empty())
      state.SkipWithError("the detail was not built");
  }
  state.counters["rows"] = static_cast<double>(shown);
}
BENCHMARK(detailBuild)->Unit(benchmark::kMillisecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  base::setLogLevel(base::LogLevel::Off);
  const auto home = std::filesystem::temp_directory_path() / ("question-bench-" + std::to_string(::getpid()));
  base::paths::setHome(home);
  auto times = bench::runSelected(&argc, argv);
  std::filesystem::remove_all(home);
  if (!times) return 1;
  const double build = (*times)["detailBuild"];
  const double parse = (*times)["bareJsonParse"];
  if (build > 0 && parse > 0)
    std::printf("reply of %zu bytes: detail build %.2f ms (goal 16 ms), bare JSON parse %.3f ms, ratio %.1fx\n",
                reply().size(), build, parse, build / parse);
  return 0;
}
