#include "Mine/ProfileViewController.h"

#include <algorithm>

#include "Account/AccountKeys.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Mine/MajorViewController.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/OfficeViewController.h"
#include "Mine/PersonalProfileController.h"
#include "Mine/ProfessController.h"
#include "Mine/ProvinceViewController.h"
#include "Mine/SchoolCityController.h"
#include "Shell/AppDelegate.h"
#include "Tool/HudHelper.h"
#include "Tool/InfoCell.h"
#include "Tool/ProfileInfoGroupModel.h"
#include "Tool/ProfileInfoModel.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIImageZV.h"
#include "base/DateFormatter.h"
#include "base/Dispatch.h"
#include "base/UserDefaults.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace texts = MineTexts::Profile;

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
  setTitle(texts::kTitle);
  const auto bounds = ui::Screen::main().bounds();
  tbInfo_ = ui::TableView::create({0, 0, bounds.size.width, bounds.size.height - kBarsHeight},
                                  ui::TableView::Style::Grouped);
  tbInfo_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(selfAs<ProfileViewController>()));
  tbInfo_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(selfAs<ProfileViewController>()));
  view()->addSubview(tbInfo_);
  buildPanels();
  loadInfoS();
  if (isRegistering())
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
        "back_arrow_normal", "back_arrow_selected", selfAs<ProfileViewController>(), &ProfileViewController::overBack));
}

void ProfileViewController::overBack() {
  auto& defaults = base::UserDefaults::standard();
  defaults.setObject(base::Value(AccountKeys::kRegister), AccountKeys::kRegister);
  defaults.synchronize();
  AppDelegate::showTabShell();
}

std::string ProfileViewController::joined(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return {};
  return first + "--" + second;
}

std::string ProfileViewController::sexText(const std::string& sex) {
  if (sex.empty()) return {};
  switch (base::intValue(sex)) {
    case 0:
      return texts::kMale;
    case 1:
      return texts::kFemale;
    default:
      return {};
  }
}

void ProfileViewController::loadInfoS() {
  const PersonalInfo record = personalInfo_.value_or(PersonalInfo{});
  sex_ = record.sex.empty() ? std::string() : std::string(texts::kFemale);
  loadData();
  rowNum_ = base::intValue(record.profess_job_id);
  reload();
}

void ProfileViewController::loadData() {
  const PersonalInfo record = personalInfo_.value_or(PersonalInfo{});
  auto iconRow = ProfileInfoModel::create(texts::kIconRow);
  iconRow->icon = isRegistering() ? UIImageZV::imageWithName(kDefaultIcon) : icon_;
  auto nameRow = ProfileInfoModel::create(texts::kNameRow);
  nameRow->name = record.realname;
  auto codeRow = ProfileInfoModel::create(texts::kCodeRow);
  codeRow->icon = UIImageZV::imageWithName(kCodeIcon);
  auto avatar = ProfileInfoGroupModel::create({iconRow});
  auto names = ProfileInfoGroupModel::create({nameRow, codeRow});

  officeOneID_ = base::intValue(record.subject_id);
  officeOneName_ = record.subject;
  officeTwoName_ = record.subject2;
  auto doctorWork = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(texts::kProfessRow, record.profess_job),
      ProfileInfoModel::create(texts::kJobRow, record.job),
      ProfileInfoModel::create(texts::kHospitalRow, record.hospital),
      ProfileInfoModel::create(texts::kOfficeRow, joined(record.subject, record.subject2)),
      ProfileInfoModel::create(texts::kGraduateRow, record.school),
  });
  auto studentWork = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(texts::kSchoolRow, record.school),
      ProfileInfoModel::create(texts::kMajorRow, record.profession),
      ProfileInfoModel::create(texts::kTrainingRow, record.training_hospital),
  });
  auto personal = ProfileInfoGroupModel::create({
      ProfileInfoModel::create(texts::kSexRow, sexText(record.sex)),
      ProfileInfoModel::create(texts::kBirthdayRow, record.birth_day),
      ProfileInfoModel::create(texts::kRegionRow, joined(record.provinceName, record.cityName)),
      ProfileInfoModel::create(texts::kSynopsisRow, record.synopsis),
  });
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
  if (section < 0 || section >= static_cast<int>(list.size())) return 0;
  return static_cast<int>(list[section]->models.size());
}

