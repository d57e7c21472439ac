/*
 * Keeps the scroll position in the bounds' origin and turns drags, zooms and status bar taps into
 * changes of it through setContentOffset. A drag, from the pan recogniser or from drag(), runs
 * beginDrag, then moveDrag with the total translation so far, then endDrag, which picks the
 * resting offset and jumps there. Each change made by setContentOffset passes through
 * notifyDidScroll, so the subclass hook, the refresh views and the delegate hear of it in that
 * order. Zooming goes through applyZoom, which resizes the content; its callers then correct the
 * offset.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "ui/Application.h"
#include "ui/GestureRecognizerDelegate.h"
#include "ui/InspectorLine.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/Transform.h"
#include "ui/Window.h"

namespace ui {

namespace {
// Slack for rounding errors in sizes and page fractions: without it 3.0000000001 pages would round
// up to 4.
constexpr double kEpsilon = 1e-6;
constexpr int kDragSteps = 4;
constexpr double kDragSeconds = 0.25;

// Upcasts a header or footer, so that the calls made through it are looked up in RefreshView.
RefreshView& strip(RefreshView& view) { return view; }
// Lets the pan begin only along a direction the scroll view can move in, so a vertical
// table inside a horizontal pager leaves sideways drags to the pager.
struct PanGate : GestureRecognizerDelegate {
  // The cast holds because this gate is set as the delegate of a pan recogniser and nothing else.
  // `gate` must be filled in before the first touch, since calling an empty std::function throws.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    return gate(pan.translationInView(nullptr));
  }
  std::function<bool(Point)> gate;
};

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Rect frame) { return std::make_shared<ScrollView>(frame); }

// The recogniser's action and the gate capture a plain `this`: the scroll view owns both, and a
// shared pointer here would form a cycle that keeps it alive. The recogniser is not added to the
// view yet; installPan does that once the view enters a hierarchy.
ScrollView::ScrollView(Rect frame) : View(frame) {
  setClipsToBounds(true);
  pan_ = PanGestureRecognizer::create();
  pan_->setCancelsTouchesInView(true);
  pan_->addAction([this](GestureRecognizer&) { panned(); });
  auto gate = std::make_shared<PanGate>();
  gate->gate = [this](Point translation) { return shouldBeginDrag(translation); };
  panGate_ = gate;
  pan_->setDelegate(panGate_);
}

void ScrollView::installPan() {
  // Both move hooks end up here, so the check keeps the recogniser from being added again on each
  // move.
  if (pan_->view().get() != this) addGestureRecognizer(pan_);
}

void ScrollView::didMoveToSuperview() { installPan(); }
void ScrollView::didMoveToWindow() { installPan(); }

bool ScrollView::shouldBeginDrag(Point translation) const {
  auto self = std::const_pointer_cast<View>(weak_from_this().lock());
  if (self && pan_) {
    const Point now = pan_->locationInView(this);
    // Subtracting the translation gives the point where the finger came down, which decides who
    // owns the drag: a finger now at (50, 180) after moving (0, 30) is tested at (50, 150). The
    // walk up stops before this view, so a table does not block its own drag.
    auto touched = self->hitTest({now.x - translation.x, now.y - translation.y});
    // A table inside that turned the finger into a row's swipe to delete keeps it.
    for (auto v = touched; v && v.get() != this; v = v->superview())
      if (auto inner = std::dynamic_pointer_cast<TableView>(v); inner && inner->rowShowingDeleteConfirmation())
        return false;
  }
  // The larger component picks the axis; a tie, including no movement at all, counts as vertical.
  if (std::abs(translation.x) > std::abs(translation.y)) return canScrollHorizontally();
  return canScrollVertically();
}

ScrollView::~ScrollView() = default;

// The offset stays as it is even if the new size no longer reaches it; callers that need it in
// range clamp it themselves, as setZoomScale does. The footer is placed at once because its
// position depends on the content's size.
void ScrollView::setContentSize(Size size) {
  if (size == contentSize_) return;
  contentSize_ = size;
  if (footer_) strip(*footer_).place(*this);
  setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets insets) {
  if (insets == contentInset_) return;
  contentInset_ = insets;
  if (header_) strip(*header_).place(*this);
  if (footer_) strip(*footer_).place(*this);
  setNeedsLayout();
}

// Switching off the recogniser stops real fingers; the flag stops the paths that bypass it,
// drag(), pinch() and swipeToPage().
void ScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  pan_->setEnabled(enabled);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// With content 1000 high, a bottom inset of 50 and bounds 600 high, the largest y is 450. Content
// 300 high would give -250, so the minimum takes over; this also keeps max >= min, which
// std::clamp requires in clamped().
Point ScrollView::maximumContentOffset() const {
  Point min = minimumContentOffset();
  return {std::max(min.x, contentSize_.width + contentInset_.right - bounds().width()),
          std::max(min.y, contentSize_.height + contentInset_.bottom - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
  Point min = minimumContentOffset(), max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::notifyDidScroll() {
  // A callback may drop the last outside reference to this view; `keep` holds it until the
  // remaining listeners have been called.
  auto keep = weak_from_this().lock();
  didChangeContentOffset();
  if (header_) strip(*header_).scrollViewDidScroll(*this);
  if (footer_) strip(*footer_).scrollViewDidScroll(*this);
  if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

// The animated branch captures `offset` by reference, so the change block has to run before this
// call returns. The completion runs later and holds a weak pointer, so a pending animation does
// not keep the view alive.
void ScrollView::setContentOffset(Point offset, bool animated) {
  auto keep = weak_from_this().lock();
  if (!animated) {
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    notifyDidScroll();
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  View::animate(
      kAnimationDuration,
      [&] {
        if (offset == contentOffset()) return;
        setBounds({offset, bounds().size});
        notifyDidScroll();
      },
      [weak](bool) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self) return;
        if (auto d = self->delegate()) d->scrollViewDidEndScrollingAnimation(*self);
      });
}

// The near edge is checked after the far one, so a rect larger than the view shows its start. In a
// view 600 high at offset 0, a rect from 500 to 700 scrolls to 100; one from 100 to 900 first
// gives 300, then 100. If the offset needs no change, no animation starts and no end callback
// follows.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  Point offset = contentOffset();
  Size size = bounds().size;
  if (rect.maxX() > offset.x + size.width) offset.x = rect.maxX() - size.width;
  if (rect.minX() < offset.x) offset.x = rect.minX();
  if (rect.maxY() > offset.y + size.height) offset.y = rect.maxY() - size.height;
  if (rect.minY() < offset.y) offset.y = rect.minY();
  offset = clamped(offset);
  if (offset == contentOffset()) return;
  setContentOffset(offset, animated);
}

// Insets count as content: 580 points with 50 of insets scroll in a 600 point view. The
// always-bounce flag has no effect while bouncing is off.
bool ScrollView::canScrollHorizontally() const {
  return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() + kEpsilon ||
         (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const {
  return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() + kEpsilon ||
         (bounces_ && alwaysBounceVertical_);
}

void ScrollView::beginDrag() {
  auto keep = weak_from_this().lock();
  // Fixes the origin that moveDrag measures from for the whole drag.
  dragStart_ = contentOffset();
  dragging_ = true;
  if (keyboardDismissMode_ != KeyboardDismissMode::None) {
    if (auto w = window()) w->endEditing(true);
  }
  if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

// `translation` is the total since the drag began, not a step, so repeated calls do not add up.
// From a start of 100, a finger 30 points up (-30) gives 130. An axis that cannot scroll stays at
// its start.
void ScrollView::moveDrag(Point translation) {
  Point offset = dragStart_;
  bool vertical = canScrollVertically(), horizontal = canScrollHorizontally();
  if (horizontal) offset.x -= translation.x;
  if (vertical) offset.y -= translation.y;
  if (!bounces_) offset = clamped(offset);
  setContentOffset(offset);
}

void ScrollView::endDrag(Point velocity) {
  auto keep = weak_from_this().lock();
  // The recogniser can end or cancel without a drag in progress; the delegate then hears nothing.
  if (!dragging_) return;
  // The refresh views decide first: a header that starts refreshing moves the insets.
  if (header_) strip(*header_).scrollViewDidEndDragging(*this);
  if (footer_) strip(*footer_).scrollViewDidEndDragging(*this);
  Point offset = contentOffset();
  // Content moves against the finger, so the sign flips: a finger flicking up raises the offset.
  Point contentVelocity{-velocity.x, -velocity.y};
  Point target = offset;
  if (pagingEnabled_ && bounds().width() > 0 && bounds().height() > 0) {
    // At offset 130 with 320 point pages the fraction is about 0.41: a slow release rounds to 0, a
    // forward flick goes up to 320, a backward one down to 0. The epsilon keeps an offset a hair
    // past a boundary from being sent on to the following page.
    auto settle = [](double at, double page, double speed) {
      double fraction = at / page;
      if (speed > kFlickVelocity) return std::ceil(fraction - kEpsilon) * page;
      if (speed < -kFlickVelocity) return std::floor(fraction + kEpsilon) * page;
      return std::round(fraction) * page;
    };
    target = {settle(offset.x, bounds().width(), contentVelocity.x),
              settle(offset.y, bounds().height(), contentVelocity.y)};
  } else {
    // A flick at 1000 points per second glides 300 points. Slower releases keep the current offset
    // as target, and the clamp below still pulls an overscrolled one back to the edge.
    if (std::hypot(contentVelocity.x, contentVelocity.y) > kFlickVelocity)
      target = {offset.x + contentVelocity.x * kGlideSeconds, offset.y + contentVelocity.y * kGlideSeconds};
    if (!canScrollHorizontally()) target.x = offset.x;
    if (!canScrollVertically()) target.y = offset.y;
  }
  target = clamped(target);
  // The delegate may rewrite `target`, and the result is used without clamping again. `decelerate`
  // is worked out afterwards, so a delegate that sets the target to the current offset suppresses
  // the deceleration callbacks.
  if (auto d = delegate()) d->scrollViewWillEndDragging(*this, contentVelocity, target);
  bool decelerate = !(target == offset);
  // Cleared before the callback, so isDragging() is already false when the delegate hears that
  // dragging ended.
  dragging_ = false;
  if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
  if (!decelerate) return;
  decelerating_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
  setContentOffset(target);
  decelerating_ = false;
  if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::panned() {
  using State = GestureRecognizer::State;
  switch (pan_->state()) {
    case State::Began:
      beginDrag();
      // The finger has already travelled by the time the pan is recognised; applying that distance
      // now makes the content catch up with it.
      moveDrag(pan_->translationInView(nullptr));
      break;
    case State::Changed:
      moveDrag(pan_->translationInView(nullptr));
      break;
    case State::Ended:
      endDrag(pan_->velocityInView(nullptr));
      break;
    case State::Cancelled:
      // Zero velocity rules out a flick, but paging still settles and an overscroll still springs
      // back.
      endDrag({});
      break;
    default:
      break;
  }
}

bool ScrollView::drag(Point distance, bool flick) {
  if (!scrollEnabled_) return false;
  auto keep = weak_from_this().lock();
  beginDrag();
  // Splits the distance into running totals, as moveDrag expects: 100 points become 25, 50, 75 and
  // 100.
  for (int i = 1; i <= kDragSteps; ++i) moveDrag({distance.x * i / kDragSteps, distance.y * i / kDragSteps});
  // The speed comes from the distance, so 100 points lift at 400 points per second and count as a
  // flick, while 50 points give exactly 200, which does not exceed kFlickVelocity.
  Point velocity = flick ? Point{distance.x / kDragSeconds, distance.y / kDragSeconds} : Point{};
  endDrag(velocity);
  return true;
}

std::shared_ptr<View> ScrollView::viewForZooming() {
  auto d = delegate();
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

// The centre moves to half the scaled size so that the scaled view still starts at the content's
// origin. A 200 by 100 view at scale 2 is centred on (200, 100) and covers 400 by 200, which
// becomes the content size. The offset is left to the caller.
void ScrollView::applyZoom(double scale) {
  auto view = viewForZooming();
  if (!view) return;
  zoomScale_ = scale;
  Size size = view->bounds().size;
  view->setTransform(Transform::scale(scale, scale));
  view->setCenter({size.width * scale / 2, size.height * scale / 2});
  setContentSize({size.width * scale, size.height * scale});
  didChangeZoomScale();
  if (auto d = delegate()) d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated) {
  auto view = viewForZooming();
  if (!view) return;
  // The inner max guards std::clamp, whose upper bound must not lie below the lower one when the
  // maximum is set under the minimum.
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (!animated) {
    applyZoom(scale);
    // Zooming out shrinks the content, which can leave the old offset beyond its end.
    setContentOffset(clamped(contentOffset()));
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  std::weak_ptr<View> zoomed = view;
  View::animate(
      kAnimationDuration,
      [&] {
        applyZoom(scale);
        setContentOffset(clamped(contentOffset()));
      },
      [weak, zoomed, scale](bool) {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        auto view = zoomed.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->scrollViewDidEndZooming(*self, view.get(), scale);
      });
}

void ScrollView::zoomToRect(const Rect& rect, bool animated) {
  auto view = viewForZooming();
  if (!view || rect.isEmpty()) return;
  // The smaller ratio lets the whole rect fit: 100 by 100 in a 320 by 480 view gives 3.2, before
  // the scale limits apply. The empty check above prevents a division by zero.
  double scale = std::min(bounds().width() / rect.width(), bounds().height() / rect.height());
  scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  auto apply = [this, rect, scale] {
    applyZoom(scale);
    Point offset{rect.midX() * scale - bounds().width() / 2, rect.midY() * scale - bounds().height() / 2};
    setContentOffset(clamped(offset));
  };
  if (!animated) {
    apply();
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  std::weak_ptr<View> zoomed = view;
  View::animate(kAnimationDuration, apply, [weak, zoomed, scale](bool) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    auto view = zoomed.lock();
    if (!self) return;
    if (auto d = self->delegate()) d->scrollViewDidEndZooming(*self, view.get(), scale);
  });
}

bool ScrollView::pinch(double factor) {
  auto view = viewForZooming();
  if (!view || factor <= 0 || !scrollEnabled_) return false;
  auto keep = weak_from_this().lock();
  zooming_ = true;
  if (auto d = delegate()) d->scrollViewWillBeginZooming(*this, view.get());
  // Taken before applyZoom, whose callbacks may move the offset.
  Point centre{contentOffset().x + bounds().width() / 2, contentOffset().y + bounds().height() / 2};
  double from = zoomScale_;
  double to = std::clamp(from * factor, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  applyZoom(to);
  // Keeps the point under the fingers' centre where it was.
  double ratio = to / from;
  setContentOffset(clamped({centre.x * ratio - bounds().width() / 2, centre.y * ratio - bounds().height() / 2}));
  zooming_ = false;
  if (auto d = delegate()) d->scrollViewDidEndZooming(*this, view.get(), to);
  return true;
}

bool ScrollView::tapStatusBar() {
  auto window = Application::shared().keyWindow();
  if (!window || window->isHidden()) return false;
  std::shared_ptr<ScrollView> only;
  int count = 0;
  std::vector<std::shared_ptr<View>> stack{window};
  while (!stack.empty()) {
    auto view = stack.back();
    stack.pop_back();
    // Skipping a hidden or nearly transparent view also skips its whole subtree, as its children
    // are not pushed.
    if (view->isHidden() || view->alpha() < 0.01) continue;
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(view); scroll && scroll->scrollsToTop_) {
      only = scroll;
      ++count;
    }
    for (auto& child : view->subviews()) stack.push_back(child);
  }
  // With several candidates there is no telling which one is meant, so none moves; nested scroll
  // views count separately.
  if (count != 1) return false;
  auto d = only->delegate();
  if (d && !d->scrollViewShouldScrollToTop(*only)) return false;
  Point top{only->contentOffset().x, only->minimumContentOffset().y};
  if (top == only->contentOffset()) return false;
  std::weak_ptr<ScrollView> weak = only;
  // The inner call is not animated, so the delegate gets scrollViewDidScrollToTop at the end
  // rather than scrollViewDidEndScrollingAnimation.
  View::animate(
      kAnimationDuration, [&] { only->setContentOffset(top); },
      [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->scrollViewDidScrollToTop(*self);
      });
  return true;
}

// The old header detaches while header_ still points to it, and the new one attaches after header_
// is set, so inset changes made during either step place the header concerned. Passing null just
// removes the current one.
void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
  if (header_ == header) return;
  if (header_) header_->detach(*this);
  header_ = std::move(header);
  if (header_) header_->attach(*this);
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer) {
  if (footer_ == footer) return;
  if (footer_) footer_->detach(*this);
  footer_ = std::move(footer);
  if (footer_) footer_->attach(*this);
}

// Width wins when content overflows both ways, and content that fits both ways also counts as
// horizontal.
bool ScrollView::pagesHorizontally() const {
  return contentSize_.width > bounds().width() + kEpsilon || contentSize_.height <= bounds().height() + kEpsilon;
}

int ScrollView::numberOfPages() const {
  double page = pagesHorizontally() ? bounds().width() : bounds().height();
  double content = pagesHorizontally() ? contentSize_.width : contentSize_.height;
  if (page <= 0) return 0;
  // A partial page counts: 1000 points over 320 make 4 pages, 960 make 3. Empty content still has
  // one page; a view without size has none.
  return std::max(1, static_cast<int>(std::ceil(content / page - kEpsilon)));
}

int ScrollView::currentPage() const {
  double page = pagesHorizontally() ? bounds().width() : bounds().height();
  if (page <= 0) return 0;
  double at = pagesHorizontally() ? contentOffset().x : contentOffset().y;
  // The nearest page counts, so 500 over 320 is page 2, counting from 0. The clamp covers offsets
  // pulled past either end.
  return std::clamp(static_cast<int>(std::lround(at / page)), 0, std::max(0, numberOfPages() - 1));
}

bool ScrollView::swipeToPage(int page) {
  if (page < 0 || page >= numberOfPages() || !scrollEnabled_) return false;
  int from = currentPage();
  if (page == from) return true;
  bool horizontal = pagesHorizontally();
  double size = horizontal ? bounds().width() : bounds().height();
  // The finger stops short of the page and flicks towards it, as a swipe does.
  double pages = page - from;
  // Stops 0.6 of a page short and lets endDrag round onwards. One page ahead at 320 points drags
  // 128, reaching fraction 1.4 from page 1; the speed of 512 counts as a flick, so it settles on
  // page 2.
  double travel = (pages - (pages > 0 ? 0.6 : -0.6)) * size;
  Point distance = horizontal ? Point{-travel, 0} : Point{0, -travel};
  return drag(distance, true);
}

void ScrollView::layoutSubviews() {
  if (header_) strip(*header_).place(*this);
  if (footer_) strip(*footer_).place(*this);
}

void ScrollView::inspect(InspectorLine& line) const {
  // The page is shown counting from 1, while currentPage() counts from 0; offset and zoom are left
  // out at their defaults.
  if (pagingEnabled_ && numberOfPages() > 0)
    line.value("page", std::to_string(currentPage() + 1) + "/" + std::to_string(numberOfPages()));
  Point offset = contentOffset();
  if (!(offset == Point{})) line.value("offset", formatNumber(offset.x) + "," + formatNumber(offset.y));
  if (zoomScale_ != 1) line.value("zoom", formatNumber(zoomScale_));
}

}  // namespace ui
