/*
 * Drives the picture browser on a hosted screen, with a clock that moves only when a test advances
 * it. The fixture puts thumbnails on the screen, hands the browser matching lists of images,
 * addresses and page items, shows it, and then acts through taps, swipes and alert buttons. A
 * deletion is followed through three places: the addresses the opener is told at once, the
 * browser's own lists, and the write-back, which waits for the close. The delegate, the type or
 * flag, and the pages are set before show().
 */
#include "Tool/PhotoBrowser.h"

#include <gtest/gtest.h>

#include "Account/DoctorInfo.h"
#include "Tool/PhotoBrowserDelegate.h"
#include "Tool/PhotoBrowserToolbar.h"
#include "Tool/PhotoBrowserView.h"
#include "base/UserDefaults.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

// The four bytes of every pixel hold the same shade, so a picture can be told from another by one
// channel: picture(20) reads 20 wherever it is sampled.
std::shared_ptr<const ui::Image> picture(int shade) {
  return ui::Image::withPixels(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, static_cast<std::uint8_t>(shade)));
}

// Plays the certification or profile screen that opens the browser on its stored pictures.
struct Opener : PhotoBrowserDelegate {
  std::vector<std::vector<std::string>> remainingUrls;
  // Adds one entry per call, so the size of remainingUrls counts the deletions told and each entry
  // holds the addresses left after one of them.
  void removePhotoBrowserVc(PhotoBrowser&, std::vector<std::shared_ptr<const ui::Image>> images,
                            std::vector<std::string> urls, const std::string&) override {
    // Images and addresses pair by position, so a deletion has to take the same place out of both.
    EXPECT_EQ(images.size(), urls.size());
    remainingUrls.push_back(std::move(urls));
  }
};

// The members are built in this order and torn down in reverse: the sandbox and the clock are in
// place before the harness starts and outlast it.
struct PhotoBrowserTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<Opener> opener = std::make_shared<Opener>();
  std::shared_ptr<PhotoBrowser> browser;

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without the
    // saved account.
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "77"}}));
    app.host(screen);
  }

  // The number in an address is its place before any deletion, which lets a test name the
  // survivors: urls(3)[2] is still the third picture after the first two have gone.
  static std::vector<std::string> urls(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back("http://pics.test/" + std::to_string(i) + ".jpg");
    return list;
  }

  // A flag that is not empty takes the place of the type, which is then ignored. Picture i has
  // shade 10 * i and address i, so index 2 is shade 20. Thumbnails of earlier calls stay on the
  // screen.
  void open(int count, unsigned index, const std::string& type = PhotoBrowser::kPictureTypeLicence,
            const std::string& flag = "") {
    browser = PhotoBrowser::create();
    if (flag.empty())
      browser->setPictureType(type);
    else
      browser->setFlag(flag);
    browser->setDelegate(opener);
    std::vector<std::shared_ptr<BrowserPhotoItem>> items;
    for (int i = 0; i < count; ++i) {
      browser->arrPhoto().push_back(picture(10 * i));
      // Addresses that load nothing: the pages stay on their thumbnails.
      browser->arrUrl().push_back(urls(count)[i]);
      auto thumbnail = ui::ImageView::create(ui::Rect{10.0 + 60 * i, 100, 50, 50});
      thumbnail->setImage(picture(10 * i));
      screen->view()->addSubview(thumbnail);
      auto item = std::make_shared<BrowserPhotoItem>();
      item->setSrcImageView(thumbnail);
      items.push_back(item);
    }
    browser->setPhotos(items);
    browser->setCurrentPhotoIndex(index);
    browser->show();
    // Outlasts the longest delay before the delete button is enabled, 1.5 seconds, so
    // deleteShown() can press it straight away.
    app.advance(2);
  }

  std::string label() const {
    auto label = browser->toolbar()->indexLabel();
    return label ? label->text() : "";
  }
  // The loaded check comes first, so the view is asked for only once it exists.
  bool showing() const { return browser->isViewLoaded() && browser->view()->window() != nullptr; }

  // Goes the whole way through the button and its confirmation. A failed ASSERT here leaves this
  // helper alone, and the calling test carries on.
  void deleteShown() {
    auto button = browser->toolbar()->saveImageBtn();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(app.tap(button)) << app.lastError();
    ASSERT_EQ(app.alerts().size(), 1u);
    EXPECT_EQ(app.alerts()[0]->message(), "确认删除此张图片");
    ASSERT_TRUE(app.pressAlertButton("确定"));
    // The new index disables the button again; these two seconds bring it back, so a second
    // deletion can follow directly.
    app.advance(2);
  }

  void closeByTap() {
    auto page = app.find<PhotoBrowserView>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(app.tap(page)) << app.lastError();
    app.advance(1);
  }
};

