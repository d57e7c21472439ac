#pragma once
// The rows of the profile forms, in four layouts: the avatar row, the name row, the QR-code
// row and the label-and-value row. A cell holds the views of its own layout only; each
// filler copies the row's fields into them, clearing what the row leaves empty.

#include <memory>
#include <string>

#include "ui/TableViewCell.h"

struct ProfileInfoModel;

namespace ui {
class ImageView;
class Label;
class TableView;
}  // namespace ui

class InfoCell : public ui::TableViewCell {
 public:
  enum class Layout { Icon, Name, DbarCode, Normal };

  explicit InfoCell(Layout layout);
  Layout layout() const { return layout_; }

  // A cell of the table's reuse queue under the layout's identifier, or a new one.
  static std::shared_ptr<InfoCell> iconCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<InfoCell> nameCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<InfoCell> DbarCodeCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<InfoCell> normalCellWithTableView(ui::TableView& tableView);

  void setIconDataWithModel(const ProfileInfoModel& model);
  void setNameDataWithModel(const ProfileInfoModel& model);
  void setDbarCodeDataWithModel(const ProfileInfoModel& model);
  void setNormalDataWithModel(const ProfileInfoModel& model);

  // The views of the avatar layout.
  std::shared_ptr<ui::Label> iconTitle() const { return iconTitle_; }
  std::shared_ptr<ui::ImageView> icon() const { return icon_; }
  // The views of the name layout.
  std::shared_ptr<ui::Label> nameTitle() const { return nameTitle_; }
  std::shared_ptr<ui::Label> realName() const { return realName_; }
  // The views of the QR-code layout.
  std::shared_ptr<ui::Label> barCodeLabel() const { return barCodeLabel_; }
  std::shared_ptr<ui::ImageView> codeIcon() const { return codeIcon_; }
  // The views of the label-and-value layout.
  std::shared_ptr<ui::Label> normalTitle() const { return normalTitle_; }
  std::shared_ptr<ui::Label> detailLabel() const { return detailLabel_; }

 private:
  static std::shared_ptr<InfoCell> dequeue(ui::TableView& tableView, Layout layout);

  Layout layout_;
  std::shared_ptr<ui::Label> iconTitle_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> nameTitle_;
  std::shared_ptr<ui::Label> realName_;
  std::shared_ptr<ui::Label> barCodeLabel_;
  std::shared_ptr<ui::ImageView> codeIcon_;
  std::shared_ptr<ui::Label> normalTitle_;
  std::shared_ptr<ui::Label> detailLabel_;
};
