#include "net/LoopbackServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace net {

LoopbackServer::LoopbackServer(std::size_t threads) : server_(std::make_unique<httplib::Server>()) {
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

bool LoopbackServer::start() {
  std::lock_guard lock(mutex_);
  if (running_ || stopping_) return running_;
  port_ = server_->bind_to_any_port("127.0.0.1");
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
  std::unique_lock lock(mutex_);
  return !stopped_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
}

}  // namespace net
