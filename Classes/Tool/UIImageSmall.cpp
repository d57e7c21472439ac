/*
 * Makes smaller pictures, either cropped to a size or limited on the longer side, and leaves the
 * pixel work to ui::Image. For a missing picture the first function answers with an empty image,
 * the second with null.
 */
#include "Tool/UIImageSmall.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"

namespace UIImageSmall {

std::shared_ptr<const ui::Image> imageByScalingAndCroppingForSize(const std::shared_ptr<const ui::Image>& image,
                                                                  ui::Size size) {
  if (!image) return ui::Image::empty();
  return image->scaledAndCroppedToSize(size);
}

std::shared_ptr<const ui::Image> thumbnailForAsset(const media::PhotoLibrary::Picture& asset, int maxPixelSize) {
  if (!asset.image || asset.image->isEmpty() || maxPixelSize <= 0) return nullptr;
  const double width = asset.image->pixelWidth();
  const double height = asset.image->pixelHeight();
  // With a limit of 1000, a 4000 by 3000 picture gets the factor 0.25 and becomes 1000 by 750; an
  // 800 by 600 one keeps the factor 1. The lower bound of 1 below stops a very narrow side from
  // rounding to 0.
  const double factor = std::min(1.0, maxPixelSize / std::max(width, height));
  return asset.image->scaledToSize(
      {std::max(1.0, std::round(width * factor)), std::max(1.0, std::round(height * factor))});
}

}  // namespace UIImageSmall
