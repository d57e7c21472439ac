/*
 * Runs the app's two API clients, the session client and the operation client, against a local
 * fake server and compares both what goes over the wire and what the callbacks receive. The
 * fixture points the settings at that server and fixes the network status; a test then registers
 * replies, sends requests, turns the main run loop until the callbacks have run and looks at the
 * recorded requests. Upload tests add a signed-in doctor and a list of collected answers. Client,
 * reachability and run loop are shared by the whole process, so the fixture has to undo what it
 * changed.
 */
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiSessionManager.h"
#include "support/HangGuard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "Account/DoctorInfo.h"
#include "Tool/ApiReply.h"
#include "Tool/ScreenMessage.h"
#include "base/Reachability.h"
#include "base/RunLoop.h"
#include "net/DemoServer.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

using base::RunLoop;
using base::Value;
using testing_support::FakeReply;
using Status = base::Reachability::Status;

namespace {

// The user-family sign of pid 10086: printf '%s' '10086e07d3f58a1c26b94d0f7e2a5c83b6190' | md5sum
constexpr const char* kPid = "10086";
// Kept as a literal, so the upload tests hold the app's own signing against a value worked out
// apart from it.
constexpr const char* kPidSign = "5538b9f4d290aab1c1d8d7b55c64a683";

// Both callbacks set done, but only success sets succeeded and reply. A finished outcome with
// succeeded still false therefore means the failure callback ran.
struct Outcome {
  bool done = false;
  bool succeeded = false;
  Value reply;
};

// Builds an opaque picture of one colour, four bytes a pixel, so 30 by 20 takes 2400 bytes.
// Varying the size and the red value gives pictures whose encoded bytes differ, which lets a test
// recognise each one in a request.
std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t red) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {red, 40, 200, 255});
  return ui::Image::withPixels(width, height, std::move(rgba));
}

// The sandbox is declared before the server, so it is built first and destroyed last, and settings
// written in the constructor have a place to go.
struct ApiClientTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;

  ApiClientTest() {
    // baseURL() ends in a slash, since "club/" is appended to it directly. The picture host gets
    // the server's root instead, outside the base path, which is why its uploads arrive at
    // /upload.php.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"ClubHostURL", server.baseURL() + "club/"},
                         {"PictureHostURL", server.url("")}});
    network(Status::reachableViaWiFi);
  }
  // The body runs while the server member still exists: requests are cancelled first, then
  // monitoring stops and the forced status is lifted, so that the next test does not inherit a
  // callback or an offline network.
  ~ApiClientTest() override {
    net::HttpClient::shared().cancelAll();
    base::Reachability::shared().stopMonitoring();
    base::Reachability::shared().setOverride(std::nullopt);
  }

  // Sets the network and waits until the session client's monitor has reported it.
  void network(Status status) {
    base::Reachability::shared().setOverride(status);
    // Called for its effect and not its result: the monitor belongs to the session client, so the
    // client has to exist before the wait below can end.
    ApiSessionManager::manager();
    // A failed assertion leaves this helper but not its caller, so a test carries on after a
    // status that did not arrive, with the failure recorded.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return base::Reachability::shared().status() == status; },
                                         testing_support::hangGuard()));
  }

  // Stores a doctor with nothing but the pid, which the uploads are then expected to send as
  // userid and to cover with their sign.
  static void signIn() {
    DoctorInfo doctor;
    doctor.pid = kPid;
    ASSERT_TRUE(DoctorInfo{}.saveUserInfo(doctor));
  }

  // Starts the request and returns at once; the outcome fills in while the run loop turns in
  // wait(). Any method other than "GET" is sent as a POST.
  std::shared_ptr<Outcome> send(const std::string& method, const std::string& path, const Value& parameters) {
    auto outcome = std::make_shared<Outcome>();
    // The callbacks share ownership of the outcome, so one that arrives after a caller has given
    // up waiting still writes to live memory.
    auto success = [outcome](const std::shared_ptr<net::HttpTask>&, const Value& reply) {
      outcome->done = outcome->succeeded = true;
      outcome->reply = reply;
    };
    auto failure = [outcome](const std::shared_ptr<net::HttpTask>&, const net::Error&) { outcome->done = true; };
    if (method == "GET")
      ApiSessionManager::manager()->GET(path, parameters, success, failure);
    else
      ApiSessionManager::manager()->POST(path, parameters, success, failure);
    return outcome;
  }

  // Returns false when the guard runs out before either callback has come, so callers assert on it
  // before they read the outcome.
  static bool wait(const std::shared_ptr<Outcome>& outcome) {
    return RunLoop::main().runUntil([&] { return outcome->done; }, testing_support::hangGuard());
  }
};

