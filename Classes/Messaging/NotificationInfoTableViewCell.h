#pragma once
// A settings row that only tells: a name on the left, its state on the right.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class NotificationInfoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "NotificationInfoTableViewCell";

  NotificationInfoTableViewCell(Style style = Style::Default, std::string reuseIdentifier = kReuseIdentifier);

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& stateLabel() const { return stateLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> stateLabel_;
};
