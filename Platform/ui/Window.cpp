#include "ui/Window.h"

#include <algorithm>
#include <cmath>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/GestureRecognizer.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/Screen.h"
#include "ui/Control.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewController.h"

namespace ui {

std::shared_ptr<Window> Window::create() { return create(Screen::main().bounds()); }

std::shared_ptr<Window> Window::create(const Rect& frame) {
  auto window = std::make_shared<Window>(frame);
  Application::shared().addWindow(window);
  return window;
}

Window::Window(const Rect& frame) : View(frame) { View::setHidden(true); }

Window::~Window() = default;

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::makeKeyWindow() {
  if (isKeyWindow()) return;
  Application::shared().setKeyWindow(std::static_pointer_cast<Window>(weak_from_this().lock()));
  base::NotificationCenter::defaultCenter().post(kDidBecomeKeyNotification, this);
}

void Window::makeKeyAndVisible() {
  makeKeyWindow();
  setHidden(false);
}

void Window::setHidden(bool hidden) {
  if (hidden == isHidden()) return;
  View::setHidden(hidden);
  if (!root_) return;
  root_->beginAppearanceTransition(!hidden, false);
  root_->endAppearanceTransition();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  auto keepWindow = weak_from_this().lock();
  auto old = root_;
  if (old) old->finishModalTransition();
  // What the user saw: the top of the old root's presented screens, or the old root.
  std::vector<std::shared_ptr<ViewController>> oldChain;
  for (auto c = old; c; c = c->presented_) oldChain.push_back(c);
  auto oldTop = oldChain.empty() ? nullptr : oldChain.back();
  bool onScreen = !isHidden();

  root_ = std::move(controller);
  if (root_) {
    auto view = root_->view();
    view->setFrame(bounds());
    insertSubview(view, 0);
  }
  if (onScreen) {
    if (oldTop) oldTop->beginAppearanceTransition(false, false);
    if (root_) root_->beginAppearanceTransition(true, false);
  }
  for (auto& c : oldChain)
    if (c->view_ && c->view_->superview().get() == this) c->view_->removeFromSuperview();
  if (onScreen) {
    if (oldTop) oldTop->endAppearanceTransition();
    if (root_) root_->endAppearanceTransition();
  }
  // The old stack lets go of its presented screens so nothing keeps them alive.
  for (auto& c : oldChain) {
    c->presented_.reset();
    c->presenting_.reset();
  }
}

void Window::scheduleLayout() {
  if (layoutScheduled_) return;
  layoutScheduled_ = true;
  std::weak_ptr<View> weak = weak_from_this();
  base::RunLoop::main().post([weak] {
    auto self = std::static_pointer_cast<Window>(weak.lock());
    if (!self) return;
    self->layoutScheduled_ = false;
    self->layoutIfNeeded();
  });
}

void Window::removeAlert(const AlertView* alert) {
  std::erase_if(alerts_, [alert](const std::shared_ptr<AlertView>& a) { return a.get() == alert; });
}

void Window::removeSheet(const ActionSheet* sheet) {
  std::erase_if(sheets_, [sheet](const std::shared_ptr<ActionSheet>& s) { return s.get() == sheet; });
}

bool Window::sendTouch(Touch::Phase phase, Point location) {
  auto keep = weak_from_this().lock();
  auto& app = Application::shared();
  if (phase == Touch::Phase::Began) {
    if (app.isIgnoringInteractionEvents()) {
      base::logInfo() << "ui: touch ignored while the screen changes";
      return false;
    }
    if (!app.standingAlerts().empty() || !app.standingSheets().empty()) {
      base::logInfo() << "ui: touch ignored: an alert or sheet stands";
      return false;
    }
    // Views follow one finger at a time; a second one is not theirs.
    if (sequence_) {
      base::logInfo() << "ui: touch ignored: a finger is already down";
      return false;
    }
  } else if (!sequence_) {
    base::logInfo() << "ui: touch ignored: no touch began";
    return false;
  }
  layoutIfNeeded();
  double now = base::toSeconds(base::Clock::current().now().time_since_epoch());

  if (phase == Touch::Phase::Began) {
    int tapCount = 1;
    if (lastTap_ && now - lastTap_->time <= kMultipleTapInterval &&
        std::hypot(location.x - lastTap_->location.x, location.y - lastTap_->location.y) <= 20)
      tapCount = lastTap_->count + 1;
    auto hit = hitTest(location);
    if (!hit) return false;
    Sequence sequence;
    sequence.view = hit;
    sequence.last = location;
    sequence.tapCount = tapCount;
    // Nearest first. A control (a button, a switch, a text input) takes a single tap
    // itself: the single-tap recognisers of the views it lies in never see the touch, so a
    // tap on a button inside a tappable card presses the button.
    bool inControl = false;
    for (auto v = hit; v; v = v->superview()) {
      for (auto& recognizer : v->gestureRecognizers()) {
        if (!recognizer->isEnabled()) continue;
        auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer);
        if (inControl && tap && tap->numberOfTapsRequired() == 1) continue;
        sequence.recognizers.push_back(recognizer);
      }
      auto control = std::dynamic_pointer_cast<Control>(v);
      if ((control && control->isEnabled()) || v->textInput()) inControl = true;
    }
    sequence_ = std::move(sequence);
  }

