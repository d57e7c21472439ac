/*
 * Shows a profile as a grouped table and edits it row by row. loadData turns the held record into
 * row models for a doctor's and a student's list, and the table draws one of them. A tap passes
 * through didSelectRowAtIndexPath and mayOpen to openRow, which opens an editor screen, a sliding
 * panel, the picture sheet or the QR card. An accepted edit is written into the row model and the
 * table is reloaded. Network answers hold the screen weakly, since it may close before they come.
 */
#include "Mine/ProfileViewController.h"

#include <algorithm>

#include "Account/AccountKeys.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Account/AccountScreens.h"
#include "Mine/MajorViewController.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/ModifyNameController.h"
#include "Mine/OfficeViewController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProvinceViewController.h"
#include "Mine/SchoolCityController.h"
#include "Shell/AppDelegate.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/HudHelper.h"
#include "Tool/InfoCell.h"
#include "Tool/PictureSource.h"
#include "Tool/ProfileInfoGroupModel.h"
#include "Tool/ProfileInfoModel.h"
#include "Tool/RemoteBytes.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIImageSmall.h"
#include "Tool/UIImageZV.h"
#include "base/DateFormatter.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "base/UserDefaults.h"
#include "media/ImagePickerController.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace profileTexts = MineTexts::Profile;
namespace avatarTexts = MineTexts::ProfileAvatar;

constexpr const char* kDefaultIcon = "icon_default";
constexpr const char* kCodeIcon = "two_code";
constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kMinimumDate = "1800-01-01";
constexpr double kMessageSeconds = 0.5;
constexpr double kBirthdayMessageSeconds = 0.8;
constexpr double kPanelHeight = 206;
constexpr double kPanelSeconds = 0.3;
constexpr double kStudentPanelSeconds = 0.5;

constexpr double kIconRowHeight = 72;
constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
constexpr double kFooterHeight = 0.000001;
// The navigation and status bars above the screen's content.
constexpr double kBarsHeight = 64;
constexpr double kPanelButtonHeight = 36;
constexpr double kPanelButtonWidth = 60;
constexpr const char* kCancelTitle = "取消";
constexpr const char* kConfirmTitle = "确定";

constexpr double kUploadMessageSeconds = 0.8;
// The part of an upload's address the stored avatar address goes without.
constexpr const char* kTemporaryPart = "tmp/";
// The QR name card.
constexpr const char* kCardBackground = "zbar_background";
constexpr const char* kPlaceholder = "placeholder";
constexpr double kCardWidth = 264;
constexpr double kCardHeight = 296;
constexpr double kCardMargin = 16;
constexpr double kCardIconSide = 56;
constexpr double kCardLabelWidth = 200;
constexpr double kCardLabelHeight = 14;
constexpr double kCardQrSide = 163;
constexpr const char* kCardTextColor = "#333333";

void lightStatusBar() { ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent); }

// Gives null for empty bytes, for bytes that do not decode and for an image without width, so
// callers need a single test before they fall back on another picture.
std::shared_ptr<const ui::Image> imageOf(const base::Bytes& bytes) {
  if (bytes.empty()) return nullptr;
  auto image = ui::Image::withData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return image && image->size().width > 0 ? image : nullptr;
}

base::Bytes bytesOf(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

// Keeps `bytes` as the signed-in doctor `pid`'s avatar or QR picture.
void storePicture(const std::string& pid, const base::Bytes& bytes, bool qr) {
  // `pid` is the doctor for whom the request was started. If someone else has signed in since, the
  // picture is dropped instead of landing in the wrong archive. The empty case is tested on its
  // own because with nobody signed in two empty ids would match.
  if (pid.empty() || DoctorInfo::doctorInfo().pid != pid) return;
  // One archive holds both pictures, so it is read whole, one part is replaced and the whole is
  // saved again; the other picture survives that way.
  PhotoZBar zbar = PhotoZBar::photoZbar();
  (qr ? zbar.zbarData : zbar.iconData) = bytes;
  if (!zbar.savePhotoZbar(zbar)) base::logError() << "profile: the doctor's pictures were not archived";
}

// Decides which list the table draws: 12, 13 and 14 give the student's, other values the doctor's.
bool isStudentRecord() {
  const int isdoctor = DoctorInfo::doctorInfo().isdoctor;
  return isdoctor == 12 || isdoctor == 13 || isdoctor == 14;
}

base::DateFormatter dayFormatter() { return base::DateFormatter(kDateFormat); }

}  // namespace

void ProfileViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  CircleScreens::profileEditorOpened();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(profileTexts::kTitle);
  const auto bounds = ui::Screen::main().bounds();
  // The content starts below the bars, so their 64 comes off the height: on a screen 667 high the
  // table gets 603 and ends at the bottom edge.
  tbInfo_ = ui::TableView::create({0, 0, bounds.size.width, bounds.size.height - kBarsHeight},
                                  ui::TableView::Style::Grouped);
  // Handed over as weak pointers, because the screen holds the table and a strong pointer back
  // would keep both alive.
  tbInfo_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs<ProfileViewController>()));
  tbInfo_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs<ProfileViewController>()));
  view()->addSubview(tbInfo_);
  // The panels are added after the table and so lie over it. They must also exist before a row can
  // be tapped, as the panel methods use them without a check.
  buildPanels();
  loadInfoS();
  // While registering, the back button runs overBack, which leaves for the tab shell instead of
  // going back one screen.
  if (isRegistering())
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
        "back_arrow_normal", "back_arrow_selected", selfAs<ProfileViewController>(), &ProfileViewController::overBack));
}

