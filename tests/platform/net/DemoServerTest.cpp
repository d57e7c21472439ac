/*
 * Runs a DemoServer on a folder of canned replies and checks over HTTP what it gives back. The
 * fixture writes the reply files and starts the server, and the tests reach it in two ways: `send`
 * goes through an OperationManager and yields a parsed object or an error, while `fetch` uses the
 * shared HttpClient and yields the raw status, body and chosen headers. Both turn the main run
 * loop until a callback has filled a shared result, so asynchronous requests read as blocking
 * calls. Functions, delays, failures and document modes are set on the server before the request
 * they are to affect, and last no longer than the test, as each test builds its own fixture.
 */
#include "net/DemoServer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/Files.h"
#include "support/HangGuard.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "net/LoopbackServer.h"
#include "net/OperationManager.h"
#include "support/Sandbox.h"

using base::RunLoop;
using base::seconds;
using base::Value;
using net::DemoServer;
using net::Error;

namespace {

// The order of the members matters: `folder` is made from `sandbox` and `server` from `folder`,
// and they are initialised as declared. Destruction runs the other way, so the server goes before
// the sandbox it reads from.
struct DemoServerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::filesystem::path folder = sandbox.home() / "demo";
  std::shared_ptr<DemoServer> server = DemoServer::create(folder);

  // A reply's place spells its route: the directories are the script's path and the file name
  // holds the selecting parameters, so command=login sent to club/doctorApp.interface.php reads
  // command=login.json there. A default.json answers for the script's other requests.
  DemoServerTest() {
    write("club/doctorApp.interface.php/command=login.json", R"({"code":0,"data":{"pid":"42"}})");
    write("zixun/index.interface.php/c=article&a=list.json", R"({"code":0,"list":[]})");
    write("index.interface.php/a=chat&m=patientList.json", R"({"code":0,"data":["p"]})");
    write("family/open.interface.php/func=info.json", R"({"code":0,"data":"family"})");
    write("club/doctorApp.interface.php/default.json", R"({"code":1,"msg":"demo"})");
    write("upload.php/command=imgload.json", R"({"code":0,"data":[{"url":"x.jpg"}]})");
    write("secret.json", "outside the demo folder");
    // EXPECT and not ASSERT, because a fatal assertion returns from the function, which gtest does
    // not allow in a constructor.
    EXPECT_TRUE(server->start());
  }
  // The client is shared by the whole process, so a request left open by a test that ended early
  // would run on into the next one. This body runs before the members are destroyed, while the
  // server still exists.
  ~DemoServerTest() override { net::HttpClient::shared().cancelAll(); }

  // Creates the folders on the way, as a route's path has several levels. Writing the same name
  // again replaces the reply, which tests use to change an answer while the server runs.
  void write(const std::string& relative, const std::string& text) {
    base::files::createDirectories((folder / relative).parent_path());
    base::files::writeAtomically(folder / relative, text);
  }

  // `done` is kept apart from the result so that the wait can end on success and on failure alike.
  // Success leaves `error` empty, and failure leaves `object` as it was constructed.
  struct Answer {
    bool done = false;
    Value object;
    std::optional<Error> error;
  };

  // Sends one request and waits for its end. Files decide first: with any present it is a
  // multipart POST whatever `method` says; otherwise "GET" gets and anything else posts. `path` is
  // taken relative to the server's base URL, or may be a complete URL, as the upload tests pass.
  Answer send(const std::string& method, const std::string& path, const Value& parameters,
              std::vector<net::FilePart> files = {}) {
    // Shared with the callbacks and not a local of this function: if the wait below gives up, a
    // late callback still writes to living memory.
    auto answer = std::make_shared<Answer>();
    auto manager = net::OperationManager::create(server->baseURL());
    auto success = [answer](const std::shared_ptr<net::HttpTask>&, const Value& object) {
      answer->done = true;
      answer->object = object;
    };
    auto failure = [answer](const std::shared_ptr<net::HttpTask>&, const Error& error) {
      answer->done = true;
      answer->error = error;
    };
    if (!files.empty()) {
      manager->POST(path, parameters, std::move(files), success, failure);
    } else if (method == "GET") {
      manager->GET(path, parameters, success, failure);
    } else {
      manager->POST(path, parameters, success, failure);
    }
    // ASSERT cannot be used in a function that returns a value. When the time runs out, the caller
    // gets an Answer with `done` false and no error.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer->done; }, testing_support::hangGuard()));
    return *answer;
  }
};

