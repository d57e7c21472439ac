#pragma once
// A view whose content is larger than itself: the bounds' origin is the content offset.
// It scrolls by drags (a pan recogniser, or drag() from code), pages, bounces at the
// edges, zooms one view, dismisses the keyboard on drag and carries the pull-to-refresh
// header and load-more footer. Deceleration and bouncing back complete within the call
// that ends the drag, so the delegate hears the whole sequence at once:
//   willBeginDragging, didScroll..., willEndDragging, didEndDragging(decelerate)
//   [, willBeginDecelerating, didScroll, didEndDecelerating]
// Animated offset changes take effect at once and report didEndScrollingAnimation when the
// animation ends on the run-loop clock.
//
// Where a drag ends: with paging, on the page boundary nearest to the offset, or, for a
// flick (faster than kFlickVelocity), on the next boundary in the direction of the flick;
// without paging, a flick glides on by kGlideSeconds of its velocity. Either way the end
// stays within the offsets the content and insets allow; a drag past an edge (allowed
// when the view bounces) springs back to it.

#include <memory>

#include "ui/Paging.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/View.h"

namespace ui {

class GestureRecognizerDelegate;
class PanGestureRecognizer;
class RefreshFooter;
class RefreshHeader;
class RefreshView;

class ScrollView : public View, public Paging {
 public:
  enum class KeyboardDismissMode { None, OnDrag, Interactive };
  static constexpr double kAnimationDuration = 0.3;
  static constexpr double kFlickVelocity = 200;  // points per second
  static constexpr double kGlideSeconds = 0.3;

  static std::shared_ptr<ScrollView> create(Rect frame = {});
  explicit ScrollView(Rect frame = {});
  ~ScrollView() override;

  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  // Any offset is taken as given (no clamping), as on the phone.
  void setContentOffset(Point offset, bool animated = false);
  const EdgeInsets& contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets);
  // The smallest and largest offsets the content and insets allow.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // Scrolls as little as needed to show `rect` (content coordinates).
  void scrollRectToVisible(const Rect& rect, bool animated);

  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
  const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }
  KeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(KeyboardDismissMode mode) { keyboardDismissMode_ = mode; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isZooming() const { return zooming_; }
  std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return pan_; }

  // Zooming scales the delegate's viewForZooming; the content size follows its scaled size.
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
  double zoomScale() const { return zoomScale_; }
  // Clamped to the minimum and maximum; nothing happens without a view to zoom.
  void setZoomScale(double scale, bool animated = false);
  // Zooms so that `rect` (in the zooming view's coordinates) fills the view, centred.
  void zoomToRect(const Rect& rect, bool animated);

  // A finger moving `distance` (window directions: a positive y pulls the content down)
  // and lifting; `flick` lifts it at speed. False when scrolling is disabled.
  bool drag(Point distance, bool flick = true);
  // Two fingers pinching the zooming view by `factor`; false when nothing zooms.
  bool pinch(double factor);
  // A tap on the status bar: scrolls the key window's one visible scroll view that scrolls
  // to top (none when several do) back to its top. False when none moved.
  static bool tapStatusBar();

  // The pull-to-refresh header above the content and the load-more footer below it.
  void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
  std::shared_ptr<RefreshHeader> refreshHeader() const { return header_; }
  void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);
  std::shared_ptr<RefreshFooter> refreshFooter() const { return footer_; }

  // Paging (only while paging is enabled): pages are the bounds' width (or height, for content
  // that is only taller than the view).
  Paging* paging() override { return pagingEnabled_ ? this : nullptr; }
  int numberOfPages() const override;
  int currentPage() const override;
  bool swipeToPage(int page) override;

  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 protected:
  // After every change of the offset, before the delegate hears of it.
  virtual void didChangeContentOffset() {}
  // The view that zooms: the delegate's.
  virtual std::shared_ptr<View> viewForZooming();
  // After the zoom scale changed, before the delegate hears of it.
  virtual void didChangeZoomScale() {}
  // Whether a finger that has moved by `translation` (window directions) starts a drag:
  // only along a direction the content can scroll in.
  virtual bool shouldBeginDrag(Point translation) const;
  void notifyDidScroll();
  void didMoveToSuperview() override;
  void didMoveToWindow() override;

 private:
  bool pagesHorizontally() const;
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  Point clamped(Point offset) const;
  void beginDrag();
  void moveDrag(Point translation);
  // `velocity` is the finger's, in window directions.
  void endDrag(Point velocity);
  void panned();
  void installPan();
  void applyZoom(double scale);

  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  std::weak_ptr<ScrollViewDelegate> delegate_;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool scrollEnabled_ = true;
  bool scrollsToTop_ = true;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  KeyboardDismissMode keyboardDismissMode_ = KeyboardDismissMode::None;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  Point dragStart_;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  double zoomScale_ = 1;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<GestureRecognizerDelegate> panGate_;
  std::shared_ptr<RefreshHeader> header_;
  std::shared_ptr<RefreshFooter> footer_;
};

}  // namespace ui
