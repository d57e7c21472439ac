/*
 * Drives the picker's picture browser, which fetches its pictures from a data source and asks a
 * delegate before it deletes one. One opener plays both parts over a single list of thumbnails, so
 * a deletion it applies also shrinks the count it reports. The tests compare the page label, the
 * pager's position and the opener's records after opening, swiping, deleting and closing. The data
 * source and the tapped index are set before show(), and a test that opens several browsers clears
 * the opener's list in between.
 */
#include "Tool/PickerBrowserViewController.h"

#include <gtest/gtest.h>

#include "Tool/PickerBrowserViewControllerDataSource.h"
#include "Tool/PickerBrowserViewControllerDelegate.h"
#include "base/NotificationCenter.h"
#include "media/PickerPhotoPage.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace {

// The pixels are one flat grey; what sets the pictures apart is their size.
std::shared_ptr<const ui::Image> picture(int width, int height) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(width * height * 4, 120));
}

// Plays the opener of a row of picked pictures: the thumbnails on its screen, the count,
// the records, and the deletions it applies to its own list.
struct PickerOpener : PickerBrowserViewControllerDataSource, PickerBrowserViewControllerDelegate {
  std::vector<std::shared_ptr<ui::ImageView>> thumbnails;
  std::vector<int> removed;
  bool allowsRemoval = true;

  // Read from the list on every call, so the answer is one lower as soon as a deletion has been
  // applied.
  int numberOfItemsInSection(PickerBrowserViewController&, int) override { return static_cast<int>(thumbnails.size()); }
  // The thumbnail goes along as the source view, which ties each picture to the place on the
  // screen it opens from and closes into.
  media::PickerPhoto photoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) override {
    media::PickerPhoto photo;
    photo.image = thumbnails[path.item()]->image();
    photo.sourceView = thumbnails[path.item()];
    return photo;
  }
  // Asked before any confirmation: answering false means that no alert appears.
  bool willRemovePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath&) override {
    return allowsRemoval;
  }
  // The index counts in the list as it was before the deletion. The entry is erased last, because
  // erasing it sooner would make the same index name the next thumbnail, or run past the end for
  // the last picture.
  void removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) override {
    removed.push_back(path.item());
    thumbnails[path.item()]->removeFromSuperview();
    thumbnails.erase(thumbnails.begin() + path.item());
  }
};

struct PickerBrowserViewControllerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<PickerOpener> opener = std::make_shared<PickerOpener>();
  std::shared_ptr<PickerBrowserViewController> browser;
  // Declared ahead of the observer, whose callback raises it through the captured this.
  int dismissNotices = 0;
  base::NotificationCenter::Token observer = base::NotificationCenter::defaultCenter().addObserver(
      PickerBrowserViewController::kDismissPhoto, [this](const auto&) { ++dismissNotices; });

  void SetUp() override { app.host(screen); }

  // Adds to the opener's thumbnails without clearing them: a second open(3, 0) on a full list
  // would offer 6 pictures, not 3. Picture i is 200 + i wide, so no two of one call are the same
  // size.
  void open(int count, int tapped, bool editing = true, unsigned status = PickerBrowserViewController::kZoomFromSource) {
    for (int i = 0; i < count; ++i) {
      auto thumbnail = ui::ImageView::create(ui::Rect{10.0 + 80 * i, 100, 70, 70});
      thumbnail->setImage(picture(200 + i, 100));
      screen->view()->addSubview(thumbnail);
      opener->thumbnails.push_back(thumbnail);
    }
    browser = AllocDeallocViewController::create<PickerBrowserViewController>();
    browser->setDataSource(opener);
    browser->setDelegate(opener);
    browser->setEditing(editing);
    browser->setStatus(status);
    browser->setCurrentIndexPath(ui::IndexPath::forItem(tapped, 0));
    browser->show();
    app.advance(1);
  }

  std::string label() const { return browser->pageLabel()->text(); }
  bool presented() const { return !app.presentedControllers().empty(); }

  // Takes the path of a user who agrees, and fails if the delegate's refusal has kept the alert
  // away.
  void confirmDeletion() {
    ASSERT_TRUE(app.tap(browser->deleleBtn())) << app.lastError();
    ASSERT_EQ(app.alerts().size(), 1u);
    EXPECT_EQ(app.alerts()[0]->title(), "确定要删除此图片？");
    ASSERT_TRUE(app.pressAlertButton("确定"));
    app.advance(1);
  }
};

