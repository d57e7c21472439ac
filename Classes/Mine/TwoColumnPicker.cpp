#include "Mine/TwoColumnPicker.h"

#include <utility>

#include "Mine/DataTwiceCell.h"
#include "Mine/PickerItems.h"
#include "Shell/UIBarButtonItemZV.h"
#include "Tool/ChooseCell.h"
#include "Tool/HudHelper.h"
#include "Tool/MajorModel.h"
#include "Tool/SchoolCityModel.h"
#include "base/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

// The left column's share of the screen's width.
constexpr double kLeftShare = 0.4;

void show(DataTwiceCell& cell, const SchoolCityModel& item) { cell.setSchoolCityModel(item); }
void show(DataTwiceCell& cell, const MajorModel& item) { cell.setMajorModel(item); }
void show(ChooseCell& cell, const SchoolCityModel& item) { cell.setSchoolModel(item); }
void show(ChooseCell& cell, const MajorModel& item) { cell.setMajorModel(item); }

void addLines(const CellLineTool& tool, ui::TableViewCell& cell, int row, int count) {
  for (int type : PickerItems::lineTypes(row, count)) tool.addCellLine(cell, type);
}

void hideAfter(double seconds) {
  base::dispatch::after(seconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

template <typename Item>
TwoColumnPicker<Item>::TwoColumnPicker(int leftTag, int rightTag, bool plainSelection)
    : leftTag_(leftTag), rightTag_(rightTag), plainSelection_(plainSelection) {}

template <typename Item>
void TwoColumnPicker<Item>::viewDidLoad() {
  BasicViewController::viewDidLoad();
  auto self = std::static_pointer_cast<TwoColumnPicker<Item>>(shared_from_this());
  auto item = UIBarButtonItemZV::itemWithNorImage(kSaveImage, "", self, &TwoColumnPicker<Item>::saveAction);
  saveButton_ = std::static_pointer_cast<ui::Button>(item->customView());
  navigationItem()->setRightBarButtonItem(item);

  // The lists start below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  leftTable_ = ui::TableView::create();
  rightTable_ = ui::TableView::create();
  viewDidLayoutSubviews();
  for (auto& [table, tag] : {std::pair{leftTable_, leftTag_}, std::pair{rightTable_, rightTag_}}) {
    table->setTag(tag);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(table);
  }

  currentRowOne_ = -1;
  currentRowTwo_ = -1;
  loadLists();
  reloadTable(leftTable_);
  reloadTable(rightTable_);
}

template <typename Item>
void TwoColumnPicker<Item>::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  const ui::Rect bounds = view()->bounds();
  const double leftWidth = bounds.width() * kLeftShare;
  leftTable_->setFrame({0, 0, leftWidth, bounds.height()});
  rightTable_->setFrame({leftWidth, 0, bounds.width() - leftWidth, bounds.height()});
}

template <typename Item>
int TwoColumnPicker<Item>::numberOfRowsInSection(ui::TableView& table, int) {
  if (table.tag() == leftTag_) return static_cast<int>(left_.size());
  if (table.tag() == rightTag_) return static_cast<int>(right_.size());
  return 0;
}

template <typename Item>
std::shared_ptr<ui::TableViewCell> TwoColumnPicker<Item>::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  if (table.tag() == leftTag_) {
    auto cell = std::dynamic_pointer_cast<DataTwiceCell>(table.dequeueReusableCell(DataTwiceCell::kReuseIdentifier));
    if (!cell) {
      cell = DataTwiceCell::create();
      CellLineTool fullLines;
      fullLines.setFlag(CellLineTool::kFullFlag);
      addLines(fullLines, *cell, path.row, static_cast<int>(left_.size()));
    }
    show(*cell, left_.at(path.row));
    if (plainSelection_) {
      auto background = ui::View::create();
      background->setBackgroundColor(ui::Color::whiteColor());
      cell->setSelectedBackgroundView(background);
      cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::Blue);
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<ChooseCell>(table.dequeueReusableCell(ChooseCell::kReuseIdentifier));
  if (!cell) {
    cell = ChooseCell::create();
    addLines(cellLineTool_, *cell, path.row, static_cast<int>(right_.size()));
  }
  show(*cell, right_.at(path.row));
  return cell;
}

template <typename Item>
void TwoColumnPicker<Item>::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (table.tag() == leftTag_) {
    if (path.row == currentRowOne_) {
      table.deselectRowAtIndexPath(path, false);
      return;
    }
    currentRowOne_ = path.row;
    PickerItems::choose(left_, static_cast<std::size_t>(path.row));
    const Item chosen = left_.at(path.row);
    didChooseLeft(chosen);
    right_ = rightItemsFor(chosen);
    currentRowTwo_ = -1;
    reloadTable(leftTable_);
    reloadTable(rightTable_);
    return;
  }
  table.deselectRowAtIndexPath(path, true);
  if (path.row == currentRowTwo_) return;
  currentRowTwo_ = path.row;
  PickerItems::choose(right_, static_cast<std::size_t>(path.row));
  didChooseRight(right_.at(path.row));
  reloadTable(rightTable_);
}

template <typename Item>
void TwoColumnPicker<Item>::saveAction() {
  saveButton_->setEnabled(false);
  save();
}

template <typename Item>
void TwoColumnPicker<Item>::refuse(const std::string& prompt) {
  HudHelper::showSuccess(prompt);
  hideAfter(kPromptSeconds);
  endSaving();
}

template <typename Item>
void TwoColumnPicker<Item>::endSaving() {
  saveButton_->setEnabled(true);
}

template <typename Item>
void TwoColumnPicker<Item>::saveProfile(const base::Value& fields, ProfileEditRequest::UpdateBlock update) {
  addLoading();
  std::weak_ptr<TwoColumnPicker<Item>> weak = std::static_pointer_cast<TwoColumnPicker<Item>>(shared_from_this());
  ProfileEditRequest::save(fields, std::move(update), [weak](ProfileEditRequest::Outcome outcome) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    self->endSaving();
    switch (outcome) {
      case ProfileEditRequest::Outcome::Saved:
        self->profileSaved();
        break;
      case ProfileEditRequest::Outcome::Refused:
        HudHelper::showMessage(kRefusedText);
        hideAfter(kPromptSeconds);
        break;
      case ProfileEditRequest::Outcome::NetworkFailure:
        HudHelper::showError(kNetworkFailureText);
        hideAfter(kNetworkFailureSeconds);
        break;
    }
  });
}

template <typename Item>
void TwoColumnPicker<Item>::popSelf() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

template <typename Item>
void TwoColumnPicker<Item>::reloadTable(const std::shared_ptr<ui::TableView>& table) {
  table->reloadData();
  const bool empty = table == leftTable_ ? left_.empty() : right_.empty();
  if (empty)
    addSubviewWithNoData(table, kNoDataTag);
  else
    removeErrorView(table, kNoDataTag);
}

template class TwoColumnPicker<SchoolCityModel>;
template class TwoColumnPicker<MajorModel>;
