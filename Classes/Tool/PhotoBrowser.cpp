/*
 * Runs a full-screen pager over the key window with few page views: those under the visible bounds
 * sit in visible_, spare ones wait in reusable_. Callers fill in the photos, index, flag and lists
 * first, then call show(), which loads the view with its pager and bar. Scrolling drives
 * showPhotos() and the index that the bar displays. A confirmed deletion comes from the bar to
 * removeImage(), which shrinks the lists and shows the browser again or closes it. Closing goes
 * through photoViewDidEndZoom(), which writes back what is left if anything was deleted.
 */
#include "Tool/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "Tool/HudHelper.h"
#include "Tool/PhotoBrowserDelegate.h"
#include "Tool/PhotoBrowserToolbar.h"
#include "Tool/PhotoBrowserView.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "base/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

namespace photoBrowserTexts = ToolTexts::PhotoBrowser;

// A null image yields an empty entry instead of being skipped, so the positions still match those
// of the images passed in.
std::vector<base::Bytes> storedPictures(const PhotoBrowser::Images& images) {
  std::vector<base::Bytes> pictures;
  for (const auto& image : images) {
    std::string jpeg = image ? image->jpegData(PhotoBrowser::kStoreQuality) : std::string();
    pictures.emplace_back(jpeg.begin(), jpeg.end());
  }
  return pictures;
}

}  // namespace

std::shared_ptr<PhotoBrowser> PhotoBrowser::create() { return std::make_shared<PhotoBrowser>(); }

std::shared_ptr<PhotoBrowser> PhotoBrowser::showPicture(const std::string& url) {
  auto browser = create();
  // The flag must be set before show(), because the bar decides while it is being built whether it
  // gets a delete button.
  browser->setFlag(kNoRemove);
  browser->arrUrl() = {url};
  auto photo = std::make_shared<BrowserPhotoItem>();
  photo->url = url;
  browser->setPhotos({photo});
  browser->setCurrentPhotoIndex(0);
  browser->show();
  return browser;
}

// The new list is moved into the existing vector, not put in its place, because the toolbar shares
// that vector through photos_. The items must not be null.
void PhotoBrowser::setPhotos(std::vector<std::shared_ptr<BrowserPhotoItem>> photos) {
  *photos_ = std::move(photos);
  for (std::size_t i = 0; i < photos_->size(); ++i) {
    (*photos_)[i]->index = static_cast<int>(i);
    (*photos_)[i]->firstShow = i == currentPhotoIndex_;
  }
  visible_.clear();
  reusable_.clear();
}

void PhotoBrowser::setCurrentPhotoIndex(unsigned index) {
  currentPhotoIndex_ = index;
  for (std::size_t i = 0; i < photos_->size(); ++i) (*photos_)[i]->firstShow = i == index;
  // Before the view is loaded only the index is kept; createScrollView() later turns it into the
  // starting offset.
  if (isViewLoaded() && scrollView_) {
    scrollView_->setContentOffset({scrollView_->frame().width() * index, 0});
    showPhotos();
  }
}

void PhotoBrowser::viewDidLoad() {
  ViewController::viewDidLoad();
  ui::Application::shared().setStatusBarHidden(true, true);
  view()->setFrame(ui::Screen::main().bounds());
  view()->setBackgroundColor(ui::Color::blackColor());
  isChange_ = false;
  createScrollView();
  createToolbar();
}

// The pager is wider than the screen by one gap on each side, so that pages filling the screen are
// kept apart while swiping. On a screen 320 wide it starts at -10 and is 340 wide; each page is
// 320 wide and begins 10 into its slot.
void PhotoBrowser::createScrollView() {
  ui::Rect frame = view()->bounds();
  frame.origin.x -= kPageGap;
  frame.size.width += 2 * kPageGap;
  scrollView_ = ui::ScrollView::create(frame);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBackgroundColor(ui::Color::clearColor());
  scrollView_->setContentSize({frame.width() * static_cast<double>(photos_->size()), 0});
  // This pointer shares ownership with the browser but points to its delegate part.
  // shared_from_this() needs the browser to be held by a shared_ptr, as create() does.
  scrollView_->setDelegate(std::shared_ptr<ui::ScrollViewDelegate>(shared_from_this(), this));
  view()->addSubview(scrollView_);
  scrollView_->setContentOffset({frame.width() * currentPhotoIndex_, 0});
}

