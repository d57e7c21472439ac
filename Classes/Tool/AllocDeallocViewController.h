#pragma once
// The root of the application's screens: every screen is made through create<T>(), which
// calls doctorInit() once the screen exists, so a subclass sets up its fields in one place.

#include <memory>
#include <utility>

#include "ui/ViewController.h"

class AllocDeallocViewController : public ui::ViewController {
 public:
  template <typename T, typename... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto controller = std::make_shared<T>(std::forward<Args>(args)...);
    controller->doctorInit();
    return controller;
  }

  // The hook for a subclass's set-up; nothing here.
  virtual void doctorInit() {}
};
