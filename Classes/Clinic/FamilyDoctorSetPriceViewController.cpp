/*
 * Drives a table of two foldable price lists. dataSource_ holds just the rows now visible, two
 * headers plus the option rows of an open package, while the fees stay in the shared lists and are
 * looked up by index. A tap on a header goes through fold; a tap on an option sets weekStr_ or
 * monthStr_ and marks the lists again, and RightDown hands both fees back. Lists, fees and mode
 * must be set before the view loads, because viewDidLoad marks the lists and decides on the save
 * button once.
 */
#include "Clinic/FamilyDoctorSetPriceViewController.h"

#include <algorithm>
#include <iterator>

#include "Clinic/ClinicTexts.h"
#include "Clinic/SetPriceHeadTableViewCell.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

namespace familyPricesTexts = ClinicTexts::FamilyPrices;

}  // namespace

void FamilyDoctorSetPriceViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(familyPricesTexts::kTitle);
  auto self = selfAs<FamilyDoctorSetPriceViewController>();
  // Both flags must agree with dataSource_: a flag is true exactly while its package's option rows
  // are in it. Here only the headers are put in, so both start false.
  weekState_ = false;
  monthState_ = false;
  dataSource_ = {{Package::Week, std::nullopt}, {Package::Month, std::nullopt}};
  if (whereIndex_ != kDisplayMode) {
    // Replaces whatever marks the shared lists arrived with by the fees held here.
    FamilyDoctorPrices::mark(*weekPriceArray_, weekStr_.value_or(""));
    FamilyDoctorPrices::mark(*monthPriceArray_, monthStr_.value_or(""));
    auto save = ScreenButtons::barPictureButton(ClinicTexts::Times::kSaveImage);
    save->addTarget(self, &FamilyDoctorSetPriceViewController::RightDown, ui::Control::TouchDown);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));
  }
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void FamilyDoctorSetPriceViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

// Gives a reference into the shared list, not a copy, so the caller sees the current fees and
// marks. The list pointers must not be null.
FamilyDoctorPriceOptions& FamilyDoctorSetPriceViewController::list(Package package) const {
  return package == Package::Week ? *weekPriceArray_ : *monthPriceArray_;
}

int FamilyDoctorSetPriceViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::TableViewCell> FamilyDoctorSetPriceViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
  const Row& row = dataSource_.at(static_cast<std::size_t>(path.row));
  if (!row.option) {
    auto cell = std::dynamic_pointer_cast<SetPriceHeadTableViewCell>(
        table.dequeueReusableCell(SetPriceHeadTableViewCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<SetPriceHeadTableViewCell>();
    const bool week = row.package == Package::Week;
    cell->headLabel()->setText(week ? familyPricesTexts::kWeek : familyPricesTexts::kMonth);
    const bool open = week ? weekState_ : monthState_;
    cell->stateImageView()->setImage(
        ui::Image::named(open ? familyPricesTexts::kArrowUp : familyPricesTexts::kArrowDown));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<SureReservationTableViewCell>(
      table.dequeueReusableCell(SureReservationTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<SureReservationTableViewCell>();
  const auto& options = list(row.package);
  const std::size_t index = *row.option;
  // The opener may have rebuilt its list behind the page: a row past its end shows nothing.
  const bool exists = index < options.size();
  cell->contentLabel()->setText(exists ? options[index].fee : std::string());
  // The test for existence comes first, so an index past the end is never used to read the list.
  cell->selectedImageView()->setHidden(!exists || !options[index].selected);
  return cell;
}

std::optional<double> FamilyDoctorSetPriceViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                  const ui::IndexPath&) {
  return kRowHeight;
}

// Opens or closes one package. With both closed the rows are week, month; opening a week list of
// three fees gives week, 0, 1, 2, month, and a second call removes the three again. Both headers
// stay in dataSource_ throughout, so the search finds one and stepping past it is valid.
void FamilyDoctorSetPriceViewController::fold(Package package) {
  bool& open = package == Package::Week ? weekState_ : monthState_;
  const auto header = std::find_if(dataSource_.begin(), dataSource_.end(),
                                   [package](const Row& row) { return row.package == package && !row.option; });
  auto first = std::next(header);
  // Option rows directly follow their header, so the run ends at the other package's header or at
  // the end of the rows.
  auto last = first;
  while (last != dataSource_.end() && last->package == package) ++last;
  // Erasing invalidates the old iterators, so the returned one is kept as the place to insert.
  // When the package was closed the range is empty and nothing is removed.
  first = dataSource_.erase(first, last);
  if (!open) {
    std::vector<Row> rows;
    // Rows are made from the list's size at this moment, so closing and opening again picks up a
    // list that has changed.
    for (std::size_t i = 0; i < list(package).size(); ++i) rows.push_back({package, i});
    dataSource_.insert(first, rows.begin(), rows.end());
  }
  open = !open;
}

void FamilyDoctorSetPriceViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // A copy, because fold inserts into and erases from dataSource_, which could leave a reference
  // dangling.
  const Row row = dataSource_.at(static_cast<std::size_t>(path.row));
  if (!row.option) {
    fold(row.package);
    table.reloadData();
    return;
  }
  // Checked after the header case, so packages still fold in display mode but no fee can be
  // chosen.
  if (whereIndex_ == kDisplayMode) {
    table.deselectRowAtIndexPath(path, true);
    return;
  }
  const auto& options = list(row.package);
  // The list may have become shorter since its rows were made; such a row is ignored.
  if (*row.option >= options.size()) return;
  const std::string fee = options[*row.option].fee;
  (row.package == Package::Week ? weekStr_ : monthStr_) = fee;
  FamilyDoctorPrices::mark(*weekPriceArray_, weekStr_.value_or(""));
  FamilyDoctorPrices::mark(*monthPriceArray_, monthStr_.value_or(""));
  table.reloadData();
}

void FamilyDoctorSetPriceViewController::RightDown() {
  // Both fees are required, and one handed in by the opener counts as chosen even if no row was
  // tapped.
  if (!weekStr_ || !monthStr_) {
    ScreenMessage::showMessage(familyPricesTexts::kChoosePrice);
    return;
  }
  // The opener receives the fees before the page starts to close.
  if (back_) back_(*weekStr_, *monthStr_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
