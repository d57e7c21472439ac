#pragma once
// The circle's notices of one feed: "我的实名通知" (number 1) or "我的匿名八卦" (number 2).
// Opened from the circle it shows the new notices; opened from the own circle menu it asks
// for the earlier ones at once. Under the notices, "查看更早的通知" brings the next page of
// earlier ones; a tap while the screen waits for a reply is ignored. A notice opens its post,
// or, for a look at the profile, the doctors who looked; in the real-name list the author's
// photo and name open the author's card.

#include <memory>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleFriends.h"
#include "Circle/NOTInformation.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
class View;
}  // namespace ui

class NotificationViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  // Set before the screen is shown: which feed's notices, and whether the own circle menu
  // opened the screen (the earlier notices without the unread marker).
  int number() const { return number_; }
  void setNumber(int number) { number_ = number; }
  bool notificationUnread() const { return notificationUnread_; }
  void setNotificationUnread(bool fromMenu) { notificationUnread_ = fromMenu; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The new notices.
  void requestConnection();
  // The page pageOne() of the earlier notices; nothing while a reply is awaited.
  void btnClick();
  // The author's card: the friend's or the stranger's, one for quick taps; the log-in for a
  // visitor.
  void getFriendList(const std::string& userid);

  const std::vector<NOTInformation>& dataArray() const { return dataArray_; }
  int pageOne() const { return paging_.nextPage(); }
  const std::shared_ptr<ui::TableView>& myTableView() const { return myTableView_; }
  // The empty view, once shown.
  const std::shared_ptr<ui::View>& emptyView() const { return emptyView_; }

  int numberOfSections(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  bool isRealName() const;
  CircleApi::Feed feed() const;
  void newNoticesAnswered(const ApiAnswer<std::vector<NOTInformation>>& answer);
  void olderNoticesAnswered(const ListPaging::Request& request, const ApiAnswer<std::vector<NOTInformation>>& answer);
  void showEmptyView();
  std::shared_ptr<ui::TableViewCell> olderNoticesRow(ui::TableView& table);

  int number_ = 0;
  bool notificationUnread_ = false;
  ListPaging paging_;
  // A reply is awaited: the earlier-notices row waits for it.
  bool loading_ = false;
  std::vector<NOTInformation> dataArray_;
  std::shared_ptr<ui::TableView> myTableView_;
  std::shared_ptr<ui::View> emptyView_;
  CircleFriends::Lookup friends_;
};
