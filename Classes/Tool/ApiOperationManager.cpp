/*
 * Sends each request through a client of its own: the static helpers make a manager, hand it the
 * request and drop their pointer on return. The two adapters fit the callers' blocks, which take
 * just a reply or an error, to the handlers of net::HttpManager, which also pass the task.
 */
#include "Tool/ApiOperationManager.h"

#include "base/Settings.h"
#include "ui/Image.h"

namespace {

// The block is moved into the handler, which then owns it until the request is done with it. It is
// tested first because calling an empty std::function throws.
net::HttpManager::Success replyOnly(ApiOperationManager::ReplyBlock success) {
  return [success = std::move(success)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
    if (success) success(reply);
  };
}

net::HttpManager::Failure errorOnly(ApiOperationManager::ErrorBlock failure) {
  return [failure = std::move(failure)](const std::shared_ptr<net::HttpTask>&, const net::Error& error) {
    if (failure) failure(error);
  };
}

}  // namespace

ApiOperationManager::ApiOperationManager(std::string baseURL, double timeout) : net::HttpManager(std::move(baseURL)) {
  requestSerializer().setTimeoutInterval(timeout);
}

std::shared_ptr<ApiOperationManager> ApiOperationManager::manager() {
  // The constructor is private, so std::make_shared cannot reach it and the object is made with
  // `new` here.
  return std::shared_ptr<ApiOperationManager>(
      new ApiOperationManager(base::Settings::shared().apiBaseURL(), kTimeout));
}

void ApiOperationManager::getWithUrl(const std::string& path, const base::Value& parameters, ReplyBlock success,
                                     ErrorBlock failure) {
  manager()->GET(path, parameters, replyOnly(std::move(success)), errorOnly(std::move(failure)));
}

void ApiOperationManager::postWithUrl(const std::string& path, const base::Value& parameters, ReplyBlock success,
                                      ErrorBlock failure) {
  std::shared_ptr<ApiOperationManager> client(
      new ApiOperationManager(base::Settings::shared().apiBaseURL(), kShortPostTimeout));
  client->POST(path, parameters, replyOnly(std::move(success)), errorOnly(std::move(failure)));
}

void ApiOperationManager::postWithUrl(const std::string& url, const base::Value& parameters,
                                      const std::shared_ptr<const ui::Image>& image, ReplyBlock success,
                                      ErrorBlock failure) {
  std::shared_ptr<ApiOperationManager> client(new ApiOperationManager({}, kTimeout));
  std::vector<net::FilePart> parts;
  // Without a picture the list of parts stays empty and the parameters are still posted.
  if (image) parts.push_back({"pic", "faker", "image/png", image->pngData()});
  client->POST(url, parameters, std::move(parts), replyOnly(std::move(success)), errorOnly(std::move(failure)));
}
