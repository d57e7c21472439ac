#pragma once
// A row of the job lists, 80 points high: the employer's logo (the "placeholder" picture
// until it has come, and for good when it cannot), the job's title, the employer and
// "发布日期:" with the publication date.

#include <memory>

#include "Jobs/EmployHomeModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class EmploymentViewTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "EmploymentViewTableViewCell";
  static constexpr double kHeight = 80;

  // A pooled row of the table, or a new one.
  static std::shared_ptr<EmploymentViewTableViewCell> cellWithTableView(ui::TableView& tableView);
  EmploymentViewTableViewCell();

  void loadData(const EmployHomeModel& model);

  void layoutSubviews() override;

 protected:
  // A row of a list of its own kind, reused under `reuseIdentifier`.
  explicit EmploymentViewTableViewCell(const char* reuseIdentifier);
  static constexpr double kInset = 10;
  static constexpr double kLineHeight = 20;
  const std::shared_ptr<ui::Label>& publishLabel() const { return publishLabel_; }

 private:
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> hospitalLabel_;
  std::shared_ptr<ui::Label> publishLabel_;
  ImageViewLoader loader_;
};
