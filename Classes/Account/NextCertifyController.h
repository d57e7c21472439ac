#pragma once
// The second screen of the doctor's certification, "个人信息": the profile rows the review
// needs, prefilled from the stored profile and each filled through its picker, and the
// submission of everything with the certificate addresses the certificates screen hands
// over. An accepted submission puts the doctor under review on the device.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Tool/BasicViewController.h"
#include "Tool/PictureSource.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/RemoteImage.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

struct ProfileInfoGroupModel;
struct ProfileInfoModel;

namespace ui {
class Button;
class Image;
class TableView;
}  // namespace ui

class NextCertifyController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::ActionSheetDelegate,
                              public media::ImagePickerControllerDelegate {
 public:
  using ResumeBlock = std::function<void(bool success)>;
  using Groups = std::vector<std::shared_ptr<ProfileInfoGroupModel>>;
  using Images = std::vector<std::shared_ptr<const ui::Image>>;

  // What the form holds for the submission.
  struct State {
    std::string iconUrl;  // the avatar's address, once loaded or uploaded
    std::string profess_job;
    int professId = 0;  // the practice type, for the title picker
    std::string job;
    std::string hospital;
    int officeOneID = 0;
    int officeTwoID = 0;
    std::string officeOneName;
    std::string officeTwoName;
    std::string brief;
    std::string special;
    std::string honor;
    std::vector<std::string> styleUrls;  // the personal-style photos' addresses
  };

  ~NextCertifyController() override;

  // The origin tag handed on to the hospital picker.
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(std::string hospitalFlag) { hospitalFlag_ = std::move(hospitalFlag); }
  // Kept for the certificates screen; the stored records tell the outcome instead.
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  const ResumeBlock& resumeBlock() const { return resumeBlock_; }
  // The practising-certificate and identity-card addresses, in upload order.
  const std::vector<std::string>& arrUrlOne() const { return arrUrlOne_; }
  void setArrUrlOne(std::vector<std::string> urls) { arrUrlOne_ = std::move(urls); }
  const std::vector<std::string>& arrUrlTwo() const { return arrUrlTwo_; }
  void setArrUrlTwo(std::vector<std::string> urls) { arrUrlTwo_ = std::move(urls); }
  State state() const;

  void viewDidLoad() override;

  int numberOfSections(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  // The avatar's source sheet, the pickers it opens and the upload of the picked picture.
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController& picker,
                                                  const media::PickedMedia& media) override;
  void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;

  // A picked picture as it is uploaded.
  static std::shared_ptr<const ui::Image> reducedImage(const std::shared_ptr<const ui::Image>& image);

 private:
  // Builds the form from the stored profile and starts loading its avatar.
  void loadData();
  void uploadIcon(const Images& images);
  // The "提交" button: checks the form, then sends it.
  void commitAction();

  // What an accepted submission writes to the device, taken from the form when it was sent.
  struct Submitted {
    std::string pid;
    std::string iconUrl;
    std::string profess_job;
    std::string job;
    std::string hospital;
    std::string officeOneName;
    std::string officeTwoName;
    std::string brief;
    std::string special;
  };

  std::shared_ptr<ProfileInfoModel> row(int section, int index) const;
  void reload();
  void openRow(const std::shared_ptr<ProfileInfoModel>& model);
  void showIconSheet();
  void openAlbum();
  void openCamera();
  void stopIconLoad();
  void submit();
  static void showHudMessage(const std::string& text);
  // Writes the records that put the doctor under review, then stores the avatar's bytes once fetched.
  static void storeSubmitted(const Submitted& submitted);

  std::string hospitalFlag_;
  ResumeBlock resumeBlock_;
  std::vector<std::string> arrUrlOne_;
  std::vector<std::string> arrUrlTwo_;
  std::vector<std::string> arrUrlThree_;
  PersonalInfo info_;
  Groups certifyList_;
  std::string iconUrl_;
  ui::RemoteImage::Handle iconLoad_ = 0;
  int rowNum_ = 0;
  std::string profess_job_;
  std::string job_;
  std::string hospital_;
  int officeOneID_ = 0;
  int officeTwoID_ = 0;
  std::string officeOneName_;
  std::string officeTwoName_;
  std::string brief_;
  std::string special_;
  std::string honorStr_;
  std::shared_ptr<ui::TableView> tbCertify_;
  std::shared_ptr<ui::View> footerView_;
  std::shared_ptr<ui::Button> submitButton_;
};
