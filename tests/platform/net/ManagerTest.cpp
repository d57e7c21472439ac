/*
 * Sends requests through the operation and session managers to a fake API server and checks both
 * ends: what the server received, and what the success or failure block was given. The fixture's
 * helpers hand the manager a pair of blocks that fill one shared Reply, and the test then turns
 * the main run loop until that Reply is done. A route has to be scripted on the server before the
 * request that relies on it is sent. The HTTP client and the reachability monitor are shared by
 * the whole process, so the fixture resets them after each test.
 */
#include "net/OperationManager.h"
#include "net/SessionManager.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "net/LoopbackServer.h"
#include "net/RawDataReplyParser.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"

using base::RunLoop;
using base::seconds;
using base::Value;
using net::CachePolicy;
using net::Error;
using net::HttpTask;
using testing_support::FakeReply;

namespace {

// The outcome of one request, written by whichever block runs. A failure sets the error and leaves
// succeeded false and the object untouched; a success never sets the error. That is why tests
// stream error->text only behind an assertion on succeeded: gtest evaluates the message only when
// the assertion fails.
struct Reply {
  bool done = false;
  bool succeeded = false;
  bool onMainThread = false;
  Value object;
  std::optional<Error> error;
  std::shared_ptr<HttpTask> task;
};

// The sandbox is declared before the server, so it is set up first and torn down last, and the
// server lives entirely inside it.
struct ManagerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;

  // The body of a destructor runs before the members are destroyed, so requests still running are
  // cancelled while the server exists. A status override left in place would otherwise carry over
  // into the next test, because the monitor outlives the fixture.
  ~ManagerTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  // Both blocks hold the Reply by shared pointer, so a block that runs after its test gave up on a
  // failed assertion still writes to live memory. They also note the thread they ran on, which
  // lets a test check that answers come on the main thread.
  static std::pair<net::HttpManager::Success, net::HttpManager::Failure> blocks(const std::shared_ptr<Reply>& reply) {
    return {[reply](const std::shared_ptr<HttpTask>& task, const Value& object) {
              reply->done = reply->succeeded = true;
              reply->onMainThread = RunLoop::isMainThread();
              reply->object = object;
              reply->task = task;
            },
            [reply](const std::shared_ptr<HttpTask>& task, const Error& error) {
              reply->done = true;
              reply->onMainThread = RunLoop::isMainThread();
              reply->error = error;
              reply->task = task;
            }};
  }

  // Returns as soon as the request is handed over; the Reply is filled later by a block, so
  // callers pass it to wait before reading it.
  std::shared_ptr<Reply> get(net::HttpManager& manager, const std::string& path, const Value& parameters) {
    auto reply = std::make_shared<Reply>();
    auto [success, failure] = blocks(reply);
    manager.GET(path, parameters, success, failure);
    return reply;
  }

  std::shared_ptr<Reply> post(net::HttpManager& manager, const std::string& path, const Value& parameters) {
    auto reply = std::make_shared<Reply>();
    auto [success, failure] = blocks(reply);
    manager.POST(path, parameters, success, failure);
    return reply;
  }

  // True means that one of the blocks ran, not that the request succeeded, so callers check
  // succeeded or the error next. The hang guard bounds the wait, so a lost answer fails the
  // assertion around this call instead of blocking the run.
  static bool wait(const std::shared_ptr<Reply>& reply) {
    return RunLoop::main().runUntil([&] { return reply->done; }, testing_support::hangGuard());
  }
};

