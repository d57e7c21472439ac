/*
 * Runs live searches and serves their results as the rows of its own table. realtimeSearch() takes
 * a ticket and passes the source to the shared search utility; the callback stores the result in
 * resultsSource_ and reloads the table, which then asks the methods below for rows. Those forward
 * to the owner's blocks where set and otherwise use defaults. Controllers should come from
 * create(), because the constructor alone does not make the object its table's data source and
 * delegate.
 */
#include "Tool/EMSearchDisplayController.h"

#include "Tool/BaseTableViewCell.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kContactCell = "ContactListCell";
}  // namespace

std::shared_ptr<EMSearchDisplayController> EMSearchDisplayController::create(
    std::shared_ptr<ui::SearchBar> searchBar, const std::shared_ptr<ui::ViewController>& contents) {
  auto controller = std::make_shared<EMSearchDisplayController>(std::move(searchBar), contents);
  controller->attachToSearchBar();
  // Needs a finished shared object, so it cannot move into the constructor. The weak pointers keep
  // the controller from owning itself through its table.
  controller->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(controller));
  controller->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(controller));
  return controller;
}

EMSearchDisplayController::EMSearchDisplayController(std::shared_ptr<ui::SearchBar> searchBar,
                                                     const std::shared_ptr<ui::ViewController>& contents)
    : ui::SearchDisplayController(std::move(searchBar), contents) {}

void EMSearchDisplayController::realtimeSearch(RealtimeSearchUtil::Source source, const std::string& searchText,
                                               RealtimeSearchUtil::Selector selector) {
  // Taken before the search is handed over, so results of earlier searches count as outdated from
  // here on.
  const RequestGeneration::Ticket search = latestSearch_.start();
  // The utility may hold the callback after the screen has closed; a weak reference neither
  // prolongs the controller's life nor touches a dead one.
  auto weak = weakSelf<EMSearchDisplayController>();
  RealtimeSearchUtil::currentUtil()->realtimeSearchWithSource(
      std::move(source), searchText, std::move(selector), [weak, search](const RealtimeSearchUtil::Source& result) {
        auto self = weak.lock();
        // An older text's result never replaces a newer one's.
        if (!self || !self->latestSearch_.isLatest(search) || !result) return;
        // Stored before the reload, since the table reads its row count from here.
        self->resultsSource_ = *result;
        self->searchResultsTableView()->reloadData();
      });
}

void EMSearchDisplayController::stopRealtimeSearch() {
  // Outdates the running search's ticket, so a result already on its way is ignored too. The rows
  // shown so far stay.
  latestSearch_.drop();
  RealtimeSearchUtil::currentUtil()->realtimeSearchStop();
}

// The section is ignored: the table is treated as one flat list.
int EMSearchDisplayController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(resultsSource_.size());
}

std::shared_ptr<ui::TableViewCell> EMSearchDisplayController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
  // The owner's block takes over completely, reuse included; the lines below serve only when none
  // is set.
  if (cellForRowAtIndexPathCompletion) return cellForRowAtIndexPathCompletion(table, path);
  if (auto cell = table.dequeueReusableCell(kContactCell)) return cell;
  return BaseTableViewCell::create(ui::TableViewCell::Style::Default, kContactCell);
}

bool EMSearchDisplayController::canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Without a block no row can be edited, even though the editing style starts as Delete.
  return canEditRowAtIndexPathCompletion ? canEditRowAtIndexPathCompletion(table, path) : false;
}

std::optional<double> EMSearchDisplayController::heightForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& path) {
  return heightForRowAtIndexPathCompletion ? heightForRowAtIndexPathCompletion(table, path) : kDefaultRowHeight;
}

ui::TableViewCell::EditingStyle EMSearchDisplayController::editingStyleForRowAtIndexPath(ui::TableView&,
                                                                                        const ui::IndexPath&) {
  // One style for all rows; which of them can be edited is decided in canEditRowAtIndexPath().
  return editingStyle_;
}

void EMSearchDisplayController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (didSelectRowAtIndexPathCompletion) didSelectRowAtIndexPathCompletion(table, path);
}

void EMSearchDisplayController::didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  if (didDeselectRowAtIndexPathCompletion) didDeselectRowAtIndexPathCompletion(table, path);
}
