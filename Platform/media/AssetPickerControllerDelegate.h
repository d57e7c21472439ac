#pragma once
// Told which pictures the user chose in the multi-photo picker, or that they cancelled.

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace media {

class AssetPickerController;

struct Asset {
  std::string name;
  std::shared_ptr<const ui::Image> fullImage;
  std::shared_ptr<const ui::Image> thumbnail;  // a square of AssetPickerController::kThumbnailSide points
};

class AssetPickerControllerDelegate {
 public:
  virtual ~AssetPickerControllerDelegate() = default;
  virtual void assetPickerControllerDidFinishPicking(AssetPickerController&, const std::vector<Asset>&) {}
  virtual void assetPickerControllerDidCancel(AssetPickerController&) {}
};

}  // namespace media
