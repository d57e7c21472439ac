/*
 * Applies the session's configuration to outgoing requests and puts the reply cache around the
 * inherited sendParsed. The request time-out goes in early, through the serializer that the
 * constructor sets up, while extra headers and the resource time-out are added in send. From there
 * a request takes one of three routes: answered by a stored reply, sent plainly, or sent with a
 * hook that stores its reply.
 */
#include "net/SessionManager.h"

namespace net {

std::shared_ptr<SessionManager> SessionManager::create(std::string baseURL) {
  return create(std::move(baseURL), Configuration{});
}

std::shared_ptr<SessionManager> SessionManager::create(std::string baseURL, Configuration configuration) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<SessionManager>(new SessionManager(std::move(baseURL), std::move(configuration)));
}

SessionManager::SessionManager(std::string baseURL, Configuration configuration)
    : HttpManager(std::move(baseURL)), configuration_(std::move(configuration)) {
  requestSerializer().setTimeoutInterval(configuration_.requestTimeout);
}

void SessionManager::startMonitoringReachability() { base::Reachability::shared().startMonitoring(); }

base::Reachability::Status SessionManager::reachabilityStatus() const { return base::Reachability::shared().status(); }

std::shared_ptr<HttpTask> SessionManager::send(Request request, Success success, Failure failure,
                                               Progress uploadProgress) {
  // The session's headers fill in what the request does not set itself.
  for (const auto& [name, value] : configuration_.additionalHeaders)
    if (request.header(name).empty()) request.headers.emplace_back(name, value);
  request.resourceTimeout = configuration_.resourceTimeout;

  auto cache = configuration_.urlCache;
  if (cache && requestSerializer().cachePolicy() == CachePolicy::storedReplyFirst) {
    // A miss falls through to the sending below, where the reply is then stored for next time.
    if (auto stored = cache->storedResponse(request))
      return sendParsed(std::move(request), std::move(success), std::move(failure), {}, {}, std::move(stored));
  }
  if (!cache) return sendParsed(std::move(request), std::move(success), std::move(failure), std::move(uploadProgress));
  // The hook captures the shared pointer by value, so the cache stays alive for it even if the
  // manager is gone by then.
  return sendParsed(std::move(request), std::move(success), std::move(failure), std::move(uploadProgress),
                    [cache](const Request& sent, const Response& response) { cache->store(sent, response); });
}

}  // namespace net
