#pragma once
// A list of doctors: those the circle suggests (type "1", "您可能感兴趣的人") or those who
// looked at the doctor's profile (any other type, "TA看了我的个人资料"), as the server lists
// them, asked anew each time the screen comes on. A row opens the doctor's card, the
// friend's or the stranger's as the doctor's friends on the server say; "加好友" opens the
// friend request. A visitor sees the list and is led to the log-in by either.

#include <memory>
#include <string>
#include <vector>

#include "Circle/userInfoMode.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
struct Notification;
}
namespace ui {
class TableView;
}

class InterestedViewController : public BasicViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  const std::string& type() const { return type_; }
  // Set before the screen is shown.
  void setType(std::string type) { type_ = std::move(type); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // Asks for the list; the newest answer wins. A refusal or a failure keeps the rows shown.
  void request_dcotorList_connection();
  // Opens the card of the doctor in row `index` once the server has told whether the two are
  // friends. One look-up at a time: taps meanwhile are ignored.
  void getUserInfo(long index);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void takeList(std::vector<userInfoMode> doctors);
  // A friend request went out: its doctor is offered none any more.
  void reloadTableViewController(const base::Notification& notice);

  std::string type_;
  std::shared_ptr<ui::TableView> TBtableView_;
  std::vector<userInfoMode> arrData_;
  // The friends' ids of the last look-up.
  std::vector<std::string> friendListArray_;
  CellLineTool cellLineTool_;
  RequestGeneration lists_;
  bool lookingUp_ = false;
};
