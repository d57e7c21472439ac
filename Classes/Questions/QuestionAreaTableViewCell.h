#pragma once
// A row of a question list: the question's title above the asker's sex, age and the time
// it was asked.

#include <memory>

#include "Questions/QuestionListOneModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class QuestionAreaTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionAreaTableViewCell";
  static constexpr double kHeight = 65;

  QuestionAreaTableViewCell();

  void loadData(const QuestionListOneModel& model);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> sexLabel_;
};
