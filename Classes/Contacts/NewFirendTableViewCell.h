#pragma once
// The new-friends row of the name-card tab: its picture, "新朋友", and at its right the
// number of applications waiting, which the tab writes into friendNumberLabel.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class NewFirendTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "NewFirendTableViewCell";
  static constexpr const char* kImage = "newFriends";

  static std::shared_ptr<NewFirendTableViewCell> create();
  NewFirendTableViewCell();

  std::shared_ptr<ui::Label> friendNumberLabel() const { return friendNumberLabel_; }

 private:
  std::shared_ptr<ui::Label> friendNumberLabel_;
};
