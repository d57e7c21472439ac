#pragma once
// What every screen that takes pictures from the camera or the album does alike: the sheet
// of the two sources, the pickers with the refusals the device may give, the size a large
// camera picture is cut to, the addresses of an upload's answer and a passing error.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "ui/Geometry.h"

namespace media {
class AssetPickerControllerDelegate;
class CameraPickerControllerDelegate;
class ImagePickerControllerDelegate;
}  // namespace media

namespace ui {
class ActionSheetDelegate;
class NavigationController;
class ViewController;
}  // namespace ui

class PictureSource {
 public:
  // Puts the page shown for a refused album into the navigation the screen uses.
  using NavigationMaker =
      std::function<std::shared_ptr<ui::NavigationController>(std::shared_ptr<ui::ViewController> root)>;

  // Camera pictures at least this wide and this high are cut to a fifth on each side.
  static constexpr double kLargeWidth = 700;
  static constexpr double kLargeHeight = 1500;
  static constexpr double kLargeScale = 0.2;

  // The sheet of the camera and the album (the screen names both) under "取消".
  static void showSheet(ui::ViewController& host, std::weak_ptr<ui::ActionSheetDelegate> delegate,
                        const std::string& cameraTitle, const std::string& albumTitle);
  // Nothing without a rear camera; otherwise the camera with editing, and over it the
  // refusal alert when the camera is not allowed.
  static void openCamera(ui::ViewController& host, std::weak_ptr<media::ImagePickerControllerDelegate> delegate);
  // Nothing without a rear camera; the refusal alert alone when the camera is not allowed
  // (a camera that shows nothing helps no one); otherwise the camera with editing.
  static void openCameraIfAllowed(ui::ViewController& host,
                                  std::weak_ptr<media::ImagePickerControllerDelegate> delegate);
  // The camera for up to `maximum` photos in a row, each handed back as it is taken;
  // nothing without a rear camera.
  static void openCameraPicker(ui::ViewController& host, int maximum,
                               std::weak_ptr<media::CameraPickerControllerDelegate> delegate);
  // When the camera is not allowed, presents the page that says so and answers true.
  static bool presentCameraRefusal(ui::ViewController& host, const NavigationMaker& navigation);
  // When the album is not allowed, presents the page that says so and answers true.
  static bool presentAlbumRefusal(ui::ViewController& host, const NavigationMaker& navigation);
  // The album's multiple pick, at most `maximum` pictures.
  static void openAssetPicker(ui::ViewController& host, int maximum,
                              std::weak_ptr<media::AssetPickerControllerDelegate> delegate);
  // The album's single pick with editing.
  static void openAlbumPicker(ui::ViewController& host, std::weak_ptr<media::ImagePickerControllerDelegate> delegate,
                              std::function<void()> presented = {});

  // The size a camera picture of `size` is uploaded at; nothing when it stays as it is.
  static std::optional<ui::Size> reducedCameraSize(ui::Size size);

  // The "url" of each item of the answer's "data", in order; none when "data" is no list.
  static std::vector<std::string> uploadedUrls(const base::Value& reply);
  // True when every picture sent has an address of its own: as many as `expected`, none empty.
  static bool isWholePairs(const std::vector<std::string>& urls, std::size_t expected);

  // The error message, hidden `seconds` later.
  static void showError(const std::string& text, double seconds);
};
