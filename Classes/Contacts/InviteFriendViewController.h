#pragma once
// "邀请好友": three ways of inviting colleagues who do not use the application yet: a WeChat
// message, a QQ message (each carrying the application's download page), or by phone number
// through the address-book friends screen in invite mode.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class InviteFriendViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // The invitation to one share target, presented over this screen; its result changes nothing.
  void shareInvitation(const char* target);

  std::weak_ptr<ui::TableView> tableView_;
};