// Shows which parameters choose the file: command, func, the pair c and a, or the pair a and m,
// sent in a query or in a form. Others such as phone, sign, id and bind leave the choice alone. An
// unknown command, or no selector at all, falls to default.json.
TEST_F(DemoServerTest, AnswersEachRouteFromTheFileNamedByIt) {
  EXPECT_TRUE(server->baseURL().ends_with("/app/1.1/"));
  EXPECT_EQ(server->baseURL(), server->rootURL() + "app/1.1/");
  struct Case {
    std::string method, path;
    Value parameters;
    Value expected;
  };
  std::vector<Case> cases = {
      {"POST", "club/doctorApp.interface.php", {{"command", "login"}, {"phone", "13800000000"}, {"sign", "s"}},
       {{"code", 0}, {"data", {{"pid", "42"}}}}},
      {"GET", "zixun/index.interface.php", {{"c", "article"}, {"a", "list"}, {"id", 0}}, {{"code", 0}, {"list", Value::array()}}},
      {"POST", "index.interface.php?a=chat&m=patientList", {{"bind", "42"}}, {{"code", 0}, {"data", {"p"}}}},
      {"POST", "family/open.interface.php", {{"func", "info"}}, {{"code", 0}, {"data", "family"}}},
      {"POST", "club/doctorApp.interface.php", {{"command", "unknownCommand"}}, {{"code", 1}, {"msg", "demo"}}},
      {"GET", "club/doctorApp.interface.php", Value::object(), {{"code", 1}, {"msg", "demo"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.parameters.dump());
    auto answer = send(c.method, c.path, c.parameters);
    // Reading `answer.error->text` is sound here because gtest evaluates the streamed message only
    // when the assertion fails, which is when an error is present.
    ASSERT_FALSE(answer.error) << answer.error->text;
    EXPECT_EQ(answer.object, c.expected);
  }
  // The upload script sits at the server's root and not under app/1.1/, hence the complete URL.
  // The file part makes `send` use a multipart body, so command travels as one of its plain
  // fields.
  auto upload = send("POST", server->rootURL() + "upload.php", {{"command", "imgload"}, {"count", 1}},
                     {{"Filedata1", "Filedata1", "image/jpg", "JPEG"}});
  ASSERT_FALSE(upload.error) << upload.error->text;
  EXPECT_EQ(upload.object["data"][0]["url"], "x.jpg") << "plain fields of a multipart body select too";
}

// The second answer must come from the rewritten file with no restart in between, so the server
// may not keep a reply's text from one request to the next.
TEST_F(DemoServerTest, RepliesAreReadAfreshForEachRequest) {
  EXPECT_EQ(send("POST", "family/open.interface.php", {{"func", "info"}}).object["data"], "family");
  write("family/open.interface.php/func=info.json", R"({"code":0,"data":"edited"})");
  EXPECT_EQ(send("POST", "family/open.interface.php", {{"func", "info"}}).object["data"], "edited");
}

// The first path is plain but has no file; the others try to climb with dots, literal or
// percent-encoded, in the path or in a selector's value. Each must end as 404, just like a missing
// reply.
TEST_F(DemoServerTest, RoutesThatAreNotPlainNamesNeverReachAFile) {
  struct Case {
    std::string path;
    Value parameters;
  };
  std::vector<Case> cases = {
      {"nothing/here.php", Value::object()},
      {"club/doctorApp.interface.php/../../secret", Value::object()},
      {"club/%2e%2e/secret", Value::object()},
      {"zixun/index.interface.php", {{"c", "../../secret"}, {"a", "x"}}},
      {"zixun/index.interface.php", {{"c", "article"}, {"a", "list/../../../secret"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto answer = send("POST", c.path, c.parameters);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->status, 404);
  }
  // These calls skip HTTP, so they show what `replyFile` itself makes of a name before any client
  // or server has touched it.
  EXPECT_EQ(DemoServer::replyFile(folder, "club/../x", "command=a"), std::nullopt);
  EXPECT_EQ(DemoServer::replyFile(folder, "club/x.php", "command=../a"), std::nullopt);
  EXPECT_EQ(DemoServer::replyFile(folder, "", "command=a"), std::nullopt);
  // No such file is written by this test or the fixture: `replyFile` only works out the name, and
  // a result does not mean that the reply exists.
  EXPECT_EQ(DemoServer::replyFile(folder, "club/x.php", "c=a&a=b"), folder / "club" / "x.php" / "c=a&a=b.json");
}

// A function is registered under the path and its selecting parameters. The request still matches
// when command comes in the form and an unrelated pair, via=query, stands in the URL.
TEST_F(DemoServerTest, AnswersARouteWithAFunctionOfTheRequestInsteadOfItsFile) {
  server->answer("club/doctorApp.interface.php?command=login", [](const net::form::Pairs& parameters) {
    Value echoed = Value::array();
    for (const auto& [name, value] : parameters) echoed.push_back(name + "=" + value);
    return Value{{"code", 0}, {"echo", echoed}};
  });
  auto login = send("POST", "club/doctorApp.interface.php?via=query", {{"command", "login"}, {"phone", "1 3"}});
  ASSERT_FALSE(login.error) << login.error->text;
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(login.object["echo"], (Value{"via=query", "command=login", "phone=1 3"}))
      << "the query's pairs, then the form's, decoded";

  auto other = send("POST", "club/doctorApp.interface.php", {{"command", "unknownCommand"}});
  EXPECT_EQ(other.object, (Value{{"code", 1}, {"msg", "demo"}})) << "other routes of the path still read files";

  server->answer("club/doctorApp.interface.php?command=login",
                 [](const net::form::Pairs&) { return Value{{"code", 7}}; });
  EXPECT_EQ(send("POST", "club/doctorApp.interface.php", {{"command", "login"}}).object, (Value{{"code", 7}}))
      << "a later function replaces the earlier one";
}

// A failing route wins over both kinds of answer: the login route has a reply file and the patient
// list has a function, yet both give 500. The last two cases show that another script, or another
// command of the same script, is not affected.
TEST_F(DemoServerTest, AFailingRouteAnswersWithAServerFailureWhateverAnswersItOtherwise) {
  server->answer("index.interface.php?a=chat&m=patientList", [](const net::form::Pairs&) { return Value{{"code", 0}}; });
  server->failRoute("club/doctorApp.interface.php?command=login");
  server->failRoute("index.interface.php?a=chat&m=patientList");
  const struct {
    const char* method;
    const char* path;
    Value parameters;
    bool fails;
  } cases[] = {
      {"POST", "club/doctorApp.interface.php", {{"command", "login"}}, true},
      {"GET", "index.interface.php", {{"a", "chat"}, {"m", "patientList"}}, true},
      {"GET", "zixun/index.interface.php", {{"c", "article"}, {"a", "list"}}, false},
      {"POST", "club/doctorApp.interface.php", {{"command", "other"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters.dump());
    auto answer = send(c.method, c.path, c.parameters);
    EXPECT_EQ(answer.error.has_value(), c.fails);
    if (c.fails) {
      EXPECT_EQ(answer.error->status, 500);
    }
  }
}

// What a plain GET of an address of the server gives back.
struct Fetched {
  int status = 0;
  std::string type;
  // For an answer that was cut off, this holds the bytes that came before the cut.
  std::string body;
  std::string contentRange;
  // The ETag header exactly as sent, with its quotes and any W/ prefix, so it can be passed back
  // as If-Range unchanged.
  std::string tag;
  bool failed = false;  // the client gave up on it: cut short, or not what it stated
};

// Gets a complete URL without reading the body as JSON. An empty `range` or `ifRange` leaves that
// header out altogether. If no completion comes in time, the result is a default Fetched with
// status 0.
Fetched fetch(const std::string& url, const std::string& range = {}, const std::string& ifRange = {}) {
  // The empty optional means "not ended yet", which no status could say as clearly. It is shared
  // so that a completion arriving after the wait gave up still has somewhere to write.
  auto fetched = std::make_shared<std::optional<Fetched>>();
  net::Request request;
  request.url = url;
  if (!range.empty()) request.setHeader("Range", range);
  if (!ifRange.empty()) request.setHeader("If-Range", ifRange);
  net::HttpClient::Callbacks callbacks;
  // Fetched is filled by position, so the order of these values has to follow the order of its
  // fields.
  callbacks.completion = [fetched](const net::Response& response, const std::optional<Error>& error) {
    *fetched = Fetched{response.status, response.header("Content-Type"), response.body,
                       response.header("Content-Range"), response.header("ETag"), error.has_value()};
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return fetched->has_value(); }, testing_support::hangGuard()));
  return fetched->value_or(Fetched{});
}

// Files are looked up from the server's root, by their own path and not by a route. Icon.PNG shows
// that the extension's case does not matter to the content type.
TEST_F(DemoServerTest, ServesPagesAndPicturesOfItsFolderWithTheirContentTypes) {
  write("pages/article1.html", "<html><body>高血压</body></html>");
  write("photos/photo1.jpg", "JPEG bytes");
  write("photos/Icon.PNG", "PNG bytes");
  write("photos/notes.txt", "not served");
  // This folder lies beside the demo folder, not in it, so its picture can be reached only through
  // the address that `serveFolder` gives it.
  const auto uploads = sandbox.home() / "uploads";
  base::files::createDirectories(uploads);
  base::files::writeAtomically(uploads / "picture1.jpg", "uploaded");
  server->serveFolder("demo/uploads", uploads);

  struct Case {
    std::string path;
    int status;
    std::string type, body;
  } cases[] = {
      {"pages/article1.html", 200, "text/html; charset=utf-8", "<html><body>高血压</body></html>"},
      {"photos/photo1.jpg", 200, "image/jpeg", "JPEG bytes"},
      {"photos/Icon.PNG", 200, "image/png", "PNG bytes"},
      {"demo/uploads/picture1.jpg", 200, "image/jpeg", "uploaded"},
      {"photos/missing.jpg", 404, "", ""},
      {"demo/uploads/../../secret.png", 404, "", ""},
      {"photos/%2e%2e/%2e%2e/secret.png", 404, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto fetched = fetch(server->rootURL() + c.path);
    EXPECT_EQ(fetched.status, c.status);
    // The type and body of an error answer are not compared, so the empty strings in those rows
    // state no expectation.
    if (c.status != 200) continue;
    EXPECT_EQ(fetched.type, c.type);
    EXPECT_EQ(fetched.body, c.body);
  }
  EXPECT_EQ(fetch(server->rootURL() + "photos/notes.txt").status, 404) << "only pages and pictures are served";
  EXPECT_EQ(DemoServer::contentTypeOf("a/b.JPEG"), "image/jpeg");
  EXPECT_EQ(DemoServer::contentTypeOf("a/b.json"), std::nullopt);
}

// `answerFile` lets a function pick the file for a route: a path is served as a file with ranges,
// and nullopt becomes 404. Here only id=7 is given the document.
TEST_F(DemoServerTest, FilesAreServedWithByteRangesAndARouteMayAnswerWithOne) {
  // The text is 15 bytes long, 5 of "%PDF-" and 10 digits. So "bytes=5-" gives the 10 digits as
  // bytes 5-14/15, and offset 15, the first one past the end, gives 416.
  write("static/guide.pdf", "%PDF-0123456789");
  server->answerFile("shouce/index.interface.php?c=download&a=download",
                     [this](const net::form::Pairs& parameters) -> std::optional<std::filesystem::path> {
                       for (const auto& [name, value] : parameters)
                         if (name == "id" && value == "7") return folder / "static/guide.pdf";
                       return std::nullopt;
                     });
  std::string file = server->rootURL();
  file += "static/guide.pdf";
  std::string seven = server->baseURL();
  seven += "shouce/index.interface.php?c=download&a=download&id=7";
  std::string eight = seven;
  // The URL ends in id=7, so changing its last character asks for the same route with id=8, which
  // the function does not know.
  eight.back() = '8';
  struct Case {
    std::string url, range;
    int status;
    std::string body, contentRange;
  } cases[] = {
      {file, "", 200, "%PDF-0123456789", ""},
      {file, "bytes=5-", 206, "0123456789", "bytes 5-14/15"},
      {file, "bytes=0-3", 206, "%PDF", "bytes 0-3/15"},
      {file, "bytes=15-", 416, "", "bytes */15"},
      {file, "bytes=99-", 416, "", "bytes */15"},
      {seven, "", 200, "%PDF-0123456789", ""},
      {seven, "bytes=10-", 206, "56789", "bytes 10-14/15"},
      {seven, "bytes=15-", 416, "", "bytes */15"},
      {eight, "", 404, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " " + c.range);
    auto fetched = fetch(c.url, c.range);
    EXPECT_EQ(fetched.status, c.status);
    EXPECT_EQ(fetched.contentRange, c.contentRange);
    if (c.status >= 400) continue;
    EXPECT_EQ(fetched.type, "application/pdf");
    EXPECT_EQ(fetched.body, c.body);
  }
}

// Replies go bent while a bender is set, as a broken server sends them, and as made again once
// it is taken away; each bent one is counted.
TEST_F(DemoServerTest, RepliesGoBentWhileABenderIsSetAndAsMadeOnceItIsNot) {
  server->answer("club/doctorApp.interface.php?command=hello", [](const net::form::Pairs&) {
    return Value{{"code", 0}, {"data", "made"}};
  });
  std::vector<std::string> routes;
  // The bender is handed each reply's route and its body, which it may edit in place. "bent" is as
  // long as "made" and stays inside the quotes, so the body is still valid JSON for the client.
  server->bendReplies([&routes](const std::string& route, std::string& body) {
    routes.push_back(route);
    const auto at = body.find("made");
    if (at != std::string::npos) body.replace(at, 4, "bent");
  });
  // The count is compared with its value before the requests, so the test does not depend on where
  // it starts.
  const auto before = server->bentReplies();
  EXPECT_EQ(send("POST", "club/doctorApp.interface.php", {{"command", "hello"}}).object["data"], "bent");
  EXPECT_EQ(send("POST", "club/doctorApp.interface.php", {{"command", "login"}}).object["data"]["pid"], "42")
      << "a reply the bender leaves as it is";
  // Two replies passed through the bender but only one was changed. A reply it leaves alone is not
  // counted.
  EXPECT_EQ(server->bentReplies(), before + 1);
  EXPECT_EQ(routes, (std::vector<std::string>{"club/doctorApp.interface.php?command=hello",
                                              "club/doctorApp.interface.php?command=login"}));
  // An empty function takes the bender away, and with it the reference to the local `routes`.
  server->bendReplies({});
  EXPECT_EQ(send("POST", "club/doctorApp.interface.php", {{"command", "hello"}}).object["data"], "made");
}

// A document goes otherwise than asked while the server is told so: cut off halfway, or, to a
// request for its rest (a download's resume), 304 or a 206 whose bytes stop halfway through the
// range it states. Pictures and pages go as they are.
TEST_F(DemoServerTest, ADocumentIsAnsweredOtherwiseThanAskedWhileTheServerIsToldSo) {
  write("static/guide.pdf", "%PDF-0123456789abcdefghij");  // 25 bytes
  write("photos/photo1.jpg", "JPEG bytes");
  const std::string file = server->rootURL() + "static/guide.pdf";
  using Answer = DemoServer::DocumentAnswer;
  // Half of the 25 bytes is 12, "%PDF-0123456"; the range from byte 5 has 20 bytes, of which 10
  // come. In the ShortRange row the client reports no failure although the header states 5-24, so
  // only comparing the body with the Content-Range reveals the missing bytes.
  struct Case {
    Answer answer;
    std::string range;
    int status;
    std::string body, contentRange;
    bool failed;
  } cases[] = {
      {Answer::CutShort, "", 200, "%PDF-0123456", "", true},
      {Answer::CutShort, "bytes=5-", 206, "0123456789", "bytes 5-24/25", true},
      {Answer::NotModified, "bytes=5-", 304, "", "", false},
      {Answer::NotModified, "", 200, "%PDF-0123456789abcdefghij", "", false},
      {Answer::ShortRange, "bytes=5-", 206, "0123456789", "bytes 5-24/25", false},
      {Answer::ShortRange, "", 200, "%PDF-0123456789abcdefghij", "", false},
      {Answer::AsAsked, "bytes=5-", 206, "0123456789abcdefghij", "bytes 5-24/25", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range + " " + std::to_string(static_cast<int>(c.answer)));
    // The mode stays on the server until it is set again, so every case sets its own.
    server->answerDocuments(c.answer);
    const auto fetched = fetch(file, c.range);
    EXPECT_EQ(fetched.failed, c.failed);
    // For an answer that was cut off, only the failure and the bytes received are checked, not the
    // status or the range.
    if (c.failed) {
      EXPECT_EQ(fetched.body, c.body) << "half of what was asked, then no more";
      continue;
    }
    EXPECT_EQ(fetched.status, c.status);
    EXPECT_EQ(fetched.body, c.body);
    EXPECT_EQ(fetched.contentRange, c.contentRange);
  }
  // The loop ended with AsAsked, so the cut has to be set again. Otherwise the picture would come
  // whole for the wrong reason.
  server->answerDocuments(Answer::CutShort);
  EXPECT_EQ(fetch(server->rootURL() + "photos/photo1.jpg").body, "JPEG bytes") << "a picture goes as it is";
  // The document has 53 bytes and its first revision 17. A cut at half would leave 26, so the 17
  // bytes expected below show that the end of the first revision decides.
  write("static/revised.pdf", "%PDF-first\n%%EOF\nsecond, longer than the first\n%%EOF\n");
  const auto revised = fetch(server->rootURL() + "static/revised.pdf");
  EXPECT_TRUE(revised.failed);
  EXPECT_EQ(revised.body, "%PDF-first\n%%EOF\n") << "a document saved in revisions stops after its first";
}

// A document told to stall sends what a cut one would (a document saved in revisions, up to the
// end of its first), then nothing more while its connection stays open, until the server stops.
TEST_F(DemoServerTest, AStalledDocumentSendsItsFirstRevisionThenNothingUntilTheServerStops) {
  write("static/revised.pdf", "%PDF-first\n%%EOF\nsecond, longer than the first\n%%EOF\n");
  server->answerDocuments(DemoServer::DocumentAnswer::Stalls);
  auto received = std::make_shared<std::int64_t>(0);
  // Empty while the request is open, then true if it ended with an error and false if it ended
  // well.
  auto failed = std::make_shared<std::optional<bool>>();
  net::Request request;
  request.url = server->rootURL() + "static/revised.pdf";
  net::HttpClient::Callbacks callbacks;
  // The client reports the total received so far, so the value is assigned and not added up.
  callbacks.downloadProgress = [received](std::int64_t bytes, std::int64_t) { *received = bytes; };
  callbacks.completion = [failed](const net::Response&, const std::optional<Error>& error) {
    *failed = error.has_value();
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
  // 17 is the length of "%PDF-first\n%%EOF\n", line ends included.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return *received == 17; }, testing_support::hangGuard()))
      << "the first revision comes";
  // Here running out of time is the success: the loop turns for the full 300 ms, and a completion
  // delivered in that time would fail the test.
  EXPECT_FALSE(RunLoop::main().runUntil([&] { return failed->has_value(); }, std::chrono::milliseconds(300)))
      << "nothing ends it while the server runs";
  server->stop();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return failed->has_value(); }, testing_support::hangGuard()));
  EXPECT_TRUE(**failed) << "it never comes whole";
  // Checked after the stop, to show that ending the connection does not send the rest of the
  // document.
  EXPECT_EQ(*received, 17);
}

// A file goes out with a strong tag, so a download may resume it: a range asked "If-Range" that
// tag is answered, one asked of any other (the file was written again since) is answered with
// the whole file.
TEST_F(DemoServerTest, AFileCarriesAStrongTagAndARangeIsAnsweredOnlyWhileItNamesIt) {
  write("static/guide.pdf", "%PDF-0123456789");
  std::string file = server->rootURL();
  file += "static/guide.pdf";
  const std::string tag = fetch(file).tag;
  // Fatal, because the tag is used below to build the If-Range values, and an empty one would send
  // no such header.
  ASSERT_FALSE(tag.empty());
  EXPECT_FALSE(tag.starts_with("W/"));
  EXPECT_EQ(fetch(file, "bytes=5-").tag, tag) << "the same file has the same tag";
  // If-Range compares strongly, so even the document's own tag marked weak with W/ does not match.
  // A mismatch is no error: the range is ignored and the whole file comes with 200.
  struct Case {
    std::string ifRange;
    int status;
    std::string body, contentRange;
  } cases[] = {
      {tag, 206, "0123456789", "bytes 5-14/15"},
      {"\"other\"", 200, "%PDF-0123456789", ""},
      {"W/" + tag, 200, "%PDF-0123456789", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ifRange);
    auto fetched = fetch(file, "bytes=5-", c.ifRange);
    EXPECT_EQ(fetched.status, c.status);
    EXPECT_EQ(fetched.body, c.body);
    EXPECT_EQ(fetched.contentRange, c.contentRange);
  }
  // The new text differs in length as well as in content, 17 bytes against 15.
  write("static/guide.pdf", "%PDF-9876543210xx");
  EXPECT_NE(fetch(file).tag, tag) << "a file written again has another tag";
}

TEST_F(DemoServerTest, ADelayedRouteIsAnsweredAfterItsSecondsAndOthersAtOnce) {
  write("static/guide.pdf", "%PDF-0123456789");
  server->answerFile("shouce/index.interface.php?c=download&a=download",
                     [this](const net::form::Pairs&) -> std::optional<std::filesystem::path> {
                       return folder / "static/guide.pdf";
                     });
  // The delay is registered without an id, and the request below carries id=7. The extra parameter
  // does not free it from the wait.
  server->delayRoute("shouce/index.interface.php?c=download&a=download", 0.6);
  std::string slow = server->baseURL();
  slow += "shouce/index.interface.php?c=download&a=download&id=7";
  std::string file = server->rootURL();
  file += "static/guide.pdf";
  struct Case {
    std::string url;
    bool waits;
  } cases[] = {{slow, true}, {file, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A steady clock, as a change of the system time during the wait would falsify the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    auto fetched = fetch(c.url);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, "%PDF-0123456789");
    // Only the lower bound of the delayed route is asserted. The plain file's time is not
    // compared, so a slow machine cannot fail the test.
    if (c.waits) {
      EXPECT_GE(took, std::chrono::milliseconds(600));
    }
  }
}

// However long the delay (a setting of 1e12 seconds once overflowed the wait, which then
// did not wait at all), the route is held until the server stops, and the stop is prompt.
TEST_F(DemoServerTest, AStopEndsTheWaitOfADelayedRoute) {
  for (double delay : {30.0, 1e12}) {
    SCOPED_TRACE(delay);
    // A server of its own for each delay, since every pass stops it. The fixture's server keeps
    // running beside it.
    auto demo = net::DemoServer::create(folder);
    ASSERT_TRUE(demo->start());
    demo->delayRoute("club/doctorApp.interface.php?command=login", delay);
    auto manager = net::OperationManager::create(demo->baseURL());
    // The callbacks refer to this local variable, which is why the pass ends by waiting for one of
    // them to be called.
    bool done = false;
    manager->POST(
        "club/doctorApp.interface.php", Value{{"command", "login"}},
        [&](const std::shared_ptr<net::HttpTask>&, const Value&) { done = true; },
        [&](const std::shared_ptr<net::HttpTask>&, const Error&) { done = true; });
    // The loop has to turn during this time. Callbacks are delivered through it, so merely
    // sleeping would leave `done` false even if the answer had come at once.
    RunLoop::main().runFor(seconds(0.2));
    EXPECT_FALSE(done) << "the answer is held";
    // This times the call to `stop` itself. The bound of 5 seconds lies far below the shorter
    // delay of 30, so a stop that sat out the wait would be noticed.
    const auto start = std::chrono::steady_clock::now();
    demo->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Either callback will do: the test settles that the held request ends, not whether it ends
    // with an answer or an error.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, testing_support::hangGuard()));
  }
}

// A page sits where the JSON reply would, with the same name but the extension .html. As with
// replies, a parameter that selects nothing, here userid, plays no part in the name.
TEST_F(DemoServerTest, ARouteWithAPageOfItsNameIsAnsweredWithThePage) {
  write("club/doctorApp.interface.php/command=jixiao.html", "<html><body>答题绩效</body></html>");
  write("club/doctorApp.interface.php/command=other.json", R"({"code":0})");
  const std::string script = server->baseURL() + "club/doctorApp.interface.php";
  auto page = fetch(script + "?command=jixiao&userid=10086");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.type, "text/html; charset=utf-8");
  EXPECT_EQ(page.body, "<html><body>答题绩效</body></html>");
  auto reply = fetch(script + "?command=other");
  EXPECT_EQ(reply.type, "application/json; charset=utf-8") << "a route without a page keeps its reply";
  EXPECT_EQ(fetch(script).body, R"({"code":1,"msg":"demo"})") << "no selector names no page";
}

TEST_F(DemoServerTest, AnUploadRouteGetsTheFilePartsBesideTheFields) {
  std::vector<DemoServer::Upload> received;
  server->answerUploads("upload.php?command=imgload",
                        [&received](const net::form::Pairs&, const std::vector<DemoServer::Upload>& files) {
                          // Copies the parts out, so they can be examined after the reply has
                          // arrived.
                          received = files;
                          return Value{{"code", 0}};
                        });
  auto upload = send("POST", server->rootURL() + "upload.php", {{"command", "imgload"}, {"count", 2}},
                     {{"Filedata1", "one.jpg", "image/jpg", "JPEG 1"}, {"Filedata2", "two.jpg", "image/jpg", "JPEG 2"}});
  ASSERT_FALSE(upload.error) << upload.error->text;
  // Fatal, because the lines below index both parts.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].name, "Filedata1");
  EXPECT_EQ(received[0].filename, "one.jpg");
  EXPECT_EQ(received[1].bytes, "JPEG 2");
}

// A text goes in a GET's query or a POST's form, escaped: a Chinese character takes 9 bytes.
// Either is answered by the route's function up to the longest the server takes (httplib
// alone refuses 8 KiB; a form as long as a PHP service takes), and a longer one is refused as
// too long: 414 for the query, 413 for the form.
TEST_F(DemoServerTest, ALongQueryOrFormIsAnsweredUpToTheLongestAndALongerOneRefused) {
  server->answer("club/doctorApp.interface.php?command=templateAdd", [](const net::form::Pairs& parameters) {
    const std::string* content = net::form::find(parameters, "content");
    return Value{{"code", 0}, {"length", content ? content->size() : 0}};
  });
  // Three bytes in UTF-8, each escaped as %XX, make the 9 bytes that the limits below are divided
  // by.
  const std::string character = "糖";
  const auto text = [&](std::size_t count) {
    std::string made;
    for (std::size_t i = 0; i < count; ++i) made += character;
    return made;
  };
  // 20000 characters are 180000 bytes once escaped, well beyond 8 KiB for the query and the form
  // alike.
  const std::size_t fitting = 20000;
  // One character more than this quotient is too long by its text alone: the division rounds down,
  // so (n / 9 + 1) * 9 is always greater than n, whatever the path and other parameters add.
  const std::size_t longestQuery = net::LoopbackServer::kLongestRequestLine / 9;
  const std::size_t longestForm = net::DemoServer::kLongestForm / 9;
  const struct {
    const char* method;
    std::size_t characters;
    int status;  // 0: answered
  } cases[] = {
      {"GET", 1000, 0},  {"POST", 1000, 0},  {"GET", fitting, 0},
      {"POST", fitting, 0}, {"POST", longestForm - 100, 0},
      {"GET", longestQuery + 1, 414}, {"POST", longestForm + 1, 413},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.characters));
    const auto answer =
        send(c.method, "club/doctorApp.interface.php", {{"command", "templateAdd"}, {"content", text(c.characters)}});
    if (c.status == 0) {
      ASSERT_FALSE(answer.error) << answer.error->text;
      // The function counts decoded bytes, 3 for each character, so 1000 characters must come back
      // as 3000 and not 9000.
      EXPECT_EQ(answer.object["length"], c.characters * character.size());
    } else {
      ASSERT_TRUE(answer.error);
      EXPECT_EQ(answer.error->status, c.status) << answer.error->text;
    }
  }
}

