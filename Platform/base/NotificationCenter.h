#pragma once
// Loose coupling by name: observers register a block for a notification name
// (optionally from one sender only) and every post reaches them on the main run loop.
// A post costs what the observers of its name cost, however many observe other names, and
// an observer whose owner is gone is let go with its block even if its name is never posted.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Value.h"

namespace base {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender, compared by identity
  Value userInfo;
};

class NotificationCenter {
 public:
  using Block = std::function<void(const Notification&)>;
  using Token = std::uint64_t;

  static NotificationCenter& defaultCenter();

  // Observes `name` with a block; `sender` filters to posts from that object only.
  Token addObserver(const std::string& name, Block block, const void* sender = nullptr);
  // Observes weakly on behalf of `owner`: once the owner is gone the observer is skipped and dropped.
  Token addObserver(const std::weak_ptr<void>& owner, const std::string& name, Block block,
                    const void* sender = nullptr);

  void removeObserver(Token token);
  // Removes every observer registered on behalf of `owner` (by identity).
  void removeObserver(const void* owner);

  // Delivers at once when called on the main thread; from another thread the
  // delivery is posted to the main run loop.
  void post(const std::string& name, const void* sender = nullptr, Value userInfo = Value());

  std::size_t observerCount(const std::string& name) const;
  void removeAll();

 private:
  struct Observer {
    Token token;
    std::string name;
    const void* sender;
    Block block;
    std::weak_ptr<void> owner;
    const void* ownerId;
    bool weak;
    bool removed = false;
  };

  Token add(Observer observer);
  void remove(Token token);
  // Drops from the lists by name the observers removed since the last time, once there are
  // more of them than observers: a name's list holds what lives, at a constant cost per removal.
  void compactWhenStale();
  // Lets go of the observers whose owners are gone, once the observers have doubled since
  // the last sweep: what owners leave behind stays within what lives, at a constant cost
  // per observer added.
  void sweepWhenGrown();
  void deliver(const Notification& note);

  // Each name's observers in the order of registration, which is the order of delivery; one
  // removed stays marked as such until the list is next compacted.
  std::unordered_map<std::string, std::vector<std::shared_ptr<Observer>>> byName_;
  std::unordered_map<Token, std::shared_ptr<Observer>> byToken_;
  std::unordered_multimap<const void*, Token> byOwner_;
  std::size_t removedListed_ = 0;
  std::size_t sweptAt_ = 0;
  Token nextToken_ = 1;
};

}  // namespace base