void ProfileViewController::overBack() {
  auto& defaults = base::UserDefaults::standard();
  // The key is stored under its own name as a plain marker, and synchronized before the tab shell
  // takes over.
  defaults.setObject(base::Value(AccountKeys::kRegister), AccountKeys::kRegister);
  defaults.synchronize();
  AppDelegate::showTabShell();
}

// Gives both parts or nothing: "A" and "B" become "A--B", while "A" and an empty text give an
// empty row rather than half a value.
std::string ProfileViewController::joined(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return {};
  return first + "--" + second;
}

// The empty text returns before the conversion, so an unset sex shows as an empty row. "0" gives
// the male text, "1" the female one, and other numbers give nothing.
std::string ProfileViewController::sexText(const std::string& sex) {
  if (sex.empty()) return {};
  switch (base::intValue(sex)) {
    case 0:
      return profileTexts::kMale;
    case 1:
      return profileTexts::kFemale;
    default:
      return {};
  }
}

void ProfileViewController::loadInfoS() {
  // Without a held record an empty one stands in, so the rows are there but blank.
  const PersonalInfo record = personalInfo_.value_or(PersonalInfo{});
  // The pending sex is the stored one, so the panel opens on it and an unmoved
  // confirmation sends nothing.
  sex_ = sexText(record.sex);
  loadData();
  // The id of the practice type is kept apart from the rows, which hold only its name. openRow
  // needs it to list the titles of that type, and takes 0 as no type chosen.
  rowNum_ = base::intValue(record.profess_job_id);
  reload();
}

// Makes new row models on each call. The blocks given to editors hold the row they were opened
// from, so a call made while an editor is open would leave that editor writing to a row no longer
// shown.
void ProfileViewController::loadData() {
  const PersonalInfo record = personalInfo_.value_or(PersonalInfo{});
  auto iconRow = ProfileInfoModel::create(profileTexts::kIconRow);
  iconRow->icon = isRegistering() ? UIImageZV::imageWithName(kDefaultIcon) : icon_;
  auto nameRow = ProfileInfoModel::create(profileTexts::kNameRow);
  nameRow->name = record.realname;
  auto codeRow = ProfileInfoModel::create(profileTexts::kCodeRow);
  codeRow->icon = UIImageZV::imageWithName(kCodeIcon);
  auto avatar = ProfileInfoGroupModel::create({iconRow});
  auto names = ProfileInfoGroupModel::create({nameRow, codeRow});

  // The office row holds only the joined text, so its parts are kept here for the office picker,
  // which needs them one by one.
  officeOneID_ = base::intValue(record.subject_id);
  officeOneName_ = record.subject;
  officeTwoName_ = record.subject2;
  // The order counts, because cardHospital takes the row at index 2 of this group: the hospital
  // here, the training hospital in the student's group.
  auto doctorWork = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(profileTexts::kProfessRow, record.profess_job),
      ProfileInfoModel::create(profileTexts::kJobRow, record.job),
      ProfileInfoModel::create(profileTexts::kHospitalRow, record.hospital),
      ProfileInfoModel::create(profileTexts::kOfficeRow, joined(record.subject, record.subject2)),
      ProfileInfoModel::create(profileTexts::kGraduateRow, record.school),
  });
  auto studentWork = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(profileTexts::kSchoolRow, record.school),
      ProfileInfoModel::create(profileTexts::kMajorRow, record.profession),
      ProfileInfoModel::create(profileTexts::kTrainingRow, record.training_hospital),
  });
  auto personal = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(profileTexts::kSexRow, sexText(record.sex)),
      ProfileInfoModel::create(profileTexts::kBirthdayRow, record.birth_day),
      ProfileInfoModel::create(profileTexts::kRegionRow, joined(record.provinceName, record.cityName)),
      ProfileInfoModel::create(profileTexts::kSynopsisRow, record.synopsis),
  });
  // Both lists point to the same avatar, names and personal groups, so a change to one of those
  // rows shows in either list; takeIcon relies on this. The order of the groups is fixed too:
  // cells are chosen by section 0 and 1, cardHospital reads group 2 and lastSectionRow the last
  // one.
  doctorList_ = {avatar, names, doctorWork, personal};
  studentList_ = {avatar, names, studentWork, personal};
}

const ProfileViewController::Groups& ProfileViewController::shownList() const {
  return isStudentRecord() ? studentList_ : doctorList_;
}

void ProfileViewController::reload() {
  if (tbInfo_) tbInfo_->reloadData();
}

int ProfileViewController::numberOfSections(ui::TableView&) { return static_cast<int>(shownList().size()); }

int ProfileViewController::numberOfRowsInSection(ui::TableView&, int section) {
  const auto& list = shownList();
  // A section outside the list has no rows; the test is needed because the index below is not
  // checked by the vector.
  if (section < 0 || section >= static_cast<int>(list.size())) return 0;
  return static_cast<int>(list[section]->models.size());
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
  const auto& model = *shownList().at(path.section)->models.at(path.row);
  // The kind of cell follows from the position, not from the title: section 0 is the avatar, the
  // two rows of section 1 are the name and the QR code, and the rest are plain. Moving a group in
  // loadData means changing these tests as well.
  if (path.section == 0) {
    auto cell = InfoCell::iconCellWithTableView(tableView);
    cell->setIconDataWithModel(model);
    return cell;
  }
  if (path.section == 1 && path.row == 0) {
    auto cell = InfoCell::nameCellWithTableView(tableView);
    cell->setNameDataWithModel(model);
    return cell;
  }
  if (path.section == 1) {
    auto cell = InfoCell::DbarCodeCellWithTableView(tableView);
    cell->setDbarCodeDataWithModel(model);
    return cell;
  }
  auto cell = InfoCell::normalCellWithTableView(tableView);
  cell->setNormalDataWithModel(model);
  return cell;
}

