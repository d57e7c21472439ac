// What the HTTP client costs over bare libcurl for small GETs to a loopback server
// (both use one kept-alive connection), and what reading a 20 KB JSON reply costs.
// Prints the client-to-bare-curl ratio at the end.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <cstdio>
#include <map>
#include <string>

#include "base/RunLoop.h"
#include "base/Value.h"
#include "net/HttpClient.h"
#include "net/JsonReplyParser.h"
#include "net/LoopbackServer.h"
#include "net/OperationManager.h"

namespace {

constexpr int kRequests = 1000;

// A list reply of the size the app's list screens get: about 20 KB of objects.
std::string json20k() {
  base::Value list = base::Value::array();
  for (int i = 0; list.dump().size() < 20 * 1024; ++i) {
    list.push_back({{"id", std::to_string(1000 + i)},
                    {"title", "心血管疾病诊疗指南（2015年版）第" + std::to_string(i) + "章"},
                    {"author", "中华医学会"},
                    {"time", "2015-06-0" + std::to_string(i % 9 + 1)},
                    {"hits", i * 37},
                    {"pic", "http://127.0.0.1/pictures/" + std::to_string(i) + ".jpg"},
                    {"summary", nullptr}});
  }
  return base::Value({{"code", 0}, {"msg", ""}, {"list", list}}).dump();
}

struct Server {
  net::LoopbackServer loopback;
  std::string json = json20k();

  Server() {
    loopback.server().Get("/small", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"code":0,"msg":"","data":{"id":"1"}})", "application/json; charset=utf-8");
    });
    loopback.server().Get("/app/1.1/list.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(json, "text/html; charset=utf-8");
    });
    loopback.start();
  }
  std::string small() const { return loopback.rootURL() + "small"; }
};

Server& server() {
  static Server instance;
  return instance;
}

bool getThroughClient(const std::string& url) {
  bool done = false;
  int status = 0;
  net::Request request;
  request.url = url;
  net::HttpClient::Callbacks callbacks;
  callbacks.completion = [&](const net::Response& response, const std::optional<net::Error>&) {
    done = true;
    status = response.status;
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
  base::RunLoop::main().runUntil([&] { return done; }, base::seconds(5));
  return status == 200;
}

void httpClientSmallGets(benchmark::State& state) {
  const std::string url = server().small();
  getThroughClient(url);
  for (auto _ : state)
    if (!getThroughClient(url)) state.SkipWithError("request failed");
}
BENCHMARK(httpClientSmallGets)->Iterations(kRequests)->UseRealTime()->Unit(benchmark::kMicrosecond);

size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void bareCurlSmallGets(benchmark::State& state) {
  const std::string url = server().small();
  CURL* easy = curl_easy_init();
  std::string body;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  curl_easy_perform(easy);
  for (auto _ : state) {
    body.clear();
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK || curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
        status != 200)
      state.SkipWithError("request failed");
  }
  curl_easy_cleanup(easy);
}
BENCHMARK(bareCurlSmallGets)->Iterations(kRequests)->UseRealTime()->Unit(benchmark::kMicrosecond);

void jsonReplyParse20k(benchmark::State& state) {
  net::Response response;
  response.status = 200;
  response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
  response.body = server().json;
  net::JsonReplyParser parser;
  for (auto _ : state) {
    auto result = parser.parse(response);
    if (result.error) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(result.object);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * response.body.size()));
}
BENCHMARK(jsonReplyParse20k)->Iterations(kRequests)->Unit(benchmark::kMicrosecond);

// The whole way a list screen's reply takes: request, loopback server, parse, success block.
void operationManagerJson20k(benchmark::State& state) {
  auto manager = net::OperationManager::create(server().loopback.rootURL() + "app/1.1/");
  for (auto _ : state) {
    bool done = false, ok = false;
    manager->GET("list.php", {{"c", "article"}, {"a", "list"}},
                 [&](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
                   done = true;
                   ok = reply["list"].is_array();
                 },
                 [&](const std::shared_ptr<net::HttpTask>&, const net::Error&) { done = true; });
    base::RunLoop::main().runUntil([&] { return done; }, base::seconds(5));
    if (!ok) state.SkipWithError("request failed");
  }
}
BENCHMARK(operationManagerJson20k)->Iterations(kRequests)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Keeps each run's real time per iteration so main() can print the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> microseconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto find = [&](const std::string& prefix) {
    for (const auto& [name, us] : reporter.microseconds)
      if (name.starts_with(prefix)) return us;
    return 0.0;
  };
  double client = find("httpClientSmallGets"), bare = find("bareCurlSmallGets");
  if (client > 0 && bare > 0) {
    std::printf("\n%d sequential small GETs: HttpClient %.1f us each, bare libcurl %.1f us each, ratio %.2fx\n",
                kRequests, client, bare, client / bare);
  }
  if (double parse = find("jsonReplyParse20k"); parse > 0)
    std::printf("20 KB JSON reply (%zu bytes) parsed in %.1f us\n", server().json.size(), parse);
  return 0;
}
