/*
 * Drives the shared HttpClient against servers run by the tests, and compares what the callbacks
 * report with what the servers received. A test starts its requests, then turns the main run loop
 * until a flag set by a callback shows the end or a guard time passes. `send` gathers that end in
 * an `Exchange` it shares with the completion. The client is one object used by all the tests, so
 * its counters, hearers and port leads carry over: counts are compared with a value read
 * beforehand, and hearers and leads are undone by the test that set them.
 */
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "base/Cause.h"
#include "base/Files.h"
#include "base/RunLoop.h"
#include "support/FakeApiServer.h"
#include "support/HangGuard.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "support/TlsServer.h"

using base::RunLoop;
using base::seconds;
using net::Error;
using net::HttpClient;
using net::Request;
using net::Response;
using testing_support::FakeReply;

namespace {

// How one exchange ended, filled in by the completion that `send` installs. Waits poll `done`; the
// thread is noted inside the completion, since the waiting side could not tell it afterwards.
// `error` stays empty for an answered request, even one answered with 500.
struct Exchange {
  bool done = false;
  bool onMainThread = false;
  Response response;
  std::optional<Error> error;
};

struct HttpClientTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  HttpClient& client = HttpClient::shared();

  // This body runs before the members are destroyed, so requests still running, such as those
  // whose reply is delayed by seconds, are cancelled while the server and the sandbox still exist.
  ~HttpClientTest() override { client.cancelAll(); }

  // Replaces whatever completion the caller set and passes the other callbacks on, so a test that
  // needs its own completion calls `client.start` itself. The outcome is held by the completion as
  // well as by the caller, so a caller may ignore the result and a late completion still has
  // somewhere to write.
  std::shared_ptr<Exchange> send(Request request, HttpClient::Callbacks callbacks = {}) {
    auto outcome = std::make_shared<Exchange>();
    callbacks.completion = [outcome](const Response& response, const std::optional<Error>& error) {
      outcome->done = true;
      outcome->onMainThread = RunLoop::isMainThread();
      outcome->response = response;
      outcome->error = error;
    };
    client.start(std::move(request), std::move(callbacks));
    return outcome;
  }

  Request get(const std::string& path) {
    Request request;
    request.url = server.url(path);
    request.timeout = 5;
    return request;
  }

  // Turns the main run loop, in which completions are delivered, until the outcome is done. It
  // gives false when the limit passes first, so a request that never ends fails the caller's
  // assertion instead of hanging the test.
  static bool waitFor(const std::shared_ptr<Exchange>& outcome, double limit = testing_support::kHangGuardSeconds) {
    return RunLoop::main().runUntil([&] { return outcome->done; }, seconds(limit));
  }
};

TEST_F(HttpClientTest, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
  FakeReply reply = FakeReply::text("{\"code\":0}", "application/json; charset=utf-8");
  reply.headers = {{"X-Trace", "abc"}};
  // Replies are registered under a route key, the path without "app/1.1/" plus the selecting
  // command. The request below matches it although it also carries pid=7.
  server.on("club/doctorApp.interface.php?command=info", reply);

  auto request = get("app/1.1/club/doctorApp.interface.php?command=info&pid=7");
  request.headers = {{"devicetype", "ios"}};
  auto outcome = send(request);

  ASSERT_TRUE(waitFor(outcome));
  EXPECT_TRUE(outcome->onMainThread);
  EXPECT_FALSE(outcome->error) << outcome->error->text;
  EXPECT_EQ(outcome->response.status, 200);
  EXPECT_EQ(outcome->response.body, "{\"code\":0}");
  // The media type comes without its charset parameter, and the header lookup below ignores case:
  // X-Trace is found as x-trace.
  EXPECT_EQ(outcome->response.contentType(), "application/json");
  EXPECT_EQ(outcome->response.header("x-trace"), "abc");

  auto requests = server.requests();
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/app/1.1/club/doctorApp.interface.php");
  EXPECT_EQ(requests[0].route.key(), "club/doctorApp.interface.php?command=info");
  EXPECT_EQ(requests[0].param("pid"), "7");
  EXPECT_EQ(requests[0].header("devicetype"), "ios");
}

// What went out is counted as it starts, once a request, whatever becomes of it: answered,
// failed at once for its address, or cancelled.
TEST_F(HttpClientTest, EachRequestStartedIsCountedOnceWhateverBecomesOfIt) {
  server.on("pages/a.html", FakeReply::text("<html>a</html>", "text/html"));
  // Earlier tests have raised the shared client's count already, so just the difference from this
  // value means anything.
  const std::uint64_t before = client.startedCount();
  ASSERT_TRUE(waitFor(send(get("pages/a.html"))));
  EXPECT_EQ(client.startedCount(), before + 1);
  Request nowhere;
  nowhere.url = "none:sent";
  ASSERT_TRUE(waitFor(send(nowhere)));
  EXPECT_EQ(client.startedCount(), before + 2);
  auto slow = FakeReply::text("<html>b</html>", "text/html");
  // Five seconds keep this request unanswered until `cancelAll` comes. Its outcome is ignored,
  // since a cancelled request has no completion to wait for.
  slow.delay = 5;
  server.on("pages/b.html", slow);
  send(get("pages/b.html"));
  client.cancelAll();
  EXPECT_EQ(client.startedCount(), before + 3);
  EXPECT_EQ(client.runningCount(), 0u);
}

