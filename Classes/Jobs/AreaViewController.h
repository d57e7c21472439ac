#pragma once
// The work place of the job search: provinces on the left, the chosen province's cities on
// the right. Nothing is chosen on opening; the save button hands back the province's name and
// id and the city's name and id (ids "0" and names absent when not chosen), then closes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/CityModel.h"
#include "Tool/ProvinceModel.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class AreaViewController : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr int kProvinceTag = 1001;
  static constexpr int kCityTag = 2001;
  static constexpr double kRowHeight = 44;

  using Text = std::optional<std::string>;
  using ResumeBlock = std::function<void(const Text& provinceName, const std::string& provinceID, const Text& cityName,
                                         const std::string& cityID)>;
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  // The save button.
  void saveAction();

  struct State {
    std::vector<ProvinceModel> arrProvince;
    std::vector<CityModel> arrCity;
    int provinceID;
    Text provinceName;
    int cityID;
    Text cityName;
    int currentRowOne;
    int currentRowTwo;
  };
  State state() const {
    return {arrProvince_, arrCity_, provinceID_, provinceName_, cityID_, cityName_, currentRowOne_, currentRowTwo_};
  }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // The cities under the key `cityRow_`, none chosen.
  std::vector<CityModel> citiesOfRow() const;
  void reloadTable(const std::shared_ptr<ui::TableView>& table);

  ResumeBlock resumeBlock_;
  std::vector<ProvinceModel> arrProvince_;
  std::vector<CityModel> arrCity_;
  base::Value dictCity_;
  long cityRow_ = 0;
  int provinceID_ = 0;
  int cityID_ = 0;
  Text provinceName_;
  Text cityName_;
  int currentRowOne_ = -1;
  int currentRowTwo_ = -2;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbProvince_;
  std::shared_ptr<ui::TableView> tbCity_;
};
