#include "base/NotificationCenter.h"

#include <algorithm>

#include "base/RunLoop.h"

namespace base {

namespace {
// Below this many observers a sweep or a compaction is not worth its walk.
constexpr std::size_t kFewObservers = 64;
}  // namespace

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: objects that live until exit (shared managers) stop observing in
  // their destructors, which may run after this centre's would have.
  static NotificationCenter* const center = new NotificationCenter;
  return *center;
}

NotificationCenter::Token NotificationCenter::add(Observer observer) {
  sweepWhenGrown();
  observer.token = nextToken_++;
  auto added = std::make_shared<Observer>(std::move(observer));
  byName_[added->name].push_back(added);
  if (added->weak) byOwner_.emplace(added->ownerId, added->token);
  byToken_.emplace(added->token, added);
  return added->token;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Block block, const void* sender) {
  return add({0, name, sender, std::move(block), {}, nullptr, false});
}

NotificationCenter::Token NotificationCenter::addObserver(const std::weak_ptr<void>& owner, const std::string& name,
                                                          Block block, const void* sender) {
  const void* id = owner.lock().get();
  return add({0, name, sender, std::move(block), owner, id, true});
}

void NotificationCenter::remove(Token token) {
  auto it = byToken_.find(token);
  if (it == byToken_.end()) return;
  Observer& observer = *it->second;
  observer.removed = true;
  // What the block holds goes now, not when the name's list is next compacted.
  observer.block = nullptr;
  observer.owner.reset();
  if (observer.weak) {
    auto [from, to] = byOwner_.equal_range(observer.ownerId);
    for (auto owned = from; owned != to; ++owned) {
      if (owned->second != token) continue;
      byOwner_.erase(owned);
      break;
    }
  }
  byToken_.erase(it);
  ++removedListed_;
  compactWhenStale();
}

void NotificationCenter::compactWhenStale() {
  if (removedListed_ < std::max(kFewObservers, byToken_.size())) return;
  for (auto named = byName_.begin(); named != byName_.end();) {
    std::erase_if(named->second, [](const std::shared_ptr<Observer>& observer) { return observer->removed; });
    named = named->second.empty() ? byName_.erase(named) : std::next(named);
  }
  removedListed_ = 0;
}

void NotificationCenter::sweepWhenGrown() {
  if (byToken_.size() < std::max(kFewObservers, 2 * sweptAt_)) return;
  std::vector<Token> gone;
  for (const auto& [token, observer] : byToken_)
    if (observer->weak && observer->owner.expired()) gone.push_back(token);
  for (Token token : gone) remove(token);
  sweptAt_ = byToken_.size();
}

void NotificationCenter::removeObserver(Token token) { remove(token); }

void NotificationCenter::removeObserver(const void* owner) {
  if (!owner) return;
  std::vector<Token> owned;
  auto [from, to] = byOwner_.equal_range(owner);
  for (auto it = from; it != to; ++it) owned.push_back(it->second);
  for (Token token : owned) remove(token);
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
  // Observers may add or remove observers while being told: work on a snapshot of the
  // name's observers, skipping those removed meanwhile, and call a copy of each block, which
  // lives while it runs though its observer is removed.
  auto named = byName_.find(note.name);
  if (named == byName_.end()) return;
  const std::vector<std::shared_ptr<Observer>> told = named->second;
  for (const auto& observer : told) {
    if (observer->removed || (observer->sender && observer->sender != note.object)) continue;
    std::shared_ptr<void> alive;  // keeps a weak owner alive while its block runs
    if (observer->weak && !(alive = observer->owner.lock())) {
      remove(observer->token);
      continue;
    }
    Block block = observer->block;
    block(note);
  }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
  auto named = byName_.find(name);
  if (named == byName_.end()) return 0;
  return std::count_if(named->second.begin(), named->second.end(), [](const std::shared_ptr<Observer>& observer) {
    return !observer->removed && (!observer->weak || !observer->owner.expired());
  });
}

void NotificationCenter::removeAll() {
  for (auto& [token, observer] : byToken_) {
    observer->removed = true;
    observer->block = nullptr;
  }
  byName_.clear();
  byToken_.clear();
  byOwner_.clear();
  removedListed_ = 0;
  sweptAt_ = 0;
}

}  // namespace base
