/*
 * Answers HTTP on the loopback with replies a test has set or computes, and keeps a record of each
 * request it handles. GET and POST meet in Impl::handle, which records the request under its
 * route, copies the reply and the responder out under one mutex, and hands the final reply to
 * serve. There the waits come first, then the body is read, and one way of sending it is chosen:
 * chunked, ranged, dripped, cut short or whole. Tests and request handlers share the two route
 * maps and the record, so both sides touch them only under that mutex.
 */
#include "support/FakeApiServer.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

#include "base/Files.h"
#include "base/RunLoop.h"
#include "net/LoopbackServer.h"
#include "support/Checksums.h"

namespace testing_support {

FakeReply FakeReply::json(const base::Value& value, int status) {
  FakeReply reply;
  reply.status = status;
  reply.body = value.dump();
  return reply;
}

// The marker is sought as it is dumped, quotes included, so the literal lands bare: with marker
// "N" and literal 1e999, {"a":"N"} becomes {"a":1e999}. The search goes on behind the inserted
// text, so a literal that contains the written marker cannot loop for ever.
FakeReply FakeReply::json(const base::Value& value, const std::string& marker, const std::string& literal) {
  FakeReply reply = json(value);
  const std::string written = base::Value(marker).dump();
  for (auto at = reply.body.find(written); at != std::string::npos; at = reply.body.find(written, at + literal.size()))
    reply.body.replace(at, written.size(), literal);
  return reply;
}

FakeReply FakeReply::text(std::string body, std::string contentType, int status) {
  FakeReply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.contentType = std::move(contentType);
  return reply;
}

// Only the path is kept; serve reads the file anew for each request, so a change to it shows in
// the next answer.
FakeReply FakeReply::fromFile(std::filesystem::path file, std::string contentType) {
  FakeReply reply;
  reply.file = std::move(file);
  reply.contentType = std::move(contentType);
  return reply;
}

namespace {

// Lowest byte first: 0x1234 in 2 bytes goes out as 34 12.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// Works on a copy, so one base reply can be varied many times; the header is added, not put in
// place of one with the same name.
FakeReply FakeReply::with(std::string name, std::string value) const {
  FakeReply reply = *this;
  reply.headers.emplace_back(std::move(name), std::move(value));
  return reply;
}

// Copies of the reply share the gate, so opening it once releases each of them.
FakeReply FakeReply::heldBy(std::shared_ptr<ReplyGate> gate) const {
  FakeReply reply = *this;
  reply.gate = std::move(gate);
  return reply;
}

FakeReply FakeReply::lenient() const {
  FakeReply reply = *this;
  reply.ignoreIfRange = true;
  return reply;
}

// A stored block's length field has two bytes, so the body is split at 65,535: 70,000 bytes make
// blocks of 65,535 and 4,465. The header's length of 10 is spelled out because the literal holds
// zero bytes.
FakeReply FakeReply::gzipped(std::string_view body, std::string contentType) {
  // A gzip member of stored (uncompressed) deflate blocks: any inflater reads it.
  std::string encoded("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  std::size_t at = 0;
  // The test stands at the end so that an empty body still gets one block, marked as the last.
  do {
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(body.size() - at, 0xFFFF));
    encoded += static_cast<char>(at + length == body.size() ? 1 : 0);
    appendLittleEndian(encoded, length, 2);
    // Each stored block repeats its length with the bits inverted, and an inflater refuses the
    // block when the two disagree.
    appendLittleEndian(encoded, ~length & 0xFFFF, 2);
    encoded.append(body.substr(at, length));
    at += length;
  } while (at < body.size());
  // The trailer's checksum and size are those of the plain body, not of the encoded bytes.
  appendLittleEndian(encoded, crc32(body), 4);
  appendLittleEndian(encoded, static_cast<std::uint32_t>(body.size()), 4);
  FakeReply reply = text(std::move(encoded), std::move(contentType));
  reply.headers.emplace_back("Content-Encoding", "gzip");
  return reply;
}

// The query wins over the form; a missing parameter and an empty one both come back as an empty
// string.
std::string RecordedRequest::param(const std::string& name) const {
  if (const std::string* value = net::form::find(query, name)) return *value;
  if (const std::string* value = net::form::find(form, name)) return *value;
  return {};
}

std::string RecordedRequest::header(const std::string& name) const { return net::headerValue(headers, name); }

struct FakeApiServer::Impl {
  net::LoopbackServer loopback;
  // Guards routes, responders and requests. It is free again before a responder runs or a reply is
  // served, so a responder may itself read the requests or set a route.
  mutable std::mutex mutex;
  std::map<std::string, FakeReply> routes;
  std::map<std::string, Responder> responders;
  // One answer made at a time, as one service's state changes.
  std::mutex answering;
  std::vector<RecordedRequest> requests;

