#pragma once
// One row of the discount details: its title at the left, the value at the right.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class DiscouyntInfoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "DiscouyntInfoTableViewCell";

  DiscouyntInfoTableViewCell();

  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<ui::Label> detailLabel() const { return detailLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> detailLabel_;
};