// A hearer hears each completion with the number the request started under, before the
// request's own block; a cancelled request tells it nothing.
TEST_F(HttpClientTest, AHearerHearsEachCompletionByTheNumberItStartedUnder) {
  server.on("pages/a.html", FakeReply::text("<html>a</html>", "text/html"));
  auto refused = FakeReply::text("{\"code\":1}", "application/json");
  refused.status = 500;
  server.on("pages/b.html", refused);
  struct Heard {
    std::uint64_t number;
    int status;
    bool failed;
  };
  std::vector<Heard> heard;
  // The hearer writes to a local vector by reference, so it has to be taken off again before the
  // test returns; the empty function passed further down does that.
  client.hearCompletions([&](std::uint64_t number, const Response& response, const std::optional<Error>& error) {
    heard.push_back({number, response.status, error.has_value()});
  });
  const std::uint64_t before = client.startedCount();
  auto first = send(get("pages/a.html"));
  auto second = send(get("pages/b.html"));
  Request nowhere;
  nowhere.url = "none:sent";
  auto third = send(nowhere);
  ASSERT_TRUE(waitFor(first) && waitFor(second) && waitFor(third));
  // A reply the phone kept goes nowhere: it takes no request's number, the last one's least.
  bool keptAnswered = false;
  Response kept;
  kept.status = 200;
  HttpClient::Callbacks keptCallbacks;
  keptCallbacks.completion = [&](const Response&, const std::optional<Error>&) { keptAnswered = true; };
  // `answer` delivers a reply the caller already holds through the usual completion. It does not
  // raise `startedCount`, which stays at before + 3, and the hearer is told number 0 for it.
  client.answer(get("pages/kept.html"), kept, std::move(keptCallbacks));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return keptAnswered; }, testing_support::hangGuard()));
  EXPECT_EQ(client.startedCount(), before + 3);
  auto slow = FakeReply::text("<html>c</html>", "text/html");
  slow.delay = 5;
  server.on("pages/c.html", slow);
  // This start takes the next number and is cancelled at once. The hearer must therefore end with
  // four entries, three started requests and the kept reply, and not five.
  send(get("pages/c.html"));
  client.cancelAll();
  client.hearCompletions({});
  ASSERT_EQ(heard.size(), 4u);
  // The answers may come in any order, so they are sorted by number before being indexed. Numbers
  // of started requests are at least 1, which puts the kept reply's 0 first.
  std::sort(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) { return a.number < b.number; });
  EXPECT_EQ(heard[0].number, 0u) << "the kept reply";
  EXPECT_EQ(heard[1].number, before + 1);
  EXPECT_EQ(heard[1].status, 200);
  EXPECT_EQ(heard[2].number, before + 2);
  // A status of 500 is heard as an answer and not as a failure; just the address that could not be
  // sent counts as failed.
  EXPECT_EQ(heard[2].status, 500);
  EXPECT_EQ(heard[3].number, before + 3);
  EXPECT_TRUE(heard[3].failed);
  EXPECT_FALSE(heard[0].failed || heard[1].failed || heard[2].failed);
}

