/*
 * Lets the user pick a province and then one of its cities from two tables side by side, and hands
 * the pair to resumeBlock_. Both lists come from bundled resources, with the cities looked up by
 * province id. The table's tag tells the callbacks which list is meant, and choosing a province
 * resets the city choice before both tables reload.
 */
#include "Jobs/AreaViewController.h"

#include <utility>

#include "Jobs/JobPickerLists.h"
#include "Jobs/JobsTexts.h"
#include "Tool/ChooseCell.h"
#include "Tool/DataTwiceCell.h"
#include "Tool/PickerItems.h"
#include "Tool/ScreenButtons.h"
#include "Tool/TwoColumnTables.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {
namespace highSearchTexts = JobsTexts::HighSearch;
}  // namespace

void AreaViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<AreaViewController>();
  arrProvince_ = JobPickerLists::items<ProvinceModel>(PickerItems::resourceArray(highSearchTexts::kProvinceList));
  dictCity_ = PickerItems::resourceDictionary(highSearchTexts::kCityList);
  // Needs dictCity_ loaded first. cityRow_ is still 0 unless changed, so the right column opens
  // with the list under key "0" although no province is chosen.
  arrCity_ = citiesOfRow();
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(highSearchTexts::kSaveImage, self, &AreaViewController::saveAction));
  tbProvince_ = ui::TableView::create();
  tbCity_ = ui::TableView::create();
  // Called directly to give both tables their frames before they are installed; both must exist by
  // then, since the layout dereferences each.
  viewDidLayoutSubviews();
  TwoColumnTables::install(*view(), tbProvince_, kProvinceTag, tbCity_, kCityTag, self);
  reloadTable(tbProvince_);
  reloadTable(tbCity_);
}

void AreaViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbProvince_) TwoColumnTables::layout(view()->bounds(), *tbProvince_, *tbCity_);
}

// The key is the province's id as text, not its row: with cityRow_ at 5 the list is read from the
// entry "5", member "list". The models are built anew on each call, so no earlier choice of city
// survives in them.
std::vector<CityModel> AreaViewController::citiesOfRow() const {
  return JobPickerLists::items<CityModel>(base::member(base::member(dictCity_, std::to_string(cityRow_)), "list"));
}

// The block receives the choice before the screen is popped. Without a block the button has no
// effect and the screen stays open.
void AreaViewController::saveAction() {
  if (!resumeBlock_) return;
  resumeBlock_(provinceName_, std::to_string(provinceID_), cityName_, std::to_string(cityID_));
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int AreaViewController::numberOfRowsInSection(ui::TableView& table, int) {
  return static_cast<int>(table.tag() == kProvinceTag ? arrProvince_.size() : arrCity_.size());
}

std::shared_ptr<ui::TableViewCell> AreaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (table.tag() == kProvinceTag) {
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(arrProvince_.size()), true);
    cell->setProvinceModel(arrProvince_.at(row));
    return cell;
  }
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(arrCity_.size()));
  cell->setCityModel(arrCity_.at(row));
  return cell;
}

std::optional<double> AreaViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void AreaViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (table.tag() == kProvinceTag) {
    // Touching the province already chosen stops here, so it does not wipe the chosen city.
    if (path.row == currentRowOne_ || row >= arrProvince_.size()) {
      table.deselectRowAtIndexPath(path, false);
      return;
    }
    currentRowOne_ = path.row;
    PickerItems::choose(arrProvince_, row);
    provinceName_ = arrProvince_[row].name;
    provinceID_ = arrProvince_[row].id;
    // For a province with id 5 in row 2, currentRowOne_ becomes 2 but cityRow_ becomes 5. The city
    // list must be fetched after this assignment.
    cityRow_ = provinceID_;
    arrCity_ = citiesOfRow();
    cityID_ = 0;
    cityName_.reset();
    // The remembered row belonged to the old province's list. Without this reset, touching the
    // same row number under the new province would be taken for a repeat and ignored.
    currentRowTwo_ = -1;
    reloadTable(tbProvince_);
    reloadTable(tbCity_);
    return;
  }
  table.deselectRowAtIndexPath(path, true);
  if (path.row == currentRowTwo_ || row >= arrCity_.size()) return;
  currentRowTwo_ = path.row;
  PickerItems::choose(arrCity_, row);
  cityID_ = arrCity_[row].id;
  cityName_ = arrCity_[row].name;
  reloadTable(tbCity_);
}

// Tells the two tables apart by pointer and passes on whether the matching list is empty, so the
// list must be updated before this call.
void AreaViewController::reloadTable(const std::shared_ptr<ui::TableView>& table) {
  TwoColumnTables::reload(*this, table, table == tbProvince_ ? arrProvince_.empty() : arrCity_.empty());
}
