#pragma once
// A second find-colleagues menu, "添加新朋友": the colleagues of the same department,
// hospital and city and the phone's address book, each row opening its own screen, under
// a search of the server's doctors by name whose rows show the doctors found (their "添加"
// asks for the friendship). Nothing in the application opens it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contacts/SearchFriendModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class SearchDisplayController;
class TableView;
}  // namespace ui

class ToolAddFriendViewController : public BasicViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::SearchBarDelegate,
                                    public ui::SearchDisplayDelegate {
 public:
  static constexpr double kSectionHeaderHeight = 16;
  static constexpr double kSectionFooterHeight = 0.01;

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
  // The keyboard's search key: the doctors whose name holds the text, from the server.
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  // Ends the search; the rows found stay for the next one.
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

 private:
  bool isResults(const ui::TableView& table) const { return &table != tableView_.get(); }

  std::vector<SearchFriendModel> filterData_;
  std::vector<std::string> topArray_;
  std::vector<std::string> midArray_;
  // Counts the searches sent: only the newest one's reply fills the rows.
  RequestGeneration searchGeneration_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::shared_ptr<ui::TableView> tableView_;
};
