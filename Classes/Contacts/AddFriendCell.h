#pragma once
// A row of the IM user search: the contact row with "添加" at its right. The label is no
// button: a tap anywhere on the row chooses it.

#include <memory>
#include <string>

#include "Tool/BaseTableViewCell.h"

namespace ui {
class Label;
}

class AddFriendCell : public BaseTableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddFriendCell";

  static std::shared_ptr<AddFriendCell> create(Style style, std::string reuseIdentifier);
  AddFriendCell(Style style, std::string reuseIdentifier);

  std::shared_ptr<ui::Label> addLabel() const { return addLabel_; }
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> addLabel_;
};
