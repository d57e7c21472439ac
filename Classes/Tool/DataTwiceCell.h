#pragma once
// The row of the left-hand (first-level) list of the two-column pickers: the entry's name
// and an arrow on a background panel; the chosen entry is drawn on a white panel with the
// accent colour and the selected arrow. The list's separator lines edge the rows, the
// chosen one too.

#include <memory>
#include <string>

#include "Tool/MajorModel.h"
#include "Tool/ProvinceModel.h"
#include "Tool/SchoolCityModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
class View;
}  // namespace ui

class DataTwiceCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "DataTwiceCell";

  // A cell the table has for reuse, or a new one from the row's layout.
  static std::shared_ptr<DataTwiceCell> cellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<DataTwiceCell> create();
  explicit DataTwiceCell(std::string reuseIdentifier = kReuseIdentifier);

  // Sets the spacing of the background panel for the running system.
  void awakeFromNib();

  std::shared_ptr<ui::Label> lbName() const { return lbName_; }
  std::shared_ptr<ui::ImageView> imgArrow() const { return imgArrow_; }
  std::shared_ptr<ui::View> bgView() const { return bgView_; }
  std::shared_ptr<ui::LayoutConstraint> bgViewFromTop() const { return bgViewFromTop_; }
  std::shared_ptr<ui::LayoutConstraint> bgViewFromBottom() const { return bgViewFromBottom_; }
  // The white panel of the chosen look; null while the row shows the plain look.
  std::shared_ptr<ui::View> chosenPanel() const { return chosenPanel_; }

  // Sets the label's text only.
  void setName(const std::string& name);
  const std::string& name() const { return name_; }

  const ProvinceModel& provinceModel() const { return provinceModel_; }
  void setProvinceModel(ProvinceModel model);
  const MajorModel& majorModel() const { return majorModel_; }
  void setMajorModel(MajorModel model);
  const SchoolCityModel& schoolCityModel() const { return schoolCityModel_; }
  void setSchoolCityModel(SchoolCityModel model);

  void layoutSubviews() override;

 private:
  void show(const std::string& name, bool chosen);

  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::ImageView> imgArrow_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ui::LayoutConstraint> bgViewFromTop_;
  std::shared_ptr<ui::LayoutConstraint> bgViewFromBottom_;
  std::shared_ptr<ui::View> chosenPanel_;
  std::string name_;
  ProvinceModel provinceModel_;
  MajorModel majorModel_;
  SchoolCityModel schoolCityModel_;
};
