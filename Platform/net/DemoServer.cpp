/*
 * Answers HTTP requests on a loopback server from files in a folder and from registered handlers,
 * and can delay, fail, alter or cut short what it sends. One lambda built in the constructor takes
 * GET and POST alike: a static file is tried first, then the route's delay, its failure, a file
 * handler, a reply handler, a page and last a stored JSON reply. Registrations and settings share
 * one mutex. Requests copy what they need under it and release it before running a handler or
 * sending, so a slow answer does not hold up the others.
 */
#include "net/DemoServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "net/ApiRoute.h"
#include "net/FormEncoding.h"
#include "net/LoopbackServer.h"

namespace net {

namespace {

// The stem of the reply used when a request has no selector, and when no file can be read for the
// one it has.
constexpr const char* kDefaultReply = "default";
// Every reply is a file read or a short computation, and one person drives the app.
constexpr std::size_t kThreads = 3;

// Keeps a name to one path segment: a slash, a percent sign or a space refuses it, as do the empty
// name and the two dot names. Dots inside a name are fine, so "v1.2" passes.
bool isPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// The folder below `folder` that a path of plain segments names, or nothing.
std::optional<std::filesystem::path> plainPathIn(const std::filesystem::path& folder, std::string_view path) {
  std::filesystem::path file = folder;
  // Every segment is checked before it is joined, so the result cannot climb out of the folder:
  // "a/../b" ends at "..", and "a//b" at the empty segment. One slash at the end is let through:
  // "a/" names the same path as "a".
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    if (!isPlainName(segment)) return std::nullopt;
    file /= std::string(segment);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // Only an empty path leaves the folder itself, which is no file to serve.
  if (file == folder) return std::nullopt;
  return file;
}

// A selector is "name=value" pairs joined by "&", each part a plain name.
bool isPlainSelector(std::string_view selector) {
  // An empty selector passes. "a=1&b=2" is checked pair by pair; "a=" fails for its empty value
  // and "a=b=c" because the value "b=c" holds an equals sign.
  while (!selector.empty()) {
    auto amp = selector.find('&');
    std::string_view pair = selector.substr(0, amp);
    auto eq = pair.find('=');
    if (eq == std::string_view::npos || !isPlainName(pair.substr(0, eq)) || !isPlainName(pair.substr(eq + 1)))
      return false;
    selector = amp == std::string_view::npos ? std::string_view{} : selector.substr(amp + 1);
  }
  return true;
}

// A strong tag of the file as it stands, as a file server makes one: its last change and its
// size, so a file written again is another.
std::string tagOf(const std::filesystem::path& file, std::size_t size) {
  // With an error code given, a file that cannot be examined does not throw; the tag is then made
  // from the time the call returns on failure.
  std::error_code failed;
  const auto changed = std::filesystem::last_write_time(file, failed).time_since_epoch().count();
  // Two 64-bit numbers in hex, the dash and the quotes take at most 35 characters, so the tag is
  // not cut.
  char tag[64];
  std::snprintf(tag, sizeof tag, "\"%llx-%zx\"", static_cast<unsigned long long>(changed), size);
  return tag;
}

// Answers with the bytes of `file` and its tag, honouring a request for one byte range while
// an "If-Range" names that tag (or is absent).
void serveFile(const httplib::Request& req, httplib::Response& res, const std::filesystem::path& file,
               const std::string& type) {
  auto bytes = base::files::read(file);
  if (!bytes) {
    res.status = 404;
    res.set_content("no demo file " + req.path + "\n", "text/plain");
    return;
  }
  const std::string tag = tagOf(file, bytes->size());
  // Set before the range is looked at, so that the 200, 206 and 416 replies all carry it and a
  // client can name it in a later "If-Range".
  res.set_header("ETag", tag);
  const std::string ifRange = req.get_header_value("If-Range");
  const bool oneRange = req.ranges.size() == 1;
  if (oneRange && (ifRange.empty() || ifRange == tag)) {
    const auto first = req.ranges.front().first;
    if (first >= 0 && static_cast<std::size_t>(first) >= bytes->size()) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(bytes->size()));
      return;
    }
    // httplib cuts the body to the range and writes Content-Range.
    res.status = 206;
  } else if (oneRange) {
    // The file is no longer the one the range was of. httplib would cut any body to the range
    // asked, so the whole file goes as a body of no stated length.
    res.status = 200;
    // The provider runs after this function has returned, so the bytes are shared with it rather
    // than left in a local. The first call writes them all; the next finds the offset at the size
    // and ends the body.
    auto whole = std::make_shared<std::string>(std::move(*bytes));
    res.set_chunked_content_provider(type, [whole](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= whole->size()) {
        sink.done();
        return true;
      }
      return sink.write(whole->data() + offset, whole->size() - offset);
    });
    return;
  }
  res.set_content(std::move(*bytes), type);
}

}  // namespace

