#pragma once
// Boots the application with its delegate, or hosts one screen in a key window, and drives
// it as a user would: finds views frontmost first (alerts and sheets, overlays, presented
// screens, the top of the stack, the tab bar), taps, types, answers alerts and sheets,
// reads the stacks, runs the loop until a condition holds and advances the manual clock.
// Starts and ends with a fresh application, screen and device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/HangGuard.h"
#include "base/Value.h"
#include "ui/Automation.h"
#include "ui/SwipeGestureRecognizer.h"

namespace ui {
class ActionSheet;
class AlertView;
class ApplicationDelegate;
class TextField;
class View;
class ViewController;
class Window;
}  // namespace ui

namespace testing_support {

class AppHarness {
 public:
  AppHarness();
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  // Launches the application with its delegate, which makes its own window.
  bool launch(std::shared_ptr<ui::ApplicationDelegate> delegate, const base::Value& options = base::Value::object());
  // Makes `controller` the root of a new key window as large as the screen and shows it;
  // the harness keeps the window until it ends.
  std::shared_ptr<ui::Window> host(std::shared_ptr<ui::ViewController> controller);
  std::shared_ptr<ui::Window> window() const;

  // Frontmost visible views; disabled controls are skipped.
  std::shared_ptr<ui::View> find(const std::string& textOrAccessibilityLabel) const;
  std::shared_ptr<ui::View> findTag(int tag) const;
  std::shared_ptr<ui::View> findClass(const std::string& className) const;
  template <typename T>
  std::shared_ptr<T> find() const {
    for (auto& view : ui::automation::frontToBack())
      if (auto typed = std::dynamic_pointer_cast<T>(view)) return typed;
    return nullptr;
  }
  // The frontmost visible view showing `text`, a disabled control too: what the user sees,
  // whether or not it can be touched (a button counting down).
  std::shared_ptr<ui::View> findShowing(const std::string& text) const;
  // The frontmost one showing the resource picture of that name: a button with a picture and no title.
  std::shared_ptr<ui::View> findPicture(const std::string& name) const;
  bool shows(const std::string& text) const { return find(text) != nullptr; }
  // The index-th text field of the top screen, in reading order; null when that input is
  // none or no text field.
  std::shared_ptr<ui::TextField> textField(int index) const;

  // Each returns whether it happened; lastError() says why not.
  bool tap(const std::string& target);
  bool tap(const std::shared_ptr<ui::View>& view);
  bool doubleTap(const std::shared_ptr<ui::View>& view);
  bool longPress(const std::shared_ptr<ui::View>& view, double seconds);
  bool swipe(const std::shared_ptr<ui::View>& view, ui::SwipeGestureRecognizer::Direction direction);
  bool type(const std::string& text);
  bool fillField(int index, const std::string& text);
  bool pressAlertButton(const std::string& title);
  bool back();
  bool selectTab(int index);
  const std::string& lastError() const { return lastError_; }

  // The stack nearest the top screen, root first; empty without one.
  std::vector<std::shared_ptr<ui::ViewController>> navigationStack() const;
  // The screens presented over the window's root, in order.
  std::vector<std::shared_ptr<ui::ViewController>> presentedControllers() const;
  std::shared_ptr<ui::ViewController> topViewController() const;
  std::vector<std::shared_ptr<ui::AlertView>> alerts() const;
  std::vector<std::shared_ptr<ui::ActionSheet>> sheets() const;
  // The texts of the brief messages shown so far (hints, success and failure notes),
  // oldest first, those already closed included. On the real clock a brief message goes at the
  // run loop's next turn while a harness lives (ui::ProgressHUD::setBriefOnTheRealClock): a test
  // reads it here, what the screen showed, never as what still shows after a wait.
  std::vector<std::string> briefMessages() const;
  std::string dump() const;

  // Runs the main loop until `condition` holds (real time); false on time-out.
  bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = kHangGuardSeconds);
  // Runs the main loop until no picture is being decoded: what a screen shows once its
  // pictures have arrived.
  bool waitForPictures(double timeoutSeconds = kHangGuardSeconds);
  // Runs until nothing is asked of the server any more and the interface is still: the
  // manual clock moves on (a tenth of a second at a time, so the minute of every time text
  // stays) only while an answer has come and a transition waits for it. Whether it came to
  // rest.
  bool settle();
  // Moves the manual clock (installed by a ManualClockScope) and fires what falls due.
  void advance(double seconds);

 private:
  bool record(const ui::automation::Outcome& outcome);
  static void resetAll();

  std::string lastError_;
  std::vector<std::shared_ptr<ui::Window>> hosted_;
};

}  // namespace testing_support
