#include "net/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <vector>

#include "net/FormEncoding.h"

namespace net {

namespace {

// Waits up to `milliseconds` for `events` on `socket`; true when they came.
bool waitFor(int socket, short events, int milliseconds) {
  pollfd one{socket, events, 0};
  int ready;
  do {
    ready = ::poll(&one, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

int millisecondsOf(time_t seconds, time_t microseconds) {
  return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

// The connection's bytes for httplib, the first of them already read (and perhaps rewritten).
class PrefixedStream : public httplib::Stream {
 public:
  PrefixedStream(int socket, std::string prefix, int readTimeout, int writeTimeout)
      : socket_(socket), prefix_(std::move(prefix)), readTimeout_(readTimeout), writeTimeout_(writeTimeout) {}

  bool is_readable() const override { return offset_ < prefix_.size() || waitFor(socket_, POLLIN, readTimeout_); }
  bool is_writable() const override { return waitFor(socket_, POLLOUT, writeTimeout_); }

  ssize_t read(char* ptr, size_t size) override {
    if (offset_ < prefix_.size()) {
      const size_t count = std::min(size, prefix_.size() - offset_);
      std::copy_n(prefix_.data() + offset_, count, ptr);
      offset_ += count;
      return static_cast<ssize_t>(count);
    }
    if (!waitFor(socket_, POLLIN, readTimeout_)) return -1;
    ssize_t count;
    do {
      count = ::recv(socket_, ptr, size, 0);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t count;
    do {
      count = ::send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(::getpeername, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(::getsockname, ip, port); }
  socket_t socket() const override { return socket_; }

 private:
  template <typename Lookup>
  void addressOf(Lookup lookup, std::string& ip, int& port) const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (lookup(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_family != AF_INET) return;
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(address.sin_port);
  }

  int socket_;
  std::string prefix_;
  size_t offset_ = 0;
  int readTimeout_;
  int writeTimeout_;
};

// Answers a request whose line is longer than LoopbackServer::kLongestRequestLine with 414.
// The client may still be sending its head: what it sends is read and dropped (up to
// kLongestDrop bytes, each wait at most `readTimeout`), so that closing the connection does
// not reset it before the client has read the answer.
void refuseLongLine(int socket, int readTimeout) {
  static constexpr std::string_view kAnswer =
      "HTTP/1.1 414 URI Too Long\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
  static constexpr std::size_t kLongestDrop = 16 * LoopbackServer::kLongestRequestLine;
  if (::send(socket, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL) < 0) return;
  ::shutdown(socket, SHUT_WR);
  char buffer[16384];
  for (std::size_t dropped = 0; dropped < kLongestDrop && waitFor(socket, POLLIN, readTimeout);) {
    const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    dropped += static_cast<std::size_t>(count);
  }
}

// The server handles each connection itself and reads the request line first: httplib
// refuses a line longer than 8 KiB (its limit is built into the system's library, so no
// define of ours reaches it), and (before 0.14.2) a query holding a second "?", which is
// valid and which clients send ("url=http://host/doctor?did=7"). So httplib gets the line
// without its query, and the handlers get the target as it was sent and the query's pairs
// as the parameters; a line longer than kLongestRequestLine is answered with 414.
class Server : public httplib::Server {
 private:
  bool process_and_close_socket(socket_t socket) override {
    handle(socket);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return true;
  }

  void handle(int socket) {
    // The request's first bytes get the keep-alive time, in slices, so a stop is not held up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(keep_alive_timeout_sec_);
    while (!waitFor(socket, POLLIN, 10)) {
      if (svr_sock_ == INVALID_SOCKET || std::chrono::steady_clock::now() >= deadline) return;
    }
    const int readTimeout = millisecondsOf(read_timeout_sec_, read_timeout_usec_);
    std::string head;
    std::vector<char> buffer(16384);
    std::size_t lineEnd;
    while ((lineEnd = head.find("\r\n")) == std::string::npos) {
      // A line of the longest length may stand here with its "\r" but not yet its "\n".
      if (head.size() > LoopbackServer::kLongestRequestLine + 1) return refuseLongLine(socket, readTimeout);
      if (!waitFor(socket, POLLIN, readTimeout)) break;
      const ssize_t count = ::recv(socket, buffer.data(), buffer.size(), 0);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      head.append(buffer.data(), static_cast<std::size_t>(count));
    }
    if (lineEnd != std::string::npos && lineEnd > LoopbackServer::kLongestRequestLine)
      return refuseLongLine(socket, readTimeout);
    std::string target;
    if (lineEnd != std::string::npos) {
      const std::string_view line(head.data(), lineEnd);
      const auto first = line.find(' ');
      const auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
      const auto mark = second == std::string_view::npos ? second : line.substr(0, second).find('?', first);
      if (mark != std::string_view::npos) {
        target = std::string(line.substr(first + 1, second - first - 1));
        head.erase(mark, second - mark);
      }
    }
    PrefixedStream stream(socket, std::move(head), readTimeout,
                          millisecondsOf(write_timeout_sec_, write_timeout_usec_));
    bool closed = false;
    process_request(stream, true, closed, [&target](httplib::Request& request) {
      if (target.empty()) return;
      request.target = target;
      request.params.clear();
      for (auto& [name, value] : form::decode(std::string_view(target).substr(target.find('?') + 1)))
        request.params.emplace(std::move(name), std::move(value));
    });
  }
};

}  // namespace

LoopbackServer::LoopbackServer(std::size_t threads) : server_(std::make_unique<Server>()) {
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(std::max<std::size_t>(1, threads)); };
  // One exchange per connection. The wait for a request's bytes is the keep-alive time-out,
  // which httplib applies to a fresh connection too: at 0 it waits 10 ms, and a client on
  // a busy machine that sends later finds its connection closed unanswered. A second
  // exchange would let a connection stand idle, holding its thread (stop() waits for every
  // thread), and a client could reuse it just as the server closes it; so the reply closes it.
  server_->set_keep_alive_timeout(1);
  server_->set_keep_alive_max_count(1);
  // httplib writes headers and body apart; Nagle would hold the body for the peer's ACK.
  server_->set_tcp_nodelay(true);
  server_->set_socket_options([this](int socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    socket_ = socket;
  });
}

LoopbackServer::~LoopbackServer() { stop(); }

bool LoopbackServer::start(int port) {
  std::lock_guard lock(mutex_);
  if (running_ || stopping_) return running_;
  constexpr const char* kHost = "127.0.0.1";
  port_ = port > 0 && server_->bind_to_port(kHost, port) ? port : server_->bind_to_any_port(kHost);
  if (port_ <= 0) return false;
  // httplib listens with a backlog of 5: a burst of connections beyond it would wait
  // a second for the SYN to be sent again.
  ::listen(socket_, SOMAXCONN);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that came before the accept loop began would be lost.
  while (!server_->is_running()) std::this_thread::yield();
  running_ = true;
  return true;
}

void LoopbackServer::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || !running_) return;
    stopping_ = true;
  }
  stopped_.notify_all();
  server_->stop();
  thread_.join();
  std::lock_guard lock(mutex_);
  running_ = false;
}

bool LoopbackServer::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_ && !stopping_;
}

std::string LoopbackServer::rootURL() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

bool LoopbackServer::pause(double seconds) {
  // !(seconds > 0) also takes NaN.
  const double bounded = !(seconds > 0) ? 0 : std::min(seconds, kLongestPause);
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::duration<double>(bounded), [this] { return stopping_; });
}

}  // namespace net
