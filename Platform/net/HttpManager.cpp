/*
 * Turns a path and parameters into a request, sends it through the shared HttpClient and hands the
 * parsed reply to a success or a failure block. GET and both POSTs build with the serializer and
 * pass through the virtual send, so an override sees each of them; send goes on to sendParsed,
 * which wraps the blocks in one completion ending in finish. That completion captures what it
 * needs but not the manager, so it can run after the manager is gone.
 */
#include "net/HttpManager.h"

#include <curl/curl.h>

#include "net/HttpClient.h"
#include "net/JsonReplyParser.h"

namespace net {

HttpManager::HttpManager(std::string baseURL)
    : baseURL_(std::move(baseURL)), parser_(std::make_shared<JsonReplyParser>()) {}

// The end of the base counts: one ending in /api/ turns "users" into /api/users, one ending in
// /api turns it into /users. With no base, or when curl rejects either address, the path comes
// back unchanged.
std::string HttpManager::urlFor(const std::string& path) const {
  if (baseURL_.empty()) return path;
  CURLU* url = curl_url();
  std::string resolved = path;
  // Setting a relative address on a handle that holds one resolves it against it.
  if (curl_url_set(url, CURLUPART_URL, baseURL_.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, path.c_str(), 0) == CURLUE_OK) {
    char* text = nullptr;
    if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) resolved = text;
    curl_free(text);
  }
  curl_url_cleanup(url);
  return resolved;
}

std::shared_ptr<HttpTask> HttpManager::GET(const std::string& path, const base::Value& parameters, Success success,
                                           Failure failure, Secrecy secrecy) {
  Request request = serializer_.request("GET", urlFor(path), parameters);
  request.secrecy = secrecy;
  return send(std::move(request), std::move(success), std::move(failure), {});
}

std::shared_ptr<HttpTask> HttpManager::POST(const std::string& path, const base::Value& parameters, Success success,
                                            Failure failure, Secrecy secrecy) {
  Request request = serializer_.request("POST", urlFor(path), parameters);
  request.secrecy = secrecy;
  return send(std::move(request), std::move(success), std::move(failure), {});
}

std::shared_ptr<HttpTask> HttpManager::POST(const std::string& path, const base::Value& parameters,
                                            std::vector<FilePart> files, Success success, Failure failure,
                                            Progress uploadProgress) {
  return send(serializer_.multipartRequest(urlFor(path), parameters, std::move(files)), std::move(success),
              std::move(failure), std::move(uploadProgress));
}

std::shared_ptr<HttpTask> HttpManager::send(Request request, Success success, Failure failure,
                                            Progress uploadProgress) {
  return sendParsed(std::move(request), std::move(success), std::move(failure), std::move(uploadProgress));
}

std::shared_ptr<HttpTask> HttpManager::sendParsed(Request request, Success success, Failure failure,
                                                  Progress uploadProgress,
                                                  std::function<void(const Request&, const Response&)> onReply,
                                                  std::optional<Response> stored) {
  HttpClient::Callbacks callbacks;
  callbacks.uploadProgress = std::move(uploadProgress);
  // The task is known only once started; the completion reaches it through this slot.
  auto slot = std::make_shared<std::weak_ptr<HttpTask>>();
  // Copied only when onReply will need it, and here because the request is moved into the client
  // below.
  auto sent = onReply ? std::make_shared<Request>(request) : nullptr;
  // The parser is captured as it is now, so a later setReplyParser affects only requests sent
  // after it.
  callbacks.completion = [parser = parser_, slot, sent, onReply = std::move(onReply), success = std::move(success),
                          failure = std::move(failure)](const Response& response, const std::optional<Error>& error) {
    // The slot holds the task weakly, so the callbacks do not keep it alive. Filling it after the
    // start is in time, since the client reports on a later turn of the run loop.
    auto task = slot->lock();
    if (!task) return;
    // Runs for any HTTP status, a 404 included, before the parser judges the reply.
    if (onReply && !error) onReply(*sent, response);
    finish(*parser, task, response, error, success, failure);
  };
  auto task = stored ? HttpClient::shared().answer(std::move(request), std::move(*stored), std::move(callbacks))
                     : HttpClient::shared().start(std::move(request), std::move(callbacks));
  *slot = task;
  return task;
}

// At most one block runs: failure for a transport error or a reply the parser refuses, success
// otherwise. An empty block is skipped.
void HttpManager::finish(const ReplyParser& parser, const std::shared_ptr<HttpTask>& task, const Response& response,
                         const std::optional<Error>& error, const Success& success, const Failure& failure) {
  if (error) {
    if (failure) failure(task, *error);
    return;
  }
  auto result = parser.parse(response);
  if (result.error) {
    if (failure) failure(task, *result.error);
  } else if (success) {
    success(task, result.object);
  }
}

}  // namespace net
