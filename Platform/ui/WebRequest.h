#pragma once
// What a web view is asked to load: an address, whether stored pages may answer, and how
// long the load may wait without any bytes moving; or a file the application itself names.

#include <filesystem>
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
  // The file on the device to show, set only by fileRequest(): an address (a reply's, a
  // link's) never reads a file, whatever its scheme.
  std::filesystem::path file{};

  // The request for a file the application itself names (a downloaded PDF): its address is
  // the file's file:// address, as the page shows it.
  static WebRequest fileRequest(const std::filesystem::path& path) {
    return WebRequest{.url = "file://" + path.string(), .file = path};
  }

  bool operator==(const WebRequest&) const = default;
};

}  // namespace ui
