#pragma once
// A failed request as a value: a domain, a code within it and a text a person can
// read. Transport failures, replies the parser refused and download failures each
// have their own domain.

#include <optional>
#include <string>

#include "base/Storage.h"

namespace net {

struct Error {
  // Domains.
  static constexpr const char* kTransportDomain = "net.transport";
  static constexpr const char* kReplyDomain = "net.reply";
  static constexpr const char* kDownloadDomain = "net.download";

  // Codes.
  enum Code {
    badURL = 1,
    cannotConnect,
    timedOut,
    connectionLost,
    replyTooLarge,
    cancelled,
    transportFailed,
    badStatus,
    unacceptableContentType,
    invalidJson,
    fileFailed,
    notAPicture,
    redirectRefused,
    // A file could not take the bytes for want of room: the storage is full (ENOSPC), the
    // owner's quota is spent (EDQUOT) or the file may grow no larger there (EFBIG).
    storageFull,
    // An answer ended, by its own framing, short of the bytes it said it carries.
    replyTooShort,
  };

  std::string domain;
  int code = 0;
  std::string text;
  // The HTTP status behind a badStatus error; 0 otherwise.
  int status = 0;
  // The system's error number behind a file that could not be written (storageFull, fileFailed).
  int systemError = 0;

  static Error transport(Code code, std::string text);
  // A file that could not be written, by the system's error number: storageFull when there is
  // no room for it, fileFailed otherwise.
  static Error writeFailed(int errnum, std::string text);
  // What a local file that could not be written or kept says of the storage (base/Storage.h):
  // nothing for a failure of the network, the server or the reply.
  std::optional<base::storage::WriteFault> writeFault() const;
  // "HTTP status 404 (Not Found)" in the reply domain, or in `domain` when given.
  static Error httpStatus(int status, const char* domain = kReplyDomain);
  static Error reply(Code code, std::string text);
  static Error download(Code code, std::string text);
  static Error cancelledError();

  bool is(const char* errorDomain, int errorCode) const { return domain == errorDomain && code == errorCode; }
  // Whether the server refused the request for its size: a body too large (413) or an
  // address too long (414). The request reached the server; the network is not at fault.
  bool isRequestTooLong() const { return code == badStatus && (status == 413 || status == 414); }
};

// The standard reason phrase of an HTTP status ("Not Found"), or "" when unknown.
const char* reasonPhrase(int status);

}  // namespace net
