/*
 * Collects a doctor's certification in a table of rows, sends it and records it on the device.
 * loadData fills the member values and the rows from the stored profile; pickers opened by openRow
 * then change a row and its member together, since the table shows the rows while submit sends the
 * members. The avatar takes its own path into iconUrl_, from the stored address or through a
 * camera or album upload. commitAction checks the members before submit sends them. Only an
 * accepted submission reaches storeSubmitted, which first checks that the same doctor is still
 * signed in.
 */
#include "Account/NextCertifyController.h"

#include <utility>

#include "Account/AccountApi.h"
#include "Account/AccountRules.h"
#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Account/PhotoZBar.h"
#include "Mine/MineScreens.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/HudHelper.h"
#include "Tool/InfoCell.h"
#include "Tool/ProfileInfoGroupModel.h"
#include "Tool/ProfileInfoModel.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIImageSmall.h"
#include "Tool/UIImageZV.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/Value.h"
#include "media/ImagePickerController.h"
#include "services/Analytics.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace nextCertifyTexts = AccountTexts::NextCertify;

constexpr const char* kAnalyticsEvent = "certification";
constexpr const char* kDefaultIcon = "icon_default";
constexpr const char* kSubmitImage = "btn_bg_normal";
constexpr double kMessageSeconds = 0.5;
constexpr double kUploadMessageSeconds = 0.8;
// Album and camera pictures alike are cut by the camera rule.
constexpr double kLargeWidth = PictureSource::kLargeWidth;
constexpr double kLargeHeight = PictureSource::kLargeHeight;
constexpr double kLargeScale = PictureSource::kLargeScale;

constexpr double kIconRowHeight = 72;
constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
// Room for the 44 point button with (78 - 44) / 2 = 17 points above and below it.
constexpr double kSubmitFooterHeight = 78;
// Too small to see yet above zero, since a grouped table in the UIKit manner takes a height of
// zero as a call for its default one.
constexpr double kEmptyFooterHeight = 0.000001;
constexpr double kButtonMargin = 16;
constexpr double kButtonHeight = 44;
// The navigation and status bars above the screen's content.
constexpr double kBarsHeight = 64;

void lightStatusBar() { ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent); }

}  // namespace

NextCertifyController::~NextCertifyController() { stopIconLoad(); }

NextCertifyController::State NextCertifyController::state() const {
  // Matched to State by position, so a member added or moved there must be added or moved here
  // too.
  return {iconUrl_,       profess_job_,   rowNum_, job_,     hospital_, officeOneID_, officeTwoID_,
          officeOneName_, officeTwoName_, brief_,  special_, honorStr_, arrUrlThree_};
}

void NextCertifyController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(nextCertifyTexts::kTitle);
  const auto bounds = ui::Screen::main().bounds();
  tbCertify_ = ui::TableView::create({0, 0, bounds.size.width, bounds.size.height - kBarsHeight},
                                     ui::TableView::Style::Grouped);
  tbCertify_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs<NextCertifyController>()));
  tbCertify_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs<NextCertifyController>()));
  view()->addSubview(tbCertify_);

  footerView_ = ui::View::create({0, 0, bounds.size.width, kSubmitFooterHeight});
  submitButton_ = ui::Button::create(
      ui::Button::Type::Custom,
      {kButtonMargin, (kSubmitFooterHeight - kButtonHeight) / 2, bounds.size.width - 2 * kButtonMargin, kButtonHeight});
  submitButton_->setTitle(nextCertifyTexts::kSubmitTitle, ui::Control::Normal);
  submitButton_->setBackgroundImage(UIImageZV::imageWithName(kSubmitImage), ui::Control::Normal);
  submitButton_->addTarget(selfAs<NextCertifyController>(), &NextCertifyController::commitAction,
                           ui::Control::TouchUpInside);
  footerView_->addSubview(submitButton_);

  loadData();
}

