#pragma once
// A sub-category row of the drug reference: the name centred on a light grey row.

#include <memory>

#include "References/PharmaModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class SubListCell;

class SubListCellDelegate {
 public:
  virtual ~SubListCellDelegate() = default;
  // The row asks for `screen` to be shown.
  virtual void subListCell(SubListCell& /*cell*/, const std::shared_ptr<ui::ViewController>& /*screen*/) {}
  // The row's height changed.
  virtual void reloadDataWithSubListCell(SubListCell& /*cell*/) {}
};

class SubListCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SubListCell";
  static constexpr const char* kBackground = "#f8f8f8";
  static constexpr double kRowHeight = 50;

  SubListCell();
  static std::shared_ptr<SubListCell> cellWithTableView(ui::TableView& table);

  const PharmaModel& pharmaModel() const { return pharmaModel_; }
  void setPharmaModel(PharmaModel model);
  void setDelegate(std::weak_ptr<SubListCellDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::Label>& lbContent() const { return lbContent_; }

  void layoutSubviews() override;

 private:
  PharmaModel pharmaModel_;
  std::weak_ptr<SubListCellDelegate> delegate_;
  std::shared_ptr<ui::Label> lbContent_;
};
