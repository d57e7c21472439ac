#pragma once
// One picture of the photo picker's browser: an address to load, or a picture at hand
// (taken with the camera or picked from the album), an optional thumbnail, and the view
// on the opener's screen that shows it (held weakly: the opener owns it).

#include <memory>
#include <string>

namespace ui {
class Image;
class View;
}  // namespace ui

namespace media {

struct PickerPhoto {
  std::string url;
  std::shared_ptr<const ui::Image> image;
  std::shared_ptr<const ui::Image> thumbnail;
  std::weak_ptr<ui::View> sourceView;

  std::shared_ptr<ui::View> source() const { return sourceView.lock(); }
};

}  // namespace media