void NextCertifyController::loadData() {
  info_ = PersonalInfo::personalInfo();

  auto iconRow = ProfileInfoModel::create(nextCertifyTexts::kIconRow);
  iconRow->icon = UIImageZV::imageWithName(kDefaultIcon);
  // An ID of 0 stands for nothing chosen: openRow refuses the job row while rowNum_ is 0, and
  // commitAction refuses an office ID of 0.
  rowNum_ = base::intValue(info_.profess_job_id);
  profess_job_ = info_.profess_job;
  job_ = info_.job;
  hospital_ = info_.hospital;
  officeOneID_ = base::intValue(info_.subject_id);
  officeTwoID_ = base::intValue(info_.subject2_id);
  officeOneName_ = info_.subject;
  officeTwoName_ = info_.subject2;
  brief_ = info_.synopsis;
  special_ = info_.special;
  // Other methods rely on the order of the sections: section 0 holds the picture row alone, which
  // uploadIcon finds as row(0, 0), and section 1 holds the text rows and carries the submit
  // footer.
  certifyList_ = {
      ProfileInfoGroupModel::create({iconRow}),
      ProfileInfoGroupModel::create({
          ProfileInfoModel::create(nextCertifyTexts::kProfessRow, profess_job_),
          ProfileInfoModel::create(nextCertifyTexts::kJobRow, job_),
          ProfileInfoModel::create(nextCertifyTexts::kHospitalRow, hospital_),
          ProfileInfoModel::create(nextCertifyTexts::kOfficeRow,
                                   MineScreens::joinedOffices(officeOneName_, officeTwoName_)),
          ProfileInfoModel::create(nextCertifyTexts::kBriefRow, brief_),
          ProfileInfoModel::create(nextCertifyTexts::kSpecialRow, special_),
          ProfileInfoModel::create(nextCertifyTexts::kHonorRow),
          ProfileInfoModel::create(nextCertifyTexts::kStyleRow, nextCertifyTexts::kStyleNone),
      }),
  };
  reload();

  // The form shows the default picture until the stored avatar has arrived; only an avatar
  // that could be loaded counts as uploaded.
  stopIconLoad();
  // Cleared before the early return below, so that a profile without a photo makes commitAction
  // ask for one.
  iconUrl_.clear();
  if (info_.photo.empty()) return;
  std::weak_ptr<NextCertifyController> weak = selfAs<NextCertifyController>();
  const std::string photo = info_.photo;
  const auto handle = ui::RemoteImage::load(photo, [weak, iconRow, photo](std::shared_ptr<const ui::Image> image) {
    auto screen = weak.lock();
    if (!screen) return;
    // The load is over, so its handle must not be cancelled later. If no picture came, iconUrl_
    // stays empty and the form cannot be submitted until an avatar is uploaded.
    screen->iconLoad_ = 0;
    if (!image) return;
    iconRow->icon = std::move(image);
    screen->iconUrl_ = photo;
    screen->reload();
  });
  if (handle) iconLoad_ = handle;
}

// The handle is reset after the cancel, so a later call does not cancel the same load twice.
// loadData, uploadIcon and the destructor all go through here.
void NextCertifyController::stopIconLoad() {
  ui::RemoteImage::cancel(iconLoad_);
  iconLoad_ = 0;
}

void NextCertifyController::reload() {
  if (tbCertify_) tbCertify_->reloadData();
}

// Answers null for a place outside the list, which callers must test. row(0, 0) is the picture row
// and row(1, 3) the office row, while row(0, 1) is null because section 0 has a single row.
std::shared_ptr<ProfileInfoModel> NextCertifyController::row(int section, int index) const {
  if (section < 0 || section >= static_cast<int>(certifyList_.size())) return nullptr;
  const auto& models = certifyList_[section]->models;
  if (index < 0 || index >= static_cast<int>(models.size())) return nullptr;
  return models[index];
}

int NextCertifyController::numberOfSections(ui::TableView&) { return static_cast<int>(certifyList_.size()); }

int NextCertifyController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || section >= static_cast<int>(certifyList_.size())) return 0;
  return static_cast<int>(certifyList_[section]->models.size());
}

std::shared_ptr<ui::TableViewCell> NextCertifyController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
  const auto model = row(path.section, path.row);
  if (path.section == 0) {
    auto cell = InfoCell::iconCellWithTableView(tableView);
    if (model) cell->setIconDataWithModel(*model);
    return cell;
  }
  auto cell = InfoCell::normalCellWithTableView(tableView);
  if (model) cell->setNormalDataWithModel(*model);
  return cell;
}

