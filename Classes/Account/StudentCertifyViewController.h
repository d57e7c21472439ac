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

  static constexpr const char* kTitle = "专业认证";
  static constexpr const char* kDoctorCertifyTitle = "医生认证";
  static constexpr const char* kSubmitTitle = "提交";
  static constexpr const char* kExampleTitle = "示例";
  static constexpr const char* kExamplePicture = "stu_certify_big.jpg";
  static constexpr const char* kDefaultIcon = "icon_default";
  static constexpr const char* kAddImage = "upLoad";
  // Handed on to the doctor certification when the opener gave no flag of its own.
  static constexpr const char* kStuToDoctorCer = "stuToDoctorCer";
  // Which picture is being chosen.
  static constexpr const char* kFlagIcon = "icon";
  static constexpr const char* kFlagSchoolCard = "school_card";
  static constexpr const char* kTakePicture = "takePicture";
  static constexpr const char* kTakePictureTitle = "拍照片";
  static constexpr const char* kAlbumTitle = "从手机相册选择";
  static constexpr const char* kCancelTitle = PictureSource::kCancelTitle;
  static constexpr const char* kCameraRefusedTitle = PictureSource::kCameraRefusedTitle;
  static constexpr const char* kCameraRefusedButton = PictureSource::kCameraRefusedButton;
  static constexpr const char* kSubmitEvent = "stuCertify";

  static constexpr const char* kTooManyText = "最多两张";
  static constexpr const char* kUploadRefusedText = "上传失败";
  static constexpr const char* kUploadFailedText = "网络原因，上传失败！";
  static constexpr const char* kNoIconText = "请上传您的头像！";
  static constexpr const char* kNoCardText = "请上传您的证件！";
  static constexpr const char* kSubmitFailedText = "提交失败";
  static constexpr const char* kSubmittedText = "提交成功";
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kNetworkMessageSeconds = 0.8;
  // The pause between the success message and leaving the form.
  static constexpr double kSuccessSeconds = 0.5;

  static constexpr std::size_t kMaximumCards = 2;
  static constexpr double kThumbnailSide = 61;
  static constexpr double kThumbnailGap = 10;
  static constexpr double kRowInset = 5;
  // Where an add button stands in an empty row.
  static constexpr double kFirstAddX = 16;
  static constexpr int kTagStep = 1000;
  static constexpr double kContentHeight = 550;
  static constexpr double kLargeWidth = PictureSource::kLargeWidth;
  static constexpr double kLargeHeight = PictureSource::kLargeHeight;
  static constexpr double kLargeScale = PictureSource::kLargeScale;
  // JPEG quality of the pictures kept in the store.
  static constexpr double kStoreQuality = 0.1;

  // The x of thumbnail i (from 0) in the row.
  static double thumbnailX(std::size_t index);
  // A picture as it is uploaded: reduced when it is large on both sides, else unchanged.
  static std::shared_ptr<const ui::Image> reducedCameraImage(const std::shared_ptr<const ui::Image>& image);

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(std::string flag) { hospitalFlag_ = std::move(flag); }
  const std::string& iconUrl() const { return iconUrl_; }
  const Images& arrImage() const { return arrImage_; }
  const std::vector<std::string>& arrUrl() const { return arrUrl_; }
  const std::string& takePhoto() const { return takePhoto_; }

  std::shared_ptr<ui::ScrollView> pictureScroll() const { return pictureScroll_; }
  std::shared_ptr<ui::ImageView> avatarView() const { return avatarView_; }
  std::shared_ptr<ui::Button> avatarButton() const { return avatarButton_; }
  std::shared_ptr<ui::ImageView> egImage() const { return egImage_; }
  std::shared_ptr<ui::Button> submitButton() const { return submitButton_; }
  // The add button standing in the row, if any.
  std::shared_ptr<ui::Button> addButton() const;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void onclickAvatarButton();
  void addImageAction();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController& picker,
                                             const std::vector<media::Asset>& assets) override;
  void assetPickerControllerDidCancel(media::AssetPickerController& picker) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

  // Draws the row of card thumbnails and its add button from the form's lists.
  void addCertificate();
  // Card pictures of the camera (takePhoto set) or of the album pick; each joins the row,
  // beside its address, only when the server has given every one of them an address.
  void uploadImage(const Images& images);
  void uploadIcon(const Images& images);
  void imageTapAction(ui::TapGestureRecognizer& tap);
  void removePhotoBrowserVc(PhotoBrowser& browser, Images arrOne, std::vector<std::string> arrTwo,
                            const std::string& type) override;
  void showImage();
  void submitAction();
  void CerfityDoctorAction();

 private:
  void buildLayout();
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

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::ImageView> avatarView_;
  std::shared_ptr<ui::Button> avatarButton_;
  std::shared_ptr<ui::ScrollView> pictureScroll_;
  // The row's own add button, standing until the first picture arrives.
  std::shared_ptr<ui::Button> addBtn_;
  std::shared_ptr<ui::ImageView> egImage_;
  std::shared_ptr<ui::Button> submitButton_;
};
