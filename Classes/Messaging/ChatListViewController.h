#pragma once
// A complete list of the IM client's conversations, newest first, named by their peers'
// IM names: an incremental search over those names, swipe-to-delete, pull to refresh and
// a header that says when the network is gone. Nothing in the application opens it; the
// message tab is MessageViewController.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BaseViewController.h"
#include "services/im/Client.h"
#include "services/im/ClientDelegate.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class RefreshHeader;
class TableView;
class View;
}  // namespace ui

class ChatListCell;
class EMSearchBar;
class EMSearchDisplayController;

class ChatListViewController : public BaseViewController,
                               public services::im::ClientDelegate,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::SearchBarDelegate {
 public:
  using Conversation = services::im::Client::ConversationSummary;

  static constexpr const char* kResultIdentifier = "ChatListCell";
  // The network state networkChanged() reports as lost.
  static constexpr int kDisconnected = 1;

  ~ChatListViewController() override;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The conversations again, newest first, and the progress overlay hidden.
  void refreshDataSource();
  // The header that says the network is gone: shown while not connected.
  void isConnect(bool connected);
  void networkChanged(int state);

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
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

 private:
  void buildSearch();
  void buildNetworkStateView();
  void removeEmptyConversations();
  void slimeRefresh();
  void fillCell(ChatListCell& cell, const Conversation& conversation) const;
  std::string titleOf(const Conversation& conversation) const;
  void openChat(const Conversation& conversation);
  void registerDelegate();
  void unregisterDelegate();

  std::vector<Conversation> dataSource_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<EMSearchBar> searchBar_;
  std::shared_ptr<EMSearchDisplayController> searchController_;
  std::shared_ptr<ui::RefreshHeader> slimeView_;
  std::shared_ptr<ui::View> networkStateView_;
  // The client this screen listens to while it shows.
  std::weak_ptr<services::im::Client> registeredWith_;
};
