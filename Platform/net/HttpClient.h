#pragma once
// The process's HTTP client: libcurl's multi interface driven from the main run loop,
// which watches curl's sockets and wakes for curl's timers, so a request costs no
// thread switch of its own. Requests start on the main thread; every report (response,
// progress, completion) runs as a task of the main run loop, never inside curl. Any
// HTTP status is a completed exchange: the caller (a reply parser, a download) judges
// it. The idle time-out is kept in real time; the deadline of the whole exchange by a
// main run-loop timer, so tests reach it on a manual clock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>

#include "base/RunLoop.h"
#include "net/Error.h"
#include "net/HttpTask.h"
#include "net/Request.h"
#include "net/Response.h"

namespace net {

class HttpClient {
 public:
  struct Callbacks {
    // Status and headers of the final response, before its body.
    std::function<void(const Response&)> response;
    std::function<void(std::int64_t sent, std::int64_t total)> uploadProgress;
    // `expected` is the announced body length, or -1.
    std::function<void(std::int64_t received, std::int64_t expected)> downloadProgress;
    std::function<void(const Response&, const std::optional<Error>&)> completion;
    // The session the request was made under ended first (endSession): the request stopped
    // there and reports nothing else. A starter that keeps state for it lets it go here.
    std::function<void()> dropped;
  };

  static HttpClient& shared();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpTask> start(Request request, Callbacks callbacks);
  // Answers `request` with a reply the device kept for it, on the main run loop's next turn,
  // as if it came: nothing goes out. A request of its session as any other.
  std::shared_ptr<HttpTask> answer(Request request, Response stored, Callbacks callbacks);
  // Every request is made under the session of the user who acts, and its answer belongs to
  // that session: ends the current one. Each request made under it that has not reported its
  // end stops where it is, and whatever answer comes for it is dropped: none of its reports
  // runs, only `dropped`, before this returns. Requests made from now on are of the next
  // session.
  void endSession();
  // The current session, counted from 0 at the process's start: another after each end.
  std::uint64_t session() const { return session_; }
  // Cancels every request still running; none of them reports anything more.
  void cancelAll();
  std::size_t runningCount() const { return pending_.size(); }
  // How many requests this client has started since the process began, each once, whatever
  // became of it: what went out.
  std::uint64_t startedCount() const { return started_; }
  // Hears each request's completion as it is reported, before its own completion block: its
  // number (startedCount() just after it started; 0 for an answer the phone kept, which
  // went nowhere), what came back and the error, if any. A
  // cancelled request reports nothing. An empty hearer hears nothing.
  // Every report of a request (its response, progress, completion, and these hearers) runs under
  // the cause current where it was started (base::cause): what its answer starts comes of the same.
  using Hearer = std::function<void(std::uint64_t number, const Response&, const std::optional<Error>&)>;
  void hearCompletions(Hearer hearer) { hearer_ = std::move(hearer); }
  // Hears each request as it starts, under the cause it is started under, by its number and with
  // what it asks (its address and body); not an answer the phone kept. An empty hearer hears
  // nothing.
  using StartHearer = std::function<void(std::uint64_t number, const Request& request)>;
  void hearStarts(StartHearer hearer) { startHearer_ = std::move(hearer); }
  // Requests to `host`:`port` connect to port `toPort` of that host instead, as a server's
  // name leads to it wherever it moved; the address asked for is the one the request names.
  // A later call for the same address replaces the earlier one; `toPort` equal to `port`
  // ends the lead.
  void connectTo(const std::string& host, int port, int toPort);
  // The authorities (PEM certificates) that servers' certificates are checked against in place
  // of the system's bundle, for servers of a private authority; empty: the system's again.
  // Verification itself is never turned off.
  void setAuthorities(std::string pem) { authorities_ = std::move(pem); }

 private:
  struct Driver;
  struct Pending {
    std::shared_ptr<HttpTask> task;
    Callbacks callbacks;
    std::shared_ptr<base::Timer> deadline;
    // A request in flight is work under way until its completion has been reported.
    std::shared_ptr<void> activity;
    std::uint64_t number = 0;  // startedCount() as it started
    std::uint64_t cause = 0;   // base::cause::current() as it started
  };
  // Takes `request` as pending and reports `response` and `error` on the next turn, without a transfer.
  std::shared_ptr<HttpTask> startAnswered(Request request, Callbacks callbacks, Response response,
                                          std::optional<Error> error, std::uint64_t number);

  HttpClient();
  void cancel(std::uint64_t identifier);
  // The whole exchange took longer than its request allows.
  void expire(std::uint64_t identifier);
  // The ends of the driver's reports; a request no longer pending gets nothing.
  void deliverResponse(std::uint64_t identifier, const Response& response);
  void deliverUploadProgress(std::uint64_t identifier, std::int64_t sent, std::int64_t total);
  void deliverDownloadProgress(std::uint64_t identifier, std::int64_t received, std::int64_t expected);
  void deliverCompletion(std::uint64_t identifier, Response response, std::optional<Error> error);

  std::unordered_map<std::uint64_t, Pending> pending_;
  std::uint64_t started_ = 0;
  std::uint64_t session_ = 0;
  Hearer hearer_;
  StartHearer startHearer_;
  std::map<std::pair<std::string, int>, int> connectTo_;
  std::string authorities_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace net
