/*
 * Draws a first-level row in a plain or a chosen look. The three model setters store their item
 * and hand its name and flag to show(), which switches the look and adds or removes the white
 * panel. The two constraints serve here as holders of the panel's offsets: awakeFromNib() sets
 * them and layoutSubviews() turns them into a frame. Code that builds a cell without create() has
 * to call awakeFromNib() itself to get that spacing.
 */
#include "Tool/DataTwiceCell.h"

#include <algorithm>
#include <utility>

#include "Tool/UIColorExtension.h"
#include "ui/Device.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/TableView.h"

namespace {

constexpr const char* kArrowImage = "more_arrow";
constexpr const char* kChosenArrowImage = "more_arrow_selected";
constexpr const char* kChosenTextColor = "#0dc3ce";
constexpr double kRowHeight = 44;

constexpr const char* kNameColor = "#333333";
constexpr const char* kPanelColor = "#f4f4f4";
constexpr double kMargin = 15;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 13;

ui::Color hexColor(const char* hex) { return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::blackColor()); }

}  // namespace

std::shared_ptr<DataTwiceCell> DataTwiceCell::cellWithTableView(ui::TableView& tableView) {
  // A spare cell of another class casts to null and is passed over, as if there were none.
  if (auto cell = std::dynamic_pointer_cast<DataTwiceCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return create();
}

std::shared_ptr<DataTwiceCell> DataTwiceCell::create() {
  auto cell = std::make_shared<DataTwiceCell>();
  cell->awakeFromNib();
  return cell;
}

DataTwiceCell::DataTwiceCell(std::string reuseIdentifier)
    : ui::TableViewCell(Style::Default, std::move(reuseIdentifier)) {
  bgView_ = ui::View::create();
  bgView_->setBackgroundColor(hexColor(kPanelColor));
  lbName_ = ui::Label::create();
  lbName_->setFont(ui::Font::systemFont(15));
  lbName_->setTextColor(hexColor(kNameColor));
  imgArrow_ = ui::ImageView::create(ui::Image::named(kArrowImage));
  contentView()->addSubview(bgView_);
  contentView()->addSubview(lbName_);
  contentView()->addSubview(imgArrow_);
  bgViewFromTop_ = ui::LayoutConstraint::create(contentView());
  bgViewFromBottom_ = ui::LayoutConstraint::create(contentView());
  // Runs once all subviews and constraints exist, since the layout uses them.
  layoutSubviews();
}

void DataTwiceCell::awakeFromNib() {
  // The panel reaches past the row's edges by the system's cell spacing, so neighbouring
  // rows read as one column.
  if (ui::Device::current().systemVersionNumber() < 8) {
    // Both branches make the panel 16 points taller than the row and differ in where it lies: for
    // a height of 44 it spans -16 to 44 here, and -8 to 52 from version 8 on.
    bgViewFromBottom_->setConstant(0);
    bgViewFromTop_->setConstant(-16);
  } else {
    bgViewFromBottom_->setConstant(-8);
    bgViewFromTop_->setConstant(-8);
  }
  contentView()->layoutIfNeeded();
  // The new constants reach the panel's frame only through this layout pass.
  layoutSubviews();
}

void DataTwiceCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  ui::Rect area = contentView()->bounds();
  const double top = bgViewFromTop_ ? bgViewFromTop_->constant() : 0;
  const double bottom = bgViewFromBottom_ ? bgViewFromBottom_->constant() : 0;
  // The constants are insets, so a negative one enlarges the panel: 44 + 8 + 8 = 60.
  bgView_->setFrame({0, top, area.width(), std::max(0.0, area.height() - top - bottom)});
  const double arrowLeft = area.width() - kMargin - kArrowWidth;
  imgArrow_->setFrame({arrowLeft, (area.height() - kArrowHeight) / 2, kArrowWidth, kArrowHeight});
  // At a width of 320 the arrow starts at 297 and the name gets 267, ending 15 short of it; the
  // width never drops below 0.
  lbName_->setFrame({kMargin, 0, std::max(0.0, arrowLeft - 2 * kMargin), area.height()});
  // Exists in the chosen look only, and keeps the fixed row height whatever the content view's
  // height is.
  if (chosenPanel_) chosenPanel_->setFrame({0, 0, area.width(), kRowHeight});
}

// Leaves the stored models and the chosen look alone, and name() returns what was set here, not a
// name shown through a model.
void DataTwiceCell::setName(const std::string& name) {
  name_ = name;
  lbName_->setText(name);
}

void DataTwiceCell::setProvinceModel(ProvinceModel model) {
  provinceModel_ = std::move(model);
  show(provinceModel_.name, provinceModel_.isChoose);
}

void DataTwiceCell::setMajorModel(MajorModel model) {
  majorModel_ = std::move(model);
  show(majorModel_.name, majorModel_.isChoose);
}

void DataTwiceCell::setSchoolCityModel(SchoolCityModel model) {
  schoolCityModel_ = std::move(model);
  show(schoolCityModel_.name, schoolCityModel_.isChoose);
}

void DataTwiceCell::show(const std::string& name, bool chosen) {
  lbName_->setText(name);
  // A reused row must drop the chosen look of the item it showed before.
  if (chosenPanel_) {
    // Taken out of the view tree before the pointer is dropped; otherwise the content view would
    // go on showing it. This also keeps a row that is chosen twice in a row from stacking two
    // panels.
    chosenPanel_->removeFromSuperview();
    chosenPanel_.reset();
  }
  if (!chosen) {
    lbName_->setTextColor(hexColor(kNameColor));
    imgArrow_->setImage(ui::Image::named(kArrowImage));
    return;
  }
  chosenPanel_ = ui::View::create({0, 0, contentView()->bounds().width(), kRowHeight});
  chosenPanel_->setBackgroundColor(ui::Color::whiteColor());
  // Right over the background panel, so the name, the arrow and the row's separator lines
  // (the list's top line edging the panel) stay in front of it.
  const auto subviews = contentView()->subviews();
  const auto background = std::find(subviews.begin(), subviews.end(), bgView_);
  // With the background at index 0 the panel goes in at 1, and the name and arrow move up to 2 and
  // 3.
  contentView()->insertSubview(chosenPanel_, static_cast<std::size_t>(background - subviews.begin()) + 1);
  lbName_->setTextColor(hexColor(kChosenTextColor));
  imgArrow_->setImage(ui::Image::named(kChosenArrowImage));
}
