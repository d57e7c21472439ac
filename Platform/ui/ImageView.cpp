/*
 * Works out the picture to show each time it is asked, from the clock and the view's fields, so no
 * timer advances the animation. A playing animation comes first, then the highlighted picture,
 * then the plain one; size and inspector line follow that same choice. Pictures given as bytes
 * arrive through the view's own request set, which a newer picture cancels.
 */
#include "ui/ImageView.h"

#include <cmath>

#include "ui/Image.h"
#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<ImageView> ImageView::create(Rect frame) { return std::make_shared<ImageView>(frame); }

std::shared_ptr<ImageView> ImageView::create(std::shared_ptr<const Image> image) {
  Size size = image ? image->size() : Size{};
  auto view = std::make_shared<ImageView>(Rect{{0, 0}, size});
  view->setImage(std::move(image));
  return view;
}

ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void ImageView::setImage(std::shared_ptr<const Image> image) {
  // Without this, a decode begun earlier could arrive later and replace the picture set here.
  decoding_.cancelAll();
  image_ = std::move(image);
}

void ImageView::setImageData(const std::string& label, std::string bytes, std::shared_ptr<const Image> placeholder) {
  decoding_.cancelAll();
  if (placeholder) image_ = std::move(placeholder);
  // The view must already be owned by a shared pointer, or the weak pointer is empty and the
  // decoded picture is discarded.
  std::weak_ptr<View> weak = weak_from_this();
  // The size is read once, now: a later resize does not decode again. A picture already cached is
  // set before this call returns.
  decoding_.decodeData(label, std::move(bytes), bounds().size, [weak](std::shared_ptr<const Image> image) {
    auto self = std::static_pointer_cast<ImageView>(weak.lock());
    if (self && image) self->image_ = std::move(image);
  });
}

double ImageView::animationDuration() const {
  if (animationDuration_ > 0) return animationDuration_;
  return animationImages_.size() / 30.0;
}

void ImageView::startAnimating() {
  if (animationImages_.empty()) return;
  animating_ = true;
  // Calling this during an animation starts it over from the first picture.
  startedAt_ = base::Clock::current().now();
}

bool ImageView::isAnimating() const {
  if (!animating_) return false;
  if (repeatCount_ == 0) return true;
  double elapsed = base::toSeconds(base::Clock::current().now() - startedAt_);
  // With 12 pictures, no duration set and 3 repeats, this holds for 0.4 * 3 = 1.2 seconds;
  // animating_ itself stays true afterwards.
  return elapsed < animationDuration() * repeatCount_;
}

std::shared_ptr<const Image> ImageView::displayedImage() const {
  if (isAnimating() && !animationImages_.empty()) {
    double duration = animationDuration();
    double elapsed = base::toSeconds(base::Clock::current().now() - startedAt_);
    double perFrame = duration / animationImages_.size();
    // Four pictures over 1 second last 0.25 each; at 1.6 seconds the quotient 6.4 becomes 6, and 6
    // % 4 shows index 2.
    auto index = perFrame > 0 ? static_cast<std::size_t>(std::floor(elapsed / perFrame)) % animationImages_.size() : 0;
    return animationImages_[index];
  }
  if (highlighted_ && highlightedImage_) return highlightedImage_;
  return image_;
}

Size ImageView::sizeThatFits(Size) const {
  auto shown = displayedImage();
  return shown ? shown->size() : Size{};
}

void ImageView::inspect(InspectorLine& line) const {
  line.image("image", displayedImage());
  if (isAnimating()) line.state("animating");
}

}  // namespace ui