void PhotoBrowser::createToolbar() {
  toolbar_ = PhotoBrowserToolbar::create({0, 0, view()->bounds().width(), kToolbarHeight});
  // Flag before photos: setPhotos() builds the bar and reads the flag as it does so.
  toolbar_->setFlag(flag_);
  toolbar_->setPhotos(photos_);
  toolbar_->setBackgroundColor(ui::Color::clearColor());
  std::weak_ptr<PhotoBrowser> weak = weakSelf<PhotoBrowser>();
  // The browser owns the bar and the bar owns this block, so a strong capture would keep both
  // alive for good.
  toolbar_->setResumeBlock([weak](unsigned index) {
    if (auto self = weak.lock()) self->removeImage(index);
  });
  view()->addSubview(toolbar_);
  updateTollbarState();
}

void PhotoBrowser::updateTollbarState() {
  // The pager is created before the bar, so on first loading there may be no bar yet.
  if (toolbar_) toolbar_->setCurrentPhotoIndex(currentPhotoIndex_);
}

void PhotoBrowser::show() {
  auto root = view();
  // On the first show the pager and bar come fresh from viewDidLoad(). A later one, as after a
  // deletion, builds them anew to fit the changed number of photos.
  if (isChange_) {
    root->removeAllSubviews();
    // The pages of the old pager went with it.
    visible_.clear();
    reusable_.clear();
    createScrollView();
    createToolbar();
  }
  auto window = ui::Application::shared().keyWindow();
  if (!window) return;
  window->addSubview(root);
  isChange_ = true;
  if (auto controller = window->rootViewController()) controller->addChildViewController(shared_from_this());
  // At index 0 the pager's offset has not moved, so the pages are laid out here; other indexes
  // rely on the offset change reaching scrollViewDidScroll().
  if (currentPhotoIndex_ == 0) showPhotos();
}

void PhotoBrowser::showPhotos() {
  if (!scrollView_ || photos_->empty()) return;
  ui::Rect visibleBounds = scrollView_->bounds();
  double width = visibleBounds.width();
  if (width <= 0) return;
  const int count = static_cast<int>(photos_->size());
  // With a pager 340 wide, offset 340 gives 360 / 340 = 1 and 659 / 340 = 1, so page 1 alone;
  // offset 170 gives 190 / 340 = 0 and 489 / 340 = 1, so both pages. Taking off the gaps keeps a
  // neighbour from loading while just its margin shows.
  int first = static_cast<int>(std::floor((visibleBounds.minX() + 2 * kPageGap) / width));
  int last = static_cast<int>(std::floor((visibleBounds.maxX() - 2 * kPageGap - 1) / width));
  // Pulling past either end gives indexes outside the list, which would read beyond photos_.
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, 0, count - 1);

  for (const auto& page : visible_) {
    int index = page->tag() - PhotoBrowserView::kTagBase;
    if (index < first || index > last) {
      reusable_.insert(page);
      page->removeFromSuperview();
    }
  }
  // The pages are erased in a second pass because erasing from visible_ inside the loop above
  // would invalidate its iterator.
  for (const auto& page : reusable_) visible_.erase(page);
  while (reusable_.size() > kMaximumSparePages) reusable_.erase(reusable_.begin());

  for (int index = first; index <= last; ++index) {
    bool shown = std::ranges::any_of(
        visible_, [index](const auto& page) { return page->tag() == PhotoBrowserView::kTagBase + index; });
    if (!shown) showPhotoViewAtIndex(index);
  }
}

