#pragma once
// Loose coupling by name: observers register a block for a notification name
// (optionally from one sender only) and every post reaches them on the main run loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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
  };
  void deliver(const Notification& note);

  std::vector<Observer> observers_;
  Token nextToken_ = 1;
};

}  // namespace base
