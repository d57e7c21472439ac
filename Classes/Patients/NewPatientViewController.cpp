/*
 * Lists the patients the server returns for one kind of request, under a strip with a button and a
 * text from the same reply. viewDidLoad builds the views, and each viewWillAppear sends a request
 * whose accepted reply reaches showList. That method replaces patientsArr_, which the rows and the
 * taps read, and decides whether the no-data text is seen. A row opens the patient's page, and the
 * button opens the page of served patients.
 */
#include "Patients/NewPatientViewController.h"

#include "Patients/ManagePatientsTableViewCell.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/PatientsTexts.h"
#include "Patients/ServicePatientViewController.h"
#include "Tool/ScreenMessage.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace newPatientsTexts = PatientsTexts::NewPatients;

constexpr double kHeaderHeight = 44;
constexpr double kMargin = 10;
constexpr double kButtonWidth = 110;

}  // namespace

void NewPatientViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(newPatientsTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  view()->setBackgroundColor(ui::Color::whiteColor());
  auto self = selfAs<NewPatientViewController>();
  const ui::Rect bounds = view()->bounds();

  // The button and serverLabel_ share the strip above the list. In a width of 320 the button takes
  // 10 to 120 and the label the remaining 190 points, up to 310.
  auto serverButton = ui::Button::create(ui::Button::Type::Custom, {kMargin, 0, kButtonWidth, kHeaderHeight});
  serverButton->setTitle(newPatientsTexts::kServedButton);
  serverButton->setTitleColor(ui::Color::blackColor());
  serverButton->addTarget(self, &NewPatientViewController::onclickServerButton, ui::Control::TouchUpInside);
  view()->addSubview(serverButton);
  serverLabel_ = ui::Label::create({kMargin + kButtonWidth, 0, bounds.width() - 2 * kMargin - kButtonWidth, kHeaderHeight});
  serverLabel_->setFont(ui::Font::systemFont(15));
  serverLabel_->setTextColor(ui::Color::rgba(0.6, 0.6, 0.6, 1));
  view()->addSubview(serverLabel_);

  // The list gets what the strip leaves: 436 points of a view 480 high. The lower bound of 0 keeps
  // a view lower than the strip from giving a negative height.
  const ui::Rect listFrame{0, kHeaderHeight, bounds.width(), std::max(0.0, bounds.height() - kHeaderHeight)};
  tableView_ = ui::TableView::create(listFrame);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  // Added after the table so that it lies over the empty rows, and hidden at first so that it is
  // not seen before a reply has come.
  nodataLabel_ = ui::Label::create({0, kHeaderHeight + 40, bounds.width(), 30});
  nodataLabel_->setText(newPatientsTexts::kNoData);
  nodataLabel_->setTextAlignment(ui::TextAlignment::Center);
  nodataLabel_->setHidden(true);
  view()->addSubview(nodataLabel_);
}

void NewPatientViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Sent on every appearance, so a change made on a page opened from here shows on return. The
  // views already exist, as viewDidLoad runs before this.
  getPatientsList();
}

void NewPatientViewController::getPatientsList() {
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<NewPatientViewController> weak = weakSelf<NewPatientViewController>();
  PatientsApi::patientList("1", [weak, load](const ApiAnswer<PatientsApi::PatientList>& answer) {
    auto self = weak.lock();
    // An older load answering late would bring back a list the newer one replaced.
    if (!self || !self->latestLoad_.isLatest(load)) return;
    // An answer that was not accepted ends here, leaving the rows and texts of the last good reply
    // on screen.
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->showList(answer.value());
  });
}

void NewPatientViewController::showList(const PatientsApi::PatientList& list) {
  serverLabel_->setText(list.servered);
  patientsArr_ = list.list;
  // Follows the new list in both directions: shown for an empty one, hidden again once a later
  // reply has patients.
  nodataLabel_->setHidden(!patientsArr_.empty());
  tableView_->reloadData();
}

int NewPatientViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(patientsArr_.size()); }

std::shared_ptr<ui::TableViewCell> NewPatientViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& path) {
  auto cell = ManagePatientsTableViewCell::cellWithTableView(tableView);
  // The row count comes from the same vector, and showList reloads the table right after replacing
  // it, so at() finds every row asked for.
  cell->loadData(patientsArr_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> NewPatientViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ManagePatientsTableViewCell::kHeight;
}

void NewPatientViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // Checked before the page is created, since the index below is not checked by the vector itself.
  if (row >= patientsArr_.size()) return;
  auto page = AllocDeallocViewController::create<PatientInfoViewController>();
  // The page gets the patient's whole entry from the list and not just an id.
  page->setModel(patientsArr_[row]);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void NewPatientViewController::onclickServerButton() {
  // The page is created only when there is a navigation controller to push it; without one the tap
  // does nothing.
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ServicePatientViewController>(), true);
}
