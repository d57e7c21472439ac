#pragma once
// The rows of the station page, in three layouts: the introduction ("SkillCell"), a clinic
// service ("StationCell") and a patient's review ("CommandCell"). Each layout's few leading
// offsets follow the system version as the table versionCorrections() holds.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

struct SpecialityModel;
struct StationCommentModel;
struct StationModel;

class StationCell : public ui::TableViewCell {
 public:
  enum class Layout { Skill, Station, Command };

  static std::shared_ptr<StationCell> skillCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<StationCell> normalCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<StationCell> commandCellWithTableView(ui::TableView& tableView);
  explicit StationCell(Layout layout);

  // The offsets a layout changes on a system `version` (8.2, 9.0, ...), by name; those not
  // named keep the layout's own.
  static std::map<std::string, double> versionCorrections(Layout layout, double version);

  // The introduction row's height for `synopsis` on a screen `width` wide.
  static double getSpecialHeightForCell(const std::string& synopsis, double width);
  // The width a review's text takes on a screen `width` wide, and the review row's height.
  static double commandTextWidth(double width, double version);
  static double getCommandHeightForCell(const std::string& text, double width, double version);

  void setSpecialityModel(const SpecialityModel& model);
  void setStationModel(const StationModel& model);
  void setStationCommentModel(const StationCommentModel& model);

  // The five stars of `score` in `starView` at x = left + 17 i, y = top; the half star of a
  // fraction is named `half`, the empty ones `empty`.
  static void addStars(ui::View& starView, double score, double left, double top, const char* half, const char* empty);

  Layout layout() const { return layout_; }
  double constant(const std::string& name) const;
  const std::shared_ptr<ui::Label>& countLabel() const { return lbBuyCount_; }
  const std::shared_ptr<ui::Label>& detailLabel() const { return lbDetil_; }
  const std::shared_ptr<ui::Label>& contentLabel() const { return lbContent_; }
  const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

  void layoutSubviews() override;

 private:
  Layout layout_;
  std::map<std::string, double> constants_;
  std::shared_ptr<ui::Label> lbSpec_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> lbTitle_;
  std::shared_ptr<ui::Label> lbBuyCount_;
  std::shared_ptr<ui::Label> lbDetil_;
  std::shared_ptr<ui::Label> lbMember_;
  std::shared_ptr<ui::Label> lbContent_;
  std::shared_ptr<ui::Label> lbDate_;
  std::shared_ptr<ui::Label> lbScore_;
  std::shared_ptr<ui::View> starView_;
};
