#pragma once
// The root screen of the name-card tab: the doctor's friends by the first letter of their
// names under the new-friends row (with the count of applications waiting) and the
// assistant's row, a search of their names, the "+" drawer that leads to finding and
// inviting colleagues, and the tab's badge counting the applications.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contacts/FriendModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "Tool/SideDrawer.h"
#include "services/im/ClientDelegate.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class BadgeValueButton;

namespace ui {
class Button;
class LayoutConstraint;
class SearchBar;
class SearchDisplayController;
class TableView;
class View;
}  // namespace ui

class NameCardViewController : public BasicViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SearchBarDelegate,
                               public ui::SearchDisplayDelegate,
                               public services::im::ClientDelegate {
 public:
  static constexpr int kAddFriendTag = 600;
  static constexpr int kInviteTag = 601;
  static constexpr int kScanTag = 602;
  static constexpr double kDrawerWidth = 130;
  static constexpr const char* kAssistantUsername = "doctor_assistant";

  ~NameCardViewController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Makes the tab's badge and pins it to the name-card tab of the tab shell.
  void addBadgeButton();
  // Nothing hides the badge.
  void reloadBadgeValue(std::optional<std::string> value);
  // Counts the stored pending applications of the signed-in doctor into the new-friends row
  // and the badge, and reloads the friends from the server; a visitor sees no friends.
  void getFriendArray();

  // One list per section title of the collation ("A" to "Z", "#"), by the first letter of
  // the pinyin of `realname` (a name that gives none goes under "#"); inside a section the
  // given order.
  static std::vector<std::vector<FriendModel>> sortDataArray(const std::vector<FriendModel>& friends);

  void registerIMDelegate();
  void unRegisterIMDelegate();

  // The "+" button: opens or closes the drawer.
  void RightDown();
  void closeMenu();
  void onclickRightDrawerButton(ui::Button& button);

  // Tables: the friends, and the search results.
  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;
  void didShowSearchResultsTableView(ui::SearchDisplayController& controller, ui::TableView& table) override;

 private:
  void buildDrawer();
  void openDrawer();
  void closeDrawer(bool animated);
  void applyRelations(const std::vector<FriendModel>& rows);
  void showNoFriendView(bool show);
  void push(const std::shared_ptr<ui::ViewController>& screen);
  bool isResults(const ui::TableView& table) const { return &table != tableView_.get(); }

  std::vector<FriendModel> friendListArray_;
  std::vector<std::vector<FriendModel>> sortedFriendListArray_;
  std::vector<std::string> sectionTitles_;
  std::vector<FriendModel> filterData_;
  int newFriendNumber_ = 0;
  std::shared_ptr<BadgeValueButton> badgeValueButton_;
  FriendModel myAssiantModel_;
  // Counts the relation requests sent: only the newest one's reply is applied.
  RequestGeneration relationGeneration_;

  std::shared_ptr<ui::View> homeView_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::shared_ptr<ui::View> noFriendView_;
  SideDrawer drawer_;
};
