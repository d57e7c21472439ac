#pragma once
// The bytes at an address, for the pictures that are kept on the device (the doctor's
// avatar). The phone read them synchronously on the main thread, freezing every screen for
// as long as the read took; here the HTTP client's worker reads them and the main queue
// hands them over.

#include <functional>
#include <string>

#include "base/PropertyList.h"

class RemoteBytes {
 public:
  // Seconds without a byte before the read gives up.
  static constexpr double kTimeout = 20;

  // `done` runs once, on the main queue: with the bytes, or with none when there is no
  // address, the read fails, takes longer than `timeout` seconds or the server answers with
  // an error status. An empty address answers at once. It never runs when the session the read
  // was made under ends first (net::HttpClient::endSession).
  static void fetch(const std::string& url, std::function<void(base::Bytes bytes)> done, double timeout = kTimeout);
};