  Impl() {
    auto& server = loopback.server();
    server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res, {}, {}); });
    server.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) { handlePost(req, res, reader); });
    loopback.start();
  }

  // Taking the content reader leaves the reading of the body to this method, which is how a
  // multipart upload that breaks off can still be recorded.
  void handlePost(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    std::string body;
    std::vector<RecordedPart> parts;
    net::form::Pairs fields;
    if (req.is_multipart_form_data()) {
      std::vector<httplib::MultipartFormData> items;
      // The first callback opens a part and the second adds bytes to the newest one, so a part's
      // content may come in several pieces.
      bool complete = reader(
          [&](const httplib::MultipartFormData& item) {
            items.push_back(item);
            return true;
          },
          [&](const char* data, std::size_t length) {
            items.back().content.append(data, length);
            return true;
          });
      for (auto& item : items) {
        // A part with neither file name nor content type counts as a plain form field; one with
        // either is kept as a part.
        if (item.filename.empty() && item.content_type.empty()) {
          fields.emplace_back(item.name, item.content);
        } else {
          parts.push_back({item.name, item.filename, item.content_type, item.content});
        }
      }
      if (!complete) {
        // Recorded with what arrived, then refused.
        handle(req, res, {}, std::move(fields), std::move(parts), true);
        return;
      }
    } else {
      // A body that is not multipart is decoded as a form whatever its content type, and also kept
      // raw in the record.
      reader([&](const char* data, std::size_t length) {
        body.append(data, length);
        return true;
      });
      fields = net::form::decode(body);
    }
    handle(req, res, std::move(body), std::move(fields), std::move(parts));
  }

  void handle(const httplib::Request& req, httplib::Response& res, std::string body, net::form::Pairs form,
              std::vector<RecordedPart> parts = {}, bool truncated = false) {
    RecordedRequest record;
    record.method = req.method;
    record.path = req.path;
    record.target = req.target;
    auto mark = req.target.find('?');
    if (mark != std::string::npos) record.query = net::form::decode(std::string_view(req.target).substr(mark + 1));
    record.form = std::move(form);
    record.parts = std::move(parts);
    for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
    record.body = std::move(body);
    // Must follow the moves above: the route depends on the form as well as the path and query,
    // and `form` itself has been moved from.
    record.route = net::ApiRoute::of(req.path, record.query, record.form);

    std::optional<FakeReply> reply;
    Responder responder;
    {
      std::lock_guard lock(mutex);
      reply = lookup(record.route);
      if (auto it = responders.find(record.route.key()); it != responders.end()) responder = it->second;
      // Recorded before any answer is made, so a request that ends in 404, is cut short or waits
      // at a gate is in the list too.
      requests.push_back(record);
    }
    // A responder's answer replaces the fixed reply found for the same request.
    if (responder) {
      std::lock_guard one(answering);
      reply = responder(record);
    }
    // A test waiting in the run loop for this request sees it at once.
    base::RunLoop::main().post([] {});
    // The 400 stands in for whatever was found or made; a responder has already run by now.
    if (truncated) {
      res.status = 400;
      res.set_content("truncated multipart body", "text/plain");
      return;
    }
    if (!reply) {
      res.status = 404;
      res.set_content("no route for " + req.path, "text/plain");
      return;
    }
    serve(*reply, req, res);
  }

  // The full key comes first, so a reply set for one selector beats the one under the bare path.
  // Responders are looked up by full key alone.
  std::optional<FakeReply> lookup(const net::ApiRoute& route) const {
    if (auto it = routes.find(route.key()); it != routes.end()) return it->second;
    if (auto it = routes.find(route.path); it != routes.end()) return it->second;
    return std::nullopt;
  }

  // An "If-Range" asks for the range only while the file is the one it names: by the reply's
  // strong ETag, or its Last-Modified.
  static bool ifRangeHolds(const FakeReply& reply, const httplib::Request& req) {
    const std::string asked = req.get_header_value("If-Range");
    if (asked.empty()) return true;
    const std::string tag = net::headerValue(reply.headers, "ETag");
    const std::string modified = net::headerValue(reply.headers, "Last-Modified");
    // A weak tag does not count even when both sides are equal: asked W/"a" against ETag W/"a"
    // fails, and the whole file is sent.
    return (!tag.empty() && !tag.starts_with("W/") && asked == tag) || (!modified.empty() && asked == modified);
  }

  void serve(const FakeReply& reply, const httplib::Request& req, httplib::Response& res) {
    // A pause that returns false ends the request here, with nothing of the reply filled in.
    if (reply.delay > 0 && !loopback.pause(reply.delay)) return;
    if (reply.gate)
      while (!reply.gate->isOpen())
        if (!loopback.pause(0.005)) return;
    // Read after the delay and the gate, so a test can change the file while the reply is held. An
    // unreadable file gives an empty body.
    std::string body = reply.body;
    if (!reply.file.empty()) body = base::files::read(reply.file).value_or("");
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);

    bool ranged = !reply.file.empty() && !req.ranges.empty();
    // Without this flag a file is sent whole although a range was asked for; `ranged` stays true
    // and marks that case further down.
    const bool honoursRange = ranged && !reply.ignoreRange && (reply.ignoreIfRange || ifRangeHolds(reply, req));
    if (reply.chunked || reply.endless) {
      // httplib calls the provider after this method has returned, so the body is shared with the
      // lambda rather than left on the stack.
      auto shared = std::make_shared<std::string>(std::move(body));
      res.set_chunked_content_provider(reply.contentType, [shared, endless = reply.endless](std::size_t offset,
                                                                                          httplib::DataSink& sink) {
        // The offset counts the bytes sent so far. An endless reply starts over by the remainder:
        // with 10 bytes, offset 23 sends from byte 3 to the end. An empty body must end here, as
        // the remainder would divide by zero.
        if (shared->empty() || (!endless && offset >= shared->size())) {
          sink.done();
          return true;
        }
        const std::size_t at = offset % shared->size();
        return sink.write(shared->data() + at, shared->size() - at);
      });
      return;
    }
    if (honoursRange) {
      auto first = req.ranges.front().first;
      if (first >= 0 && static_cast<std::size_t>(first) >= body.size()) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
        return;
      }
      // httplib cuts the body to the requested range and adds Content-Range.
      res.status = 206;
      // With dropAfter set, the ranged reply goes on to the cut-off provider below instead.
      if (!reply.dropAfter) {
        res.set_content(body, reply.contentType);
        return;
      }
    }
    auto shared = std::make_shared<std::string>(std::move(body));
    if (!honoursRange && (reply.dripInterval > 0 || ranged)) {
      // Chunked: httplib applies no range to a body of unknown length.
      double interval = reply.dripInterval;
      // By default one past the size, an offset that is never reached because the body ends first.
      // A stall takes effect only in a dripped reply.
      const std::size_t stall = reply.stallAfter.value_or(shared->size() + 1);
      res.set_chunked_content_provider(reply.contentType, [this, shared, interval, stall](std::size_t offset,
                                                                                          httplib::DataSink& sink) {
        if (offset >= shared->size()) {
          sink.done();
          return true;
        }
        // Stalled: asked again and again for nothing, until the server stops.
        if (interval > 0 && offset >= stall) return sink.is_writable() && loopback.pause(0.02);
        // One byte for each interval: 200 bytes at 0.01 s take about 2 s.
        if (interval > 0) {
          if (!loopback.pause(interval)) return false;
          return sink.write(shared->data() + offset, 1);
        }
        return sink.write(shared->data() + offset, shared->size() - offset);
      });
      return;
    }
    if (reply.dropAfter) {
      // The full size is announced but the provider fails at the cut: of 100 bytes with dropAfter
      // 30, the client gets 30 and then a broken connection. A cut at or past the size breaks
      // nothing. In a ranged reply it is still counted from the start of the file.
      std::size_t cut = std::min(*reply.dropAfter, shared->size());
      res.set_content_provider(shared->size(), reply.contentType,
                               [shared, cut](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= cut) return false;
                                 return sink.write(shared->data() + offset, cut - offset);
                               });
      return;
    }
    res.set_content(*shared, reply.contentType);
  }
};

