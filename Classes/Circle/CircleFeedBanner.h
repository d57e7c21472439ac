#pragma once
// The unread-notices banner at the top of a feed.

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class TableView;
class View;
}  // namespace ui

namespace CircleFeed {

inline constexpr double kBannerHeight = 35;

// The unread-notices banner at the top of a feed, with its arrow; both hidden at first.
struct Banner {
  std::shared_ptr<ui::Button> button;
  std::shared_ptr<ui::ImageView> arrow;
};
Banner makeBanner(ui::View& view, const char* arrowImage);
// Shows `count` notices (a count that is no positive number, or a one-doctor feed, hides
// the banner) and moves the table under it or back to the top.
void updateBanner(const Banner& banner, const std::string& count, bool oneDoctor, ui::TableView& table);

}  // namespace CircleFeed
