#pragma once
// The region picker "地区": provinces on the left, the chosen province's cities on the
// right. Without a mode it stores the doctor's region on the profile; in the hospital
// modes a city opens the hospital picker of that city, whose choice comes back through here.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/PickerViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/CityModel.h"
#include "Tool/ProvinceModel.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class ProvinceViewController : public PickerViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  static constexpr const char* kHospitalFlag = "hospital";
  static constexpr const char* kTrainingHospitalFlag = "training_hospital";
  static constexpr const char* kCertifyHospitalFlag = "certifyHospital";

  using ResumeBlock = std::function<void(const std::string& provinceName, const std::string& cityName)>;
  using ResumeBlock2 = std::function<void(const std::string& hospitalName)>;

  ProvinceViewController() : PickerViewController(true) {}

  // The mode: empty for the region edit, or one of the hospital modes.
  const std::string& flag() const { return flag_; }
  void setFlag(const std::string& flag) { flag_ = flag; }
  // Handed to the hospital picker unchanged.
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(const std::string& hospitalFlag) { hospitalFlag_ = hospitalFlag; }
  // The region edit's result, once stored.
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  // The hospital modes' result.
  void setResumeBlock2(ResumeBlock2 block) { resumeBlock2_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The regions listed, and those chosen (the hospital too, in the hospital modes).
  struct State {
    int provinceID;
    std::string provinceName;
    int cityID;
    std::string cityName;
    std::string hospitalName;
    int currentRowOne;
    int currentRowTwo;
    std::vector<ProvinceModel> arrProvince;
    std::vector<CityModel> arrCity;
  };
  State state() const {
    return {provinceID_,    provinceName_,  cityID_,      cityName_, hospitalName_,
            currentRowOne_, currentRowTwo_, arrProvince_, arrCity_};
  }

 protected:
  void save() override;

 private:
  bool isHospitalMode() const;
  // The cities under the 1-based province row `cityRow_`.
  std::vector<CityModel> citiesOfRow() const;
  void openHospital(const CityModel& city);
  void reloadTable(const std::shared_ptr<ui::TableView>& table);

  std::string flag_;
  std::string hospitalFlag_;
  ResumeBlock resumeBlock_;
  ResumeBlock2 resumeBlock2_;

  int provinceID_ = 1;  // the chosen province's 1-based row
  std::string provinceName_;
  int cityID_ = 0;
  std::string cityName_;
  std::string hospitalName_;
  int cityRow_ = 1;
  int currentRowOne_ = -1;
  int currentRowTwo_ = -1;
  std::vector<ProvinceModel> arrProvince_;
  std::vector<CityModel> arrCity_;
  base::Value dictCity_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbProvince_;
  std::shared_ptr<ui::TableView> tbCity_;
};
