#pragma once
// A real HTTP server on 127.0.0.1 (a free port) standing in for the API server in
// tests: scripted replies by route, and a record of every request it received. Each
// request it records wakes the main run loop, so runUntil() can wait for requests.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"
#include "net/ApiRoute.h"
#include "net/FormEncoding.h"
#include "net/Request.h"

namespace testing_support {

// Holds back the replies that name it until it opens (or their server stops): an answer that
// comes exactly when a test lets it, after whatever the test wants to have happened first.
class ReplyGate {
 public:
  void open() { open_ = true; }
  bool isOpen() const { return open_; }

 private:
  std::atomic<bool> open_{false};
};

struct FakeReply {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  // Served instead of `body`, honouring "Range: bytes=N-" (206, or 416 from the end on) unless
  // an "If-Range" names neither the ETag nor the Last-Modified among `headers`: then the whole
  // body comes with 200, as from a server whose file changed.
  std::filesystem::path file;
  net::Headers headers;
  // Seconds the server holds the connection before it answers.
  double delay = 0;
  // When set, the server holds the connection until the gate opens, then answers.
  std::shared_ptr<ReplyGate> gate;
  // Closes the connection after this many bytes of a body (or, of a range, once the range has
  // reached this byte of the body) announced in full.
  std::optional<std::size_t> dropAfter;
  // Sends the body a byte at a time, this many seconds apart.
  double dripInterval = 0;
  // With dripInterval, sends nothing more once this many bytes of the body went out, the
  // connection kept open until the server stops: a transfer that stalls.
  std::optional<std::size_t> stallAfter;
  // Answers a ranged request with the whole body and status 200.
  bool ignoreRange = false;
  // Answers a ranged request with the range whatever its "If-Range" names, as a lenient server
  // does (one that compares weak tags, or none at all).
  bool ignoreIfRange = false;
  // Sends the body chunked (so with no length of its own; a "Content-Length" among `headers`
  // still goes out), and with `endless` over and over until the client hangs up.
  bool chunked = false;
  bool endless = false;

  static FakeReply json(const base::Value& value, int status = 200);
  static FakeReply text(std::string body, std::string contentType = "text/html", int status = 200);
  // `value` as JSON with every text `marker` in it written as `literal`, as it stands: for
  // what no value holds, a number beyond a double (1e309) say.
  static FakeReply json(const base::Value& value, const std::string& marker, const std::string& literal);
  static FakeReply fromFile(std::filesystem::path file, std::string contentType = "application/pdf");
  // `body` gzip-encoded ("Content-Encoding: gzip"), whatever encodings the request accepts.
  static FakeReply gzipped(std::string_view body, std::string contentType = "application/pdf");
  // This reply with one more header.
  FakeReply with(std::string name, std::string value) const;
  // This reply, answering ranges as a lenient server does (ignoreIfRange).
  FakeReply lenient() const;
  // This reply, held back until `gate` opens.
  FakeReply heldBy(std::shared_ptr<ReplyGate> gate) const;
};

// Answers no download of `document` may take, each named: more than it announced, a 206 whose
// range does not continue the file, a web page, 2 GB announced, a 500, a reset, a redirect to
// a host that does not answer, an empty answer and the document gzip-encoded (no whole PDF).
std::vector<std::pair<std::string, FakeReply>> failingDownloads(const std::string& document);

struct RecordedPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string bytes;
};

struct RecordedRequest {
  std::string method;
  std::string path;  // as received: "/app/1.1/club/doctorApp.interface.php"
  std::string target;  // the path with its query, bytes as sent
  net::ApiRoute route;
  net::form::Pairs query;
  // A form body's pairs, or the plain fields of a multipart body, in order.
  net::form::Pairs form;
  // The file parts of a multipart body, in order.
  std::vector<RecordedPart> parts;
  net::Headers headers;
  // The raw body of anything but a multipart request.
  std::string body;

  // The first value of a parameter from the query, then the form; "" when absent.
  std::string param(const std::string& name) const;
  // A header's value (case-insensitive), "" when absent.
  std::string header(const std::string& name) const;
};

class FakeApiServer {
 public:
  // Starts listening at once.
  FakeApiServer();
  ~FakeApiServer();
  FakeApiServer(const FakeApiServer&) = delete;
  FakeApiServer& operator=(const FakeApiServer&) = delete;

  // Stops answering (a held or dripping reply is cut short); later requests cannot connect.
  void stop();
  int port() const;
  // "http://127.0.0.1:PORT/app/1.1/", the stand-in for the API base address.
  std::string baseURL() const;
  // The address of a path on this server: url("upload.php") is "http://127.0.0.1:PORT/upload.php".
  std::string url(const std::string& path) const;

  // Answers requests to `route` with `reply`. A route is a key as net::ApiRoute writes it
  // ("club/doctorApp.interface.php?command=login"); a path alone answers every selector
  // that has no route of its own. Requests to no route get 404.
  void on(const std::string& route, FakeReply reply);
  // Answers each request to `route` with what `reply` makes of it, as a service with a state of
  // its own answers (a password changed, a phone bound), over what on() gave the route. It runs
  // on the server's thread, one request at a time.
  using Responder = std::function<FakeReply(const RecordedRequest& request)>;
  void answer(const std::string& route, Responder reply);

  std::vector<RecordedRequest> requests() const;
  // The requests whose route matches `route` as on() would match it.
  std::vector<RecordedRequest> requestsTo(const std::string& route) const;
  std::size_t requestCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing_support
