/*
 * Checks a paged picture viewer: the page it opens on, how pictures are fitted and placed, and how
 * it looks with none. The tests fill the viewer's picture array and set its type before its view
 * loads, then read the scroll view's offset, content size and pages.
 */
#include "Tool/BrowserPhotoController.h"

#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/Sandbox.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"

namespace {

// Four bytes a pixel, all of the same value: only the dimensions matter to these tests.
std::shared_ptr<const ui::Image> picture(int width, int height) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 90));
}

struct BrowserPhotoControllerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::AppHarness app;
};

TEST_F(BrowserPhotoControllerTest, OpensOnThePictureItsTypeNames) {
  struct Case {
    int pictures;
    const char* type;
    double offset;
  };
  // Only "second" opens on the second page, at offset 375, one screen width; other texts, the
  // empty one included, start at 0.
  for (const Case& c : {Case{2, "second", 375}, Case{2, "", 0}, Case{2, "first", 0}, Case{1, "", 0}}) {
    SCOPED_TRACE(std::to_string(c.pictures) + " " + c.type);
    auto viewer = AllocDeallocViewController::create<BrowserPhotoController>();
    for (int i = 0; i < c.pictures; ++i) viewer->arrPhoto().push_back(picture(750, 500));
    viewer->setPictureType(c.type);
    viewer->view();
    auto pager = viewer->scrollView();
    EXPECT_EQ(pager->contentOffset().x, c.offset);
    EXPECT_EQ(pager->contentSize(), (ui::Size{375.0 * c.pictures, 667}));
    EXPECT_TRUE(pager->isPagingEnabled());
    EXPECT_FALSE(pager->bounces());
    ASSERT_EQ(pager->subviews().size(), static_cast<std::size_t>(c.pictures));
  }
}

TEST_F(BrowserPhotoControllerTest, PicturesAreFittedToTheWidthAndCentredHighOnTheScreen) {
  auto viewer = AllocDeallocViewController::create<BrowserPhotoController>();
  viewer->arrPhoto().push_back(picture(750, 500));
  viewer->arrPhoto().push_back(picture(300, 1200));  // taller than the screen once fitted
  viewer->setPictureType("second");
  app.host(ui::NavigationController::create(viewer));
  auto pages = viewer->scrollView()->subviews();
  ASSERT_EQ(pages.size(), 2u);
  // Pictures are scaled to the width 375 and centred at 0.4 of the height, 667 * 0.4 = 266.8. So
  // 750 x 500 becomes 375 x 250 with its top at 141.8.
  EXPECT_EQ(pages[0]->frame(), (ui::Rect{0, 266.8 - 125, 375, 250}));
  // 300 x 1200 grows to 375 x 1500, so its top lies above the screen at -483.2.
  EXPECT_EQ(pages[1]->frame(), (ui::Rect{375, 266.8 - 750, 375, 1500}));
  // Swiping back reaches the first picture.
  ASSERT_TRUE(viewer->scrollView()->swipeToPage(0));
  EXPECT_EQ(viewer->scrollView()->contentOffset().x, 0);
}

TEST_F(BrowserPhotoControllerTest, WithoutPicturesItIsABlackPageWithNothingToSwipe) {
  auto viewer = AllocDeallocViewController::create<BrowserPhotoController>();
  viewer->view();
  EXPECT_TRUE(viewer->scrollView()->subviews().empty());
  EXPECT_EQ(viewer->scrollView()->contentSize().width, 0);
  EXPECT_EQ(viewer->scrollView()->backgroundColor(), ui::Color::blackColor());
}

}  // namespace
