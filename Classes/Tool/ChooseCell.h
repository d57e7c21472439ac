#pragma once
// The row of the single-choice pickers: the item's name, and a check mark with the
// accent colour on the chosen item. A picker gives it one of the three item kinds.

#include <memory>
#include <string>

#include "Tool/CityModel.h"
#include "Tool/MajorModel.h"
#include "Tool/SchoolCityModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class ChooseCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ChooseCell";
  // The check mark's picture.
  static constexpr const char* kCheckImage = "choose_check";

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<ChooseCell> cellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<ChooseCell> create();
  ChooseCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> lbName() const { return lbName_; }
  std::shared_ptr<ui::ImageView> selectImg() const { return selectImg_; }

  const SchoolCityModel& schoolModel() const { return schoolModel_; }
  void setSchoolModel(SchoolCityModel model);
  const MajorModel& majorModel() const { return majorModel_; }
  void setMajorModel(MajorModel model);
  const CityModel& cityModel() const { return cityModel_; }
  void setCityModel(CityModel model);

  void layoutSubviews() override;

 private:
  void show(const std::string& name, bool chosen);

  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::ImageView> selectImg_;
  SchoolCityModel schoolModel_;
  MajorModel majorModel_;
  CityModel cityModel_;
};
