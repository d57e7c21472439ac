#pragma once
// The hospital picker "选择医院": the hospitals of one province and city as the server
// lists them, one to choose. In the profile modes the choice is stored on the profile
// first; for the certification form it is only handed back.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/PickerViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/MajorModel.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class HospitalController : public PickerViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using ResumeBlock = std::function<void(const std::string& hospitalName)>;

  HospitalController() : PickerViewController(true) {}

  // The region picker's mode.
  const std::string& flag() const { return flag_; }
  void setFlag(const std::string& flag) { flag_ = flag; }
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(const std::string& hospitalFlag) { hospitalFlag_ = hospitalFlag; }
  int provinceID() const { return provinceID_; }
  void setProvinceID(int provinceID) { provinceID_ = provinceID; }
  int cityID() const { return cityID_; }
  void setCityID(int cityID) { cityID_ = cityID; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The hospitals listed, and the one chosen.
  struct State {
    std::vector<MajorModel> arrHospital;
    std::string hospitalName;
    int currentRow;
  };
  State state() const { return {arrHospital_, hospitalName_, currentRow_}; }

 protected:
  void save() override;

 private:
  void loadHospitals();
  void showHospitals(const base::Value& names);
  void showLoadRefused();
  // Hands the name to the opener and closes this picker and the region picker beneath it.
  void finish();
  // The profile-edit key of the mode, "" for a mode that stores nothing.
  std::string profileKey() const;

  std::string flag_;
  std::string hospitalFlag_;
  int provinceID_ = 0;
  int cityID_ = 0;
  ResumeBlock resumeBlock_;

  std::vector<MajorModel> arrHospital_;
  std::vector<MajorModel> currentArr_;
  int currentRow_ = -1;
  std::string hospitalName_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbHospital_;
  std::shared_ptr<ui::Label> lbNoneData_;
};
