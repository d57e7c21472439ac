// Preparing a post of nine 750 × 1334 pictures as the composer does when "发表中..." shows
// and when the doctor keeps the draft: the request's parts (JPEG 0.75) until the request
// has been handed to the HTTP client, and the draft's pictures (JPEG 1.0) until the draft
// file is written, both off the main thread; against a bare baseline in the same run: the
// same eighteen libjpeg-turbo encodes in a loop (goal: at most 1.2× of it). Also the longest
// stretch of main-thread work meanwhile (goal: none over one 16.7 ms frame). main() prints
// the figures (min / median / max) and the ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <unistd.h>

#include "Account/DoctorInfo.h"
#include "BenchPictures.h"
#include "BenchSupport.h"
#include "Circle/CircleApi.h"
#include "Circle/PublishDrafts.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "ui/Image.h"

namespace {

constexpr int kPictures = 9;
constexpr int kWidth = 750;
constexpr int kHeight = 1334;
constexpr int kRequestQuality = 75;
constexpr int kDraftQuality = 100;

const std::vector<std::vector<std::uint8_t>>& allPixels() {
  static const std::vector<std::vector<std::uint8_t>> all = [] {
    std::vector<std::vector<std::uint8_t>> made;
    for (int i = 0; i < kPictures; ++i) made.push_back(bench::photoPixels(kWidth, kHeight, i));
    return made;
  }();
  return all;
}

// A signed-in doctor on a fresh home and a loopback API server that takes every post.
struct World {
  std::filesystem::path home;
  std::shared_ptr<net::DemoServer> server;

  World() {
    home = std::filesystem::temp_directory_path() / ("publish-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    base::paths::setHome(home);
    DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}});
    server = net::DemoServer::create(home);
    server->answerUploads("index.interface.php?a=dynamic&m=dynamic_add",
                          [](const net::form::Pairs&, const std::vector<net::DemoServer::Upload>&) {
                            return base::Value{{"code", 0}, {"msg", "发表成功"}};
                          });
    server->start();
    base::Settings::shared().set("APIBaseURL", server->baseURL());
  }
  ~World() {
    server->stop();
    std::filesystem::remove_all(home);
  }
};

std::vector<double> stretches;
std::vector<double> wholes;
std::vector<double> requests;
std::vector<double> drafts;

enum class Part { Both, Request, Draft };

// One preparation of `part` from the tap until its work is done: the request handed to the
// HTTP client, the draft file written. Answers the whole time, and the longest main-thread
// stretch meanwhile, in milliseconds; nothing when it never ends, or when the server did not
// take the post or the draft was not written.
std::optional<std::pair<double, double>> prepare(Part part, const CircleApi::NewPost& post) {
  const auto draft = base::paths::documents() / PublishDrafts::picturesFileName(PublishDrafts::Kind::RealName);
  PublishDrafts::remove(PublishDrafts::Kind::RealName);
  PublishDrafts::settle();
  base::RunLoop::main().runPending();

  bool answered = part == Part::Draft;
  bool accepted = part == Part::Draft;
  const auto start = std::chrono::steady_clock::now();
  double cpu = bench::threadCpuSeconds();
  if (part != Part::Draft)
    CircleApi::dynamicAdd("10086", post, [&](const ApiAnswer<bool>& answer) {
      answered = true;
      accepted = answer.isAccepted();
    });
  if (part != Part::Request) PublishDrafts::write(PublishDrafts::Kind::RealName, post.content, post.pictures);
  double longest = bench::threadCpuSeconds() - cpu;
  cpu = bench::threadCpuSeconds();
  // Between two looks the main thread ran one stretch of work (waiting costs no CPU time).
  const bool ready = base::RunLoop::main().runUntil(
      [&] {
        const double now = bench::threadCpuSeconds();
        longest = std::max(longest, now - cpu);
        cpu = now;
        return (answered || net::HttpClient::shared().runningCount() > 0) &&
               (part == Part::Request || base::files::exists(draft));
      },
      std::chrono::seconds(60));
  const auto prepared = std::chrono::steady_clock::now();
  base::RunLoop::main().runUntil([&] { return answered; }, std::chrono::seconds(60));
  if (!ready || !accepted || (part != Part::Request && !base::files::exists(draft))) return std::nullopt;
  return std::make_pair(std::chrono::duration<double, std::milli>(prepared - start).count(), longest * 1000);
}

CircleApi::NewPost postOfNine() {
  static World world;
  CircleApi::NewPost post;
  post.feed = CircleApi::Feed::RealName;
  post.content = "今天参加了心内科病例讨论会，收获很多。";
  for (int i = 0; i < kPictures; ++i)
    post.pictures.push_back(ui::Image::withPixels(kWidth, kHeight, allPixels()[std::size_t(i)]));
  return post;
}

void run(benchmark::State& state, Part part, std::vector<double>& times) {
  const CircleApi::NewPost post = postOfNine();
  for (auto _ : state) {
    const auto made = prepare(part, post);
    if (!made) {
      state.SkipWithError("the post was never prepared, or not taken");
      break;
    }
    state.SetIterationTime(made->first / 1000);
    times.push_back(made->first);
    if (part == Part::Both) stretches.push_back(made->second);
  }
}

void BM_PreparePostOfNine(benchmark::State& state) { run(state, Part::Both, wholes); }
void BM_RequestPartsOnly(benchmark::State& state) { run(state, Part::Request, requests); }
void BM_DraftOnly(benchmark::State& state) { run(state, Part::Draft, drafts); }
BENCHMARK(BM_RequestPartsOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DraftOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PreparePostOfNine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::vector<double> bares;

void BM_BareEighteenEncodes(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& rgba : allPixels()) {
      const std::size_t request = bench::bareJpegEncode(rgba, kWidth, kHeight, kRequestQuality);
      const std::size_t draft = bench::bareJpegEncode(rgba, kWidth, kHeight, kDraftQuality);
      benchmark::DoNotOptimize(request);
      benchmark::DoNotOptimize(draft);
      if (request == 0 || draft == 0) state.SkipWithError("a picture was not encoded");
    }
    bares.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_BareEighteenEncodes)->Unit(benchmark::kMillisecond)->Iterations(10);

void print(const char* what, std::vector<double> values) {
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  std::printf("%s: min %.2f, median %.2f, max %.2f ms\n", what, values.front(), bench::median(values), values.back());
}

}  // namespace

int main(int argc, char** argv) {
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  std::printf("\n");
  print("preparing the post (request and draft)", wholes);
  print("  the request's parts alone", requests);
  print("  the draft alone (encoded, archived, written)", drafts);
  print("bare libjpeg-turbo, nine at 0.75 and nine at 1.0", bares);
  print("longest main-thread stretch", stretches);
  const double prepared = bench::median(wholes), bare = bench::median(bares);
  if (prepared > 0 && bare > 0)
    std::printf("preparing / bare (medians) %.2fx (goal 1.2x); longest stretch %.2f ms (goal 16.7 ms)\n",
                prepared / bare, stretches.empty() ? 0.0 : *std::max_element(stretches.begin(), stretches.end()));
  return 0;
}
