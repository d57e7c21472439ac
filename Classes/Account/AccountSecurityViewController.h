#pragma once
// The account-and-security page ("账号与安全"): the account name, whether a phone is bound
// (leading to the binding or the bound phone's page) and the password change.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class AccountSecurityViewController : public BasicViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;
  // The rows are read again each time: a phone bound meanwhile shows at once.
  void viewWillAppear(bool animated) override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::weak_ptr<ui::TableView> tableView_;
  std::vector<std::string> topArray_;
  std::vector<std::string> midArray_;
};