TEST_F(ApiClientTest, TheSessionClientSendsItsHeaderAndHandsOverRepliesCleanedOfNulls) {
  // The rule names the command in its query, yet it has to answer the POST below as well, whose
  // command travels in the body. The nulls sit at the top, in a nested object and in an array, to
  // cover each depth of the cleaning.
  server.on("club/doctorApp.interface.php?command=info",
            FakeReply::json(base::parseJson(R"({"code":0,"msg":null,"data":{"realname":null,"tags":[null,"内科"]}})")));
  auto got = send("GET", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}, {"userid", kPid}});
  ASSERT_TRUE(wait(got));
  auto posted = send("POST", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}});
  ASSERT_TRUE(wait(posted));
  ASSERT_TRUE(got->succeeded);
  EXPECT_EQ(got->reply, base::parseJson(R"({"code":0,"msg":"","data":{"realname":"","tags":["","内科"]}})"));
  // The same reply is expected for both methods, so the cleaning cannot depend on how the request
  // was sent.
  EXPECT_EQ(posted->reply, got->reply);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/app/1.1/club/doctorApp.interface.php?command=info&status=get&userid=10086");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "command=info&status=get");
  for (const auto& request : requests) EXPECT_EQ(request.header("devicetype"), "ios");
}

// The two clients differ on purpose in this contract: callers of the session client may treat data
// as text, while callers of the operation client have to be ready for null.
TEST_F(ApiClientTest, ADataNullReachesTheSessionCallerAsEmptyTextAndTheOperationCallerAsNull) {
  server.on("club/phoneApp.interface.php", FakeReply::json(base::parseJson(R"({"code":0,"data":null})")));
  auto session = send("GET", "club/phoneApp.interface.php", {{"command", "doctime"}});
  ASSERT_TRUE(wait(session));
  Value operationReply;
  bool operationDone = false;
  auto operation = ApiOperationManager::manager();
  operation->GET(
      "club/phoneApp.interface.php", {{"command", "doctime"}},
      [&](const std::shared_ptr<net::HttpTask>&, const Value& reply) {
        operationReply = reply;
        operationDone = true;
      },
      [&](const std::shared_ptr<net::HttpTask>&, const net::Error&) { operationDone = true; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return operationDone; }, testing_support::hangGuard()));
  EXPECT_EQ(session->reply["data"], "");
  EXPECT_TRUE(operationReply["data"].is_null());
  EXPECT_EQ(server.requests().back().header("devicetype"), "") << "the operation client adds no header";
}

TEST_F(ApiClientTest, AnEmptyBodyIsAnEmptyObjectForTheSessionClientAndNothingForTheOperationClient) {
  server.on("empty.php", FakeReply::text("", "text/html"));
  server.on("page.php", FakeReply::text(R"({"code":"0","data":[1]})", "text/html"));
  auto empty = send("POST", "empty.php", Value::object());
  auto html = send("POST", "page.php", Value::object());
  // Optional, because a null Value is the expected reply here: an empty optional means the
  // callback has not run, a filled one holding null means it ran with nothing.
  std::optional<Value> operationEmpty;
  ApiOperationManager::postWithUrl("empty.php", Value::object(), [&](const Value& reply) { operationEmpty = reply; },
                                   {});
  // All three requests are under way together and are waited for in turn, so the order in which
  // they finish does not matter.
  ASSERT_TRUE(wait(empty));
  ASSERT_TRUE(wait(html));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return operationEmpty.has_value(); }, testing_support::hangGuard()));
  ASSERT_TRUE(empty->succeeded);
  EXPECT_EQ(empty->reply, Value::object());
  EXPECT_TRUE(operationEmpty->is_null());
  ASSERT_TRUE(html->succeeded) << "JSON labelled text/html is a reply";
  EXPECT_EQ(html->reply, base::parseJson(R"({"code":"0","data":[1]})"));
}

