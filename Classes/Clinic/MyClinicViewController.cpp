/*
 * Lists the clinic services with state labels from the server and opens a page chosen by row and
 * label. Each appearance calls getServiceState; its reply goes to received, which fills the labels
 * and reloads the table, or to failed, which puts a placeholder in the table's place. The label
 * vector drives the table: its size is the number of sections, and a tap passes the label itself
 * to pageFor. Row names, labels, event names and the Row values share one order and must change
 * together.
 */
#include "Clinic/MyClinicViewController.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicKeys.h"
#include "Clinic/ClinicTexts.h"
#include "Clinic/FamilyDoctorSettingViewController.h"
#include "Clinic/MyClinicFailedViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/PhoneDoctorSettingViewController.h"
#include "Clinic/ReservationPlusSettingViewController.h"
#include "Clinic/SetFamilyDoctorViewController.h"
#include "Clinic/SetPhoneDoctorViewController.h"
#include "Clinic/SetReservationViewController.h"
#include "Questions/QuestionsScreens.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SettingTableViewCell.h"
#include "services/Analytics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace myClinicTexts = ClinicTexts::MyClinic;
namespace labels = ClinicTexts::State;

constexpr double kHeaderHeight = 16;
constexpr double kFooterHeight = 0.01;

// These values are the table's section numbers, since each service has a section of its own with
// one row.
enum Row { kQuestionArea, kReservation, kPhoneDoctor, kFamilyDoctor };

// Makes an introduction page and gives it the label before it is pushed.
template <typename Page>
std::shared_ptr<ui::ViewController> withState(const std::string& label) {
  auto page = AllocDeallocViewController::create<Page>();
  page->setState(label);
  return page;
}

// The page of an appointment-slot, phone-doctor or family-doctor row by its label.
template <typename Settings, typename Introduction>
std::shared_ptr<ui::ViewController> servicePage(const std::string& label, std::int32_t refusedIndex) {
  // This page keeps its default origin of 0, so its back arrow pops it alone.
  if (label == labels::kUnderReview) return AllocDeallocViewController::create<MyClinicIngViewController>();
  if (label == labels::kOpen) return AllocDeallocViewController::create<Settings>();
  if (label == labels::kRefused) {
    auto refused = AllocDeallocViewController::create<MyClinicFailedViewController>();
    // The index tells the refusal page which service was refused, and so what its button does.
    refused->setIndex(refusedIndex);
    return refused;
  }
  // Any other label, an unexpected one included, ends at the introduction, so a page always comes
  // back.
  return withState<Introduction>(label);
}

}  // namespace

// The order here has to match Row and the row names: question area, appointment slots, phone
// doctor, family doctor.
std::vector<std::string> MyClinicViewController::labels(const ClinicServiceState& state) {
  return {ClinicServiceState::datiLabel(state.dati), ClinicServiceState::yuyueLabel(state.yuyue),
          ClinicServiceState::phoneLabel(state.phone), ClinicServiceState::familyLabel(state.family)};
}

void MyClinicViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(myClinicTexts::kTitle);
  // With no labels the table has no sections, so it stays empty until the first state arrives.
  serviceStateArr_.clear();
  myClinicArray_.assign(std::begin(myClinicTexts::kRows), std::end(myClinicTexts::kRows));
  auto self = selfAs<MyClinicViewController>();
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  view()->addSubview(tableView_);
}

void MyClinicViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // Asking here rather than in viewDidLoad refreshes the labels after the doctor returns from a
  // page that may have changed a state.
  getServiceState();
}

