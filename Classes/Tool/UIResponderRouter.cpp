/*
 * Carries a named event up the responder chain until a Handler takes it. The after() overloads
 * work out one step each and deliver() repeats them. The search starts behind the sender, so a
 * Handler can pass an event on by sending it again from itself.
 */
#include "Tool/UIResponderRouter.h"

#include <memory>

#include "ui/View.h"
#include "ui/ViewController.h"

namespace UIResponderRouter {

namespace {

// One step up the chain from a view: its screen when it is a screen's root view, else its superview.
struct Next {
  // At most one of the two is set; both null means the chain has ended.
  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::ViewController> controller;
};

Next after(const ui::View& view) {
  // The screen is asked for before the superview, or a root view would skip its own screen.
  if (auto controller = view.viewController()) return {nullptr, controller};
  return {view.superview(), nullptr};
}

Next after(ui::ViewController& controller) {
  // A screen whose view is not loaded ends the chain.
  if (!controller.isViewLoaded()) return {};
  return {controller.view()->superview(), nullptr};
}

void deliver(Next next, const std::string& name, const UserInfo& userInfo) {
  while (next.view || next.controller) {
    if (next.controller) {
      if (auto handler = std::dynamic_pointer_cast<Handler>(next.controller)) {
        handler->routerEventWithName(name, userInfo);
        return;
      }
      next = after(*next.controller);
    } else {
      if (auto handler = std::dynamic_pointer_cast<Handler>(next.view)) {
        handler->routerEventWithName(name, userInfo);
        return;
      }
      next = after(*next.view);
    }
  }
}

}  // namespace

void routerEventWithName(ui::View& from, const std::string& name, const UserInfo& userInfo) {
  deliver(after(from), name, userInfo);
}

void routerEventWithName(ui::ViewController& from, const std::string& name, const UserInfo& userInfo) {
  deliver(after(from), name, userInfo);
}

}  // namespace UIResponderRouter