TEST_F(ManagerTest, ChineseTextIsPercentEscapedInTheQueryAndTheFormBody) {
  server.on("club/doctorApp.interface.php", FakeReply::json({{"code", 0}}));
  auto manager = net::OperationManager::create(server.baseURL());
  Value parameters = Value::object();
  // The values cover each kind of conversion: UTF-8 text and a space, characters with a meaning in
  // a query, an integer, two doubles and a boolean.
  parameters["command"] = "search";
  parameters["keyword"] = "张三 医生";
  parameters["note"] = "a&b=c+d/e";
  parameters["count"] = 3;
  parameters["ratio"] = 0.1;
  parameters["whole"] = 3.0;
  parameters["on"] = true;
  // Each byte of the UTF-8 text is escaped by itself, so 张 becomes %E5%BC%A0, and a space becomes
  // %20 rather than "+". In the note "&", "=" and "+" are escaped while "/" stays. The double 3.0
  // is written as 3, 0.1 keeps its short form, and true becomes 1.
  const std::string encoded =
      "command=search&keyword=%E5%BC%A0%E4%B8%89%20%E5%8C%BB%E7%94%9F&note=a%26b%3Dc%2Bd/e"
      "&count=3&ratio=0.1&whole=3&on=1";

  auto got = get(*manager, "club/doctorApp.interface.php", parameters);
  ASSERT_TRUE(wait(got));
  ASSERT_TRUE(got->succeeded) << got->error->text;
  // The GET has already been answered, so this change touches only the POST. It adds a "?" to show
  // that the form body leaves that character unescaped too.
  parameters["note"] = "a&b=c+d/e?";
  auto posted = post(*manager, "club/doctorApp.interface.php", parameters);
  ASSERT_TRUE(wait(posted));
  ASSERT_TRUE(posted->succeeded) << posted->error->text;

  // The GET was waited for before the POST was sent, which fixes the order: index 0 is the GET and
  // index 1 the POST.
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/app/1.1/club/doctorApp.interface.php?" + encoded);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].target, "/app/1.1/club/doctorApp.interface.php");
  EXPECT_EQ(requests[1].body,
            "command=search&keyword=%E5%BC%A0%E4%B8%89%20%E5%8C%BB%E7%94%9F&note=a%26b%3Dc%2Bd/e?"
            "&count=3&ratio=0.1&whole=3&on=1");
  EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].param("keyword"), "张三 医生") << "the server reads back what was sent";
  EXPECT_EQ(requests[1].param("note"), "a&b=c+d/e?");
}

// A scanned address or a typed note goes out as given: "?" and "/" stay as the phone sent
// them, everything else that means something in a query is escaped, and the server reads
// back the very text, in the query of a GET as in the body of a POST.
TEST_F(ManagerTest, AnyTextTravelsExactlyAsGivenInAQueryAndAFormBody) {
  // The route carries a query of its own, so the parameters of a GET have to be joined on with "&"
  // and not with a second "?".
  server.on("index.interface.php?a=chat&m=qrcodeScan", FakeReply::json({{"code", 0}}));
  auto manager = net::SessionManager::create(server.baseURL());
  const std::string texts[] = {
      "http://127.0.0.1/doctor?did=10007",
      "http://host/a?b=1&c=2#top",
      "?? leading and trailing ??",
      "line one\nline two\r\nline three\ttab",
      "100% + 50% = a=b&c; [x] @y",
      std::string(2900, 'q') + "?/&#",  // about the most a QR code holds
  };
  for (const auto& text : texts) {
    for (const bool viaPost : {false, true}) {
      Value parameters = Value::object();
      // The same text is sent twice, once behind a "7" and once alone, so a stray separator in the
      // first value would also disturb the pair that follows it.
      parameters["bind"] = "7" + text;
      parameters["url"] = text;
      auto reply = viaPost ? post(*manager, "index.interface.php?a=chat&m=qrcodeScan", parameters)
                           : get(*manager, "index.interface.php?a=chat&m=qrcodeScan", parameters);
      ASSERT_TRUE(wait(reply));
      ASSERT_TRUE(reply->succeeded) << reply->error->text << " for " << text.substr(0, 40);
      // Requests to this route pile up over the loop, two for each text, so the newest one is the
      // last in the list.
      const auto request = server.requestsTo("index.interface.php?a=chat&m=qrcodeScan").back();
      EXPECT_EQ(request.param("url"), text) << (viaPost ? "POST " : "GET ") << text.substr(0, 40);
      EXPECT_EQ(request.param("bind"), "7" + text);
      EXPECT_EQ(request.param("m"), "qrcodeScan") << "the value's own \"?\" and \"&\" add no parameter";
      if (!viaPost) {
        // Every text in the table has at least one character that must be escaped, such as the ":"
        // of an address or a space, so finding it verbatim in the target would mean that escaping
        // was skipped.
        EXPECT_EQ(request.target.find(text), std::string::npos) << "the target holds the text escaped";
      }
    }
  }
  // This is the whole list, and its first entry is the GET of the first text, because the inner
  // loop starts with viaPost false. In the target ":" turns into %3A and "=" into %3D, while the
  // "/" and "?" of the value stay as they are.
  const auto last = server.requestsTo("index.interface.php?a=chat&m=qrcodeScan");
  EXPECT_EQ(last[0].target,
            "/app/1.1/index.interface.php?a=chat&m=qrcodeScan&bind=7http%3A//127.0.0.1/doctor?did%3D10007"
            "&url=http%3A//127.0.0.1/doctor?did%3D10007")
      << "the target reaches the handlers as sent";
}