  Touch touch;
  touch.phase = phase;
  touch.location = location;
  touch.previousLocation = sequence_->last;
  touch.tapCount = sequence_->tapCount;
  touch.timestamp = now;
  touch.view = sequence_->view;
  touch.window = std::static_pointer_cast<Window>(keep);
  sequence_->last = location;
  auto view = sequence_->view.lock();
  // A view taken off the window while the finger was on it ends the touch there: nothing
  // of it is recognised any more.
  if (phase != Touch::Phase::Began && (!view || view->window().get() != this)) {
    phase = Touch::Phase::Cancelled;
    touch.phase = phase;
  }

  std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
  for (auto& weak : sequence_->recognizers)
    if (auto r = weak.lock()) recognizers.push_back(r);
  if (phase == Touch::Phase::Began) {
    // A recogniser asked not to see this touch leaves the sequence.
    std::vector<std::weak_ptr<GestureRecognizer>> taking;
    for (auto& r : recognizers) {
      r->resetIfTerminal();
      auto delegate = r->delegate();
      if (!delegate || delegate->shouldReceiveTouch(*r, touch)) taking.push_back(r);
    }
    sequence_->recognizers = taking;
    recognizers.clear();
    for (auto& weak : taking)
      if (auto r = weak.lock()) recognizers.push_back(r);
    for (auto& r : recognizers) {
      r->rivals_.clear();
      for (auto& weak : taking)
        if (weak.lock() != r) r->rivals_.push_back(weak);
    }
  }

  // Each recogniser sees the touch unless it has decided; one that recognises fails its
  // rivals still undecided, so a nearer one that recognises on this touch leaves nothing
  // for those further out. A recogniser holding its recognition back only waits.
  for (auto& r : recognizers)
    if (r->isEnabled() && !r->isTerminal() && !r->held_) r->deliver(touch);
  for (auto& r : recognizers) {
    if (!r->hasRecognized() || !r->cancelsTouchesInView() || !view || sequence_->viewCancelled) continue;
    sequence_->viewCancelled = true;
    Touch cancelled = touch;
    cancelled.phase = Touch::Phase::Cancelled;
    view->touchesCancelled(cancelled);
  }

  if (view && !sequence_->viewCancelled) {
    switch (phase) {
      case Touch::Phase::Began: view->touchesBegan(touch); break;
      case Touch::Phase::Moved: view->touchesMoved(touch); break;
      case Touch::Phase::Ended: view->touchesEnded(touch); break;
      case Touch::Phase::Cancelled: view->touchesCancelled(touch); break;
    }
  }

  if (phase == Touch::Phase::Ended || phase == Touch::Phase::Cancelled) {
    if (phase == Touch::Phase::Ended) lastTap_ = LastTap{now, location, touch.tapCount};
    sequence_.reset();
  }
  return true;
}

}  // namespace ui