// Here tapped counts from 0 and may lie past the end; pagerX is the left edge expected of the
// pager's frame.
struct Opening {
  int count;
  int tapped;
  const char* label;
  double pagerX;
};

TEST_F(PickerBrowserViewControllerTest, OpensOnTheTappedPictureWithItsPageLabel) {
  const Opening cases[] = {
      {1, 0, "1 / 1", 0},
      {3, 0, "1 / 3", 0},
      {3, 1, "2 / 3", 0},
      // The last page: the pager moves left by the gap so the picture meets the screen's edge.
      {3, 2, "3 / 3", -20},
      // A tapped index beyond the pictures opens on the last one.
      {3, 7, "3 / 3", -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " pictures, tapped " + std::to_string(c.tapped));
    // From the second case on, the former browser is dismissed and its thumbnails are dropped, or
    // the counts would add up over the cases.
    if (browser) {
      browser->dismissViewControllerAnimated(false);
      app.advance(1);
      for (auto& thumbnail : opener->thumbnails) thumbnail->removeFromSuperview();
      opener->thumbnails.clear();
    }
    open(c.count, c.tapped);
    ASSERT_TRUE(presented());
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(browser->collectionView()->frame().origin.x, c.pagerX);
    // Asks for the browser's own page and not for the tapped index, since a tap on 7 of 3 pictures
    // settles on page 2.
    auto cell = browser->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(browser->currentPage(), 0));
    ASSERT_TRUE(cell);
    // Measured in window coordinates, which take in the pager's own shift: with the pager at -20,
    // the cell still has to land on 0.
    EXPECT_EQ(cell->convertRectTo(cell->bounds(), nullptr).origin.x, 0) << "the current page fills the screen";
  }
}

TEST_F(PickerBrowserViewControllerTest, SwipingUpdatesThePageLabelAndTheLastPageMeetsTheScreen) {
  open(3, 0);
  ASSERT_TRUE(browser->collectionView()->swipeToPage(1));
  EXPECT_EQ(label(), "2 / 3");
  ASSERT_TRUE(browser->collectionView()->swipeToPage(2));
  EXPECT_EQ(browser->currentPage(), 2);
  EXPECT_EQ(label(), "3 / 3");
  // Reaching the last page by swiping has to end in the same place as opening on it, so the cell
  // is measured again here.
  auto cell = browser->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(2, 0));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->convertRectTo(cell->bounds(), nullptr).origin.x, 0);
}

struct PickerDeletion {
  int count;
  int deleted;
  int shownNext;
  const char* label;
};

