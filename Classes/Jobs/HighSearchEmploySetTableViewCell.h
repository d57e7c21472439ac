#pragma once
// A row of the search conditions: the condition's name on the left, its choice on the right.

#include <memory>

#include "Jobs/ConditionModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class HighSearchEmploySetTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "HighSearchEmploySetTableViewCell";

  // A pooled row of the table, or null when none is free.
  static std::shared_ptr<HighSearchEmploySetTableViewCell> dequeued(ui::TableView& tableView);
  HighSearchEmploySetTableViewCell();

  std::shared_ptr<ui::Label> editLabel() const { return editLabel_; }
  std::shared_ptr<ui::Label> accessTitle() const { return accessTitle_; }
  const ConditionModel& model() const { return model_; }
  void setModel(ConditionModel model);

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> editLabel_;
  std::shared_ptr<ui::Label> accessTitle_;
  ConditionModel model_;
};