TEST_F(ApiClientTest, OfflineOnlyARequestThatReadsIsAnsweredWithItsStoredReply) {
  server.on("club/doctorApp.interface.php", FakeReply::json(base::parseJson(R"({"code":0,"data":{"name":null}})")));
  server.on("index.interface.php", FakeReply::json({{"code", 0}}));
  server.on("zhaopin/shoucang.interface.php", FakeReply::json({{"code", 0}}));
  server.on("shouce/index.interface.php", FakeReply::json({{"code", 0}}));
  server.on("family/open.interface.php", FakeReply::json({{"code", 0}}));
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    Value parameters;
    // Whether the offline pass should succeed, given that the same request was answered online
    // before.
    bool replayed;
  };
  // What a request does is told by its parameters as much as by its path. The family script
  // appears twice: with sign, uid and func alone it reads and is replayed, with words and week
  // added it writes and must fail. The info command splits the same way between status get and
  // status edit.
  const Case cases[] = {
      {"a reading POST", "POST", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}}, true},
      {"a reading POST with its operation in the path", "POST", "index.interface.php?a=chat&m=contactStatus",
       {{"timestamp", "1431401343"}, {"bind", kPid}}, true},
      {"a reading POST of a script that also writes", "POST", "family/open.interface.php",
       {{"sign", kPidSign}, {"uid", kPid}, {"func", "form_exec"}}, true},
      {"a GET", "GET", "club/doctorApp.interface.php", {{"command", "quesMenu"}}, false},
      {"the job collection script", "POST", "zhaopin/shoucang.interface.php", {{"id", "7"}, {"type", "ins"}}, false},
      {"the handbook script", "POST", "shouce/index.interface.php", {{"c", "guide"}, {"a", "list"}}, false},
      {"registering", "POST", "club/doctorApp.interface.php", {{"command", "register"}, {"phone", "13800138000"}},
       false},
      {"binding a phone", "POST", "club/doctorApp.interface.php", {{"command", "bindPhone"}, {"phone", "1"}}, false},
      {"changing the password", "POST", "club/doctorApp.interface.php", {{"command", "backPwd"}, {"edit", "1"}},
       false},
      {"editing the profile", "POST", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "edit"}},
       false},
      {"adding a friend", "POST", "index.interface.php", {{"a", "dcFriend"}, {"m", "friend_add"}, {"bind", kPid}},
       false},
      {"saving a medical record", "POST", "index.interface.php?a=chat&m=treatmentSave", {{"bind", kPid}}, false},
      {"writing the family-doctor settings", "POST", "family/open.interface.php",
       {{"sign", kPidSign}, {"uid", kPid}, {"func", "form_exec"}, {"words", "w"}, {"week", "30"}}, false},
  };

  // Each row is answered once online first, the writing ones included. A failure in the offline
  // pass then means the reply was withheld, not that there was none to store.
  for (const auto& c : cases) ASSERT_TRUE(wait(send(c.method, c.path, c.parameters))) << c.what;
  const auto answeredOnline = server.requestCount();
  // One server hit for each of the 13 rows, so no request was answered from a store while the
  // network was up.
  ASSERT_EQ(answeredOnline, std::size(cases));
  // With the server gone as well, an offline success can come from nothing but a stored reply.
  server.stop();
  network(Status::notReachable);

  for (const auto& c : cases) {
    // Sends exactly the parameters of the online pass; the stored reply has to be found again by
    // the same request.
    auto outcome = send(c.method, c.path, c.parameters);
    ASSERT_TRUE(wait(outcome)) << c.what;
    EXPECT_EQ(outcome->succeeded, c.replayed) << c.what;
  }
  // The server's answer held a null name, so the empty text here shows that a replayed reply gives
  // its caller the same shape as a fresh one.
  auto stored = send("POST", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}});
  ASSERT_TRUE(wait(stored));
  EXPECT_EQ(stored->reply, base::parseJson(R"({"code":0,"data":{"name":""}})")) << "cleaned like a fresh reply";

  // The network counts as reachable again but the server is still stopped. The request that was
  // replayed a moment ago must now fail, so replaying depends on the network status and not on a
  // failed connection.
  network(Status::reachableViaWWAN);
  auto online = send("POST", "club/doctorApp.interface.php", {{"command", "info"}, {"status", "get"}});
  ASSERT_TRUE(wait(online));
  EXPECT_FALSE(online->succeeded) << "while reachable every request goes to the server";
}

