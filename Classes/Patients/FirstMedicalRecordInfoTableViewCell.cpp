#include "Patients/FirstMedicalRecordInfoTableViewCell.h"

#include "Account/DoctorInfo.h"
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
  textView_->titleLabel()->setNumberOfLines(0);
  contentView()->addSubview(textView_);
}

void FirstMedicalRecordInfoTableViewCell::setText(const std::string& text) { textView_->setTitle(text); }

void FirstMedicalRecordInfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  textView_->setFrame(contentView()->bounds().insetBy(10, 4));
}

void FirstMedicalRecordInfoTableViewCell::gotoUpdateDiagnose() {
  const std::string pid = DoctorInfo::doctorInfo().pid;
  if (base::intValue(indexPath_) != 0 || pid.empty() || medicalRecordUserid_ != pid) return;
  auto screen = CommonTool::findNearsetViewController(selfAs<ui::View>());
  auto navigation = screen ? screen->navigationController() : nullptr;
  if (!navigation) return;
  auto edit = AllocDeallocViewController::create<UpdateDiagnosisViewController>();
  edit->setMedicalRecordId(medicalId_);
  navigation->pushViewController(edit, true);
}
