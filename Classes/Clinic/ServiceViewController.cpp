/*
 * Shows the former services home: a strip of buttons above a table with two sections, the top row
 * and the service grid. viewDidLoad builds the views and takes the shared list of chosen services,
 * which the grid row then draws and edits. Each appearance asks the server for the doctor's
 * service state; the answer updates the stored account record and decides whether the strip is
 * shown and what its family-doctor button does. Once the screen has appeared, a notification makes
 * the grid take its list afresh.
 */
#include "Clinic/ServiceViewController.h"

#include <algorithm>
#include <cmath>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/DoctorOneDayViewController.h"
#include "Clinic/FamilyDoctorViewController.h"
#include "Clinic/ServiceMidTableViewCell.h"
#include "Clinic/ServiceTableManage.h"
#include "Clinic/ServiceTopTableViewCell.h"
#include "Questions/QuestionsScreens.h"
#include "Tool/ScreenMessage.h"
#include "Tool/TabBarControls.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"

namespace {

namespace formerHomeTexts = ClinicTexts::FormerHome;

constexpr const char* kUserInfoDict = "UserInfoDict";
constexpr int kStudentCodes[] = {12, 13, 14};
constexpr int kDoctorDayButton = 1001;
constexpr int kCircleButton = 1002;

double screenWidth() { return ui::Screen::main().bounds().width(); }

}  // namespace

double ServiceViewController::rowHeight(double width, std::size_t lines) {
  // The height comes from the same itemSize the grid uses for its tiles, so whole lines fit
  // exactly: two lines at 375 points are 2 × 94 = 188.
  return static_cast<double>(lines) * ServiceMidTableViewCell::itemSize(width).height;
}

void ServiceViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // The list itself is not shown here; reading it is what the home always did first.
  ServiceTableManage::sharedContext().arr();
  auto self = selfAs<ServiceViewController>();
  const ui::Rect bounds = view()->bounds();

  topView_ = ui::View::create({0, 0, bounds.width(), kTopHeight});
  topView_->setBackgroundColor(ui::Color::whiteColor());
  const double buttonWidth = bounds.width() / std::size(formerHomeTexts::kTopButtons);
  for (std::size_t i = 0; i < std::size(formerHomeTexts::kTopButtons); ++i) {
    auto button = ui::Button::create(ui::Button::Type::Custom,
                                     {buttonWidth * static_cast<double>(i), 0, buttonWidth, kTopHeight});
    // The tags run on from kFirstTopTag in the order of kTopButtons, and onclickTopButton tells
    // the buttons apart by them, so reordering the titles changes what each button opens.
    button->setTag(formerHomeTexts::kFirstTopTag + static_cast<int>(i));
    button->setTitle(std::string(formerHomeTexts::kTopButtons[i]));
    button->setTitleColor(ui::Color::blackColor());
    button->addTarget(self, &ServiceViewController::onclickTopButton, ui::Control::TouchUpInside);
    topView_->addSubview(button);
  }
  view()->addSubview(topView_);

  // A view lower than the strip would give a negative height, which is cut to 0.
  tableView_ = ui::TableView::create({0, kTopHeight, bounds.width(), std::max(0.0, bounds.height() - kTopHeight)});
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  tableView_->setUserInteractionEnabled(true);
  view()->addSubview(tableView_);
  sectionsArray_ = {formerHomeTexts::kSections[0], formerHomeTexts::kSections[1]};
  // This is the model's own list and not a copy, so a service taken off the grid is also gone from
  // the count that heightForRowAtIndexPath uses.
  serviceArray_ = ServiceSelectManage::sharedContext().allSelectArray();
  navigationItem()->setLeftBarButtonItem(nullptr);
}

void ServiceViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  if (auto tabs = tabBarController()) TabBarControls::removeSystemButtons(*tabs->tabBar());
  getServiceState();
}

void ServiceViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Posted without an object: the grid's handler ignores the notification and fetches the list
  // itself. The reload also ends any delete state left from the last visit.
  base::NotificationCenter::defaultCenter().post(ServiceSelectManage::kReloadCollectionView);
}

void ServiceViewController::getServiceState() {
  // The answer may arrive after the screen is gone; the weak pointer lets it be dropped and keeps
  // the request from holding the screen.
  std::weak_ptr<ServiceViewController> weak = weakSelf<ServiceViewController>();
  ClinicApi::serviceState(ClinicApi::Method::Get, [weak](const ApiAnswer<std::optional<ClinicServiceState>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // An answer that is refused or carries no state leaves the strip and state_ as they were.
    if (ScreenMessage::showNotAcceptedQuietly(answer) || !answer.value()) return;
    self->showState(*answer.value());
  });
}

void ServiceViewController::showState(const ClinicServiceState& state) {
  auto& defaults = base::UserDefaults::standard();
  if (auto stored = defaults.dictionaryForKey(kUserInfoDict); stored && stored->is_object()) {
    // The changes go into a copy, and the stored dictionary is left alone unless the record passes
    // the account check below.
    base::Value record = *stored;
    if (base::stringMember(record, "isjob") != state.isjob) record["isjob"] = state.isjob;
    if (base::stringMember(record, "isdoctor") != state.isdoctor) record["isdoctor"] = state.isdoctor;
    // A dictionary left by another account must not replace the signed-in doctor's record.
    const std::string pid = DoctorInfo::doctorInfo().pid;
    // An empty pid has to be ruled out first: it would otherwise match a record that has no pid
    // either.
    if (!pid.empty() && base::stringMember(record, "pid") == pid) DoctorInfo().saveDoctorInfoWithDict(record);
  }
  const int isdoctor = base::intValue(state.isdoctor);
  // For these codes the strip is only hidden; the table keeps its place below it, and state_ keeps
  // its earlier value, which matters to nobody while the buttons cannot be pressed.
  if (std::find(std::begin(kStudentCodes), std::end(kStudentCodes), isdoctor) != std::end(kStudentCodes)) {
    topView_->setHidden(true);
    return;
  }
  topView_->setHidden(false);
  state_ = state;
}