// A request is made for the cause current where it started (base::cause), and so is what its
// answer starts: its reports and the hearers run under that cause, whenever the answer comes.
TEST_F(HttpClientTest, WhatAnAnswerStartsComesOfWhatItsRequestCameOf) {
  server.on("pages/a.html", FakeReply::text("<html>a</html>", "text/html"));
  std::vector<std::pair<std::uint64_t, base::cause::Id>> started, heard;
  std::vector<std::string> asked;
  client.hearStarts([&](std::uint64_t number, const net::Request& request) {
    started.emplace_back(number, base::cause::current());
    asked.push_back(request.url);
  });
  client.hearCompletions([&](std::uint64_t number, const Response&, const std::optional<Error>&) {
    heard.emplace_back(number, base::cause::current());
  });
  const base::cause::Id sending = base::cause::make();
  std::shared_ptr<Exchange> second;
  base::cause::Id answeredUnder = base::cause::kNone;
  HttpClient::Callbacks first;
  first.response = [&](const Response&) { answeredUnder = base::cause::current(); };
  std::shared_ptr<Exchange> one;
  {
    // The scope closes as soon as the request has started. When the answer comes, the surrounding
    // code is no longer under `sending`, so that cause can reach the callback through the request
    // alone.
    base::cause::Scope scope(sending);
    one = send(get("pages/a.html"), std::move(first));
  }
  auto other = send(get("pages/a.html"));
  ASSERT_TRUE(waitFor(one) && waitFor(other));
  {
    // Started from an answer that came under no cause of the code running the loop.
    HttpClient::Callbacks callbacks;
    auto done = std::make_shared<bool>(false);
    base::cause::Scope scope(sending);
    // The completion starts another request without opening a scope of its own. That request can
    // have `sending` as its cause only if the completion itself runs under it.
    callbacks.completion = [&, done](const Response&, const std::optional<Error>&) {
      second = send(get("pages/a.html"));
      *done = true;
    };
    client.start(get("pages/a.html"), std::move(callbacks));
    // Lies over the scope above while the loop runs. Without it the answer could pick up `sending`
    // from the waiting code, and the test would prove nothing about the request.
    base::cause::Scope elsewhere(base::cause::kNone);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return *done; }, testing_support::hangGuard()));
  }
  // `second` is set inside a completion, so it is checked for null before the wait reads through
  // it.
  ASSERT_TRUE(second && waitFor(second));
  for (const auto& url : asked) EXPECT_TRUE(url.ends_with("pages/a.html")) << url << ": each start is heard with what it asks";
  client.hearStarts({});
  client.hearCompletions({});
  EXPECT_EQ(answeredUnder, sending);
  ASSERT_EQ(started.size(), 4u);
  // Starts are heard in the order they are made: `one` inside the scope, `other` after it closed
  // and so under no cause, the third inside a scope again, and last the one started from the
  // third's answer.
  EXPECT_EQ(started[0].second, sending);
  EXPECT_EQ(started[1].second, base::cause::kNone);
  EXPECT_EQ(started[2].second, sending);
  EXPECT_EQ(started[3].second, sending) << "started from the answer of one made for it";
  for (const auto& answer : heard) {
    // Matched by number and not by position, since the answers to requests running side by side
    // may come in another order than their starts.
    const auto start =
        std::find_if(started.begin(), started.end(), [&](const auto& s) { return s.first == answer.first; });
    ASSERT_NE(start, started.end());
    EXPECT_EQ(answer.second, start->second) << "heard under the cause it started under";
  }
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(HttpClientTest, AnAddressLedToAnotherPortReachesTheServerThere) {
  server.on("pages/a.html", FakeReply::text("<html>a</html>", "text/html"));
  // A server started and destroyed again leaves a port number at which nothing is expected to
  // listen. A request to it can then succeed only through the lead set below.
  int gone = 0;
  {
    testing_support::FakeApiServer earlier;
    gone = earlier.port();
  }
  Request request = get("pages/a.html");
  request.url = "http://127.0.0.1:" + std::to_string(gone) + "/pages/a.html";
  // The lead changes where the connection goes and not the request: the address keeps the old
  // port, and the response names that address too.
  client.connectTo("127.0.0.1", gone, server.port());
  auto led = send(request);
  ASSERT_TRUE(waitFor(led));
  EXPECT_FALSE(led->error) << led->error->text;
  EXPECT_EQ(led->response.status, 200);
  EXPECT_EQ(led->response.body, "<html>a</html>");
  EXPECT_EQ(led->response.url, request.url) << "the address asked for stays the request's";

  // Leading the port to itself undoes the lead. The same request now fails, which shows that the
  // lead had carried the first one, and the shared client keeps no lead for later tests.
  client.connectTo("127.0.0.1", gone, gone);
  auto unled = send(request);
  ASSERT_TRUE(waitFor(unled));
  EXPECT_TRUE(unled->error) << "nothing listens where the lead went from";
}

TEST_F(HttpClientTest, AnyStatusIsACompletedExchangeForTheCallerToJudge) {
  server.on("broken.php", FakeReply::text("<html>oops</html>", "text/html", 500));
  auto served = send(get("broken.php"));
  // No reply is registered for this path, so the server answers 404, which is again an answer and
  // not an error.
  auto unrouted = send(get("nowhere.php"));
  ASSERT_TRUE(waitFor(served));
  ASSERT_TRUE(waitFor(unrouted));
  EXPECT_FALSE(served->error);
  EXPECT_EQ(served->response.status, 500);
  EXPECT_EQ(served->response.body, "<html>oops</html>");
  EXPECT_EQ(unrouted->response.status, 404);
}

TEST_F(HttpClientTest, ShortTimeOutFiresWhileAStalledServerHoldsTheConnection) {
  FakeReply stalled = FakeReply::text("late");
  stalled.delay = 30;
  server.on("stall.php", stalled);
  int ticks = 0;
  // Counts turns of the loop during the wait. At 0.02 seconds a tick, 0.3 seconds have room for
  // about 15; asking for five leaves a margin for a slow machine, while a blocked loop would give
  // none.
  auto timer = RunLoop::main().scheduleTimer(seconds(0.02), true, [&] { ++ticks; });

  auto request = get("stall.php");
  request.timeout = 0.3;
  auto started = std::chrono::steady_clock::now();
  auto outcome = send(request);
  ASSERT_TRUE(waitFor(outcome));
  auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  timer->invalidate();

  ASSERT_TRUE(outcome->error);
  EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::timedOut)) << outcome->error->text;
  EXPECT_EQ(outcome->error->text, "The request timed out.");
  // The bound lies 0.01 below the time-out of 0.3, so a small difference between clocks passes
  // while a failure well before the time does not.
  EXPECT_GE(took, 0.29);
  EXPECT_NE(outcome->response.body, "late") << "the time-out, not the stalled reply";
  EXPECT_GE(ticks, 5) << "the run loop kept running while the request waited";
}

