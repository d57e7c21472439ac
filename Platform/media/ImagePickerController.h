#pragma once
// Takes one picture from the camera or the photo album. The screen lists the
// pictures on offer (the photo library's) as buttons titled with their names (each with
// its thumbnail once decoded), and a cancel button; the picked picture comes back at full
// size once decoded off the main thread, with editing allowed also cropped to its centred
// square. Without the user's permission for the source the screen says so and offers
// nothing.

#include <memory>
#include <vector>

#include "media/PhotoLibrary.h"
#include "ui/ImageRequests.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
}

namespace media {

class ImagePickerControllerDelegate;

class ImagePickerController : public ui::ViewController {
 public:
  enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kCameraRefused = "无法访问相机";
  static constexpr const char* kAlbumRefused = "无法访问照片";
  static constexpr double kRowHeight = 44;

  static std::shared_ptr<ImagePickerController> create();
  // Whether the device offers the source (the camera can be missing).
  static bool isSourceTypeAvailable(SourceType type);

  void setSourceType(SourceType type) { sourceType_ = type; }
  SourceType sourceType() const { return sourceType_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  bool allowsEditing() const { return allowsEditing_; }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // What the screen offers (empty until the view has loaded, or without permission).
  const std::vector<PhotoLibrary::Picture>& pictures() const { return pictures_; }
  // The user's choices, as the buttons make them. A pick reaches the delegate once its
  // picture is decoded (at once when it is at hand), unless a later pick or cancel comes
  // first; a file that turns out to be no picture picks nothing.
  void pick(std::size_t index);
  void cancel();

  void viewDidLoad() override;

 private:
  bool permitted() const;
  bool mayAsk() const;
  void ask();
  // Builds the list of buttons for the pictures on offer.
  void showPictures();
  void picked(const std::shared_ptr<const ui::Image>& image);

  SourceType sourceType_ = SourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
  std::vector<PhotoLibrary::Picture> pictures_;
  std::vector<std::shared_ptr<ui::View>> rows_;
  ui::ImageRequests thumbnails_;
  ui::ImageRequests picking_;
};

}  // namespace media
