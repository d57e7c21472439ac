/*
 * Shows a button as a table row and, on a touch, opens the screen for a new patient group on the
 * navigation stack of the screen around the cell.
 */
#include "Patients/AddGroupTableViewCell.h"

#include "Patients/AddPatientGroupViewController.h"
#include "Patients/PatientsTexts.h"
#include "Tool/CommonTool.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

std::shared_ptr<AddGroupTableViewCell> AddGroupTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // A reused cell already has its button target, so the target is added only to a new one.
  if (auto cell = std::dynamic_pointer_cast<AddGroupTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  auto cell = std::make_shared<AddGroupTableViewCell>();
  // The target is the cell itself, which exists only once shared.
  cell->addButton_->addTarget(cell, &AddGroupTableViewCell::onclickAddGroupButton, ui::Control::TouchUpInside);
  return cell;
}

AddGroupTableViewCell::AddGroupTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  addButton_ = ui::Button::create(ui::Button::Type::Custom);
  addButton_->setTitle(std::string(PatientsTexts::Groups::kAddGroup));
  contentView()->addSubview(addButton_);
}

void AddGroupTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // Content 60 points high leaves the button 44, with 8 free above and below.
  addButton_->setFrame(contentView()->bounds().insetBy(10, 8));
}

void AddGroupTableViewCell::onclickAddGroupButton() {
  services::Analytics::shared()->event(PatientsTexts::Groups::kAddGroupEvent);
  // The cell knows no screen of its own and looks for the nearest one at the touch. Without a
  // screen or a navigation controller nothing is pushed, though the event is already recorded.
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  if (auto navigation = screen ? screen->navigationController() : nullptr)
    navigation->pushViewController(AllocDeallocViewController::create<AddPatientGroupViewController>(), true);
}
