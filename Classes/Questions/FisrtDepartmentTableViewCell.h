#pragma once
// A first-level department in the department correction's left list.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class FisrtDepartmentTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FisrtDepartmentTableViewCell";

  FisrtDepartmentTableViewCell();

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> label_;
};
