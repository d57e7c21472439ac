#pragma once
// What a web view is asked to load: an address, whether stored pages may answer, and how
// long the load may wait without any bytes moving.

#include <string>

namespace ui {

struct WebRequest {
  enum class CachePolicy {
    // Loads from the network and keeps the page.
    UseProtocolCachePolicy,
    // The same: loads from the network whatever is stored.
    ReloadIgnoringLocalCacheData,
    // A stored page when there is one, else the network.
    ReturnCacheDataElseLoad,
    // A stored page or a failure; never the network.
    ReturnCacheDataDontLoad,
  };

  std::string url;
  CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
  double timeoutInterval = 60;

  bool operator==(const WebRequest&) const = default;
};

}  // namespace ui
