#pragma once
// A view that turns touches into events (touch down, up inside, value changed, ...) and
// sends them to its targets. A disabled control takes touches but sends nothing.

#include <memory>

#include "ui/TargetActions.h"
#include "ui/View.h"

namespace ui {

class Control : public View {
 public:
  enum Event : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
  };
  // Bits of the state, combined; Normal is none of them.
  enum State : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };
  enum class HorizontalAlignment { Center, Left, Right, Fill };
  enum class VerticalAlignment { Center, Top, Bottom, Fill };
  // How far outside its bounds a finger may go and still count as inside.
  static constexpr double kTrackingMargin = 70;

  explicit Control(Rect frame = {});

  // `method` takes nothing, or the sender as a Control or any class derived from it.
  template <typename T, typename M>
  void addTarget(const std::shared_ptr<T>& target, M method, unsigned events) {
    actions_.add(target, method, events);
  }
  void addAction(std::function<void(Control&)> action, unsigned events) { actions_.add(std::move(action), events); }
  void removeTarget(const void* target, unsigned events = AllEvents) { actions_.remove(target, events); }
  std::size_t actionCount(unsigned events = AllEvents) const { return actions_.count(events); }
  // Sends the events to the targets as a touch would (also when disabled: the caller decides).
  void sendActionsForControlEvents(unsigned events);

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  HorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
  void setContentHorizontalAlignment(HorizontalAlignment a) { horizontalAlignment_ = a; setNeedsLayout(); }
  VerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
  void setContentVerticalAlignment(VerticalAlignment a) { verticalAlignment_ = a; setNeedsLayout(); }

  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;
  void inspect(InspectorLine& line) const override;

 protected:
  // A completed tap inside, after touch-up-inside was sent: switches toggle, segments select.
  virtual void tapped(const Touch&) {}
  // The state changed; kinds that show per-state content refresh it.
  virtual void stateChanged() {}

 private:
  bool inside(const Touch& touch) const;

  TargetActions<Control> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool wasInside_ = false;
  HorizontalAlignment horizontalAlignment_ = HorizontalAlignment::Center;
  VerticalAlignment verticalAlignment_ = VerticalAlignment::Center;
};

}  // namespace ui
