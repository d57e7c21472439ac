/*
 * Drives two linked lists in which picking a left row rebuilds the right one, and carries the pick
 * through to a save. A tap settles the row numbers and item vectors and tells the derived picker
 * through its hooks before the tables are reloaded, so they draw from finished state. Saving runs
 * from the button into the derived save(), which has to end in refuse(), endSaving() or
 * saveProfile(), since these enable the button again.
 */
#include "Mine/TwoColumnPicker.h"

#include <utility>

#include "Tool/DataTwiceCell.h"
#include "Tool/PickerItems.h"
#include "Tool/TwoColumnTables.h"
#include "Tool/ChooseCell.h"
#include "Tool/MajorModel.h"
#include "Tool/SchoolCityModel.h"
#include "Tool/UIBarButtonItemZV.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kPromptSeconds = PickerViewController::kPromptSeconds;
constexpr double kNetworkFailureSeconds = PickerViewController::kNetworkFailureSeconds;
constexpr const char* kSaveImage = PickerViewController::kSaveImage;

// Overloads chosen by cell and item type let one template body fill both kinds of cell. A further
// item type needs its own pair here.
void show(DataTwiceCell& cell, const SchoolCityModel& item) { cell.setSchoolCityModel(item); }
void show(DataTwiceCell& cell, const MajorModel& item) { cell.setMajorModel(item); }
void show(ChooseCell& cell, const SchoolCityModel& item) { cell.setSchoolModel(item); }
void show(ChooseCell& cell, const MajorModel& item) { cell.setMajorModel(item); }

}  // namespace

template <typename Item>
TwoColumnPicker<Item>::TwoColumnPicker(int leftTag, int rightTag, bool plainSelection)
    : leftTag_(leftTag), rightTag_(rightTag), plainSelection_(plainSelection) {}

template <typename Item>
void TwoColumnPicker<Item>::viewDidLoad() {
  BasicViewController::viewDidLoad();
  auto self = selfAs<TwoColumnPicker<Item>>();
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage(kSaveImage, "", self, &TwoColumnPicker<Item>::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));

  // The lists start below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  leftTable_ = ui::TableView::create();
  rightTable_ = ui::TableView::create();
  // Called by hand to give both tables their frames before they are installed. It dereferences
  // both, so it cannot move above their creation.
  viewDidLayoutSubviews();
  TwoColumnTables::install(*view(), leftTable_, leftTag_, rightTable_, rightTag_, self);

  // -1 matches no row, so the first tap on any row counts as a new choice. The reset stands before
  // loadLists() so that a row number set there survives.
  currentRowOne_ = -1;
  currentRowTwo_ = -1;
  loadLists();
  reloadTable(leftTable_);
  reloadTable(rightTable_);
}

template <typename Item>
void TwoColumnPicker<Item>::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  TwoColumnTables::layout(view()->bounds(), *leftTable_, *rightTable_);
}

template <typename Item>
int TwoColumnPicker<Item>::numberOfRowsInSection(ui::TableView& table, int) {
  if (table.tag() == leftTag_) return static_cast<int>(left_.size());
  if (table.tag() == rightTag_) return static_cast<int>(right_.size());
  return 0;
}

// A table without the left tag is served from the right list. The item vectors must match the row
// counts last given to the tables, because at() throws on a row beyond the end.
template <typename Item>
std::shared_ptr<ui::TableViewCell> TwoColumnPicker<Item>::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  if (table.tag() == leftTag_) {
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(left_.size()), plainSelection_);
    show(*cell, left_.at(path.row));
    return cell;
  }
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(right_.size()));
  show(*cell, right_.at(path.row));
  return cell;
}

template <typename Item>
void TwoColumnPicker<Item>::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (table.tag() == leftTag_) {
    // A second tap on the chosen left row stops here; going on would rebuild the right list and
    // lose the choice made in it.
    if (path.row == currentRowOne_) {
      table.deselectRowAtIndexPath(path, false);
      return;
    }
    currentRowOne_ = path.row;
    PickerItems::choose(left_, static_cast<std::size_t>(path.row));
    // A copy, so the hooks below may change left_ without the item vanishing under them.
    const Item chosen = left_.at(path.row);
    didChooseLeft(chosen);
    right_ = rightItemsFor(chosen);
    // The old number belongs to the list just replaced. If 3 were kept, a tap on row 3 of the new
    // list would be taken for a repeat and ignored.
    currentRowTwo_ = -1;
    reloadTable(leftTable_);
    reloadTable(rightTable_);
    return;
  }
  // Deselecting comes before the repeat test, so the highlight goes away even when the tap changes
  // nothing.
  table.deselectRowAtIndexPath(path, true);
  if (path.row == currentRowTwo_) return;
  currentRowTwo_ = path.row;
  PickerItems::choose(right_, static_cast<std::size_t>(path.row));
  didChooseRight(right_.at(path.row));
  reloadTable(rightTable_);
}

template <typename Item>
void TwoColumnPicker<Item>::saveAction() {
  // Disabled before save() is entered, because save() may refuse at once and enable the button
  // within the same call.
  saveButton_->setEnabled(false);
  save();
}

template <typename Item>
void TwoColumnPicker<Item>::refuse(const std::string& prompt) {
  PickerViewController::showPrompt(prompt);
  endSaving();
}

template <typename Item>
void TwoColumnPicker<Item>::endSaving() {
  saveButton_->setEnabled(true);
}

template <typename Item>
void TwoColumnPicker<Item>::saveProfile(const base::Value& fields, MineApi::UpdateBlock update) {
  addLoading();
  // Held weakly, so a pending request does not keep a closed picker alive; an answer that finds it
  // gone is dropped.
  std::weak_ptr<TwoColumnPicker<Item>> weak = weakSelf<TwoColumnPicker<Item>>();
  MineApi::editInfo(fields, std::move(update), [weak](const ApiAnswer<std::monostate>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // The overlay and the button are restored before the outcome is examined, so success and
    // failure both leave the screen usable. profileSaved() runs last, as it may leave the screen.
    self->removeLoading();
    self->endSaving();
    if (!answer.isAccepted())
      PickerViewController::showNotSaved(answer);
    else
      self->profileSaved();
  });
}

template <typename Item>
void TwoColumnPicker<Item>::popSelf() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Tells the tables apart by pointer, not by tag, to pass on whether the list behind this one is
// empty.
template <typename Item>
void TwoColumnPicker<Item>::reloadTable(const std::shared_ptr<ui::TableView>& table) {
  TwoColumnTables::reload(*this, table, table == leftTable_ ? left_.empty() : right_.empty());
}

template <typename Item>
std::optional<double> TwoColumnPicker<Item>::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

// The member bodies are visible in this source file only, so each item type used elsewhere must be
// instantiated here or the program will not link.
template class TwoColumnPicker<SchoolCityModel>;
template class TwoColumnPicker<MajorModel>;