// `send` asks for the base URL after the stop, so the server must still give an address then. The
// error has to be a refused connection and not an HTTP status.
TEST_F(DemoServerTest, StopsPromptlyAndThenRefusesConnections) {
  server->stop();
  EXPECT_FALSE(server->isRunning());
  auto answer = send("POST", "family/open.interface.php", {{"func", "info"}});
  ASSERT_TRUE(answer.error);
  EXPECT_TRUE(answer.error->is(Error::kTransportDomain, Error::cannotConnect));
}

TEST_F(DemoServerTest, ShippedRepliesAreValidJson) {
  auto shipped = base::Bundle::main().resourcePath() / "demo";
  ASSERT_TRUE(base::files::isDirectory(shipped));
  int files = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(shipped)) {
    if (item.path().extension() != ".json") continue;
    ++files;
    SCOPED_TRACE(item.path().string());
    auto text = base::files::read(item.path());
    ASSERT_TRUE(text);
    EXPECT_FALSE(base::parseJson(*text).is_discarded());
  }
  // Without this count, an empty folder would pass, as the loop would have nothing to check.
  EXPECT_GT(files, 0);

  // Created without a folder, the server takes the replies shipped in the application's resources.
  auto bundled = DemoServer::create();
  EXPECT_EQ(bundled->folder(), shipped);
  ASSERT_TRUE(bundled->start());
  auto manager = net::OperationManager::create(bundled->baseURL());
  // Stays null until the answer comes, which is what the wait below looks at. There is no failure
  // callback, so a failed request shows up as the wait running out.
  Value reply;
  manager->GET("club/phoneApp.interface.php", {{"command", "doctime"}, {"userid", "1"}},
               [&](const std::shared_ptr<net::HttpTask>&, const Value& object) { reply = object; }, nullptr);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !reply.is_null(); }, testing_support::hangGuard()));
  EXPECT_EQ(reply["code"], 0);
  // Tied to the shipped reply for command=doctime: changing the number of entries in its data
  // means changing this line too.
  EXPECT_EQ(reply["data"].size(), 3u);
}

}  // namespace
