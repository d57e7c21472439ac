/*
 * Lays the weekly slots out as a flat list of 40 indexes, from which row and column are worked out
 * by division and remainder. The slot texts sit in a shared list at those same indexes, heading
 * positions included. A tap passes the slot to the editor, whose callback writes the result into
 * the list and reloads the grid; phoneTime later joins the filled entries for sending.
 */
#include "Clinic/PhoneDoctorTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/PhoneDoctorSelectTimeViewController.h"
#include "Clinic/PhoneDoctorTimeCollectionViewCell.h"
#include "Clinic/WeekGrid.h"
#include "Tool/AllocDeallocViewController.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"

// Each call makes a new list, so two pages share slots only when one is given the other's pointer
// through setDateArray.
PhoneDoctorTimeViewController::Slots PhoneDoctorTimeViewController::emptySlots() {
  return std::make_shared<std::vector<std::string>>(kCount);
}

// The comma is added only once something is joined, so skipped slots leave no stray separators:
// "1_1_8_10_5,3_2_11_13_20". With no slot filled the result is "".
std::string PhoneDoctorTimeViewController::phoneTime(const std::vector<std::string>& slots) {
  std::string joined;
  for (const auto& slot : slots) {
    if (slot.empty()) continue;
    if (!joined.empty()) joined += ",";
    joined += slot;
  }
  return joined;
}

// Index 7 is row 1, column 2 and so a slot; 3 is in the heading row and 10 in the heading column.
bool PhoneDoctorTimeViewController::isHalfDay(int index) const {
  return index > kColumns && index < kCount && index % kColumns != 0;
}

// The name tables have no entry for the corner, hence the - 1: index 3 reads period 2, index 10
// weekday 1. The corner itself and indexes off the grid give "".
std::string PhoneDoctorTimeViewController::heading(int index) const {
  if (index <= 0 || index >= kCount || isHalfDay(index)) return {};
  if (index < kColumns) return ClinicTexts::PhoneTime::kPeriods[index - 1];
  return ClinicTexts::Status::kWeekdays[index / kColumns - 1];
}

std::string PhoneDoctorTimeViewController::halfDayName(int index) const {
  if (!isHalfDay(index)) return {};
  return std::string(ClinicTexts::Status::kWeekdays[index / kColumns - 1]) +
         ClinicTexts::PhoneTime::kPeriods[index % kColumns - 1];
}

// The heading row has a fixed height; the seven weekday rows share what the bars and that row
// leave.
ui::Size PhoneDoctorTimeViewController::itemSize(int index, ui::Size screen) const {
  const double width = screen.width / kColumns;
  if (index < kColumns) return {width, kHeadingHeight};
  return {width, (screen.height - WeekGrid::kBarsHeight - kHeadingHeight) / (kRows - 1)};
}

void PhoneDoctorTimeViewController::viewDidLoad() {
  WeekGridViewController::viewDidLoad();
  setTitle(ClinicTexts::PhoneTime::kGridTitle);
  addSaveButton();
}

void PhoneDoctorTimeViewController::RightDown() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PhoneDoctorTimeViewController::registerHalfDayCell(ui::CollectionView& view) {
  view.registerClass<PhoneDoctorTimeCollectionViewCell>(PhoneDoctorTimeCollectionViewCell::kReuseIdentifier);
}

std::shared_ptr<ui::CollectionViewCell> PhoneDoctorTimeViewController::halfDayCell(ui::CollectionView& view,
                                                                                   const ui::IndexPath& path,
                                                                                   int index) {
  auto cell = std::dynamic_pointer_cast<PhoneDoctorTimeCollectionViewCell>(
      view.dequeueReusableCell(PhoneDoctorTimeCollectionViewCell::kReuseIdentifier, path));
  // The list needs all 40 entries: at() throws on a shorter one.
  cell->loadData(dateArray_->at(static_cast<std::size_t>(index)));
  return cell;
}

// Index 17 opens the editor with type 2 and week 3, both counted from 1.
void PhoneDoctorTimeViewController::didSelectHalfDay(ui::CollectionView&, const ui::IndexPath&, int index) {
  auto editor = AllocDeallocViewController::create<PhoneDoctorSelectTimeViewController>();
  editor->setType(index % kColumns);
  editor->setWeek(index / kColumns);
  editor->setTime(dateArray_->at(static_cast<std::size_t>(index)));
  // Held weakly, so the editor does not keep the grid alive; if the grid is gone, the saved slot
  // is dropped.
  std::weak_ptr<PhoneDoctorTimeViewController> weak = weakSelf<PhoneDoctorTimeViewController>();
  editor->setBackTimeString([weak, index](const std::string& slot) {
    auto grid = weak.lock();
    if (!grid) return;
    grid->dateArray_->at(static_cast<std::size_t>(index)) = slot;
    grid->timeCollectionView()->reloadData();
  });
  if (auto navigation = navigationController()) navigation->pushViewController(editor, true);
}
