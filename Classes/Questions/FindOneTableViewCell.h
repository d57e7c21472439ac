#pragma once
// A tool row of the discovery page: the tool's picture and its name.

#include <memory>

#include "Tool/ToolModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class FindOneTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FindOneTableViewCell";

  FindOneTableViewCell();

  void loadData(const ToolModel& tool);
  const std::shared_ptr<ui::Label>& toolNameLabel() const { return toolNameLabel_; }
  const std::shared_ptr<ui::ImageView>& toolImageView() const { return toolImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> toolNameLabel_;
  std::shared_ptr<ui::ImageView> toolImageView_;
};
