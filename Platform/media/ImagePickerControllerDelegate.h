#pragma once
// Told what the user picked, or that they cancelled. The picker does not dismiss
// itself: the delegate dismisses it, as on the phone.

#include <memory>

namespace ui {
class Image;
}

namespace media {

class ImagePickerController;

struct PickedMedia {
  std::shared_ptr<const ui::Image> originalImage;
  // The square the user kept, when editing is allowed; empty otherwise.
  std::shared_ptr<const ui::Image> editedImage;
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual void imagePickerControllerDidFinishPickingMedia(ImagePickerController&, const PickedMedia&) {}
  virtual void imagePickerControllerDidCancel(ImagePickerController&) {}
};

}  // namespace media