TEST_F(ManagerTest, APathWithItsOwnQueryKeepsItAndTakesTheParametersInOrderAfterIt) {
  server.on("index.interface.php?a=chat&m=patientList", FakeReply::json({{"code", 0}}));
  auto manager = net::OperationManager::create(server.baseURL());
  Value parameters = Value::object();
  // The keys are added out of alphabetical order on purpose of the check below: sorted by key,
  // bind would come first and timestamp last.
  parameters["timestamp"] = "1431401343";
  parameters["bind"] = "42";
  parameters["did"] = 42;
  parameters["sign"] = "abc";

  auto got = get(*manager, "index.interface.php?a=chat&m=patientList", parameters);
  ASSERT_TRUE(wait(got));
  auto posted = post(*manager, "index.interface.php?a=chat&m=patientList", parameters);
  ASSERT_TRUE(wait(posted));
  EXPECT_TRUE(got->succeeded);
  EXPECT_TRUE(posted->succeeded);

  auto requests = server.requestsTo("index.interface.php?a=chat&m=patientList");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target,
            "/app/1.1/index.interface.php?a=chat&m=patientList&timestamp=1431401343&bind=42&did=42&sign=abc");
  // A POST leaves the path's own query in the target and puts the parameters in the body alone, so
  // neither place repeats the other.
  EXPECT_EQ(requests[1].target, "/app/1.1/index.interface.php?a=chat&m=patientList");
  EXPECT_EQ(requests[1].body, "timestamp=1431401343&bind=42&did=42&sign=abc");
  net::form::Pairs expected = {{"timestamp", "1431401343"}, {"bind", "42"}, {"did", "42"}, {"sign", "abc"}};
  EXPECT_EQ(requests[1].form, expected) << "pairs keep insertion order, not key order";
}

// Nothing is sent here; urlFor alone is checked. A relative path is appended to the base, and an
// address with its own scheme and host replaces it.
TEST_F(ManagerTest, RelativePathsResolveAgainstTheBaseAndAbsoluteAddressesStand) {
  auto manager = net::OperationManager::create("http://api.example/app/1.1/");
  EXPECT_EQ(manager->urlFor("club/doctorApp.interface.php"), "http://api.example/app/1.1/club/doctorApp.interface.php");
  EXPECT_EQ(manager->urlFor("index.interface.php?a=chat&m=groupInit"),
            "http://api.example/app/1.1/index.interface.php?a=chat&m=groupInit");
  EXPECT_EQ(manager->urlFor("http://pictures.example/upload.php?from=quorin"),
            "http://pictures.example/upload.php?from=quorin");
  // A leading slash starts from the root of the host, so the base's /app/1.1/ is dropped.
  EXPECT_EQ(manager->urlFor("/download"), "http://api.example/download");
  // A manager made without a base can still be used, provided that it is given full addresses.
  EXPECT_EQ(net::OperationManager::create()->urlFor("http://club.example/doctorApp.interface.php"),
            "http://club.example/doctorApp.interface.php");
}

