/*
 * Feeds two tables through one set of data source and delegate methods, the menu and the search
 * results, and tells them apart with isResults. The search key starts a numbered request; if its
 * reply is still current it replaces fiterData_ and reloads the results table. Where
 * kind_.followsTheBar is set, an edit of the keyword clears fiterData_ and isreload_, which also
 * makes a reply still under way stale. viewDidLoad creates the views the other methods use, so it
 * has to run first.
 */
#include "Contacts/FriendSearchMenuViewController.h"

#include <algorithm>

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsKeys.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FindColleaguesMenu.h"
#include "Contacts/FriendListTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TableView.h"

namespace addNewFriendTexts = ContactsTexts::AddNewFriend;

namespace {
// Indexed by the row in the menu's first section, so the order and number of entries must match
// that section's rows: row 0 logs kDepartmentEvent, row 2 kLocalEvent.
constexpr const char* kMenuEvents[] = {ContactsKeys::kDepartmentEvent, ContactsKeys::kHospitalEvent,
                                       ContactsKeys::kLocalEvent};
}  // namespace

void FriendSearchMenuViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  isreload_ = false;
  fiterData_.clear();
  setTitle(addNewFriendTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<FriendSearchMenuViewController>();
  const ui::Rect bounds = view()->bounds();
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  // The screen owns the bar, so the bar gets only a weak reference back; a strong one would form a
  // cycle that keeps both alive.
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  view()->addSubview(searchBar_);
  // The table takes what the bar leaves of the height. A view shorter than the bar gives 0 instead
  // of a negative height.
  tableView_ = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)},
      ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);

  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  if (kind_.resultsBackground)
    searchDisplayController_->searchResultsTableView()->setBackgroundColor(*kind_.resultsBackground);
  topArray_ = FindColleaguesMenu::topTitles();
  midArray_ = FindColleaguesMenu::midTitles();
}

void FriendSearchMenuViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The bar is created before the table in viewDidLoad, so this one check covers both.
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

// Compares addresses, not contents: whatever table is not the menu counts as the results table.
bool FriendSearchMenuViewController::isResults(const ui::TableView& table) const {
  return &table != tableView_.get();
}

int FriendSearchMenuViewController::numberOfSections(ui::TableView& table) { return isResults(table) ? 1 : 2; }

int FriendSearchMenuViewController::numberOfRowsInSection(ui::TableView& table, int section) {
  if (isResults(table)) return static_cast<int>(fiterData_.size());
  return static_cast<int>(section == 0 ? topArray_.size() : midArray_.size());
}

std::shared_ptr<ui::TableViewCell> FriendSearchMenuViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
  // The row must lie within the count numberOfRowsInSection gave for the same table, since at()
  // throws beyond the end. The lists and their tables therefore have to change together.
  const auto row = static_cast<std::size_t>(path.row);
  if (isResults(table)) return FriendListTableViewCell::dequeue(table, fiterData_.at(row));
  return FindColleaguesMenu::menuCell(table, path.section == 0 ? topArray_.at(row) : midArray_.at(row));
}

std::optional<double> FriendSearchMenuViewController::heightForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath&) {
  return isResults(table) ? FriendListTableViewCell::kRowHeight : FindColleaguesMenu::kRowHeight;
}

std::optional<double> FriendSearchMenuViewController::heightForHeaderInSection(ui::TableView&, int section) {
  return section == 0 ? kind_.firstHeaderHeight : kSpacedHeaderHeight;
}

std::optional<double> FriendSearchMenuViewController::heightForFooterInSection(ui::TableView&, int) {
  return kThinHeight;
}

void FriendSearchMenuViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // A result's only action is its add button.
  if (isResults(table)) return;
  auto navigation = navigationController();
  if (!navigation) return;
  // The screen is looked up before the event is logged, so a row that leads nowhere logs nothing.
  auto screen = FindColleaguesMenu::screenForRow(path);
  if (!screen) return;
  if (kind_.logsEvents)
    services::Analytics::shared()->event(path.section == 0 ? kMenuEvents[path.row] : ContactsKeys::kAddressListEvent);
  navigation->pushViewController(screen, true);
}

