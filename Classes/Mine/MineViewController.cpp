#include "Mine/MineViewController.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Clinic/ClinicScreens.h"
#include "Mine/IconCell.h"
#include "Mine/MineTexts.h"
#include "Mine/MySourceController.h"
#include "Mine/ProfileViewController.h"
#include "Tool/HudHelper.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RemoteImage.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace texts = MineTexts::Mine;

constexpr const char* kCertifyIcon = "my_certify";
constexpr const char* kDefaultAvatar = "icon_default";
constexpr const char* kStoredAvatarLabel = "the doctor's stored avatar";
constexpr double kMessageSeconds = 0.5;
constexpr double kRowHeight = 44;

constexpr double kHeaderHeight = 100;
constexpr double kAvatarSide = 70;
constexpr const char* kPointsTitle = "我的积分";
constexpr const char* kPointsIcon = "my_score";
constexpr const char* kClinicIcon = "my_clinic";

constexpr int kVisitorCode = DoctorIdenTool::kVisitor;
// Kinds of DoctorIdenTool::doctorOrStudent.
constexpr int kKindVisitor = 0;
constexpr int kKindStudent = 2;

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, double size) {
  auto label = ui::Label::create(frame);
  label->setFont(ui::Font::systemFont(size));
  return label;
}

void setOrUnfilled(const std::shared_ptr<ui::Label>& label, const std::string& text) {
  label->setText(text.empty() ? texts::kUnfilledText : text);
}

}  // namespace

std::optional<std::string> MineViewController::certifyStatus(int identifyState) {
  switch (identifyState) {
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kStudentUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted: return "认证中";
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kStudentCertified: return "已认证";
    case DoctorIdenTool::kStudentRefused: return "认证失败";
    case DoctorIdenTool::kExpertCertified: return std::nullopt;
    default: return "未认证";
  }
}

void MineViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  services::Analytics::shared()->event("mine");
  identifyState_ = DoctorIdenTool::backIden();
  identified_ = DoctorIdenTool::doctorOrStudent();
  isAnimation_ = false;
  navigationItem()->setLeftBarButtonItem(nullptr);
  buildLayout();
  if (identified_ != kKindVisitor) loadInfo();
}

void MineViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
  const double width = root->bounds().size.width;
  auto self = selfAs<MineViewController>();

  infoView_ = ui::View::create({0, 0, width, kHeaderHeight});
  infoView_->setBackgroundColor(ui::Color::whiteColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &MineViewController::fillInfoAction);
  infoView_->addGestureRecognizer(tap);
  root->addSubview(infoView_);

  userIcon_ = ui::ImageView::create({15, 15, kAvatarSide, kAvatarSide});
  userIcon_->setCornerRadius(5);
  userIcon_->setBorderWidth(0.5);
  userIcon_->setBorderColor(ui::Color::whiteColor());
  userIcon_->setClipsToBounds(true);
  userIcon_->setImage(ui::Image::named(kDefaultAvatar));
  infoView_->addSubview(userIcon_);

  const double textX = 15 + kAvatarSide + 12;
  nameLabel_ = makeLabel({textX, 18, 120, 20}, 14);
  positionLabel_ = makeLabel({textX + 130, 18, width - textX - 145, 20}, 13);
  doctorIDLabel_ = makeLabel({textX, 42, 100, 18}, 13);
  hospitalLabel_ = makeLabel({textX + 110, 42, width - textX - 125, 18}, 13);
  whoLabel_ = makeLabel({textX, 20, width - textX - 15, 20}, 14);
  for (auto& label : {nameLabel_, positionLabel_, doctorIDLabel_, hospitalLabel_, whoLabel_}) {
    label->setText("");
    infoView_->addSubview(label);
  }

  loginRegisterBtn_ = ui::Button::create(ui::Button::Type::Custom, {textX, 50, 100, 30});
  loginRegisterBtn_->setTitle(texts::kLoginTitle, ui::Control::Normal);
  loginRegisterBtn_->setTitleColor(ui::Color::rgb255(13, 195, 206), ui::Control::Normal);
  loginRegisterBtn_->addTarget(self, &MineViewController::loginOrRegisterAction, ui::Control::TouchUpInside);
  infoView_->addSubview(loginRegisterBtn_);

  tbMine_ = ui::TableView::create({0, kHeaderHeight, width, root->bounds().size.height - kHeaderHeight},
                                  ui::TableView::Style::Grouped);
  tbMine_->setDataSource(self);
  tbMine_->setDelegate(self);
  root->addSubview(tbMine_);
}

void MineViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  refresh();
}

void MineViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  const auto bounds = view()->bounds();
  tbMine_->setFrame({0, kHeaderHeight, bounds.size.width, std::max(0.0, bounds.size.height - kHeaderHeight)});
}

void MineViewController::refresh() {
  identifyState_ = DoctorIdenTool::backIden();
  identified_ = DoctorIdenTool::doctorOrStudent();
  doctorInfo_ = DoctorInfo::doctorInfo();
  personalInfo_ = PersonalInfo::personalInfo();
  loadData();
  setUserInfo();
  hiddenOrNot();
  tbMine_->reloadData();
}

void MineViewController::loadInfo() {
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  // A refusal or a failure shows nothing: the header is drawn from the stored records.
  AccountScreens::loadPersonalInfo([weak](const ApiAnswer<PersonalInfo>& answer) {
    if (answer.isAccepted()) answer.value().savePersonalInfo(answer.value());
    if (auto self = weak.lock(); self && self->isViewLoaded()) self->refresh();
  });
}

void MineViewController::loadData() {
  doctorGroups_.clear();
  MineGroupModel first{{{kCertifyIcon, texts::kCertifyTitle}}};
  // Every identity but the students has a clinic.
  if (identified_ != kKindStudent) first.items.push_back({kClinicIcon, texts::kClinicTitle});
  doctorGroups_.push_back(std::move(first));
  doctorGroups_.push_back({{{kPointsIcon, kPointsTitle}}});
}

void MineViewController::setUserInfo() {
  if (identifyState_ != kVisitorCode) {
    const base::Bytes stored = doctorInfo_.pid.empty() ? base::Bytes() : PhotoZBar::photoZbar().iconData;
    if (!stored.empty()) {
      // What the header shows meanwhile stays: the default avatar, or the one shown before.
      userIcon_->setImageData(kStoredAvatarLabel, std::string(stored.begin(), stored.end()));
    } else if (!doctorInfo_.photo.empty()) {
      std::weak_ptr<ui::ImageView> icon = userIcon_;
      ui::RemoteImage::load(doctorInfo_.photo, {kAvatarSide, kAvatarSide}, [icon](std::shared_ptr<const ui::Image> image) {
        if (auto view = icon.lock(); view && image) view->setImage(image);
      });
    }
    if (identified_ == kKindStudent) {
      nameLabel_->setText(personalInfo_.realname);
      positionLabel_->setText(personalInfo_.profession);
      hospitalLabel_->setText(personalInfo_.school);
      doctorIDLabel_->setText(personalInfo_.profession);
    } else {
      hospitalLabel_->setText(personalInfo_.hospital);
      nameLabel_->setText(personalInfo_.realname);
      positionLabel_->setText(personalInfo_.job);
      doctorIDLabel_->setText(doctorInfo_.subjectName);
    }
  }
  for (auto& label : {hospitalLabel_, nameLabel_, doctorIDLabel_, positionLabel_})
    setOrUnfilled(label, label->text());
}

void MineViewController::hiddenOrNot() {
  const bool visitor = identifyState_ == kVisitorCode;
  const bool named = !visitor && !personalInfo_.realname.empty();
  const bool student = identified_ == kKindStudent;
  nameLabel_->setHidden(!named);
  doctorIDLabel_->setHidden(!named);
  hospitalLabel_->setHidden(!named);
  positionLabel_->setHidden(!named || student);
  loginRegisterBtn_->setHidden(!visitor);
  whoLabel_->setHidden(named);
  whoLabel_->setText(visitor ? texts::kVisitorPrompt : texts::kNoNamePrompt);
}

