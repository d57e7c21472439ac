/*
 * Drives a search bar and two tables from one object: a fixed menu in two sections and the list of
 * doctors found. Both tables use this screen as data source and delegate, so the callbacks that
 * differ between them ask isResults(table) first. A search fills filterData_ and reloads the
 * results table, while the menu's titles are set once on loading.
 */
#include "Contacts/ToolAddFriendViewController.h"

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FindColleaguesMenu.h"
#include "Contacts/FriendListTableViewCell.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"

void ToolAddFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(ContactsTexts::AddNewFriend::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  filterData_.clear();
  auto self = selfAs<ToolAddFriendViewController>();
  const ui::Rect bounds = view()->bounds();
  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  view()->addSubview(searchBar_);
  // The height is clamped at zero, so a view shorter than the search bar gives an empty table
  // frame and not a negative height.
  tableView_ = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)},
      ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);

  // The display controller brings its own results table. Pointing that table's data source and
  // delegate here is what makes the isResults checks in the callbacks necessary.
  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  searchDisplayController_->searchResultsTableView()->setBackgroundColor(ui::Color::redColor());
  topArray_ = FindColleaguesMenu::topTitles();
  midArray_ = FindColleaguesMenu::midTitles();
}

// Layout may be asked for before viewDidLoad has built the views. The bar is created before the
// table, so a present tableView_ means that searchBar_ can be used too.
void ToolAddFriendViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  tableView_->setFrame(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

int ToolAddFriendViewController::numberOfSections(ui::TableView& table) { return isResults(table) ? 1 : 2; }

// The counts come from the same arrays that cellForRowAtIndexPath indexes. Any change to
// filterData_ therefore needs a reload of the results table, or a stale row number would make at()
// throw.
int ToolAddFriendViewController::numberOfRowsInSection(ui::TableView& table, int section) {
  if (isResults(table)) return static_cast<int>(filterData_.size());
  return static_cast<int>(section == 0 ? topArray_.size() : midArray_.size());
}

std::shared_ptr<ui::TableViewCell> ToolAddFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
  const auto row = static_cast<std::size_t>(path.row);
  if (isResults(table)) return FriendListTableViewCell::dequeue(table, filterData_.at(row));
  return FindColleaguesMenu::menuCell(table, path.section == 0 ? topArray_.at(row) : midArray_.at(row));
}

std::optional<double> ToolAddFriendViewController::heightForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath&) {
  return isResults(table) ? FriendListTableViewCell::kRowHeight : FindColleaguesMenu::kRowHeight;
}

std::optional<double> ToolAddFriendViewController::heightForHeaderInSection(ui::TableView&, int) {
  return kSectionHeaderHeight;
}

std::optional<double> ToolAddFriendViewController::heightForFooterInSection(ui::TableView&, int) {
  return kSectionFooterHeight;
}

// The row is deselected first so that the highlight fades whatever follows. A menu row opens
// something only when screenForRow gives a screen and this controller sits in a navigation stack.
void ToolAddFriendViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // A doctor found is asked for through the row's "添加" alone.
  if (isResults(table)) return;
  auto screen = FindColleaguesMenu::screenForRow(path);
  auto navigation = navigationController();
  if (screen && navigation) navigation->pushViewController(screen, true);
}

bool ToolAddFriendViewController::searchBarShouldBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
  return true;
}

// Each search takes a new ticket, and only the answer to the latest one may change the rows. If
// "Li" is searched and then "Wang", a late answer for "Li" fails isLatest and cannot replace the
// rows for "Wang".
void ToolAddFriendViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  const RequestGeneration::Ticket search = searchGeneration_.start();
  std::weak_ptr<ToolAddFriendViewController> weak = weakSelf<ToolAddFriendViewController>();
  ContactsApi::searchFriend(searchBar.text(), [weak, search](const ApiAnswer<std::vector<SearchFriendModel>>& answer) {
    auto self = weak.lock();
    // A failed call leaves the previous rows in place, whereas a refusal passes this line and
    // empties the list below.
    if (!self || !self->searchGeneration_.isLatest(search) || answer.isFailed()) return;
    // value() is read only from an accepted answer. The rows must be replaced before reloadData,
    // which makes the table ask for the new count and cells.
    self->filterData_ = answer.isAccepted() ? answer.value() : std::vector<SearchFriendModel>{};
    self->searchDisplayController_->searchResultsTableView()->reloadData();
  });
  // Gives up the keyboard focus without waiting for the answer, which is handled in the callback
  // above.
  searchBar.resignFirstResponder();
}

// Undoes what searchBarShouldBeginEditing showed, and clears the typed text.
void ToolAddFriendViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}