std::optional<double> NextCertifyController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == 0 ? kIconRowHeight : kRowHeight;
}

std::optional<double> NextCertifyController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

// Must agree with viewForFooterInSection: section 1 alone has both the tall footer and a view to
// fill it.
std::optional<double> NextCertifyController::heightForFooterInSection(ui::TableView&, int section) {
  return section == 1 ? kSubmitFooterHeight : kEmptyFooterHeight;
}

std::shared_ptr<ui::View> NextCertifyController::viewForFooterInSection(ui::TableView&, int section) {
  return section == 1 ? footerView_ : nullptr;
}

void NextCertifyController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto model = row(path.section, path.row);
  if (!model) return;
  if (path.section == 0) return showIconSheet();
  openRow(model);
}

void NextCertifyController::showHudMessage(const std::string& text) {
  HudHelper::showMessage(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

// Finds the row's screen by its title, so the titles must be distinct, and the text rows may
// change places freely. A title that matches none does nothing.
void NextCertifyController::openRow(const std::shared_ptr<ProfileInfoModel>& model) {
  const std::string& title = model->title;
  std::weak_ptr<NextCertifyController> weak = selfAs<NextCertifyController>();
  // Runs before openRow returns, so it can hold this directly; the blocks given to the pickers run
  // later and hold the screen weakly.
  auto push = [this](const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
  };
  // Each picker's value lands in its row and in the screen's value of that row.
  auto take = [weak, model](auto store) {
    // Wraps a store function for a picker: the screen is locked, the row and the member are set
    // together, and the table is drawn anew. The variable argument list lets one wrapper serve a
    // picker that gives a single text as well as the office picker with two names and two IDs.
    return [weak, model, store](auto&&... values) {
      auto screen = weak.lock();
      if (!screen) return;
      store(*screen, *model, values...);
      screen->reload();
    };
  };

  if (title == nextCertifyTexts::kProfessRow) {
    return push(MineScreens::certifyProfessPicker(
        title, take([](NextCertifyController& screen, ProfileInfoModel& row, const std::string& name, int id) {
          row.detail = name;
          screen.profess_job_ = name;
          screen.rowNum_ = id;
        })));
  }
  if (title == nextCertifyTexts::kJobRow) {
    // The job picker is given the profession's ID, so there is nothing to ask it for while that is
    // 0.
    if (rowNum_ == 0) return showHudMessage(nextCertifyTexts::kChooseProfessFirstText);
    return push(MineScreens::certifyJobPicker(
        title, rowNum_, take([](NextCertifyController& screen, ProfileInfoModel& row, const std::string& name, int) {
          row.detail = name;
          screen.job_ = name;
        })));
  }
  if (title == nextCertifyTexts::kHospitalRow) {
    return push(MineScreens::certifyHospitalPicker(
        hospitalFlag_, take([](NextCertifyController& screen, ProfileInfoModel& row, const std::string& name) {
          row.detail = name;
          screen.hospital_ = name;
        })));
  }
  if (title == nextCertifyTexts::kOfficeRow) {
    return push(MineScreens::certifyOfficePicker(
        title, officeOneID_, officeOneName_, officeTwoName_,
        take([](NextCertifyController& screen, ProfileInfoModel& row, const std::string& oneName,
                const std::string& twoName, int oneID, int twoID) {
          // Offices named A and B show as A--B. The names and IDs are also kept apart, because
          // submit sends the IDs and storeSubmitted records the names.
          row.detail = oneName + "--" + twoName;
          screen.officeOneName_ = oneName;
          screen.officeTwoName_ = twoName;
          screen.officeOneID_ = oneID;
          screen.officeTwoID_ = twoID;
        })));
  }
  if (title == nextCertifyTexts::kBriefRow || title == nextCertifyTexts::kHonorRow) {
    const bool brief = title == nextCertifyTexts::kBriefRow;
    // One editor serves both rows; the flag goes to the editor and also picks the member that gets
    // the text, brief_ or honorStr_.
    return push(MineScreens::certifyTextEditor(
        title, model->detail, brief,
        take([brief](NextCertifyController& screen, ProfileInfoModel& row, const std::string& text) {
          row.detail = text;
          (brief ? screen.brief_ : screen.honorStr_) = text;
        })));
  }
  if (title == nextCertifyTexts::kSpecialRow) {
    // The speciality picker needs both offices, so the second one must be chosen first.
    if (officeTwoID_ < 1) return showHudMessage(nextCertifyTexts::kCompleteOfficeFirstText);
    return push(MineScreens::specialityPicker(
        title, officeOneID_, officeTwoID_,
        take([](NextCertifyController& screen, ProfileInfoModel& row, const std::string& text) {
          // An empty answer keeps the speciality chosen before.
          if (text.empty()) return;
          row.detail = text;
          screen.special_ = text;
        })));
  }
  if (title == nextCertifyTexts::kStyleRow) {
    push(MineScreens::stylePicker(
        title, take([](NextCertifyController& screen, ProfileInfoModel& row, const std::vector<std::string>& urls) {
          screen.arrUrlThree_ = urls;
          // The row tells only whether there are pictures: one address and three show the same
          // text. An empty list also clears the pictures chosen before.
          row.detail = urls.empty() ? nextCertifyTexts::kStyleNone : nextCertifyTexts::kStyleChosen;
        })));
  }
}

void NextCertifyController::showIconSheet() {
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<NextCertifyController>()),
                           nextCertifyTexts::kTakePictureTitle, nextCertifyTexts::kAlbumTitle);
}

