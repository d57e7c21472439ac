#include "base/Activity.h"

#include <algorithm>
#include <vector>

namespace base::activity {
namespace {

std::vector<std::weak_ptr<void>>& tokens() {
  static auto* list = new std::vector<std::weak_ptr<void>>();  // outlives static teardown
  return *list;
}

}  // namespace

std::shared_ptr<void> begin() {
  auto token = std::make_shared<int>(0);
  tokens().push_back(token);
  return token;
}

bool any() {
  auto& list = tokens();
  std::erase_if(list, [](const std::weak_ptr<void>& token) { return token.expired(); });
  return !list.empty();
}

void reset() { tokens().clear(); }

}  // namespace base::activity
