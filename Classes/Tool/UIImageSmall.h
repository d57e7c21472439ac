#pragma once
// Pictures made smaller before they are shown or uploaded: scaled to cover a size and
// cropped to it, or a thumbnail of an album picture.

#include <memory>

#include "media/PhotoLibrary.h"
#include "ui/Geometry.h"

namespace ui {
class Image;
}

namespace UIImageSmall {

// The picture scaled by the larger of the two factors to cover `size` and cropped to it,
// centred, at scale 1. An empty picture for none.
std::shared_ptr<const ui::Image> imageByScalingAndCroppingForSize(const std::shared_ptr<const ui::Image>& image,
                                                                  ui::Size size);
// The album picture at most `maxPixelSize` pixels on its longer side (never enlarged);
// null when none can be made.
std::shared_ptr<const ui::Image> thumbnailForAsset(const media::PhotoLibrary::Picture& asset, int maxPixelSize);

}  // namespace UIImageSmall
