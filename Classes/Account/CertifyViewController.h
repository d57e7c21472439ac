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
#include "ui/ImageRequests.h"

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

  // What the screen holds for the details screen: each group's addresses beside the
  // pictures its strip shows.
  struct State {
    Images licencePictures;
    std::vector<std::string> licenceUrls;
    Images cardPictures;
    std::vector<std::string> cardUrls;
  };

  // The origin tag handed on to the details screen.
  void setHospitalFlag(std::string flag) { hospitalFlag_ = std::move(flag); }
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  // Told whether the certification was submitted.
  void setDelegate(std::weak_ptr<CertifyViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::weak_ptr<CertifyViewControllerDelegate>& delegate() const { return delegate_; }
  State state() const { return {arrImageOne_, arrUrlOne_, arrImageTwo_, arrUrlTwo_}; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The add buttons of the two strips: the source sheet for the group, unless the group is
  // full (which its strip, without an add button then, never asks).
  void certifyAction();
  void identifyAction();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void assetPickerControllerDidFinishPicking(media::AssetPickerController& picker,
                                             const std::vector<media::Asset>& assets) override;
  void assetPickerControllerDidCancel(media::AssetPickerController& picker) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
  void removePhotoBrowserVc(PhotoBrowser& browser, std::vector<std::shared_ptr<const ui::Image>> arrOne,
                            std::vector<std::string> arrTwo, const std::string& type) override;

 private:
  struct Group;
  Group group(int flag);

  // Sends the pictures of one group (kLicenceFlag or kCardFlag); only pictures whose
  // address came back join the group, each beside its own address.
  void uploadImage(const Images& images, int flag);
  // Draw a strip from the screen's lists.
  void addCertificate();
  void addIdentify();
  // A tile: the browser with delete mode over the tile's group, at the tile's position.
  void imageTap(ui::GestureRecognizer& tap);
  // An example picture: both examples full screen, opened at the one touched.
  void showImage(ui::GestureRecognizer& tap);
  void nextStepAction();

  void buildLayout();
  void showSourceSheet();
  void openAlbum();
  void openCamera();
  void drawStrip(int flag);
  void rebuildStrip(int flag);
  std::shared_ptr<ui::Button> makeAddButton(int flag, double x);
  void keepUploaded(int flag, const Images& shown, const std::vector<std::string>& urls);
  // The store's pictures and addresses, whole pairs only; the pictures arrive decoded later.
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
  // The stored pictures being decoded; the overlay stands until they are there.
  ui::ImageRequests storedPictures_;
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
