/*
 * Loads one record and shows it as a table of three sections with a single row each. viewDidLoad
 * sets the section titles and builds the table, getPatientsList asks for the record, and
 * showRecord copies the accepted reply into the fields the table reads before reloading it. The
 * section number ties these together: it is the index into sortedTitles_ and sickArr_, and
 * kCourseSection picks the other kind of cell. The record and patient ids have to be set before
 * the view loads, as the first request goes out there.
 */
#include "Patients/MedicalRecordInfoViewController.h"

#include "Account/DoctorInfo.h"
#include "Patients/AddMedicalRecordDetailViewController.h"
#include "Patients/CustomMedicalRecordInfoTableViewCell.h"
#include "Patients/FirstMedicalRecordInfoTableViewCell.h"
#include "Patients/PatientsTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {

namespace recordInfoTexts = PatientsTexts::RecordInfo;

// Sections 0 and 1 are texts held in sickArr_; this one shows courseRecordArr_ and has its own
// cell and height.
constexpr int kCourseSection = 2;

}  // namespace

void MedicalRecordInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(recordInfoTexts::kTitle);
  // The position of a title is its section number. Reordering them means changing sickArr_ in
  // showRecord and kCourseSection as well, or texts would stand under the wrong titles.
  sortedTitles_ = {recordInfoTexts::kDiagnosis, recordInfoTexts::kCondition, recordInfoTexts::kCourse};
  auto self = selfAs<MedicalRecordInfoViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  getPatientsList();
}

void MedicalRecordInfoViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // On the first showing this follows the request from viewDidLoad, whose reply is then dropped if
  // it is still on its way. On a return from the add-entry page it brings in what was added.
  getPatientsList();
}

void MedicalRecordInfoViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  tableView_->setFrame(view()->bounds());
}

void MedicalRecordInfoViewController::getPatientsList() {
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<MedicalRecordInfoViewController> weak = weakSelf<MedicalRecordInfoViewController>();
  PatientsApi::treatmentList(medicalRecordId_, patientId_,
                             [weak, load](const ApiAnswer<PatientsApi::RecordDetail>& answer) {
                               auto self = weak.lock();
                               // Replies for a closed screen or from a replaced request are
                               // dropped before showNotAccepted runs, so an outdated failure puts
                               // up no message.
                               if (!self || !self->latestLoad_.isLatest(load) || ScreenMessage::showNotAccepted(answer)) return;
                               self->showRecord(answer.value());
                             });
}

void MedicalRecordInfoViewController::showRecord(const PatientsApi::RecordDetail& record) {
  medicalRecordUserid_ = record.did;
  const std::string pid = DoctorInfo::doctorInfo().pid;
  // Without the test for an empty pid, a doctor with no id held would count as the writer of a
  // record whose did is empty too.
  if (!pid.empty() && record.did == pid) setNavRightBtn();
  // The order is that of the sections: the diagnosis at 0, the basic condition at 1.
  sickArr_ = {record.sickname, record.sickinfo};
  courseRecordArr_ = record.list;
  tableView_->reloadData();
}

void MedicalRecordInfoViewController::setNavRightBtn() {
  // Once shown it stays while the screen lives.
  if (navigationItem()->rightBarButtonItem()) return;
  navigationItem()->setRightBarButtonItem(ScreenButtons::barButton(PatientsTexts::kRecordEditImage,
                                                                    selfAs<MedicalRecordInfoViewController>(),
                                                                    &MedicalRecordInfoViewController::RightDown));
}

void MedicalRecordInfoViewController::RightDown() {
  auto add = AllocDeallocViewController::create<AddMedicalRecordDetailViewController>();
  add->setMedicalRecordId(medicalRecordId_);
  add->setPatientId(patientId_);
  if (auto navigation = navigationController()) navigation->pushViewController(add, true);
}

// The count comes from the titles and not from the reply, so the three headers stand there while
// the record is still loading.
int MedicalRecordInfoViewController::numberOfSections(ui::TableView&) { return static_cast<int>(sortedTitles_.size()); }

int MedicalRecordInfoViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> MedicalRecordInfoViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                         const ui::IndexPath& path) {
  if (path.section == kCourseSection) {
    auto cell = CustomMedicalRecordInfoTableViewCell::cellWithTableView(tableView);
    // The cell needs the entries before it reloads its own inner table. heightForRowAtIndexPath
    // measures the same array, which keeps the row as high as its content.
    cell->setDetailArray(courseRecordArr_);
    cell->reloadSelfTableView();
    return cell;
  }
  auto cell = FirstMedicalRecordInfoTableViewCell::cellWithTableView(tableView);
  const auto section = static_cast<std::size_t>(path.section);
  // sickArr_ is empty until the first accepted reply, and the test keeps a row drawn before that
  // from reading past its end.
  if (section < sickArr_.size()) cell->setText(sickArr_[section]);
  cell->setMedicalId(medicalRecordId_);
  cell->setMedicalRecordUserid(medicalRecordUserid_);
  // The section goes along as text, "0" for the diagnosis and "1" for the basic condition, which
  // lets one cell class serve both.
  cell->setIndexPath(std::to_string(path.section));
  return cell;
}

std::optional<double> MedicalRecordInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  if (path.section == kCourseSection) return CustomMedicalRecordInfoTableViewCell::heightFor(courseRecordArr_);
  return FirstMedicalRecordInfoTableViewCell::kHeight;
}

std::optional<double> MedicalRecordInfoViewController::heightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::shared_ptr<ui::View> MedicalRecordInfoViewController::viewForHeaderInSection(ui::TableView& tableView, int section) {
  auto header = ui::View::create({0, 0, tableView.bounds().width(), kHeaderHeight});
  header->setBackgroundColor(ui::Color::rgb255(243, 243, 243));
  auto title = ui::Label::create({10, 6, 100, 22});
  title->setTextColor(ui::Color::white(0.6));
  // A negative section would turn into a huge index in the cast and fail the same test, leaving
  // the title without text.
  if (const auto index = static_cast<std::size_t>(section); index < sortedTitles_.size())
    title->setText(sortedTitles_[index]);
  header->addSubview(title);
  return header;
}

void MedicalRecordInfoViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  // Only the highlight is taken back; a tap on a row opens nothing from here.
  tableView.deselectRowAtIndexPath(path, true);
}