// A server that sends a byte now and then is never idle; the whole exchange still ends at
// the time-out the caller asked for, on the run loop's clock (here a manual one).
TEST_F(HttpClientTest, ATricklingServerEndsAtTheDeadlineOfTheWholeExchange) {
  // Time on the run loop moves when the test advances it, so limits of 20 and 45 seconds are
  // checked without being waited for.
  testing_support::ManualClockScope clock;
  FakeReply trickle = FakeReply::text(std::string(100000, 't'), "application/octet-stream");
  trickle.dripInterval = 0.01;
  server.on("trickle.php", trickle);
  struct Case {
    const char* what;
    // With a resourceTimeout of 0 the whole exchange is bound by `timeout`, here 20 seconds. A
    // value of its own takes its place: with 45 the exchange may outlast the 20, as long as bytes
    // keep coming.
    double timeout, resourceTimeout, deadline;
  } cases[] = {
      {"the time-out asked for", 20, 0, 20},
      {"a whole-exchange limit of its own", 20, 45, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases ask for the same path, so the requests of the earlier case are counted off.
    const auto before = server.requestsTo("trickle.php").size();
    Request request = get("trickle.php");
    request.timeout = c.timeout;
    request.resourceTimeout = c.resourceTimeout;
    int received = 0;
    HttpClient::Callbacks callbacks;
    callbacks.downloadProgress = [&](std::int64_t, std::int64_t) { ++received; };
    auto outcome = send(request, callbacks);
    // The clock is not moved until bytes have arrived, so the deadline cuts off a reply that is
    // under way and not a connection still being made.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return received > 0; }, testing_support::hangGuard()));
    EXPECT_EQ(server.requestsTo("trickle.php").size(), before + 1);

    // Stops half a second short: at 19.5 for the first case and 44.5 for the second, which is
    // already past its 20-second `timeout`. The loop is then turned, so a deadline that came too
    // early would show as done.
    clock.advance(c.deadline - 0.5);
    RunLoop::main().runPending();
    EXPECT_FALSE(outcome->done) << "bytes are still coming";
    // Reaches the deadline exactly. `done` is read straight afterwards with no further turn of the
    // loop, so the time-out has to be reported while the clock is being advanced.
    clock.advance(0.5);
    ASSERT_TRUE(outcome->done);
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::timedOut)) << outcome->error->text;
    EXPECT_EQ(outcome->error->text, "The request timed out.");
    EXPECT_EQ(client.runningCount(), 0u);
  }

  // One that ends in time leaves no deadline behind to fire later.
  server.on("quick.php", FakeReply::text("done", "text/plain"));
  Request quick = get("quick.php");
  quick.timeout = 20;
  auto outcome = send(quick);
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_FALSE(outcome->error);
  // Had the finished request left its 20-second deadline behind, moving on by 60 would fire it and
  // the number of timers would change.
  const auto timers = RunLoop::main().timerCount();
  clock.advance(60);
  EXPECT_EQ(RunLoop::main().timerCount(), timers);
  EXPECT_FALSE(outcome->error);
}

