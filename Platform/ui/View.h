#pragma once
// A rectangle of the retained view tree: geometry, look, subviews, layout, hit testing,
// touches, gesture recognisers and animations. Screens build trees of views in code;
// tests and the console read them through the Inspector. Subviews are owned by their
// superview; a view knows its superview and its controller only weakly.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"
#include "ui/Responder.h"
#include "ui/SharedSelf.h"
#include "ui/Transform.h"

namespace ui {

class GestureRecognizer;
class InspectorLine;
class Paging;
class PullRefresh;
class TextInput;
class ViewController;
class Window;
struct Touch;

enum class ContentMode {
  ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center,
  Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight
};

struct Shadow {
  Color color = Color::blackColor();
  Size offset{0, -3};
  double opacity = 0;
  double radius = 3;
  bool operator==(const Shadow&) const = default;
};

class View : public Responder, public SharedSelf<View> {
 public:
  static std::shared_ptr<View> create(Rect frame = {});
  explicit View(Rect frame = {});
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. The frame is the bounds around the centre, transformed, in the superview's coordinates.
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point center);
  const Transform& transform() const { return transform_; }
  void setTransform(const Transform& transform);
  // Converts between this view and `other` (nullptr: the window's coordinates).
  Point convertPointTo(Point p, const View* other) const;
  Point convertPointFrom(Point p, const View* other) const;
  Rect convertRectTo(const Rect& r, const View* other) const;
  Rect convertRectFrom(const Rect& r, const View* other) const;

  // Look.
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::optional<Color> color);
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius) { cornerRadius_ = radius; }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  const Color& borderColor() const { return borderColor_; }
  void setBorderColor(Color color) { borderColor_ = std::move(color); }
  const Shadow& shadow() const { return shadow_; }
  void setShadow(Shadow shadow) { shadow_ = std::move(shadow); }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  // The tint set here or inherited from the superviews (the system blue at the top).
  Color tintColor() const;
  void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

  // The tree. Adding a view takes it from its old superview; adding a view into itself or
  // its own subtree is refused with a log line.
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  // The subviews, back to front, as a list the caller owns: views added, removed or moved
  // while it is walked (by the walk itself or by what it calls) change the tree, not the list.
  std::vector<std::shared_ptr<View>> subviews() const { return subviews_; }
  std::shared_ptr<Window> window() const;
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  void removeFromSuperview();
  // Takes every subview out, back to front, each as its own removeFromSuperview would.
  void removeAllSubviews();
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  bool isDescendantOf(const View& ancestor) const;
  // This view or the first of its descendants (depth first) with the tag.
  std::shared_ptr<View> viewWithTag(int tag);
  // Hidden, transparent or out of the window's tree: nothing of it is seen.
  bool isVisibleInWindow() const;

  // Layout. Marking for layout schedules one pass of the window on the run loop; the
  // inspector and touches lay out first as well.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  // The size the view would like within `size`; the current size unless a kind knows better.
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();

  // Hit testing in this view's coordinates: skips hidden, transparent (alpha below 0.01),
  // non-interactive and animating views and points outside the bounds; the frontmost
  // subview wins.
  virtual std::shared_ptr<View> hitTest(Point p);
  virtual bool pointInside(Point p) const { return bounds_.contains(p); }
  virtual void touchesBegan(const Touch&) {}
  virtual void touchesMoved(const Touch&) {}
  virtual void touchesEnded(const Touch&) {}
  virtual void touchesCancelled(const Touch&) {}
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // Animations. Changes to frame, bounds, centre, transform, alpha and background colour made
  // inside `changes` take effect at once; the animation then runs for `duration` seconds of
  // the run-loop clock, during which the changed views take no touches, and `completion`
  // runs when it ends. Animations nest and chain.
  static void animate(double duration, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});
  static void animate(double duration, double delay, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});
  // The phone's option bits of an animation.
  enum AnimationOptions : unsigned { AnimationOptionNone = 0, AnimationOptionAllowUserInteraction = 1u << 1 };
  // With AnimationOptionAllowUserInteraction the changed views keep taking touches, and the
  // animation does not count as the interface moving: nothing waits for it to end (a
  // decoration that repeats without end never would).
  static void animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});
  // An animation of this view or of a superview is in flight.
  bool isAnimating() const;

  // Keyboard focus (see Responder): kept by the window, which posts the keyboard notifications.
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  // Resigns the first responder if it is this view or inside it; with `force` even one that refuses.
  bool endEditing(bool force);

  // Hooks through which the console and tests find the kinds that take text, page and refresh.
  virtual TextInput* textInput() { return nullptr; }
  virtual Paging* paging() { return nullptr; }
  virtual PullRefresh* pullRefresh() { return nullptr; }
  // Adds this kind's text, pictures, states and values to its inspector line.
  virtual void inspect(InspectorLine&) const {}

  // The controller whose root view this is.
  std::shared_ptr<ViewController> viewController() const { return controller_.lock(); }

 protected:
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  // Registers an animatable change with the animation being set up, if any.
  void noteAnimatableChange();
  // Window overrides: where the tree ends.
  virtual Window* asWindow() { return nullptr; }
  virtual const Window* asWindow() const { return nullptr; }

 private:
  friend class ViewController;
  friend class Window;
  friend class Animator;

  // Point in the superview's coordinates → this view's coordinates, and back.
  Point fromSuperview(Point p) const;
  Point toSuperview(Point p) const;
  // What a change of size does at once: the views held at the bottom edge follow it, and the
  // view is laid out again.
  void resized(Size old);
  void attach(const std::shared_ptr<View>& view, std::size_t index);
  void detachFromSuperview();
  // Tells this view and its subtree that their window changed.
  void notifyMovedToWindow();
  Window* rootWindow() const;
  // Gives up the focus without asking (the window takes it away).
  void loseFocus(Window& window, bool keyboardStays);

  Point center_;
  Rect bounds_;
  Transform transform_;
  int tag_ = 0;
  std::optional<Color> backgroundColor_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool clipsToBounds_ = false;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::blackColor();
  Shadow shadow_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  std::optional<Color> tintColor_;
  bool userInteractionEnabled_ = true;
  std::string accessibilityLabel_;
  std::weak_ptr<View> superview_;
  // The same superview for walks up the tree that only read (coordinates, visibility,
  // ancestry): it holds nothing, and a superview that ends clears it in its subviews.
  View* above_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  std::weak_ptr<ViewController> controller_;
  bool needsLayout_ = true;
  int animations_ = 0;  // animations in flight that changed this view
};

}  // namespace ui