// The delay depends on the screen: 1 second at 375 x 667, 1.5 seconds at 320 x 480. The label must
// be right before the clock has moved at all.
TEST_F(PhotoBrowserTest, TheBarShowsThePositionAndTheDeleteButtonComesBackAfterAMoment) {
  struct Case {
    ui::Size screenSize;
    double enableDelay;
  };
  for (const Case& c : {Case{{375, 667}, 1.0}, Case{{320, 480}, 1.5}}) {
    SCOPED_TRACE(c.screenSize.height);
    ui::Screen::main().setSize(c.screenSize);
    browser = PhotoBrowser::create();
    browser->setPictureType(PhotoBrowser::kPictureTypeLicence);
    std::vector<std::shared_ptr<BrowserPhotoItem>> items(3);
    // Bare items without a source view are enough here, since the label needs only their number.
    for (auto& item : items) item = std::make_shared<BrowserPhotoItem>();
    browser->setPhotos(items);
    browser->setCurrentPhotoIndex(2);
    browser->show();
    EXPECT_EQ(label(), "3 / 3");
    auto button = browser->toolbar()->saveImageBtn();
    EXPECT_FALSE(button->isEnabled());
    // Looks just before and just after the delay: at 0.95 and 1.05 seconds for the first case, at
    // 1.45 and 1.55 for the second.
    app.advance(c.enableDelay - 0.05);
    EXPECT_FALSE(button->isEnabled());
    app.advance(0.1);
    EXPECT_TRUE(button->isEnabled());
    ASSERT_TRUE(browser->scrollView()->swipeToPage(0));
    EXPECT_EQ(label(), "1 / 3");
    EXPECT_FALSE(button->isEnabled()) << "a new index takes the button away again";
    browser->photoViewDidEndZoom(nullptr);
  }
}

// Both indexes count from 0 and the label from 1; shownNext is a place in the list as it stands
// after the deletion.
struct Deletion {
  int count;
  unsigned deleted;
  unsigned shownNext;
  const char* label;
  std::vector<std::string> remaining;
};