void NextCertifyController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Goes by title, so the order of the buttons does not matter and a button with another title has
  // no effect. The titles compared must be the ones showIconSheet gave.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title == nextCertifyTexts::kTakePictureTitle)
    openCamera();
  else if (title == nextCertifyTexts::kAlbumTitle)
    openAlbum();
}

void NextCertifyController::openAlbum() {
  if (PictureSource::presentAlbumRefusal(*this, ui::NavigationController::create)) return;
  PictureSource::openAlbumPicker(
      *this, std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<NextCertifyController>()), lightStatusBar);
}

void NextCertifyController::openCamera() {
  PictureSource::openCamera(*this,
                            std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<NextCertifyController>()));
}

std::shared_ptr<const ui::Image> NextCertifyController::reducedImage(const std::shared_ptr<const ui::Image>& image) {
  if (!image) return image;
  const auto reduced = PictureSource::reducedCameraSize(image->size());
  return reduced ? UIImageSmall::imageByScalingAndCroppingForSize(image, *reduced) : image;
}

void NextCertifyController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                       const media::PickedMedia& media) {
  // The upload is started before the picker is dismissed and does not wait for it. Without a
  // picture nothing is sent, but the picker still closes.
  if (auto image = reducedImage(media.originalImage)) uploadIcon({image});
  dismissViewControllerAnimated(true, lightStatusBar);
}

void NextCertifyController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void NextCertifyController::uploadIcon(const Images& images) {
  if (images.empty() || !images.front()) return;
  addLoading();
  std::weak_ptr<NextCertifyController> weak = selfAs<NextCertifyController>();
  // The block keeps the chosen picture, so the row can show it without loading it back from its
  // new address.
  ApiSessionManager::UpLoadImage(images, [weak, picture = images.front()](const base::Value& reply) {
    auto screen = weak.lock();
    if (!screen) return;
    screen->removeLoading();
    // A reply that is no object counts as a failed upload; an object that is refused or brings no
    // address gets the refusal text further down.
    if (!reply.is_object()) return PictureSource::showError(nextCertifyTexts::kUploadFailedText, kUploadMessageSeconds);
    std::string url;
    if (ApiReply::answer(reply).isAccepted()) {
      const auto urls = PictureSource::uploadedUrls(reply);
      if (!urls.empty()) url = urls.front();
    }
    // A refusal, or an acceptance without an address, leaves the avatar as it was.
    if (url.empty()) return PictureSource::showError(nextCertifyTexts::kUploadRefusedText, kUploadMessageSeconds);
    // The stored avatar may still be on its way; it must not replace the new one.
    screen->stopIconLoad();
    if (auto iconRow = screen->row(0, 0)) iconRow->icon = picture;
    screen->iconUrl_ = url;
    screen->reload();
  });
}