std::shared_ptr<DemoServer> DemoServer::create(std::filesystem::path folder) {
  if (folder.empty()) folder = base::Bundle::main().resourcePath() / "demo";
  return std::shared_ptr<DemoServer>(new DemoServer(std::move(folder)));
}

DemoServer::DemoServer(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<LoopbackServer>(kThreads)) {
  // Captures `this` and is copied into both handlers below, so neither may run once the object is
  // gone.
  auto answer = [this](const httplib::Request& req, httplib::Response& res, const form::Pairs& fields,
                       const std::vector<Upload>& uploads) {
    form::Pairs query;
    if (auto mark = req.target.find('?'); mark != std::string::npos)
      query = form::decode(std::string_view(req.target).substr(mark + 1));
    if (req.method == "GET") {
      // Static files are settled before the route is worked out, so delays, failures and handlers
      // do not touch them. A plain path with a known extension ends here even when its file is
      // missing: the answer is then 404.
      if (auto file = staticFile(req.path.substr(1))) {
        // The type is known to be there: staticFile refuses a path whose extension has none, and
        // the file keeps that extension.
        sendFile(req, res, *file, *contentTypeOf(*file));
        return;
      }
    }
    auto route = ApiRoute::of(req.path, query, fields);
    // The delay comes before the failure, so a route with both waits and then fails. When the
    // pause reports false, the request ends with 503 instead of going on.
    if (const double delay = delayOf(route.key()); delay > 0 && !server_->pause(delay)) {
      res.status = 503;
      return;
    }
    if (isFailing(route.key())) {
      res.status = 500;
      res.set_content("demo failure of " + route.key() + "\n", "text/plain");
      return;
    }
    // Asked before the reply handlers: a route registered with both is answered by its file.
    if (auto handler = fileHandlerFor(route.key())) {
      form::Pairs parameters = query;
      // Query pairs come first, then the form's. A name present in both is kept twice, so a
      // handler that takes the first match sees the query's value.
      parameters.insert(parameters.end(), fields.begin(), fields.end());
      auto file = (*handler)(parameters);
      if (!file) {
        res.status = 404;
        res.set_content("no demo file for " + route.key() + "\n", "text/plain");
        return;
      }
      sendFile(req, res, *file, contentTypeOf(*file).value_or("application/octet-stream"));
      return;
    }
    if (auto handler = handlerFor(route.key())) {
      form::Pairs parameters = query;
      parameters.insert(parameters.end(), fields.begin(), fields.end());
      sendReply(route.key(), (*handler)(parameters, uploads).dump(), res);
      return;
    }
    // A route answered by a page rather than a reply: the selector's ".html" beside the replies.
    if (auto file = replyFile(folder_, route.path, route.selector); file && !route.selector.empty()) {
      // Only the last extension is replaced: the selector "v=1.2" gives "v=1.2.json" and so
      // "v=1.2.html". Pages do not pass through sendReply, so they are not bent.
      if (auto page = base::files::read(std::filesystem::path(*file).replace_extension(".html"))) {
        res.set_content(std::move(*page), "text/html; charset=utf-8");
        return;
      }
    }
    std::optional<std::string> body;
    if (auto file = replyFile(folder_, route.path, route.selector)) body = base::files::read(*file);
    // A selector that is not plain names no file, so it too falls back to the default reply of its
    // path.
    if (!body && !route.selector.empty()) {
      if (auto file = replyFile(folder_, route.path, "")) body = base::files::read(*file);
    }
    if (!body) {
      base::logInfo() << "demo server: no reply for " << route.key();
      res.status = 404;
      res.set_content("no demo reply for " + route.key() + "\n", "text/plain");
      return;
    }
    sendReply(route.key(), std::move(*body), res);
  };
  server_->server().Get(R"(/.*)",
                        [answer](const httplib::Request& req, httplib::Response& res) { answer(req, res, {}, {}); });
  // The body is read here: httplib alone refuses a form body over 8 KiB.
  server_->server().Post(R"(/.*)", [answer](const httplib::Request& req, httplib::Response& res,
                                            const httplib::ContentReader& reader) {
    form::Pairs fields;
    std::vector<Upload> uploads;
    if (req.is_multipart_form_data()) {
      std::vector<Upload> parts;
      // The first callback opens a part and the second receives its bytes in pieces, which belong
      // to the part opened last. Parts are sorted into fields and uploads only after the body has
      // been read whole.
      const bool complete = reader(
          [&parts](const httplib::MultipartFormData& part) {
            parts.push_back({part.name, part.filename, part.content_type, {}});
            return true;
          },
          [&parts](const char* data, std::size_t length) {
            parts.back().bytes.append(data, length);
            return true;
          });
      if (!complete) {
        res.status = 400;
        return;
      }
      for (auto& part : parts) {
        // A part without a file name is an ordinary form field.
        if (part.filename.empty()) {
          fields.emplace_back(std::move(part.name), std::move(part.bytes));
        } else {
          uploads.push_back(std::move(part));
        }
      }
    } else {
      // Past the longest form, the rest is read unkept, so the client reads the refusal.
      std::string body;
      bool tooLong = false;
      reader([&](const char* data, std::size_t length) {
        // Once set, the flag stays set. With a limit of 10 and pieces of 8, 5 and 2 bytes, the 5
        // is refused; the 2 would fit again and leave a body with a gap. A form of exactly the
        // limit is accepted.
        tooLong = tooLong || body.size() + length > kLongestForm;
        if (!tooLong) body.append(data, length);
        return true;
      });
      if (tooLong) {
        res.status = 413;
        res.set_content("a form longer than " + std::to_string(kLongestForm) + " bytes\n", "text/plain");
        return;
      }
      fields = form::decode(body);
    }
    answer(req, res, fields, uploads);
  });
}

