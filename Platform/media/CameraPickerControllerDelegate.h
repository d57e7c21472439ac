#pragma once
// Told of every photo the several-shot camera takes (a compressed copy, as it is taken) and
// that the user finished. The camera does not dismiss itself: the delegate dismisses it.

#include <memory>

namespace ui {
class Image;
}

namespace media {

class CameraPickerController;

class CameraPickerControllerDelegate {
 public:
  virtual ~CameraPickerControllerDelegate() = default;
  virtual void cameraPickerControllerDidTakePhoto(CameraPickerController&, std::shared_ptr<const ui::Image>) {}
  virtual void cameraPickerControllerDidFinish(CameraPickerController&) {}
};

}  // namespace media
