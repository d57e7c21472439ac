#pragma once
// The certification form's picker of the diseases a doctor is good at: the second-level
// departments of the doctor's first-level one on the left, the chosen department's
// diseases on the right, up to ten of them; saving hands back their names joined by ","
// in the order chosen. Nothing is sent or stored.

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
class Button;
class TableView;
}  // namespace ui

class OutstandingController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  using ResumeBlock = std::function<void(const std::string& diseases)>;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void setOfficeOneID(int id) { officeOneID_ = id; }
  int officeOneID() const { return officeOneID_; }
  void setOfficeTwoID(int id) { officeTwoID_ = id; }
  int officeTwoID() const { return officeTwoID_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The chosen names as saving hands them back: "A,C,B" in the order chosen.
  static std::string joinedNames(const std::vector<MajorModel>& chosen);

  // The departments and diseases listed, and the diseases chosen in their order.
  struct State {
    std::vector<MajorModel> arrOffice;
    std::vector<MajorModel> arrDisease;
    std::vector<MajorModel> arrName;
  };
  State state() const { return {arrOffice_, arrDisease_, arrName_}; }

 private:
  // The save button's action.
  void saveAction();
  std::vector<MajorModel> itemsOf(const base::Value& resource, int id) const;
  void reloadTable(const std::shared_ptr<ui::TableView>& table, bool empty);

  int officeOneID_ = 0;
  int officeTwoID_ = 0;
  ResumeBlock resumeBlock_;
  std::vector<MajorModel> arrOffice_;
  base::Value dictDisease_ = base::Value::object();
  std::vector<MajorModel> arrDisease_;
  std::vector<MajorModel> arrName_;
  int currentRowOne_ = -1;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbOffice_;
  std::shared_ptr<ui::TableView> tbDisease_;
  std::shared_ptr<ui::Button> saveButton_;
};
