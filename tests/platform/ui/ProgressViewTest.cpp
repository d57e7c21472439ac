// The progress bar: its progress kept within 0…1, the filled part it draws, and the two
// pictures it draws from, as the inspector shows them.

#include <gtest/gtest.h>

#include <vector>

#include "ui/Image.h"
#include "ui/Inspector.h"
#include "ui/ProgressView.h"

namespace {

// Every byte is 255, so the picture is opaque white. Only the side length tells two of them apart
// in the inspector's line, which is why the callers use 20 and 12.
std::shared_ptr<const ui::Image> square(int side) {
  return ui::Image::withPixels(side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 255));
}

TEST(ProgressViewTest, ProgressIsKeptWithinTheBarAndFillsFromTheLeft) {
  auto bar = ui::ProgressView::create(ui::ProgressView::Style::Default, {10, 20, 200, 8});
  const struct {
    double progress;
    double shown;
  } cases[] = {{0.5, 0.5}, {0, 0}, {1, 1}, {-0.2, 0}, {33333333.3, 1}, {0.25, 0.25}};
  // The same fraction is checked twice, as the value read back and as a share of the 200-point
  // width: 0.25 fills 50 points, while -0.2 fills none and 33333333.3 fills all 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    bar->setProgress(c.progress);
    EXPECT_DOUBLE_EQ(bar->progress(), c.shown);
    EXPECT_EQ(bar->progressRect(), (ui::Rect{0, 0, 200 * c.shown, 8}));
  }
}

TEST(ProgressViewTest, DrawsFromStretchableTrackAndProgressPicturesItKeepsAsGiven) {
  auto bar = ui::ProgressView::create();
  EXPECT_EQ(ui::Inspector::describe(*bar).find("track"), std::string::npos) << "tints only until pictures are set";
  auto track = square(20)->resizableImage({0, 10, 0, 10});
  // The two caps of 10 add up to more than this picture's width of 12, yet the insets must come
  // back unchanged.
  auto filled = square(12)->resizableImage({0, 10, 0, 10});
  bar->setTrackImage(track);
  bar->setProgressImage(filled);
  bar->setProgress(0.5);
  // Pointers are compared, so the bar has to hand back the very same picture objects, not equal
  // copies.
  ASSERT_EQ(bar->trackImage(), track);
  ASSERT_EQ(bar->progressImage(), filled);
  EXPECT_TRUE(bar->progressImage()->isResizable());
  EXPECT_EQ(bar->progressImage()->capInsets().left, 10);
  const std::string line = ui::Inspector::describe(*bar);
  EXPECT_NE(line.find("progress=0.5"), std::string::npos) << line;
  EXPECT_NE(line.find("20x20"), std::string::npos) << line;
  EXPECT_NE(line.find("12x12"), std::string::npos) << line;
}

}  // namespace
