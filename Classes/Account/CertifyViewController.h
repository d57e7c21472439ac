#pragma once
// The first screen of a doctor's certification: the practising-certificate and identity-card
// pictures, each uploaded as soon as chosen and kept with its address in the doctor's
// certificate store, then handed on by "下一步" to the details screen.

#include <memory>
#include <string>
#include <vector>

#include "Account/CertifyViewControllerDelegate.h"
#include "Tool/BasicViewController.h"
#include "Tool/PhotoBrowserDelegate.h"
#include "Tool/PictureSource.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"

namespace ui {
class Button;
class GestureRecognizer;
class Image;
class ImageView;
class LayoutConstraint;
class ScrollView;
}  // namespace ui

class CertifyViewController : public BasicViewController,
                              public ui::ActionSheetDelegate,
                              public media::AssetPickerControllerDelegate,
                              public media::ImagePickerControllerDelegate,
                              public PhotoBrowserDelegate {
 public:
  using Images = std::vector<std::shared_ptr<const ui::Image>>;

  // A camera picture as it is uploaded.
  static std::shared_ptr<const ui::Image> scaledCameraImage(const std::shared_ptr<const ui::Image>& image);

  void setHospitalFlag(std::string flag) { hospitalFlag_ = std::move(flag); }
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setDelegate(std::weak_ptr<CertifyViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::weak_ptr<CertifyViewControllerDelegate>& delegate() const { return delegate_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The add buttons of the two strips: the source sheet for the group.
  void certifyAction();
  void identifyAction();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController& picker,
                                             const std::vector<media::Asset>& assets) override;
  void assetPickerControllerDidCancel(media::AssetPickerController& picker) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
  // Sends the pictures of one group (kLicenceFlag or kCardFlag); only pictures whose
  // address came back join the group, each beside its own address.
  void uploadImage(const Images& images, int flag);
  // Draw a strip from the screen's lists.
  void addCertificate();
  void addIdentify();
  // A tile: the browser with delete mode over the tile's group, at the tile's position.
  void imageTap(ui::GestureRecognizer& tap);
  void removePhotoBrowserVc(PhotoBrowser& browser, std::vector<std::shared_ptr<const ui::Image>> arrOne,
                            std::vector<std::string> arrTwo, const std::string& type) override;
  // An example picture: both examples full screen, opened at the one touched.
  void showImage(ui::GestureRecognizer& tap);
  void nextStepAction();

  const Images& arrImageOne() const { return arrImageOne_; }
  const std::vector<std::string>& arrUrlOne() const { return arrUrlOne_; }
  const Images& arrImageTwo() const { return arrImageTwo_; }
  const std::vector<std::string>& arrUrlTwo() const { return arrUrlTwo_; }
  const std::vector<media::Asset>& assets() const { return assets_; }
  const std::string& pictureType() const { return pictureType_; }
  const std::string& takePhoto() const { return takePhoto_; }
  bool isFristEnter() const { return isFristEnter_; }
  bool addFirstBtn() const { return addFirstBtn_; }
  bool addCardFirstBtn() const { return addCardFirstBtn_; }
  bool isSucccess() const { return isSucccess_; }

  const std::shared_ptr<ui::ScrollView>& picturesScrollView() const { return picturesScrollView_; }
  const std::shared_ptr<ui::ScrollView>& cardScrollView() const { return cardScrollView_; }
  const std::shared_ptr<ui::Button>& addCertificateBtn() const { return addCertificateBtn_; }
  const std::shared_ptr<ui::Button>& addCardBtn() const { return addCardBtn_; }
  const std::shared_ptr<ui::ImageView>& certifyImage() const { return certifyImage_; }
  const std::shared_ptr<ui::ImageView>& idCardImage() const { return idCardImage_; }
  const std::shared_ptr<ui::Button>& nextStepBtn() const { return nextStepBtn_; }

 private:
  struct Group;
  Group group(int flag);

  void buildLayout();
  void showSourceSheet();
  void openAlbum();
  void openCamera();
  void drawStrip(int flag);
  void rebuildStrip(int flag);
  std::shared_ptr<ui::Button> makeAddButton(int flag, double x);
  void keepUploaded(int flag, const Images& shown, const std::vector<std::string>& urls);
  void restoreStore();

  Images arrImageOne_;
  std::vector<std::string> arrUrlOne_;
  Images arrImageTwo_;
  std::vector<std::string> arrUrlTwo_;
  std::vector<media::Asset> assets_;
  std::string pictureType_;
  std::string takePhoto_;
  std::string hospitalFlag_;
  std::weak_ptr<CertifyViewControllerDelegate> delegate_;
  bool isFristEnter_ = true;
  bool addFirstBtn_ = false;
  bool addCardFirstBtn_ = false;
  bool isSucccess_ = false;

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ScrollView> picturesScrollView_;
  std::shared_ptr<ui::ScrollView> cardScrollView_;
  std::shared_ptr<ui::Button> addCertificateBtn_;
  std::shared_ptr<ui::Button> addCardBtn_;
  std::shared_ptr<ui::LayoutConstraint> btnFromLeft_;
  std::shared_ptr<ui::LayoutConstraint> cardBtnFromLeft_;
  std::shared_ptr<ui::ImageView> certifyImage_;
  std::shared_ptr<ui::ImageView> idCardImage_;
  std::shared_ptr<ui::Button> nextStepBtn_;
  std::shared_ptr<ui::LayoutConstraint> nextBtnHeight_;
};
