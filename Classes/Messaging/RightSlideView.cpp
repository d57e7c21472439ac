#include "Messaging/RightSlideView.h"

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kTop = 80;
constexpr double kIconSide = 44;
constexpr double kLabelHeight = 24;
constexpr double kGap = 8;

}  // namespace

std::shared_ptr<RightSlideView> RightSlideView::create(ui::Rect frame) {
  auto view = std::make_shared<RightSlideView>(frame);
  view->awakeFromNib();
  return view;
}

RightSlideView::RightSlideView(ui::Rect frame) : ui::View(frame) {}

void RightSlideView::awakeFromNib() {
  setBackgroundColor(ui::Color::whiteColor());
  auto icon = ui::ImageView::create();
  addSubview(icon);
  imageIcon_ = icon;
  auto label = ui::Label::create();
  label->setTextAlignment(ui::TextAlignment::Center);
  addSubview(label);
  contentLabel_ = label;
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->addTarget(selfAs<RightSlideView>(), &RightSlideView::onclickButton,
                    ui::Control::TouchUpInside);
  addSubview(button);
  button_ = button;
  layoutSubviews();
}

void RightSlideView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double width = bounds().width();
  if (auto icon = imageIcon_.lock()) icon->setFrame({(width - kIconSide) / 2, kTop, kIconSide, kIconSide});
  if (auto label = contentLabel_.lock()) label->setFrame({0, kTop + kIconSide + kGap, width, kLabelHeight});
  if (auto button = button_.lock()) button->setFrame(bounds());
}

void RightSlideView::setContent(const std::string& text) {
  if (auto label = contentLabel_.lock()) label->setText(text);
  if (auto button = button_.lock()) button->setAccessibilityLabel(text);
}

void RightSlideView::onclickButton() {
  if (auto delegate = delegate_.lock()) delegate->onclickRightView();
}
