/*
 * Runs the doctor's patient list with its search and a drawer that slides in from the right. Each
 * appearance requests the list; the latest accepted answer goes to showList, which fills the
 * counts and the main table. One object serves the main table and the search results table, and
 * rowsOf decides by the table which array is meant. The drawer's state lives in the constants of
 * three constraints: setMenuOpen changes them and layoutDrawer turns them into frames.
 */
#include "Patients/ManagePatientsViewController.h"

#include "Patients/AddPatientsViewController.h"
#include "Patients/ManagePatientsTableViewCell.h"
#include "Patients/NewPatientViewController.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/PatientsGroupSetViewController.h"
#include "Patients/PatientsTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SearchText.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace managePatientsTexts = PatientsTexts::ManagePatients;

constexpr double kCountsHeight = 44;
constexpr double kMargin = 10;
constexpr double kDrawerButtonHeight = 44;
const ui::Color kGrey = ui::Color::rgba(0.6, 0.6, 0.6, 1);
// Replaces the 15 points from label() once the count of new patients is not zero.
constexpr double kNewCountFontSize = 20;

std::shared_ptr<ui::Label> label(const std::string& text, ui::Rect frame) {
  auto label = ui::Label::create(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(15));
  return label;
}

}  // namespace

// Returns copies of the patients whose name SearchText finds, in the order of the list. The query
// is prepared once, before the loop, and not for each patient.
std::vector<PatientModel> ManagePatientsViewController::matches(const std::vector<PatientModel>& patients,
                                                                std::string_view text) {
  std::vector<PatientModel> found;
  const std::string wanted = SearchText::query(text);
  for (const auto& patient : patients)
    if (SearchText::finds(patient.realname, wanted)) found.push_back(patient);
  return found;
}

void ManagePatientsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(managePatientsTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ManagePatientsViewController>();
  const ui::Rect bounds = view()->bounds();

  contentView_ = ui::View::create(bounds);
  contentView_->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(contentView_);
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(managePatientsTexts::kSearchPlaceholder);
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  contentView_->addSubview(searchBar_);

  const double half = bounds.width() / 2;
  const double y = ui::SearchBar::kHeight;
  contentView_->addSubview(label(managePatientsTexts::kMyPatients, {kMargin, y, 70, kCountsHeight}));
  // The caption takes 70 points after the margin and the count gets the rest of the left half: at
  // a width of 320 that is 160 - 10 - 70 = 80.
  myPatientLabel_ = label("0", {kMargin + 70, y, half - kMargin - 70, kCountsHeight});
  contentView_->addSubview(myPatientLabel_);
  auto newButton = ui::Button::create(ui::Button::Type::Custom, {half, y, 60, kCountsHeight});
  newButton->setTitle(managePatientsTexts::kNewPatients);
  newButton->addTarget(self, &ManagePatientsViewController::onclickNewPatientButton, ui::Control::TouchUpInside);
  contentView_->addSubview(newButton);
  myNewPatientLabel_ = label("0", {half + 60, y, half - 60 - kMargin, kCountsHeight});
  myNewPatientLabel_->setTextColor(kGrey);
  contentView_->addSubview(myNewPatientLabel_);

  // The list takes what the search bar and the counts leave; the clamp avoids a negative height in
  // a very low view.
  const ui::Rect listFrame{0, y + kCountsHeight, bounds.width(), std::max(0.0, bounds.height() - y - kCountsHeight)};
  tableView_ = ui::TableView::create(listFrame);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  contentView_->addSubview(tableView_);
  // Shares the table's frame because the two replace each other: showList hides one when it shows
  // the other. It stays hidden until the first answer, so an unloaded list is not announced as
  // empty.
  noPatientView_ = ui::View::create(listFrame);
  noPatientView_->addSubview(label(managePatientsTexts::kNoPatient, {0, 40, listFrame.width(), 30}));
  noPatientView_->setHidden(true);
  contentView_->addSubview(noPatientView_);

  searchController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  // The results table asks the same methods as the main one, so each of them has to go through
  // rowsOf before it touches a row.
  searchController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

  rightView_ = ui::View::create();
  rightView_->setBackgroundColor(ui::Color::white(0.2));
  // The tag, not the title or position, tells onclickRightDrawerButton which page to open, so a
  // new button also needs a case there.
  const std::pair<int, const char*> drawerButtons[] = {
      {managePatientsTexts::kGroupsTag, managePatientsTexts::kGroups},
      {managePatientsTexts::kAddPatientsTag, managePatientsTexts::kAddPatients}};
  double buttonY = 0;
  for (const auto& [tag, title] : drawerButtons) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, buttonY, kDrawerWidth, kDrawerButtonHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->addTarget(self, &ManagePatientsViewController::onclickRightDrawerButton, ui::Control::TouchUpInside);
    rightView_->addSubview(button);
    buttonY += kDrawerButtonHeight;
  }
  // Added after the content view, so the drawer lies above it.
  view()->addSubview(rightView_);
  // These constants describe the closed drawer and must match what setMenuOpen(false, ...) sets,
  // as isMenuOpen reads them from the start.
  viewLeading_ = ui::LayoutConstraint::create(view(), 0);
  viewTrailing_ = ui::LayoutConstraint::create(view(), 0);
  rightViewTrailing_ = ui::LayoutConstraint::create(view(), -kDrawerWidth);
  // Reads both views and all three constraints, so it can run only after they have been created.
  layoutDrawer();

  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(managePatientsTexts::kDrawerImage, self, &ManagePatientsViewController::RightDown));
}