TEST_F(ApiClientTest, TwoFailedRequestsLeaveOneNetworkAlert) {
  testing_support::AppHarness app;
  app.host(ui::ViewController::create());
  // The network status stays at WiFi, so these are failed connections and not requests held back
  // for being offline.
  server.stop();
  int failures = 0;
  auto failed = [&](const std::shared_ptr<net::HttpTask>&, const net::Error&) {
    ++failures;
    ScreenMessage::showNetworkFailure();
  };
  auto manager = ApiSessionManager::manager();
  manager->GET("club/doctorApp.interface.php", {{"command", "quesMenu"}}, {}, failed);
  manager->POST("club/yuyueApp.interface.php", {{"command", "zhensuo"}}, {}, failed);
  // Waits for both failures before counting, since one alert after the first failure would prove
  // nothing.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return failures == 2; }, testing_support::hangGuard()));
  auto alerts = app.alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "提示");
  EXPECT_EQ(alerts[0]->message(), "网络连接异常");
}

// Collects each answer in a list instead of keeping the last, so that a callback that comes twice
// is seen.
struct UploadTest : ApiClientTest {
  std::vector<Value> answers;

  // The callback holds a bare pointer to the fixture, so it must not run after the test object is
  // gone; the base destructor cancels open requests for that reason among others.
  ApiSessionManager::CallBack record() {
    return [this](const Value& reply) { answers.push_back(reply); };
  }
  // True as soon as the list holds anything. A test that waits a second time has to clear the list
  // first or wait for a size of its own.
  bool waitForAnswer() {
    return RunLoop::main().runUntil([&] { return !answers.empty(); }, testing_support::hangGuard());
  }
};

TEST_F(UploadTest, PicturesGoToTheClubHostAsJpegPartsInOrderAfterTheCountAndSign) {
  signIn();
  const Value reply = base::parseJson(R"({"code":0,"data":[{"url":"u1"},{"url":"u2"},{"url":"u3"}]})");
  server.on("club/doctorApp.interface.php?command=imgload", FakeReply::json(reply));
  // Different widths and red values make the three JPEGs differ, so swapped parts would fail the
  // byte comparison.
  ApiSessionManager::Images images{picture(30, 20, 10), picture(40, 20, 20), picture(50, 20, 30)};

  ApiSessionManager::UpLoadImage(images, record());
  ASSERT_TRUE(waitForAnswer());
  // Gives a second callback that is already queued the chance to run before the count is checked.
  RunLoop::main().runPending();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], reply);

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/app/1.1/club/doctorApp.interface.php");
  // Pairs are compared in sequence, so the order of the form fields is part of the check, not only
  // their values.
  EXPECT_EQ(request.form, (net::form::Pairs{{"command", "imgload"}, {"userid", kPid}, {"sign", kPidSign},
                                            {"count", "3"}}));
  EXPECT_EQ(request.header("devicetype"), "");
  ASSERT_EQ(request.parts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& part = request.parts[i];
    // Numbering starts at 1 while the array starts at 0: images[0] travels as Filedata1. On this
    // host the name has no extension and serves as both field name and file name.
    auto name = "Filedata" + std::to_string(i + 1);
    EXPECT_EQ(part.name, name);
    EXPECT_EQ(part.fileName, name);
    EXPECT_EQ(part.contentType, "image/jpg");
    EXPECT_EQ(part.bytes, images[i]->jpegData(0.3)) << "JPEG of quality 0.3, in array order";
  }
}

