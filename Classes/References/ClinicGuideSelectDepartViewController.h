#pragma once
// "选择科室": the departments of the clinical guides in two levels. A first-level row opens
// and closes its children in place; a second-level row, or the first-level "all" ("0"),
// hands its id back through `backStr` and goes back. The departments are asked for once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "References/ClinicGuideSelectDepartModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class ClinicGuideSelectDepartViewController : public BasicViewController,
                                              public ui::TableViewDataSource,
                                              public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;

  // Receives the chosen department's id; without it a choice does nothing.
  void setBackStr(std::function<void(const std::string&)> backStr) { backStr_ = std::move(backStr); }
  const std::vector<ClinicGuideSelectDepartModel>& sortedDataSource() const { return sortedDataSource_; }

  void viewDidLoad() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void received(const ApiAnswer<base::Value>& answer);
  void toggle(std::size_t row);
  void handBack(const std::string& id);

  std::function<void(const std::string&)> backStr_;
  base::Value dataSource_ = base::Value::array();
  std::vector<ClinicGuideSelectDepartModel> sortedDataSource_;
  std::shared_ptr<ui::TableView> tableView_;
};
