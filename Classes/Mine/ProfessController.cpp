/*
 * Loads two bundled lists, shows one as a pick-one table and hands the chosen name and id back on
 * save. The flag decides which list is shown and how save ends, so it must be set before the view
 * loads, together with the practice type id for the second step. A tap only records the choice in
 * the fields; save reads them later. The certification flags call the block at once, the others go
 * through saveProfile first.
 */
#include "Mine/ProfessController.h"

#include <string>

#include "Account/PersonalInfo.h"
#include "Mine/MineTexts.h"
#include "Tool/PickerItems.h"
#include "Tool/CellLineTool.h"
#include "Tool/ChooseCell.h"
#include "ui/TableView.h"

namespace {

namespace professTexts = MineTexts::Profess;

constexpr const char* kTypeList = "jobTitleFirst.plist";
constexpr const char* kTitleList = "jobTitleSecond.plist";
// The profile-edit keys of the two lists.
constexpr const char* kTypeKey = "profess_job";
constexpr const char* kTitleKey = "job";
constexpr double kRowHeight = 44;

}  // namespace

void ProfessController::viewDidLoad() {
  PickerViewController::viewDidLoad();
  // -1 matches no row, so a first tap on row 0 is not taken for a repeated one.
  currentRow_ = -1;
  arrOne_ = PickerItems::itemsWithDicts<MajorModel>(
      base::member(PickerItems::resourceDictionary(kTypeList), "jobTitleFirst"));
  dictTwo_ = PickerItems::resourceDictionary(kTitleList);
  // The titles are keyed by the type id written as decimal text: a professId_ of 3 reads the
  // member "3".
  arrTwo_ = PickerItems::itemsWithDicts<MajorModel>(base::member(dictTwo_, std::to_string(professId_)));
  currentArr_ = showsTypes() ? arrOne_ : arrTwo_;
  addSaveButton();

  auto self = selfAs<ProfessController>();
  // The list starts below the navigation bar.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  tbOne_ = ui::TableView::create(view()->bounds());
  tbOne_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tbOne_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self));
  tbOne_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbOne_);
  tbOne_->reloadData();
  if (currentArr_.empty()) addSubviewWithNoData(tbOne_, kNoDataTag);
}

void ProfessController::viewDidLayoutSubviews() {
  PickerViewController::viewDidLayoutSubviews();
  // The check covers a layout pass that comes before the table is made.
  if (tbOne_) tbOne_->setFrame(view()->bounds());
}

int ProfessController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(currentArr_.size()); }

// With three titles the rows give {0, 1}, {1} and {2}, and a single title gives {0, 2}. In the
// list of types the first row gives {0} alone, even when it is also the last.
std::vector<int> ProfessController::lineTypes(int row) const {
  if (row == 0 && showsTypes()) return {0};
  std::vector<int> types;
  if (row == 0) types.push_back(0);
  types.push_back(row == static_cast<int>(currentArr_.size()) - 1 ? 2 : 1);
  return types;
}

std::shared_ptr<ui::TableViewCell> ProfessController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ChooseCell>(table.dequeueReusableCell(ChooseCell::kReuseIdentifier));
  if (!cell) cell = ChooseCell::create();
  CellLineTool().addCellLines(*cell, lineTypes(path.row));
  cell->setMajorModel(currentArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

void ProfessController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // A repeated tap leaves here, so a choice can be replaced but not cleared.
  if (path.row == currentRow_) return;
  currentRow_ = path.row;
  const auto row = static_cast<std::size_t>(path.row);
  PickerItems::choose(currentArr_, row);
  table.reloadData();
  professName_ = currentArr_.at(row).name;
  professID_ = currentArr_.at(row).id;
  professType_ = showsTypes() ? kTypeKey : kTitleKey;
}

void ProfessController::save() {
  // Both texts stay empty until a row is tapped, so this is the case of nothing chosen; the
  // refusal names the list that was shown.
  if (professType_.empty() || professName_.empty()) {
    refuse(flag_ == kGradeOneFlag || flag_ == kCertifyOneFlag ? professTexts::kNoTypeText : professTexts::kNoTitleText);
    return;
  }
  const std::string name = professName_;
  const int id = professID_;
  if (flag_ == kCertifyOneFlag || flag_ == kCertifyTwoFlag) {
    if (resumeBlockName_) {
      resumeBlockName_(name, id);
      popSelf();
    }
    endSaving();
    return;
  }
  // The blocks get copies of the choice, so a tap made while the request runs cannot change what
  // is stored or handed back.
  const std::string type = professType_;
  std::weak_ptr<ProfessController> weak = weakSelf<ProfessController>();
  saveProfile(
      {{type, name}},
      [type, name, id](PersonalInfo& record) {
        // The key of the list chosen from decides which name and id pair of the record changes;
        // the other pair stays as it was.
        if (type == kTypeKey) {
          record.profess_job = name;
          record.profess_job_id = std::to_string(id);
        } else {
          record.job = name;
          record.job_id = std::to_string(id);
        }
      },
      [weak, name, id] {
        auto self = weak.lock();
        if (!self || !self->resumeBlockName_) return;
        self->resumeBlockName_(name, id);
        self->popSelf();
      });
}

bool ProfessController::showsTypes() const { return flag_ == kGradeOneFlag || flag_ == kCertifyOneFlag; }

std::optional<double> ProfessController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}
