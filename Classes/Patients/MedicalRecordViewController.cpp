/*
 * Shows either a table of records or a text saying there are none, and sets the bar button from
 * the same reply. viewDidLoad only builds the two views; the request goes out in viewDidAppear,
 * and showList updates the button first and then picks the view to show. medicalRecordArr_ feeds
 * the table and the row taps, while sickInfo_ is kept for the page that RightDown opens. The
 * patient's id has to be set before the screen appears, since the request and both pages it leads
 * to use it.
 */
#include "Patients/MedicalRecordViewController.h"

#include "Patients/AddMedicalRecordViewController.h"
#include "Patients/MedicalRecordInfoViewController.h"
#include "Patients/MedicalRecordTableViewCell.h"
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

namespace recordsTexts = PatientsTexts::Records;

void MedicalRecordViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(recordsTexts::kTitle);
  medicalRecordArr_.clear();
  auto self = selfAs<MedicalRecordViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  nonePageView_ = ui::View::create(view()->bounds());
  auto empty = ui::Label::create({0, 60, view()->bounds().width(), 30});
  empty->setText(recordsTexts::kNoRecord);
  empty->setTextColor(ui::Color::grayColor());
  nonePageView_->addSubview(empty);
  // Hidden until a reply says there are no records, so the text does not flash up while the first
  // request is under way.
  nonePageView_->setHidden(true);
  view()->addSubview(nonePageView_);
}

void MedicalRecordViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Coming back from either pushed page also ends here, so a record added there is listed without
  // any message between the pages.
  getPatientsList();
}

void MedicalRecordViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  tableView_->setFrame(view()->bounds());
  nonePageView_->setFrame(view()->bounds());
}

void MedicalRecordViewController::getPatientsList() {
  // If the screen appears twice in quick succession, the second ticket makes the first outdated,
  // and a late first reply cannot overwrite the newer list.
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<MedicalRecordViewController> weak = weakSelf<MedicalRecordViewController>();
  PatientsApi::treatmentIndex(patientId_, [weak, load](const ApiAnswer<PatientsApi::RecordList>& answer) {
    auto self = weak.lock();
    if (!self || !self->latestLoad_.isLatest(load) || ScreenMessage::showNotAccepted(answer)) return;
    self->showList(answer.value());
  });
}

void MedicalRecordViewController::showList(const PatientsApi::RecordList& list) {
  // Zero is the value that allows a new record; any other takes the button away, which matters
  // when an earlier reply had put it there.
  if (list.iscreate != 0) {
    navigationItem()->setRightBarButtonItem(nullptr);
  } else {
    setNavRightBtn();
    // Kept only along with the button, as RightDown is its only reader.
    sickInfo_ = list.sickinfo;
  }
  // This comes after the button is settled, so a patient without records can still be given a
  // first one.
  if (list.data.empty()) {
    // The rows held stay, hidden: the server said there are none now.
    nonePageView_->setHidden(false);
    tableView_->setHidden(true);
    return;
  }
  nonePageView_->setHidden(true);
  // An earlier empty reply may have hidden the table, so both views are switched back before the
  // new rows are loaded.
  tableView_->setHidden(false);
  medicalRecordArr_ = list.data;
  tableView_->reloadData();
}

void MedicalRecordViewController::setNavRightBtn() {
  navigationItem()->setRightBarButtonItem(ScreenButtons::barButton(
      PatientsTexts::kRecordEditImage, selfAs<MedicalRecordViewController>(), &MedicalRecordViewController::RightDown));
}

void MedicalRecordViewController::RightDown() {
  auto add = AllocDeallocViewController::create<AddMedicalRecordViewController>();
  // The button exists only after a reply that also filled sickInfo_, so the text is in place by
  // the time of a tap.
  add->setSickInfo(sickInfo_);
  add->setPatientId(patientId_);
  if (auto navigation = navigationController()) navigation->pushViewController(add, true);
}

int MedicalRecordViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(medicalRecordArr_.size());
}

std::shared_ptr<ui::TableViewCell> MedicalRecordViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& path) {
  auto cell = MedicalRecordTableViewCell::cellWithTableView(tableView);
  // at() throws for a row outside the list; the row count is taken from the same vector, so the
  // two agree as long as every change to it is followed by a reload.
  cell->loadData(medicalRecordArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> MedicalRecordViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return MedicalRecordTableViewCell::kHeight;
}

void MedicalRecordViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // Tested before the page is made, so a row that is no longer in the list opens nothing.
  if (row >= medicalRecordArr_.size()) return;
  auto record = AllocDeallocViewController::create<MedicalRecordInfoViewController>();
  record->setMedicalRecordId(medicalRecordArr_[row].medicalRecordId);
  record->setPatientId(patientId_);
  if (auto navigation = navigationController()) navigation->pushViewController(record, true);
}
