#pragma once
// Hears a search display controller start and end a search and show or hide its results,
// and decides whether a new search text reloads the results table. Every method is optional.

#include <string>

namespace ui {

class SearchDisplayController;
class TableView;

class SearchDisplayDelegate {
 public:
  virtual ~SearchDisplayDelegate() = default;
  virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController&) {}
  virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController&) {}
  virtual void searchDisplayControllerWillEndSearch(SearchDisplayController&) {}
  virtual void searchDisplayControllerDidEndSearch(SearchDisplayController&) {}
  virtual void didLoadSearchResultsTableView(SearchDisplayController&, TableView&) {}
  virtual void willShowSearchResultsTableView(SearchDisplayController&, TableView&) {}
  virtual void didShowSearchResultsTableView(SearchDisplayController&, TableView&) {}
  virtual void willHideSearchResultsTableView(SearchDisplayController&, TableView&) {}
  virtual void didHideSearchResultsTableView(SearchDisplayController&, TableView&) {}
  // False keeps the results as they are (a search that answers later reloads the table itself).
  virtual bool shouldReloadTableForSearchString(SearchDisplayController&, const std::string& /*searchString*/) {
    return true;
  }
};

}  // namespace ui
