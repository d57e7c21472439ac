#pragma once
// The search display of the IM lists: its own results table, whose rows, heights,
// editing and selection its owner gives through blocks; without a cell block a row is a
// contacts row showing nothing, 50 points high.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Tool/RealtimeSearchUtil.h"
#include "Tool/RequestGeneration.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class EMSearchDisplayController : public ui::SearchDisplayController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
 public:
  static constexpr double kDefaultRowHeight = 50;

  using CellBlock = std::function<std::shared_ptr<ui::TableViewCell>(ui::TableView&, const ui::IndexPath&)>;
  using CanEditBlock = std::function<bool(ui::TableView&, const ui::IndexPath&)>;
  using HeightBlock = std::function<double(ui::TableView&, const ui::IndexPath&)>;
  using RowBlock = std::function<void(ui::TableView&, const ui::IndexPath&)>;

  // Its own results data source and delegate, with no results yet.
  static std::shared_ptr<EMSearchDisplayController> create(std::shared_ptr<ui::SearchBar> searchBar,
                                                           const std::shared_ptr<ui::ViewController>& contents);
  EMSearchDisplayController(std::shared_ptr<ui::SearchBar> searchBar, const std::shared_ptr<ui::ViewController>& contents);

  // The rows of the results table.
  std::vector<std::any>& resultsSource() { return resultsSource_; }
  ui::TableViewCell::EditingStyle editingStyle() const { return editingStyle_; }
  void setEditingStyle(ui::TableViewCell::EditingStyle style) { editingStyle_ = style; }

  // Searches `source` as the text changes: the items whose text (by `selector`) holds
  // the query of `searchText` (blanks around it aside) become the rows, on the main run
  // loop, unless a later search or a stop came first; an empty or blank text lists them all.
  void realtimeSearch(RealtimeSearchUtil::Source source, const std::string& searchText,
                      RealtimeSearchUtil::Selector selector);
  // No result of a search started before reaches the rows.
  void stopRealtimeSearch();

  CellBlock cellForRowAtIndexPathCompletion;
  CanEditBlock canEditRowAtIndexPathCompletion;
  HeightBlock heightForRowAtIndexPathCompletion;
  RowBlock didSelectRowAtIndexPathCompletion;
  RowBlock didDeselectRowAtIndexPathCompletion;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  ui::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didDeselectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::vector<std::any> resultsSource_;
  // Counts the searches started and stopped; a result applies only when it is the latest one's.
  RequestGeneration latestSearch_;
  ui::TableViewCell::EditingStyle editingStyle_ = ui::TableViewCell::EditingStyle::Delete;
};
