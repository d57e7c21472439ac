/*
 * Turns one HTTP request into a single callback that carries bytes but no reason for a failure, so
 * an empty body and a failed read look alike to the caller.
 */
#include "Tool/RemoteBytes.h"

#include <optional>
#include <utility>

#include "net/HttpClient.h"

void RemoteBytes::fetch(const std::string& url, std::function<void(base::Bytes bytes)> done, double timeout) {
  if (url.empty()) {
    // Runs before fetch returns, so the caller's state must be ready beforehand.
    if (done) done({});
    return;
  }
  net::Request request;
  request.url = url;
  request.timeout = timeout;
  request.followsRedirectsAcrossHosts = true;
  net::HttpClient::Callbacks callbacks;
  callbacks.completion = [done = std::move(done)](const net::Response& response, const std::optional<net::Error>& error) {
    base::Bytes bytes;
    if (!error && response.isSuccessStatus()) bytes.assign(response.body.begin(), response.body.end());
    if (done) done(std::move(bytes));
  };
  net::HttpClient::shared().start(std::move(request), std::move(callbacks));
}
