/*
 * Keeps a tree of rectangles that handles geometry, layout, touches and keyboard focus. Position
 * is stored as a centre in the superview's coordinates, a bounds rectangle and a transform; frames
 * and conversions are computed from these. Setters of animatable values report to the Animator
 * before they write, while the old value is still in place. The parent link is held twice, as the
 * weak superview_ and the raw above_, and attach and detachFromSuperview set both. Focus belongs
 * to the window at the top of the tree, so a view gives it up before leaving its parent.
 */
#include "ui/View.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/Animator.h"
#include "ui/BottomEdgeView.h"
#include "ui/GestureRecognizer.h"
#include "ui/Keyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

std::shared_ptr<View> View::create(Rect frame) { return std::make_shared<View>(frame); }

// Only the centre keeps the position, and the bounds start at origin zero: a frame at (10, 20) of
// 100 by 40 gives centre (60, 40) and bounds {0, 0, 100, 40}.
View::View(Rect frame) : center_(frame.center()), bounds_{0, 0, frame.width(), frame.height()} {}

View::~View() {
  // Other owners can keep a child alive after this view, so the raw link is cleared before it
  // dangles.
  for (const auto& child : subviews_)
    if (child->above_ == this) child->above_ = nullptr;
}

// Builds the rectangle around (0, 0) so that the transform acts about the centre. With bounds of
// 100 by 40, centre (60, 40) and a scale of 2, {-50, -20, 100, 40} becomes {-100, -40, 200, 80}
// and the frame is {-40, 0, 200, 80}.
Rect View::frame() const {
  Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
  if (!transform_.isIdentity()) local = transform_.apply(local);
  return local.offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame) {
  noteAnimatableChange();
  Size old = bounds_.size;
  center_ = frame.center();
  bounds_.size = {std::abs(frame.width()), std::abs(frame.height())};
  if (!(old == bounds_.size)) resized(old);
}

void View::setBounds(const Rect& bounds) {
  noteAnimatableChange();
  Size old = bounds_.size;
  bounds_ = bounds;
  if (!(old == bounds_.size)) resized(old);
}

// Shifts bottom-edge views by the change in height, which keeps their gap to the bottom: growing
// from 600 to 640 moves them down 40.
void View::resized(Size old) {
  const double grown = bounds_.height() - old.height;
  if (grown != 0)
    for (auto& child : subviews_)
      if (dynamic_cast<BottomEdgeView*>(child.get())) child->setCenter({child->center().x, child->center().y + grown});
  setNeedsLayout();
}

void View::setCenter(Point center) {
  noteAnimatableChange();
  center_ = center;
}

void View::setTransform(const Transform& transform) {
  noteAnimatableChange();
  transform_ = transform;
}

void View::setBackgroundColor(std::optional<Color> color) {
  noteAnimatableChange();
  backgroundColor_ = std::move(color);
}

void View::setAlpha(double alpha) {
  noteAnimatableChange();
  alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden) { hidden_ = hidden; }

Color View::tintColor() const {
  for (const View* v = this; v; v = v->above_)
    if (v->tintColor_) return *v->tintColor_;
  return Color::rgb255(0, 122, 255);
}

// The middle of the bounds lands on the centre, so a bounds origin scrolls the content. With
// bounds {0, 100, 200, 300}, centre (100, 150) and no transform, (0, 100) is (-100, -150) from the
// middle and maps to (0, 0).
Point View::toSuperview(Point p) const {
  Point d{p.x - bounds_.midX(), p.y - bounds_.midY()};
  if (!transform_.isIdentity()) d = transform_.apply(d);
  return {center_.x + d.x, center_.y + d.y};
}

Point View::fromSuperview(Point p) const {
  Point d{p.x - center_.x, p.y - center_.y};
  if (!transform_.isIdentity()) d = transform_.inverted().apply(d);
  return {d.x + bounds_.midX(), d.y + bounds_.midY()};
}

Point View::convertPointTo(Point p, const View* other) const {
  // Up to the top of the tree, then down to `other`.
  for (const View* v = this; v->above_; v = v->above_) p = v->toSuperview(p);
  return other ? other->convertPointFrom(p, nullptr) : p;
}

