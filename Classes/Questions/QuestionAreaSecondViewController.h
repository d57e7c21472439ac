#pragma once
// The question area's settings, "设置": one switch that turns the pushing of questions on
// or off. The choice is a flag of the doctor's own on this phone, kept the moment the switch
// moves; a certified expert's also goes to the server when the page is left, and the page
// stays until the server has taken it.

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

class QuestionAreaSecondViewController : public BasicViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public OnclickCellSwitchDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // Tells the question lists and the home, then leaves; an expert's state is sent first.
  void comeBack() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void changeCellSwitch(MessageSettingTableViewCell& cell, ui::Switch& clickSwitch) override;

 private:
  void leave();

  std::vector<std::string> myClinicArray_;
  std::shared_ptr<ui::TableView> tableView_;
  bool sending_ = false;
};
