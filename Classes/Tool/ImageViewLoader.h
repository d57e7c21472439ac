#pragma once
// Sets one image view from a picture's address, showing a placeholder until the picture
// has come: the image downloader's way of filling avatars and thumbnails in reused cells.
// A new address replaces the load still pending, so a reused cell never shows the picture
// of the row it showed before; the load ends with its owner. The same address asked again
// for the same view at the same size, while its picture is on its way or still shown
// there, is neither asked of the caches nor fetched again.

#include <memory>
#include <string>

#include "ui/Geometry.h"
#include "ui/RemoteImage.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui

class ImageViewLoader {
 public:
  ImageViewLoader() = default;
  ~ImageViewLoader();
  ImageViewLoader(const ImageViewLoader&) = delete;
  ImageViewLoader& operator=(const ImageViewLoader&) = delete;

  // The placeholder at once (none clears the view), then the picture at `url` when it
  // arrives, decoded for `shownAt` points (none: the view's size as it stands); a failed
  // load keeps the placeholder. A cell filled before it is laid out says the size it shows.
  void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                       std::shared_ptr<const ui::Image> placeholder = nullptr, ui::Size shownAt = {});
  // The address of the last load asked for.
  const std::string& url() const { return url_; }
  // Whether the last load, for `view`, is on its way or its picture still shows there.
  bool holds(const ui::ImageView& view) const;

 private:
  ui::RemoteImage::Handle handle_ = 0;
  std::string url_;
  std::weak_ptr<ui::ImageView> view_;
  ui::Size shownAt_;
  bool pending_ = false;
  // The picture the last load put on the view.
  std::weak_ptr<const ui::Image> arrived_;
};
