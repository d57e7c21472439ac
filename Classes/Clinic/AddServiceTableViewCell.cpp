/*
 * Builds and fills a row that shows one service with a badge. The constructor creates the views
 * once, initData puts a service's contents into them, also on a reused cell, and layoutSubviews
 * alone sets their frames, from the current size of the content view.
 */
#include "Clinic/AddServiceTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

constexpr double kMargin = 10;
constexpr double kImageSide = 34;
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 26;

}  // namespace

std::shared_ptr<AddServiceTableViewCell> AddServiceTableViewCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both for an empty queue and for a cell of another class; either way a new
  // cell is made.
  if (auto cell = std::dynamic_pointer_cast<AddServiceTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<AddServiceTableViewCell>();
}

AddServiceTableViewCell::AddServiceTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  serviceImageView_ = ui::ImageView::create();
  titleLabel_ = ui::Label::create();
  titleLabel_->setFont(ui::Font::systemFont(15));
  describeLabel_ = ui::Label::create();
  describeLabel_->setFont(ui::Font::systemFont(12));
  describeLabel_->setTextColor(ui::Color::rgba(0.6, 0.6, 0.6, 1));
  addButton_ = ui::Button::create(ui::Button::Type::Custom);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{serviceImageView_, titleLabel_,
                                                                          describeLabel_, addButton_})
    contentView()->addSubview(view);
}

void AddServiceTableViewCell::initData(const std::shared_ptr<ServiceModel>& service) {
  namespace gridTexts = ClinicTexts::Grid;
  // Stored before the test, so a null service clears dic_ while the views are left untouched.
  dic_ = service;
  if (!service) return;
  serviceImageView_->setImage(ui::Image::named(service->serviceMorePageImage));
  titleLabel_->setText(service->serviceName);
  describeLabel_->setText(service->serviceDescribe);
  // The badge depends on the service's name, so a change to the name's text must be made in
  // kComing too, or the row gets the other image.
  addButton_->setBackgroundImage(
      ui::Image::named(service->serviceName == gridTexts::kComing ? gridTexts::kComingImage : gridTexts::kAddedImage));
}

void AddServiceTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  serviceImageView_->setFrame({kMargin, (bounds.height() - kImageSide) / 2, kImageSide, kImageSide});
  const double x = 2 * kMargin + kImageSide;
  // What remains between the picture and the button. With a width of 320, x is 54 and the texts
  // get 320 - 54 - 20 - 60 = 186; they end at 240, 10 before the button at 250. The maximum keeps
  // a narrow row from giving a negative width.
  const double width = std::max(0.0, bounds.width() - x - 2 * kMargin - kButtonWidth);
  titleLabel_->setFrame({x, 6, width, 20});
  describeLabel_->setFrame({x, 26, width, 18});
  addButton_->setFrame({bounds.width() - kMargin - kButtonWidth, (bounds.height() - kButtonHeight) / 2, kButtonWidth,
                        kButtonHeight});
}
