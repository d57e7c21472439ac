/*
 * Builds the two icon-and-title blocks, the line between them and a button over the first block.
 * The constructor creates the views and then calls initContentView, which needs all of them to
 * exist. A tap looks up the screen that shows the row and pushes the doctor's-day column on its
 * navigation stack, or does nothing if there is no such stack.
 */
#include "Clinic/ServiceTopTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/DoctorOneDayViewController.h"
#include "Tool/CommonTool.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

namespace gridTexts = ClinicTexts::Grid;

constexpr double kIconSide = 40;
constexpr double kIconTop = 15;
constexpr double kLabelTop = 60;
constexpr double kLabelHeight = 30;
constexpr double kLineTop = 18;
constexpr double kLineHeight = 54;

}  // namespace

ServiceTopTableViewCell::ServiceTopTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  auto block = [this](const char* image, const char* title) {
    Block made{ui::ImageView::create(), ui::Label::create()};
    made.icon->setImage(ui::Image::named(image));
    made.label->setText(title);
    made.label->setTextAlignment(ui::TextAlignment::Center);
    made.label->setFont(ui::Font::named("HelveticaNeue-Light", 12));
    contentView()->addSubview(made.icon);
    contentView()->addSubview(made.label);
    return made;
  };
  doctorDay_ = block(gridTexts::kDoctorDayImage, gridTexts::kDoctorDay);
  circle_ = block(gridTexts::kCircleImage, gridTexts::kCircle);
  line_ = ui::ImageView::create();
  line_->setImage(ui::Image::named(gridTexts::kLineImage));
  contentView()->addSubview(line_);
  // Added after the blocks, the button lies in front of them and receives the tap.
  button_ = ui::Button::create(ui::Button::Type::Custom);
  // The button lives and dies with the cell.
  button_->addAction([this](ui::Control&) { onclickButton(); }, ui::Control::TouchUpInside);
  contentView()->addSubview(button_);
  initContentView();
}

void ServiceTopTableViewCell::initContentView() {
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, kHeight});
  const double quarter = width / 4;
  // The pairs copy the blocks, but the copies point to the same views. At 375 points a quarter is
  // 93.75, so the first icon starts at (93.75 - 40) / 2 = 26.875 and the second at 120.625. Icons
  // end at 55 and labels run from 60 to 90, inside the 94-point row.
  for (const auto& [block, x] : {std::pair{doctorDay_, 0.0}, std::pair{circle_, quarter}}) {
    block.icon->setFrame({x + (quarter - kIconSide) / 2, kIconTop, kIconSide, kIconSide});
    block.label->setFrame({x, kLabelTop, quarter, kLabelHeight});
  }
  line_->setFrame({quarter, kLineTop, 1, kLineHeight});
  button_->setFrame({0, 0, quarter, kHeight});
}

void ServiceTopTableViewCell::onclickButton() {
  auto screen = CommonTool::findNearsetViewController(button_);
  auto navigation = screen ? screen->navigationController() : nullptr;
  if (navigation) navigation->pushViewController(AllocDeallocViewController::create<DoctorOneDayViewController>(), true);
}
