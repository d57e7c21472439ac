#pragma once
// A second-level department in the department correction's right list, with the mark
// of the one chosen.

#include <memory>

#include "Tool/ChooseCell.h"

class SecondDepartMentTableViewCell : public ChooseCell {
 public:
  static constexpr const char* kReuseIdentifier = "SecondDepartMentTableViewCell";

  SecondDepartMentTableViewCell() : ChooseCell(Style::Default, kReuseIdentifier) {}

  std::shared_ptr<ui::Label> nameLabel() const { return lbName(); }
  std::shared_ptr<ui::ImageView> selectedImageView() const { return selectImg(); }
};
