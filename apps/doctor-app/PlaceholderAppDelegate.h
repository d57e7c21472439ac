#pragma once
// Starts the application with the placeholder screen as the window's root.

#include <memory>

#include "ui/ApplicationDelegate.h"

namespace ui {
class Window;
}

class PlaceholderAppDelegate : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunchingWithOptions(ui::Application& app, const base::Value& options) override;

 private:
  std::shared_ptr<ui::Window> window_;
};
