/*
 * Shows a list handed over by its opener, remembers the tapped name and passes it to the handler
 * on save. Rows, group id and handler have to be set before the view loads or is saved, as the
 * setters do not reload the table. Closing depends on the system version and is shared with
 * PositionController::takeThird, so the two must change together.
 */
#include "Jobs/PositionThreeController.h"

#include <utility>

#include "Jobs/JobsTexts.h"
#include "Tool/ChooseCell.h"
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
// These ids match the cases of PositionController::eventOfGroup that report the same two events; a
// save here under another group id reports none.
constexpr int kMedicalGroup = 1;
constexpr int kPharmacyGroup = 79;
}  // namespace

void PositionThreeController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<PositionThreeController>();
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(highSearchTexts::kSaveImage, self, &PositionThreeController::saveAction));
  tbThree_ = ui::TableView::create(view()->bounds());
  tbThree_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbThree_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbThree_);
  tbThree_->reloadData();
}

void PositionThreeController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbThree_) tbThree_->setFrame(view()->bounds());
}

void PositionThreeController::saveAction() {
  if (idOne_ == kMedicalGroup) services::Analytics::shared()->event(highSearchTexts::kMedicalEvent);
  if (idOne_ == kPharmacyGroup) services::Analytics::shared()->event(highSearchTexts::kPharmacyEvent);
  if (!resumeBlock_) return;
  // Fetched before the handler runs, since the handler may pop this screen and a popped screen may
  // no longer reach its navigation controller.
  auto navigation = navigationController();
  // Kept alive across the pops below: the handler may take this screen off the stack.
  auto self = selfAs<PositionThreeController>();
  resumeBlock_(nameThree_);
  if (!navigation) return;
  if (ui::Device::current().systemVersionNumber() >= kOwnPopVersion) {
    navigation->popViewControllerAnimated(true);
    return;
  }
  // Older systems: straight back to the screen two below the top (the conditions).
  const auto& stack = navigation->viewControllers();
  // The sizes are unsigned, so subtracting 3 from a shorter stack would wrap around. With
  // conditions, position picker and this list stacked, size 3 gives index 0, the conditions.
  if (stack.size() < 3) return;
  // Copied rather than referenced, so the target stays valid while the pop changes the stack.
  const std::shared_ptr<ui::ViewController> conditions = stack[stack.size() - 3];
  navigation->popToViewController(conditions, true);
}

int PositionThreeController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrThree_.size()); }

std::shared_ptr<ui::TableViewCell> PositionThreeController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
  auto cell = TwoColumnTables::rightCell(table, cellLineTool_, path.row, static_cast<int>(arrThree_.size()));
  cell->setMajorModel(arrThree_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> PositionThreeController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void PositionThreeController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row < 0 || row >= arrThree_.size()) return;
  PickerItems::choose(arrThree_, row);
  nameThree_ = arrThree_[row].name;
  table.reloadData();
}
