#include "net/LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace {

// A raw client, so the test decides when each byte leaves.
struct RawConnection {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  explicit RawConnection(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { ::close(fd); }
  bool connected = false;

  void send(const std::string& bytes) const { ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  std::string readAll() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
};

struct LoopbackServerTest : ::testing::Test {
  std::mutex seenMutex;
  std::string seenTarget, seenUrl;
  net::LoopbackServer server{2};
  LoopbackServerTest() {
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.server().Get("/scan", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seenMutex);
      seenTarget = req.target;
      seenUrl = req.get_param_value("url");
      res.set_content("ok", "text/plain");
    });
    EXPECT_TRUE(server.start());
  }
};

// A client on a busy machine may connect and send its request a while later; the server
// must wait for it rather than close the fresh connection unanswered (which the client
// can only report as an empty reply, a failed request).
TEST_F(LoopbackServerTest, ARequestSentAWhileAfterConnectingIsAnswered) {
  RawConnection client(server.port());
  ASSERT_TRUE(client.connected);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  client.send("GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const std::string reply = client.readAll();
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
  EXPECT_TRUE(reply.ends_with("hi"));
}

// Each connection carries one exchange and is closed with it: no idle connection holds a
// server thread, and no client reuses one the server is about to close.
TEST_F(LoopbackServerTest, EveryReplyClosesItsConnection) {
  RawConnection client(server.port());
  ASSERT_TRUE(client.connected);
  client.send("GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const std::string reply = client.readAll();  // returns only once the server has closed
  EXPECT_NE(reply.find("Connection: close"), std::string::npos) << reply;
}

// "?" is allowed in a query, so a value may hold one (a scanned address); the server
// answers such a request as any other and its handlers see the target as it was sent.
TEST_F(LoopbackServerTest, AQueryWhoseValueHoldsAQuestionMarkIsAnswered) {
  RawConnection client(server.port());
  ASSERT_TRUE(client.connected);
  client.send("GET /scan?url=http://h/doctor?did%3D7?x&y=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const std::string reply = client.readAll();
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
  std::lock_guard lock(seenMutex);
  EXPECT_EQ(seenTarget, "/scan?url=http://h/doctor?did%3D7?x&y=1");
  EXPECT_EQ(seenUrl, "http://h/doctor?did=7?x");
}

// httplib alone refuses a request line over 8 KiB; the server takes one up to the longest,
// its handlers seeing the target and the query's parameters as sent, and answers a longer
// one with 414 (the client, still sending, reads the answer).
TEST_F(LoopbackServerTest, ARequestLineUpToTheLongestIsAnsweredAndALongerOneRefusedWith414) {
  const std::string frame = "GET /scan?url= HTTP/1.1";
  const struct {
    std::size_t lineLength;
    const char* status;
  } cases[] = {
      {8 * 1024 + 1, "HTTP/1.1 200"},
      {net::LoopbackServer::kLongestRequestLine, "HTTP/1.1 200"},
      {net::LoopbackServer::kLongestRequestLine + 1, "HTTP/1.1 414"},
      {4 * net::LoopbackServer::kLongestRequestLine, "HTTP/1.1 414"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lineLength);
    const std::string url(c.lineLength - frame.size(), 'a');
    const std::string target = "/scan?url=" + url;
    RawConnection client(server.port());
    ASSERT_TRUE(client.connected);
    client.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string reply = client.readAll();
    EXPECT_TRUE(reply.starts_with(c.status)) << reply.substr(0, 40);
    if (std::string_view(c.status).ends_with("200")) {
      std::lock_guard lock(seenMutex);
      EXPECT_EQ(seenTarget, target);
      EXPECT_EQ(seenUrl, url);
    }
  }
}

// An idle connection would hold its thread for the whole wait for a request; the stop cuts
// the wait short. The wait is far longer than the suite's own time limit, so a stop that
// waited it out never returns and the suite stops the test.
TEST_F(LoopbackServerTest, StopsPromptlyWhileAConnectionStandsIdle) {
  constexpr int kIdleWait = 24 * 60 * 60;
  net::LoopbackServer patient{1};
  patient.server().set_keep_alive_timeout(kIdleWait);
  ASSERT_TRUE(patient.start());
  RawConnection client(patient.port());
  ASSERT_TRUE(client.connected);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  patient.stop();
  EXPECT_EQ(client.readAll(), "") << "the idle connection is closed by the stop, unanswered";
}

// A server asked for a port takes it when it is free (the port of its earlier run), and a
// free one when another server holds it.
TEST_F(LoopbackServerTest, TakesTheAskedPortWhenFreeAndAnotherWhenTaken) {
  const int held = server.port();
  net::LoopbackServer again{1};
  ASSERT_TRUE(again.start(held));
  EXPECT_NE(again.port(), held) << "the port is taken";
  EXPECT_GT(again.port(), 0);
  const int freed = again.port();
  again.stop();
  net::LoopbackServer later{1};
  later.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
  ASSERT_TRUE(later.start(freed));
  EXPECT_EQ(later.port(), freed);
  RawConnection client(later.port());
  ASSERT_TRUE(client.connected);
  client.send("GET /hello HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(client.readAll().ends_with("hi"));
}

// A handler's wait is bounded whatever it is asked: seconds beyond what the clock's
// nanoseconds hold (1e12) once overflowed them and did not wait at all; they wait until the
// stop. A negative or NaN wait is none.
TEST(LoopbackServerPause, AnyLengthWaitsWithinItsBoundOrNotAtAll) {
  struct Case {
    const char* what;
    double seconds;
    bool waits;
  } cases[] = {
      {"1e12 seconds", 1e12, true},
      {"1e300 seconds", 1e300, true},
      {"infinity", std::numeric_limits<double>::infinity(), true},
      {"a day and more", net::LoopbackServer::kLongestPause + 1, true},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
      {"minus five", -5, false},
      {"minus infinity", -std::numeric_limits<double>::infinity(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    net::LoopbackServer server{1};
    ASSERT_TRUE(server.start());
    std::atomic<bool> returned = false;
    bool waitedOut = false;
    std::thread handler([&] {
      waitedOut = server.pause(c.seconds);
      returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(returned.load(), !c.waits);
    server.stop();
    handler.join();
    EXPECT_EQ(waitedOut, !c.waits) << "a wait that the stop ended answers false";
  }
}

}  // namespace
