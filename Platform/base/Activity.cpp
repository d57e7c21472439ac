/*
 * Keeps weak references to handed-out tokens, so dropping the last owner ends the work without any
 * call back here.
 */
#include "base/Activity.h"

#include <algorithm>
#include <vector>

#include "base/Dispatch.h"

namespace base::activity {
namespace {

struct Token {
  std::weak_ptr<void> life;
  Kind kind;
};

std::vector<Token>& tokens() {
  static auto* list = new std::vector<Token>();  // outlives static teardown
  return *list;
}

std::vector<Token>& living() {
  auto& list = tokens();
  // Expired entries are swept out only when someone asks, since nothing removes them earlier.
  std::erase_if(list, [](const Token& token) { return token.life.expired(); });
  return list;
}

}  // namespace

std::shared_ptr<void> begin(Kind kind) {
  // The number means nothing; only the pointer's lifetime counts.
  auto token = std::make_shared<int>(0);
  tokens().push_back({token, kind});
  return token;
}

void endOnMainQueue(std::shared_ptr<void> token) {
  base::dispatch::async(base::dispatch::mainQueue(), [token = std::move(token)]() mutable { token.reset(); });
}

bool any() { return !living().empty(); }

bool any(Kind kind) {
  return std::ranges::any_of(living(), [kind](const Token& token) { return token.kind == kind; });
}

// Tokens still held stay valid but are no longer counted.
void reset() { tokens().clear(); }

}  // namespace base::activity
