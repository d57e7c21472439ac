/*
 * Loads the patient list and shows it either as table rows or as a notice when it is empty.
 * viewDidLoad builds both views and then calls getPatientsList, whose accepted answer goes through
 * showList into patientsArr_, the one source for the row count and the cells. Rows call
 * getPatientsList again after an invitation, so loads can overlap, and only the latest one may
 * change the screen.
 */
#include "Patients/ServicePatientViewController.h"

#include "Patients/PatientsTexts.h"
#include "Patients/ServicePatientTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
namespace servicePatientsTexts = PatientsTexts::ServicePatients;
}  // namespace

void ServicePatientViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(servicePatientsTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  auto self = selfAs<ServicePatientViewController>();
  const ui::Rect bounds = view()->bounds();
  tableView_ = ui::TableView::create(bounds);
  // The table is given weak pointers to the screen that owns it, which avoids an ownership cycle.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  noPatientView_ = ui::View::create(bounds);
  auto label = ui::Label::create({0, 40, bounds.width(), 30});
  label->setText(servicePatientsTexts::kNoPatient);
  label->setTextAlignment(ui::TextAlignment::Center);
  noPatientView_->addSubview(label);
  // Hidden until an accepted answer proves the list empty, so the notice does not appear while the
  // first load is under way or after it fails.
  noPatientView_->setHidden(true);
  view()->addSubview(noPatientView_);
  // Comes last because showList uses both the table and the notice.
  getPatientsList();
}

void ServicePatientViewController::getPatientsList() {
  // Each load takes a new ticket. If load 1 answers after load 2 has started, its ticket is no
  // longer the latest and its answer is dropped, errors included, so an old list cannot replace a
  // newer one.
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<ServicePatientViewController> weak = weakSelf<ServicePatientViewController>();
  PatientsApi::patientList("2", [weak, load](const ApiAnswer<PatientsApi::PatientList>& answer) {
    auto self = weak.lock();
    if (!self || !self->latestLoad_.isLatest(load)) return;
    // Only an accepted answer touches the list; after a failure or refusal the rows already shown
    // stay.
    if (answer.isAccepted()) return self->showList(answer.value());
    // This list says nothing for a refusal without a message.
    if (answer.isFailed() || !answer.text().empty()) ScreenMessage::showNotAccepted(answer);
  });
}

void ServicePatientViewController::showList(const PatientsApi::PatientList& list) {
  // The array is replaced before reloadData, because the table then asks for counts and cells from
  // it.
  patientsArr_ = list.list;
  noPatientView_->setHidden(!patientsArr_.empty());
  tableView_->setHidden(patientsArr_.empty());
  tableView_->reloadData();
}

int ServicePatientViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(patientsArr_.size());
}

std::shared_ptr<ui::TableViewCell> ServicePatientViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& path) {
  auto cell = ServicePatientTableViewCell::cellWithTableView(tableView);
  const PatientModel& patient = patientsArr_.at(static_cast<std::size_t>(path.row));
  // The model is stored as well as painted, since the invitation button takes its number from the
  // stored copy.
  cell->setPatientModel(patient);
  cell->loadData(patient);
  return cell;
}

std::optional<double> ServicePatientViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ServicePatientTableViewCell::kHeight;
}

void ServicePatientViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}