// Stops the server while the members still stand, because its request handlers use them.
DemoServer::~DemoServer() { stop(); }

// Wrapped as an upload handler that ignores the uploads, so one map serves both kinds and the
// later registration for a route replaces the earlier, whichever kind it was.
void DemoServer::answer(const std::string& route, Handler handler) {
  answerUploads(route, [handler = std::move(handler)](const form::Pairs& parameters, const std::vector<Upload>&) {
    return handler(parameters);
  });
}

void DemoServer::answerUploads(const std::string& route, UploadHandler handler) {
  std::lock_guard lock(handlersMutex_);
  handlers_[route] = std::move(handler);
}

void DemoServer::answerFile(const std::string& route, FileHandler handler) {
  std::lock_guard lock(handlersMutex_);
  fileHandlers_[route] = std::move(handler);
}

std::optional<DemoServer::FileHandler> DemoServer::fileHandlerFor(const std::string& route) const {
  std::lock_guard lock(handlersMutex_);
  auto found = fileHandlers_.find(route);
  if (found == fileHandlers_.end()) return std::nullopt;
  // A copy, so the caller can run it without the lock and a registration made meanwhile does not
  // disturb it.
  return found->second;
}

void DemoServer::failRoute(const std::string& route) {
  std::lock_guard lock(handlersMutex_);
  failingRoutes_.insert(route);
}

