#pragma once
// The medical student's certification form: an avatar and one or two student-card pictures,
// each uploaded as soon as it is chosen (the card pictures kept with their addresses in the
// doctor's PhotoStu store between visits), then submitted for review.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/PhotoZBar.h"
#include "Tool/BasicViewController.h"
#include "Tool/PhotoBrowserDelegate.h"
#include "Tool/PictureSource.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/ImageRequests.h"

namespace ui {
class Button;
class Image;
class ImageView;
class ScrollView;
class TapGestureRecognizer;
}  // namespace ui

class StudentCertifyViewController : public BasicViewController,
                                     public ui::ActionSheetDelegate,
                                     public media::AssetPickerControllerDelegate,
                                     public media::ImagePickerControllerDelegate,
                                     public PhotoBrowserDelegate {
 public:
  using Images = std::vector<std::shared_ptr<const ui::Image>>;
  using ResumeBlock = std::function<void(bool success)>;

  // The x of thumbnail i (from 0) in the row.
  static double thumbnailX(std::size_t index);
  // A picture as it is uploaded: reduced when it is large on both sides, else unchanged.
  static std::shared_ptr<const ui::Image> reducedCameraImage(const std::shared_ptr<const ui::Image>& image);

  // What the form holds for the submission: the avatar's address once uploaded (or taken
  // from the profile), and the cards' addresses beside the pictures the row shows.
  struct State {
    std::string iconUrl;
    std::vector<std::string> cardUrls;
    Images cardPictures;
  };

  // Hears whether the certification was submitted.
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  // The avatar to show while none is stored on the device.
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }
  // The origin tag handed on to the doctor certification.
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(std::string flag) { hospitalFlag_ = std::move(flag); }
  State state() const { return {iconUrl_, arrUrl_, arrImage_}; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController& picker,
                                             const std::vector<media::Asset>& assets) override;
  void assetPickerControllerDidCancel(media::AssetPickerController& picker) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
  void removePhotoBrowserVc(PhotoBrowser& browser, Images arrOne, std::vector<std::string> arrTwo,
                            const std::string& type) override;

 private:
  void buildLayout();
  void onclickAvatarButton();
  void addImageAction();
  // Draws the row of card thumbnails and its add button from the form's lists.
  void addCertificate();
  // Card pictures of the camera (takePhoto set) or of the album pick; each joins the row,
  // beside its address, only when the server has given every one of them an address.
  void uploadImage(const Images& images);
  void uploadIcon(const Images& images);
  void imageTapAction(ui::TapGestureRecognizer& tap);
  void showImage();
  void submitAction();
  void CerfityDoctorAction();
  // The add button standing in the row, if any.
  std::shared_ptr<ui::Button> addButton() const;
  void openCamera();
  void openAlbum();
  std::shared_ptr<ui::Button> makeAddButton(double x);
  void keepCards(const Images& shown, const std::vector<std::string>& urls);
  void submitted();

  ResumeBlock resumeBlock_;
  std::shared_ptr<const ui::Image> icon_;
  std::string hospitalFlag_;
  std::string iconUrl_;
  Images arrImage_;
  std::vector<std::string> arrUrl_;
  std::vector<media::Asset> assets_;
  std::string flag_;
  std::string takePhoto_;
  bool isFirstEnter_ = true;
  bool addFirstBtn_ = false;
  PhotoZBar photoZbar_;
  // The stored card pictures being decoded; the overlay stands until they are there.
  ui::ImageRequests storedCards_;

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::ImageView> avatarView_;
  std::shared_ptr<ui::Button> avatarButton_;
  std::shared_ptr<ui::ScrollView> pictureScroll_;
  // The row's own add button, standing until the first picture arrives.
  std::shared_ptr<ui::Button> addBtn_;
  std::shared_ptr<ui::ImageView> egImage_;
  std::shared_ptr<ui::Button> submitButton_;
};
