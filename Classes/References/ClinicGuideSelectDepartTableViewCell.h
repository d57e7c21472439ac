#pragma once
// A first-level department of the guide picker: its name at the left margin.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class ClinicGuideSelectDepartTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ClinicGuideSelectDepartTableViewCell";

  ClinicGuideSelectDepartTableViewCell();
  // A row of `table` (one it gives back for reuse, or a new one) showing `name`.
  static std::shared_ptr<ClinicGuideSelectDepartTableViewCell> dequeue(ui::TableView& table, const std::string& name);

  const std::shared_ptr<ui::Label>& label() const { return label_; }

 private:
  std::shared_ptr<ui::Label> label_;
};
