#pragma once
// Taps deep inside a row travel up the responder chain as named events: a view hands the
// event to its next responder (its superview; for a screen's root view, the screen; for a
// screen, the superview of its view), which passes it on unless it takes router events
// itself. The chat rows report their taps this way to the chat screen.

#include <any>
#include <map>
#include <string>

namespace ui {
class View;
class ViewController;
}  // namespace ui

namespace UIResponderRouter {

// The event's information by key; the values are whatever the sender hands up.
using UserInfo = std::map<std::string, std::any>;

// A responder that takes router events instead of passing them on.
class Handler {
 public:
  virtual ~Handler() = default;
  virtual void routerEventWithName(const std::string& name, const UserInfo& userInfo) = 0;
};

// Hands the event to the first responder after `from` that takes router events; the event
// ends when the chain does.
void routerEventWithName(ui::View& from, const std::string& name, const UserInfo& userInfo);
void routerEventWithName(ui::ViewController& from, const std::string& name, const UserInfo& userInfo);

// The value of `key` as a T, or null when it is missing or of another type.
template <typename T>
const T* value(const UserInfo& userInfo, const std::string& key) {
  auto found = userInfo.find(key);
  return found == userInfo.end() ? nullptr : std::any_cast<T>(&found->second);
}

}  // namespace UIResponderRouter
