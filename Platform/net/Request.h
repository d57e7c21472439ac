#pragma once
// One HTTP request as the client sends it: method, absolute address, headers, body,
// time-outs and where the reply's body goes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

struct Error;
struct Response;

using Headers = std::vector<std::pair<std::string, std::string>>;

// Whether what a request sends holds a secret: a password, its ciphertext, a code sent by text
// message. Such a request is never kept by a cache, nor its reply, and no log or error names
// its address's query or its body.
enum class Secrecy { none, secret };

// The value of a header (first match, case-insensitive), or "".
std::string headerValue(const Headers& headers, const std::string& name);
// Replaces the value of a header (case-insensitive match), or adds it.
void setHeader(Headers& headers, const std::string& name, std::string value);
// Whether `url` is an http or https address (the scheme in any letter case): the only ones a
// request goes to, and the only ones an address from outside (a reply, a page) may be.
bool isWebAddress(const std::string& url);

struct Request {
  // Replies held in memory are cut off here; larger bodies belong in a download.
  static constexpr std::size_t kDefaultMaxReplyBytes = 16 * 1024 * 1024;
  // A whole exchange of a client that asks for nothing shorter: a week, as the phone's.
  static constexpr double kDefaultResourceTimeout = 7 * 24 * 3600;

  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;
  // Seconds without any bytes moving (connecting included) before the request fails; 0 sets no limit.
  double timeout = 60;
  // Seconds the whole exchange may take, counted on the main run loop's clock (a manual
  // clock in tests); 0 takes `timeout`, so a server that trickles bytes holds the caller no
  // longer than the time-out it asked for. With neither set there is no limit.
  double resourceTimeout = 0;
  std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
  // When set, the body of a 200 or a 206 goes to this file instead of memory: appended on 206,
  // written afresh on 200. Bodies of other statuses (a 204, a 304) stay in memory (capped) and
  // leave the file as it was.
  std::filesystem::path downloadFile;
  // With `downloadFile`: the most the file may hold, bytes it kept from before included. An
  // answer announcing more fails before the file is touched; one that sends more than this,
  // or more than it announced, is stopped there.
  std::uint64_t maxDownloadBytes = UINT64_MAX;
  // With `downloadFile`: a 200 or 206 answer that is a web page (text/html) fails before the file is
  // touched, as the error or sign-in page a server sends in place of a document.
  bool downloadRefusesPages = false;
  // With `downloadFile` and a range asked for: the total of the file whose beginning the file
  // holds. A 206 stating another total, or none, fails before the file is touched: the server's
  // file is no longer the one begun.
  std::optional<std::uint64_t> downloadResumesTotal;
  // With `downloadFile`: told of an answer that writes the file (its status, headers and
  // length) before the file is opened, to keep what vouches for the bytes to come; an error it
  // gives stops the transfer there, the file as it was. It runs inside the transfer, so it
  // starts and cancels no request.
  std::function<std::optional<Error>(const Response& head)> downloadBegins;
  // A redirect is followed to the same host only (http and https), so a form never goes to a
  // host it was not written for. Pictures and pages set this to follow one to any host; a
  // request with a body still never does. Whatever this says, a request that went over TLS
  // never goes on without it.
  bool followsRedirectsAcrossHosts = false;
  Secrecy secrecy = Secrecy::none;

  bool carriesSecret() const { return secrecy == Secrecy::secret; }
  // The address as a log or an error may name it: without its query and fragment when the
  // request carries a secret.
  std::string loggedAddress() const;

  std::string header(const std::string& name) const { return headerValue(headers, name); }
  void setHeader(const std::string& name, std::string value) { net::setHeader(headers, name, std::move(value)); }
};

}  // namespace net