// Loads on every appearance and not just once, so changes made on a pushed page show up on return.
void ManagePatientsViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  getPatientsList();
}

void ManagePatientsViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The frames are computed from the view's bounds, so a new size needs them set again; the
  // constants keep the drawer open or closed meanwhile.
  layoutDrawer();
}

void ManagePatientsViewController::layoutDrawer() {
  const ui::Rect bounds = view()->bounds();
  // The content keeps its width and slides; the drawer's right edge sits `rightViewTrailing` in from the right.
  contentView_->setFrame({viewLeading_->constant(), 0, bounds.width() - viewLeading_->constant() - viewTrailing_->constant(),
                          bounds.height()});
  // Closed, the constant is -kDrawerWidth and the two widths cancel out, leaving x at the view's
  // right edge, just out of sight. Open, it is 0 and the drawer ends flush with that edge.
  rightView_->setFrame({bounds.width() - kDrawerWidth - rightViewTrailing_->constant(), 0, kDrawerWidth, bounds.height()});
}

// Several loads can be under way at once, since each appearance starts one. The ticket marks this
// one, so that its answer counts only while no newer load has started. The weak pointer lets the
// screen go away without waiting for the request.
void ManagePatientsViewController::getPatientsList() {
  const RequestGeneration::Ticket load = latestLoad_.start();
  std::weak_ptr<ManagePatientsViewController> weak = weakSelf<ManagePatientsViewController>();
  PatientsApi::patientList("0", [weak, load](const ApiAnswer<PatientsApi::PatientList>& answer) {
    auto self = weak.lock();
    // An older load answering late would bring back a list the newer one replaced.
    if (!self || !self->latestLoad_.isLatest(load)) return;
    // A refused answer ends here, so the list and counts shown before stay as they are.
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->showList(answer.value());
  });
}

// Expects an accepted answer. The array is replaced before reloadData, because the table asks for
// its rows from that array.
void ManagePatientsViewController::showList(const PatientsApi::PatientList& list) {
  patientsArr_.clear();
  // The count arrives as text, so it is converted for the comparison but shown as sent.
  if (base::intValue(list.newpatient) != 0) {
    myNewPatientLabel_->setFont(ui::Font::systemFont(kNewCountFontSize));
    myNewPatientLabel_->setTextColor(ui::Color::rgba(1, 0, 0));
  } else {
    myNewPatientLabel_->setTextColor(kGrey);
  }
  myNewPatientLabel_->setText(list.newpatient);
  // Counts the entries received, so the number agrees with the rows below it.
  myPatientLabel_->setText(std::to_string(list.list.size()));
  patientsArr_ = list.list;
  tableView_->setHidden(patientsArr_.empty());
  noPatientView_->setHidden(!patientsArr_.empty());
  tableView_->reloadData();
}

// Compares addresses: the main table gets the full list, and any other table is taken for the
// search results. The reference points into a member, so it must not be kept across a new load or
// search.
const std::vector<PatientModel>& ManagePatientsViewController::rowsOf(const ui::TableView& tableView) const {
  return &tableView == tableView_.get() ? patientsArr_ : fiterData_;
}

int ManagePatientsViewController::numberOfRowsInSection(ui::TableView& tableView, int) {
  return static_cast<int>(rowsOf(tableView).size());
}

