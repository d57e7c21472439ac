/*
 * Nests a table of course entries inside one cell of an outer table and acts as that inner table's
 * data source and delegate. The owner passes the entries with setDetailArray and then calls
 * reloadSelfTableView, which reloads the rows and fits the cell's height to them. Row heights and
 * the total both come from CourseRecordTableViewCell::heightFor, so the rows fill the cell
 * exactly. A touched row finds the surrounding screen through the view hierarchy and pushes the
 * entry's page there.
 */
#include "Patients/CustomMedicalRecordInfoTableViewCell.h"

#include "Patients/CourseRecordTableViewCell.h"
#include "Patients/MedicalDeatailSecondInfoViewController.h"
#include "Patients/MedicalRecordInfoViewController.h"
#include "Tool/CommonTool.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

std::shared_ptr<CustomMedicalRecordInfoTableViewCell> CustomMedicalRecordInfoTableViewCell::cellWithTableView(
    ui::TableView& tableView) {
  if (auto cell =
          std::dynamic_pointer_cast<CustomMedicalRecordInfoTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  auto cell = std::make_shared<CustomMedicalRecordInfoTableViewCell>();
  // The inner table reports to the cell, which exists only once shared.
  cell->tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(cell));
  cell->tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(cell));
  return cell;
}

CustomMedicalRecordInfoTableViewCell::CustomMedicalRecordInfoTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  setFrame({0, 0, frame().width(), kEmptyHeight});
  tableView_ = ui::TableView::create({0, 0, frame().width(), kEmptyHeight});
  // The cell grows to the height of all its rows, so the inner table has nothing to scroll and
  // leaves dragging to the outer one.
  tableView_->setScrollEnabled(false);
  contentView()->addSubview(tableView_);
}

// Sums the row heights: one entry with text only and one with text and pictures give 57 + 78 =
// 135.
double CustomMedicalRecordInfoTableViewCell::heightFor(const std::vector<MedicalRecordDetailListInfo>& entries) {
  if (entries.empty()) return kEmptyHeight;
  double height = 0;
  for (const auto& entry : entries) height += CourseRecordTableViewCell::heightFor(entry);
  return height;
}

// Works on the stored entries, so setDetailArray has to come first; that setter alone changes
// nothing on screen.
void CustomMedicalRecordInfoTableViewCell::reloadSelfTableView() {
  tableView_->reloadData();
  if (detailArray_.empty()) return;
  const ui::Rect frame = this->frame();
  setFrame({frame.x(), frame.y(), frame.width(), heightFor(detailArray_)});
}

void CustomMedicalRecordInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // Keeps the inner table as large as the cell whenever the cell's frame changes.
  tableView_->setFrame(contentView()->bounds());
}

int CustomMedicalRecordInfoTableViewCell::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(detailArray_.size());
}

std::shared_ptr<ui::TableViewCell> CustomMedicalRecordInfoTableViewCell::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                              const ui::IndexPath& path) {
  auto cell = CourseRecordTableViewCell::cellWithTableView(tableView);
  cell->loadData(detailArray_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> CustomMedicalRecordInfoTableViewCell::heightForRowAtIndexPath(ui::TableView&,
                                                                                   const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  // A row beyond the entries gets no height of its own here, whereas cellForRowAtIndexPath would
  // throw from at().
  if (row >= detailArray_.size()) return std::nullopt;
  return CourseRecordTableViewCell::heightFor(detailArray_[row]);
}

void CustomMedicalRecordInfoTableViewCell::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // The cast matters because the record's id is taken from this screen. Inside any other kind of
  // screen it yields null and the touch only clears the selection.
  auto screen = std::dynamic_pointer_cast<MedicalRecordInfoViewController>(
      CommonTool::findNearsetViewController(selfAs<ui::View>()));
  if (!screen || row >= detailArray_.size()) return;
  auto entry = AllocDeallocViewController::create<MedicalDeatailSecondInfoViewController>();
  entry->setTreatmentid(screen->medicalRecordId());
  entry->setTdid(detailArray_[row].detailId);
  if (auto navigation = screen->navigationController()) navigation->pushViewController(entry, true);
}
