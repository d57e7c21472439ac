#pragma once
// The question area's discovery page, "发现". An expert sees the question-push switch,
// whose state lives on the server: read on load, stored when the page is left. Every
// other doctor sees two tools: the grade promotion and the answer-performance page.

#include <memory>
#include <optional>
#include <vector>

#include "Questions/OnclickSwitchDelegate.h"
#include "Tool/BasicViewController.h"
#include "Tool/ToolModel.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class FindViewController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public OnclickSwitchDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // Stores the push state the page holds, then leaves once the server has answered. Without
  // a state read from the server there is nothing to store: the page leaves at once.
  void comeBack() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void changeCellSwitch(FindTwoTableViewCell& cell, ui::Switch& clickSwitch) override;

 private:
  bool isExpert() const;
  void readPushState();

  std::vector<ToolModel> toolNameArray_;
  bool isOpen_ = false;
  // Whether isOpen_ holds the server's state; only then is it stored on leaving.
  bool stateRead_ = false;
  bool storing_ = false;
  std::shared_ptr<ui::TableView> tableView_;
};