std::optional<double> ProfileViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == 0 ? kIconRowHeight : kRowHeight;
}

std::optional<double> ProfileViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ProfileViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void ProfileViewController::showMessage(const std::string& text) {
  HudHelper::showError(text);
  // The message is taken down by a timer after half a second; the method itself returns at once.
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

// Decides by certification state whether a row may be opened. Certified and reviewed accounts keep
// five rows open and get a message for the others; uncertified ones and the student states may
// open everything.
bool ProfileViewController::mayOpen(const ProfileInfoModel& model, int section) {
  const int iden = DoctorIdenTool::backIden();
  const bool certified = iden == DoctorIdenTool::kDoctorCertified || iden == DoctorIdenTool::kExpertCertified;
  const bool reviewing =
      iden == DoctorIdenTool::kDoctorUnderReview || iden == DoctorIdenTool::kExpertVerificationSubmitted;
  if (certified || reviewing) {
    // Matched by title, so the section plays no part: a certified doctor can open the sex row,
    // while the hospital row brings the certified message and stays shut.
    static const std::string kFree[] = {profileTexts::kCodeRow, profileTexts::kGraduateRow, profileTexts::kSexRow,
                                        profileTexts::kBirthdayRow, profileTexts::kRegionRow};
    if (std::find(std::begin(kFree), std::end(kFree), model.title) != std::end(kFree)) return true;
    showMessage(certified ? profileTexts::kCertifiedText : profileTexts::kReviewingText);
    return false;
  }
  if (iden == DoctorIdenTool::kDoctorNotCertified || iden == DoctorIdenTool::kExpertNotVerified) return true;
  // A range test, which relies on the student states being consecutive numbers from
  // kStudentCertified up to kStudentNotCertified. A state added between them would be let through
  // as well.
  if (iden >= DoctorIdenTool::kStudentCertified && iden <= DoctorIdenTool::kStudentNotCertified) return true;
  // In the states left over, the avatar, name and QR rows open; a tap on a later section is
  // refused without a message.
  return section < 2;
}

void ProfileViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const Groups* list = nullptr;
  // A value without a case leaves the list null, and the tap then does nothing beyond deselecting
  // the row.
  switch (DoctorIdenTool::doctorOrStudent()) {
    case 1:
    case 3:
    case 4:
    case 5:
      list = &doctorList_;
      break;
    case 2:
      list = &studentList_;
      break;
    default:
      break;
  }
  // The table's counts follow shownList, while the list here follows doctorOrStudent, so the
  // section and the row are checked against this list before they are used.
  if (!list || path.section < 0 || path.section >= static_cast<int>(list->size())) return;
  const auto& models = (*list)[path.section]->models;
  if (path.row < 0 || path.row >= static_cast<int>(models.size())) return;
  const auto model = models[path.row];
  if (!mayOpen(*model, path.section)) return;
  openRow(model);
}

