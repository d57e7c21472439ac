#pragma once
// "添加新朋友": a search of the server's doctors by name above a menu of the colleagues of the
// same department, hospital and city and of the phone's contacts. A result row's "添加"
// asks the doctor to be a friend; the row itself opens nothing.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contacts/SearchFriendModel.h"
#include "Tool/BasicViewController.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class SearchDisplayController;
class TableView;
}  // namespace ui

class AddNewFriendViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate,
                                   public ui::SearchDisplayDelegate {
 public:
  const std::vector<SearchFriendModel>& fiterData() const { return fiterData_; }
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController() const { return searchDisplayController_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;
  bool shouldReloadTableForSearchString(ui::SearchDisplayController& controller,
                                        const std::string& searchString) override;

 private:
  bool isResults(const ui::TableView& table) const;
  // The results table's empty text: "无结果" only once the keyword shown was searched.
  void markEmptyResults();

  std::vector<std::string> topArray_;
  std::vector<std::string> midArray_;
  std::vector<SearchFriendModel> fiterData_;
  bool isreload_ = false;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::shared_ptr<ui::TableView> tableView_;
};
