#pragma once
// The doctor's personal style photos for the certification form: up to six pictures from
// the camera or the album, each uploaded at once and kept with its address in the doctor's
// PhotoPersonal store; save hands the addresses back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/PictureSource.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/ImageRequests.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

class PersonalStyleController : public BasicViewController,
                                public ui::ActionSheetDelegate,
                                public media::AssetPickerControllerDelegate,
                                public media::ImagePickerControllerDelegate {
 public:
  using Images = std::vector<std::shared_ptr<const ui::Image>>;
  using ResumeBlock = std::function<void(const std::vector<std::string>& urls)>;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void setResume(ResumeBlock block) { resume_ = std::move(block); }

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController& picker,
                                             const std::vector<media::Asset>& assets) override;
  void assetPickerControllerDidCancel(media::AssetPickerController& picker) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
  // Sends the new pictures at once; only what the server took joins the grid and the store.
  // More than six in all are refused with "最多6张" (which the pickers' limits never send).
  void uploadImage(const Images& images);

  // A camera picture as it is uploaded.
  static std::shared_ptr<const ui::Image> reducedCameraImage(const std::shared_ptr<const ui::Image>& image);

  // The photos of the grid, beside their addresses.
  struct State {
    Images arrImage;
    std::vector<std::string> arrUrl;
  };
  State state() const { return {arrImage_, arrUrl_}; }

 private:
  // Lays out the photo cells and, below six, the add cell in three columns.
  void initContentView();
  // The add cell: the sheet of "拍照" and "相册".
  void personalStyleAction();
  void saveAction();
  void openAlbum();
  void openCamera();
  void showFailure(const std::string& text, double seconds);
  // The pictures shown for an upload and their addresses, pair by pair.
  void keepUploaded(const Images& shown, const std::vector<std::string>& urls);

  ResumeBlock resume_;
  Images arrImage_;
  std::vector<std::string> arrUrl_;
  std::vector<media::Asset> assets_;
  std::string takePhoto_;
  bool isFristEnter_ = true;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::Button> saveButton_;
  // The stored photos being decoded; the overlay stands until they are there.
  ui::ImageRequests storedPhotos_;
};