void NextCertifyController::commitAction() {
  services::Analytics::shared()->event(kAnalyticsEvent);
  if (iconUrl_.empty()) return PictureSource::showError(nextCertifyTexts::kNoIconText, kMessageSeconds);
  // The job, the honour and the style pictures are not asked for here, so they may go out empty.
  // The avatar is tested before the rest, so a form that lacks several things asks for that first.
  if (arrUrlTwo_.empty() || arrUrlOne_.empty() || profess_job_.empty() || officeOneID_ == 0 || officeTwoID_ == 0 ||
      brief_.empty() || hospital_.empty() || special_.empty())
    return PictureSource::showError(nextCertifyTexts::kIncompleteText, kMessageSeconds);
  submit();
}

void NextCertifyController::submit() {
  AccountApi::DoctorCertification form;
  form.photo = iconUrl_;
  form.paperphoto = arrUrlOne_;
  form.idcard = arrUrlTwo_;
  form.profess_job = profess_job_;
  form.job = job_;
  form.hospital = hospital_;
  // The request calls the first office subject_pid and the second subject, while PersonalInfo
  // calls them subject and subject2. With IDs 3 and 27 chosen, subject_pid is 3 and subject is 27.
  form.subject_pid = officeOneID_;
  form.subject = officeTwoID_;
  form.brief = brief_;
  form.honor = honorStr_;
  form.fengcai = arrUrlThree_;
  form.special = special_;

  // What the server was sent is what the device records once it accepts.
  const Submitted submitted{DoctorInfo::doctorInfo().pid,
                            iconUrl_,
                            profess_job_,
                            job_,
                            hospital_,
                            officeOneName_,
                            officeTwoName_,
                            brief_,
                            special_};
  std::weak_ptr<NextCertifyController> weak = weakSelf<NextCertifyController>();
  // The block carries its own copy of the values, so edits made in the form while the request is
  // out do not get into the records.
  AccountApi::certifyDoctor(form, [weak, submitted](const ApiAnswer<std::monostate>& answer) {
    if (!answer.isAccepted()) {
      // The server's own refusal is shown as it words it; anything else is this form's failure.
      const bool worded = answer.isRefused() && !answer.isBadReply();
      // A failure is told only while the screen lives, whereas a success is told and stored
      // regardless.
      if (weak.lock()) showHudMessage(worded ? answer.text() : std::string(nextCertifyTexts::kSubmitFailedText));
      return;
    }
    HudHelper::showSuccess(nextCertifyTexts::kSubmittedText);
    // The records change half a second after the answer. A sign-out can fall in that time too, and
    // the pid check in storeSubmitted covers it.
    base::dispatch::after(kMessageSeconds, [weak, submitted] {
      HudHelper::hideHUD();
      // The server has the certification whether or not the screen is still up.
      storeSubmitted(submitted);
      if (auto screen = weak.lock())
        if (auto navigation = screen->navigationController()) navigation->popToRootViewControllerAnimated(true);
    });
  });
}

void NextCertifyController::storeSubmitted(const Submitted& submitted) {
  DoctorInfo doctor = DoctorInfo::doctorInfo();
  // Signed out, or someone else signed in, since the submission: not this doctor's records.
  if (doctor.pid.empty() || doctor.pid != submitted.pid) return;

  // Read anew and changed field by field, so the parts of the profile that are not set here keep
  // their stored values.
  PersonalInfo info = PersonalInfo::personalInfo();
  info.special = submitted.special;
  info.photo = submitted.iconUrl;
  info.profess_job = submitted.profess_job;
  info.job = submitted.job;
  info.hospital = submitted.hospital;
  info.synopsis = submitted.brief;
  info.subject = submitted.officeOneName;
  info.subject2 = submitted.officeTwoName;
  // A failed write is logged and the next one goes on all the same, so the profile, the doctor's
  // record and the avatar do not wait on each other's success.
  if (!info.savePersonalInfo(info)) base::logError() << "certification: the profile was not stored";

  doctor.approveid = "0";
  doctor.isjob = "0";
  doctor.isdoctor = 0;
  if (!doctor.saveUserInfo(doctor)) base::logError() << "certification: the doctor's record was not stored";

  PhotoZBar::storeAvatarFrom(submitted.iconUrl, submitted.pid);
}