TEST_F(UploadTest, MedicalAndSinglePicturesGoToThePictureHostAtTheSmallestQuality) {
  signIn();
  server.on("upload.php", FakeReply::json({{"code", 0}, {"data", {"a.jpg"}}}));
  ApiSessionManager::Images images{picture(20, 20, 1), picture(10, 30, 2)};
  ApiSessionManager::UpLoadMedicalImage(images, record());
  // The first upload is finished before the second starts, which fixes which request is at index 0
  // and which answer is at index 1.
  ASSERT_TRUE(waitForAnswer());
  ApiSessionManager::UpLoadOneImage(images[1], record());
  // waitForAnswer() would return at once here, as the first answer is still in the list.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers.size() == 2; }, testing_support::hangGuard()));

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.target, "/upload.php?from=quorin");
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("sign"), kPidSign);
  }
  EXPECT_EQ(requests[0].param("command"), "imageUpload");
  EXPECT_EQ(requests[0].param("count"), "2");
  ASSERT_EQ(requests[0].parts.size(), 2u);
  EXPECT_EQ(requests[0].parts[0].name, "Filedata1.jpg");
  EXPECT_EQ(requests[0].parts[1].fileName, "Filedata2.jpg");
  EXPECT_EQ(requests[0].parts[1].bytes, images[1]->jpegData(0.0));

  // The single picture goes to the same address as the medical ones but under another command,
  // with a count of 1 and the same numbered part name.
  EXPECT_EQ(requests[1].param("command"), "imgload");
  EXPECT_EQ(requests[1].param("count"), "1");
  ASSERT_EQ(requests[1].parts.size(), 1u);
  EXPECT_EQ(requests[1].parts[0].name, "Filedata1.jpg");
  EXPECT_EQ(requests[1].parts[0].bytes, images[1]->jpegData(0.0));
  EXPECT_EQ(answers[1]["data"][0], "a.jpg");
}

TEST_F(UploadTest, NinePicturesEncodedTogetherKeepTheirPartOrderAndTheMainThreadFree) {
  signIn();
  server.on("upload.php", FakeReply::json({{"code", 0}}));
  ApiSessionManager::Images images;
  // Widths run from 40 to 48 and red from 0 to 160, which still fits a byte, so no two pictures
  // encode alike and a part out of place is noticed.
  for (int i = 0; i < 9; ++i) images.push_back(picture(40 + i, 30, std::uint8_t(20 * i)));
  ApiSessionManager::UpLoadMedicalImage(images, record());
  // Checked without turning the run loop: the call has to return before any answer, whatever the
  // encoding costs.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(server.requestCount(), 0u) << "the encoding runs off the main thread, the request after it";
  ASSERT_TRUE(waitForAnswer());
  // Keeps the loop turning briefly after the first answer, so that a second one would be caught by
  // the count below.
  RunLoop::main().runFor(base::seconds(0.05));
  EXPECT_EQ(answers.size(), 1u);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].parts.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(requests[0].parts[i].name, "Filedata" + std::to_string(i + 1) + ".jpg");
    EXPECT_EQ(requests[0].parts[i].bytes, images[i]->jpegData(0.0)) << i;
  }
}

TEST_F(UploadTest, APictureThatCannotBeEncodedSendsNothingAndAnswersOnce) {
  signIn();
  server.on("upload.php", FakeReply::json({{"code", 0}, {"data", {"a.jpg", "b.jpg"}}}));
  // A header that promises a picture over bytes that are none.
  const auto broken = sandbox.home() / "broken.png";
  // A whole header, then image data that is none.
  std::string bytes = picture(16, 16, 9)->pngData();
  // In a PNG the chunk data follows directly after the four letters of its type, so this is the
  // first byte of compressed data. Everything from there to the end is overwritten at equal
  // length, while the header with the 16 by 16 size stays whole.
  const auto data = bytes.find("IDAT") + 4;
  bytes.replace(data, bytes.size() - data, std::string(bytes.size() - data, 'x'));
  std::ofstream(broken, std::ios::binary) << bytes;
  // The lazy load is what makes the case possible: the picture reports a size and passes as
  // usable, and the damage comes to light when its pixels are needed for encoding.
  auto image = ui::Image::withContentsOfFileLazily(broken);
  ASSERT_TRUE(image && !image->isEmpty());
  // A good picture comes first, so the test also shows that an upload goes out whole or not at
  // all.
  ApiSessionManager::UpLoadMedicalImage(ApiSessionManager::Images{picture(8, 8, 1), image}, record());
  ASSERT_TRUE(waitForAnswer());
  RunLoop::main().runFor(base::seconds(0.05));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].is_null());
  EXPECT_EQ(server.requestCount(), 0u);
}

