#include "Tool/ImageViewLoader.h"

#include "ui/Image.h"
#include "ui/ImageView.h"

ImageViewLoader::~ImageViewLoader() { ui::RemoteImage::cancel(handle_); }

bool ImageViewLoader::holds(const ui::ImageView& view) const {
  if (url_.empty() || view_.lock().get() != &view) return false;
  if (pending_) return true;
  const auto arrived = arrived_.lock();
  return arrived && view.image() == arrived;
}

void ImageViewLoader::setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                                      std::shared_ptr<const ui::Image> placeholder, ui::Size shownAt) {
  if (view && !url.empty()) {
    if (shownAt.width <= 0 && shownAt.height <= 0) shownAt = view->bounds().size;
    if (url == url_ && shownAt.width == shownAt_.width && shownAt.height == shownAt_.height && holds(*view)) {
      // The picture on its way still lands here; until then the placeholder shows, as asked.
      if (pending_) view->setImage(std::move(placeholder));
      return;
    }
  }
  ui::RemoteImage::cancel(handle_);
  handle_ = 0;
  pending_ = false;
  arrived_.reset();
  view_ = view;
  shownAt_ = shownAt;
  url_ = url;
  if (!view) return;
  view->setImage(std::move(placeholder));
  if (url.empty()) return;
  std::weak_ptr<ui::ImageView> weak = view;
  // The completion never runs once the load is cancelled, which the destructor does: `this`
  // outlives every call of it.
  pending_ = true;
  const auto handle = ui::RemoteImage::load(url, shownAt, [this, weak](std::shared_ptr<const ui::Image> image) {
    pending_ = false;
    handle_ = 0;
    auto shown = weak.lock();
    if (!shown || !image) return;
    arrived_ = image;
    shown->setImage(std::move(image));
  });
  // A picture the caches held came at once; a load that could not start ended already.
  if (handle == 0) pending_ = false;
  if (pending_) handle_ = handle;
}
