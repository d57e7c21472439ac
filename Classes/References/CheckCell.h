#pragma once
// A row of the examination handbook, one label: a category's name on the home, an item's
// title in an item list.

#include <memory>

#include "References/CheckBookModel.h"
#include "References/SubCheckBookModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class CheckCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CheckCell";

  CheckCell();
  static std::shared_ptr<CheckCell> cellWithTableView(ui::TableView& table);

  void setCheckBookModel(CheckBookModel model);
  void setSubModel(SubCheckBookModel model);
  const CheckBookModel& checkBookModel() const { return checkBookModel_; }
  const SubCheckBookModel& subModel() const { return subModel_; }
  const std::shared_ptr<ui::Label>& lbName() const { return lbName_; }

  void layoutSubviews() override;

 private:
  CheckBookModel checkBookModel_;
  SubCheckBookModel subModel_;
  std::shared_ptr<ui::Label> lbName_;
};
