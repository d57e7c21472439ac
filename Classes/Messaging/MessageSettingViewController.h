#pragma once
// "消息设置": whether the system lets the application's notices through, and the three
// switches of the signed-in doctor: the new-message sound and vibration (user defaults
// under the doctor's pid, which the tab shell reads) and the IM service's do-not-disturb
// hours for push notices. Every row is read afresh when drawn.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/OnclickCellSwitchDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MessageSettingViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public OnclickCellSwitchDelegate {
 public:
  // The sections, one row each.
  enum Section { kNotificationSection = 0, kSoundSection = 1, kVibrationSection = 2, kNoDisturbSection = 3 };

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void changeCellSwitch(MessageSettingTableViewCell& cell, ui::Switch& clickSwitch) override;

 private:
  // Sends the do-not-disturb state to the IM service; a refusal redraws the row from what
  // the service keeps.
  void updateNoDisturb(bool on);

  std::vector<std::string> topArray_;
  std::shared_ptr<ui::TableView> tableView_;
};