// Rows are told apart by title, so no two may share one. The blocks given to the editors hold the
// row strongly and the screen weakly: the row stays valid to write to, and an open editor does not
// keep this screen alive.
void ProfileViewController::openRow(const std::shared_ptr<ProfileInfoModel>& model) {
  const std::string& title = model->title;
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  if (title == profileTexts::kSexRow) return showSexPanel();
  if (title == profileTexts::kIconRow) return showIconSheet();
  if (title == profileTexts::kCodeRow) return loadZbar();
  if (title == profileTexts::kBirthdayRow) return showDatePanel();
  // Captures the screen directly, which is sound because it is called only while openRow runs.
  auto push = [this](const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
  };
  // The pickers' texts land in the row, and the table shows them.
  auto takeDetail = [weak, model](const std::string& text) {
    model->detail = text;
    if (auto profile = weak.lock()) profile->reload();
  };
  if (title == profileTexts::kNameRow) {
    auto editor = AllocDeallocViewController::create<ModifyNameController>();
    editor->setName(model->name);
    editor->setResumeBlock([weak, model](const std::string& name) {
      model->name = name;
      auto profile = weak.lock();
      if (!profile) return;
      // The held record follows the row, so a later loadData would not bring the old name back.
      if (profile->personalInfo_) profile->personalInfo_->realname = name;
      profile->reload();
    });
    return push(editor);
  }
  // Titles are listed per practice type, so with none chosen there is nothing to list. A message
  // takes the picker's place.
  if (title == profileTexts::kJobRow && rowNum_ == 0) return showMessage(profileTexts::kChooseProfessFirstText);
  if (title == profileTexts::kProfessRow || title == profileTexts::kJobRow) {
    auto picker = AllocDeallocViewController::create<ProfessController>();
    picker->setTitle(title);
    if (title == profileTexts::kProfessRow) {
      picker->setFlag(ProfessController::kGradeOneFlag);
      picker->setResumeBlockName([weak, model](const std::string& name, int id) {
        auto profile = weak.lock();
        if (!profile) return;
        if (!name.empty()) model->detail = name;
        // The new id is taken even when the name is empty. From then on the title row lists the
        // titles of this type, because its picker gets rowNum_ when it opens.
        profile->rowNum_ = id;
        profile->reload();
      });
    } else {
      picker->setFlag(ProfessController::kGradeTwoFlag);
      picker->setProfessId(rowNum_);
      picker->setResumeBlockName([takeDetail](const std::string& name, int) {
        if (!name.empty()) takeDetail(name);
      });
    }
    return push(picker);
  }
  if (title == profileTexts::kHospitalRow || title == profileTexts::kTrainingRow) {
    auto picker = AllocDeallocViewController::create<ProvinceViewController>();
    // Both hospital rows share this picker, told apart by the flag, and get a single text through
    // setResumeBlock2. The region row below uses the same picker without a flag and gets province
    // and city through setResumeBlock.
    picker->setFlag(title == profileTexts::kHospitalRow ? "hospital" : "training_hospital");
    picker->setResumeBlock2(takeDetail);
    return push(picker);
  }
  if (title == profileTexts::kRegionRow) {
    auto picker = AllocDeallocViewController::create<ProvinceViewController>();
    picker->setResumeBlock([weak, model](const std::string& province, const std::string& city) {
      auto profile = weak.lock();
      if (!profile) return;
      if (!province.empty() && !city.empty()) model->detail = joined(province, city);
      profile->reload();
    });
    return push(picker);
  }
  if (title == profileTexts::kOfficeRow) {
    auto picker = AllocDeallocViewController::create<OfficeViewController>();
    picker->setTitle(title);
    picker->setOfficeOneID(officeOneID_);
    picker->setOfficeOneName(officeOneName_);
    picker->setOfficeTwoName(officeTwoName_);
    picker->setResumeBlock([weak, model](const std::string& oneName, const std::string& twoName, int oneID) {
      auto profile = weak.lock();
      if (!profile) return;
      // Half an answer changes neither the row nor the three office fields, so the next opening
      // starts from the last complete choice.
      if (!oneName.empty() && !twoName.empty()) {
        model->detail = joined(oneName, twoName);
        profile->officeOneID_ = oneID;
        profile->officeOneName_ = oneName;
        profile->officeTwoName_ = twoName;
      }
      profile->reload();
    });
    return push(picker);
  }
  if (title == profileTexts::kGraduateRow || title == profileTexts::kSchoolRow) {
    auto picker = AllocDeallocViewController::create<SchoolCityController>();
    picker->setTitle(title);
    picker->setResumeBlock(takeDetail);
    return push(picker);
  }
  if (title == profileTexts::kMajorRow) {
    auto picker = AllocDeallocViewController::create<MajorViewController>();
    picker->setTitle(title);
    picker->setResumeBlock(takeDetail);
    return push(picker);
  }
  if (title == profileTexts::kSynopsisRow) {
    auto editor = AllocDeallocViewController::create<PersonalProfileController>();
    editor->setTitle(title);
    editor->setProfile(model->detail);
    editor->setResumeBlock(takeDetail);
    push(editor);
  }
}

// The personal group is the last one in both lists, so the sex and birthday rows are found for
// doctors and students alike. Null means no such row, and the callers handle it.
std::shared_ptr<ProfileInfoModel> ProfileViewController::lastSectionRow(const std::string& title) const {
  const auto& list = shownList();
  if (list.empty()) return nullptr;
  for (const auto& model : list.back()->models)
    if (model->title == title) return model;
  return nullptr;
}

// Builds both panels once, out of sight: transparent and with their top at the bottom edge of the
// content, at 603 on a screen 667 high. Of the 206 of height the buttons take 36 and the picker
// the remaining 170. Showing and hiding later change only the alpha and the vertical position.
void ProfileViewController::buildPanels() {
  const auto bounds = ui::Screen::main().bounds();
  const double width = bounds.size.width;
  const double hiddenY = bounds.size.height - kBarsHeight;
  auto addButtons = [&](const std::shared_ptr<ui::View>& panel, void (ProfileViewController::*cancel)(),
                        void (ProfileViewController::*confirm)()) {
    auto cancelButton = ui::Button::create(ui::Button::Type::Custom, {0, 0, kPanelButtonWidth, kPanelButtonHeight});
    cancelButton->setTitle(kCancelTitle, ui::Control::Normal);
    cancelButton->setTitleColor(ui::Color::darkGrayColor(), ui::Control::Normal);
    cancelButton->addTarget(selfAs<ProfileViewController>(), cancel, ui::Control::TouchUpInside);
    auto confirmButton = ui::Button::create(ui::Button::Type::Custom,
                                            {width - kPanelButtonWidth, 0, kPanelButtonWidth, kPanelButtonHeight});
    confirmButton->setTitle(kConfirmTitle, ui::Control::Normal);
    confirmButton->setTitleColor(ui::Color::darkGrayColor(), ui::Control::Normal);
    confirmButton->addTarget(selfAs<ProfileViewController>(), confirm, ui::Control::TouchUpInside);
    panel->addSubview(cancelButton);
    panel->addSubview(confirmButton);
  };

  sexView_ = ui::View::create({0, hiddenY, width, kPanelHeight});
  sexView_->setBackgroundColor(ui::Color::whiteColor());
  sexView_->setAlpha(0);
  pickView_ = ui::PickerView::create({0, kPanelButtonHeight, width, kPanelHeight - kPanelButtonHeight});
  pickView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(selfAs<ProfileViewController>()));
  pickView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(selfAs<ProfileViewController>()));
  sexView_->addSubview(pickView_);
  addButtons(sexView_, &ProfileViewController::cancelSexAction, &ProfileViewController::chooseSexAction);
  view()->addSubview(sexView_);

  dateView_ = ui::View::create({0, hiddenY, width, kPanelHeight});
  dateView_->setBackgroundColor(ui::Color::whiteColor());
  dateView_->setAlpha(0);
  datePicker_ = ui::DatePicker::create({0, kPanelButtonHeight, width, kPanelHeight - kPanelButtonHeight});
  datePicker_->addTarget(selfAs<ProfileViewController>(), &ProfileViewController::dataValueChanged,
                         ui::Control::ValueChanged);
  dateView_->addSubview(datePicker_);
  addButtons(dateView_, &ProfileViewController::cancelAction, &ProfileViewController::sureAction);
  view()->addSubview(dateView_);
}

