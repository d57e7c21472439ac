/*
 * Declares a table cell that keeps its own drug model beside the label showing the title, so that
 * a list can take a cell from cellWithTableView and fill it with one call to setThirdmodel.
 */
#pragma once
// A drug row of a drug list: the drug's title.

#include <memory>

#include "References/PharmaThirdModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class PharmaCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PharmaCell";

  PharmaCell();
  static std::shared_ptr<PharmaCell> cellWithTableView(ui::TableView& table);

  const PharmaThirdModel& thirdmodel() const { return thirdmodel_; }
  void setThirdmodel(PharmaThirdModel model);
  const std::shared_ptr<ui::Label>& lbName() const { return lbName_; }

  void layoutSubviews() override;

 private:
  PharmaThirdModel thirdmodel_;
  std::shared_ptr<ui::Label> lbName_;
};