// The inner call passes nullptr, which ends the recursion between the two conversions. Both views
// must hang from the same top, since nothing here compares the two trees.
Point View::convertPointFrom(Point p, const View* other) const {
  if (other) p = other->convertPointTo(p, nullptr);
  std::vector<const View*> chain;
  for (const View* v = this; v; v = v->above_) chain.push_back(v);
  // chain.back() is the top of the tree, whose coordinates the point is in now.
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
  return p;
}

Rect View::convertRectTo(const Rect& r, const View* other) const {
  return boundsOfMappedCorners(r, [&](Point p) { return convertPointTo(p, other); });
}

Rect View::convertRectFrom(const Rect& r, const View* other) const {
  return boundsOfMappedCorners(r, [&](Point p) { return convertPointFrom(p, other); });
}

Window* View::rootWindow() const {
  const View* v = this;
  while (v->above_) v = v->above_;
  return const_cast<View*>(v)->asWindow();
}

std::shared_ptr<Window> View::window() const {
  Window* w = rootWindow();
  if (!w) return nullptr;
  return std::static_pointer_cast<Window>(w->weak_from_this().lock());
}

// A view counts as its own descendant; insertSubview and the focus checks rely on that.
bool View::isDescendantOf(const View& ancestor) const {
  for (const View* v = this; v; v = v->above_)
    if (v == &ancestor) return true;
  return false;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  if (!view) return;
  if (isDescendantOf(*view)) {
    base::logError() << "view: refused to add a view into itself or its own subtree";
    return;
  }
  // Under the same parent this is only a reorder: focus stays and no move hooks run.
  if (view->superview_.lock().get() == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    std::size_t current = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // The index was counted with the view still in the list. Moving A in [A, B, C] to 2 erases it,
    // lowers the index to 1 and gives [B, A, C].
    if (index > current) --index;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    return;
  }
  // Read before detaching, since afterwards the view can't reach its old window.
  Window* oldWindow = view->rootWindow();
  if (view->superview_.lock()) {
    if (oldWindow) {
      auto focused = oldWindow->firstResponder();
      if (focused && focused->isDescendantOf(*view)) focused->loseFocus(*oldWindow, false);
    }
    view->detachFromSuperview();
  }
  attach(view, index);
  Window* newWindow = view->rootWindow();
  if (oldWindow != newWindow) view->notifyMovedToWindow();
  view->didMoveToSuperview();
  if (newWindow) newWindow->scheduleLayout();
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
  view->superview_ = weak_from_this();
  // Without a live shared owner the weak link is already expired, and above_ stays null so that
  // the two links agree.
  view->above_ = view->superview_.expired() ? nullptr : this;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
}

// Erasing from the list may drop the last reference, so the caller must hold one until this
// returns.
void View::detachFromSuperview() {
  auto parent = superview_.lock();
  if (!parent) return;
  auto& siblings = parent->subviews_;
  std::erase_if(siblings, [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  superview_.reset();
  above_ = nullptr;
}

void View::removeFromSuperview() {
  auto keep = weak_from_this().lock();  // the superview may hold the last reference
  if (!superview_.lock()) return;
  Window* oldWindow = rootWindow();
  if (oldWindow) {
    auto focused = oldWindow->firstResponder();
    if (focused && focused->isDescendantOf(*this)) focused->loseFocus(*oldWindow, false);
  }
  detachFromSuperview();
  if (oldWindow) notifyMovedToWindow();
  didMoveToSuperview();
}

void View::removeAllSubviews() {
  auto keep = weak_from_this().lock();
  const auto standing = subviews_;
  // Hooks run by one removal may move other views, so each is checked again before it is taken
  // out.
  for (const auto& view : standing)
    if (view->superview_.lock().get() == this) view->removeFromSuperview();
}

void View::notifyMovedToWindow() {
  auto keep = weak_from_this().lock();
  didMoveToWindow();
  auto children = subviews_;
  for (auto& child : children) child->notifyMovedToWindow();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  subviews_.push_back(view);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), view);
}

