/*
 * Creates managers under shared ownership, with plain new because make_shared cannot reach the
 * private constructor.
 */
#include "net/OperationManager.h"

namespace net {

std::shared_ptr<OperationManager> OperationManager::create(std::string baseURL) {
  return std::shared_ptr<OperationManager>(new OperationManager(std::move(baseURL)));
}

}  // namespace net
