#pragma once
// A second-level department of the guide picker: its name, indented under its parent.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class ClinicDepartSecondTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ClinicDepartSecondTableViewCell";

  ClinicDepartSecondTableViewCell();
  // A row of `table` (one it gives back for reuse, or a new one) showing `name`.
  static std::shared_ptr<ClinicDepartSecondTableViewCell> dequeue(ui::TableView& table, const std::string& name);

  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  std::shared_ptr<ui::Label> label_;
};