void ServiceViewController::onclickTopButton(ui::Button& sender) {
  // Any identity but 20 ends here, so for others the whole strip does nothing.
  if (DoctorIdenTool::backIden() != 20) return;
  auto navigation = navigationController();
  if (!navigation) return;
  switch (sender.tag()) {
    case formerHomeTexts::kQuestionAreaTag:
      navigation->pushViewController(QuestionsScreens::questionArea(), true);
      return;
    case formerHomeTexts::kFamilyDoctorTag:
      // state_ comes from the last answer that showed the strip, so the button follows the
      // server's latest word on the family service and not the stored record.
      if (state_.family == 1)
        navigation->pushViewController(AllocDeallocViewController::create<FamilyDoctorViewController>(), true);
      return;
    // The phone doctor and the appointment slots asked for a job code (2) that the one
    // identity let through here (20) excludes: they open nothing.
    default: return;
  }
}

void ServiceViewController::btnClick(ui::Button& sender) {
  auto navigation = navigationController();
  if (!navigation) return;
  if (sender.tag() == kDoctorDayButton)
    navigation->pushViewController(AllocDeallocViewController::create<DoctorOneDayViewController>(), true);
  else if (sender.tag() == kCircleButton)
    navigation->pushViewController(CircleScreens::doctorGroup(), true);
}

int ServiceViewController::numberOfSections(ui::TableView&) { return static_cast<int>(sectionsArray_.size()); }

// One row a section is enough, because the grid puts all its tiles into a single row.
int ServiceViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> ServiceViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& path) {
  if (path.section == 0) {
    auto cell = std::dynamic_pointer_cast<ServiceTopTableViewCell>(
        tableView.dequeueReusableCell(ServiceTopTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<ServiceTopTableViewCell>();
    const ui::Rect content = cell->contentView()->bounds();
    const double w = content.width();
    const double h = content.height();
    auto self = selfAs<ServiceViewController>();
    // These clear buttons are added after the cell's own views, so they lie in front and take the
    // taps, which go to btnClick. The second starts one point further right, past the dividing
    // line: at a width of 375 it runs from 94.75 to 188.5.
    for (const auto& [tag, frame] : {std::pair{kDoctorDayButton, ui::Rect{0, 0, w / 4, 2 * h}},
                                     std::pair{kCircleButton, ui::Rect{w / 4 + 1, 0, w / 4, 2 * h}}}) {
      auto button = ui::Button::create(ui::Button::Type::System, frame);
      button->setTag(tag);
      button->setBackgroundColor(ui::Color::clearColor());
      button->addTarget(self, &ServiceViewController::btnClick, ui::Control::TouchUpInside);
      cell->contentView()->addSubview(button);
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ServiceMidTableViewCell>(
      tableView.dequeueReusableCell(ServiceMidTableViewCell::kReuseIdentifier));
  // create() and not make_shared, because only create() connects the grid to its data source and
  // notifications.
  if (!cell) cell = ServiceMidTableViewCell::create();
  cell->setAssets(serviceArray_);
  return cell;
}

std::optional<double> ServiceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  // The screen's width and not the table's, since the grid sizes its tiles by the screen as well.
  const double width = screenWidth();
  if (path.section == 0) return rowHeight(width, 1);
  const std::size_t services = serviceArray_ ? serviceArray_->size() : 0;
  // Division rounded up, so a part-filled line gets its full height: 4 services need (4 + 3) / 4 =
  // 1 line, 6 need 9 / 4 = 2, and none need 0, which leaves the row without height.
  const std::size_t lines = (services + ServiceMidTableViewCell::kColumns - 1) / ServiceMidTableViewCell::kColumns;
  return rowHeight(width, lines);
}

std::optional<double> ServiceViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> ServiceViewController::viewForHeaderInSection(ui::TableView& tableView, int section) {
  auto header = ui::View::create({0, 0, tableView.bounds().width(), kHeaderHeight});
  // The colour parts are fractions of 1, and dividing by 255.0 keeps the division from being a
  // whole-number one, which would give 0.
  header->setBackgroundColor(ui::Color::rgba(243 / 255.0, 243 / 255.0, 243 / 255.0, 1));
  auto label = ui::Label::create({10, 6, 100, 22});
  label->setTextColor(ui::Color::rgba(13 / 255.0, 195 / 255.0, 206 / 255.0, 1));
  // A section without a title keeps its header, with an empty label.
  if (section >= 0 && section < static_cast<int>(sectionsArray_.size()))
    label->setText(sectionsArray_[static_cast<std::size_t>(section)]);
  header->addSubview(label);
  return header;
}

void ServiceViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  // Taps that matter are handled by the buttons and tiles inside the rows; selecting a row itself
  // only has its highlight faded out again.
  tableView.deselectRowAtIndexPath(path, true);
}