// Each reply is paired with a name for the test's messages. The first case needs a document longer
// than the 1,000 bytes it announces.
std::vector<std::pair<std::string, FakeReply>> failingDownloads(const std::string& document) {
  auto overlong = FakeReply::text(document, "application/pdf");
  // Chunked keeps httplib from announcing the real length, so the header added next goes out as
  // written.
  overlong.chunked = true;
  overlong.headers.emplace_back("Content-Length", "1000");
  auto wrongRange = FakeReply::text(document, "application/pdf", 206);
  // Claims 4,015 bytes from offset 100, while the body is the document from its start.
  wrongRange.headers.emplace_back("Content-Range", "bytes 100-4114/5000");
  auto huge = FakeReply::text(document, "application/pdf");
  huge.chunked = true;
  // 2^31, one more than a signed 32-bit integer holds; only the document itself is sent.
  huge.headers.emplace_back("Content-Length", "2147483648");
  auto reset = FakeReply::text(document, "application/pdf");
  // Announces the document's length and fails before its first byte.
  reset.dropAfter = 0;
  auto nowhere = FakeReply::text("", "text/plain", 302);
  nowhere.headers.emplace_back("Location", "http://127.0.0.2:9/document.pdf");
  return {
      {"more than announced", overlong},
      {"a 206 with a wrong Content-Range", wrongRange},
      {"a web page", FakeReply::text("<html>请先登录</html>", "text/html; charset=utf-8")},
      {"2 GB announced", huge},
      {"a 500", FakeReply::text("", "text/plain", 500)},
      {"a reset", reset},
      {"a redirect to a host that does not answer", nowhere},
      {"an empty answer", FakeReply::text("", "application/pdf")},
      {"the document gzip-encoded", FakeReply::gzipped(document)},
  };
}

