#pragma once
// The doctor's own job centre, "我的简历": the resume page and whether companies may see it,
// the collected and the delivered jobs.
//
// The visibility switch sends one request at a time: it is disabled while its request runs,
// and a failed request puts it back where it stood before that request. It is disabled too
// for a doctor who has no complete resume, whichever of the two questions is answered last.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/ToolModel.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class EmployCenterViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kHeaderHeight = 16;
  static constexpr double kFooterHeight = 0.01;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Whether companies may see the resume, as last asked or switched.
  bool resumeState() const { return resumeState_; }
  // The resume page's address: none before the reply, "" for a doctor without a complete resume.
  const std::optional<std::string>& resumeHtml() const { return resumeHtml_; }
  bool isSwitching() const { return switching_; }

  void getState();
  void getResume();
  // The switch of the visibility row moved to `on`.
  void onclickSwitchButton(bool on);

  int numberOfSections(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void openResume();

  std::vector<ToolModel> topNameArray_;
  std::vector<ToolModel> midNameArray_;
  bool resumeState_ = false;
  std::optional<std::string> resumeHtml_;
  bool switching_ = false;
  std::shared_ptr<ui::TableView> tableView_;
};