bool FriendSearchMenuViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  if (kind_.activatesSearchOnEditing) searchDisplayController_->setActive(true, true);
  return true;
}

void FriendSearchMenuViewController::textDidChange(ui::SearchBar&, const std::string&) {
  if (!kind_.followsTheBar) return;
  fiterData_.clear();
  // Clearing the flag also drops a reply still under way. If "Li" is searched and the text is then
  // changed to "Lin" and back to "Li", the ticket is still the latest and the keyword matches
  // again, but isCurrent refuses the reply because isreload_ is false.
  isreload_ = false;
}

void FriendSearchMenuViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  // The ticket is taken before the request goes out, so pressing the key again makes the earlier
  // search's reply fail isLatest, even if it arrives last.
  const RequestGeneration::Ticket search = searchGeneration_.start();
  isreload_ = true;
  if (kind_.logsEvents) services::Analytics::shared()->event(ContactsKeys::kFriendSearchEvent);
  // The copy travels with the request, so that isCurrent can compare it with the bar's text when
  // the reply arrives.
  const std::string keyword = searchBar.text();
  std::weak_ptr<FriendSearchMenuViewController> weak = weakSelf<FriendSearchMenuViewController>();
  ContactsApi::searchFriend(keyword, [weak, search, keyword](const ApiAnswer<std::vector<SearchFriendModel>>& answer) {
    auto self = weak.lock();
    // A failed request leaves the present rows in place, and a screen closed in the meantime
    // ignores the reply.
    if (!self || !self->isCurrent(search, keyword) || answer.isFailed()) return;
    // Other refusals say nothing here; a keyword too long for the server is told, and the
    // results stay as they were, as after a failure.
    if (answer.isTooLong()) return (void)ScreenMessage::showMessage(answer.text());
    // The rows are replaced, not added to. A refusal other than the too-long one empties the list,
    // so rows of an earlier search do not stand under the new keyword.
    self->fiterData_ = answer.isAccepted() ? answer.value() : std::vector<SearchFriendModel>{};
    self->searchDisplayController_->searchResultsTableView()->reloadData();
    if (self->kind_.followsTheBar) self->markEmptyResults();
  });
  searchBar.resignFirstResponder();
}

// The ticket alone decides when the results do not follow the bar. Otherwise the keyword must also
// have stayed unedited since the search and still equal the bar's text.
bool FriendSearchMenuViewController::isCurrent(RequestGeneration::Ticket ticket, const std::string& keyword) const {
  if (!searchGeneration_.isLatest(ticket)) return false;
  // The answer to a keyword no longer searched would fill the results of another.
  return !kind_.followsTheBar || (isreload_ && searchBar_->text() == keyword);
}

void FriendSearchMenuViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}

bool FriendSearchMenuViewController::shouldReloadTableForSearchString(ui::SearchDisplayController&,
                                                                      const std::string&) {
  if (!kind_.followsTheBar) return true;
  std::weak_ptr<FriendSearchMenuViewController> weak = weakSelf<FriendSearchMenuViewController>();
  // The table reloads only after this method has returned true, so the empty text is set in a
  // later turn of the main queue. The weak reference covers a screen closed before that turn.
  base::dispatch::async(base::dispatch::mainQueue(), [weak] {
    if (auto self = weak.lock()) self->markEmptyResults();
  });
  return true;
}

// Does nothing when the results table is not of the type that has the label. The text is blank
// until a search has been started for the keyword shown, so an unsearched keyword is not reported
// as having no results.
void FriendSearchMenuViewController::markEmptyResults() {
  auto results = std::dynamic_pointer_cast<ui::SearchResultsTableView>(searchDisplayController_->searchResultsTableView());
  if (!results) return;
  results->noResultsLabel()->setText(isreload_ ? addNewFriendTexts::kNoResults : "");
}
