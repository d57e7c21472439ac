#pragma once
// One tile of a post's picture grid: the picture filling the tile (cropped to its aspect),
// a placeholder until it comes, and the corner badge at the bottom right.

#include <memory>
#include <string>

#include "Tool/ImageViewLoader.h"
#include "ui/ImageView.h"

class PhotoView : public ui::ImageView {
 public:
  static std::shared_ptr<PhotoView> create(ui::Rect frame = {});
  explicit PhotoView(ui::Rect frame = {});

  const std::string& photo() const { return photo_; }
  // Starts loading the picture at `url` over the placeholder.
  void setPhoto(const std::string& url);
  // Whether the picture asked for last is on its way or still shows.
  bool holdsPhoto() const { return loader_.holds(*this); }
  std::shared_ptr<ui::ImageView> gifView() const { return gifView_.lock(); }

  void layoutSubviews() override;

 private:
  std::string photo_;
  std::weak_ptr<ui::ImageView> gifView_;
  ImageViewLoader loader_;
};
