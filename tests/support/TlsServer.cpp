/*
 * Runs an HTTP server on background threads that answers TLS and clear requests on one port, and
 * gives its certificate to the process's shared HTTP client. Construction makes the key and
 * certificate, binds the port and starts listening before the client receives the PEM text;
 * destruction runs the other way. Each connection is peeked at, wrapped in a stream with or
 * without an SSL object, and handed to httplib, which calls the handler that records the request
 * and looks up its reply. Routes and records are shared with the test's thread, so both are
 * reached under one mutex.
 */
#include "support/TlsServer.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "net/HttpClient.h"

namespace testing_support {

namespace {

// True also when poll reports an error or hang-up, so the read or write that follows is the one to
// meet it. An interrupted poll starts again with the full timeout.
bool waitFor(int socket, short events, int milliseconds) {
  pollfd one{socket, events, 0};
  int ready;
  do {
    ready = ::poll(&one, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

constexpr int kWaitMilliseconds = 5000;

// A key and a certificate for 127.0.0.1 that signs itself, so that it is its own authority.
struct Identity {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  std::string pem;

  Identity() {
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("test TLS server: cannot make a key");
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extensions added below.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago to a day ahead, so a small clock difference does not reject it.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here. The "hash" key identifier is computed from
    // its public key, so the key has to be set before this.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                              std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                              std::pair{NID_subject_key_identifier, "hash"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(certificate, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // The signature covers all the fields and extensions above, so nothing may be changed after
    // it. The result is the signature's length, zero on failure.
    if (!X509_sign(certificate, key, EVP_sha256())) throw std::runtime_error("test TLS server: cannot sign");
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, certificate);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, hence the copy into pem before the BIO is
    // freed.
    const long length = BIO_get_mem_data(out, &data);
    pem.assign(data, static_cast<std::size_t>(length));
    BIO_free(out);
  }
  ~Identity() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

class SocketStream : public httplib::Stream {
 public:
  SocketStream(int socket, SSL* ssl) : socket_(socket), ssl_(ssl) {}

  bool is_readable() const override {
    // Bytes that OpenSSL has already decrypted no longer show on the socket, so poll alone could
    // wait the full time with data at hand.
    return (ssl_ && SSL_pending(ssl_) > 0) || waitFor(socket_, POLLIN, kWaitMilliseconds);
  }
  bool is_writable() const override { return waitFor(socket_, POLLOUT, kWaitMilliseconds); }

  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable()) return -1;
    if (ssl_) {
      const int count = SSL_read(ssl_, ptr, static_cast<int>(size));
      // The peer's close_notify reads as end of stream (0); other failures give -1.
      return count > 0 ? count : (SSL_get_error(ssl_, count) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    ssize_t count;
    do {
      count = ::recv(socket_, ptr, size, 0);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    if (ssl_) {
      const int count = SSL_write(ssl_, ptr, static_cast<int>(size));
      return count > 0 ? count : -1;
    }
    ssize_t count;
    do {
      // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
      // would end the test binary.
      count = ::send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 0;
  }
  socket_t socket() const override { return socket_; }

 private:
  int socket_;
  SSL* ssl_;
};

// Takes each connection itself: one whose first byte opens a TLS handshake is served over
// TLS, any other in clear.
class DualServer : public httplib::Server {
 public:
  explicit DualServer(SSL_CTX* context) : context_(context) {}

 private:
  bool process_and_close_socket(socket_t socket) override {
    serve(socket);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return true;
  }

  void serve(int socket) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    // Waits in 10 ms slices rather than once for 5000 ms, so that a silent connection does not
    // hold up stopping the server.
    while (!waitFor(socket, POLLIN, 10)) {
      if (svr_sock_ == INVALID_SOCKET || std::chrono::steady_clock::now() >= deadline) return;
    }
    unsigned char first = 0;
    // Peeking leaves the byte in the socket, where SSL_accept or the HTTP parser still needs it as
    // the start of its input.
    if (::recv(socket, &first, 1, MSG_PEEK) != 1) return;
    SSL* ssl = nullptr;
    // 22: a TLS record of the handshake.
    if (first == 22) {
      ssl = SSL_new(context_);
      SSL_set_fd(ssl, socket);
      // A client that refuses the certificate ends here, so its request is never recorded.
      if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        return;
      }
    }
    SocketStream stream(socket, ssl);
    bool closed = false;
    // Passing true closes the connection after this one request. The callback stores the SSL
    // pointer in the request, and handle() tells TLS from clear by it.
    process_request(stream, true, closed, [ssl](httplib::Request& request) { request.ssl = ssl; });
    if (ssl) {
      // Sends close_notify while the socket is still open; the caller closes the descriptor, which
      // SSL_free leaves alone.
      SSL_shutdown(ssl);
      SSL_free(ssl);
    }
  }

  // Borrowed from Impl, which frees it after the server's thread has ended.
  SSL_CTX* context_;
};

}  // namespace

struct TlsServer::Impl {
  Identity identity;
  SSL_CTX* context = nullptr;
  std::unique_ptr<DualServer> server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, FakeReply> routes;
  std::vector<ReceivedRequest> requests;

  Impl() {
    context = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the certificate and key, so Identity can free its
    // own independently.
    if (!context || SSL_CTX_use_certificate(context, identity.certificate) != 1 ||
        SSL_CTX_use_PrivateKey(context, identity.key) != 1)
      throw std::runtime_error("test TLS server: cannot set up TLS");
    server = std::make_unique<DualServer>(context);
    server->set_keep_alive_max_count(1);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    server->Get(R"(/.*)", handler);
    server->Post(R"(/.*)", handler);
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("test TLS server: no port");
    // The port is already bound, so it is known before the thread starts. The loop below holds the
    // constructor until the server runs.
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running()) std::this_thread::yield();
  }

  ~Impl() {
    // Stopping makes listen_after_bind return, which lets the join finish; the context goes last
    // because connections use it.
    server->stop();
    thread.join();
    SSL_CTX_free(context);
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    // Recorded before the lookup, so requests answered with 404 are in the record too.
    requests.push_back({request.ssl != nullptr, request.method, request.path, request.target, request.body});
    // Drops the leading "/" to match the keys of on(): "/a/b" looks up "a/b".
    const auto route = routes.find(request.path.substr(1));
    if (route == routes.end()) {
      response.status = 404;
      return;
    }
    const FakeReply& reply = route->second;
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  }
};

TlsServer::TlsServer() : impl_(std::make_unique<Impl>()) {
  net::HttpClient::shared().setAuthorities(impl_->identity.pem);
}

TlsServer::~TlsServer() {
  // The client lets go of the certificate first, while the server is still up.
  net::HttpClient::shared().setAuthorities({});
  impl_.reset();
}

int TlsServer::port() const { return impl_->port; }

std::string TlsServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(impl_->port) + "/" + path;
}

std::string TlsServer::plainUrl(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/" + path;
}

void TlsServer::on(const std::string& path, FakeReply reply) {
  std::lock_guard lock(impl_->mutex);
  // A second call for the same path replaces the earlier reply.
  impl_->routes[path] = std::move(reply);
}

std::vector<ReceivedRequest> TlsServer::requests() const {
  // Returns a copy made under the lock, so the caller can go through it while requests still
  // arrive.
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<ReceivedRequest> TlsServer::plainRequests() const {
  std::vector<ReceivedRequest> plain;
  for (auto& request : requests())
    if (!request.overTls) plain.push_back(request);
  return plain;
}

}  // namespace testing_support