std::shared_ptr<ui::TableViewCell> ProfileViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& path) {
  const auto& model = *shownList().at(path.section)->models.at(path.row);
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
  HudHelper::showSuccess(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

bool ProfileViewController::mayOpen(const ProfileInfoModel& model, int section) {
  const int iden = DoctorIdenTool::backIden();
  const bool certified = iden == DoctorIdenTool::kDoctorCertified || iden == DoctorIdenTool::kExpertCertified;
  const bool reviewing =
      iden == DoctorIdenTool::kDoctorUnderReview || iden == DoctorIdenTool::kExpertVerificationSubmitted;
  if (certified || reviewing) {
    static const std::string kFree[] = {texts::kCodeRow, texts::kGraduateRow, texts::kSexRow, texts::kBirthdayRow,
                                        texts::kRegionRow};
    if (std::find(std::begin(kFree), std::end(kFree), model.title) != std::end(kFree)) return true;
    showMessage(certified ? texts::kCertifiedText : texts::kReviewingText);
    return false;
  }
  if (iden == DoctorIdenTool::kDoctorNotCertified || iden == DoctorIdenTool::kExpertNotVerified) return true;
  if (iden >= DoctorIdenTool::kStudentCertified && iden <= DoctorIdenTool::kStudentNotCertified) return true;
  return section < 2;
}

void ProfileViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const Groups* list = nullptr;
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
  if (!list || path.section < 0 || path.section >= static_cast<int>(list->size())) return;
  const auto& models = (*list)[path.section]->models;
  if (path.row < 0 || path.row >= static_cast<int>(models.size())) return;
  const auto model = models[path.row];
  if (!mayOpen(*model, path.section)) return;
  openRow(model);
}

void ProfileViewController::openRow(const std::shared_ptr<ProfileInfoModel>& model) {
  const std::string& title = model->title;
  std::weak_ptr<ProfileViewController> weak = selfAs<ProfileViewController>();
  if (title == texts::kSexRow) return showSexPanel();
  if (title == texts::kBirthdayRow) return showDatePanel();
  auto push = [this](const std::shared_ptr<ui::ViewController>& screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
  };
  // The pickers' texts land in the row, and the table shows them.
  auto takeDetail = [weak, model](const std::string& text) {
    model->detail = text;
    if (auto profile = weak.lock()) profile->reload();
  };
  if (title == texts::kJobRow && rowNum_ == 0) return showMessage(texts::kChooseProfessFirstText);
  if (title == texts::kProfessRow || title == texts::kJobRow) {
    auto picker = AllocDeallocViewController::create<ProfessController>();
    picker->setTitle(title);
    if (title == texts::kProfessRow) {
      picker->setFlag(ProfessController::kGradeOneFlag);
      picker->setResumeBlockName([weak, model](const std::string& name, int id) {
        auto profile = weak.lock();
        if (!profile) return;
        if (!name.empty()) model->detail = name;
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
  if (title == texts::kHospitalRow || title == texts::kTrainingRow) {
    auto picker = AllocDeallocViewController::create<ProvinceViewController>();
    picker->setFlag(title == texts::kHospitalRow ? "hospital" : "training_hospital");
    picker->setResumeBlock2(takeDetail);
    return push(picker);
  }
  if (title == texts::kRegionRow) {
    auto picker = AllocDeallocViewController::create<ProvinceViewController>();
    picker->setResumeBlock([weak, model](const std::string& province, const std::string& city) {
      auto profile = weak.lock();
      if (!profile) return;
      if (!province.empty() && !city.empty()) model->detail = joined(province, city);
      profile->reload();
    });
    return push(picker);
  }
  if (title == texts::kOfficeRow) {
    auto picker = AllocDeallocViewController::create<OfficeViewController>();
    picker->setTitle(title);
    picker->setOfficeOneID(officeOneID_);
    picker->setOfficeOneName(officeOneName_);
    picker->setOfficeTwoName(officeTwoName_);
    picker->setResumeBlock([weak, model](const std::string& oneName, const std::string& twoName, int oneID) {
      auto profile = weak.lock();
      if (!profile) return;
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
  if (title == texts::kGraduateRow || title == texts::kSchoolRow) {
    auto picker = AllocDeallocViewController::create<SchoolCityController>();
    picker->setTitle(title);
    picker->setResumeBlock(takeDetail);
    return push(picker);
  }
  if (title == texts::kMajorRow) {
    auto picker = AllocDeallocViewController::create<MajorViewController>();
    picker->setTitle(title);
    picker->setResumeBlock(takeDetail);
    return push(picker);
  }
  if (title == texts::kSynopsisRow) {
    auto editor = AllocDeallocViewController::create<PersonalProfileController>();
    editor->setTitle(title);
    editor->setProfile(model->detail);
    editor->setResumeBlock(takeDetail);
    push(editor);
  }
}

std::shared_ptr<ProfileInfoModel> ProfileViewController::lastSectionRow(const std::string& title) const {
  const auto& list = shownList();
  if (list.empty()) return nullptr;
  for (const auto& model : list.back()->models)
    if (model->title == title) return model;
  return nullptr;
}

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
  if (coverViewBir_ || coverViewSex_) return;
  coverViewSex_ = makeCover(&ProfileViewController::cancelSexAction);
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
        if (standing) standing->removeFromSuperview();
        if (!profile) return;
        auto& current = isSex ? profile->coverViewSex_ : profile->coverViewBir_;
        if (current == standing) current.reset();
      });
}

void ProfileViewController::chooseSexAction() {
  changeSex(lastSectionRow(texts::kSexRow));
  hidePanel(sexView_, coverViewSex_);
}

void ProfileViewController::cancelSexAction() { hidePanel(sexView_, coverViewSex_); }

int ProfileViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

int ProfileViewController::numberOfRowsInComponent(ui::PickerView&, int) { return static_cast<int>(arrSex_.size()); }

std::optional<std::string> ProfileViewController::titleForRow(ui::PickerView&, int row, int) {
  if (row < 0 || row >= static_cast<int>(arrSex_.size())) return std::nullopt;
  return arrSex_[row];
}

void ProfileViewController::didSelectRow(ui::PickerView&, int row, int) {
  if (row >= 0 && row < static_cast<int>(arrSex_.size())) sex_ = arrSex_[row];
}

void ProfileViewController::changeSex(const std::shared_ptr<ProfileInfoModel>& model) {
  if (!model || model->detail == sex_) return;
  const int value = sex_ == texts::kFemale ? 1 : 0;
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
        profile->removeLoading();
        if (!answer.isAccepted()) {
          HudHelper::showMessage(texts::kSexFailureText);
          base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
          return;
        }
        model->detail = pending;
        if (profile->personalInfo_) profile->personalInfo_->sex = PersonalInfo::personalInfo().sex;
        profile->reload();
      });
}

void ProfileViewController::initDatePicker() {
  dateView_->setCornerRadius(5);
  dateView_->setBorderColor(ui::Color::lightGrayColor());
  dateView_->setBorderWidth(0.5);
  datePicker_->setBackgroundColor(ui::Color::whiteColor());
  datePicker_->setDatePickerMode(ui::DatePicker::Mode::Date);
  const auto formatter = dayFormatter();
  datePicker_->setMinimumDate(formatter.dateFromString(kMinimumDate));
  datePicker_->setMaximumDate(base::Date::now());
  if (birthday_.empty()) birthday_ = formatter.stringFromDate(base::Date::now());
}

void ProfileViewController::showDatePanel() {
  if (coverViewSex_ || coverViewBir_) return;
  initDatePicker();
  coverViewBir_ = makeCover(&ProfileViewController::cancelAction);
  const bool student = DoctorIdenTool::doctorOrStudent() == 2;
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

void ProfileViewController::dataValueChanged() { birthday_ = dayFormatter().stringFromDate(datePicker_->date()); }

void ProfileViewController::sureAction() {
  hidePanel(dateView_, coverViewBir_);
  changeBirthday(lastSectionRow(texts::kBirthdayRow));
}

void ProfileViewController::cancelAction() { hidePanel(dateView_, coverViewBir_); }

void ProfileViewController::changeBirthday(const std::shared_ptr<ProfileInfoModel>& model) {
  if (!model || model->detail == birthday_) return;
  if (birthday_.empty()) return showMessage(texts::kChooseDateText);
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
        if (!answer.isAccepted()) {
          HudHelper::showError(answer.isRefused() ? texts::kBirthdayRefusedText : texts::kBirthdayNetworkText);
          base::dispatch::after(kBirthdayMessageSeconds, [] { HudHelper::hideHUD(); });
          return;
        }
        model->detail = pending;
        if (profile->personalInfo_) profile->personalInfo_->birth_day = pending;
        profile->reload();
      });
}
