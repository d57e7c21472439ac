/*
 * Builds a white view with a picture and a grey line of text under it, then places both in
 * layoutSubviews(), which works from the current bounds and so follows a change of size.
 */
#include "Tool/NoDataView.h"

#include "Tool/ToolTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr const char* kPicture = "dropWater";
constexpr double kTextHeight = 44;
// The picture and text stand a little above the middle, where the eye looks for them.
constexpr double kRaise = 40;

}  // namespace

std::shared_ptr<NoDataView> NoDataView::create(ui::Rect frame) { return std::make_shared<NoDataView>(frame); }

NoDataView::NoDataView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  auto picture = ui::ImageView::create(ui::Image::named(kPicture));
  addSubview(picture);
  picture_ = picture;
  auto text = ui::Label::create();
  text->setTextAlignment(ui::TextAlignment::Center);
  text->setFont(ui::Font::systemFont(14));
  text->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  text->setText(ToolTexts::Basic::kNoDataText);
  addSubview(text);
  text_ = text;
}

void NoDataView::layoutSubviews() {
  // Layout moves the picture but writes its size back unchanged, so running it again gives the
  // same result.
  const ui::Size size = picture_->frame().size;
  // Picture and text are centred as one block, then raised: with a height of 500 and a picture 100
  // high, (500 - 100 - 44) / 2 - 40 puts the top at 138 and the text at 238.
  const double top = (bounds().height() - size.height - kTextHeight) / 2 - kRaise;
  picture_->setFrame({(bounds().width() - size.width) / 2, top, size.width, size.height});
  text_->setFrame({0, top + size.height, bounds().width(), kTextHeight});
}
