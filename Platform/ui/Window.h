#pragma once
// The top of a view tree on the screen: holds the root controller, the first responder,
// the alerts and sheets standing over it, and turns touches into calls on the views and
// gesture recognisers under them. Windows start hidden; makeKeyAndVisible shows one.

#include <memory>
#include <optional>
#include <vector>

#include "ui/Touch.h"
#include "ui/View.h"

namespace ui {

class ActionSheet;
class AlertView;
class GestureRecognizer;
class ViewController;

class Window : public View {
 public:
  // A window as large as the screen, or with the given frame.
  static std::shared_ptr<Window> create();
  static std::shared_ptr<Window> create(const Rect& frame);
  explicit Window(const Rect& frame);
  ~Window() override;

  // Posted, with the window as sender, when a window becomes the key window.
  static constexpr const char* kDidBecomeKeyNotification = "ui.WindowDidBecomeKey";

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Replaces the root at any time: the old root, its stacks and presented screens leave
  // the window and are released (unless someone else keeps them).
  void setRootViewController(std::shared_ptr<ViewController> controller);
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  void setHidden(bool hidden) override;

  std::shared_ptr<View> firstResponder() const { return firstResponder_.lock(); }

  // Alerts and sheets standing over this window, oldest first.
  const std::vector<std::shared_ptr<AlertView>>& alerts() const { return alerts_; }
  const std::vector<std::shared_ptr<ActionSheet>>& sheets() const { return sheets_; }

  // One touch of a sequence at `location` in window coordinates. Refused (false, with a log
  // line) while the application ignores touches or an alert or sheet stands, and for a
  // touch that was never begun.
  bool sendTouch(Touch::Phase phase, Point location);
  // Seconds within which a second touch at about the same place counts as a second tap.
  static constexpr double kMultipleTapInterval = 0.35;

 protected:
  Window* asWindow() override { return this; }
  const Window* asWindow() const override { return this; }

 private:
  friend class View;
  friend class AlertView;
  friend class ActionSheet;
  friend class ViewController;

  void scheduleLayout();
  // Focus bookkeeping for View's first-responder calls.
  void setFirstResponder(const std::shared_ptr<View>& view) { firstResponder_ = view; }
  void addAlert(const std::shared_ptr<AlertView>& alert) { alerts_.push_back(alert); }
  void removeAlert(const AlertView* alert);
  void addSheet(const std::shared_ptr<ActionSheet>& sheet) { sheets_.push_back(sheet); }
  void removeSheet(const ActionSheet* sheet);

  std::shared_ptr<ViewController> root_;
  std::weak_ptr<View> firstResponder_;
  std::vector<std::shared_ptr<AlertView>> alerts_;
  std::vector<std::shared_ptr<ActionSheet>> sheets_;
  bool layoutScheduled_ = false;

  struct Sequence {
    std::weak_ptr<View> view;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers;
    bool viewCancelled = false;
    Point last;
    int tapCount = 1;
  };
  std::optional<Sequence> sequence_;
  struct LastTap {
    double time = 0;
    Point location;
    int count = 0;
  };
  std::optional<LastTap> lastTap_;
};

}  // namespace ui
