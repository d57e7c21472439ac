#pragma once
// "添加新朋友": a search of the server's doctors by name above a menu of the colleagues of the
// same department, hospital and city and of the phone's contacts, each menu row opening its
// own screen. A result row's "添加" asks the doctor to be a friend; the row itself opens
// nothing. Only the newest search's reply fills the results.
//
// The contacts' own screen and the second one that nothing opens are this one code; they
// differ only in what their `Kind` names.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Contacts/SearchFriendModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/Color.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class SearchDisplayController;
class TableView;
}  // namespace ui

class FriendSearchMenuViewController : public BasicViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::SearchBarDelegate,
                                       public ui::SearchDisplayDelegate {
 public:
  static constexpr double kSpacedHeaderHeight = 16;
  static constexpr double kThinHeight = 0.01;

  struct Kind {
    // The menu's taps and the searches are logged.
    bool logsEvents = false;
    // The results belong to the keyword the bar shows: an edit clears them, a reply for
    // another keyword is dropped, and "无结果" stands once the keyword shown was searched.
    bool followsTheBar = false;
    // Starting to type shows the results table at once.
    bool activatesSearchOnEditing = false;
    // The first section's header: thin, or spaced as the second one.
    double firstHeaderHeight = kSpacedHeaderHeight;
    std::optional<ui::Color> resultsBackground;
  };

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
  // The keyboard's search key: the doctors whose name holds the text, from the server.
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  // Ends the search; the rows found stay unless the results follow the bar.
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;
  bool shouldReloadTableForSearchString(ui::SearchDisplayController& controller,
                                        const std::string& searchString) override;

 protected:
  explicit FriendSearchMenuViewController(Kind kind) : kind_(std::move(kind)) {}

 private:
  bool isResults(const ui::TableView& table) const;
  // Whether the reply to the search `ticket` for `keyword` may still fill the results.
  bool isCurrent(RequestGeneration::Ticket ticket, const std::string& keyword) const;
  // The results table's empty text: "无结果" only once the keyword shown was searched.
  void markEmptyResults();

  Kind kind_;
  std::vector<std::string> topArray_;
  std::vector<std::string> midArray_;
  std::vector<SearchFriendModel> fiterData_;
  // The keyword shown has been searched (no edit since).
  bool isreload_ = false;
  RequestGeneration searchGeneration_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::shared_ptr<ui::TableView> tableView_;
};
