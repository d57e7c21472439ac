#pragma once
// An HTTPS server on 127.0.0.1 (a free port) with a certificate of its own, made at start
// for 127.0.0.1 and signed by itself, which the process's HTTP client trusts while the server
// runs. The same port answers plain HTTP too, so a request sent on there in clear is seen
// rather than lost in a failed handshake. Scripted replies by path; a record of every request
// and of whether it came over TLS.

#include <memory>
#include <string>
#include <vector>

#include "support/FakeApiServer.h"

namespace testing_support {

struct ReceivedRequest {
  bool overTls = false;
  std::string method;
  std::string path;
  std::string target;
  std::string body;
};

class TlsServer {
 public:
  TlsServer();
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  int port() const;
  // "https://127.0.0.1:PORT/path"
  std::string url(const std::string& path) const;
  // The same port and path over plain HTTP: "http://127.0.0.1:PORT/path".
  std::string plainUrl(const std::string& path) const;

  // Answers requests to `path` (without a query, no leading "/"), over TLS or not, with the
  // reply's status, content type, headers and body; other paths get 404.
  void on(const std::string& path, FakeReply reply);

  std::vector<ReceivedRequest> requests() const;
  // The requests that came in clear.
  std::vector<ReceivedRequest> plainRequests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
