#include "Mine/HospitalController.h"

#include <string>

#include "Account/PersonalInfo.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"
#include "Mine/ProvinceViewController.h"
#include "Tool/ChooseCell.h"
#include "Tool/HudHelper.h"
#include "base/Dispatch.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

namespace hospitalTexts = MineTexts::Hospital;

constexpr double kRowHeight = 44;

constexpr double kNoneDataWidth = 100;
constexpr double kNoneDataHeight = 44;

}  // namespace

void HospitalController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  currentRow_ = -1;
  addSaveButton();

  auto self = selfAs<HospitalController>();
  // The list starts below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  tbHospital_ = ui::TableView::create(view()->bounds());
  tbHospital_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tbHospital_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self));
  tbHospital_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbHospital_);

  addLoading();
  loadHospitals();
}

void HospitalController::loadHospitals() {
  std::weak_ptr<HospitalController> weak = weakSelf<HospitalController>();
  MineApi::hospitals(provinceID_, cityID_, [weak](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    if (answer.isAccepted()) return self->showHospitals(answer.value());
    if (answer.isRefused()) return self->showLoadRefused();
    HudHelper::showError(hospitalTexts::kLoadFailedText);
    hideMessageAfter(kNetworkFailureSeconds);
  });
}

void HospitalController::showHospitals(const base::Value& names) {
  auto hospitals = PickerItems::itemsWithNames<MajorModel>(names);
  arrHospital_.insert(arrHospital_.end(), hospitals.begin(), hospitals.end());
  if (!arrHospital_.empty()) {
    tbHospital_->setHidden(false);
    if (lbNoneData_) lbNoneData_->setHidden(true);
  } else {
    tbHospital_->setHidden(true);
    const ui::Rect screen = ui::Screen::main().bounds();
    lbNoneData_ = ui::Label::create({0, 0, kNoneDataWidth, kNoneDataHeight});
    lbNoneData_->setText(hospitalTexts::kNoHospitalText);
    lbNoneData_->setTextAlignment(ui::TextAlignment::Center);
    lbNoneData_->setCenter({screen.width() / 2, screen.height() * 0.4});
    view()->addSubview(lbNoneData_);
  }
  currentArr_ = arrHospital_;
  tbHospital_->reloadData();
}

void HospitalController::showLoadRefused() {
  HudHelper::showMessage(hospitalTexts::kLoadRefusedText);
  std::weak_ptr<HospitalController> weak = weakSelf<HospitalController>();
  base::dispatch::after(kPromptSeconds, [weak] {
    if (auto self = weak.lock(); self && self->arrHospital_.empty())
      self->addSubviewWithNoData(self->tbHospital_, kNetworkErrorTag);
    HudHelper::hideHUD();
  });
}

void HospitalController::viewDidLayoutSubviews() {
  PickerViewController::viewDidLayoutSubviews();
  if (tbHospital_) tbHospital_->setFrame(view()->bounds());
}

int HospitalController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(currentArr_.size()); }

std::shared_ptr<ui::TableViewCell> HospitalController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ChooseCell>(table.dequeueReusableCell(ChooseCell::kReuseIdentifier));
  if (!cell) cell = ChooseCell::create();
  cellLineTool_.addCellLines(*cell, PickerItems::lineTypes(path.row, static_cast<int>(currentArr_.size())));
  cell->setMajorModel(currentArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void HospitalController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row == currentRow_) return;
  currentRow_ = path.row;
  PickerItems::choose(currentArr_, static_cast<std::size_t>(path.row));
  hospitalName_ = currentArr_.at(static_cast<std::size_t>(path.row)).name;
  table.reloadData();
}

void HospitalController::save() {
  if (hospitalName_.empty()) {
    refuse(hospitalTexts::kNoChoiceText);
    return;
  }
  if (flag_ == ProvinceViewController::kCertifyHospitalFlag) {
    finish();
    endSaving();
    return;
  }
  const std::string key = profileKey();
  if (key.empty()) {
    endSaving();
    return;
  }
  const std::string name = hospitalName_;
  std::weak_ptr<HospitalController> weak = weakSelf<HospitalController>();
  saveProfile(
      {{key, name}},
      [key, name](PersonalInfo& record) {
        if (key == ProvinceViewController::kHospitalFlag)
          record.hospital = name;
        else
          record.training_hospital = name;
      },
      [weak] {
        if (auto self = weak.lock()) self->finish();
      });
}

void HospitalController::finish() {
  if (!resumeBlock_) return;
  auto navigation = navigationController();
  const bool stepwise = ui::Device::current().systemVersionNumber() >= 8;
  // Older systems go straight back to the screen beneath the region picker.
  std::shared_ptr<ui::ViewController> opener;
  if (!stepwise && navigation && navigation->viewControllers().size() >= 3)
    opener = navigation->viewControllers()[navigation->viewControllers().size() - 3];
  resumeBlock_(hospitalName_);
  if (!navigation) return;
  if (stepwise)
    // The region picker has taken this screen away while handling the name; it goes now.
    navigation->popViewControllerAnimated(true);
  else if (opener)
    navigation->popToViewController(opener, true);
}

std::string HospitalController::profileKey() const {
  if (flag_ == ProvinceViewController::kHospitalFlag) return "hospital";
  if (flag_ == ProvinceViewController::kTrainingHospitalFlag) return "training_hospital";
  return {};
}

std::optional<double> HospitalController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}
