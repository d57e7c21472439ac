// What the HTTP client costs over bare libcurl for small GETs to a loopback server that
// keeps connections alive (as a real API server does; the demo's and the tests' close each
// one), each side on one kept-alive connection, counted by the server; and what reading a
// 20 KB JSON reply costs.
// The pair is timed in turns, run by run: each run times 1,000 GETs of each, one at a
// time, and takes the median GET of each; the ratio is taken run by run, so a drift of
// the machine's speed between runs does not enter it. Prints every run and the median.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "base/RunLoop.h"
#include "base/Value.h"
#include "net/HttpClient.h"
#include "net/JsonReplyParser.h"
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

// httplib on its own, connections kept alive: a reply leaves its connection open for the
// next request, so neither side pays a TCP connect per GET. The server notes the client
// port of each small GET, which tells how many connections each side used.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::string json = json20k();
  std::mutex mutex;
  std::set<int> connections;

  Server() {
    http.set_keep_alive_max_count(1000000);
    http.set_keep_alive_timeout(60);
    http.set_tcp_nodelay(true);
    http.Get("/small", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        connections.insert(req.remote_port);
      }
      res.set_content(R"({"code":0,"msg":"","data":{"id":"1"}})", "application/json; charset=utf-8");
    });
    http.Get("/app/1.1/list.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(json, "text/html; charset=utf-8");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
  }
  ~Server() {
    http.stop();
    thread.join();
  }
  std::string rootURL() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  std::string small() const { return rootURL() + "small"; }
  // Connections that carried a small GET since the last call.
  std::size_t takeConnections() {
    std::lock_guard lock(mutex);
    const std::size_t count = connections.size();
    connections.clear();
    return count;
  }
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

size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The baseline: one easy handle, one kept-alive connection.
struct BareCurl {
  CURL* easy = curl_easy_init();
  std::string body;
  explicit BareCurl(const std::string& url) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  }
  ~BareCurl() { curl_easy_cleanup(easy); }
  bool get() {
    body.clear();
    long status = 0;
    return curl_easy_perform(easy) == CURLE_OK && curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
           status == 200;
  }
};

using bench::median;

double threadCpuMicroseconds() { return bench::threadCpuSeconds() * 1e6; }

struct Timing {
  double medianMicroseconds = 0;
  double cpuMicroseconds = 0;  // of this thread, per request
  bool ok = true;
};

// `count` requests one after another: the median wall time of one, and this thread's CPU per request.
template <typename Get>
Timing timeEach(int count, Get&& get) {
  std::vector<double> each;
  each.reserve(count);
  Timing timing;
  const double cpuStart = threadCpuMicroseconds();
  for (int i = 0; i < count; ++i) {
    auto start = std::chrono::steady_clock::now();
    timing.ok = get() && timing.ok;
    each.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  timing.cpuMicroseconds = (threadCpuMicroseconds() - cpuStart) / count;
  timing.medianMicroseconds = median(std::move(each));
  return timing;
}

// Prints each run and the median of the runs' ratios; stops the program when a request failed.
void compareWithBareCurl(int runs) {
  const std::string url = server().small();
  BareCurl bare(url);
  // Both connections opened before timing.
  bench::require(getThroughClient(url) && bare.get(), "the loopback server did not answer");
  server().takeConnections();
  std::vector<double> ratios, clientTimes, bareTimes;
  std::size_t clientConnections = 0, bareConnections = 0;
  std::printf("small GETs, %d a run, median of each run (us), this thread's CPU per GET (us):\n", kRequests);
  for (int run = 1; run <= runs; ++run) {
    const Timing client = timeEach(kRequests, [&] { return getThroughClient(url); });
    clientConnections = std::max(clientConnections, server().takeConnections());
    const Timing curl = timeEach(kRequests, [&] { return bare.get(); });
    bareConnections = std::max(bareConnections, server().takeConnections());
    bench::require(client.ok, "a GET through the HTTP client failed");
    bench::require(curl.ok, "a bare libcurl GET failed");
    const double ratio = client.medianMicroseconds / curl.medianMicroseconds;
    ratios.push_back(ratio);
    clientTimes.push_back(client.medianMicroseconds);
    bareTimes.push_back(curl.medianMicroseconds);
    std::printf("  run %d: HttpClient %.1f us (CPU %.1f), bare libcurl %.1f us (CPU %.1f), ratio %.2fx\n", run,
                client.medianMicroseconds, client.cpuMicroseconds, curl.medianMicroseconds, curl.cpuMicroseconds, ratio);
  }
  std::printf("median of %d runs: HttpClient %.1f us, bare libcurl %.1f us, ratio %.2fx (runs %.2fx to %.2fx)\n",
              runs, median(clientTimes), median(bareTimes), median(ratios),
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
  std::printf("connections a run: HttpClient %zu, bare libcurl %zu (1 each: kept alive)\n\n", clientConnections,
              bareConnections);
}

void jsonReplyParse20k(benchmark::State& state) {
  net::Response response;
  response.status = 200;
  response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
  response.body = server().json;
  net::JsonReplyParser parser;
  for (auto _ : state) {
    auto result = parser.parse(response);
    const auto list = result.object.find("list");
    if (result.error || list == result.object.end() || !list->is_array()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(result.object);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * response.body.size()));
}
BENCHMARK(jsonReplyParse20k)->Iterations(kRequests)->Unit(benchmark::kMicrosecond);

// The whole way a list screen's reply takes: request, loopback server, parse, success block.
void operationManagerJson20k(benchmark::State& state) {
  auto manager = net::OperationManager::create(server().rootURL() + "app/1.1/");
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

}  // namespace

// HTTP_BENCH_RUNS sets how many runs the pair is timed for (default 5).
int main(int argc, char** argv) {
  const char* runsSetting = std::getenv("HTTP_BENCH_RUNS");
  const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 5;
  compareWithBareCurl(runs);
  auto times = bench::runSelected(&argc, argv);
  if (!times) return 1;
  if (double parse = (*times)["jsonReplyParse20k"]; parse > 0)
    std::printf("20 KB JSON reply (%zu bytes) parsed in %.1f us\n", server().json.size(), parse);
  return 0;
}