TEST_F(ManagerTest, MultipartSendsFieldsFirstThenFilePartsInOrderWithNamesAndTypes) {
  server.on("doctorApp.interface.php", FakeReply::text("{\"code\":0,\"data\":[{\"url\":\"a.jpg\"}]}", "text/plain"));
  auto manager = net::OperationManager::create();
  // With this parser the reply object is a string holding the body as it came, so the check below
  // compares text and not parsed JSON.
  manager->setReplyParser(std::make_shared<net::RawDataReplyParser>());
  Value parameters = Value::object();
  parameters["command"] = "imgload";
  parameters["userid"] = "42";
  parameters["sign"] = "d41d8cd98f00b204e9800998ecf8427e";
  parameters["count"] = 3;
  std::vector<net::FilePart> files;
  // The parts differ in name, length and fill: 1004 bytes ending in "1", 2004 ending in "2" and
  // 3004 ending in "3". Parts that were swapped or cut short would therefore show. The leading
  // bytes are not valid UTF-8, so the content must also pass through as plain bytes.
  for (int i = 1; i <= 3; ++i) {
    std::string name = "Filedata" + std::to_string(i);
    files.push_back({name, name, "image/jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(1000 * i, char('0' + i))});
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  auto reply = std::make_shared<Reply>();
  auto [success, failure] = blocks(reply);
  manager->POST(server.url("doctorApp.interface.php"), parameters, files, success, failure,
                [&](std::int64_t sent, std::int64_t total) { progress.emplace_back(sent, total); });
  ASSERT_TRUE(wait(reply));
  ASSERT_TRUE(reply->succeeded) << reply->error->text;
  EXPECT_EQ(reply->object.get<std::string>(), "{\"code\":0,\"data\":[{\"url\":\"a.jpg\"}]}")
      << "the raw parser hands over the bytes whatever the content type";

  // The address had no query; the command travelled as a multipart field. The server's route
  // matching therefore looks at form fields as well as at the query, and at(0) throws if nothing
  // matched.
  auto request = server.requestsTo("doctorApp.interface.php?command=imgload").at(0);
  EXPECT_TRUE(request.header("Content-Type").starts_with("multipart/form-data; boundary="));
  net::form::Pairs fields = {{"command", "imgload"}, {"userid", "42"}, {"sign", "d41d8cd98f00b204e9800998ecf8427e"},
                             {"count", "3"}};
  EXPECT_EQ(request.form, fields);
  ASSERT_EQ(request.parts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(request.parts[i].name, files[i].name);
    EXPECT_EQ(request.parts[i].fileName, files[i].fileName);
    EXPECT_EQ(request.parts[i].contentType, "image/jpg");
    EXPECT_EQ(request.parts[i].bytes, files[i].bytes);
  }
  // How many progress calls arrive is left open. What must hold is that there is at least one and
  // that the last reports as many bytes sent as the total.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first, progress.back().second);
}

TEST_F(ManagerTest, MultipartNamesCannotInjectHeaders) {
  server.on("upload.php", FakeReply::json({{"code", 0}}));
  auto manager = net::OperationManager::create(server.baseURL());
  auto reply = std::make_shared<Reply>();
  auto [success, failure] = blocks(reply);
  // The part is given as name, file name, content type and bytes, and the first three contain
  // characters that could end a quoted value or a header line.
  manager->POST("upload.php", Value::object(), {{"pic\"\r\nX-Evil: 1", "a\"b.png", "image/png\r\nX-Evil: 2", "PNG"}},
                success, failure);
  ASSERT_TRUE(wait(reply));
  ASSERT_TRUE(reply->succeeded);
  auto part = server.requests().at(0).parts.at(0);
  // In the two names a quote becomes %22, a carriage return %0D and a line feed %0A, so the whole
  // name stays inside its quotes. In the content type the line break is removed instead, which
  // leaves the rest on the same header line.
  EXPECT_EQ(part.name, "pic%22%0D%0AX-Evil: 1");
  EXPECT_EQ(part.fileName, "a%22b.png");
  EXPECT_EQ(part.contentType, "image/pngX-Evil: 2");
  EXPECT_EQ(part.bytes, "PNG");
}

TEST_F(ManagerTest, JsonParserSendsBadRepliesToTheFailureBlockWithAClearError) {
  // The expected text is a prefix, since the JSON parser may add details of its own after it.
  struct Case {
    const char* route;
    FakeReply reply;
    const char* domain;
    int code;
    std::string text;
  };
  // A bad status is reported whatever the body holds: crash.php returns valid JSON with status 500
  // and still fails on the status. In the same way picture.php holds valid JSON and fails on its
  // content type alone. An HTML type is accepted as such, so page.php gets as far as the parser
  // and fails there.
  std::vector<Case> cases = {
      {"missing.php", FakeReply::text("gone", "text/html", 404), Error::kReplyDomain, Error::badStatus,
       "HTTP status 404 (Not Found)"},
      {"crash.php", FakeReply::text("{\"code\":0}", "application/json", 500), Error::kReplyDomain, Error::badStatus,
       "HTTP status 500 (Internal Server Error)"},
      {"page.php", FakeReply::text("<html><body>Maintenance</body></html>", "text/html"), Error::kReplyDomain,
       Error::invalidJson, "Invalid JSON in reply: parse error at line 1, column 1"},
      {"cut.php", FakeReply::text("{\"code\":0,\"data\":[1,2", "application/json"), Error::kReplyDomain,
       Error::invalidJson, "Invalid JSON in reply: parse error"},
      {"picture.php", FakeReply::text("{\"code\":0}", "image/png"), Error::kReplyDomain,
       Error::unacceptableContentType, "Unacceptable content type: image/png"},
      // A number no double holds is no number, but what is malformed around it stays so.
      {"huge.php", FakeReply::text("{\"code\":0,\"data\":{\"points\":1e309,}}", "application/json"),
       Error::kReplyDomain, Error::invalidJson, "Invalid JSON in reply: parse error"},
      {"lower.php", FakeReply::text("[nan]", "text/html"), Error::kReplyDomain, Error::invalidJson,
       "Invalid JSON in reply: parse error"},
  };
  // Counted before the requests, because the counter belongs to the process and may already be
  // above zero. An equal count at the end shows that no parse error escaped as an exception from a
  // run loop task on its way to the failure block.
  const auto thrown = base::RunLoop::thrownTasks().count;
  auto manager = net::OperationManager::create(server.baseURL());
  for (auto& c : cases) {
    SCOPED_TRACE(c.route);
    server.on(c.route, c.reply);
    auto reply = get(*manager, c.route, Value::object());
    ASSERT_TRUE(wait(reply));
    ASSERT_FALSE(reply->succeeded);
    EXPECT_TRUE(reply->onMainThread);
    EXPECT_EQ(reply->error->domain, c.domain);
    EXPECT_EQ(reply->error->code, c.code);
    EXPECT_TRUE(reply->error->text.starts_with(c.text)) << reply->error->text;
    // The task keeps the server's response even when the reply is refused, so a failure block can
    // still read the status.
    EXPECT_EQ(reply->task->response().status, c.reply.status);
  }
  EXPECT_EQ(base::RunLoop::thrownTasks().count, thrown) << base::RunLoop::thrownTasks().lastWhat;
}

// A number the library cannot keep loses the reply nothing: no number where no double holds
// it, the digits the server sent where no 64-bit integer does.
TEST_F(ManagerTest, AReplyWithNumbersNoDoubleOrIntegerHoldsIsReadWithoutThem) {
  server.on("huge.php",
            FakeReply::text(R"({"code":0,"data":{"points":1e309,"stat":NaN,"rank":-Infinity,"pid":99999999999999999999}})",
                            "application/json"));
  auto manager = net::OperationManager::create(server.baseURL());
  auto reply = get(*manager, "huge.php", Value::object());
  ASSERT_TRUE(wait(reply));
  ASSERT_TRUE(reply->succeeded) << reply->error->text;
  // The largest double is about 1.8e308, so 1e309 becomes null, as do NaN and -Infinity. The pid
  // has 20 digits and exceeds even the largest unsigned 64-bit value, 18446744073709551615, so it
  // is kept as a string with its digits intact.
  EXPECT_EQ(reply->object.dump(),
            R"({"code":0,"data":{"points":null,"stat":null,"rank":null,"pid":"99999999999999999999"}})");
}

TEST_F(ManagerTest, ARequestRefusedForItsSizeIsToldApartFromOtherFailures) {
  // The fake server, like any, refuses a request line beyond its longest itself, with 414.
  const std::string longText(net::LoopbackServer::kLongestRequestLine + 1, 'x');
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Reply>(net::HttpManager&)> send;
    int status;
    bool tooLong;
  };
  // Two of the addresses are never scripted. any.php is refused by the server itself for its
  // length, and missing.php gets the 404 of an unknown route.
  std::vector<Case> cases = {
      {"a body too large", [&](net::HttpManager& manager) { return post(manager, "body.php", {{"text", "长"}}); },
       413, true},
      {"an address too long, scripted",
       [&](net::HttpManager& manager) { return get(manager, "line.php", {{"text", "长"}}); }, 414, true},
      {"an address too long, as the server reads it",
       [&](net::HttpManager& manager) { return get(manager, "any.php", {{"text", longText}}); }, 414, true},
      {"a missing page", [&](net::HttpManager& manager) { return get(manager, "missing.php", Value::object()); },
       404, false},
      {"a server fault", [&](net::HttpManager& manager) { return post(manager, "crash.php", {{"text", "长"}}); },
       500, false},
  };
  server.on("body.php", FakeReply::text("too large", "text/html", 413));
  server.on("line.php", FakeReply::text("too long", "text/html", 414));
  server.on("crash.php", FakeReply::text("fault", "text/html", 500));
  auto manager = net::OperationManager::create(server.baseURL());
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = c.send(*manager);
    ASSERT_TRUE(wait(reply));
    ASSERT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->error->status, c.status);
    // Both 413, for the body, and 414, for the address, count as too long; 404 and 500 do not.
    EXPECT_EQ(reply->error->isRequestTooLong(), c.tooLong);
  }
  EXPECT_EQ(Error::httpStatus(414).text, "HTTP status 414 (URI Too Long)");

  // The route used next is scripted to answer 414, so stopping the server first ensures that the
  // failure comes from the connection and not from a status.
  server.stop();
  auto unreachable = get(*manager, "line.php", Value::object());
  ASSERT_TRUE(wait(unreachable));
  ASSERT_TRUE(unreachable->error.has_value());
  EXPECT_FALSE(unreachable->error->isRequestTooLong()) << "no server answered";
}