// Requests run side by side: all ten reach the server while it holds the first reply.
TEST_F(HttpClientTest, TenRequestsInParallelAllComplete) {
  for (int i = 0; i < 10; ++i) {
    FakeReply reply = FakeReply::text("reply " + std::to_string(i), "text/plain");
    // The second of delay keeps every reply back while the other requests go out.
    reply.delay = 1;
    server.on("item.php?command=n" + std::to_string(i), reply);
  }
  std::vector<std::shared_ptr<Exchange>> outcomes;
  for (int i = 0; i < 10; ++i) outcomes.push_back(send(get("item.php?command=n" + std::to_string(i))));
  auto anyDone = [&] { return std::any_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done; }); };
  // Ends at the tenth arrival or at the first completion, whichever comes first. If some requests
  // waited for others to finish, a completion would come while fewer than ten had arrived, and the
  // count below would fail.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 10 || anyDone(); },
                                       testing_support::hangGuard()));
  EXPECT_EQ(server.requestCount(), 10u) << "every request reached the server before the first reply came";
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o->done; }); }, testing_support::hangGuard()));
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(outcomes[i]->error);
    // Each reply has its own text, so an answer handed to the wrong request would show here.
    EXPECT_EQ(outcomes[i]->response.body, "reply " + std::to_string(i));
  }
  EXPECT_EQ(client.runningCount(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestReportsNothing) {
  FakeReply slow = FakeReply::text("slow");
  slow.delay = 0.2;
  server.on("slow.php", slow);
  FakeReply slower = FakeReply::text("slower");
  slower.delay = 0.4;
  server.on("slower.php", slower);

  int reports = 0;
  HttpClient::Callbacks callbacks;
  callbacks.response = [&](const Response&) { ++reports; };
  callbacks.downloadProgress = [&](std::int64_t, std::int64_t) { ++reports; };
  callbacks.completion = [&](const Response&, const std::optional<Error>&) { ++reports; };
  // Started directly and not through `send`, which would replace the counting completion.
  auto task = client.start(get("slow.php"), callbacks);
  // The witness is answered after 0.4 seconds and the cancelled request would have been after 0.2.
  // Once the witness is done, the time at which a report could have come is past.
  auto witness = send(get("slower.php"));
  // Both requests must have reached the server before the cancel, so that it meets a request
  // already waiting for its reply.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 2; }, testing_support::hangGuard()));
  task->cancel();
  ASSERT_TRUE(waitFor(witness));

  EXPECT_EQ(reports, 0);
  // No callback tells of the cancel; the task is where it can be seen, by its state and its error.
  EXPECT_EQ(task->state(), net::HttpTask::State::cancelled);
  ASSERT_TRUE(task->error());
  EXPECT_TRUE(task->error()->is(Error::kTransportDomain, Error::cancelled));
}

// A session's end drops every request made under it wherever it stands: one whose reply the
// server holds back until after the end, and one that never went out (its failure waiting in the
// run loop). Neither reports anything afterwards but `dropped`, once; a request made after the
// end is the next session's and is answered as ever.
TEST_F(HttpClientTest, ASessionsEndDropsTheAnswersOfEveryRequestMadeUnderIt) {
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on("held.php", FakeReply::text("王某 13712345678").heldBy(gate));
  server.on("after.php", FakeReply::text("after"));

  struct Reports {
    int reports = 0;
    int dropped = 0;
  };
  // Builds callbacks that add all ordinary reports into one number and keep `dropped` apart. They
  // share ownership of the counters, so a report arriving late still has a place to be counted.
  const auto counting = [](const std::shared_ptr<Reports>& into) {
    HttpClient::Callbacks callbacks;
    callbacks.response = [into](const Response&) { ++into->reports; };
    callbacks.downloadProgress = [into](std::int64_t, std::int64_t) { ++into->reports; };
    callbacks.completion = [into](const Response&, const std::optional<Error>&) { ++into->reports; };
    callbacks.dropped = [into] { ++into->dropped; };
    return callbacks;
  };
  auto held = std::make_shared<Reports>();
  auto heldTask = client.start(get("held.php"), counting(held));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("held.php").size() == 1; },
                                       testing_support::hangGuard()));
  Request nowhere;
  nowhere.url = "file:///etc/passwd";
  auto refused = std::make_shared<Reports>();
  // The loop is not turned between this start and `endSession`, so the failure of the refused
  // address is still waiting when the session ends.
  client.start(nowhere, counting(refused));

  client.endSession();
  // Checked with no turn of the loop in between: `dropped` is called before `endSession` returns.
  EXPECT_EQ(held->dropped, 1);
  EXPECT_EQ(refused->dropped, 1);
  EXPECT_EQ(client.runningCount(), 0u);
  // Opened after the end, so the held reply is let go when its request no longer belongs to a
  // session that wants it.
  gate->open();
  auto after = send(get("after.php"));
  ASSERT_TRUE(waitFor(after));
  // Turns the loop a little longer, so that a late answer or the waiting failure would have time
  // to be counted if it were still reported.
  RunLoop::main().runFor(seconds(0.05));

  EXPECT_EQ(after->response.body, "after");
  EXPECT_EQ(held->reports, 0);
  EXPECT_EQ(refused->reports, 0);
  EXPECT_EQ(held->dropped, 1);
  EXPECT_EQ(heldTask->state(), net::HttpTask::State::cancelled);
}

TEST_F(HttpClientTest, ReportsUploadAndDownloadProgressEndingAtTheTotals) {
  std::string big(300000, 'b');
  server.on("echo.php", FakeReply::text(big, "application/octet-stream"));
  Request request = get("echo.php");
  request.method = "POST";
  request.body = std::string(200000, 'u');
  request.headers = {{"Content-Type", "application/octet-stream"}};

  std::vector<std::pair<std::int64_t, std::int64_t>> up, down;
  int responses = 0;
  HttpClient::Callbacks callbacks;
  callbacks.response = [&](const Response& head) {
    ++responses;
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.expectedLength, 300000);
    // `down` is filled by the progress callback below, so finding it empty proves that no progress
    // was reported before the head.
    EXPECT_TRUE(down.empty()) << "the response comes before its body";
  };
  callbacks.uploadProgress = [&](std::int64_t sent, std::int64_t total) { up.emplace_back(sent, total); };
  callbacks.downloadProgress = [&](std::int64_t received, std::int64_t expected) {
    EXPECT_TRUE(RunLoop::isMainThread());
    down.emplace_back(received, expected);
  };
  auto outcome = send(request, callbacks);
  ASSERT_TRUE(waitFor(outcome));
  ASSERT_FALSE(outcome->error);

  EXPECT_EQ(responses, 1);
  ASSERT_FALSE(up.empty());
  // How many reports come in between is left open; what counts is that the last one has sent equal
  // to total, 200000 of 200000.
  EXPECT_EQ(up.back().first, 200000);
  EXPECT_EQ(up.back().second, 200000);
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(down.back().first, 300000);
  EXPECT_EQ(down.back().second, 300000);
  // Pairs compare by their first number first, so sorted order means the count received never
  // falls. Equal neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(down.begin(), down.end()));
  EXPECT_EQ(server.requests().at(0).body.size(), 200000u);
}

