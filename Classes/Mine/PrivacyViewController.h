#pragma once
// "隐私": the four privacy rows, titles only; nothing opens it, a touch on a row does
// nothing and no setting is read or kept.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PrivacyViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;

 private:
  std::vector<std::string> topArray_;
  std::shared_ptr<ui::TableView> table_;
};
