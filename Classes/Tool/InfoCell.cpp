/*
 * Builds and fills table rows in four fixed layouts. The layout chosen at construction decides
 * both the reuse identifier and which subviews exist, so a cell dequeued under an identifier
 * already has the views its filler needs. A screen gets a cell from one of the four factories,
 * which share dequeue, then calls the filler of the same layout; a filler of another layout
 * returns without touching the cell.
 */
#include "Tool/InfoCell.h"

#include <utility>

#include "Tool/ProfileInfoModel.h"
#include "Tool/UIColorExtension.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Each layout's reuse identifier.
constexpr const char* kIconIdentifier = "InfoCell";
constexpr const char* kNameIdentifier = "NameCell";
constexpr const char* kDbarCodeIdentifier = "DbarCodeCell";
constexpr const char* kNormalIdentifier = "NormalCell";
constexpr double kIconCornerRadius = 5;
constexpr double kIconBorderWidth = 0.5;
constexpr const char* kIconBorderColor = "#e8e8e8";

constexpr double kMargin = 15;
constexpr double kTitleWidth = 90;
constexpr double kIconSide = 52;
constexpr double kCodeSide = 24;
// Room for the disclosure arrow at the right.
constexpr double kRightInset = 10;

// The constructor and dequeue both take the identifier from here; if they differed, cells would be
// queued under one name and looked for under another.
const char* identifierOf(InfoCell::Layout layout) {
  switch (layout) {
    case InfoCell::Layout::Icon:
      return kIconIdentifier;
    case InfoCell::Layout::Name:
      return kNameIdentifier;
    case InfoCell::Layout::DbarCode:
      return kDbarCodeIdentifier;
    case InfoCell::Layout::Normal:
      break;
  }
  return kNormalIdentifier;
}

std::shared_ptr<ui::Label> titleLabel() {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(15));
  // The colour parser returns an optional, so black stands in if it yields nothing.
  label->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  return label;
}

std::shared_ptr<ui::Label> valueLabel() {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  label->setTextAlignment(ui::TextAlignment::Right);
  return label;
}

}  // namespace

// Frames are computed once, for a row 320 wide less the accessory's width, and 72 high for the
// avatar or 44 for the others. Nothing here lays them out again, so a table using other row
// heights would leave the contents off centre.
InfoCell::InfoCell(Layout layout) : ui::TableViewCell(Style::Default, identifierOf(layout)), layout_(layout) {
  setAccessoryType(AccessoryType::DisclosureIndicator);
  auto content = contentView();
  const double height = layout == Layout::Icon ? 72 : 44;
  const double width = 320 - kAccessoryWidth;
  const ui::Rect titleFrame{kMargin, 0, kTitleWidth, height};
  switch (layout) {
    case Layout::Icon:
      iconTitle_ = titleLabel();
      iconTitle_->setFrame(titleFrame);
      // Centred vertically: (72 - 52) / 2 leaves 10 above and below. The right edge stops 10 short
      // of the content width.
      icon_ = ui::ImageView::create(ui::Rect{width - kRightInset - kIconSide, (height - kIconSide) / 2, kIconSide,
                                             kIconSide});
      content->addSubview(iconTitle_);
      content->addSubview(icon_);
      break;
    case Layout::Name:
      nameTitle_ = titleLabel();
      nameTitle_->setFrame(titleFrame);
      realName_ = valueLabel();
      // Starts where the title ends, at 15 + 90 = 105, and takes the width left up to the right
      // inset.
      realName_->setFrame({kMargin + kTitleWidth, 0, width - kRightInset - kMargin - kTitleWidth, height});
      content->addSubview(nameTitle_);
      content->addSubview(realName_);
      break;
    case Layout::DbarCode:
      barCodeLabel_ = titleLabel();
      barCodeLabel_->setFrame(titleFrame);
      // The smaller picture in the lower row gets the same 10 above and below: (44 - 24) / 2.
      codeIcon_ = ui::ImageView::create(
          ui::Rect{width - kRightInset - kCodeSide, (height - kCodeSide) / 2, kCodeSide, kCodeSide});
      content->addSubview(barCodeLabel_);
      content->addSubview(codeIcon_);
      break;
    case Layout::Normal:
      normalTitle_ = titleLabel();
      normalTitle_->setFrame(titleFrame);
      detailLabel_ = valueLabel();
      detailLabel_->setFrame({kMargin + kTitleWidth, 0, width - kRightInset - kMargin - kTitleWidth, height});
      content->addSubview(normalTitle_);
      content->addSubview(detailLabel_);
      break;
  }
}

std::shared_ptr<InfoCell> InfoCell::dequeue(ui::TableView& tableView, Layout layout) {
  // The cast gives null both for an empty queue and for a queued cell of another class; either way
  // a new cell is made.
  if (auto cell = std::dynamic_pointer_cast<InfoCell>(tableView.dequeueReusableCell(identifierOf(layout))))
    return cell;
  return std::make_shared<InfoCell>(layout);
}

std::shared_ptr<InfoCell> InfoCell::iconCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Icon);
}

std::shared_ptr<InfoCell> InfoCell::nameCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Name);
}

std::shared_ptr<InfoCell> InfoCell::DbarCodeCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::DbarCode);
}

std::shared_ptr<InfoCell> InfoCell::normalCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, Layout::Normal);
}

void InfoCell::setIconDataWithModel(const ProfileInfoModel& model) {
  // The constructor creates icon_ and iconTitle_ together, so this one test covers both.
  if (!icon_) return;
  iconTitle_->setText(model.title);
  // Assigned even when the model has no picture, so a reused cell does not keep that of its
  // previous row.
  icon_->setImage(model.icon);
  icon_->setCornerRadius(kIconCornerRadius);
  icon_->setBorderWidth(kIconBorderWidth);
  icon_->setBorderColor(UIColorExtension::colorWithHexString(kIconBorderColor).value_or(ui::Color::lightGrayColor()));
  // Without clipping, the picture would be drawn past the rounded corners.
  icon_->setClipsToBounds(true);
}

void InfoCell::setNameDataWithModel(const ProfileInfoModel& model) {
  if (!realName_) return;
  nameTitle_->setText(model.title);
  realName_->setText(model.name);
}

void InfoCell::setDbarCodeDataWithModel(const ProfileInfoModel& model) {
  if (!codeIcon_) return;
  barCodeLabel_->setText(model.title);
  codeIcon_->setImage(model.icon);
}

void InfoCell::setNormalDataWithModel(const ProfileInfoModel& model) {
  if (!detailLabel_) return;
  normalTitle_->setText(model.title);
  detailLabel_->setText(model.detail);
}
