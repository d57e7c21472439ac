#pragma once
// The targets and actions of a control, bar item or gesture recogniser. A target is held
// weakly, as on the phone: once it is gone its actions are skipped. Blocks without a
// target run as long as they are registered.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

template <typename Sender>
class TargetActions {
 public:
  using Block = std::function<void(Sender&)>;
  static constexpr unsigned kAllEvents = ~0u;

  // `method` may take the sender as any class derived from Sender; it is skipped when the sender is not one.
  template <typename T, typename S>
  void add(const std::shared_ptr<T>& target, void (T::*method)(S&), unsigned events = kAllEvents) {
    std::weak_ptr<T> weak = target;
    entries_.push_back({events, target.get(), weak, true, [weak, method](Sender& sender) {
                          auto strong = weak.lock();
                          auto* typed = dynamic_cast<S*>(&sender);
                          if (strong && typed) ((*strong).*method)(*typed);
                        }});
  }
  template <typename T>
  void add(const std::shared_ptr<T>& target, void (T::*method)(), unsigned events = kAllEvents) {
    std::weak_ptr<T> weak = target;
    entries_.push_back({events, target.get(), weak, true, [weak, method](Sender&) {
                          if (auto strong = weak.lock()) ((*strong).*method)();
                        }});
  }
  // A block; capture weak pointers in it, never the screen itself.
  void add(Block block, unsigned events = kAllEvents) {
    entries_.push_back({events, nullptr, {}, false, std::move(block)});
  }

  // Removes the actions of one target (nullptr: the blocks) for the given events.
  void remove(const void* target, unsigned events = kAllEvents) {
    std::erase_if(entries_, [&](Entry& e) {
      if (e.targetId != target) return false;
      e.events &= ~events;
      return e.events == 0;
    });
  }
  void clear() { entries_.clear(); }

  // Runs every action registered for any of `events`, in the order added.
  void send(Sender& sender, unsigned events = kAllEvents) {
    std::vector<Block> due;
    for (const auto& e : entries_)
      if ((e.events & events) && (!e.hasTarget || !e.target.expired())) due.push_back(e.invoke);
    for (auto& block : due) block(sender);
  }

  std::size_t count(unsigned events = kAllEvents) const {
    std::size_t n = 0;
    for (const auto& e : entries_)
      if ((e.events & events) && (!e.hasTarget || !e.target.expired())) ++n;
    return n;
  }
  // The live targets, in the order added (each once).
  std::vector<const void*> targets() const {
    std::vector<const void*> result;
    for (const auto& e : entries_)
      if (e.hasTarget && !e.target.expired() && std::find(result.begin(), result.end(), e.targetId) == result.end())
        result.push_back(e.targetId);
    return result;
  }

 private:
  struct Entry {
    unsigned events;
    const void* targetId;
    std::weak_ptr<void> target;
    bool hasTarget;
    Block invoke;
  };
  std::vector<Entry> entries_;
};

}  // namespace ui
