#pragma once
// "添加患者": the doctor's QR code for patients to scan, with the doctor's name and post; a
// long press saves the code into the photo album once its picture has arrived. The share
// button shares a link to the doctor's clinic page, with the avatar fetched off the main
// thread (or "default_share_icon"); the button below leads to the invitation by phone.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "services/ShareDelegate.h"
#include "ui/AlertViewDelegate.h"

namespace services {
struct ShareContent;
}
namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace ui

class AddPatientsViewController : public BasicViewController,
                                  public ui::AlertViewDelegate,
                                  public services::ShareDelegate {
 public:
  static constexpr double kContentHeight = 520;
  static constexpr double kLongPressSeconds = 0.5;

  // The share's content for the signed-in doctor, the link on the clinic site's address.
  static services::ShareContent shareContent(const std::string& clinicSiteURL);
  // The targets of the sheet, in order.
  static const std::vector<std::string>& shareTargets();

  void viewDidLoad() override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void getQrcode();
  void showQrcode(const std::string& url);
  void longPressed(ui::GestureRecognizer& recognizer);
  void share();
  void openShareSheet(services::ShareContent content);
  void onclickAddPatientsButton();

  std::shared_ptr<ui::ScrollView> scrollview_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> qrcodeImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> infoLabel_;
  ImageViewLoader qrcodeLoader_;
  bool longPressAttached_ = false;
  // From a share touch until its sheet is open.
  bool sharing_ = false;
};