TEST_F(ManagerTest, JsonParserAcceptsItsContentTypesAndEmptyBodies) {
  struct Case {
    const char* route;
    FakeReply reply;
    Value expected;
  };
  // The first four replies parse under different content types, two of them with a charset after
  // the type. The last three have nothing to parse, and such a body counts as a success with a
  // null object, not as invalid JSON, even when the reply names no content type.
  std::vector<Case> cases = {
      {"json.php", FakeReply::text("{\"code\":0,\"data\":null}", "application/json; charset=utf-8"),
       {{"code", 0}, {"data", nullptr}}},
      {"textjson.php", FakeReply::text("{\"code\":1}", "text/json"), {{"code", 1}}},
      {"script.php", FakeReply::text("[1,2]", "text/javascript"), Value::array({1, 2})},
      {"html.php", FakeReply::text("{\"msg\":\"好\"}", "text/html; charset=UTF-8"), {{"msg", "好"}}},
      {"empty.php", FakeReply::text("", "text/html"), nullptr},
      {"blank.php", FakeReply::text(" ", "text/html"), nullptr},
      {"untyped.php", FakeReply::text("", ""), nullptr},
  };
  auto manager = net::OperationManager::create(server.baseURL());
  for (auto& c : cases) {
    SCOPED_TRACE(c.route);
    server.on(c.route, c.reply);
    auto reply = post(*manager, c.route, Value::object());
    ASSERT_TRUE(wait(reply));
    ASSERT_TRUE(reply->succeeded) << reply->error->text;
    EXPECT_EQ(reply->object, c.expected);
  }
}