TEST_F(HttpClientTest, FollowsRedirects) {
  FakeReply moved = FakeReply::text("moved", "text/plain", 302);
  moved.headers = {{"Location", server.url("new.php")}};
  server.on("old.php", moved);
  server.on("new.php", FakeReply::text("here", "text/plain"));
  auto outcome = send(get("old.php"));
  ASSERT_TRUE(waitFor(outcome));
  EXPECT_EQ(outcome->response.status, 200);
  EXPECT_EQ(outcome->response.body, "here");
  // After a redirect the response names the address that answered, not the one asked for.
  EXPECT_EQ(outcome->response.url, server.url("new.php"));
}

// A redirect stays on the host the request was written for: a log-in form sent back with
// 307 or 308 never reaches another host. Pictures and pages may go anywhere over http(s),
// but never with a body.
TEST_F(HttpClientTest, RedirectsToAnotherHostAreFollowedOnlyByBodilessLoadsThatAllowThem) {
  // Stands for the other host, and keeps its own list of requests, so what reached it can be told
  // apart from what reached `server`.
  testing_support::FakeApiServer elsewhere;
  elsewhere.on("take.php", FakeReply::text("taken", "text/plain"));
  server.on("same.php", FakeReply::text("same host", "text/plain"));
  struct Case {
    const char* name;
    int status;
    bool toElsewhere;
    const char* method;
    bool acrossHosts;
    const char* body;  // nullptr: refused
  };
  // 307 and 308 ask for the same method and body to be sent again, which is how a form could
  // travel on. The fourth case shows that allowing other hosts is not enough when there is a body;
  // the last, that a body may be sent again on its own host.
  for (const auto& c : {Case{"log-in form, 307 away", 307, true, "POST", false, nullptr},
                        Case{"log-in form, 308 away", 308, true, "POST", false, nullptr},
                        Case{"API query, 302 away", 302, true, "GET", false, nullptr},
                        Case{"a form that allows hosts, 307 away", 307, true, "POST", true, nullptr},
                        Case{"a picture, 302 away", 302, true, "GET", true, "taken"},
                        Case{"log-in form, 307 on the same host", 307, false, "POST", false, "same host"}}) {
    SCOPED_TRACE(c.name);
    FakeReply moved = FakeReply::text("moved", "text/plain", c.status);
    moved.headers = {{"Location", c.toElsewhere ? elsewhere.url("take.php") : server.url("same.php")}};
    server.on("login.php", moved);
    Request request = get("login.php");
    request.method = c.method;
    if (request.method == "POST") request.body = "phone=13800000000&password=secret";
    request.followsRedirectsAcrossHosts = c.acrossHosts;
    auto outcome = send(request);
    ASSERT_TRUE(waitFor(outcome));
    if (c.body) {
      ASSERT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_EQ(outcome->response.body, c.body);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::redirectRefused)) << outcome->error->text;
    }
  }
  // The client's errors alone would not show whether a refused request had gone out first. This
  // list does: of the six cases the picture alone may arrive here, so exactly one request is
  // expected.
  for (const auto& request : elsewhere.requests()) EXPECT_TRUE(request.body.empty()) << "a body went to another host";
  EXPECT_EQ(elsewhere.requests().size(), 1u);
}

// A request that went over TLS never goes on without it, whatever kind of request it is: a
// log-in form sent back with 307 to plain HTTP on the same host and port, an API query, a
// picture or a document allowed to go to any host. Over TLS, and from plain HTTP, redirects
// are followed as before.
TEST_F(HttpClientTest, ARequestThatWentOverTlsNeverGoesOnWithoutIt) {
  testing_support::TlsServer secure;
  secure.on("same.php", FakeReply::text("same host over TLS", "text/plain"));
  server.on("take.php", FakeReply::text("taken in clear", "text/plain"));
  // The first target differs from the address asked for in its scheme alone, so a rule that
  // compares just host and port would let it through.
  enum class To { plainSameHostAndPort, plainElsewhere, tlsSameHost };
  struct Case {
    const char* name;
    int status;
    To to;
    const char* method;
    bool acrossHosts;
    bool download;
    const char* body;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"log-in form, 307 to http on the same host and port", 307, To::plainSameHostAndPort, "POST", false, false,
       nullptr},
      {"log-in form, 308 to http on the same host and port", 308, To::plainSameHostAndPort, "POST", false, false,
       nullptr},
      {"API query, 302 to http on the same host and port", 302, To::plainSameHostAndPort, "GET", false, false, nullptr},
      {"a picture, 302 to http on the same host and port", 302, To::plainSameHostAndPort, "GET", true, false, nullptr},
      {"a picture, 302 to http on another host", 302, To::plainElsewhere, "GET", true, false, nullptr},
      {"a document, 301 to http on another host", 301, To::plainElsewhere, "GET", true, true, nullptr},
      {"a page, 303 to http on another host", 303, To::plainElsewhere, "GET", true, false, nullptr},
      {"log-in form, 307 over TLS on the same host", 307, To::tlsSameHost, "POST", false, false, "same host over TLS"},
      {"a picture, 302 over TLS on the same host", 302, To::tlsSameHost, "GET", true, false, "same host over TLS"},
  };
  int turn = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A path for each case, moved1.php, moved2.php and so on. The same number names the download
    // file.
    const std::string moving = "moved" + std::to_string(++turn) + ".php";
    FakeReply moved = FakeReply::text("moved", "text/plain", c.status);
    moved.headers = {{"Location", c.to == To::plainSameHostAndPort ? secure.plainUrl("same.php")
                                  : c.to == To::plainElsewhere      ? server.url("take.php")
                                                                    : secure.url("same.php")}};
    secure.on(moving, moved);
    Request request;
    request.url = secure.url(moving);
    request.timeout = 5;
    request.method = c.method;
    if (request.method == "POST") request.body = "phone=13800000000&password=cipher&sign=abc";
    request.followsRedirectsAcrossHosts = c.acrossHosts;
    // With a download file the reply is meant for the disk and not for the body; the rule has to
    // hold for that kind of load as well.
    if (c.download) request.downloadFile = sandbox.home() / ("document" + std::to_string(turn) + ".pdf");
    auto outcome = send(request);
    ASSERT_TRUE(waitFor(outcome));
    if (c.body) {
      ASSERT_FALSE(outcome->error) << outcome->error->text;
      EXPECT_EQ(outcome->response.body, c.body);
    } else {
      ASSERT_TRUE(outcome->error);
      EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::redirectRefused)) << outcome->error->text;
      // A redirect to another host is refused with the same code, so the text is what tells that
      // it was the loss of TLS that stopped this one.
      EXPECT_NE(outcome->error->text.find("without TLS"), std::string::npos) << outcome->error->text;
    }
  }
  // `secure` also takes plain requests on its own port and records them. Any entry here is a
  // request that went on in clear before being refused.
  for (const auto& request : secure.plainRequests())
    ADD_FAILURE() << "sent on in clear: " << request.method << " " << request.target << " " << request.body;
  // In this test `server` is nothing but a target in clear, so it must have seen no request at
  // all.
  EXPECT_EQ(server.requestCount(), 0u) << "a request went on in clear to another host";
}

