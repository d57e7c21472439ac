#pragma once
// Shows a picture (or its highlighted picture), or plays a row of pictures as an
// animation on the run-loop clock. Takes no touches unless told to.

#include <memory>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "ui/ImageRequests.h"
#include "ui/View.h"

namespace ui {

class Image;

class ImageView : public View {
 public:
  static std::shared_ptr<ImageView> create(Rect frame = {});
  // As large as the picture, at the origin.
  static std::shared_ptr<ImageView> create(std::shared_ptr<const Image> image);
  explicit ImageView(Rect frame = {});

  const std::shared_ptr<const Image>& image() const { return image_; }
  // Also drops a picture still being decoded for the view.
  void setImage(std::shared_ptr<const Image> image);
  // Shows `placeholder` now (or, without one, what it shows) and then the picture of
  // `bytes`, a picture kept in a record, decoded off the main thread for the view's size
  // once it arrives; bytes that are no picture leave the placeholder. `label` names the
  // picture in the log.
  void setImageData(const std::string& label, std::string bytes, std::shared_ptr<const Image> placeholder = nullptr);
  const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<const Image> image) { highlightedImage_ = std::move(image); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

  const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<std::shared_ptr<const Image>> images) { animationImages_ = std::move(images); }
  // Seconds for one pass through the pictures; 0 means 1/30 second per picture.
  double animationDuration() const;
  void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
  // 0 repeats for ever.
  int animationRepeatCount() const { return repeatCount_; }
  void setAnimationRepeatCount(int count) { repeatCount_ = count < 0 ? 0 : count; }
  void startAnimating();
  void stopAnimating() { animating_ = false; }
  // Stops by itself once the repeats are played.
  bool isAnimating() const;

  // The picture shown now: the animation's current frame, the highlighted picture, or the picture.
  std::shared_ptr<const Image> displayedImage() const;
  Size sizeThatFits(Size size) const override;
  void inspect(InspectorLine& line) const override;

 private:
  std::shared_ptr<const Image> image_;
  ImageRequests decoding_;
  std::shared_ptr<const Image> highlightedImage_;
  bool highlighted_ = false;
  std::vector<std::shared_ptr<const Image>> animationImages_;
  double animationDuration_ = 0;
  int repeatCount_ = 0;
  bool animating_ = false;
  base::TimePoint startedAt_{};
};

}  // namespace ui