// Lays a clear view over the content above the panel, 667 - 206 - 64 = 397 high on a screen 667
// high. A tap on it cancels the panel, and the rows beneath cannot be opened meanwhile. The caller
// must keep the result in the matching cover field, as that field marks the panel as open.
std::shared_ptr<ui::View> ProfileViewController::makeCover(void (ProfileViewController::*cancel)()) {
  const auto bounds = ui::Screen::main().bounds();
  auto cover = ui::View::create({0, 0, bounds.size.width, bounds.size.height - kPanelHeight - kBarsHeight});
  cover->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<ProfileViewController>(), cancel);
  cover->addGestureRecognizer(tap);
  view()->addSubview(cover);
  return cover;
}

void ProfileViewController::showSexPanel() {
  // A cover that is still set means a panel is up or sliding away. hidePanel clears it only when
  // its animation has ended, so taps during the slide open no second panel.
  if (coverViewBir_ || coverViewSex_) return;
  // The picker stands on the sex the row shows; with none, on its first row.
  const auto row = lastSectionRow(profileTexts::kSexRow);
  sex_ = row ? row->detail : std::string();
  const auto stored = std::find(arrSex_.begin(), arrSex_.end(), sex_);
  // With no sex in the row the wheel stands on its first entry while sex_ stays empty. Confirming
  // without moving then finds no difference in changeSex and sends nothing.
  pickView_->selectRow(stored == arrSex_.end() ? 0 : static_cast<int>(stored - arrSex_.begin()), 0, false);
  coverViewSex_ = makeCover(&ProfileViewController::cancelSexAction);
  // The cover was added just now and so lies above the panel built earlier; the panel has to come
  // forward again.
  view()->bringSubviewToFront(sexView_);
  auto panel = sexView_;
  const double shownY = ui::Screen::main().bounds().size.height - kBarsHeight - kPanelHeight;
  ui::View::animate(kPanelSeconds, [panel, shownY] {
    panel->setAlpha(1);
    auto frame = panel->frame();
    frame.origin.y = shownY;
    panel->setFrame(frame);
  });
}

// Slides the panel out and then removes its cover. `cover` must be one of the two cover fields
// themselves, not a copy, because its address tells which panel is closing.
void ProfileViewController::hidePanel(const std::shared_ptr<ui::View>& panel, std::shared_ptr<ui::View>& cover) {
  const double hiddenY = ui::Screen::main().bounds().size.height - kBarsHeight;
  std::weak_ptr<ui::View> weakCover = cover;
  ui::View::animate(
      kPanelSeconds,
      [panel, hiddenY] {
        panel->setAlpha(0);
        auto frame = panel->frame();
        frame.origin.y = hiddenY;
        panel->setFrame(frame);
      },
      [weak = std::weak_ptr<ProfileViewController>(selfAs<ProfileViewController>()), weakCover,
       isSex = &cover == &coverViewSex_](bool) {
        auto profile = weak.lock();
        auto standing = weakCover.lock();
        // Comes before the test of the screen, so the cover is removed even when the screen has
        // closed.
        if (standing) standing->removeFromSuperview();
        if (!profile) return;
        auto& current = isSex ? profile->coverViewSex_ : profile->coverViewBir_;
        // The field is cleared only if it still holds the cover this call began with. If two hides
        // overlap, the second may end after a new cover was set; its own is gone by then, the two
        // differ, and the new one stays.
        if (current == standing) current.reset();
      });
}

void ProfileViewController::chooseSexAction() {
  changeSex(lastSectionRow(profileTexts::kSexRow));
  hidePanel(sexView_, coverViewSex_);
}

void ProfileViewController::cancelSexAction() { hidePanel(sexView_, coverViewSex_); }

int ProfileViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

int ProfileViewController::numberOfRowsInComponent(ui::PickerView&, int) { return static_cast<int>(arrSex_.size()); }

std::optional<std::string> ProfileViewController::titleForRow(ui::PickerView&, int row, int) {
  // A row outside the list has no title, which keeps the index below in range.
  if (row < 0 || row >= static_cast<int>(arrSex_.size())) return std::nullopt;
  return arrSex_[row];
}

void ProfileViewController::didSelectRow(ui::PickerView&, int row, int) {
  if (row >= 0 && row < static_cast<int>(arrSex_.size())) sex_ = arrSex_[row];
}

// Sends the pending sex and changes the row only once it is accepted. A missing row or an
// unchanged value ends here without a request.
void ProfileViewController::changeSex(const std::shared_ptr<ProfileInfoModel>& model) {
  if (!model || model->detail == sex_) return;
  const int value = sex_ == profileTexts::kFemale ? 1 : 0;
  // Copied because the wheel can change sex_ while the request runs; the row must take the value
  // that was sent.
  const std::string pending = sex_;
  addLoading();
  base::Value fields = base::Value::object();
  fields["sex"] = value;
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  MineApi::editInfo(
      fields, [value](PersonalInfo& record) { record.sex = std::to_string(value); },
      [weak, model, pending](const ApiAnswer<std::monostate>& answer) {
        auto profile = weak.lock();
        if (!profile) return;
        // Taken down before the answer is examined, so the overlay goes on success and failure
        // alike.
        profile->removeLoading();
        if (!answer.isAccepted()) {
          HudHelper::showMessage(profileTexts::kSexFailureText);
          base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
          return;
        }
        model->detail = pending;
        // The held record takes the sex from the stored record rather than from the value sent, so
        // the two agree.
        if (profile->personalInfo_) profile->personalInfo_->sex = PersonalInfo::personalInfo().sex;
        profile->reload();
      });
}