// From plain HTTP a request may go on over TLS, on the same host as any other redirect.
TEST_F(HttpClientTest, ARequestInClearMayGoOnOverTls) {
  testing_support::TlsServer secure;
  secure.on("secure.php", FakeReply::text("over TLS", "text/plain"));
  FakeReply moved = FakeReply::text("moved", "text/plain", 302);
  moved.headers = {{"Location", secure.url("secure.php")}};
  secure.on("plain.php", moved);
  Request request;
  request.url = secure.plainUrl("plain.php");
  request.timeout = 5;
  auto outcome = send(request);
  ASSERT_TRUE(waitFor(outcome));
  ASSERT_FALSE(outcome->error) << outcome->error->text;
  EXPECT_EQ(outcome->response.body, "over TLS");
  // One request for each leg, in order: the first in clear, the second over TLS. The assertion
  // guards the indexing below.
  ASSERT_EQ(secure.requests().size(), 2u);
  EXPECT_FALSE(secure.requests()[0].overTls);
  EXPECT_TRUE(secure.requests()[1].overTls);
}

// Each bad reply ends in one failure with a clear error: no crash, no hang.
TEST_F(HttpClientTest, BadRepliesFailWithAClearError) {
  struct Case {
    const char* name;
    FakeReply reply;
    double resourceTimeout;
    int code;
    // Compared with the beginning of the error's text, so that whatever detail follows may vary.
    const char* textStart;
  };
  FakeReply announcedTooLarge = FakeReply::text(std::string(3000, 'x'), "application/json");
  FakeReply unannouncedTooLarge = FakeReply::text(std::string(3000, 'x'), "application/json");
  // This reply is taken from a file and set to ignore a Range header, which the loop sends for
  // this case alone. The limit must hold for it just as for the reply given as text.
  unannouncedTooLarge.ignoreRange = true;
  unannouncedTooLarge.file = sandbox.home() / "big.json";
  base::files::writeAtomically(unannouncedTooLarge.file, std::string(3000, 'y'));
  FakeReply closedMidReply = FakeReply::text(std::string(1000, 'z'), "application/json");
  // The connection ends after 400 of 1000 bytes. Both numbers are below the limit of 2048, so the
  // loss is what fails the request, and the part that arrived must not pass for a whole reply.
  closedMidReply.dropAfter = 400;
  FakeReply slowDrip = FakeReply::text("{\"code\":0,\"data\":[1,2,3,4,5,6,7,8,9]}", "application/json");
  slowDrip.dripInterval = 0.05;
  std::vector<Case> cases = {
      {"announced.php", announcedTooLarge, 0, Error::replyTooLarge, "The reply is larger than 2048 bytes."},
      {"unannounced.php", unannouncedTooLarge, 0, Error::replyTooLarge, "The reply is larger than 2048 bytes."},
      {"closed.php", closedMidReply, 0, Error::connectionLost, "The network connection was lost"},
      {"drip.php", slowDrip, 0.4, Error::timedOut, "The request timed out."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(c.name, c.reply);
    Request request = get(c.name);
    request.maxReplyBytes = 2048;
    // Just the dripping case sets this, to 0.4 seconds, well under the 5 that `get` sets as
    // `timeout`. The shorter limit on the whole exchange has to end it.
    request.resourceTimeout = c.resourceTimeout;
    if (c.reply.ignoreRange) request.headers = {{"Range", "bytes=0-"}};
    auto outcome = send(request);
    ASSERT_TRUE(waitFor(outcome));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain, Error::kTransportDomain);
    EXPECT_EQ(outcome->error->code, c.code) << outcome->error->text;
    EXPECT_TRUE(outcome->error->text.starts_with(c.textStart)) << outcome->error->text;
    // The limit also bounds what is kept: of a reply of 3000 bytes, at most 2048 may be left in
    // the response.
    EXPECT_LE(outcome->response.body.size(), 2048u);
  }
}

