#pragma once
// A row of the add-service page: the service's picture, name and description, and its badge
// button ("addservice_pleaseWait" for the service still to come, "addservice_hasadd" else),
// which does nothing.

#include <memory>

#include "Clinic/ServiceModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class AddServiceTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "AddServiceTableViewCell";

  static std::shared_ptr<AddServiceTableViewCell> cellWithTableView(ui::TableView& tableView);
  AddServiceTableViewCell();

  const std::shared_ptr<ServiceModel>& dic() const { return dic_; }
  void initData(const std::shared_ptr<ServiceModel>& service);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ServiceModel> dic_;
  std::shared_ptr<ui::ImageView> serviceImageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> describeLabel_;
  std::shared_ptr<ui::Button> addButton_;
};