// Runs at each opening, not once, so that the latest date allowed is the present day and the wheel
// starts from what the row shows now.
void ProfileViewController::initDatePicker() {
  dateView_->setCornerRadius(5);
  dateView_->setBorderColor(ui::Color::lightGrayColor());
  dateView_->setBorderWidth(0.5);
  datePicker_->setBackgroundColor(ui::Color::whiteColor());
  datePicker_->setDatePickerMode(ui::DatePicker::Mode::Date);
  const auto formatter = dayFormatter();
  datePicker_->setMinimumDate(formatter.dateFromString(kMinimumDate));
  datePicker_->setMaximumDate(base::Date::now());
  // The picker stands on the stored birthday, so an unmoved "确定" keeps it; with none, on today.
  const auto row = lastSectionRow(profileTexts::kBirthdayRow);
  // A text that does not read as yyyy-MM-dd gives no date, just like a missing row, and the picker
  // then falls back on today.
  const auto stored = row ? formatter.dateFromString(row->detail) : std::nullopt;
  const base::Date shown = stored ? *stored : base::Date::now();
  datePicker_->setDate(shown);
  // Set here because the wheel may not be moved at all. A stored 1980-05-01 gives the same text
  // again, and changeBirthday sends nothing; with an empty row it is today's date, which differs
  // and is sent on confirmation.
  birthday_ = formatter.stringFromDate(shown);
}

void ProfileViewController::showDatePanel() {
  if (coverViewSex_ || coverViewBir_) return;
  initDatePicker();
  coverViewBir_ = makeCover(&ProfileViewController::cancelAction);
  const bool student = DoctorIdenTool::doctorOrStudent() == 2;
  // Students get a grey cover and a slower slide. The dimming stays on the cover, since the panel
  // is its sibling and not inside it.
  if (student) {
    coverViewBir_->setBackgroundColor(ui::Color::grayColor());
    coverViewBir_->setAlpha(0.2);
  }
  view()->bringSubviewToFront(dateView_);
  auto panel = dateView_;
  const double shownY = ui::Screen::main().bounds().size.height - kBarsHeight - kPanelHeight;
  ui::View::animate(student ? kStudentPanelSeconds : kPanelSeconds, [panel, shownY] {
    panel->setAlpha(1);
    auto frame = panel->frame();
    frame.origin.y = shownY;
    panel->setFrame(frame);
  });
}

// Kept as text in the row's own format, so changeBirthday can compare the two as strings.
void ProfileViewController::dataValueChanged() { birthday_ = dayFormatter().stringFromDate(datePicker_->date()); }

void ProfileViewController::sureAction() {
  // Hiding leaves birthday_ alone, so the choice can still be read on the next line while the
  // panel slides out.
  hidePanel(dateView_, coverViewBir_);
  changeBirthday(lastSectionRow(profileTexts::kBirthdayRow));
}

void ProfileViewController::cancelAction() { hidePanel(dateView_, coverViewBir_); }

void ProfileViewController::changeBirthday(const std::shared_ptr<ProfileInfoModel>& model) {
  // Equality is tested first: an empty date over an empty row ends silently, and only an empty
  // date over a filled row brings the message to choose one.
  if (!model || model->detail == birthday_) return;
  if (birthday_.empty()) return showMessage(profileTexts::kChooseDateText);
  // The copy serves the request, the stored record and the row, so all three get the same day even
  // if birthday_ changes before the answer.
  const std::string pending = birthday_;
  addLoading();
  base::Value fields = base::Value::object();
  fields["birth_day"] = pending;
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  MineApi::editInfo(
      fields, [pending](PersonalInfo& record) { record.birth_day = pending; },
      [weak, model, pending](const ApiAnswer<std::monostate>& answer) {
        auto profile = weak.lock();
        if (!profile) return;
        profile->removeLoading();
        // The row and the held record are not touched on a failure, so the table goes on showing
        // the old birthday. The text tells a refusal by the server from a failed request.
        if (!answer.isAccepted()) {
          HudHelper::showError(answer.isRefused() ? profileTexts::kBirthdayRefusedText
                                                  : profileTexts::kBirthdayNetworkText);
          base::dispatch::after(kBirthdayMessageSeconds, [] { HudHelper::hideHUD(); });
          return;
        }
        model->detail = pending;
        if (profile->personalInfo_) profile->personalInfo_->birth_day = pending;
        profile->reload();
      });
}

void ProfileViewController::showIconSheet() {
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<ProfileViewController>()),
                           avatarTexts::kTakePictureTitle, avatarTexts::kAlbumTitle);
}

void ProfileViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Compared by title rather than by index, so the order of the buttons does not matter, and a
  // button with another title does nothing.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title == avatarTexts::kTakePictureTitle)
    openCamera();
  else if (title == avatarTexts::kAlbumTitle)
    openAlbum();
}

void ProfileViewController::openCamera() {
  PictureSource::openCamera(*this,
                            std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<ProfileViewController>()));
}

void ProfileViewController::openAlbum() {
  // When a refusal is presented in place of the album, the picker must not be opened as well.
  if (PictureSource::presentAlbumRefusal(*this, ui::NavigationController::create)) return;
  PictureSource::openAlbumPicker(
      *this, std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<ProfileViewController>()), lightStatusBar);
}

