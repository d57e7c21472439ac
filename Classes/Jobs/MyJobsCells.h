#pragma once
// The rows of the doctor's collected and delivered jobs, 80 points high.

#include <memory>

#include "Jobs/EmployHomeModel.h"
#include "Jobs/EmploymentViewTableViewCell.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

// A collected job: the job list's row with "收藏日期:" and the day it was collected.
class EmployMySaveTableViewCell : public EmploymentViewTableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "EmployMySaveTableViewCell";
  static std::shared_ptr<EmployMySaveTableViewCell> cellWithTableView(ui::TableView& tableView);
  EmployMySaveTableViewCell();

  void loadData(const EmployHomeModel& model);
  const std::shared_ptr<ui::Label>& saveTimeLabel() const { return saveTimeLabel_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> saveTimeLabel_;
};

// A delivery: the job's title, the employer, "投递日期:" with the day, and at the right
// whether the employer has looked at the resume, as the service says it.
class SendResumeTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SendResumeTableViewCell";
  static constexpr double kHeight = 80;
  static std::shared_ptr<SendResumeTableViewCell> cellWithTableView(ui::TableView& tableView);
  SendResumeTableViewCell();

  void loadData(const EmployHomeModel& model);
  const std::shared_ptr<ui::Label>& deliveryStateLabel() const { return deliveryStateLabel_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> hospitalLable_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> deliveryStateLabel_;
};
