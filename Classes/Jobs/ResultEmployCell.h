#pragma once
// A row of the job search results, 80 points high: the job's title over its employer, and
// "发布日期: " with the publication date.

#include <memory>

#include "Jobs/EmployHomeModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class ResultEmployCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ResultEmployCell";
  static constexpr double kHeight = 80;

  // A pooled row of the table, or null when none is free.
  static std::shared_ptr<ResultEmployCell> dequeued(ui::TableView& tableView);
  ResultEmployCell();

  std::shared_ptr<ui::Label> lbTitle() const { return lbTitle_; }
  std::shared_ptr<ui::Label> lbCompany() const { return lbCompany_; }
  std::shared_ptr<ui::Label> lbDate() const { return lbDate_; }
  const EmployHomeModel& model() const { return model_; }
  void setModel(EmployHomeModel model);

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> lbTitle_;
  std::shared_ptr<ui::Label> lbCompany_;
  std::shared_ptr<ui::Label> lbDate_;
  EmployHomeModel model_;
};
