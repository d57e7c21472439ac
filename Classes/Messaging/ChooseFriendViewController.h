#pragma once
// "选择联系人": the signed-in doctor's colleagues, grouped by the first letter of their
// names' pinyin (the reply's order kept inside a letter), with a search of their names and
// a section index. Picking one opens the confirmation card; sending shares the item as a
// shared-link message to that colleague, followed by the note as a text when there is one.
// Made by the share sheet, given the item's four values, then pushed.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/ContactsScreens.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class SearchDisplayController;
class TableView;
}  // namespace ui

class ShareAlertView;

class ChooseFriendViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::SearchBarDelegate,
                                   public ui::SearchDisplayDelegate {
 public:
  static constexpr double kRowHeight = 50;
  static constexpr double kHeaderHeight = 22;
  // The IM account of the message assistant, which is no one to share with.
  static constexpr const char* kAssistantUsername = "doctor_assistant";

  void setImageUrl(std::string url) { imageUrl_ = std::move(url); }
  void setTitleStr(std::string title) { titleStr_ = std::move(title); }
  void setShareUrl(std::string url) { shareUrl_ = std::move(url); }
  void setShareId(std::string id) { shareId_ = std::move(id); }
  const std::string& imageUrl() const { return imageUrl_; }
  const std::string& titleStr() const { return titleStr_; }
  const std::string& shareUrl() const { return shareUrl_; }
  const std::string& shareId() const { return shareId_; }

  // One group per section title of the collation ("A" to "Z", "#"), by the first letter of
  // the pinyin of `realname`; inside a group the given order.
  static std::vector<std::vector<FriendModel>> sortDataArray(const std::vector<FriendModel>& friends);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  ~ChooseFriendViewController() override;

  // The two tables: the full list, and the search results.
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
  void getFriendArray();
  void showShareAlert(const FriendModel& colleague);
  // The shared link, then (once it went out) the note; the screen leaves when all is sent. What
  // the phone's storage could not keep stays on the card, told so.
  void sendTextMessage(const FriendModel& colleague, const std::string& commentText);
  void sendCommentTextMessage(const FriendModel& colleague, const std::string& commentText);
  void keyboardWillShow(double keyboardHeight);
  void keyboardWillHide();
  void leave();
  bool isResults(const ui::TableView& table) const { return &table != tableView_.get(); }

  std::string imageUrl_;
  std::string titleStr_;
  std::string shareUrl_;
  std::string shareId_;

  std::vector<FriendModel> friendListArray_;
  std::vector<std::vector<FriendModel>> sortedFriendListArray_;
  std::vector<std::string> sectionTitles_;
  std::vector<FriendModel> filterData_;
  std::shared_ptr<ShareAlertView> shareAlertView_;
  ImageViewLoader alertImageLoader_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  // A share is under way: a second pick would send the item twice.
  bool sharing_ = false;
  // The colleague the card went to while its note could not be kept: only the note goes again.
  std::string cardSharedTo_;
};
