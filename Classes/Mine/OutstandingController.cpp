/*
 * Lets the user pick diseases from two linked lists and hands their names back as one text. The
 * departments under officeOneID_ fill the left table, and the chosen one, officeTwoID_, selects
 * the diseases on the right. Taps on diseases collect copies in arrName_, which saveAction joins
 * and passes to resumeBlock_. The tables share this controller as data source and delegate, so the
 * callbacks tell them apart by tag.
 */
#include "Mine/OutstandingController.h"

#include <algorithm>
#include <utility>

#include "Tool/DataTwiceCell.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"
#include "Tool/TwoColumnTables.h"
#include "Tool/ChooseCell.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "base/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

namespace outstandingTexts = MineTexts::Outstanding;

constexpr int kOfficeTableTag = 1001;
constexpr int kDiseaseTableTag = 2001;
constexpr const char* kOfficeList = "SecondDepartmentForPesronal.plist";
constexpr const char* kDiseaseList = "illnessAdept.plist";
constexpr std::size_t kMaximumChoice = 10;
constexpr double kMessageSeconds = 0.5;
constexpr double kRowHeight = 44;

// The message is hidden by a timer, so the caller returns at once and the page stays usable.
void showBriefly(const char* text) {
  HudHelper::showError(text);
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

// arrName_ holds copies, so an entry is recognised by its values and not by its address.
bool sameItem(const MajorModel& a, const MajorModel& b) { return a.id == b.id && a.name == b.name; }

}  // namespace

void OutstandingController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // -1 matches no row, so the first tap on a department is handled even if that one is already
  // marked.
  currentRowOne_ = -1;
  arrOffice_ = itemsOf(PickerItems::resourceDictionary(kOfficeList), officeOneID_);
  // Marks the department the page was opened with; if the id is not in the list, no row is marked.
  for (auto& office : arrOffice_) office.isChoose = office.id == officeTwoID_;
  // Kept as a member because each newly chosen department looks up its diseases here.
  dictDisease_ = PickerItems::resourceDictionary(kDiseaseList);
  arrDisease_ = itemsOf(dictDisease_, officeTwoID_);

  auto self = selfAs<OutstandingController>();
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage("save_btn", "", self, &OutstandingController::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));

  // The lists start below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  tbOffice_ = ui::TableView::create();
  tbDisease_ = ui::TableView::create();
  // Both tables must exist before this call, since the layout dereferences them.
  viewDidLayoutSubviews();
  TwoColumnTables::install(*view(), tbOffice_, kOfficeTableTag, tbDisease_, kDiseaseTableTag, self);
  reloadTable(tbOffice_, arrOffice_.empty());
  reloadTable(tbDisease_, arrDisease_.empty());
}

void OutstandingController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  TwoColumnTables::layout(view()->bounds(), *tbOffice_, *tbDisease_);
}

std::vector<MajorModel> OutstandingController::itemsOf(const base::Value& resource, int id) const {
  // The lists are keyed by the id written as text: id 12 reads the member "12".
  return PickerItems::itemsWithDicts<MajorModel>(base::member(resource, std::to_string(id)));
}

void OutstandingController::reloadTable(const std::shared_ptr<ui::TableView>& table, bool empty) {
  TwoColumnTables::reload(*this, table, empty);
}

int OutstandingController::numberOfRowsInSection(ui::TableView& table, int) {
  if (table.tag() == kOfficeTableTag) return static_cast<int>(arrOffice_.size());
  if (table.tag() == kDiseaseTableTag) return static_cast<int>(arrDisease_.size());
  return 0;
}

std::shared_ptr<ui::TableViewCell> OutstandingController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  if (table.tag() == kOfficeTableTag) {
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(arrOffice_.size()), true);
    cell->setMajorModel(arrOffice_.at(path.row));
    return cell;
  }
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(arrDisease_.size()));
  cell->setMajorModel(arrDisease_.at(path.row));
  return cell;
}

void OutstandingController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (table.tag() == kOfficeTableTag) {
    // A second tap on the current department changes nothing, so the diseases picked so far
    // survive it.
    if (path.row == currentRowOne_) return;
    currentRowOne_ = path.row;
    PickerItems::choose(arrOffice_, static_cast<std::size_t>(path.row));
    officeTwoID_ = arrOffice_.at(path.row).id;
    // Picks belong to one department: changing it discards them, and the new list is built from
    // the resource without the earlier marks.
    arrName_.clear();
    arrDisease_ = itemsOf(dictDisease_, officeTwoID_);
    reloadTable(tbDisease_, arrDisease_.empty());
    // The left table is reloaded as well, because the mark has moved to another row.
    reloadTable(tbOffice_, arrOffice_.empty());
    return;
  }
  // A reference, so that the toggle below changes the stored item the cells are filled from.
  auto& disease = arrDisease_.at(path.row);
  // The limit holds back additions alone: with ten chosen, an eleventh is refused, but tapping a
  // chosen one still removes it.
  if (!disease.isChoose && arrName_.size() >= kMaximumChoice) {
    showBriefly(outstandingTexts::kTooManyText);
    return;
  }
  // The mark and arrName_ change together; the limit and the saved text rely on arrName_, the
  // row's look on the mark.
  disease.isChoose = !disease.isChoose;
  if (disease.isChoose)
    arrName_.push_back(disease);
  else
    std::erase_if(arrName_, [&](const MajorModel& chosen) { return sameItem(chosen, disease); });
  reloadTable(tbDisease_, arrDisease_.empty());
}

std::string OutstandingController::joinedNames(const std::vector<MajorModel>& chosen) {
  std::string joined;
  for (const auto& item : chosen) {
    // Comparing addresses finds the first item even if names repeat. Two items "A" and "B" give
    // "A,B", in the order they were tapped; an empty list gives an empty text.
    if (&item != &chosen.front()) joined += ",";
    joined += item.name;
  }
  return joined;
}

void OutstandingController::saveAction() {
  // Without a pick the page stays open and the opener is not called.
  if (arrName_.empty()) {
    showBriefly(outstandingTexts::kNoneChosenText);
    return;
  }
  // The opener gets the names before the page is popped; without a block the page still closes.
  if (resumeBlock_) resumeBlock_(joinedNames(arrName_));
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::optional<double> OutstandingController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}
