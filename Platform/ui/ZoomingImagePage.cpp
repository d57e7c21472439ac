/*
 * Shows one picture scaled to fit a scroll view and lets taps switch between that fit and a
 * close-up. Setting a picture or changing the page's size runs the fit, which resets zoom and
 * offset; each zoom change then only recentres the picture. The picture view and tap recognisers
 * are attached lazily from the superview, window and layout hooks, because attaching needs a
 * shared owner, which does not exist during construction.
 */
#include "ui/ZoomingImagePage.h"

#include <algorithm>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

std::shared_ptr<ZoomingImagePage> ZoomingImagePage::create(Rect frame) {
  return std::make_shared<ZoomingImagePage>(frame);
}

ZoomingImagePage::ZoomingImagePage(Rect frame) : ScrollView(frame), imageView_(ImageView::create()) {
  setMaximumZoomScale(kMaximumZoomScale);
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setBackgroundColor(Color::blackColor());
  imageView_->setContentMode(ContentMode::ScaleAspectFit);
}

ZoomingImagePage::~ZoomingImagePage() = default;

std::shared_ptr<View> ZoomingImagePage::viewForZooming() { return imageView_; }

std::shared_ptr<const Image> ZoomingImagePage::image() const { return imageView_->image(); }

void ZoomingImagePage::setImage(std::shared_ptr<const Image> image) {
  imageView_->setImage(std::move(image));
  fittedFor_ = {};
  fit();
}

void ZoomingImagePage::installTaps() {
  // Several hooks call this, so each step checks whether it was already done. The actions hold the
  // page weakly, since the page owns the recognisers that own them.
  if (weak_from_this().expired()) return;
  if (imageView_->superview().get() != this) addSubview(imageView_);
  if (doubleTapRecognizer_) return;
  std::weak_ptr<View> weak = weak_from_this();
  doubleTapRecognizer_ = TapGestureRecognizer::create(2);
  doubleTapRecognizer_->addAction([weak](GestureRecognizer& recognizer) {
    auto self = std::static_pointer_cast<ZoomingImagePage>(weak.lock());
    if (self) self->toggleZoom(recognizer.locationInView(self.get()));
  });
  singleTapRecognizer_ = TapGestureRecognizer::create(1);
  // Without this, the first tap of a double tap would also run the single-tap action.
  singleTapRecognizer_->requireGestureRecognizerToFail(doubleTapRecognizer_);
  singleTapRecognizer_->addAction([weak](GestureRecognizer&) {
    auto self = std::static_pointer_cast<ZoomingImagePage>(weak.lock());
    if (self && self->singleTap_) self->singleTap_();
  });
  addGestureRecognizer(doubleTapRecognizer_);
  addGestureRecognizer(singleTapRecognizer_);
}

void ZoomingImagePage::didMoveToSuperview() {
  ScrollView::didMoveToSuperview();
  installTaps();
}

void ZoomingImagePage::didMoveToWindow() {
  ScrollView::didMoveToWindow();
  installTaps();
}

void ZoomingImagePage::fit() {
  Size page = bounds().size;
  fittedFor_ = page;
  // Zoom and transform go back to neutral before the frame is set, so the frame is in unscaled
  // page units.
  setZoomScale(1);
  imageView_->setTransform(Transform::identity());
  auto image = imageView_->image();
  Size size = image && !image->isEmpty() ? image->size() : Size{};
  if (size.width > 0 && size.height > 0 && page.width > 0 && page.height > 0) {
    // The smaller ratio keeps the whole picture visible: 600x600 in a 300x600 page gives min(0.5,
    // 1), so 300x300, centred at (150, 300).
    double scale = std::min(page.width / size.width, page.height / size.height);
    size = {size.width * scale, size.height * scale};
  }
  imageView_->setFrame({0, 0, size.width, size.height});
  setContentSize(size);
  setContentOffset({0, 0});
  centre();
}

void ZoomingImagePage::centre() {
  // A picture smaller than the page stands in its middle.
  Size content = contentSize();
  Size page = bounds().size;
  imageView_->setCenter({std::max(content.width, page.width) / 2, std::max(content.height, page.height) / 2});
}

void ZoomingImagePage::didChangeZoomScale() { centre(); }

void ZoomingImagePage::toggleZoom(Point point) {
  if (zoomScale() > minimumZoomScale()) {
    setZoomScale(minimumZoomScale(), true);
    return;
  }
  Point at = imageView_->convertPointFrom(point, this);
  Size page = bounds().size;
  double scale = maximumZoomScale();
  // At scale 3 a 300x600 page shows 100x200 of the picture, taken around the tapped point.
  Size size{page.width / scale, page.height / scale};
  zoomToRect({at.x - size.width / 2, at.y - size.height / 2, size.width, size.height}, true);
}

void ZoomingImagePage::layoutSubviews() {
  ScrollView::layoutSubviews();
  installTaps();
  // Comparing sizes keeps the user's zoom through layouts that don't resize the page.
  if (!(fittedFor_ == bounds().size)) fit();
}

}  // namespace ui
