/*
 * Puts the source sheet, the pickers and the refusals on the host a screen passes in, and helps
 * with the size and the reply of an upload. It keeps no state: what a user picks goes to the
 * delegate given with the call, which is passed on as a weak pointer. Having a camera and being
 * allowed to use it are two separate questions here, and the openers differ in which they ask and
 * when. After an upload, uploadedUrls gathers the addresses and isWholePairs checks them against
 * the number sent.
 */
#include "Tool/PictureSource.h"

#include <algorithm>

#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "media/AssetPickerController.h"
#include "media/CameraPickerController.h"
#include "media/ImagePickerController.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"

namespace {

namespace pictureSourceTexts = ToolTexts::PictureSource;

}  // namespace

void PictureSource::showSheet(ui::ViewController& host, std::weak_ptr<ui::ActionSheetDelegate> delegate,
                              const std::string& cameraTitle, const std::string& albumTitle) {
  // The camera comes first and the album second; a delegate that tells the buttons apart by
  // position depends on this order.
  ui::ActionSheet::create("", std::move(delegate), pictureSourceTexts::kCancelTitle, "", {cameraTitle, albumTitle})
      ->showInView(host.view());
}

namespace {

bool hasCamera() {
  return media::ImagePickerController::isSourceTypeAvailable(media::ImagePickerController::SourceType::Camera);
}

// Sets the camera as the source without asking whether there is one, so callers check hasCamera()
// first.
void presentCamera(ui::ViewController& host, std::weak_ptr<media::ImagePickerControllerDelegate> delegate) {
  auto picker = media::ImagePickerController::create();
  picker->setSourceType(media::ImagePickerController::SourceType::Camera);
  picker->setAllowsEditing(true);
  picker->setDelegate(std::move(delegate));
  host.presentViewController(picker, true);
}

void showCameraRefusal() {
  ui::AlertView::create(pictureSourceTexts::kCameraRefusedTitle, "", {}, pictureSourceTexts::kCameraRefusedButton)
      ->show();
}

}  // namespace

void PictureSource::openCamera(ui::ViewController& host, std::weak_ptr<media::ImagePickerControllerDelegate> delegate) {
  if (!hasCamera()) return;
  presentCamera(host, std::move(delegate));
  // The permission is asked only after the picker is presented, the reverse of
  // openCameraIfAllowed: a refusal adds the alert but does not hold the picker back.
  if (!CommonTool::isAllowTakePhoto()) showCameraRefusal();
}

void PictureSource::openCameraIfAllowed(ui::ViewController& host,
                                        std::weak_ptr<media::ImagePickerControllerDelegate> delegate) {
  if (!hasCamera()) return;
  if (!CommonTool::isAllowTakePhoto()) return showCameraRefusal();
  presentCamera(host, std::move(delegate));
}

// Looks only for a camera, not for the permission; presentCameraRefusal is the separate check for
// that.
void PictureSource::openCameraPicker(ui::ViewController& host, int maximum,
                                     std::weak_ptr<media::CameraPickerControllerDelegate> delegate) {
  if (!hasCamera()) return;
  auto camera = media::CameraPickerController::create();
  camera->setMaximumNumberOfPhotos(maximum);
  camera->setDelegate(std::move(delegate));
  host.presentViewController(camera, true);
}

// False means that nothing was presented and the caller may go on to open the camera. `navigation`
// is called only on a refusal, and an empty one would then throw std::bad_function_call.
bool PictureSource::presentCameraRefusal(ui::ViewController& host, const NavigationMaker& navigation) {
  if (CommonTool::isAllowTakePhoto()) return false;
  host.presentViewController(navigation(AllocDeallocViewController::create<NoPictureViewController>()), true);
  return true;
}

bool PictureSource::presentAlbumRefusal(ui::ViewController& host, const NavigationMaker& navigation) {
  if (CommonTool::isAllowPhoto()) return false;
  // The same page class as for a refused camera, created without being told which of the two was
  // refused.
  host.presentViewController(navigation(AllocDeallocViewController::create<NoPictureViewController>()), true);
  return true;
}

void PictureSource::openAssetPicker(ui::ViewController& host, int maximum,
                                    std::weak_ptr<media::AssetPickerControllerDelegate> delegate) {
  auto picker = media::AssetPickerController::create();
  picker->setMaximumNumberOfSelection(maximum);
  picker->setDelegate(std::move(delegate));
  host.presentViewController(picker, true);
}

void PictureSource::openAlbumPicker(ui::ViewController& host,
                                    std::weak_ptr<media::ImagePickerControllerDelegate> delegate,
                                    std::function<void()> presented) {
  auto picker = media::ImagePickerController::create();
  picker->setSourceType(media::ImagePickerController::SourceType::SavedPhotosAlbum);
  picker->setAllowsEditing(true);
  picker->setDelegate(std::move(delegate));
  host.presentViewController(picker, true, std::move(presented));
}

std::optional<ui::Size> PictureSource::reducedCameraSize(ui::Size size) {
  // One side below its limit is enough to keep the picture: 4000 x 1400 stays, while 3024 x 4032
  // becomes 604.8 x 806.4. The limits themselves count as large, so 700 x 1500 becomes 140 x 300.
  // Both sides shrink by one factor, which keeps the proportions.
  if (size.width < kLargeWidth || size.height < kLargeHeight) return std::nullopt;
  return ui::Size{size.width * kLargeScale, size.height * kLargeScale};
}

// Adds one entry for each item without filtering, so positions match those in "data" and the count
// can be compared with the pictures sent.
std::vector<std::string> PictureSource::uploadedUrls(const base::Value& reply) {
  std::vector<std::string> urls;
  const auto& data = base::member(reply, "data");
  if (data.is_array())
    for (const auto& item : data) urls.push_back(base::stringMember(item, "url"));
  return urls;
}

// For three pictures, two addresses fail on the count and {"a", "", "c"} fails on the empty one.
// No addresses with `expected` 0 pass.
bool PictureSource::isWholePairs(const std::vector<std::string>& urls, std::size_t expected) {
  return urls.size() == expected &&
         std::none_of(urls.begin(), urls.end(), [](const std::string& url) { return url.empty(); });
}

void PictureSource::showError(const std::string& text, double seconds) {
  HudHelper::showError(text);
  // Returns without waiting. The delayed block captures nothing, so the calling screen may be gone
  // by the time it runs.
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}
