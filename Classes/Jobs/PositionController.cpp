/*
 * Fills two linked tables from bundled lists: a group tap looks up that group's positions by id
 * and drops the earlier position, while a position tap stores a name and, where sub-positions
 * exist, also pushes a third list. Both tables share this object as data source and delegate, and
 * the callbacks tell them apart by tag. Results leave through handlers that run before the screen
 * is popped.
 */
#include "Jobs/PositionController.h"

#include <utility>

#include "Jobs/JobPickerLists.h"
#include "Jobs/JobsTexts.h"
#include "Jobs/PositionThreeController.h"
#include "Tool/ChooseCell.h"
#include "Tool/DataTwiceCell.h"
#include "Tool/PickerItems.h"
#include "Tool/ScreenButtons.h"
#include "Tool/TwoColumnTables.h"
#include "services/Analytics.h"
#include "ui/Device.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {
namespace highSearchTexts = JobsTexts::HighSearch;
// An id, not a row index: positionsOf looks it up as "1", and saveAction reports its event until
// another group is tapped.
constexpr int kFirstGroup = 1;
}  // namespace

const char* PositionController::eventOfGroup(int groupId) {
  switch (groupId) {
    case 1:
      return highSearchTexts::kMedicalEvent;
    case 79:
      return highSearchTexts::kPharmacyEvent;
    case 141:
      return "mrbj";
    case 150:
      return "yxUniversities";
    case 158:
      return "yxMedia";
    case 168:
      return "Market";
    case 184:
      return "znelse";
    default:
      return nullptr;
  }
}

void PositionController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<PositionController>();
  idOne_ = kFirstGroup;
  arrOne_ = JobPickerLists::items<MajorModel>(PickerItems::resourceArray(highSearchTexts::kGroupList));
  dictTwo_ = PickerItems::resourceDictionary(highSearchTexts::kPositionList);
  dictThree_ = PickerItems::resourceDictionary(highSearchTexts::kSubPositionList);
  arrTwo_ = positionsOf(idOne_);
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(highSearchTexts::kSaveImage, self, &PositionController::saveAction));
  tbOne_ = ui::TableView::create();
  tbTwo_ = ui::TableView::create();
  // Sets both frames before the tables are installed. It must follow both create calls, because
  // the layout tests tbOne_ but dereferences tbTwo_ as well.
  viewDidLayoutSubviews();
  TwoColumnTables::install(*view(), tbOne_, kGroupTag, tbTwo_, kPositionTag, self);
  reloadTable(tbOne_);
  reloadTable(tbTwo_);
}

void PositionController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbOne_) TwoColumnTables::layout(view()->bounds(), *tbOne_, *tbTwo_);
}

// Builds a new list on each call, so marks set on arrTwo_ are not written back to the dictionary.
// Keys are decimal text: group 79 is read under "79".
std::vector<MajorModel> PositionController::positionsOf(int groupId) const {
  return JobPickerLists::items<MajorModel>(base::member(dictTwo_, std::to_string(groupId)));
}

void PositionController::saveAction() {
  if (const char* event = eventOfGroup(idOne_)) services::Analytics::shared()->event(event);
  const bool position = nameTwo_ && !nameTwo_->empty();
  // A chosen position wins over its group and goes to a different handler. With nothing tapped,
  // resumeBlock_ receives an absent name.
  const NameBlock& block = position ? resumeBlock1_ : resumeBlock_;
  if (!block) return;
  block(position ? nameTwo_ : nameOne_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PositionController::takeThird(const Text& name) {
  nameThree_ = name;
  // A third list saved without a choice falls back to its parent position, whose name
  // didSelectRowAtIndexPath stored in nameTwo_ when it opened the list.
  if (resumeBlock2_) resumeBlock2_(name && !name->empty() ? name : nameTwo_);
  // This pop takes the third list off, and that list's saveAction then pops this picker. On older
  // systems the third list goes back past both by itself.
  if (ui::Device::current().systemVersionNumber() >= PositionThreeController::kOwnPopVersion)
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

int PositionController::numberOfRowsInSection(ui::TableView& table, int) {
  return static_cast<int>(table.tag() == kGroupTag ? arrOne_.size() : arrTwo_.size());
}

std::shared_ptr<ui::TableViewCell> PositionController::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (table.tag() == kGroupTag) {
    auto cell = TwoColumnTables::leftCell(table, path.row, static_cast<int>(arrOne_.size()), false);
    cell->setMajorModel(arrOne_.at(row));
    return cell;
  }
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(arrTwo_.size()));
  cell->setMajorModel(arrTwo_.at(row));
  return cell;
}

std::optional<double> PositionController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void PositionController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (table.tag() == kGroupTag) {
    // Tapping the current group again must not clear the position chosen in it. A negative row
    // becomes a huge unsigned value, so the size test rejects it too.
    if (path.row == currentRowOne_ || row >= arrOne_.size()) {
      table.deselectRowAtIndexPath(path, false);
      return;
    }
    currentRowOne_ = path.row;
    PickerItems::choose(arrOne_, row);
    idOne_ = arrOne_[row].id;
    nameOne_ = arrOne_[row].name;
    arrTwo_ = positionsOf(idOne_);
    // Otherwise a save would return a position of the previous group. The row is reset too, so the
    // same row number in the new group counts as a new choice.
    nameTwo_.reset();
    currentRowTwo_ = -1;
    reloadTable(tbOne_);
    reloadTable(tbTwo_);
    return;
  }
  table.deselectRowAtIndexPath(path, true);
  if (row >= arrTwo_.size()) return;
  PickerItems::choose(arrTwo_, row);
  idTwo_ = arrTwo_[row].id;
  auto subPositions = JobPickerLists::items<MajorModel>(base::member(dictThree_, std::to_string(idTwo_)));
  if (!subPositions.empty()) {
    // A position with sub-positions is chosen on its own list, never marked here.
    arrTwo_[row].isChoose = false;
    auto three = AllocDeallocViewController::create<PositionThreeController>();
    three->setTitle(arrTwo_[row].name);
    three->setIdOne(idOne_);
    three->setArrThree(std::move(subPositions));
    auto weak = weakSelf<PositionController>();
    three->setResumeBlock([weak](const Text& name) {
      if (auto self = weak.lock()) self->takeThird(name);
    });
    if (auto navigation = navigationController()) navigation->pushViewController(three, true);
  }
  // Positions with sub-positions get here too, which leaves the parent's name in nameTwo_. The
  // push comes before this test, so a repeated tap opens the list again.
  if (path.row == currentRowTwo_) return;
  currentRowTwo_ = path.row;
  nameTwo_ = arrTwo_[row].name;
  reloadTable(tbTwo_);
}

void PositionController::reloadTable(const std::shared_ptr<ui::TableView>& table) {
  TwoColumnTables::reload(*this, table, table == tbOne_ ? arrOne_.empty() : arrTwo_.empty());
}