// The page shown next is the one before the deleted one, or the new first if there is none:
// deleting 1 of 3 shows 0, deleting 0 shows 0, deleting 2 shows 1.
TEST_F(PhotoBrowserTest, ADeletionTellsTheOpenerAndShowsThePictureBefore) {
  const Deletion cases[] = {
      {3, 1, 0, "1 / 2", {urls(3)[0], urls(3)[2]}},
      {3, 0, 0, "1 / 2", {urls(3)[1], urls(3)[2]}},
      {3, 2, 1, "2 / 2", {urls(3)[0], urls(3)[1]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("deleting " + std::to_string(c.deleted));
    // One opener serves all the cases, so its record is emptied for the size check to count this
    // deletion alone.
    opener->remainingUrls.clear();
    open(c.count, c.deleted);
    deleteShown();
    ASSERT_EQ(opener->remainingUrls.size(), 1u);
    EXPECT_EQ(opener->remainingUrls[0], c.remaining);
    EXPECT_EQ(browser->arrUrl(), c.remaining);
    EXPECT_EQ(browser->photos().size(), c.remaining.size());
    EXPECT_EQ(browser->currentPhotoIndex(), c.shownNext);
    EXPECT_EQ(label(), c.label);
    EXPECT_TRUE(showing());
    // The deletion leaves this mark in the defaults while the browser is open. Closing takes the
    // key out altogether, so it reads as null afterwards and not as false.
    EXPECT_TRUE(base::UserDefaults::standard().boolForKey(PhotoBrowser::kNeedRemove));
    closeByTap();
    EXPECT_FALSE(showing());
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey(PhotoBrowser::kNeedRemove).is_null());
  }
}

TEST_F(PhotoBrowserTest, AnIndexPastTheImagesDeletesTheLastOne) {
  open(3, 0);
  // Three images have indexes 0 to 2, so 3 is one past the end. The call goes straight to the
  // browser, without button or alert.
  browser->removeImage(3);
  EXPECT_EQ(browser->arrUrl(), (std::vector<std::string>{urls(3)[0], urls(3)[1]}));
}

// What the opener's write-back was handed on closing.
struct Written {
  int calls = 0;
  std::vector<base::Bytes> pictures;
  std::vector<std::string> urls;
};

TEST_F(PhotoBrowserTest, ClosingAfterDeletionsHandsTheRestToTheWriteBack) {
  for (const char* type : {PhotoBrowser::kPictureTypeLicence, PhotoBrowser::kStudentCertify}) {
    SCOPED_TRACE(type);
    // Shared with the callback by value, so the record lives as long as the browser holds the
    // callback, even after this round of the loop.
    auto written = std::make_shared<Written>();
    open(3, 1, type);
    browser->setWriteBack([written](std::vector<base::Bytes> pictures, std::vector<std::string> urls) {
      ++written->calls;
      written->pictures = std::move(pictures);
      written->urls = std::move(urls);
    });
    deleteShown();
    // The first deletion took picture 1 and moved to picture 0, so this one takes picture 0. What
    // is left is the original picture 2, with its own address and shade 20.
    deleteShown();
    EXPECT_EQ(written->calls, 0) << "nothing is written while the browser is open";
    closeByTap();
    ASSERT_EQ(written->calls, 1);
    EXPECT_EQ(written->urls, std::vector<std::string>{urls(3)[2]});
    // The picture handed on is the remaining one, as a small JPEG.
    ASSERT_EQ(written->pictures.size(), 1u);
    auto image = ui::Image::withData(std::string(written->pictures[0].begin(), written->pictures[0].end()));
    EXPECT_EQ(image->size(), (ui::Size{40, 30}));
    // JPEG is lossy, so the shade may drift by 6. The range 14 to 26 still shuts out the deleted
    // pictures, with shades 0 and 10.
    EXPECT_NEAR(image->pixel(5, 5)[0], 20, 6);
  }
}

TEST_F(PhotoBrowserTest, ClosingWithoutADeletionWritesNothingBack) {
  auto written = std::make_shared<Written>();
  open(2, 0);
  browser->setWriteBack([written](std::vector<base::Bytes>, std::vector<std::string>) { ++written->calls; });
  closeByTap();
  EXPECT_FALSE(showing());
  EXPECT_EQ(written->calls, 0);
  EXPECT_FALSE(app.shows("删除成功"));
}

// With no page left to show, the write-back still comes once, with both lists empty, so the opener
// learns that nothing remains.
TEST_F(PhotoBrowserTest, DeletingTheOnlyPictureClosesAtOnceAndHandsOnNothing) {
  auto written = std::make_shared<Written>();
  open(1, 0);
  browser->setWriteBack([written](std::vector<base::Bytes> pictures, std::vector<std::string> urls) {
    ++written->calls;
    written->pictures = std::move(pictures);
    written->urls = std::move(urls);
  });
  auto button = browser->toolbar()->saveImageBtn();
  // deleteShown() won't do here: its two seconds would hide whether the close is immediate, and
  // the message would be gone by then.
  ASSERT_TRUE(app.tap(button));
  ASSERT_TRUE(app.pressAlertButton("确定"));
  EXPECT_FALSE(showing()) << "the browser closes at once";
  EXPECT_TRUE(app.shows("删除成功"));
  EXPECT_EQ(written->calls, 1);
  EXPECT_TRUE(written->pictures.empty());
  EXPECT_TRUE(written->urls.empty());
  app.advance(2);
  EXPECT_FALSE(app.shows("删除成功")) << "the message goes after a second";
}

TEST_F(PhotoBrowserTest, ViewOnlyHasNoDeleteButton) {
  // The flag replaces the empty type in open(). The button is then absent, not merely disabled,
  // while the position label stays.
  open(2, 0, "", PhotoBrowser::kNoRemove);
  EXPECT_FALSE(browser->toolbar()->saveImageBtn());
  EXPECT_FALSE(app.shows("删除"));
  EXPECT_EQ(label(), "1 / 2");
}

TEST_F(PhotoBrowserTest, ADoubleTapZoomsInsteadOfClosing) {
  open(2, 0);
  auto page = app.find<PhotoBrowserView>();
  ASSERT_TRUE(page);
  ASSERT_TRUE(app.doubleTap(page)) << app.lastError();
  app.advance(1);
  EXPECT_TRUE(showing());
}

TEST_F(PhotoBrowserTest, PagesAreRecycledWithAtMostTwoSpares) {
  open(8, 0);
  std::set<PhotoBrowserView*> made;
  // Walks forward page by page, then jumps from 7 to 3 and from 3 to 0, where the new page is no
  // neighbour of the old one.
  for (int page : {1, 2, 3, 4, 5, 6, 7, 3, 0}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(browser->scrollView()->swipeToPage(page));
    EXPECT_EQ(browser->currentPhotoIndex(), static_cast<unsigned>(page));
    EXPECT_EQ(label(), std::to_string(page + 1) + " / 8");
    EXPECT_LE(browser->reusablePhotoViews().size(), PhotoBrowser::kMaximumSparePages);
    for (const auto& shown : browser->visiblePhotoViews()) {
      EXPECT_EQ(shown->superview(), browser->scrollView());
      made.insert(shown.get());
    }
    // A page is found by its tag, kTagBase plus its index, so a recycled view has to carry the tag
    // of the page it now shows.
    auto current = browser->scrollView()->viewWithTag(PhotoBrowserView::kTagBase + page);
    ASSERT_TRUE(current) << "the page in view is in the pager";
  }
  EXPECT_LE(browser->visiblePhotoViews().size(), 2u);
}

}  // namespace
