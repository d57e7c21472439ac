#include "net/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Activity.h"
#include "base/Cause.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Storage.h"
#include "net/ContentRange.h"

namespace net {

namespace {

using WallClock = std::chrono::steady_clock;

// Loopback never goes through a proxy, whatever the environment says.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value && *value) return std::string(value) + "," + list;
  }
  return list;
}

std::string trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Whether a Content-Type names a web page.
bool isPage(std::string type) {
  for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type.starts_with("text/html");
}

// A "Content-Length" header's value, or -1 when there is none or it is no number.
std::int64_t contentLengthOf(const std::string& value) {
  if (value.empty() || value.size() > 18) return -1;
  std::int64_t length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return -1;
    length = length * 10 + (c - '0');
  }
  return length;
}

// Progress figures a transfer keeps for the report it posts; at most one report of
// each kind waits in the run loop, carrying the latest figures.
struct Progress {
  bool uploadPosted = false;
  bool downloadPosted = false;
  std::int64_t sent = 0, total = 0, received = 0, expected = -1;
};

}  // namespace

// Everything here runs on the main thread: curl's callbacks run inside
// curl_multi_socket_action, which only the run loop's descriptor and wake-up handlers
// call. Reports to callers are posted as tasks, so no caller code runs inside curl and
// a caller may start or cancel requests from any report.
struct HttpClient::Driver {
  struct Transfer {
    std::uint64_t identifier = 0;
    Request request;
    bool reportsResponse = false, reportsUpload = false, reportsDownload = false;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_slist* connectToList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Response response;
    bool headersDone = false;
    // The download's file, open for writing; -1 for any other answer.
    int file = -1;
    // Of a download: bytes the file kept from before, bytes written to it since, and the
    // length the answer announced (-1 when it announced none).
    std::uint64_t kept = 0, written = 0;
    std::int64_t announced = -1;
    // Why a callback stopped the transfer, which curl only reports as a write error.
    std::optional<Error> abortReason;
    WallClock::time_point lastActivity;
    curl_off_t uploaded = -1;
    std::shared_ptr<Progress> progress = std::make_shared<Progress>();
    Driver* driver = nullptr;
  };

  HttpClient* client;
  CURLM* multi;
  std::string noProxy = noProxyList();
  std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
  base::RunLoop::WakeUpId curlTimer = 0;
  base::RunLoop::WakeUpId idleCheck = 0;
  WallClock::time_point idleCheckAt;

  explicit Driver(HttpClient* owner) : client(owner), multi(curl_multi_init()) {
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Driver::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Driver::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
  }

  ~Driver() {
    auto& loop = base::RunLoop::main();
    loop.cancelWakeUp(curlTimer);
    loop.cancelWakeUp(idleCheck);
    for (auto& [id, transfer] : running) release(*transfer);
    running.clear();
    curl_multi_cleanup(multi);
  }

  void add(std::unique_ptr<Transfer> transfer) {
    begin(std::move(transfer));
    armIdleCheck();
  }

  void cancel(std::uint64_t identifier) {
    if (auto it = running.find(identifier); it != running.end()) {
      release(*it->second);
      running.erase(it);
    }
  }