void ProfileViewController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                       const media::PickedMedia& media) {
  // The square the doctor kept when the picker gives one, else the whole picture.
  auto picture = media.editedImage ? media.editedImage : media.originalImage;
  if (picture) {
    // No size means the picture is taken as it is; otherwise it is scaled and cropped before the
    // upload.
    if (const auto reduced = PictureSource::reducedCameraSize(picture->size()))
      picture = UIImageSmall::imageByScalingAndCroppingForSize(picture, *reduced);
  }
  // Tested after the scaling, so one check catches a pick without a picture, a failed scaling and
  // a picture without area.
  if (picture && picture->size().width > 0 && picture->size().height > 0)
    uploadIcon(picture);
  else
    PictureSource::showError(avatarTexts::kUploadFailedText, kUploadMessageSeconds);
  // The picker closes in both cases, without waiting for the upload, which reports through its own
  // messages.
  dismissViewControllerAnimated(true, lightStatusBar);
}

void ProfileViewController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void ProfileViewController::uploadIcon(const std::shared_ptr<const ui::Image>& picture) {
  // The overlay spans three steps: the upload, the profile edit and the reading of the saved
  // picture. While the screen lives, each way out of the chain has to take it down: the missing
  // address here, the failed edit in postIcon and the end of the fetch.
  addLoading();
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture}, [weak, picture](const base::Value& reply) {
    auto profile = weak.lock();
    if (!profile) return;
    // The first item's address, when it is a text.
    std::string url;
    // Each step that fails leaves `url` empty: a reply that is no object or is not accepted, data
    // that is no list or is empty, an address that is no text. One test below then covers them
    // together.
    if (reply.is_object() && ApiReply::answer(reply).isAccepted()) {
      const base::Value& data = base::member(reply, "data");
      // The conditional makes a temporary value, and binding it to this reference keeps it alive
      // to the end of the block, where the address is read out of it.
      const base::Value& first = data.is_array() && !data.empty() ? data[0] : base::Value();
      if (const base::Value& address = base::member(first, "url"); address.is_string())
        url = address.get<std::string>();
    }
    if (url.empty()) {
      profile->removeLoading();
      return PictureSource::showError(avatarTexts::kUploadFailedText, kUploadMessageSeconds);
    }
    // The overlay stays up while the address is saved into the profile.
    profile->postIcon(url, picture);
  });
}

void ProfileViewController::postIcon(const std::string& url, const std::shared_ptr<const ui::Image>& picture) {
  base::Value fields = base::Value::object();
  // The address exactly as the upload gave it.
  fields["photo"] = url;
  // Read before the request leaves, so that storePicture can later tell whether the same doctor is
  // still signed in.
  const std::string pid = DoctorInfo::doctorInfo().pid;
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  MineApi::editInfo(
      fields,
      [url](PersonalInfo& record) {
        // The profile keeps the address without its temporary part; one without it is not stored.
        const auto temporary = url.find(kTemporaryPart);
        if (temporary == std::string::npos) return;
        // Cuts out the first occurrence only. In "a/tmp/b.jpg" it is found at 2, so "a/" and the
        // text from 2 + 4 = 6, "b.jpg", join to "a/b.jpg".
        record.photo = url.substr(0, temporary) + url.substr(temporary + std::char_traits<char>::length(kTemporaryPart));
      },
      [weak, url, picture, pid, opener = resumeBlock_](const ApiAnswer<std::monostate>& answer) {
        if (!answer.isAccepted()) {
          auto profile = weak.lock();
          if (!profile) return;
          profile->removeLoading();
          return PictureSource::showError(
              answer.isRefused() ? avatarTexts::kSaveRefusedText : avatarTexts::kSaveNetworkText,
              kUploadMessageSeconds);
        }
        // The saved avatar is kept on the device even when the editor has closed meanwhile: the
        // server's picture, or the one uploaded when that cannot be read.
        RemoteBytes::fetch(url, [weak, picture, pid, opener](base::Bytes bytes) {
          auto icon = imageOf(bytes);
          // The picture and its bytes are replaced together, so the screen and the archive hold
          // the same avatar. The bytes are then a JPEG made from the uploaded picture.
          if (!icon) {
            icon = picture;
            bytes = bytesOf(picture->jpegData(1.0));
          }
          storePicture(pid, bytes, false);
          auto profile = weak.lock();
          // The opener hears of the new picture once on either path: directly through the block
          // copied when the edit was sent if the editor has closed, else through takeIcon.
          if (!profile) {
            if (opener) opener(icon);
            return;
          }
          profile->takeIcon(icon);
          profile->removeLoading();
        });
      });
}

void ProfileViewController::takeIcon(const std::shared_ptr<const ui::Image>& icon) {
  icon_ = icon;
  // Writing through the doctor's list is enough, since the student's list shares this group. The
  // avatar is the first row of the first group; the tests cover a call before loadData has filled
  // the lists.
  if (!doctorList_.empty() && !doctorList_.front()->models.empty()) doctorList_.front()->models.front()->icon = icon;
  if (resumeBlock_) resumeBlock_(icon);
  reload();
}

// Gives the text of the third row of the work group, which is a hospital in both lists. The other
// kinds of account, and lists too short for it, give an empty text, and the card then leaves the
// label out.
std::string ProfileViewController::cardHospital() const {
  const Groups* list = nullptr;
  switch (DoctorIdenTool::doctorOrStudent()) {
    case 1:
    case 3:
      list = &doctorList_;
      break;
    case 2:
      list = &studentList_;
      break;
    default:
      return {};
  }
  if (list->size() < 3) return {};
  const auto& models = (*list)[2]->models;
  return models.size() < 3 ? std::string() : models[2]->detail;
}

