#pragma once
// The entry of the medical literature search, "医学文献": a search bar that only opens the
// search screen (it never takes the keyboard here) over the fixed list of the eight citation
// indexes, which is information only.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class SearchBar;
class TableView;
}  // namespace ui

class LiteratureViewController : public BasicViewController,
                                 public ui::SearchBarDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kListLabelHeight = 30;

  void viewDidLoad() override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

 private:
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::TableView> TBTableView_;
  std::shared_ptr<ui::Label> listLabel_;
};