  static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto* self = static_cast<Driver*>(user);
    auto& loop = base::RunLoop::main();
    if (what == CURL_POLL_REMOVE) {
      loop.unwatchDescriptor(socket);
      return 0;
    }
    unsigned events = 0;
    if (what == CURL_POLL_IN || what == CURL_POLL_INOUT) events |= base::RunLoop::Readable;
    if (what == CURL_POLL_OUT || what == CURL_POLL_INOUT) events |= base::RunLoop::Writable;
    loop.watchDescriptor(socket, events, [self](int fd, unsigned ready) {
      int mask = 0;
      if (ready & base::RunLoop::Readable) mask |= CURL_CSELECT_IN;
      if (ready & base::RunLoop::Writable) mask |= CURL_CSELECT_OUT;
      self->act(fd, mask);
    });
    return 0;
  }

  // curl asks to be called after `ms` (or never, -1); it must not be called from here.
  static int onTimer(CURLM*, long ms, void* user) {
    auto* self = static_cast<Driver*>(user);
    auto& loop = base::RunLoop::main();
    loop.cancelWakeUp(self->curlTimer);
    self->curlTimer = 0;
    if (ms >= 0) {
      self->curlTimer = loop.scheduleWakeUp(std::chrono::milliseconds(ms), [self] {
        self->curlTimer = 0;
        self->act(CURL_SOCKET_TIMEOUT, 0);
      });
    }
    return 0;
  }

  void act(curl_socket_t socket, int mask) {
    int stillRunning = 0;
    curl_multi_socket_action(multi, socket, mask, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      finish(*transfer, message->data.result, std::nullopt);
    }
  }

  // Keeps one real-time wake-up at the earliest moment a transfer could have been silent
  // too long; activity only moves that moment later, so the check then looks again.
  void armIdleCheck() {
    std::optional<WallClock::time_point> earliest;
    for (auto& [id, transfer] : running) {
      if (transfer->request.timeout <= 0) continue;
      auto deadline = idleDeadline(*transfer);
      if (!earliest || deadline < *earliest) earliest = deadline;
    }
    if (idleCheck && earliest && idleCheckAt <= *earliest) return;
    auto& loop = base::RunLoop::main();
    loop.cancelWakeUp(idleCheck);
    idleCheck = 0;
    if (!earliest) return;
    idleCheckAt = *earliest;
    idleCheck = loop.scheduleWakeUp(std::max(WallClock::duration::zero(), *earliest - WallClock::now()), [this] {
      idleCheck = 0;
      expireIdleTransfers();
      armIdleCheck();
    });
  }

  static WallClock::time_point idleDeadline(const Transfer& t) {
    return t.lastActivity +
           std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(t.request.timeout));
  }

  // Fails every transfer that has been silent longer than its time-out.
  void expireIdleTransfers() {
    auto now = WallClock::now();
    std::vector<Transfer*> expired;
    for (auto& [id, transfer] : running)
      if (transfer->request.timeout > 0 && idleDeadline(*transfer) <= now) expired.push_back(transfer.get());
    for (Transfer* transfer : expired)
      finish(*transfer, CURLE_OPERATION_TIMEDOUT, Error::transport(Error::timedOut, "The request timed out."));
  }

  void begin(std::unique_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    t.driver = this;
    t.lastActivity = WallClock::now();
    t.easy = curl_easy_init();
    const Request& r = t.request;
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request begun over TLS goes on over TLS only (refusedRedirect says why it stopped).
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, placeOf(nullptr, r.url).scheme == "https" ? "https" : "http,https");
    if (!client->authorities_.empty()) {
      curl_blob authorities{client->authorities_.data(), client->authorities_.size(), CURL_BLOB_COPY};
      curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &authorities);
    }
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    for (const auto& [address, toPort] : client->connectTo_)
      t.connectToList = curl_slist_append(t.connectToList, (address.first + ":" + std::to_string(address.second) +
                                                            "::" + std::to_string(toPort)).c_str());
    if (t.connectToList) curl_easy_setopt(e, CURLOPT_CONNECT_TO, t.connectToList);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Driver::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Driver::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Driver::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    // What the phone's client accepted. Byte ranges count stored bytes, so a download
    // takes the body as it is stored.
    if (r.downloadFile.empty()) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");

    if (r.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
      if (r.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
      } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      }
      if (r.method == "POST" || !r.body.empty()) {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      }
    }
    for (const auto& [name, value] : r.headers)
      t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    // Waiting for "100 Continue" before a large body only adds a round trip.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    curl_multi_add_handle(multi, e);
    auto id = t.identifier;
    running.emplace(id, std::move(transfer));
  }

  void release(Transfer& t) {
    if (t.file >= 0) {
      ::close(t.file);
      t.file = -1;
    }
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headerList);
    curl_slist_free_all(t.connectToList);
    t.easy = nullptr;
    t.headerList = nullptr;
    t.connectToList = nullptr;
  }

  // Ends a transfer and posts its completion. `reason` overrides what curl reports.
  void finish(Transfer& t, CURLcode code, std::optional<Error> reason) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
    char* effective = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
      t.response.url = effective;
    std::optional<Error> error = reason ? std::move(reason) : errorFor(t, code);
    if (t.file >= 0) {
      // Closing is never made again: the descriptor is gone whatever it says.
      if (::close(t.file) != 0 && errno != EINTR) {
        // The last bytes did not reach the file; that there is no room says more than how the answer ended.
        Error failed = writeFailed(t);
        if (!error || failed.code == Error::storageFull) error = std::move(failed);
      }
      t.file = -1;
      // A body that ended before the length it announced (chunked, so curl holds it whole) is
      // cut short all the same: what came stays for a resume. A range is another matter: an
      // answer that ends, by its own framing, short of the range it stated leaves no true file.
      if (!error && t.announced >= 0 && t.written < static_cast<std::uint64_t>(t.announced))
        error = Error::transport(t.response.status == 206 ? Error::replyTooShort : Error::connectionLost,
                                 "The server sent " + std::to_string(t.written) + " of the " +
                                     std::to_string(t.announced) + " bytes it announced.");
    }
    release(t);
    auto id = t.identifier;
    HttpClient* owner = client;
    base::RunLoop::main().post([owner, id, response = std::move(t.response), error = std::move(error)]() mutable {
      owner->deliverCompletion(id, std::move(response), std::move(error));
    });
    running.erase(id);
  }

  static std::optional<Error> errorFor(const Transfer& t, CURLcode code) {
    if (code == CURLE_OK) return std::nullopt;
    if (t.abortReason) return t.abortReason;
    std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    switch (code) {
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
        return Error::transport(Error::badURL, "Bad URL " + t.request.loggedAddress() + ": " + detail);
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
        return Error::transport(Error::cannotConnect, "Could not connect to the server: " + detail);
      case CURLE_OPERATION_TIMEDOUT:
        return Error::transport(Error::timedOut, "The request timed out.");
      case CURLE_PARTIAL_FILE:
      case CURLE_GOT_NOTHING:
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
        return Error::transport(Error::connectionLost, "The network connection was lost: " + detail);
      default:
        return Error::transport(Error::transportFailed, "The request failed: " + detail);
    }
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    t.lastActivity = WallClock::now();
    if (line.starts_with("HTTP/")) {
      // A new response begins: an interim one, or the next hop of a redirect.
      t.response.headers.clear();
      t.response.body.clear();
      t.headersDone = false;
      return length;
    }
    if (trimmed(line).empty()) return headersEnded(t) ? length : 0;
    if (auto colon = line.find(':'); colon != std::string_view::npos)
      t.response.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return length;
  }

  // At the blank line closing a response's headers: decides where a final response's
  // body goes and reports the response. False stops the transfer.
  static bool headersEnded(Transfer& t) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return true;
    if (status >= 300 && status < 400 && !t.response.header("Location").empty()) {
      t.abortReason = refusedRedirect(t);
      return !t.abortReason;
    }
    t.headersDone = true;
    t.response.status = static_cast<int>(status);
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t.response.expectedLength = length;
    // Only a 200 (the whole file) or a 206 (a range of it) is written to a download's file: any
    // other answer leaves what the file keeps as it was.
    bool toFile = !t.request.downloadFile.empty() && (status == 200 || status == 206);
    if (toFile && t.request.downloadRefusesPages && isPage(t.response.header("Content-Type"))) {
      t.abortReason = Error::reply(Error::unacceptableContentType,
                                   "The server sent a page in place of " + t.request.downloadFile.filename().string());
      return false;
    }
    if (toFile) {
      if (!startDownloadFile(t, status, length)) return false;
    } else if (length > 0 && static_cast<std::uint64_t>(length) > t.request.maxReplyBytes) {
      t.abortReason = tooLarge(t);
      return false;
    }
    t.progress->expected = length;
    if (t.reportsResponse) {
      Response head;
      head.status = t.response.status;
      head.headers = t.response.headers;
      head.expectedLength = length;
      char* effective = nullptr;
      if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective) head.url = effective;
      HttpClient* owner = t.driver->client;
      base::RunLoop::main().post([owner, id = t.identifier, head = std::move(head)] { owner->deliverResponse(id, head); });
    }
    return true;
  }

  // Checks a download's answer against its file and its cap, and opens the file: appended
  // to on a 206 whose range starts where the file ends, written afresh on a 200.
  // False stops the transfer with the file as it was.
  static bool startDownloadFile(Transfer& t, long status, curl_off_t length) {
    const auto& path = t.request.downloadFile;
    // A chunked answer may still name a length; it counts as announced.
    t.announced = length >= 0 ? length : contentLengthOf(t.response.header("Content-Length"));
    t.kept = 0;
    // A link at the file or out of the home on its way is refused here and again, for good, at the open.
    const auto size = base::files::sizeInHome(path);
    if (!size) {
      t.abortReason = Error::writeFailed(errno, "Could not open " + path.string());
      return false;
    }
    if (status == 206) {
      const auto range = ContentRange::parse(t.response.header("Content-Range"));
      if (!range || !range->first || *range->first != *size) {
        // Bytes from anywhere but the file's end would spoil it.
        t.abortReason = Error::transport(Error::transportFailed,
                                         "The server sent a range that does not continue " + path.filename().string());
        return false;
      }
      if (t.request.downloadResumesTotal && range->total != t.request.downloadResumesTotal) {
        t.abortReason = Error::transport(Error::transportFailed,
                                         "The server sent a range of another file than " + path.filename().string());
        return false;
      }
      t.kept = *range->first;
      // The range says what the file must hold; a shorter length only ends the answer sooner.
      t.announced = static_cast<std::int64_t>(range->length());
    }
    if (t.announced >= 0 && t.kept + static_cast<std::uint64_t>(t.announced) > t.request.maxDownloadBytes) {
      t.abortReason = tooLargeFile(t);
      return false;
    }
    if (t.request.downloadBegins) {
      Response head;
      head.status = static_cast<int>(status);
      head.headers = t.response.headers;
      head.expectedLength = length;
      if (auto refused = t.request.downloadBegins(head)) {
        t.abortReason = std::move(refused);
        return false;
      }
    }
    // Appended to on a 206, written afresh on a 200; private, and never through a link.
    t.file = base::files::openInHome(path, status == 206);
    if (t.file < 0) {
      t.abortReason = Error::writeFailed(errno, "Could not open " + path.string());
      return false;
    }
    return true;
  }

  // The download's file would not take its bytes; errno says why.
  static Error writeFailed(const Transfer& t) {
    return Error::writeFailed(errno, "Could not write " + t.request.downloadFile.string());
  }

  static Error tooLargeFile(const Transfer& t) {
    return Error::transport(Error::replyTooLarge, t.request.downloadFile.filename().string() + " would be larger than " +
                                                      std::to_string(t.request.maxDownloadBytes) + " bytes.");
  }

  // Where an address leads: its scheme, and its host and port ("host:port"), lower case; both
  // empty when it names none. `base` resolves a relative address.
  struct Place {
    std::string scheme;
    std::string origin;
  };
  static Place placeOf(const char* base, const std::string& url) {
    CURLU* parts = curl_url();
    Place place;
    if ((!base || curl_url_set(parts, CURLUPART_URL, base, 0) == CURLUE_OK) &&
        curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
      char* scheme = nullptr;
      char* host = nullptr;
      char* port = nullptr;
      if (curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
          curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
          curl_url_get(parts, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        place.scheme = scheme;
        place.origin = std::string(host) + ":" + port;
        for (auto* text : {&place.scheme, &place.origin})
          for (auto& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      curl_free(scheme);
      curl_free(host);
      curl_free(port);
    }
    curl_url_cleanup(parts);
    return place;
  }

  // A request that went over TLS goes on over TLS only, whatever it carries: what it sends again
  // would otherwise cross the network in clear. A redirect to another host is followed only by
  // a request that allows it and carries no body.
  static std::optional<Error> refusedRedirect(const Transfer& t) {
    char* effective = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
    const Place here = placeOf(nullptr, effective ? effective : t.request.url);
    const Place there = placeOf(effective, t.response.header("Location"));
    if (here.scheme == "https" && there.scheme != "https")
      return Error::transport(Error::redirectRefused,
                              "The server sent the request on without TLS: " +
                                  (there.origin.empty() ? std::string("none") : there.scheme + "://" + there.origin));
    if (!here.origin.empty() && here.origin == there.origin) return std::nullopt;
    const bool bodiless = t.request.body.empty() && (t.request.method == "GET" || t.request.method == "HEAD");
    if (t.request.followsRedirectsAcrossHosts && bodiless && !there.origin.empty()) return std::nullopt;
    return Error::transport(Error::redirectRefused, "The server sent the request on to another host: " +
                                                        (there.origin.empty() ? "none" : there.origin));
  }

  static Error tooLarge(const Transfer& t) {
    return Error::transport(Error::replyTooLarge,
                            "The reply is larger than " + std::to_string(t.request.maxReplyBytes) + " bytes.");
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t length = size * count;
    t.lastActivity = WallClock::now();
    if (t.file >= 0) {
      t.written += length;
      if (t.announced >= 0 && t.written > static_cast<std::uint64_t>(t.announced)) {
        t.abortReason = Error::transport(Error::replyTooLarge, "The server sent more than the " +
                                                                   std::to_string(t.announced) + " bytes it announced.");
        return 0;
      }
      if (t.kept + t.written > t.request.maxDownloadBytes) {
        t.abortReason = tooLargeFile(t);
        return 0;
      }
      // A phone whose storage fills takes no more of the file.
      if ((base::storage::isFull() && !base::storage::refuse()) ||
          !base::files::writeAll(t.file, std::string_view(data, length))) {
        t.abortReason = writeFailed(t);
        return 0;
      }
    } else {
      if (t.response.body.size() + length > t.request.maxReplyBytes) {
        t.abortReason = tooLarge(t);
        return 0;
      }
      t.response.body.append(data, length);
    }
    if (t.reportsDownload && t.headersDone) {
      Progress& p = *t.progress;
      p.received += static_cast<std::int64_t>(length);
      if (!std::exchange(p.downloadPosted, true)) {
        HttpClient* owner = t.driver->client;
        base::RunLoop::main().post([owner, id = t.identifier, progress = t.progress] {
          progress->downloadPosted = false;
          owner->deliverDownloadProgress(id, progress->received, progress->expected);
        });
      }
    }
    return length;
  }

  static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow) {
    auto& t = *static_cast<Transfer*>(user);
    if (uploadNow == t.uploaded) return 0;
    t.uploaded = uploadNow;
    t.lastActivity = WallClock::now();
    if (!t.reportsUpload || uploadTotal <= 0) return 0;
    Progress& p = *t.progress;
    p.sent = uploadNow;
    p.total = uploadTotal;
    if (!std::exchange(p.uploadPosted, true)) {
      HttpClient* owner = t.driver->client;
      base::RunLoop::main().post([owner, id = t.identifier, progress = t.progress] {
        progress->uploadPosted = false;
        owner->deliverUploadProgress(id, progress->sent, progress->total);
      });
    }
    return 0;
  }
};

HttpClient& HttpClient::shared() {
  // The run loop is made first so that it outlives the client and its sockets.
  base::RunLoop::main();
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  driver_ = std::make_unique<Driver>(this);
}

HttpClient::~HttpClient() { driver_.reset(); }

void HttpClient::connectTo(const std::string& host, int port, int toPort) {
  if (toPort == port)
    connectTo_.erase({host, port});
  else
    connectTo_[{host, port}] = toPort;
}

std::shared_ptr<HttpTask> HttpClient::start(Request request, Callbacks callbacks) {
  ++started_;
  if (startHearer_) startHearer_(started_, request);
  if (!isWebAddress(request.url)) {
    auto error = Error::transport(Error::badURL, "Bad URL \"" + request.loggedAddress() + "\": only http and https are served.");
    return startAnswered(std::move(request), std::move(callbacks), Response{}, std::move(error), started_);
  }
  auto task = HttpTask::create(request.method, request.url, [this](HttpTask& t) { cancel(t.identifier()); });
  auto id = task->identifier();
  const double limit = request.resourceTimeout > 0 ? request.resourceTimeout : request.timeout;
  std::shared_ptr<base::Timer> deadline;
  if (limit > 0)
    deadline = base::RunLoop::main().scheduleTimer(base::seconds(limit), false, [this, id] { expire(id); });
  auto transfer = std::make_unique<Driver::Transfer>();
  transfer->identifier = id;
  transfer->request = std::move(request);
  transfer->reportsResponse = static_cast<bool>(callbacks.response);
  transfer->reportsUpload = static_cast<bool>(callbacks.uploadProgress);
  transfer->reportsDownload = static_cast<bool>(callbacks.downloadProgress);
  // A body written to a file may stream in for as long as the user goes on meanwhile.
  const auto kind = transfer->request.downloadFile.empty() ? base::activity::Kind::Reply : base::activity::Kind::Transfer;
  pending_.emplace(id, Pending{task, std::move(callbacks), std::move(deadline), base::activity::begin(kind), started_,
                              base::cause::current()});
  driver_->add(std::move(transfer));
  return task;
}

std::shared_ptr<HttpTask> HttpClient::answer(Request request, Response stored, Callbacks callbacks) {
  // Nothing went out: it is counted as no request started, and heard as number 0.
  return startAnswered(std::move(request), std::move(callbacks), std::move(stored), std::nullopt, 0);
}

std::shared_ptr<HttpTask> HttpClient::startAnswered(Request request, Callbacks callbacks, Response response,
                                                    std::optional<Error> error, std::uint64_t number) {
  auto task = HttpTask::create(request.method, request.url, [this](HttpTask& t) { cancel(t.identifier()); });
  const auto id = task->identifier();
  pending_.emplace(id, Pending{task, std::move(callbacks), nullptr, base::activity::begin(), number,
                              base::cause::current()});
  base::RunLoop::main().post([this, id, response = std::move(response), error = std::move(error)]() mutable {
    deliverCompletion(id, std::move(response), std::move(error));
  });
  return task;
}

void HttpClient::endSession() {
  // Whatever the driver already posted for these requests finds them gone, as for a cancel.
  ++session_;
  auto ended = std::exchange(pending_, {});
  for (auto& [id, pending] : ended) {
    driver_->cancel(id);
    if (pending.deadline) pending.deadline->invalidate();
    pending.task->cancel();
  }
  // Told once every one of them has stopped: a starter may start the next request from here.
  for (auto& [id, pending] : ended)
    if (pending.callbacks.dropped) pending.callbacks.dropped();
}

void HttpClient::cancel(std::uint64_t identifier) {
  if (auto it = pending_.find(identifier); it != pending_.end()) {
    if (it->second.deadline) it->second.deadline->invalidate();
    pending_.erase(it);
  }
  driver_->cancel(identifier);
}

void HttpClient::expire(std::uint64_t identifier) {
  if (!pending_.count(identifier)) return;
  driver_->cancel(identifier);
  deliverCompletion(identifier, Response{}, Error::transport(Error::timedOut, "The request timed out."));
}

void HttpClient::cancelAll() {
  std::vector<std::shared_ptr<HttpTask>> tasks;
  for (auto& [id, pending] : pending_) tasks.push_back(pending.task);
  for (auto& task : tasks) task->cancel();
}

void HttpClient::deliverResponse(std::uint64_t identifier, const Response& response) {
  auto it = pending_.find(identifier);
  if (it == pending_.end() || !it->second.callbacks.response) return;
  auto report = it->second.callbacks.response;
  base::cause::Scope cause(it->second.cause);
  report(response);
}

void HttpClient::deliverUploadProgress(std::uint64_t identifier, std::int64_t sent, std::int64_t total) {
  auto it = pending_.find(identifier);
  if (it == pending_.end() || !it->second.callbacks.uploadProgress) return;
  auto report = it->second.callbacks.uploadProgress;
  base::cause::Scope cause(it->second.cause);
  report(sent, total);
}

void HttpClient::deliverDownloadProgress(std::uint64_t identifier, std::int64_t received, std::int64_t expected) {
  auto it = pending_.find(identifier);
  if (it == pending_.end() || !it->second.callbacks.downloadProgress) return;
  auto report = it->second.callbacks.downloadProgress;
  base::cause::Scope cause(it->second.cause);
  report(received, expected);
}

void HttpClient::deliverCompletion(std::uint64_t identifier, Response response, std::optional<Error> error) {
  auto it = pending_.find(identifier);
  if (it == pending_.end()) return;
  Pending pending = std::move(it->second);
  pending_.erase(it);
  if (pending.deadline) pending.deadline->invalidate();
  pending.task->complete(std::move(response), std::move(error));
  // What the answer leads to comes of what the request came of.
  base::cause::Scope cause(pending.cause);
  if (hearer_) hearer_(pending.number, pending.task->response(), pending.task->error());
  if (pending.callbacks.completion) pending.callbacks.completion(pending.task->response(), pending.task->error());
}

}  // namespace net
