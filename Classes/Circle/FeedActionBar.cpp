/*
 * Builds the strip of three buttons under a post, placing everything by hand from the screen's
 * width and a height of 36. make adds each button first and its icon and caption after it, as
 * siblings on the same view, since the button itself carries only a highlight picture, a tag and a
 * spoken label. No targets are set here: the caller hooks up the buttons of the returned Bar and
 * can tell them apart by tag.
 */
#include "Circle/FeedActionBar.h"

#include <string>

#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace FeedActionBar {

namespace {
constexpr double kIcon = 16;
constexpr double kLabelY = 10;
constexpr double kLabelWidth = 40;
constexpr double kGap = 3;
constexpr double kDividerHeight = 30;
constexpr double kFontSize = 14;
constexpr const char* kCountColour = "#666666";
const ui::Color kLineColour = ui::Color::rgba(0.91, 0.91, 0.91, 1);

std::shared_ptr<ui::ImageView> line(ui::Rect frame) {
  auto view = ui::ImageView::create(frame);
  view->setBackgroundColor(kLineColour);
  return view;
}

std::shared_ptr<ui::Button> button(double x, double third, int tag, const char* label) {
  auto made = ui::Button::create(ui::Button::Type::Custom, {x, 0, third, kHeight});
  made->setBackgroundColor(ui::Color::clearColor());
  made->setTitle(std::string(), ui::Control::Normal);
  made->setBackgroundImage(ui::Image::named(circleKeys::kBarHighlightImage), ui::Control::Highlighted);
  made->setTag(tag);
  made->setAccessibilityLabel(label);
  return made;
}

// Reads the icon's frame, so the icon has to be placed before its caption is made. On a screen 360
// wide the praise icon runs from 42 to 58 and its caption from 61 to 101, inside the first third
// of 120.
std::shared_ptr<ui::Label> caption(const ui::ImageView& icon) {
  auto label = ui::Label::create({icon.frame().x() + icon.frame().width() + kGap, kLabelY, kLabelWidth, kIcon});
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setTextColor(CircleMeasure::colour(kCountColour));
  return label;
}
}  // namespace

Bar make(ui::Point origin, bool praised) {
  const double width = CircleMeasure::screenWidth();
  const double third = width / 3;
  const double h = kHeight;
  Bar bar;
  bar.view = ui::View::create({origin.x, origin.y, width, h});
  bar.view->setBackgroundColor(ui::Color::whiteColor());
  // Drawn one point above the bar's own frame, so it would vanish if the bar clipped its subviews.
  bar.view->addSubview(line({0, -1, width, 1}));
  bar.bottomLine = line({0, h - 1, width, 1});
  bar.view->addSubview(bar.bottomLine);

  bar.praButton = button(0, third, circleKeys::kPraiseButtonTag, circleTexts::kPraiseLabel);
  bar.view->addSubview(bar.praButton);
  bar.PraImageView =
      ui::ImageView::create(ui::Image::named(praised ? circleKeys::kPraisedImage : circleKeys::kPraiseImage));
  bar.PraImageView->setFrame({third * 0.5 - 18, h * 0.5 - 8, kIcon, kIcon});
  bar.view->addSubview(bar.PraImageView);
  bar.praLabel = caption(*bar.PraImageView);
  bar.view->addSubview(bar.praLabel);

  // Despite its name this is the divider before the comment third, 3 points short of the bar at
  // either end; the comment icon itself isn't kept in Bar.
  bar.commitImageView = line({third, h * 0.5 - 15, 1, kDividerHeight});
  bar.view->addSubview(bar.commitImageView);
  bar.commmitButton = button(third, third, circleKeys::kCommentButtonTag, circleTexts::kCommentLabel);
  bar.view->addSubview(bar.commmitButton);
  auto commentIcon = ui::ImageView::create(ui::Image::named(circleKeys::kCommentImage));
  commentIcon->setFrame({third * 0.5 - 22 + third + 5, h * 0.5 - 6, kIcon, kIcon});
  bar.view->addSubview(commentIcon);
  bar.commmitLabel = caption(*commentIcon);
  bar.view->addSubview(bar.commmitLabel);

  bar.shareImageView = line({2 * third, h * 0.5 - 15, 1, kDividerHeight});
  bar.view->addSubview(bar.shareImageView);
  bar.shareButton = button(2 * third, third, circleKeys::kShareButtonTag, circleTexts::kShareLabel);
  bar.view->addSubview(bar.shareButton);
  auto shareIcon = ui::ImageView::create(ui::Image::named(circleKeys::kShareImage));
  shareIcon->setFrame({third * 0.5 - 22 + 2 * third, h * 0.5 - 8, kIcon, kIcon});
  bar.view->addSubview(shareIcon);
  bar.shareLabel = caption(*shareIcon);
  // The only caption filled here; the praise and comment labels are left for the caller to set.
  bar.shareLabel->setText(circleTexts::kShareLabel);
  bar.view->addSubview(bar.shareLabel);
  return bar;
}

}  // namespace FeedActionBar