bool DemoServer::isFailing(const std::string& route) const {
  std::lock_guard lock(handlersMutex_);
  return failingRoutes_.contains(route);
}

void DemoServer::delayRoute(const std::string& route, double seconds) {
  std::lock_guard lock(handlersMutex_);
  // A delay of zero or less counts as none, so setting 0 lifts an earlier one.
  delayedRoutes_[route] = seconds;
}

double DemoServer::delayOf(const std::string& route) const {
  std::lock_guard lock(handlersMutex_);
  auto found = delayedRoutes_.find(route);
  return found == delayedRoutes_.end() ? 0 : found->second;
}

std::optional<DemoServer::UploadHandler> DemoServer::handlerFor(const std::string& route) const {
  std::lock_guard lock(handlersMutex_);
  auto found = handlers_.find(route);
  if (found == handlers_.end()) return std::nullopt;
  return found->second;
}

void DemoServer::serveFolder(const std::string& prefix, std::filesystem::path folder) {
  std::lock_guard lock(handlersMutex_);
  // The prefix takes no slash at either end: "docs" serves "docs/a.pdf", because staticFile
  // compares it with a path stripped of its first slash and looks for the next one itself.
  servedFolders_[prefix] = std::move(folder);
}

// Nothing for an extension not listed, which keeps staticFile from serving it: the ".json" replies
// cannot be fetched as files. Case does not matter, so "A.PDF" is a PDF.
std::optional<std::string> DemoServer::contentTypeOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".html" || extension == ".htm") return "text/html; charset=utf-8";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".png") return "image/png";
  if (extension == ".pdf") return "application/pdf";
  return std::nullopt;
}

std::optional<std::filesystem::path> DemoServer::staticFile(const std::string& path) const {
  if (!contentTypeOf(std::filesystem::path(path))) return std::nullopt;
  std::lock_guard lock(handlersMutex_);
  // The longest prefix that holds the path wins; the demo folder holds every other one.
  for (auto it = servedFolders_.rbegin(); it != servedFolders_.rend(); ++it) {
    // The keys are sorted and walked from the end, so "docs/old" is met before "docs".
    const std::string& prefix = it->first;
    // The slash must follow the prefix directly, with something after it: "docs" does not claim
    // "docs2/a.pdf". Once a prefix matches, a path that is not plain yields nothing rather than a
    // try in the demo folder.
    if (path.size() > prefix.size() + 1 && path.compare(0, prefix.size(), prefix) == 0 && path[prefix.size()] == '/')
      return plainPathIn(it->second, std::string_view(path).substr(prefix.size() + 1));
  }
  return plainPathIn(folder_, path);
}

std::optional<std::filesystem::path> DemoServer::replyFile(const std::filesystem::path& folder,
                                                           const std::string& path, const std::string& selector) {
  if (!isPlainSelector(selector)) return std::nullopt;
  auto file = plainPathIn(folder, path);
  if (!file) return std::nullopt;
  // The path is a folder and the selector a file in it: "a/b" with "id=5" gives "a/b/id=5.json",
  // without a selector "a/b/default.json". Whether the file exists is left to the caller.
  return *file / ((selector.empty() ? std::string(kDefaultReply) : selector) + ".json");
}

void DemoServer::bendReplies(ReplyBender bender) {
  std::lock_guard lock(handlersMutex_);
  bender_ = std::move(bender);
}

void DemoServer::answerDocuments(DocumentAnswer answer) {
  std::lock_guard lock(handlersMutex_);
  documentAnswer_ = answer;
}

// Counts the replies a bender really changed and the documents sendFile answered otherwise than
// asked.
std::uint64_t DemoServer::bentReplies() const { return bent_.load(); }

