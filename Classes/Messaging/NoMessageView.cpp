#include "Messaging/NoMessageView.h"

#include "Messaging/MessagingTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kPictureSide = 80;
constexpr double kLabelHeight = 20;
constexpr double kGap = 10;
}  // namespace

std::shared_ptr<NoMessageView> NoMessageView::create(ui::Rect frame) { return std::make_shared<NoMessageView>(frame); }

NoMessageView::NoMessageView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  auto picture = ui::ImageView::create();
  picture->setImage(ui::Image::named(kImage));
  picture_ = picture;
  auto label = ui::Label::create();
  label->setText(MessagingTexts::kNoMessage);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::grayColor());
  label->setTextAlignment(ui::TextAlignment::Center);
  label_ = label;
  addSubview(picture_);
  addSubview(label_);
}

void NoMessageView::layoutSubviews() {
  const ui::Rect area = bounds();
  const double top = (area.height() - kPictureSide - kGap - kLabelHeight) / 2;
  picture_->setFrame({(area.width() - kPictureSide) / 2, top, kPictureSide, kPictureSide});
  label_->setFrame({0, top + kPictureSide + kGap, area.width(), kLabelHeight});
}
