#pragma once
// The conditions of the advanced job search, "编辑搜索条件": seven rows (work place, position,
// salary, education, years of work, kind of work, kind of enterprise), each showing its
// choice or "不限"; a row opens its picker, whose save hands the choice back here (its back
// arrow changes nothing), and "搜索" opens a new results screen with the conditions as they
// stand, a blank one sent as " ".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Jobs/ConditionModel.h"
#include "Jobs/JobsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

class HIghSearchEmployViewSetController : public BasicViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kHeaderHeight = 16;
  static constexpr double kButtonHeight = 44;
  static constexpr double kButtonMargin = 20;

  // The row order.
  enum Row { WorkPlace, Position, Salary, Study, WorkYear, WorkType, Enterprise, RowCount };

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The search button: blanks become " ", then a new results screen is pushed.
  void searchAction();

  // What the pickers hand back; an absent value is a condition not chosen.
  using Text = std::optional<std::string>;
  void takeWorkPlace(const Text& provinceName, const std::string& provinceID, const Text& cityName,
                     const std::string& cityID);
  void takePosition(const Text& name);
  void takeSalary(const Text& salary, const Text& salaryMin, const Text& salaryMax);
  // One of the four text-and-id conditions (Study … Enterprise).
  void takeListChoice(Row row, const Text& text, const Text& id);

  // The stored choices; names are kept but not sent.
  struct Choices {
    Text provinceName, provinceID, cityName, cityID, position, salary, salaryMin, salaryMax;
    Text acadimic, acadimicID, workYear, workYearID, workType, workTypeID, enterpriseType, enterpriseTypeID;
  };
  const Choices& choices() const { return choices_; }
  const std::vector<ConditionModel>& arrEdit() const { return arrEdit_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void openPicker(Row row);
  void setDesc(Row row, const Text& text);
  void reload();

  std::vector<ConditionModel> arrEdit_;
  Choices choices_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbSearchBar_;
  std::shared_ptr<ui::Button> searchButton_;
};
