#pragma once
// Hears one PDF download, on the main run loop, in this order: the server's first answer,
// each step of progress, the error of a failure, and the end (not after a plain cancel).
// Every report is optional.

#include <cstdint>
#include <string>

#include "net/Error.h"
#include "net/Response.h"

class BlobDownloader;

class BlobDownloaderDelegate {
 public:
  virtual ~BlobDownloaderDelegate() = default;
  // The server's answer was accepted; the bytes follow.
  virtual void download(BlobDownloader& /*downloader*/, const net::Response& /*response*/) {}
  // Bytes received so far (those already in the file included) of the expected total, and
  // their share, within 0…1.
  virtual void download(BlobDownloader& /*downloader*/, std::uint64_t /*received*/, std::uint64_t /*total*/,
                        float /*progress*/) {}
  // The download failed (BlobDownloader::kErrorDomain codes, or the transport's error).
  virtual void download(BlobDownloader& /*downloader*/, const net::Error& /*error*/) {}
  // The download ended: the file at `path` is complete when `success`; `path` is empty for a
  // failure before any file was chosen.
  virtual void download(BlobDownloader& /*downloader*/, bool /*success*/, const std::string& /*path*/) {}
};
