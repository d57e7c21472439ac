#pragma once
// What the session-style and operation-style managers share: a base address that
// relative paths resolve against, a request serializer, a reply parser, and GET, POST
// and multipart POST handing the parsed reply to a success or a failure block on the
// main run loop. A request runs to its end even when its manager is gone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "net/Error.h"
#include "net/HttpTask.h"
#include "net/MultipartForm.h"
#include "net/ReplyParser.h"
#include "net/RequestSerializer.h"

namespace net {

class HttpManager {
 public:
  using Success = std::function<void(const std::shared_ptr<HttpTask>& task, const base::Value& reply)>;
  using Failure = std::function<void(const std::shared_ptr<HttpTask>& task, const Error& error)>;
  using Progress = std::function<void(std::int64_t sent, std::int64_t total)>;

  virtual ~HttpManager() = default;

  const std::string& baseURL() const { return baseURL_; }
  RequestSerializer& requestSerializer() { return serializer_; }
  const ReplyParser& replyParser() const { return *parser_; }
  void setReplyParser(std::shared_ptr<const ReplyParser> parser) { parser_ = std::move(parser); }

  // A relative path resolved against the base address; an absolute address as it is.
  std::string urlFor(const std::string& path) const;

  // `secrecy` says whether the parameters hold a secret (Request::secrecy).
  std::shared_ptr<HttpTask> GET(const std::string& path, const base::Value& parameters, Success success,
                                Failure failure, Secrecy secrecy = Secrecy::none);
  std::shared_ptr<HttpTask> POST(const std::string& path, const base::Value& parameters, Success success,
                                 Failure failure, Secrecy secrecy = Secrecy::none);
  // Parameters as plain fields, then the file parts in order.
  std::shared_ptr<HttpTask> POST(const std::string& path, const base::Value& parameters, std::vector<FilePart> files,
                                 Success success, Failure failure, Progress uploadProgress = {});

 protected:
  explicit HttpManager(std::string baseURL);
  // Sends a built request; a manager may answer it otherwise or change it first.
  virtual std::shared_ptr<HttpTask> send(Request request, Success success, Failure failure, Progress uploadProgress);
  // Sends on the shared client and hands the parsed reply to the blocks; `onReply` sees
  // every completed exchange first. With `stored`, the client answers with that reply and sends
  // nothing. An answer whose session ended first reaches neither block (HttpClient::endSession).
  std::shared_ptr<HttpTask> sendParsed(Request request, Success success, Failure failure, Progress uploadProgress,
                                       std::function<void(const Request&, const Response&)> onReply = {},
                                       std::optional<Response> stored = std::nullopt);
  std::shared_ptr<const ReplyParser> sharedReplyParser() const { return parser_; }
  // Runs the parser on a reply and calls one of the blocks.
  static void finish(const ReplyParser& parser, const std::shared_ptr<HttpTask>& task, const Response& response,
                     const std::optional<Error>& error, const Success& success, const Failure& failure);

 private:
  std::string baseURL_;
  RequestSerializer serializer_;
  std::shared_ptr<const ReplyParser> parser_;
};

}  // namespace net
