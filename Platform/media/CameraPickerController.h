#pragma once
// The camera for several photos in a row, never more than a maximum: every shot is handed
// to the delegate as it is taken, as a compressed copy (at most kLongestSide pixels on its
// longer side, JPEG at kCompressionQuality, decoded back), made off the main thread. A
// count "taken/maximum" and the done button stand under the viewfinder. Headless, what the
// lens sees is one of the photo library's pictures: each is a button titled with its name
// (with its thumbnail once decoded), and a tap on it takes that photo. Without the user's
// permission for the camera the screen says so and takes nothing.

#include <memory>
#include <vector>

#include "media/PhotoLibrary.h"
#include "ui/ImageRequests.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui

namespace media {

class CameraPickerControllerDelegate;

class CameraPickerController : public ui::ViewController {
 public:
  static constexpr const char* kDoneTitle = "完成";
  static constexpr const char* kRefused = "无法访问相机";
  static constexpr double kRowHeight = 44;
  static constexpr int kLongestSide = 1280;
  static constexpr double kCompressionQuality = 0.5;

  static std::shared_ptr<CameraPickerController> create();

  void setMaximumNumberOfPhotos(int maximum) { maximum_ = std::max(1, maximum); }
  int maximumNumberOfPhotos() const { return maximum_; }
  void setDelegate(std::weak_ptr<CameraPickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // What the lens may see (empty until the view has loaded, or without permission).
  const std::vector<PhotoLibrary::Picture>& scenes() const { return scenes_; }
  // Shots taken so far, those still being compressed included.
  int taken() const { return taken_; }
  // Takes a photo of scene `index`; refused (false) at the maximum, while the previous shot
  // is still being made, or after done().
  bool takePhoto(std::size_t index);
  // The delegate hears that the user finished once the last shot has been handed over.
  void done();

  // The compressed copy of `photo`; empty for an empty photo. Any thread.
  static std::shared_ptr<const ui::Image> compressedCopy(const ui::Image& photo);

  void viewDidLoad() override;

 private:
  bool permitted() const;
  void showScenes();
  void refreshCount();
  void handOver(std::shared_ptr<const ui::Image> photo);
  void finish();

  int maximum_ = 9;
  int taken_ = 0;
  bool shooting_ = false;
  bool finishing_ = false;
  std::weak_ptr<CameraPickerControllerDelegate> delegate_;
  std::vector<PhotoLibrary::Picture> scenes_;
  std::vector<std::shared_ptr<ui::View>> rows_;
  std::shared_ptr<ui::Label> count_;
  ui::ImageRequests thumbnails_;
  ui::ImageRequests shots_;
};

}  // namespace media