void PhotoBrowser::showPhotoViewAtIndex(int index) {
  std::shared_ptr<PhotoBrowserView> page;
  if (!reusable_.empty()) {
    // It does not matter which spare page is taken, since its tag, frame and photo are all set
    // again below.
    page = *reusable_.begin();
    reusable_.erase(reusable_.begin());
  } else {
    page = PhotoBrowserView::create();
    page->setPhotoViewDelegate(std::shared_ptr<PhotoBrowserViewDelegate>(shared_from_this(), this));
  }
  ui::Rect pager = scrollView_->bounds();
  page->setTag(PhotoBrowserView::kTagBase + index);
  page->setFrame({index * pager.width() + kPageGap, 0, pager.width() - 2 * kPageGap, pager.height()});
  visible_.insert(page);
  scrollView_->addSubview(page);
  page->setPhoto((*photos_)[index]);
}

void PhotoBrowser::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (&scrollView != scrollView_.get()) return;
  showPhotos();
  double width = scrollView.frame().width();
  // The fraction is cut off: in a pager 340 wide, offset 339 is still index 0 and 340 is index 1.
  // The lower bound matters because a negative value must not be cast to unsigned.
  if (width > 0) currentPhotoIndex_ = static_cast<unsigned>(std::max(0.0, scrollView.contentOffset().x / width));
  updateTollbarState();
}

void PhotoBrowser::photoViewImageFinishLoad(PhotoBrowserView&, bool success) {
  if (success && toolbar_ && toolbar_->saveImageBtn()) toolbar_->saveImageBtn()->setEnabled(true);
  updateTollbarState();
}

void PhotoBrowser::removeImage(unsigned index) {
  isRemoved_ = true;
  // An index just past the end of arrPhoto_ means its last entry: with three pictures, 3 becomes
  // 2. Each list is then checked against its own size, as their lengths may differ.
  unsigned position = index == arrPhoto_.size() && index > 0 ? index - 1 : index;
  if (position < arrPhoto_.size()) arrPhoto_.erase(arrPhoto_.begin() + position);
  if (position < photos_->size()) photos_->erase(photos_->begin() + position);
  if (position < arrUrl_.size()) arrUrl_.erase(arrUrl_.begin() + position);
  for (std::size_t i = 0; i < photos_->size(); ++i) (*photos_)[i]->index = static_cast<int>(i);
  // Moves to the picture before the deleted one: deleting index 2 shows 1. Deleting index 0 stays
  // at 0, where the next picture has moved up.
  setCurrentPhotoIndex(index > 0 ? position - (position > 0 ? 1 : 0) : 0);
  if (auto delegate = delegate_.lock()) delegate->removePhotoBrowserVc(*this, arrPhoto_, arrUrl_, pictureType_);
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(true, kNeedRemove);
  defaults.synchronize();
  if (!photos_->empty())
    show();
  else
    photoViewDidEndZoom(nullptr);
}

void PhotoBrowser::photoViewDidEndZoom(PhotoBrowserView* page) {
  // Leaving the parent controller may drop the last other owner, and members are still used after
  // that.
  auto keep = shared_from_this();
  view()->removeFromSuperview();
  ui::Application::shared().setStatusBarHidden(false);
  removeFromParentViewController();
  if (page) HudHelper::hideHUDForView(page->shared_from_this());
  auto& defaults = base::UserDefaults::standard();
  defaults.removeObjectForKey(kNeedRemove);
  defaults.synchronize();
  if (isRemoved_) writeBack();
}

void PhotoBrowser::writeBack() {
  HudHelper::showSuccess(photoBrowserTexts::kDeleted);
  if (writeBack_) writeBack_(storedPictures(arrPhoto_), arrUrl_);
  // The delayed block captures nothing, so it hides the notice even when the browser is already
  // gone.
  base::dispatch::after(kHideDelay, [] { HudHelper::hideHUD(); });
}