// Pictures asked to go up under a session that ends while they are encoded belong to it: they
// are not sent, and nobody hears of the upload; one asked for after the end goes as ever.
TEST_F(UploadTest, PicturesOfASessionThatEndedWhileTheyWereEncodedAreNotSent) {
  signIn();
  server.on("club/doctorApp.interface.php?command=imgload", FakeReply::json({{"code", 0}, {"data", {{{"url", "u1"}}}}}));
  // The session ends right after this call, with no turn of the run loop between, so nothing the
  // upload queues for the main thread can run before the end.
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture(400, 300, 10)}, record());
  net::HttpClient::shared().endSession();
  // No answer will come to wait for, so the count of uploads being encoded tells when the work is
  // over.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return ApiSessionManager::uploadsBeingEncoded() == 0; },
                                       testing_support::hangGuard()));
  // The encoding is done by now; this leaves time for a request or an answer that should not come.
  RunLoop::main().runFor(base::seconds(0.05));
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(server.requestCount(), 0u);

  // The count of 1 below is this upload alone, which confirms that the earlier picture was not
  // sent late.
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture(8, 8, 1)}, record());
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(UploadTest, NoArrayCallsBackOnceWithNothingAndSendsNothing) {
  ApiSessionManager::UpLoadImage(std::nullopt, record());
  ApiSessionManager::UpLoadMedicalImage(std::nullopt, record());
  ASSERT_EQ(answers.size(), 2u) << "at once, before any request could run";
  EXPECT_TRUE(answers[0].is_null());
  EXPECT_TRUE(answers[1].is_null());
  // The immediate calls have been counted; this looks for a second round of them, or a request,
  // arriving later.
  RunLoop::main().runFor(base::seconds(0.05));
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UploadTest, FailuresAndRepliesThatAreNoJsonCallBackOnceWithNothing) {
  signIn();
  struct Case {
    const char* what;
    FakeReply reply;
  } cases[] = {
      {"a server error", FakeReply::json({{"code", 0}}, 500)},
      {"a page that is no JSON", FakeReply::text("<html>busy</html>", "text/html")},
  };
  for (const auto& c : cases) {
    // Without this, the wait of the second row would end on the answer of the first and check the
    // wrong one.
    answers.clear();
    server.on("club/doctorApp.interface.php", c.reply);
    ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture(8, 8, 1)}, record());
    ASSERT_TRUE(waitForAnswer()) << c.what;
    RunLoop::main().runPending();
    ASSERT_EQ(answers.size(), 1u) << c.what;
    EXPECT_TRUE(answers[0].is_null()) << c.what;
  }

  answers.clear();
  // The refusal comes before the call returns, so no wait is needed, and the picture that is
  // present is not sent either.
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture(8, 8, 1), nullptr}, record());
  ASSERT_EQ(answers.size(), 1u) << "a missing picture refuses the upload";
  EXPECT_TRUE(answers[0].is_null());
  // The two requests are those of the table above; the refused upload added none.
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(UploadTest, TheDemoServerAnswersEveryUpload) {
  signIn();
  auto demo = net::DemoServer::create();
  ASSERT_TRUE(demo->start());
  // Replaces the addresses the fixture had set, so it must come before the first upload. The
  // picture host is again the root and not the base address.
  sandbox.setSettings({{"APIBaseURL", demo->baseURL()},
                       {"ClubHostURL", demo->baseURL() + "club/"},
                       {"PictureHostURL", demo->rootURL()}});
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture(8, 8, 1)}, record());
  ApiSessionManager::UpLoadMedicalImage(ApiSessionManager::Images{picture(8, 8, 1)}, record());
  ApiSessionManager::UpLoadOneImage(picture(8, 8, 1), record());
  // The three uploads run side by side and may answer in any order, so the checks below treat all
  // answers alike.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers.size() == 3; }, testing_support::hangGuard()));
  for (const auto& answer : answers) {
    EXPECT_EQ(ApiReply::code(answer), 0) << answer.dump();
    ASSERT_TRUE(answer["data"].is_array()) << answer.dump();
  }
  for (const auto& answer : answers) {
    // The club host's answers list objects with a url, the picture host's may list plain names;
    // both forms are accepted as long as the text is not empty.
    const auto& first = answer["data"][0];
    EXPECT_FALSE((first.is_object() ? first["url"] : first).get<std::string>().empty());
  }
}

