#pragma once
// The root screen of the message tab: the message assistant's row (for a certified doctor)
// followed by the doctor's IM conversations, newest first, with names, last messages,
// times and unread marks; a search over them, swipe-to-delete of conversations, the tab's
// unread badge, and the drawer on the right (add a patient, add a colleague, scan, invite).
//
// The list is rebuilt whenever the screen appears and whenever the IM client's unread
// count, group list or offline messages change while it shows; a certified doctor's
// rebuild waits for the assistant's summary, and only the newest summary asked for is
// applied.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/MessageAssistantModel.h"
#include "Messaging/UnreadCounter.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "Tool/SideDrawer.h"
#include "services/im/Client.h"
#include "services/im/ClientDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class LayoutConstraint;
class SearchBar;
class SearchDisplayController;
class TableView;
class View;
}  // namespace ui

class BadgeValueButton;
class ChatListCell;

class MessageViewController : public BasicViewController,
                              public UnreadCounter::Observer,
                              public services::im::ClientDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::SearchBarDelegate,
                              public ui::SearchDisplayDelegate,
                              public ui::AlertViewDelegate {
 public:
  // The drawer's width, and how far the colleague item moves up for a student.
  static constexpr double kDrawerWidth = 130;
  static constexpr double kStudentShift = -64;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  ~MessageViewController() override;

  // Makes the tab's badge and pins it to the message tab of the tab shell.
  void addBadgeButton();
  // From now on the counter's count shows on the badge, and a conversation that went away
  // leaves the list.
  void observe(UnreadCounter& counter);
  // Rebuilds the list and hides the screen's progress overlay.
  void refreshDataSource();

  // The navigation bar's right button (picture "messageAdd", 30 by 30 points), which
  // opens and closes the drawer.
  void setNavRightBtn();
  void rightDown();
  void closeMenu();
  // The items for the doctor: a student has no add-patient item.
  void initRightView();
  // The drawer's items, told apart by tag (MessagingKeys).
  void onclickRightDrawerButton(ui::Button& item);

  // UnreadCounter::Observer: the count on the badge, "99+" from 100 on; none hides the
  // badge and the tab item's own. A conversation that went away rebuilds the list.
  void unreadCountChanged(int count) override;
  void conversationsChanged() override;

  // services::im::ClientDelegate, while the screen shows.
  void didUnreadMessagesCountChanged() override;
  void didUpdateGroupList(const std::vector<services::im::Group>& groups,
                          const std::optional<services::im::Error>& error) override;
  void didFinishedReceiveOfflineMessages(const std::vector<MessagePtr>& messages) override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& table, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;

  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;
  bool shouldReloadTableForSearchString(ui::SearchDisplayController& controller,
                                        const std::string& searchString) override;

  // The certification alert of the add-patient item.
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  using Conversation = services::im::Client::ConversationListing;
  // A row: the assistant's summary, or a conversation.
  struct Row {
    std::optional<MessageAssistantModel> assistant;
    Conversation conversation;
  };

  void buildLayout();
  void buildDrawer();
  void loadDataSource();
  // The conversations of the IM store, newest latest message first; those without one last.
  static std::vector<Conversation> imConversationList();
  void showRows(std::vector<Row> rows);
  void reloadBadgeValue(const std::optional<std::string>& value);
  void registerNotifications();
  void unregisterNotifications();
  void openRow(const Row& row, bool fromSearch);
  void fillCell(ChatListCell& cell, const Row& row, bool inSearch) const;

  // The row texts of a conversation, from its latest message.
  std::string lastMessageRealNameByConversation(const Conversation& conversation) const;
  std::string lastMessageAvatarByConversation(const Conversation& conversation) const;
  std::string subTitleMessageByConversation(const Conversation& conversation, const base::Value& ext,
                                           const std::string& ownUsername) const;
  std::string lastMessageTimeByConversation(const Conversation& conversation) const;

  void openDrawer(bool animated);
  void closeDrawer(bool animated);
  void askPatientGate();
  void showCertificationAlert(int iden);

  std::shared_ptr<ui::View> mainView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchController_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> noMessageView_;
  std::shared_ptr<BadgeValueButton> badgeValueButton_;
  std::vector<Row> dataSource_;
  std::vector<Row> filterData_;
  // Counts the rebuilds; a summary answer applies only when it belongs to the latest.
  RequestGeneration latestBuild_;
  // The client this screen listens to while it shows.
  std::weak_ptr<services::im::Client> registeredWith_;

  std::shared_ptr<ui::View> addPatientView_;
  std::vector<std::shared_ptr<ui::Button>> drawerItems_;
  std::shared_ptr<ui::LayoutConstraint> addFriendTopLayout_;
  SideDrawer drawer_;
  bool gateInFlight_ = false;
};
