#pragma once
// A contact list built on the IM client alone: the buddies of the signed-in IM account
// (and the account itself) in letter sections by the pinyin of their IM user names, under
// the new-friends row (with the count of waiting applications) and the groups row. A tap
// opens a chat, a swipe deletes the contact and a long press offers to block it, each
// changing the list once the IM service has agreed; the search runs over the names as they
// are typed. Nothing in the application opens it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BaseTableViewCell.h"
#include "Tool/BaseViewController.h"
#include "services/im/Buddy.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class RefreshHeader;
class TableView;
}  // namespace ui

class EMSearchBar;
class EMSearchDisplayController;

class ContactsViewController : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SearchBarDelegate,
                               public ui::ActionSheetDelegate,
                               public BaseTableCellDelegate {
 public:
  using Buddy = services::im::Buddy;

  static constexpr double kRowHeight = 50;
  static constexpr double kHeaderHeight = 22;
  static constexpr const char* kFriendCell = "FriendCell";
  static constexpr const char* kContactCell = "ContactListCell";

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;

  // Rebuilds the list from the IM client's cached buddies: the followed ones, each name once,
  // and the signed-in account.
  void reloadDataSource();
  // Shows the number of applications waiting in the new-friends list on its row.
  void reloadApplyView();
  void reloadGroupView();
  // Opens the IM user search.
  void addFriendAction();
  // One list per collation title ("A" to "Z", "#"), by the first letter of the pinyin of
  // each user name; inside a list, by that letter only.
  static std::vector<std::vector<Buddy>> sortDataArray(const std::vector<Buddy>& buddies);

  void cellImageViewLongPressAtIndexPath(const ui::IndexPath& path) override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::vector<std::string> sectionIndexTitles(ui::TableView& table) override;
  int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override;
  bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  bool searchBarShouldBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 private:
  void buildSearch();
  void refreshFromService();
  std::shared_ptr<ui::Label> unapplyCountLabel();
  const Buddy* contactAt(const ui::IndexPath& path) const;
  bool isOwnAccount(const std::string& username) const;
  void showPrompt(const char* messageKey) const;
  void openChat(const std::string& username);
  // Takes the contact out of its section, the search source and the table.
  void removeContact(const std::string& username);

  std::optional<ui::IndexPath> currentLongPressIndex_;
  // The contact the action sheet asks about: the list may be rebuilt while it stands.
  std::string currentLongPressName_;
  std::vector<Buddy> contactsSource_;
  std::vector<std::vector<Buddy>> dataSource_;
  std::vector<std::string> sectionTitles_;
  std::shared_ptr<ui::Label> unapplyCountLabel_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<EMSearchBar> searchBar_;
  std::shared_ptr<ui::RefreshHeader> slimeView_;
  std::shared_ptr<EMSearchDisplayController> searchController_;
};
