/*
 * Runs a two-column picker in which both tables share this controller as data source and delegate
 * and are told apart by tag. Choosing on the left replaces the city list on the right and drops
 * the city chosen so far. A city tap then either records the city for a later save or, in a
 * hospital mode, pushes the hospital picker, whose callback stores the hospital name and starts
 * the save from here. Provinces are identified by their 1-based position, which is also the key
 * into the city dictionary, so the order of the two resource lists must agree.
 */
#include "Mine/ProvinceViewController.h"

#include <string>

#include "Account/PersonalInfo.h"
#include "Tool/DataTwiceCell.h"
#include "Mine/HospitalController.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"
#include "Tool/TwoColumnTables.h"
#include "Tool/ChooseCell.h"
#include "ui/Device.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace provinceTexts = MineTexts::Province;

constexpr const char* kProvinceList = "province.plist";
constexpr const char* kCityList = "city.plist";
constexpr int kProvinceTableTag = 1001;
constexpr int kCityTableTag = 2001;
constexpr double kRowHeight = 44;

}  // namespace

void ProvinceViewController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  setTitle(provinceTexts::kTitle);
  cityRow_ = 1;
  provinceID_ = 1;
  // -1 means no row has been tapped. The first province's cities are listed already, yet a tap on
  // row 0 still counts as a new choice.
  currentRowOne_ = -1;
  currentRowTwo_ = -1;
  arrProvince_ = PickerItems::itemsWithNames<ProvinceModel>(
      base::member(PickerItems::resourceDictionary(kProvinceList), "province"));
  dictCity_ = PickerItems::resourceDictionary(kCityList);
  provinceName_ = arrProvince_.empty() ? std::string() : arrProvince_.front().name;
  arrCity_ = citiesOfRow();
  if (flag_.empty()) addSaveButton();

  auto self = selfAs<ProvinceViewController>();
  // The lists start below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  tbProvince_ = ui::TableView::create();
  tbCity_ = ui::TableView::create();
  // Called by hand to lay out the new tables at once; both must exist by now, because the layout
  // dereferences both.
  viewDidLayoutSubviews();
  TwoColumnTables::install(*view(), tbProvince_, kProvinceTableTag, tbCity_, kCityTableTag, self);
  reloadTable(tbProvince_);
  reloadTable(tbCity_);
}

void ProvinceViewController::viewDidLayoutSubviews() {
  PickerViewController::viewDidLayoutSubviews();
  // A layout pass can come before the tables are created, and there is nothing to place then.
  if (!tbProvince_) return;
  TwoColumnTables::layout(view()->bounds(), *tbProvince_, *tbCity_);
}

int ProvinceViewController::numberOfRowsInSection(ui::TableView& table, int) {
  if (table.tag() == kProvinceTableTag) return static_cast<int>(arrProvince_.size());
  if (table.tag() == kCityTableTag) return static_cast<int>(arrCity_.size());
  return 0;
}

std::shared_ptr<ui::TableViewCell> ProvinceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
  if (table.tag() == kProvinceTableTag) {
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(arrProvince_.size()), true);
    cell->setProvinceModel(arrProvince_.at(static_cast<std::size_t>(path.row)));
    return cell;
  }
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(arrCity_.size()));
  // The row count comes from this same list, so any change to arrCity_ needs a reload of the
  // table, or at() may throw on a stale row.
  cell->setCityModel(arrCity_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void ProvinceViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (table.tag() == kProvinceTableTag) {
    // Tapping the current province again must not run the code below, which would clear the city
    // already chosen.
    if (path.row == currentRowOne_) {
      table.deselectRowAtIndexPath(path, false);
      return;
    }
    currentRowOne_ = path.row;
    PickerItems::choose(arrProvince_, row);
    // The ID is the position, not a field of the model: row 2 gives provinceID_ 3 and cityRow_ 3,
    // and citiesOfRow() then reads key "3".
    provinceID_ = path.row + 1;
    cityRow_ = path.row + 1;
    provinceName_ = arrProvince_.at(row).name;
    // With the name emptied, save() refuses until a city of the new province is picked, so a
    // province is never stored with another one's city.
    cityID_ = 0;
    cityName_.clear();
    arrCity_ = citiesOfRow();
    currentRowTwo_ = -1;
    reloadTable(tbProvince_);
    reloadTable(tbCity_);
    return;
  }
  table.deselectRowAtIndexPath(path, true);
  // Leaves before currentRowTwo_ is set, so the same city can be opened again after coming back
  // from the hospital picker.
  if (isHospitalMode()) {
    openHospital(arrCity_.at(row));
    return;
  }
  if (path.row == currentRowTwo_) return;
  currentRowTwo_ = path.row;
  PickerItems::choose(arrCity_, row);
  cityID_ = arrCity_.at(row).id;
  cityName_ = arrCity_.at(row).name;
  reloadTable(tbCity_);
}

