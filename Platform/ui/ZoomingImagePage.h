#pragma once
// One picture of a photo browser: the picture fitted into the page and centred, zoomed by
// pinching or a double tap (to the maximum scale around the tapped point, or back to fit),
// and a single tap (once it is sure no second tap follows) for the browser to close or
// show its bars.

#include <functional>
#include <memory>

#include "ui/ScrollView.h"

namespace ui {

class Image;
class ImageView;
class TapGestureRecognizer;

class ZoomingImagePage : public ScrollView {
 public:
  static constexpr double kMaximumZoomScale = 3;

  static std::shared_ptr<ZoomingImagePage> create(Rect frame = {});
  explicit ZoomingImagePage(Rect frame = {});
  ~ZoomingImagePage() override;

  std::shared_ptr<ImageView> imageView() const { return imageView_; }
  std::shared_ptr<const Image> image() const;
  // Shows the picture fitted to the page at scale 1.
  void setImage(std::shared_ptr<const Image> image);
  void setSingleTapAction(std::function<void()> action) { singleTap_ = std::move(action); }
  // What a double tap at `point` (page coordinates) does: zoom in there, or back out.
  void toggleZoom(Point point);

  void layoutSubviews() override;

 protected:
  std::shared_ptr<View> viewForZooming() override;
  void didChangeZoomScale() override;
  void didMoveToSuperview() override;
  void didMoveToWindow() override;

 private:
  void fit();
  void centre();
  void installTaps();

  std::shared_ptr<ImageView> imageView_;
  std::function<void()> singleTap_;
  std::shared_ptr<TapGestureRecognizer> singleTapRecognizer_;
  std::shared_ptr<TapGestureRecognizer> doubleTapRecognizer_;
  Size fittedFor_;
};

}  // namespace ui