TEST_F(ManagerTest, SessionManagerSendsItsHeadersAndTimeOuts) {
  FakeReply stalled = FakeReply::json({{"code", 0}});
  // Far longer than the request timeout set below, so the client gives up before this answer is
  // due.
  stalled.delay = 30;
  server.on("stall.php", stalled);
  server.on("club/phoneApp.interface.php", FakeReply::json({{"code", 0}}));
  net::SessionManager::Configuration configuration;
  configuration.additionalHeaders = {{"devicetype", "ios"}, {"X-Kept", "session"}};
  configuration.requestTimeout = 0.3;
  auto session = net::SessionManager::create(server.baseURL(), configuration);
  // The value comes first and the header name second. The same header is set in the session's
  // configuration, so the request shows which of the two wins.
  session->requestSerializer().setValue("request", "X-Kept");

  // Both requests are under way before either is waited for, so the stalled one must not hold up
  // the other.
  auto ok = get(*session, "club/phoneApp.interface.php", {{"command", "doctime"}});
  auto late = get(*session, "stall.php", Value::object());
  ASSERT_TRUE(wait(ok));
  ASSERT_TRUE(wait(late));
  auto request = server.requestsTo("club/phoneApp.interface.php?command=doctime").at(0);
  EXPECT_EQ(request.header("devicetype"), "ios");
  EXPECT_EQ(request.header("X-Kept"), "request") << "a header set on the request wins over the session's";
  ASSERT_TRUE(late->error);
  // A timeout belongs to the transport domain, unlike a bad status or bad JSON, which belong to
  // the reply domain.
  EXPECT_TRUE(late->error->is(Error::kTransportDomain, Error::timedOut));

  auto operation = net::OperationManager::create(server.baseURL());
  auto plain = get(*operation, "club/phoneApp.interface.php", {{"command", "doctime"}});
  ASSERT_TRUE(wait(plain));
  EXPECT_EQ(server.requests().back().header("devicetype"), "") << "an operation manager adds no header";
}