void MineViewController::showBriefly(const std::string& text) {
  HudHelper::showSuccess(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

void MineViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MineViewController::fillInfoAction() {
  if (identifyState_ == kVisitorCode) return showBriefly(texts::kLoginFirstText);
  services::Analytics::shared()->event("personalziliao");
  auto profile = AllocDeallocViewController::create<ProfileViewController>();
  profile->setIcon(userIcon_->image());
  profile->setPersonalInfo(personalInfo_);
  push(profile);
}

void MineViewController::loginOrRegisterAction() {
  push(AccountScreens::login());
}

void MineViewController::certifyViewController(CertifyViewController&, bool success) {
  isAnimation_ = success;
  tbMine_->reloadData();
}

int MineViewController::numberOfSections(ui::TableView&) { return static_cast<int>(doctorGroups_.size()); }

int MineViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(doctorGroups_.at(static_cast<std::size_t>(section)).items.size());
}

std::shared_ptr<ui::TableViewCell> MineViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = IconCell::noneCellWithTableView(table);
  const MineModel& model =
      doctorGroups_.at(static_cast<std::size_t>(path.section)).items.at(static_cast<std::size_t>(path.row));
  cell->setMineModel(model);
  const bool certification = model.title == texts::kCertifyTitle;
  cell->accessTitle()->setHidden(!certification);
  if (const auto status = certification ? certifyStatus(identifyState_) : std::nullopt) cell->accessTitle()->setText(*status);
  return cell;
}

std::optional<double> MineViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void MineViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (identifyState_ == kVisitorCode) return showBriefly(texts::kLoginFirstText);
  const MineModel& model =
      doctorGroups_.at(static_cast<std::size_t>(path.section)).items.at(static_cast<std::size_t>(path.row));
  if (model.title == texts::kCertifyTitle) return openCertification();
  if (model.title == texts::kClinicTitle) return openClinic(model.title);
  services::Analytics::shared()->event("myscore");
  auto points = AllocDeallocViewController::create<MySourceController>();
  points->setTitle(model.title);
  push(points);
}

void MineViewController::openClinic(const std::string& title) {
  // Doctors still to be certified open it without the event.
  if (identifyState_ != DoctorIdenTool::kDoctorUnderReview && identifyState_ != DoctorIdenTool::kDoctorNotCertified)
    services::Analytics::shared()->event("MyClinic");
  auto clinic = ClinicScreens::myClinic();
  clinic->setTitle(title);
  push(clinic);
}

void MineViewController::withStudentIcon(std::function<void(std::shared_ptr<const ui::Image>)> then) {
  ui::RemoteImage::load(doctorInfo_.photo, [then = std::move(then)](std::shared_ptr<const ui::Image> image) {
    then(image ? image : ui::Image::named(kDefaultAvatar));
  });
}

void MineViewController::openCertification() {
  std::weak_ptr<MineViewController> weak = weakSelf<MineViewController>();
  auto resume = [weak](bool flag) {
    if (auto self = weak.lock()) self->isAnimation_ = flag;
  };
  switch (identifyState_) {
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified:
      return showBriefly(texts::kCertifiedText);
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kStudentUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted:
      return push(AccountScreens::certifying());
    case DoctorIdenTool::kDoctorNotCertified: {
      auto certify = AccountScreens::certify(selfAs<MineViewController>());
      certify->setTitle(texts::kCertifyTitle);
      return push(certify);
    }
    case DoctorIdenTool::kExpertNotVerified:
      return push(AccountScreens::expertCertify());
    case DoctorIdenTool::kStudentCertified: {
      return push(AccountScreens::studentCertifyDoctor(resume));
    }
    case DoctorIdenTool::kStudentRefused:
      return withStudentIcon([weak, resume](std::shared_ptr<const ui::Image> icon) {
        auto self = weak.lock();
        if (!self) return;
        auto failed = AccountScreens::certifyFail(icon, resume);
        failed->setTitle(texts::kCertifyTitle);
        self->push(failed);
      });
    case DoctorIdenTool::kStudentNotCertified:
      services::Analytics::shared()->event("stuCertify");
      return withStudentIcon([weak, resume](std::shared_ptr<const ui::Image> icon) {
        auto self = weak.lock();
        if (!self) return;
        auto form = AccountScreens::studentCertify(icon, resume);
        form->setTitle(texts::kStudentCertifyTitle);
        self->push(form);
      });
    default: return;
  }
}
