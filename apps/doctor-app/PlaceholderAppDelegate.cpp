/*
 * Puts up a single window at launch and holds it in `window_`, so it lives as long as the
 * delegate.
 */
#include "PlaceholderAppDelegate.h"

#include "PlaceholderViewController.h"
#include "ui/Window.h"

bool PlaceholderAppDelegate::didFinishLaunchingWithOptions(ui::Application&, const base::Value&) {
  window_ = ui::Window::create();
  window_->setRootViewController(std::make_shared<PlaceholderViewController>());
  window_->makeKeyAndVisible();
  return true;
}