TEST_F(ManagerTest, StoredReplyFirstAnswersAnOfflineRepeatOfAPostAndReloadNeverDoes) {
  server.on("club/doctorApp.interface.php?command=info", FakeReply::json({{"code", 0}, {"data", {{"name", "王"}}}}));
  net::SessionManager::Configuration configuration;
  configuration.urlCache = net::UrlCache::create(10 * 1024 * 1024, 50 * 1024 * 1024);
  auto session = net::SessionManager::create(server.baseURL(), configuration);
  Value parameters = {{"command", "info"}, {"userid", "42"}};

  // Reload skips reading the cache but still stores the answer; the offline repeat below depends
  // on this request having filled it.
  session->requestSerializer().setCachePolicy(CachePolicy::reload);
  auto online = post(*session, "club/doctorApp.interface.php", parameters);
  ASSERT_TRUE(wait(online));
  ASSERT_TRUE(online->succeeded);
  // From here on the network cannot answer, so a request that succeeds must have been served from
  // the cache.
  server.stop();

  session->requestSerializer().setCachePolicy(CachePolicy::reload);
  auto reloaded = post(*session, "club/doctorApp.interface.php", parameters);
  ASSERT_TRUE(wait(reloaded));
  ASSERT_FALSE(reloaded->succeeded);
  EXPECT_TRUE(reloaded->error->is(Error::kTransportDomain, Error::cannotConnect)) << reloaded->error->text;

  session->requestSerializer().setCachePolicy(CachePolicy::storedReplyFirst);
  auto stored = post(*session, "club/doctorApp.interface.php", parameters);
  // Nothing may turn the run loop between the post and this check, or the stored reply could
  // already have arrived.
  EXPECT_FALSE(stored->done) << "a stored reply arrives through the run loop, as a fresh one would";
  ASSERT_TRUE(wait(stored));
  ASSERT_TRUE(stored->succeeded);
  EXPECT_TRUE(stored->onMainThread);
  EXPECT_EQ(stored->object, online->object);
  EXPECT_EQ(stored->task->response().status, 200);

  // Each of these differs from the stored request in one respect, the userid or the method.
  // Neither finds a stored reply, so both turn to the stopped server and fail.
  auto otherParameters = post(*session, "club/doctorApp.interface.php", {{"command", "info"}, {"userid", "43"}});
  auto asGet = get(*session, "club/doctorApp.interface.php", parameters);
  ASSERT_TRUE(wait(otherParameters));
  ASSERT_TRUE(wait(asGet));
  EXPECT_FALSE(otherParameters->succeeded) << "another body is another request";
  EXPECT_FALSE(asGet->succeeded) << "another method is another request";
  // Only the first request reached the server; the later ones were refused a connection or
  // answered from the cache.
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ManagerTest, CancelledCachedAnswerReportsNothing) {
  server.on("list.php", FakeReply::json({{"code", 0}}));
  net::SessionManager::Configuration configuration;
  configuration.urlCache = net::UrlCache::create(1024 * 1024, 1024 * 1024);
  auto session = net::SessionManager::create(server.baseURL(), configuration);
  // Fills the cache, so that the same request below has a stored reply to be answered with.
  ASSERT_TRUE(wait(post(*session, "list.php", {{"page", 1}})));

  session->requestSerializer().setCachePolicy(CachePolicy::storedReplyFirst);
  auto reply = std::make_shared<Reply>();
  auto [success, failure] = blocks(reply);
  // Called directly instead of through the fixture's post, because the test needs the task in
  // order to cancel it.
  auto task = session->POST("list.php", {{"page", 1}}, success, failure);
  task->cancel();
  // An answer that fails to come cannot be waited for, so a second, identical request is sent
  // after the cancelled one. Once it is answered, the first has had its chance to report, and a
  // Reply still not done means that the cancel held.
  auto witness = post(*session, "list.php", {{"page", 1}});
  ASSERT_TRUE(wait(witness));
  EXPECT_TRUE(witness->succeeded);
  EXPECT_FALSE(reply->done);
  EXPECT_EQ(task->state(), HttpTask::State::cancelled);
}

