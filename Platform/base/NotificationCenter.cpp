#include "base/NotificationCenter.h"

#include <algorithm>

#include "base/RunLoop.h"

namespace base {

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: objects that live until exit (shared managers) stop observing in
  // their destructors, which may run after this centre's would have.
  static NotificationCenter* const center = new NotificationCenter;
  return *center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Block block, const void* sender) {
  Token token = nextToken_++;
  observers_.push_back({token, name, sender, std::move(block), {}, nullptr, false});
  return token;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::weak_ptr<void>& owner, const std::string& name,
                                                          Block block, const void* sender) {
  Token token = nextToken_++;
  const void* id = owner.lock().get();
  observers_.push_back({token, name, sender, std::move(block), owner, id, true});
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  std::erase_if(observers_, [&](const Observer& o) { return o.token == token; });
}

void NotificationCenter::removeObserver(const void* owner) {
  if (!owner) return;
  std::erase_if(observers_, [&](const Observer& o) { return o.weak && o.ownerId == owner; });
}

void NotificationCenter::post(const std::string& name, const void* sender, Value userInfo) {
  Notification note{name, sender, std::move(userInfo)};
  if (RunLoop::isMainThread()) {
    deliver(note);
  } else {
    RunLoop::main().post([this, note = std::move(note)] { deliver(note); });
  }
}

void NotificationCenter::deliver(const Notification& note) {
  // Observers may add or remove observers while being told: work on a snapshot of
  // tokens and look each one up again before calling it.
  std::vector<Token> tokens;
  for (const auto& o : observers_)
    if (o.name == note.name && (!o.sender || o.sender == note.object)) tokens.push_back(o.token);

  for (Token token : tokens) {
    auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.token == token; });
    if (it == observers_.end()) continue;
    std::shared_ptr<void> alive;  // keeps a weak owner alive while its block runs
    if (it->weak && !(alive = it->owner.lock())) {
      observers_.erase(it);
      continue;
    }
    Block block = it->block;
    block(note);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  return std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) {
    return o.name == name && (!o.weak || !o.owner.expired());
  });
}

void NotificationCenter::removeAll() { observers_.clear(); }

}  // namespace base