void ProfileViewController::loadZbar() {
  // One card at a time; a second tap while one is up changes nothing.
  if (zBarView_) return;
  // Read anew so the card shows the stored name. It also replaces the screen's held record and
  // makes sure there is one, which the name label below relies on.
  personalInfo_ = PersonalInfo::personalInfo();
  auto self = selfAs<ProfileViewController>();
  const auto bounds = view()->bounds();
  zBarView_ = ui::ImageView::create(UIImageZV::imageWithName(kCardBackground));
  zBarView_->setFrame(bounds);
  // Touches must be enabled on the image view, both for its own closing tap and for the card
  // inside it.
  zBarView_->setUserInteractionEnabled(true);
  auto close = ui::TapGestureRecognizer::create();
  close->addTarget(self, &ProfileViewController::cancelViewAction);
  zBarView_->addGestureRecognizer(close);

  auto card = ui::View::create({(bounds.width() - kCardWidth) / 2, (bounds.height() - kCardHeight) / 2, kCardWidth,
                                kCardHeight});
  card->setBackgroundColor(ui::Color::whiteColor());
  // The card has a recognizer of its own, so that a tap on it is taken there and does not close
  // the view as a tap around it does.
  auto swallow = ui::TapGestureRecognizer::create();
  swallow->addTarget(self, &ProfileViewController::nothingAction);
  card->addGestureRecognizer(swallow);
  zBarView_->addSubview(card);

  auto avatar = ui::ImageView::create({kCardMargin, kCardMargin, kCardIconSide, kCardIconSide});
  avatar->setImage(icon_);
  card->addSubview(avatar);
  const double labelX = kCardMargin + kCardIconSide + 10;
  auto name = ui::Label::create({labelX, kCardMargin + 5, kCardLabelWidth, kCardLabelHeight});
  name->setFont(ui::Font::systemFont(13));
  name->setText(personalInfo_->realname);
  card->addSubview(name);
  const auto textColor = UIColorExtension::colorWithHexString(kCardTextColor).value_or(ui::Color::darkGrayColor());
  if (const std::string hospital = cardHospital(); !hospital.empty()) {
    auto hospitalLabel =
        ui::Label::create({labelX, kCardMargin + 5 + kCardLabelHeight * 2, kCardLabelWidth, kCardLabelHeight});
    hospitalLabel->setFont(ui::Font::systemFont(12));
    hospitalLabel->setTextColor(textColor);
    hospitalLabel->setText(hospital);
    card->addSubview(hospitalLabel);
  }
  // The QR picture starts at 16 + 56 + 10 = 82 and ends at 245. The caption then runs from 252 to
  // 266, within the card's 296.
  const double qrY = kCardMargin + kCardIconSide + 10;
  zbarImage_ = ui::ImageView::create({(kCardWidth - kCardQrSide) / 2, qrY, kCardQrSide, kCardQrSide});
  card->addSubview(zbarImage_);
  auto caption = ui::Label::create(
      {(kCardWidth - kCardQrSide) / 2 - 3, qrY + kCardQrSide + 7, kCardQrSide + 6, kCardLabelHeight});
  caption->setFont(ui::Font::systemFont(12));
  caption->setTextColor(textColor);
  caption->setText(avatarTexts::kCardCaption);
  card->addSubview(caption);

  view()->addSubview(zBarView_);
  // The device's copy comes first, so the card has a picture while the request runs. Both calls
  // need zbarImage_, which is why they stand last.
  showCachedZbar();
  getZbar();
}

void ProfileViewController::showCachedZbar() {
  // Without a readable copy the image is set to null, so a placeholder does not stay behind as if
  // a picture were still on its way.
  if (zbarImage_) zbarImage_->setImage(imageOf(PhotoZBar::photoZbar().zbarData));
}

void ProfileViewController::getZbar() {
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  // Held weakly as the mark of this one card: each later step compares it with zBarView_ to learn
  // whether the same card is still up.
  std::weak_ptr<ui::ImageView> card = zBarView_;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  MineApi::qrCode([weak, card, pid](const ApiAnswer<std::string>& answer) {
    auto profile = weak.lock();
    // A card closed meanwhile, or a later one, takes nothing of this answer.
    if (!profile || !profile->zBarView_ || profile->zBarView_ != card.lock()) return;
    if (!answer.isAccepted()) return profile->showCachedZbar();
    // Stands in while the address is read; the fetch then replaces it with the new picture or, if
    // that cannot be shown, with the device's copy.
    profile->zbarImage_->setImage(UIImageZV::imageWithName(kPlaceholder));
    // One read serves the card and the device's copy.
    RemoteBytes::fetch(answer.value(), [weak, card, pid](const base::Bytes& bytes) {
      auto image = imageOf(bytes);
      // Comes before the test of the card, so a picture read after the card was closed is still
      // kept for the next opening.
      if (image) storePicture(pid, bytes, true);
      auto profile = weak.lock();
      if (!profile || !profile->zBarView_ || profile->zBarView_ != card.lock()) return;
      if (image)
        profile->zbarImage_->setImage(image);
      else
        profile->showCachedZbar();
    });
  });
}

void ProfileViewController::cancelViewAction() {
  if (!zBarView_) return;
  zBarView_->removeAllSubviews();
  zBarView_->removeFromSuperview();
  // Clearing this lets loadZbar open a new card and makes answers still under way fail their
  // comparison. The two pointers go together, because getZbar tests only this one before it uses
  // zbarImage_.
  zBarView_.reset();
  zbarImage_.reset();
}