// The answers of a session that ended reach no block and no cache: one the server holds back
// until after the end, and one a stored reply gives on the run loop's next turn; a request made
// after the end is answered and stored as ever.
TEST_F(ManagerTest, AnAnswerAfterItsSessionEndedReachesNoBlockAndNoCache) {
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on("colleagues.php", FakeReply::json({{"code", 0}, {"data", {{"mobile", "13712345678"}}}}).heldBy(gate));
  server.on("list.php", FakeReply::json({{"code", 0}}));
  net::SessionManager::Configuration configuration;
  configuration.urlCache = net::UrlCache::create(1024 * 1024, 1024 * 1024);
  auto session = net::SessionManager::create(server.baseURL(), configuration);
  session->requestSerializer().setCachePolicy(CachePolicy::reload);
  ASSERT_TRUE(wait(post(*session, "list.php", {{"page", 1}})));

  auto held = post(*session, "colleagues.php", {{"page", 1}});
  // Waits until the request has arrived at the server, so that the session ends with an answer
  // truly outstanding and not with a request that was never sent.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestsTo("colleagues.php").size() == 1; },
                                       testing_support::hangGuard()));
  session->requestSerializer().setCachePolicy(CachePolicy::storedReplyFirst);
  // The run loop is not turned between this post and the end of the session, so the stored reply
  // is still waiting to be delivered when the session ends.
  auto stored = post(*session, "list.php", {{"page", 1}});
  net::HttpClient::shared().endSession();
  // Opened only after the session ended, so the held answer is certain to come too late.
  gate->open();
  ASSERT_TRUE(RunLoop::main().runUntil([] { return net::HttpClient::shared().runningCount() == 0; },
                                       testing_support::hangGuard()));
  // Runs what is still queued once no request is running, so that a block called by mistake would
  // have left its mark before the checks.
  RunLoop::main().runPending();
  session->requestSerializer().setCachePolicy(CachePolicy::reload);
  // Page 2 makes this a different request from the held one, so the cache can be asked about each
  // separately. The gate stays open, so it is answered without delay.
  auto after = post(*session, "colleagues.php", {{"page", 2}});
  ASSERT_TRUE(wait(after));

  EXPECT_FALSE(held->done);
  EXPECT_FALSE(stored->done);
  EXPECT_TRUE(after->succeeded);
  // Builds the request again with the session's own serializer and address, since the cache finds
  // a reply by its request. That asked(2) is found shows that the lookup works, which gives the
  // missing asked(1) its meaning.
  const auto asked = [&](int page) {
    return session->requestSerializer().request("POST", session->urlFor("colleagues.php"), {{"page", page}});
  };
  EXPECT_FALSE(configuration.urlCache->storedResponse(asked(1))) << "the answer of the ended session is not kept";
  EXPECT_TRUE(configuration.urlCache->storedResponse(asked(2)));
}

TEST_F(ManagerTest, SessionManagerStartsTheSharedReachabilityMonitor) {
  // Set before monitoring starts, yet the session still reports unknown: the status reaches it
  // only after startMonitoringReachability, by way of the run loop. A later override is picked up
  // the same way, without starting again.
  base::Reachability::shared().setOverride(base::Reachability::Status::notReachable);
  auto session = net::SessionManager::create(server.baseURL());
  EXPECT_EQ(session->reachabilityStatus(), base::Reachability::Status::unknown);
  session->startMonitoringReachability();
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return session->reachabilityStatus() == base::Reachability::Status::notReachable; }, testing_support::hangGuard()));
  base::Reachability::shared().setOverride(base::Reachability::Status::reachableViaWiFi);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return session->reachabilityStatus() == base::Reachability::Status::reachableViaWiFi; }, testing_support::hangGuard()));
}

}  // namespace