void DemoServer::sendReply(const std::string& route, std::string body, httplib::Response& res) {
  ReplyBender bender;
  {
    std::lock_guard lock(handlersMutex_);
    bender = bender_;
  }
  if (bender) {
    // Kept to compare with afterwards, so a bender that leaves a reply alone does not add to the
    // count.
    const std::string made = body;
    bender(route, body);
    if (body != made) ++bent_;
  }
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

void DemoServer::sendFile(const httplib::Request& req, httplib::Response& res, const std::filesystem::path& file,
                          const std::string& type) {
  DocumentAnswer answer;
  {
    std::lock_guard lock(handlersMutex_);
    answer = documentAnswer_;
  }
  const bool document = type == "application/pdf";
  const bool resume = req.ranges.size() == 1;
  auto bytes = document ? base::files::read(file) : std::nullopt;
  const bool cut = answer == DocumentAnswer::CutShort || answer == DocumentAnswer::Stalls;
  // Only PDF files that can be read are bent. NotModified and ShortRange act on resumed requests
  // alone, while CutShort and Stalls act on a first request too.
  if (!bytes || answer == DocumentAnswer::AsAsked || (!resume && !cut)) {
    serveFile(req, res, file, type);
    return;
  }
  ++bent_;
  const auto size = bytes->size();
  auto whole = std::make_shared<std::string>(std::move(*bytes));
  // Held to the size, so the sums below cannot go under zero. For 1000 bytes resumed at 400, the
  // halfway stop is 400 + 600 / 2 = 700.
  const std::size_t first = resume && req.ranges.front().first > 0
                                ? std::min(size, static_cast<std::size_t>(req.ranges.front().first))
                                : 0;
  // Where the bytes sent stop: halfway through what was asked, or, where a document saved in
  // revisions ends one within it, at that end: what was kept then looks whole.
  std::size_t stop = first + (size - first) / 2;
  constexpr std::string_view kEnd = "%%EOF\n";
  // A marker that ends the file is passed over, since stopping there would send everything; the
  // halfway stop then stands.
  if (cut)
    if (const auto end = whole->find(kEnd, first); end != std::string::npos && end + kEnd.size() < size)
      stop = end + kEnd.size();
  res.set_header("ETag", tagOf(file, size));
  switch (answer) {
    case DocumentAnswer::NotModified:
      res.status = 304;
      return;
    case DocumentAnswer::ShortRange:
      // The range it states is the rest of the file; the body ends halfway through it.
      res.status = 206;
      res.set_header("Content-Range",
                     "bytes " + std::to_string(first) + "-" + std::to_string(size - 1) + "/" + std::to_string(size));
      // The offset counts from 0 within this body, so `first` is added to it. In the example above
      // 300 bytes go out under a range stating 600, and with no length stated only the
      // Content-Range shows the shortfall.
      res.set_chunked_content_provider(type, [whole, first, stop](std::size_t offset, httplib::DataSink& sink) {
        if (first + offset >= stop) {
          sink.done();
          return true;
        }
        return sink.write(whole->data() + first + offset, stop - first - offset);
      });
      return;
    default:
      // The length stated is what was asked; the connection closes halfway, or stays open with
      // nothing more on it (the server asks again and again until it stops).
      if (resume) res.status = 206;
      // Unlike above, the offset here is a position in the whole file, as httplib starts a ranged
      // body at the range's first byte; `first` is not added again.
      res.set_content_provider(size, type, [whole, stop, stalls = answer == DocumentAnswer::Stalls](
                                               std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset >= stop) {
          // Returning true with nothing written has httplib call again; the sleep keeps that from
          // spinning a thread.
          if (stalls) std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return stalls;
        }
        const std::size_t part = std::min(length, stop - offset);
        // A document cut short returns false with its last piece, which ends the connection before
        // the stated length is reached.
        return sink.write(whole->data() + offset, part) && (stalls || offset + part < stop);
      });
      return;
  }
}

// Routes may be registered before or after the start, because each request looks them up anew.
bool DemoServer::start(int port) { return server_->start(port); }

void DemoServer::stop() { server_->stop(); }

bool DemoServer::isRunning() const { return server_->isRunning(); }

int DemoServer::port() const { return server_->port(); }

std::string DemoServer::rootURL() const { return server_->rootURL(); }

std::string DemoServer::baseURL() const { return rootURL() + std::string(ApiRoute::kApiBasePath.substr(1)); }

}  // namespace net
