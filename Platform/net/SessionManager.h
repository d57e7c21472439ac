#pragma once
// The session-style manager: one shared configuration (extra headers, request and
// resource time-outs, a URL cache) for every request, a cache policy set on the
// serializer before each request, and the shared reachability monitor of base.

#include <memory>
#include <string>

#include "base/Reachability.h"
#include "net/HttpManager.h"
#include "net/UrlCache.h"

namespace net {

class SessionManager : public HttpManager {
 public:
  struct Configuration {
    Headers additionalHeaders;
    // Seconds without progress before a request fails.
    double requestTimeout = 60;
    // Seconds a whole exchange may take.
    double resourceTimeout = Request::kDefaultResourceTimeout;
    std::shared_ptr<UrlCache> urlCache;
  };

  static std::shared_ptr<SessionManager> create(std::string baseURL);
  static std::shared_ptr<SessionManager> create(std::string baseURL, Configuration configuration);

  const Configuration& configuration() const { return configuration_; }

  // Starts the shared monitor; its first report comes at the run loop's next turn.
  void startMonitoringReachability();
  // The monitor's last report: unknown before the first.
  base::Reachability::Status reachabilityStatus() const;

 protected:
  std::shared_ptr<HttpTask> send(Request request, Success success, Failure failure, Progress uploadProgress) override;

 private:
  SessionManager(std::string baseURL, Configuration configuration);

  Configuration configuration_;
};

}  // namespace net