std::shared_ptr<ui::TableViewCell> ManagePatientsViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& path) {
  auto cell = ManagePatientsTableViewCell::cellWithTableView(tableView);
  cell->loadData(rowsOf(tableView).at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> ManagePatientsViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ManagePatientsTableViewCell::kHeight;
}

void ManagePatientsViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto& rows = rowsOf(tableView);
  const auto row = static_cast<std::size_t>(path.row);
  // Guards the index against an array that has become shorter than the rows on screen; the
  // deselection above has already happened.
  if (row >= rows.size()) return;
  auto page = AllocDeallocViewController::create<PatientInfoViewController>();
  page->setModel(rows[row]);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ManagePatientsViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  searchController_->setActive(true, true);
}

// Filters the list already loaded, without a request. The results table reads fiterData_, so the
// array has to be set before the reload.
void ManagePatientsViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  fiterData_ = matches(patientsArr_, searchText);
  searchController_->searchResultsTableView()->reloadData();
}

void ManagePatientsViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

void ManagePatientsViewController::willShowSearchResultsTableView(ui::SearchDisplayController&, ui::TableView& tableView) {
  tableView.setSeparatorStyle(ui::TableView::SeparatorStyle::None);
}

// The leading constant doubles as the open flag: it is 0 when closed and -kDrawerWidth when open,
// so no separate flag can disagree with the layout.
bool ManagePatientsViewController::isMenuOpen() const { return viewLeading_->constant() != 0; }

void ManagePatientsViewController::RightDown() { setMenuOpen(!isMenuOpen(), true); }

// Closes without animation, so the frames are final on return; the tap beside the drawer and the
// ways off this screen use it.
void ManagePatientsViewController::closeMenu() { setMenuOpen(false, false); }

// Sets the constants, applies them, then rebuilds the view that catches taps beside the drawer.
// Calling it twice with the same value is harmless, since the old tap view is removed first.
void ManagePatientsViewController::setMenuOpen(bool open, bool animated) {
  // Leading and trailing change by opposite amounts, so the content slides left without changing
  // width: with a view of 320 and a drawer of w, the width is 320 + w - w = 320.
  viewLeading_->setConstant(open ? -kDrawerWidth : 0);
  viewTrailing_->setConstant(open ? kDrawerWidth : 0);
  rightViewTrailing_->setConstant(open ? 0 : -kDrawerWidth);
  if (animated) {
    std::weak_ptr<ManagePatientsViewController> weak = weakSelf<ManagePatientsViewController>();
    // The constants are already final here; only the frame changes are made inside the animation
    // block, so those are what moves.
    ui::View::animate(kDrawerDuration, [weak] {
      if (auto self = weak.lock()) self->layoutDrawer();
    });
  } else {
    layoutDrawer();
  }
  // Runs for closing as well as opening. A tap view left behind would go on covering the list and
  // swallow its touches.
  if (fullView_) fullView_->removeFromSuperview();
  fullView_.reset();
  if (!open) return;
  const ui::Rect screen = ui::Screen::main().bounds();
  // Covers the part of the screen left of the drawer, so the drawer's buttons stay reachable while
  // a tap elsewhere closes it. It is transparent, so the list stays visible beneath.
  fullView_ = ui::View::create({0, 0, screen.width() - kDrawerWidth, screen.height()});
  fullView_->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<ManagePatientsViewController>(), &ManagePatientsViewController::closeMenu);
  fullView_->addGestureRecognizer(tap);
  // Added last to lie above the content, which would otherwise receive the taps.
  view()->addSubview(fullView_);
}

void ManagePatientsViewController::onclickRightDrawerButton(ui::Button& sender) {
  // Closed before the push, so that the doctor finds the plain list on coming back.
  if (isMenuOpen()) closeMenu();
  auto navigation = navigationController();
  if (!navigation) return;
  switch (sender.tag()) {
    case managePatientsTexts::kGroupsTag:
      navigation->pushViewController(AllocDeallocViewController::create<PatientsGroupSetViewController>(), true);
      return;
    case managePatientsTexts::kAddPatientsTag:
      // The event is recorded only once a navigation controller is known, so it goes with an
      // actual push.
      services::Analytics::shared()->event(managePatientsTexts::kAddPatientEvent);
      navigation->pushViewController(AllocDeallocViewController::create<AddPatientsViewController>(), true);
      return;
    default: return;
  }
}

void ManagePatientsViewController::onclickNewPatientButton() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<NewPatientViewController>(), true);
}

void ManagePatientsViewController::comeBack() {
  // The drawer and its tap view are put away before the base class handles the return.
  if (isMenuOpen()) closeMenu();
  BasicViewController::comeBack();
}
