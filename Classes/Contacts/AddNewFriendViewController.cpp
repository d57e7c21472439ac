/*
 * Runs two tables from one object: a fixed menu under the search bar, and the results table that
 * the search display controller lays over it. The table callbacks first ask isResults which of the
 * two is calling. A server search starts only from the keyboard's search button, while typing just
 * empties fiterData_. isreload_ tells whether the current text has been searched; it decides if a
 * late answer may still fill the rows and if the empty table says that nobody was found.
 */
#include "Contacts/AddNewFriendViewController.h"

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsKeys.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FindColleaguesMenu.h"
#include "Contacts/FriendListTableViewCell.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TableView.h"

namespace texts = ContactsTexts::AddNewFriend;

namespace {
constexpr double kSpacedHeaderHeight = 16;
constexpr double kThinHeight = 0.01;
// Indexed by the row in the menu's first section, so the order has to follow that of
// FindColleaguesMenu::topTitles(): row 0 logs the department event, row 2 the local one.
constexpr const char* kMenuEvents[] = {ContactsKeys::kDepartmentEvent, ContactsKeys::kHospitalEvent,
                                       ContactsKeys::kLocalEvent};
}  // namespace

void AddNewFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  isreload_ = false;
  setTitle(texts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<AddNewFriendViewController>();
  const ui::Rect bounds = view()->bounds();
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  view()->addSubview(searchBar_);
  // The table takes the height left under the bar. The max keeps that height from going negative
  // when the view is lower than the bar.
  tableView_ = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)},
      ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);

  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  // The results table gets the same data source and delegate as the menu table, which is why the
  // callbacks below have to tell the two apart.
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  topArray_ = FindColleaguesMenu::topTitles();
  midArray_ = FindColleaguesMenu::midTitles();
  fiterData_.clear();
}

void AddNewFriendViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has built the views. Testing the table covers the search bar
  // too, since the bar is created first.
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

// Compares identity, not type: whichever table is not the menu's own counts as the results table.
bool AddNewFriendViewController::isResults(const ui::TableView& table) const { return &table != tableView_.get(); }

int AddNewFriendViewController::numberOfSections(ui::TableView& table) { return isResults(table) ? 1 : 2; }

int AddNewFriendViewController::numberOfRowsInSection(ui::TableView& table, int section) {
  if (isResults(table)) return static_cast<int>(fiterData_.size());
  return static_cast<int>(section == 0 ? topArray_.size() : midArray_.size());
}

std::shared_ptr<ui::TableViewCell> AddNewFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  // at() throws on a row beyond the list, so fiterData_ must not shrink between the row count and
  // the request for a cell.
  if (isResults(table)) return FriendListTableViewCell::dequeue(table, fiterData_.at(row));
  return FindColleaguesMenu::menuCell(table, path.section == 0 ? topArray_.at(row) : midArray_.at(row));
}

std::optional<double> AddNewFriendViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) {
  return isResults(table) ? FriendListTableViewCell::kRowHeight : FindColleaguesMenu::kRowHeight;
}

std::optional<double> AddNewFriendViewController::heightForHeaderInSection(ui::TableView&, int section) {
  // Only the second section gets a visible gap above it. The others get 0.01 and not 0, because
  // UIKit's grouped tables take a zero height as a wish for the default one.
  return section == 1 ? kSpacedHeaderHeight : kThinHeight;
}

std::optional<double> AddNewFriendViewController::heightForFooterInSection(ui::TableView&, int) { return kThinHeight; }

void AddNewFriendViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // A result's only action is its add button.
  if (isResults(table)) return;
  auto navigation = navigationController();
  if (!navigation) return;
  auto screen = FindColleaguesMenu::screenForRow(path);
  if (!screen) return;
  // Logged only once there is a screen to open and a navigation controller to push it. Rows of the
  // second section share a single event, so the row indexes kMenuEvents for section 0 alone.
  services::Analytics::shared()->event(path.section == 0 ? kMenuEvents[path.row] : ContactsKeys::kAddressListEvent);
  navigation->pushViewController(screen, true);
}

bool AddNewFriendViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  searchDisplayController_->setActive(true, true);
  return true;
}

// Each edit makes the shown results stale. Resetting isreload_ also turns away an answer still
// under way: search "Li", type on to "Lin", and the answer for "Li" is dropped.
void AddNewFriendViewController::textDidChange(ui::SearchBar&, const std::string&) {
  fiterData_.clear();
  isreload_ = false;
}

void AddNewFriendViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  // Set before the request, as the callback drops its answer when this is false.
  isreload_ = true;
  services::Analytics::shared()->event(ContactsKeys::kFriendSearchEvent);
  // The keyword is copied into the callback because isreload_ alone cannot tell two searches
  // apart. If "Li" and then "Lin" are searched, the flag is true again when the answer for "Li"
  // arrives, and only the comparison with the bar's text stops it.
  const std::string keyword = searchBar.text();
  std::weak_ptr<AddNewFriendViewController> weak = weakSelf<AddNewFriendViewController>();
  ContactsApi::searchFriend(keyword, [weak, keyword](const ApiAnswer<std::vector<SearchFriendModel>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // The answer to a keyword no longer searched would fill the results of another.
    if (!self->isreload_ || self->searchBar_->text() != keyword) return;
    // A failed call leaves rows and label as they are, so it is not shown as a search that found
    // nobody.
    if (answer.isFailed()) return;
    // An answer that did not fail but was not accepted counts as an empty list, which clears the
    // rows and brings up the no-results text.
    self->fiterData_ = answer.isAccepted() ? answer.value() : std::vector<SearchFriendModel>{};
    self->searchDisplayController_->searchResultsTableView()->reloadData();
    self->markEmptyResults();
  });
  searchBar.resignFirstResponder();
}

void AddNewFriendViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  // With the text gone, an answer still under way for a non-empty keyword no longer matches the
  // bar and is dropped.
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

bool AddNewFriendViewController::shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string&) {
  std::weak_ptr<AddNewFriendViewController> weak = weakSelf<AddNewFriendViewController>();
  // Returning true asks for a reload of the results table, which happens after this method is
  // left. The label is therefore set in a later turn of the main queue.
  base::dispatch::async(base::dispatch::mainQueue(), [weak] {
    if (auto self = weak.lock()) self->markEmptyResults();
  });
  return true;
}

void AddNewFriendViewController::markEmptyResults() {
  // A results table of another type gives null here and keeps its own label.
  auto results = std::dynamic_pointer_cast<ui::SearchResultsTableView>(searchDisplayController_->searchResultsTableView());
  if (!results) return;
  // Before a search the text is blank, so a half-typed keyword does not claim that nobody was
  // found.
  results->noResultsLabel()->setText(isreload_ ? texts::kNoResults : "");
}