void MyClinicViewController::getServiceState() {
  std::weak_ptr<MyClinicViewController> weak = weakSelf<MyClinicViewController>();
  // Each request takes a ticket, and only the latest one's reply is used. If the screen appears
  // twice before an answer, the first reply is dropped whether it comes before or after the
  // second.
  const RequestGeneration::Ticket ticket = stateRequests_.start();
  // The callback holds the screen weakly: a reply that arrives after the screen is gone finds
  // nothing and returns.
  ClinicApi::serviceState(ClinicApi::Method::Post, [weak, ticket](const ApiAnswer<std::optional<ClinicServiceState>>& answer) {
    auto screen = weak.lock();
    // Coming on screen again asked anew: an older reply that comes later says less.
    if (!screen || !screen->stateRequests_.isLatest(ticket)) return;
    // A refusal only shows its message; the table and its labels stay as they were. A failure,
    // next, replaces the table with the placeholder.
    if (answer.isRefused()) return screen->showMessage(answer.text());
    if (answer.isFailed()) return screen->failed();
    // A reply without a state object leaves the labels as they were.
    if (answer.value()) screen->received(*answer.value());
  });
}

void MyClinicViewController::received(const ClinicServiceState& state) {
  serviceStateArr_ = labels(state);
  // A failure before hid the table under the network placeholder: the labels are back, so is the table.
  removeErrorView(view(), kNetworkErrorTag);
  tableView_->setHidden(false);
  tableView_->reloadData();
}

// The labels are kept while the table is hidden. The placeholder goes in under kNetworkErrorTag,
// the same tag received uses to take it away.
void MyClinicViewController::failed() {
  ScreenMessage::showNetworkFailure();
  addSubviewWithNoData(view(), kNetworkErrorTag);
  tableView_->setHidden(true);
}

void MyClinicViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

// One section per label: 0 before the first state arrives, 4 after it.
int MyClinicViewController::numberOfSections(ui::TableView&) { return static_cast<int>(serviceStateArr_.size()); }

int MyClinicViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> MyClinicViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(
      table.dequeueReusableCell(SettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = SettingTableViewCell::create();
  // The service is picked by section, as the row within a section is always 0. Both lookups are
  // range checked, and the name list must be at least as long as the labels.
  const auto row = static_cast<std::size_t>(path.section);
  cell->nameLabel()->setText(myClinicArray_.at(row));
  cell->userIdLabel()->setHidden(false);
  cell->userIdLabel()->setText(serviceStateArr_.at(row));
  return cell;
}

std::optional<double> MyClinicViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> MyClinicViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> MyClinicViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void MyClinicViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const int row = path.section;
  // The check comes before the event name and the label are looked up, as both are indexed
  // unchecked.
  if (row < 0 || row >= static_cast<int>(serviceStateArr_.size())) return;
  services::Analytics::shared()->event(ClinicKeys::kMyClinicEvents[row]);
  // The page is chosen from the label now held, which is the one shown in the cell after a reload.
  auto page = pageFor(row, serviceStateArr_[static_cast<std::size_t>(row)]);
  if (auto navigation = navigationController(); navigation && page) navigation->pushViewController(page, true);
}

// Gives null for a row outside the four services, and the caller then pushes nothing. The case
// labels are Row values; the qualified constants passed on are the refusal page's own indices.
std::shared_ptr<ui::ViewController> MyClinicViewController::pageFor(int row, const std::string& label) const {
  switch (row) {
    // The question area skips servicePage: its label goes straight to the page, whatever the
    // state.
    case kQuestionArea: return QuestionsScreens::questionAreaSetting(label);
    case kReservation:
      return servicePage<SetReservationViewController, ReservationPlusSettingViewController>(
          label, MyClinicFailedViewController::kReservation);
    case kPhoneDoctor:
      return servicePage<SetPhoneDoctorViewController, PhoneDoctorSettingViewController>(
          label, MyClinicFailedViewController::kPhoneDoctor);
    case kFamilyDoctor:
      return servicePage<SetFamilyDoctorViewController, FamilyDoctorSettingViewController>(
          label, MyClinicFailedViewController::kFamilyDoctor);
    default: return nullptr;
  }
}

void MyClinicViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout can run before viewDidLoad has made the table.
  if (tableView_) tableView_->setFrame(view()->bounds());
}
