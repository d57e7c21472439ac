/*
 * Draws a name and a check mark in a table row, for whichever of three item models was set last.
 * The setters store their model and pass its name and chosen flag to show(), which alone changes
 * the label and the mark. Cells are reused, so show() sets visibility, colour and text on every
 * call.
 */
#include "Tool/ChooseCell.h"

#include <algorithm>
#include <utility>

#include "Tool/UIColorExtension.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr const char* kAccentColor = "#0dc3ce";
constexpr const char* kNameColor = "#333333";
constexpr double kMargin = 15;
constexpr double kCheckSide = 20;

// Falls back to black when the text gives no colour.
ui::Color hexColor(const char* hex) { return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::blackColor()); }
}  // namespace

std::shared_ptr<ChooseCell> ChooseCell::cellWithTableView(ui::TableView& tableView) {
  // The cast yields null both when the table has no spare cell and when the spare one is of
  // another class, so either case ends in create().
  if (auto cell = std::dynamic_pointer_cast<ChooseCell>(tableView.dequeueReusableCell(kReuseIdentifier))) return cell;
  return create();
}

std::shared_ptr<ChooseCell> ChooseCell::create() { return std::make_shared<ChooseCell>(); }

ChooseCell::ChooseCell(Style style, std::string reuseIdentifier) : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  lbName_ = ui::Label::create();
  lbName_->setFont(ui::Font::systemFont(15));
  lbName_->setTextColor(hexColor(kNameColor));
  selectImg_ = ui::ImageView::create(ui::Image::named(kCheckImage));
  selectImg_->setHidden(true);
  contentView()->addSubview(lbName_);
  contentView()->addSubview(selectImg_);
  // Has to come after both subviews exist, because the layout dereferences them.
  layoutSubviews();
}

void ChooseCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect area = contentView()->bounds();
  double checkLeft = area.width() - kMargin - kCheckSide;
  selectImg_->setFrame({checkLeft, (area.height() - kCheckSide) / 2, kCheckSide, kCheckSide});
  // At a width of 320 the mark starts at 285 and the name gets 285 - 30 = 255, ending 15 short of
  // the mark; a very narrow row gives 0, not a negative width.
  lbName_->setFrame({kMargin, 0, std::max(0.0, checkLeft - 2 * kMargin), area.height()});
}

void ChooseCell::setSchoolModel(SchoolCityModel model) {
  schoolModel_ = std::move(model);
  show(schoolModel_.name, schoolModel_.isChoose);
}

void ChooseCell::setMajorModel(MajorModel model) {
  majorModel_ = std::move(model);
  show(majorModel_.name, majorModel_.isChoose);
}

void ChooseCell::setCityModel(CityModel model) {
  cityModel_ = std::move(model);
  show(cityModel_.name, cityModel_.isChoose);
}

void ChooseCell::show(const std::string& name, bool chosen) {
  selectImg_->setHidden(!chosen);
  // A reused cell must not keep the accent of the item it showed before.
  lbName_->setTextColor(hexColor(chosen ? kAccentColor : kNameColor));
  lbName_->setText(name);
}