FakeApiServer::FakeApiServer() : impl_(std::make_unique<Impl>()) {}

// Stopped before the members go: `loopback` is declared first in Impl and so destroyed last, after
// the maps and locks its handlers use.
FakeApiServer::~FakeApiServer() { impl_->loopback.stop(); }

void FakeApiServer::stop() { impl_->loopback.stop(); }

int FakeApiServer::port() const { return impl_->loopback.port(); }

std::string FakeApiServer::baseURL() const { return url(std::string(net::ApiRoute::kApiBasePath.substr(1))); }

// Leading slashes are dropped, so "a", "/a" and "//a" name the same address under the root.
std::string FakeApiServer::url(const std::string& path) const {
  std::string relative = path;
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  return impl_->loopback.rootURL() + relative;
}

// Setting a route again replaces its reply for later requests; one already looked up keeps its
// copy.
void FakeApiServer::on(const std::string& route, FakeReply reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[net::ApiRoute::parse(route).key()] = std::move(reply);
}

void FakeApiServer::answer(const std::string& route, Responder reply) {
  std::lock_guard lock(impl_->mutex);
  impl_->responders[net::ApiRoute::parse(route).key()] = std::move(reply);
}

std::vector<RecordedRequest> FakeApiServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// A route without a selector matches the requests to its path with any selector; one with a
// selector matches only its own.
std::vector<RecordedRequest> FakeApiServer::requestsTo(const std::string& route) const {
  auto wanted = net::ApiRoute::parse(route);
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> matching;
  for (const auto& request : impl_->requests) {
    if (request.route.path != wanted.path) continue;
    if (!wanted.selector.empty() && request.route.selector != wanted.selector) continue;
    matching.push_back(request);
  }
  return matching;
}

std::size_t FakeApiServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

}  // namespace testing_support
