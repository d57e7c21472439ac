#pragma once
// Runs a search over a screen: when its search bar begins editing it becomes active (cancel
// button shown, the screen below the bar dimmed); as the text changes it asks its delegate
// whether to reload for the bar's query (the text, blanks around it aside) and lays a
// results table (its own data source and delegate) over the screen below the bar while the
// query is not empty; the results table shows "无结果" when it has no rows. The cancel button, a tap on the dimmed screen or setActive(false) ends
// the search: the text is cleared, the keyboard leaves and the table and dimming go.

#include <memory>
#include <string>

#include "ui/Geometry.h"
#include "ui/SharedSelf.h"

namespace ui {

class SearchBar;
class SearchDisplayDelegate;
class SearchResultsTableView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;
class ViewController;

class SearchDisplayController : public SharedSelf<SearchDisplayController> {
 public:
  static std::shared_ptr<SearchDisplayController> create(std::shared_ptr<SearchBar> searchBar,
                                                         const std::shared_ptr<ViewController>& contentsController);
  SearchDisplayController(std::shared_ptr<SearchBar> searchBar, const std::shared_ptr<ViewController>& contents);
  ~SearchDisplayController();

  std::shared_ptr<SearchBar> searchBar() const { return searchBar_; }
  std::shared_ptr<ViewController> searchContentsController() const { return contents_.lock(); }
  // Made on first use.
  std::shared_ptr<TableView> searchResultsTableView();
  void setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource);
  void setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate);
  void setDelegate(std::weak_ptr<SearchDisplayDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<SearchDisplayDelegate> delegate() const { return delegate_.lock(); }

  bool isActive() const { return active_; }
  void setActive(bool active, bool animated = false);
  bool isShowingResults() const;

 protected:
  // Makes the search bar report to this controller. create() does it; a kind of search
  // display controller of its own, made otherwise, calls it once it is owned.
  void attachToSearchBar();

 private:
  friend class SearchBar;
  void searchBarBeganEditing();
  void searchTextChanged();
  // The searching screen's view, where the results and dimming go, and the area under the
  // bar in its coordinates.
  std::shared_ptr<View> container(Rect* below) const;
  void showResults();
  void hideResults();

  std::shared_ptr<SearchBar> searchBar_;
  std::weak_ptr<ViewController> contents_;
  std::shared_ptr<SearchResultsTableView> table_;
  std::shared_ptr<View> dimming_;
  std::weak_ptr<TableViewDataSource> resultsDataSource_;
  std::weak_ptr<TableViewDelegate> resultsDelegate_;
  std::weak_ptr<SearchDisplayDelegate> delegate_;
  bool active_ = false;
};

}  // namespace ui
