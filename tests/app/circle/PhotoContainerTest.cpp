// The picture grid of a post: the room it asks for each count, where the tiles go, which
// show, their tags, their placeholder and the corner badge.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Circle/PhotoContainer.h"
#include "Circle/PhotoView.h"
#include "CircleFixture.h"
#include "ui/Image.h"

namespace circle_test {
namespace {

// Each address carries its index, so a tile's photo tells which picture it was given. "p8" in the
// last tile means the ninth.
std::vector<std::string> urls(int count) {
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i) list.push_back("http://127.0.0.1:9/p" + std::to_string(i) + ".jpg");
  return list;
}

class PhotoContainerTest : public CircleTest {
 protected:
  // 190 points is just the room of three tiles in a row: 3 × 60 and two gaps of 5.
  std::shared_ptr<PhotoContainer> grid = PhotoContainer::create({10, 10, 190, 190});

  std::shared_ptr<PhotoView> tile(int i) {
    return std::dynamic_pointer_cast<PhotoView>(grid->viewWithTag(1000 * (i + 1)));
  }
  // The tiles' frames are read right after this, so the layout is forced instead of waiting for
  // the next pass.
  void show(int count) {
    grid->setPicUrls(urls(count));
    grid->layoutIfNeeded();
  }
};

// A side of n tiles takes 60n + 5(n − 1): 60, 125 or 190 for one to three, and -5 for none. Four
// pictures make two rows of two, so 125 by 125, where five already need three columns. One picture
// has a room of its own, 152, and counts above nine stay at three rows.
TEST_F(PhotoContainerTest, TheRoomForEachCount) {
  struct Case {
    long count;
    double width;
    double height;
  } cases[] = {{0, -5, -5},    {1, 152, 152},  {2, 125, 60},   {3, 190, 60},   {4, 125, 125}, {5, 190, 125},
               {6, 190, 125},  {7, 190, 190},  {8, 190, 190},  {9, 190, 190},  {10, 190, 190}, {12, 190, 190}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const ui::Size size = PhotoContainer::sizeWithPhotosCount(c.count);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST_F(PhotoContainerTest, NineTaggedTilesPlacedByCount) {
  ASSERT_EQ(grid->subviews().size(), 9u);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(tile(i)) << "tag " << 1000 * (i + 1);

  show(1);
  EXPECT_EQ(tile(0)->frame(), (ui::Rect{0, 0, 120, 120})) << "one big tile in a 152-point room";
  EXPECT_TRUE(tile(1)->isHidden());

  show(4);
  std::vector<ui::Rect> square;
  for (int i = 0; i < 4; ++i) square.push_back(tile(i)->frame());
  EXPECT_EQ(square, (std::vector<ui::Rect>{{0, 0, 60, 60}, {65, 0, 60, 60}, {0, 65, 60, 60}, {65, 65, 60, 60}}));

  show(5);
  std::vector<ui::Rect> rows;
  for (int i = 0; i < 5; ++i) rows.push_back(tile(i)->frame());
  EXPECT_EQ(rows, (std::vector<ui::Rect>{{0, 0, 60, 60}, {65, 0, 60, 60}, {130, 0, 60, 60}, {0, 65, 60, 60},
                                         {65, 65, 60, 60}}));

  // Seven come first so that tiles 2 to 6 have been showing; they must be hidden again when the
  // grid is used for two.
  show(7);
  show(2);
  EXPECT_FALSE(tile(0)->isHidden());
  EXPECT_FALSE(tile(1)->isHidden());
  for (int i = 2; i < 9; ++i) EXPECT_TRUE(tile(i)->isHidden()) << i;
  EXPECT_EQ(tile(1)->frame(), (ui::Rect{65, 0, 60, 60})) << "one row";

  show(10);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(tile(i)->isHidden()) << i;
  EXPECT_EQ(tile(8)->frame(), (ui::Rect{130, 130, 60, 60}));
  EXPECT_EQ(tile(8)->photo(), urls(10)[8]) << "the tenth address is not shown";

  show(0);
  EXPECT_TRUE(grid->isHidden());
  // An emptied grid is hidden as a whole, so it has to be shown again when pictures return.
  show(3);
  EXPECT_FALSE(grid->isHidden());
}

TEST_F(PhotoContainerTest, ATileShowsThePlaceholderAndTheBadgeInItsCorner) {
  // Three pictures give tiles of 60 points, the side used for the corner below; a single picture's
  // tile would be 120.
  show(3);
  auto first = tile(0);
  ASSERT_TRUE(first->image());
  EXPECT_EQ(first->image()->name(), "120x120");
  EXPECT_TRUE(first->isUserInteractionEnabled());
  EXPECT_TRUE(first->clipsToBounds());
  auto badge = first->gifView();
  ASSERT_TRUE(badge);
  ASSERT_TRUE(badge->image());
  EXPECT_EQ(badge->image()->name(), "timeline_image_gif");
  first->layoutIfNeeded();
  const ui::Size size = badge->frame().size;
  // The badge touches the right and bottom edges whatever the size of its image.
  EXPECT_EQ(badge->frame().origin.x, 60 - size.width);
  EXPECT_EQ(badge->frame().origin.y, 60 - size.height);
  EXPECT_FALSE(badge->isHidden());
}

}  // namespace
}  // namespace circle_test
