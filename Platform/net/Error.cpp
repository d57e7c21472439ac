/*
 * Builds error values for the three domains and reads a failed file write back as a statement
 * about the storage. writeFailed() turns the system's error number into a code and keeps the
 * number; writeFault() later needs both.
 */
#include "net/Error.h"

#include <cstring>

#include "base/Storage.h"

namespace net {

Error Error::transport(Code code, std::string text) { return Error{kTransportDomain, code, std::move(text)}; }

Error Error::writeFailed(int errnum, std::string text) {
  Error error =
      transport(base::storage::isNoRoom(errnum) ? storageFull : fileFailed, std::move(text) + ": " + std::strerror(errnum));
  error.systemError = errnum;
  return error;
}

std::optional<base::storage::WriteFault> Error::writeFault() const {
  // The domains share one set of codes, so the domain is checked first: a reply error says nothing
  // of the storage, whatever its code.
  if (domain != kTransportDomain && domain != kDownloadDomain) return std::nullopt;
  if (code == storageFull) return base::storage::WriteFault::NoRoom;
  if (code != fileFailed) return std::nullopt;
  // A fileFailed made directly by transport() or download() has no system number to look up, so 0
  // becomes NotNow.
  return systemError == 0 ? base::storage::WriteFault::NotNow : base::storage::writeFaultOf(systemError);
}

Error Error::reply(Code code, std::string text) { return Error{kReplyDomain, code, std::move(text)}; }

Error Error::download(Code code, std::string text) { return Error{kDownloadDomain, code, std::move(text)}; }

Error Error::httpStatus(int status, const char* domain) {
  std::string text = "HTTP status " + std::to_string(status);
  // The phrase is added only when there is one: 404 gives "HTTP status 404 (Not Found)", 418 just
  // "HTTP status 418".
  if (const char* reason = reasonPhrase(status); *reason) text += std::string(" (") + reason + ")";
  Error error{domain, badStatus, std::move(text)};
  error.status = status;
  return error;
}

Error Error::cancelledError() { return transport(cancelled, "The request was cancelled."); }

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // httpStatus() reads the first character of the result, so an unlisted status must give an
    // empty string, not null.
    default: return "";
  }
}

}  // namespace net
