#pragma once
// The position of the job search: position groups on the left, the chosen group's positions
// on the right; a position with sub-positions opens them on a third list
// (PositionThreeController) on every tap. Nothing is chosen on opening but the first group's
// positions show. The save reports the group's event and hands back the position's name
// (resumeBlock1) or else the group's (resumeBlock); the third list's choice comes back
// through resumeBlock2 and closes both pickers.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/MajorModel.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class PositionController : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr int kGroupTag = 1001;
  static constexpr int kPositionTag = 2001;
  static constexpr double kRowHeight = 44;

  using Text = std::optional<std::string>;
  using NameBlock = std::function<void(const Text& name)>;
  void setResumeBlock(NameBlock block) { resumeBlock_ = std::move(block); }
  void setResumeBlock1(NameBlock block) { resumeBlock1_ = std::move(block); }
  void setResumeBlock2(NameBlock block) { resumeBlock2_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void saveAction();
  // The analytics event of a group's save; null for a group without one.
  static const char* eventOfGroup(int groupId);

  struct State {
    std::vector<MajorModel> arrOne;
    std::vector<MajorModel> arrTwo;
    int idOne;
    int idTwo;
    Text nameOne, nameTwo, nameThree;
    int currentRowOne;
    int currentRowTwo;
  };
  State state() const {
    return {arrOne_, arrTwo_, idOne_, idTwo_, nameOne_, nameTwo_, nameThree_, currentRowOne_, currentRowTwo_};
  }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::vector<MajorModel> positionsOf(int groupId) const;
  // The third list's result.
  void takeThird(const Text& name);
  void reloadTable(const std::shared_ptr<ui::TableView>& table);

  NameBlock resumeBlock_, resumeBlock1_, resumeBlock2_;
  std::vector<MajorModel> arrOne_;
  std::vector<MajorModel> arrTwo_;
  base::Value dictTwo_;
  base::Value dictThree_;
  int idOne_ = 1;
  int idTwo_ = 0;
  Text nameOne_, nameTwo_, nameThree_;
  int currentRowOne_ = -1;
  int currentRowTwo_ = -1;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbOne_;
  std::shared_ptr<ui::TableView> tbTwo_;
};
