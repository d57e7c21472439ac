#pragma once
// The single-list picker of the job search, one class for five conditions: the list named by
// `flagPlist` (salary ranges, education, years of work, kind of work, kind of enterprise),
// the last tapped entry marked "selectedBg", and the save button handing the choice back
// (the salary list through resumeBlock2 with its bounds, the others through resumeBlock with
// the id) before the picker closes. Nothing tapped hands back absent values.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Jobs/SalaryModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class SalaryViewController : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "SalaryCell";
  static constexpr double kRowHeight = 44;

  using Text = std::optional<std::string>;
  using ResumeBlock = std::function<void(const Text& text, const Text& id)>;
  using ResumeBlock2 = std::function<void(const Text& text, const Text& min, const Text& max)>;

  void setFlagPlist(std::string flagPlist) { flagPlist_ = std::move(flagPlist); }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setResumeBlock2(ResumeBlock2 block) { resumeBlock2_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void saveAction();

  const std::vector<SalaryModel>& arrSalary() const { return arrSalary_; }
  // The entries of a list resource: its dictionaries; anything else gives none.
  static std::vector<SalaryModel> entries(const std::string& fileName);

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::string flagPlist_;
  std::vector<SalaryModel> arrSalary_;
  Text salary_, oneID_, salaryMin_, salaryMax_;
  ResumeBlock resumeBlock_;
  ResumeBlock2 resumeBlock2_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbSalary_;
};