std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) return weak_from_this().lock();
  for (auto& child : subviews_)
    if (auto found = child->viewWithTag(tag)) return found;
  return nullptr;
}

bool View::isVisibleInWindow() const {
  const View* v = this;
  // Each alpha is tested alone, not multiplied: 0.05 inside 0.05 still counts as visible.
  for (;; v = v->above_) {
    if (v->hidden_ || v->alpha_ < 0.01) return false;
    if (!v->above_) break;
  }
  return const_cast<View*>(v)->asWindow() != nullptr;
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  if (Window* w = rootWindow()) w->scheduleLayout();
}

void View::layoutIfNeeded() {
  auto keep = weak_from_this().lock();
  if (needsLayout_) {
    // Cleared before the callbacks, so that a setNeedsLayout made during them marks the view for
    // another pass.
    needsLayout_ = false;
    auto controller = controller_.lock();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
  }
  // Children are visited even when this view is clean, because a mark is not passed up to
  // superviews. The copy lets layout code change the list.
  auto children = subviews_;
  for (auto& child : children) child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
  Size fit = sizeThatFits(bounds_.size);
  Rect f = frame();
  setFrame({f.origin, fit});
}

// A child is asked only when the point is inside this view, so parts reaching outside the bounds
// take no touch. A hidden or animating view blocks its whole subtree, as the search stops there.
std::shared_ptr<View> View::hitTest(Point p) {
  // A view in the middle of an animation takes no touches, as on the phone.
  if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_ || animations_ > 0) return nullptr;
  if (!pointInside(p)) return nullptr;
  auto children = subviews_;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto hit = (*it)->hitTest((*it)->fromSuperview(p))) return hit;
  return weak_from_this().lock();
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer);
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  recognizer->view_ = weak_from_this();
  recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
  if (it == recognizers_.end()) return;
  // Cleared before the erase, because the argument may refer to the very element being erased.
  recognizer->view_.reset();
  recognizers_.erase(it);
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
  Animator::shared().animate(duration, 0, changes, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
  Animator::shared().animate(duration, delay, changes, std::move(completion));
}

// Only the user-interaction bit is read: options 6 pass true and 4 pass false.
void View::animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
  Animator::shared().animate(duration, delay, changes, std::move(completion),
                             (options & AnimationOptionAllowUserInteraction) != 0);
}

bool View::isAnimating() const {
  for (const View* v = this; v; v = v->above_)
    if (v->animations_ > 0) return true;
  return false;
}

void View::noteAnimatableChange() { Animator::shared().noteChange(*this); }

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  Window* window = rootWindow();
  if (!window) return false;
  auto current = window->firstResponder();
  if (current.get() == this) return true;
  bool showsKeyboard = textInput() != nullptr;
  if (current) {
    if (!current->canResignFirstResponder()) return false;
    // Between two text views the keyboard stays up, as this view's own need for it is passed on.
    current->loseFocus(*window, showsKeyboard);
  }
  window->setFirstResponder(weak_from_this().lock());
  didBecomeFirstResponder();
  if (showsKeyboard) Keyboard::show();
  return true;
}

bool View::resignFirstResponder() {
  Window* window = rootWindow();
  if (!window || window->firstResponder().get() != this) return true;
  if (!canResignFirstResponder()) return false;
  loseFocus(*window, false);
  return true;
}

// Clears the focus before the hook, which therefore sees isFirstResponder as false. The hook may
// drop the last outside reference, hence keep.
void View::loseFocus(Window& window, bool keyboardStays) {
  auto keep = weak_from_this().lock();
  window.setFirstResponder(nullptr);
  didResignFirstResponder();
  if (textInput() && !keyboardStays) Keyboard::hide();
}

bool View::isFirstResponder() const {
  Window* window = rootWindow();
  return window && window->firstResponder().get() == this;
}

bool View::endEditing(bool force) {
  Window* window = rootWindow();
  if (!window) return true;
  auto focused = window->firstResponder();
  if (!focused || !focused->isDescendantOf(*this)) return true;
  if (force) {
    focused->loseFocus(*window, false);
    return true;
  }
  return focused->resignFirstResponder();
}

}  // namespace ui
