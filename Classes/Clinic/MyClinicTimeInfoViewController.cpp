/*
 * Fills a table of seven fixed rows from a value keyed by weekday. For each cell dayKey turns the
 * row into the key of the chosen kind, and slotsText turns the list found there into one line. The
 * kind comes from comparing the stored origin with kPhone, so any other origin reads the times as
 * the family doctor's. Times and origin should be set before the table asks for its cells, as the
 * setters do not reload it.
 */
#include "Clinic/MyClinicTimeInfoViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/MyClinicTimeInfoTableViewCell.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr int kDays = 7;
constexpr const char* kFamilyKeys[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

}  // namespace

// The row must lie between 0 and 6, as the name table is indexed unchecked. Row 0 gives "week1"
// for the phone kind and "monday" otherwise.
std::string MyClinicTimeInfoViewController::dayKey(int row, bool phone) {
  if (phone) return "week" + std::to_string(row + 1);
  return kFamilyKeys[row];
}

// Slots are joined by commas, and the word for the number of people stands in the first phone slot
// only. Slots 8 to 10 for 5 people and 14 to 16 for 3 give "8时--10时(人数:5),14时--16时(3)"; the family
// kind gives "8时--10时,14时--16时".
std::string MyClinicTimeInfoViewController::slotsText(const base::Value& slots, bool phone) {
  std::string text;
  if (!slots.is_array()) return text;
  bool first = true;
  for (const auto& slot : slots) {
    if (!first) text += ",";
    if (phone) {
      text += base::stringMember(slot, "start_time") + "时--" + base::stringMember(slot, "end_time") + "时(" +
              (first ? "人数:" : "") + base::stringMember(slot, "num") + ")";
    } else {
      text += base::stringMember(slot, "start") + "时--" + base::stringMember(slot, "end") + "时";
    }
    first = false;
  }
  return text;
}

void MyClinicTimeInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MyClinicTimeInfoViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

int MyClinicTimeInfoViewController::numberOfRowsInSection(ui::TableView&, int) { return kDays; }

std::shared_ptr<ui::TableViewCell> MyClinicTimeInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                          const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<MyClinicTimeInfoTableViewCell>(
      table.dequeueReusableCell(MyClinicTimeInfoTableViewCell::kReuseIdentifier));
  // The cast gives null both when no cell can be reused and when the cell is of another type; a
  // new one is made in either case.
  if (!cell) cell = std::make_shared<MyClinicTimeInfoTableViewCell>();
  const bool phone = from_ == kPhone;
  cell->weekLabel()->setText(ClinicTexts::Status::kWeekdays[path.row]);
  cell->timeLabel()->setText(slotsText(base::member(timeArray_, dayKey(path.row, phone)), phone));
  return cell;
}

std::optional<double> MyClinicTimeInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void MyClinicTimeInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}

void MyClinicTimeInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The layout pass may come before the table exists.
  if (tableView_) tableView_->setFrame(view()->bounds());
}
