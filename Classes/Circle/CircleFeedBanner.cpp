/*
 * Shows a notice banner above a feed's table and makes room for it. makeBanner() adds the button
 * and its arrow hidden; updateBanner() then shows or hides the two together and sets the table's
 * frame in the same step, so that no gap or overlap is left.
 */
#include "Circle/CircleFeedBanner.h"

#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleTexts.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace CircleFeed {

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr int kManyNotices = 100;
const ui::Color kBannerColour = ui::Color::rgba(0.95, 0.95, 0.95, 1);
const ui::Color kBannerTitleColour = ui::Color::rgba(0.96, 0.63, 0.23, 1);
}  // namespace

Banner makeBanner(ui::View& view, const char* arrowImage) {
  const double width = ui::Screen::main().bounds().width();
  Banner banner;
  banner.button = ui::Button::create(ui::Button::Type::System);
  banner.button->setFrame({0, 0, width, kBannerHeight});
  banner.button->setBackgroundColor(kBannerColour);
  banner.button->setTitleColor(kBannerTitleColour, ui::Control::Normal);
  banner.button->setTag(circleKeys::kBannerTag);
  banner.button->setHidden(true);
  banner.arrow = ui::ImageView::create(ui::Image::named(arrowImage));
  banner.arrow->setFrame({width - 20, 12, 8, 12});
  banner.arrow->setHidden(true);
  // The arrow is added after the button so that it lies on top of it.
  view.addSubview(banner.button);
  view.addSubview(banner.arrow);
  return banner;
}

void updateBanner(const Banner& banner, const std::string& count, bool oneDoctor, ui::TableView& table) {
  const ui::Rect screen = ui::Screen::main().bounds();
  const long long notices = base::integerValue(count);
  // A count of zero or less hides the banner, and so does a single doctor's feed whatever its
  // count.
  if (notices <= 0 || oneDoctor) {
    banner.button->setHidden(true);
    banner.arrow->setHidden(true);
    table.setFrame({0, 0, screen.width(), screen.height() - kTabBarRoom});
    return;
  }
  banner.button->setHidden(false);
  banner.arrow->setHidden(false);
  std::string title = circleTexts::kManyNotices;
  // A count of 99 is shown as a number; from 100 on the fixed title stays.
  if (notices < kManyNotices) title = base::text::format(circleTexts::kNoticesFormat, count.c_str());
  banner.button->setTitle(title, ui::Control::Normal);
  // The top moves down by the banner's height and the table shrinks by as much, so its bottom edge
  // stays above the tab bar.
  table.setFrame({0, kBannerHeight, screen.width(), screen.height() - kBannerHeight - kTabBarRoom});
}

}  // namespace CircleFeed
