#pragma once
// The sub-positions of one position, the position picker's third list: one choice, and a save
// that hands the chosen name back (absent when none) and closes this list and the position
// picker under it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/MajorModel.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PositionThreeController : public BasicViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  // From this system version on the position picker's handler pops once and this list once more.
  static constexpr int kOwnPopVersion = 8;

  using Text = std::optional<std::string>;
  using NameBlock = std::function<void(const Text& name)>;
  void setResumeBlock(NameBlock block) { resumeBlock_ = std::move(block); }
  void setArrThree(std::vector<MajorModel> items) { arrThree_ = std::move(items); }
  void setIdOne(int idOne) { idOne_ = idOne; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void saveAction();

  const std::vector<MajorModel>& arrThree() const { return arrThree_; }
  const Text& nameThree() const { return nameThree_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  NameBlock resumeBlock_;
  std::vector<MajorModel> arrThree_;
  int idOne_ = 0;
  Text nameThree_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbThree_;
};
