#pragma once
// The operation-style manager: made for a request or a few, with a base address, a
// time-out on its serializer and a reply parser; no extra headers and no cache.

#include <memory>
#include <string>

#include "net/HttpManager.h"

namespace net {

class OperationManager : public HttpManager {
 public:
  // An empty base address takes every path as an absolute address.
  static std::shared_ptr<OperationManager> create(std::string baseURL = {});

 private:
  explicit OperationManager(std::string baseURL) : HttpManager(std::move(baseURL)) {}
};

}  // namespace net