void ProvinceViewController::save() {
  // Nothing is written to the profile in these modes; the name only goes to resumeBlock2_, and
  // endSaving() runs even when no block is set.
  if (isHospitalMode()) {
    if (resumeBlock2_) {
      resumeBlock2_(hospitalName_);
      // The hospital picker on top goes first; it takes this screen away after us.
      if (ui::Device::current().systemVersionNumber() >= 8)
        if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    }
    endSaving();
    return;
  }
  // On a fresh screen the province name is already filled from the first entry, so it is usually
  // the missing city that stops the save here.
  if (provinceName_.empty() || cityName_.empty()) {
    refuse(provinceTexts::kNoRegionText);
    return;
  }
  // Copies keep the record and the reported result at the names chosen when the save began,
  // whatever is tapped before the callbacks run.
  const std::string provinceName = provinceName_;
  const std::string cityName = cityName_;
  std::weak_ptr<ProvinceViewController> weak = weakSelf<ProvinceViewController>();
  saveProfile(
      {{"province", provinceID_}, {"city", cityID_}},
      [provinceName, cityName](PersonalInfo& record) {
        record.provinceName = provinceName;
        record.cityName = cityName;
      },
      [weak, provinceName, cityName] {
        auto self = weak.lock();
        // The screen closes itself only after the block has been told; if it is already gone,
        // nothing is reported.
        if (!self || !self->resumeBlock_) return;
        self->resumeBlock_(provinceName, cityName);
        self->popSelf();
      });
}

bool ProvinceViewController::isHospitalMode() const {
  return flag_ == kHospitalFlag || flag_ == kTrainingHospitalFlag || flag_ == kCertifyHospitalFlag;
}

std::vector<CityModel> ProvinceViewController::citiesOfRow() const {
  return PickerItems::itemsWithDicts<CityModel>(base::member(dictCity_, std::to_string(cityRow_)));
}

void ProvinceViewController::openHospital(const CityModel& city) {
  cityID_ = city.id;
  auto hospital = AllocDeallocViewController::create<HospitalController>();
  hospital->setHospitalFlag(hospitalFlag_);
  hospital->setTitle(MineTexts::Hospital::kTitle);
  hospital->setProvinceID(provinceID_);
  hospital->setCityID(cityID_);
  hospital->setFlag(flag_);
  // The hospital picker holds this callback, so a weak reference keeps it from prolonging this
  // screen's life.
  std::weak_ptr<ProvinceViewController> weak = weakSelf<ProvinceViewController>();
  hospital->setResumeBlock([weak](const std::string& hospitalName) {
    auto self = weak.lock();
    if (!self) return;
    // Set before saveAction(), because save() passes hospitalName_ on.
    self->hospitalName_ = hospitalName;
    self->saveAction();
  });
  if (auto navigation = navigationController()) navigation->pushViewController(hospital, true);
}

void ProvinceViewController::reloadTable(const std::shared_ptr<ui::TableView>& table) {
  // The helper is also told whether the list behind the table is empty; any table other than
  // tbProvince_ is taken as the city table.
  TwoColumnTables::reload(*this, table, table == tbProvince_ ? arrProvince_.empty() : arrCity_.empty());
}

std::optional<double> ProvinceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}