// Label, page number, the browser's list and the pager's item count are separate pieces of state,
// and a deletion has to bring all four into step. Deleting 2 of 3 leaves two items and page 1,
// labelled "2 / 2".
TEST_F(PickerBrowserViewControllerTest, ADeletionTellsTheOpenerAndShowsANeighbour) {
  const PickerDeletion cases[] = {
      {3, 1, 0, "1 / 2"},  // a middle picture: the one before it
      {3, 0, 0, "1 / 2"},  // the first: the new first
      {3, 2, 1, "2 / 2"},  // the last: the new last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("deleting " + std::to_string(c.deleted) + " of " + std::to_string(c.count));
    if (browser) {
      browser->dismissViewControllerAnimated(false);
      app.advance(1);
      for (auto& thumbnail : opener->thumbnails) thumbnail->removeFromSuperview();
      opener->thumbnails.clear();
      // The record is emptied as well, so that it holds this case's deletion alone.
      opener->removed.clear();
    }
    open(c.count, c.deleted);
    confirmDeletion();
    EXPECT_EQ(opener->removed, std::vector<int>{c.deleted});
    EXPECT_EQ(browser->photos().size(), static_cast<std::size_t>(c.count - 1));
    EXPECT_EQ(browser->currentPage(), c.shownNext);
    EXPECT_EQ(label(), c.label);
    EXPECT_EQ(browser->collectionView()->numberOfItemsInSection(0), c.count - 1);
    auto cell = browser->collectionView()->cellForItemAtIndexPath(ui::IndexPath::forItem(c.shownNext, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->convertRectTo(cell->bounds(), nullptr).origin.x, 0) << "the pager shows the page the label names";
  }
}

// The two ways out differ: cancelling comes after the alert and leaves the button usable for
// another try, while a refusal stops before the alert is shown.
TEST_F(PickerBrowserViewControllerTest, CancellingOrARefusingOpenerKeepsThePicture) {
  open(2, 0);
  ASSERT_TRUE(app.tap(browser->deleleBtn()));
  ASSERT_TRUE(app.pressAlertButton("取消"));
  EXPECT_TRUE(opener->removed.empty());
  EXPECT_EQ(label(), "1 / 2");

  opener->allowsRemoval = false;
  ASSERT_TRUE(app.tap(browser->deleleBtn()));
  EXPECT_TRUE(app.alerts().empty()) << "no confirmation is asked";
  EXPECT_EQ(browser->photos().size(), 2u);
}

TEST_F(PickerBrowserViewControllerTest, WithoutEditingThereIsNoDeleteButton) {
  open(2, 0, false);
  // The button exists even without editing, so the test asks whether it can be seen and not
  // whether it is there.
  EXPECT_FALSE(browser->deleleBtn()->isVisibleInWindow());
}

TEST_F(PickerBrowserViewControllerTest, DeletingTheLastPictureClosesTheBrowserWithoutTheNotice) {
  // Hidden beforehand, so the check below shows that the close brings the bar back, not that it
  // was visible all along.
  ui::Application::shared().setStatusBarHidden(true);
  open(1, 0);
  confirmDeletion();
  EXPECT_EQ(opener->removed, std::vector<int>{0});
  EXPECT_FALSE(presented());
  EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
  // A close that follows from a deletion posts no notice; a close by tap posts exactly one.
  EXPECT_EQ(dismissNotices, 0);
  for (const auto& view : app.window()->subviews()) EXPECT_TRUE(view == screen->view()) << "no cover is left over";
}

// Both ways of leaving, the zoom into the thumbnail and the fade, must post the notice once and
// clear the window.
TEST_F(PickerBrowserViewControllerTest, ATapClosesIntoTheThumbnailAndPostsTheNotice) {
  const unsigned modes[] = {PickerBrowserViewController::kZoomFromSource, PickerBrowserViewController::kFade};
  for (unsigned mode : modes) {
    SCOPED_TRACE(mode);
    dismissNotices = 0;
    // The tap has already dismissed the former browser, so only its thumbnails are left to take
    // away.
    if (browser) {
      for (auto& thumbnail : opener->thumbnails) thumbnail->removeFromSuperview();
      opener->thumbnails.clear();
    }
    open(3, 1, true, mode);
    auto page = app.find<media::PickerPhotoPage>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(app.tap(page)) << app.lastError();
    app.advance(0.4);  // a single tap is sure once no second tap can follow
    EXPECT_FALSE(presented());
    EXPECT_EQ(dismissNotices, 1);
    // The controller has gone by now but its cover may still be shrinking; after this second only
    // the screen's own view may be in the window.
    app.advance(1);
    EXPECT_EQ(app.window()->subviews().size(), 1u) << "the cover goes once it has shrunk into the thumbnail";
  }
}

TEST_F(PickerBrowserViewControllerTest, APictureIsFittedToTheScreenAtMostThreeTimesItsSize) {
  using B = PickerBrowserViewController;
  // Filling the width of 375 would enlarge this picture 3.75 times, so the limit of 3 applies: 300
  // x 150. Centred on 375 x 667 that gives 37.5 and 258.5, and the halves are dropped.
  EXPECT_EQ(B::setMaxMinZoomScalesForCurrentBounds(picture(100, 50)), (ui::Rect{37, 258, 300, 150}));
  EXPECT_EQ(B::setMaxMinZoomScalesForCurrentBounds(picture(750, 1334)), (ui::Rect{0, 0, 375, 667}));
  // Width decides here: 375 / 1500 is a quarter, so the height is 125 and the top edge (667 - 125)
  // / 2 = 271.
  EXPECT_EQ(B::setMaxMinZoomScalesForCurrentBounds(picture(1500, 500)), (ui::Rect{0, 271, 375, 125}));
  // No picture gives an empty rectangle.
  EXPECT_EQ(B::setMaxMinZoomScalesForCurrentBounds(nullptr), ui::Rect{});
}

}  // namespace
