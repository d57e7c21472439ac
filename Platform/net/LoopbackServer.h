#pragma once
// An HTTP server (cpp-httplib) on a free port of 127.0.0.1, run on threads of its own:
// the base of the demo API server and of the tests' fake server. Routes are added to
// server() before start(); stop() returns promptly even while a reply is held back,
// as long as the handler waits through pause(). A "?" inside a query value is taken as
// sent (httplib alone refuses it), and so is a request line of up to kLongestRequestLine
// bytes (httplib alone refuses one over 8 KiB).

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace net {

class LoopbackServer {
 public:
  // A held reply keeps a thread, so a server whose replies wait (the tests' fake) needs
  // many; one that answers at once needs few.
  static constexpr std::size_t kManyThreads = 32;
  explicit LoopbackServer(std::size_t threads = kManyThreads);

  // The longest request line taken; a longer one is answered with 414. Most forms of the
  // application check no length, so a text is as long as a doctor types or pastes: the line
  // holds one of 20,000 Chinese characters (ten times the longest a form checks, a real-name
  // post's 2,000), each 9 bytes in a query (three UTF-8 bytes escaped as "%XX"), beside the
  // request's other parameters.
  static constexpr std::size_t kLongestRequestLine = 256 * 1024;
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return *server_; }

  // Listens on loopback: on `port` when one is given and free, else on a free port; false
  // when no socket could be had.
  bool start(int port = 0);
  void stop();
  bool isRunning() const;
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/"
  std::string rootURL() const;

  // Waits `seconds` unless the server stops first; false when it stopped. A wait is at
  // most kLongestPause (the clock's nanoseconds hold no more than 292 years, so 1e12
  // seconds would overflow them); a negative or NaN one is no wait.
  static constexpr double kLongestPause = 24 * 60 * 60;
  bool pause(double seconds);

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  int socket_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool running_ = false;
  bool stopping_ = false;
};

}  // namespace net
