#pragma once
// A client of the API server made anew for each request: the API base address, a
// 20-second time-out, no extra header and no cache; the reply reaches the caller as
// parsed, nulls kept. GET, POST and multipart POST are those of net::HttpManager.

#include <functional>
#include <memory>
#include <string>

#include "base/Value.h"
#include "net/HttpManager.h"

namespace ui {
class Image;
}

class ApiOperationManager : public net::HttpManager {
 public:
  using ReplyBlock = std::function<void(const base::Value& reply)>;
  using ErrorBlock = std::function<void(const net::Error& error)>;

  static constexpr double kTimeout = 20;
  // The plain POST of postWithUrl() waits less than every other request.
  static constexpr double kShortPostTimeout = 15;

  // A new client on every call; the caller holds it for one request.
  static std::shared_ptr<ApiOperationManager> manager();

  // A GET of `path` under the API base; each block is called only when given.
  static void getWithUrl(const std::string& path, const base::Value& parameters, ReplyBlock success,
                         ErrorBlock failure);
  // The same as a POST, with the short time-out.
  static void postWithUrl(const std::string& path, const base::Value& parameters, ReplyBlock success,
                          ErrorBlock failure);
  // A multipart POST to an absolute address: the parameters, then the picture as PNG in
  // the part "pic" (file name "faker").
  static void postWithUrl(const std::string& url, const base::Value& parameters,
                          const std::shared_ptr<const ui::Image>& image, ReplyBlock success, ErrorBlock failure);

 private:
  ApiOperationManager(std::string baseURL, double timeout);
};