TEST_F(HttpClientTest, UnreachableServerAndForeignSchemesFailWithoutTouchingAnything) {
  // Stopped before the request is made, so that its port refuses the connection.
  server.stop();
  auto refused = send(get("gone.php"));
  Request fileRequest;
  fileRequest.url = "file:///etc/passwd";
  // An address the client does not accept is reported through the completion too, like a failed
  // connection, so the same wait serves both.
  auto foreign = send(fileRequest);
  ASSERT_TRUE(waitFor(refused));
  ASSERT_TRUE(waitFor(foreign));
  ASSERT_TRUE(refused->error);
  EXPECT_TRUE(refused->error->is(Error::kTransportDomain, Error::cannotConnect)) << refused->error->text;
  EXPECT_TRUE(refused->error->text.starts_with("Could not connect to the server")) << refused->error->text;
  ASSERT_TRUE(foreign->error);
  EXPECT_TRUE(foreign->error->is(Error::kTransportDomain, Error::badURL)) << foreign->error->text;
  EXPECT_TRUE(foreign->response.body.empty());
}

// The error of a request that carries a secret names its address without the query that holds
// it, so that a caller logging the error logs no secret; any other names its whole address.
TEST_F(HttpClientTest, AnErrorNamesNoQueryOfARequestCarryingASecret) {
  for (const auto secrecy : {net::Secrecy::secret, net::Secrecy::none}) {
    SCOPED_TRACE(secrecy == net::Secrecy::secret ? "secret" : "plain");
    // Two ways for an address to be bad, a scheme that is not accepted and a space in the host.
    // Both carry the same query, and both must end in badURL.
    for (const std::string& url : {std::string("ftp://api/pointApp.php?command=addpoint&password=Q2lwaGVy"),
                                  std::string("http://api host/pointApp.php?command=addpoint&password=Q2lwaGVy")}) {
      Request request;
      request.url = url;
      request.secrecy = secrecy;
      auto outcome = send(request);
      ASSERT_TRUE(waitFor(outcome));
      ASSERT_TRUE(outcome->error);
      EXPECT_TRUE(outcome->error->is(Error::kTransportDomain, Error::badURL)) << outcome->error->text;
      EXPECT_NE(outcome->error->text.find("pointApp.php"), std::string::npos) << outcome->error->text;
      // Compares two truths: the password's value stands in the text exactly when the request has
      // no secrecy. The error of a secret request must lack it, and that of a plain one must show
      // it. The path, checked above, is named in both.
      EXPECT_EQ(outcome->error->text.find("Q2lwaGVy") != std::string::npos, secrecy == net::Secrecy::none)
          << outcome->error->text;
    }
  }
}

TEST_F(HttpClientTest, RedirectToAForeignSchemeIsRefused) {
  FakeReply moved = FakeReply::text("moved", "text/plain", 302);
  moved.headers = {{"Location", "file:///etc/passwd"}};
  server.on("trap.php", moved);
  auto outcome = send(get("trap.php"));
  ASSERT_TRUE(waitFor(outcome));
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, Error::kTransportDomain);
  // Lines of that file begin with an account name and a colon, so "root:" in the body would mean
  // that the redirect had been followed and the file read.
  EXPECT_EQ(outcome->response.body.find("root:"), std::string::npos);
}

TEST_F(HttpClientTest, TruncatedMultipartBodyIsRefusedByTheServerAndReportedAsAStatus) {
  server.on("upload.php", FakeReply::json({{"code", 0}}));
  Request request = get("upload.php");
  request.method = "POST";
  request.headers = {{"Content-Type", "multipart/form-data; boundary=XyZ"}};
  // The body stops inside the second part, without the closing "--XyZ--" that ends a multipart
  // body.
  request.body =
      "--XyZ\r\nContent-Disposition: form-data; name=\"command\"\r\n\r\nimgload\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"Filedata1\"; filename=\"Filedata1\"\r\n"
      "Content-Type: image/jpg\r\n\r\n\xff\xd8\xff\xe0 half a pic";
  auto outcome = send(request);
  ASSERT_TRUE(waitFor(outcome));
  // The server's refusal is a completed exchange with status 400, so no transport error is set.
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(outcome->response.status, 400);
  // The command field was complete before the cut and is recorded; the unfinished picture adds
  // nothing to the fields.
  net::form::Pairs fields = {{"command", "imgload"}};
  EXPECT_EQ(server.requests().at(0).form, fields) << "the server records what arrived";

  // A GET with no body on the same route now gets the registered reply, so the 400 came from the
  // body and not from the route.
  auto good = send(get("upload.php"));
  ASSERT_TRUE(waitFor(good));
  EXPECT_EQ(good->response.status, 200) << "the server keeps serving after a bad body";
}

}  // namespace
