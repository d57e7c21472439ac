#include "Tool/ImageViewLoader.h"

#include "ui/Image.h"
#include "ui/ImageView.h"

ImageViewLoader::~ImageViewLoader() { ui::RemoteImage::cancel(handle_); }

void ImageViewLoader::setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                                      std::shared_ptr<const ui::Image> placeholder, ui::Size shownAt) {
  ui::RemoteImage::cancel(handle_);
  handle_ = 0;
  url_ = url;
  if (!view) return;
  view->setImage(std::move(placeholder));
  if (url.empty()) return;
  std::weak_ptr<ui::ImageView> weak = view;
  if (shownAt.width <= 0 && shownAt.height <= 0) shownAt = view->bounds().size;
  handle_ = ui::RemoteImage::load(url, shownAt, [weak](std::shared_ptr<const ui::Image> image) {
    auto shown = weak.lock();
    if (shown && image) shown->setImage(std::move(image));
  });
}
