/*
 * Tests a zooming page for one picture and a pager that shows such pages side by side. The page
 * tests set a picture, lay it out and check the image frame and scale after taps and pinches. The
 * pager tests use an album object as data source, and in one of them also as delegate, which logs
 * the indexes it is asked for or told of. A lone tap is reported only after the manual clock has
 * been advanced, so the tests move time forward before they count taps.
 */
#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/PagingImageCollection.h"
#include "ui/PagingImageCollectionDataSource.h"
#include "ui/PagingImageCollectionDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/ZoomingImagePage.h"

namespace {

std::shared_ptr<const ui::Image> picture(int width, int height) {
  // The buffer holds four bytes for each pixel: 750 by 500 needs 1,500,000.
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 200));
}

struct PhotoBrowsingTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  void SetUp() override { app.host(screen); }
};

TEST_F(PhotoBrowsingTest, APageFitsItsPictureAndADoubleTapZoomsInAndBackOut) {
  auto page = ui::ZoomingImagePage::create({0, 0, 375, 667});
  page->setImage(picture(750, 500));
  int singleTaps = 0;
  page->setSingleTapAction([&singleTaps] { ++singleTaps; });
  screen->view()->addSubview(page);
  page->layoutIfNeeded();
  // 750 × 500 fitted to 375 wide: 375 × 250, in the middle of the page.
  EXPECT_EQ(page->imageView()->frame(), (ui::Rect{0, 208.5, 375, 250}));
  EXPECT_EQ(page->zoomScale(), 1);

  ASSERT_TRUE(app.doubleTap(page)) << app.lastError();
  EXPECT_EQ(page->zoomScale(), ui::ZoomingImagePage::kMaximumZoomScale);
  // The fitted size of 375 by 250 times the maximum scale of 3.
  EXPECT_EQ(page->contentSize(), (ui::Size{1125, 750}));
  // Lets a tap that still waits for a second one come due before the count is read.
  clock.advance(1);
  EXPECT_EQ(singleTaps, 0) << "the taps of a double tap are no single taps";
  ASSERT_TRUE(app.doubleTap(page)) << app.lastError();
  EXPECT_EQ(page->zoomScale(), 1);
  clock.advance(1);

  ASSERT_TRUE(app.tap(page));
  EXPECT_EQ(singleTaps, 0);
  clock.advance(0.4);
  EXPECT_EQ(singleTaps, 1) << "a single tap counts once no second one can follow";
}

TEST_F(PhotoBrowsingTest, PinchingStaysWithinTheScalesAndKeepsTheZoomedPictureCentred) {
  auto page = ui::ZoomingImagePage::create({0, 0, 375, 667});
  // Smaller than the page, so fitting enlarges it to 375 by 375; scale 2 then gives 750 by 750,
  // above the page's height of 667.
  page->setImage(picture(300, 300));
  screen->view()->addSubview(page);
  page->layoutIfNeeded();
  ASSERT_TRUE(page->pinch(2));
  EXPECT_EQ(page->zoomScale(), 2);
  // Taller than the page once zoomed: it fills it from the top.
  EXPECT_EQ(page->imageView()->frame(), (ui::Rect{0, 0, 750, 750}));
  // Factors far beyond either end are held at the limits, 3 here and 1 below.
  ASSERT_TRUE(page->pinch(10));
  EXPECT_EQ(page->zoomScale(), 3);
  ASSERT_TRUE(page->pinch(0.01));
  EXPECT_EQ(page->zoomScale(), 1);
  // Back at scale 1 the picture is shorter than the page again and is centred: (667 - 375) / 2 =
  // 146.
  EXPECT_EQ(page->imageView()->frame(), (ui::Rect{0, 146, 375, 375}));
}

struct Album : ui::PagingImageCollectionDataSource, ui::PagingImageCollectionDelegate {
  int count = 5;
  std::vector<int> configured;
  std::vector<int> shown;
  std::vector<int> tapped;
  int numberOfImages(ui::PagingImageCollection&) override { return count; }
  void configurePage(ui::PagingImageCollection&, ui::ZoomingImagePage& page, int index) override {
    configured.push_back(index);
    // The width carries the index, so a page's picture tells which index it was filled for: index
    // 3 gives a width of 103.
    page.setImage(picture(100 + index, 100));
  }
  void didShowImageAtIndex(ui::PagingImageCollection&, int index) override { shown.push_back(index); }
  void didTapImageAtIndex(ui::PagingImageCollection&, int index) override { tapped.push_back(index); }
};

TEST_F(PhotoBrowsingTest, ThePagerShowsOnePictureAPageAndReportsWhereTheUserSettles) {
  auto album = std::make_shared<Album>();
  auto pager = ui::PagingImageCollection::create({0, 0, 375, 667});
  pager->setDataSource(album);
  pager->setDelegate(album);
  // Set before the pager is on screen, so the first page configured is index 1 and page 0 is never
  // asked for.
  pager->setCurrentIndex(1);
  screen->view()->addSubview(pager);
  app.dump();
  EXPECT_EQ(album->configured, (std::vector<int>{1}));
  EXPECT_EQ(pager->collectionView()->contentOffset().x, 375);
  EXPECT_TRUE(album->shown.empty()) << "a move from code is not reported";

  ASSERT_TRUE(ui::automation::page(3));
  EXPECT_EQ(pager->currentIndex(), 3);
  EXPECT_EQ(album->shown, (std::vector<int>{3}));
  ASSERT_TRUE(pager->pageAtIndex(3));
  EXPECT_EQ(pager->pageAtIndex(3)->image()->size().width, 103);
  // The dump counts pages from 1, so index 3 of five reads as 4/5.
  EXPECT_NE(app.dump().find("CollectionView (0,0,375,667) page=4/5"), std::string::npos) << app.dump();

  // A page zoomed and swiped away comes back at scale 1.
  pager->pageAtIndex(3)->setZoomScale(2);
  ASSERT_TRUE(ui::automation::page(4));
  ASSERT_TRUE(ui::automation::page(3));
  EXPECT_EQ(pager->pageAtIndex(3)->zoomScale(), 1);

  ASSERT_TRUE(app.tap(pager->pageAtIndex(3)));
  // The page holds a tap back until a double tap is ruled out, so the delegate hears of it only
  // after this wait.
  clock.advance(0.4);
  EXPECT_EQ(album->tapped, (std::vector<int>{3}));
}

TEST_F(PhotoBrowsingTest, RemovingPicturesKeepsTheIndexInRange) {
  auto album = std::make_shared<Album>();
  auto pager = ui::PagingImageCollection::create({0, 0, 375, 667});
  pager->setDataSource(album);
  screen->view()->addSubview(pager);
  pager->setCurrentIndex(4);
  // Index 4 is current when the count falls from 5 to 2; the reload has to bring it down to the
  // last index left, 1.
  album->count = 2;
  pager->reloadData();
  EXPECT_EQ(pager->currentIndex(), 1);
  EXPECT_EQ(pager->numberOfImages(), 2);
  // There is no index 7 among two pictures. The last index is current already, so it must simply
  // stay at 1.
  pager->setCurrentIndex(7);
  EXPECT_EQ(pager->currentIndex(), 1);
}

}  // namespace