TEST_F(ApiClientTest, TheOperationClientsPlainRequestsHandOverTheReplyOrTheErrorAlone) {
  server.on("zixun/index.interface.php", FakeReply::json(base::parseJson(R"({"code":0,"list":null})")));
  server.on("expert.php", FakeReply::json({{"code", 0}}));
  std::vector<Value> replies;
  std::optional<net::Error> error;
  ApiOperationManager::getWithUrl("zixun/index.interface.php", {{"c", "article"}, {"a", "list"}},
                                  [&](const Value& reply) { replies.push_back(reply); }, {});
  // Waiting here keeps the two requests in a known order, on which the indexes into replies and
  // requests below rely.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return replies.size() == 1; }, testing_support::hangGuard()));
  auto logo = picture(4, 4, 9);
  // A full address is used as it stands: the request arrives at /expert.php without the /app/1.1/
  // that the relative path above was given.
  ApiOperationManager::postWithUrl(server.url("expert.php"), {{"uid", kPid}}, logo,
                                   [&](const Value& reply) { replies.push_back(reply); }, {});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return replies.size() == 2; }, testing_support::hangGuard()));
  EXPECT_TRUE(replies[0]["list"].is_null()) << "nulls are kept";

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/app/1.1/zixun/index.interface.php?c=article&a=list");
  EXPECT_EQ(requests[1].path, "/expert.php");
  EXPECT_EQ(requests[1].form, (net::form::Pairs{{"uid", kPid}}));
  ASSERT_EQ(requests[1].parts.size(), 1u);
  EXPECT_EQ(requests[1].parts[0].name, "pic");
  EXPECT_EQ(requests[1].parts[0].fileName, "faker");
  EXPECT_EQ(requests[1].parts[0].contentType, "image/png");
  EXPECT_EQ(requests[1].parts[0].bytes, logo->pngData());

  // From here on no server answers, so the error callback must run; the success callback is left
  // empty.
  server.stop();
  ApiOperationManager::postWithUrl("zixun/index.interface.php", {{"c", "article"}}, {},
                                   [&](const net::Error& e) { error = e; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return error.has_value(); }, testing_support::hangGuard()));
}

TEST_F(ApiClientTest, ARequestTheServerRefusesForItsLengthIsARefusalThatSaysSoEveryOtherFailureFails) {
  struct Case {
    const char* name;
    int status;  // 0: no server answers
    ApiAnswerKind kind;
    std::string text;
  };
  // The row with status 0 has to stay last: it stops the server, and nothing starts it again for a
  // row after it.
  const Case cases[] = {
      {"body too large", 413, ApiAnswerKind::Refused, "内容过长，请删减后再试"},
      {"address too long", 414, ApiAnswerKind::Refused, "内容过长，请删减后再试"},
      {"missing", 404, ApiAnswerKind::Failed, ""},
      {"server fault", 500, ApiAnswerKind::Failed, ""},
      {"bad gateway", 502, ApiAnswerKind::Failed, ""},
      {"no server", 0, ApiAnswerKind::Failed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.status == 0)
      server.stop();
    else
      server.on("club/doctorApp.interface.php", FakeReply::text("<html>no</html>", "text/html", c.status));
    // Empty until one of the two handlers below has called done, which is what the wait looks for.
    std::optional<ApiAnswer<std::string>> answer;
    ApiDone<std::string> done = [&](const ApiAnswer<std::string>& a) { answer = a; };
    ApiSessionManager::manager()->GET(
        "club/doctorApp.interface.php", {{"command", "replySave"}},
        ApiReply::answering<std::string>(done, [](const Value&) { return ApiAnswer<std::string>::accepted("done"); }),
        ApiReply::failing(done));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, testing_support::hangGuard()));
    EXPECT_EQ(answer->kind(), c.kind);
    EXPECT_EQ(answer->text(), c.text);
    EXPECT_EQ(answer->isTooLong(), c.kind == ApiAnswerKind::Refused);
    EXPECT_FALSE(answer->isBadReply());
    // Handed on as another kind of answer, it stays what it was.
    EXPECT_EQ(answer->as<int>().isTooLong(), answer->isTooLong());
    EXPECT_EQ(answer->as<int>().text(), c.text);
    // A screen with words of its own tells the length; its words stand for everything else.
    EXPECT_EQ(answer->textOr("发送失败", "网络原因发送失败"),
              c.kind == ApiAnswerKind::Refused ? c.text : std::string("网络原因发送失败"));
  }
  // A refusal for another reason than length is replaced as well, this time by the first words, so
  // the server's own text does not reach such a screen.
  EXPECT_EQ(ApiAnswer<int>::refused("参数错误").textOr("发送失败", "网络原因发送失败"), "发送失败");
}

}  // namespace
