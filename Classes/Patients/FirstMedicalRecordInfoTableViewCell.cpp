/*
 * Shows a text inside a button, so that the text itself can be touched to open the diagnosis edit.
 * Each setter that can change whether editing is allowed ends in showWhetherEditable, which asks
 * editsDiagnosis and switches the button's touch and accessibility label. The setters may
 * therefore run in any order, and the state is right once the last one has run. A touch goes to
 * gotoUpdateDiagnose, which checks again and pushes the edit page with the stored record id.
 */
#include "Patients/FirstMedicalRecordInfoTableViewCell.h"

#include "Account/DoctorInfo.h"
#include "Patients/PatientsTexts.h"
#include "Patients/UpdateDiagnosisViewController.h"
#include "Tool/CommonTool.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

std::shared_ptr<FirstMedicalRecordInfoTableViewCell> FirstMedicalRecordInfoTableViewCell::cellWithTableView(
    ui::TableView& tableView) {
  if (auto cell =
          std::dynamic_pointer_cast<FirstMedicalRecordInfoTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  // The target needs a shared cell, which the constructor does not have yet. A reused cell already
  // has its target, so it is added just once per cell.
  auto cell = std::make_shared<FirstMedicalRecordInfoTableViewCell>();
  cell->textView_->addTarget(cell, &FirstMedicalRecordInfoTableViewCell::gotoUpdateDiagnose, ui::Control::TouchUpInside);
  return cell;
}

FirstMedicalRecordInfoTableViewCell::FirstMedicalRecordInfoTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  textView_ = ui::Button::create(ui::Button::Type::Custom);
  textView_->setTitleColor(ui::Color::blackColor());
  textView_->titleLabel()->setFont(ui::Font::systemFont(14));
  // Zero lines means no limit, so a long text wraps instead of being cut to one line.
  textView_->titleLabel()->setNumberOfLines(0);
  contentView()->addSubview(textView_);
  // No user id is set yet, so a new cell starts with touches off.
  showWhetherEditable();
}

void FirstMedicalRecordInfoTableViewCell::setText(const std::string& text) {
  textView_->setTitle(text);
  // The accessibility label depends on whether the title is empty, so a new text needs this too.
  showWhetherEditable();
}

void FirstMedicalRecordInfoTableViewCell::setMedicalRecordUserid(std::string userid) {
  medicalRecordUserid_ = std::move(userid);
  showWhetherEditable();
}

void FirstMedicalRecordInfoTableViewCell::setIndexPath(std::string indexPath) {
  indexPath_ = std::move(indexPath);
  showWhetherEditable();
}

bool FirstMedicalRecordInfoTableViewCell::editsDiagnosis() const {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // Without the check for an empty pid, it would equal a user id that is not set, and the text
  // would become editable.
  return base::intValue(indexPath_) == 0 && !pid.empty() && medicalRecordUserid_ == pid;
}

void FirstMedicalRecordInfoTableViewCell::showWhetherEditable() {
  // Where the text opens nothing (the basic condition, another doctor's record) a touch on it
  // is the row's own; an empty diagnosis the writer may edit is still named for the edit.
  const bool editable = editsDiagnosis();
  textView_->setUserInteractionEnabled(editable);
  textView_->setAccessibilityLabel(editable && textView_->currentTitle().empty() ? PatientsTexts::RecordInfo::kDiagnosis
                                                                                 : std::string());
}

void FirstMedicalRecordInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  textView_->setFrame(contentView()->bounds().insetBy(10, 4));
}

void FirstMedicalRecordInfoTableViewCell::gotoUpdateDiagnose() {
  // The button's state dates from the last setter call, while this reads the signed-in doctor
  // afresh.
  if (!editsDiagnosis()) return;
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  auto navigation = screen ? screen->navigationController() : nullptr;
  if (!navigation) return;
  auto edit = AllocDeallocViewController::create<UpdateDiagnosisViewController>();
  edit->setMedicalRecordId(medicalId_);
  navigation->pushViewController(edit, true);
}
