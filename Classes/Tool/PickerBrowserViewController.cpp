/*
 * Pages through pictures from a data source in a horizontal collection view, with animated opening
 * and closing and optional deletion. viewDidLoad builds the pager, the page label and the delete
 * button; the first viewDidAppear lays a black cover over the window, animates the opening picture
 * on it and prepares disMissBlock_, which a tap on a page later runs to close. photos_ caches the
 * records and currentPage_ marks the one shown; reloadData brings pager, label and toolbar into
 * line with both. Deletion goes from deletePhoto through an alert to clickedButtonAtIndex, which
 * changes photos_ and reloads, or closes after the last picture. The data source, delegate and
 * index path should be set before show.
 */
#include "Tool/PickerBrowserViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Tool/PickerBrowserViewControllerDataSource.h"
#include "Tool/PickerBrowserViewControllerDelegate.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "media/PickerPhotoPage.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

namespace pickerBrowserTexts = ToolTexts::PickerBrowser;

constexpr double kPageLabelHeight = 25;
constexpr double kPageLabelBottom = 20;
constexpr double kDeleteSide = 50;
constexpr double kDeleteMargin = 10;
// After a reload on the last page the offset is set once more, once the pager's own
// layout pass has run.
constexpr double kLastPageSettle = 0.1;

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

}  // namespace

// Filling is tracked by a flag and not by emptiness, so a list emptied by deletions is not fetched
// again. The section comes from currentIndexPath_, which must therefore be set before the first
// call.
const std::vector<media::PickerPhoto>& PickerBrowserViewController::photos() {
  if (!photosFilled_) {
    photosFilled_ = true;
    int count = dataSourceCount();
    for (int item = 0; item < count; ++item) photos_.push_back(photoAt(item));
  }
  return photos_;
}

// Asks the data source afresh on each call, unlike photos(). A vanished source or a negative
// answer counts as no pictures.
int PickerBrowserViewController::dataSourceCount() {
  auto dataSource = dataSource_.lock();
  return dataSource ? std::max(0, dataSource->numberOfItemsInSection(*this, currentIndexPath_.section)) : 0;
}

// Gives an empty record once the data source is gone, so callers must cope with a missing
// thumbnail and source.
media::PickerPhoto PickerBrowserViewController::photoAt(int item) {
  auto dataSource = dataSource_.lock();
  if (!dataSource) return {};
  return dataSource->photoAtIndexPath(*this, ui::IndexPath::forItem(item, currentIndexPath_.section));
}

void PickerBrowserViewController::hideNavigationBar() {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

void PickerBrowserViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  hideNavigationBar();
  auto root = view();
  root->setBackgroundColor(ui::Color::blackColor());
  ui::Size size = root->bounds().size;

  if (!collectionView_.lock()) {
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setMinimumLineSpacing(kGap);
    layout->setItemSize(size);
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // The pager is one gap wider than a picture, so that one page step equals a picture plus its
    // spacing. On a 320-point screen a step is 340, and pictures start at 0, 340 and 680.
    auto pager = ui::CollectionView::create({0, 0, size.width + kGap, size.height}, layout);
    pager->setShowsHorizontalScrollIndicator(false);
    pager->setShowsVerticalScrollIndicator(false);
    pager->setPagingEnabled(true);
    pager->setBackgroundColor(ui::Color::clearColor());
    pager->setBounces(true);
    auto self = shared_from_this();
    pager->setDelegate(std::shared_ptr<ui::CollectionViewDelegate>(self, this));
    pager->setDataSource(std::shared_ptr<ui::CollectionViewDataSource>(self, this));
    pager->registerClass<ui::CollectionViewCell>(kCellIdentifier);
    root->addSubview(pager);
    collectionView_ = pager;
  }

  // On a view 480 high the label starts at 480 - 20 - 25 = 435.
  auto label = ui::Label::create({0, size.height - kPageLabelBottom - kPageLabelHeight, size.width, kPageLabelHeight});
  label->setFont(ui::Font::systemFont(18));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(ui::Color::whiteColor());
  label->setBackgroundColor(ui::Color::clearColor());
  label->setUserInteractionEnabled(false);
  root->addSubview(label);
  pageLabel_ = label;

  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {size.width - kDeleteMargin - kDeleteSide, kDeleteMargin, kDeleteSide, kDeleteSide});
  button->setImage(ui::Image::named(kDeleteImage));
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  button->setShadow({ui::Color::blackColor(), {0, 0}, 1, 3});
  button->addTarget(selfAs<PickerBrowserViewController>(), &PickerBrowserViewController::deletePhoto,
                    ui::Control::TouchUpInside);
  // The flag is read just here, so setEditing has to be called before the view loads to affect the
  // button.
  button->setHidden(!editing_);
  root->addSubview(button);
  deleleBtn_ = button;
}

// Does nothing without a key window that has a root controller. The presentation itself is not
// animated because viewDidAppear plays the opening on its cover.
void PickerBrowserViewController::show() {
  auto window = ui::Application::shared().keyWindow();
  auto root = window ? window->rootViewController() : nullptr;
  if (!root) return;
  root->presentViewController(shared_from_this(), false);
}

// Converts the view's frame from its superview to the nearest ancestor that has a controller, so
// thumbnails nested at any depth are measured against their screen.
std::optional<ui::Rect> PickerBrowserViewController::frameOnScreen(const std::shared_ptr<ui::View>& source) {
  auto superview = source ? source->superview() : nullptr;
  if (!superview) return std::nullopt;
  auto root = getParsentView(source);
  return superview->convertRectTo(source->frame(), root.get());
}

void PickerBrowserViewController::viewDidAppear(bool animated) {
  hideNavigationBar();
  BasicViewController::viewDidAppear(animated);
  // The view can appear again, for instance after something presented over it closes; the opening
  // must not be repeated then, while the navigation bar is hidden each time.
  if (opened_) return;
  opened_ = true;

  auto window = ui::Application::shared().keyWindow();
  auto cover = ui::View::create(ui::Screen::main().bounds());
  cover->setBackgroundColor(ui::Color::blackColor());
  // The cover goes on the window, above the browser, and hides the pager while it is being filled.
  if (window) window->addSubview(cover);
  cover_ = cover;

  const bool fade = status_ == kFade;
  // Only pictures that exist are asked for, whatever index the opener gave.
  const int first = std::clamp(currentIndexPath_.item(), 0, std::max(0, static_cast<int>(photos().size()) - 1));
  // An empty record stands in when fading or when there are no pictures; it has no source view, so
  // no start frame results.
  media::PickerPhoto record = fade || photos().empty() ? media::PickerPhoto{} : photoAt(first);
  auto sourceImageView = std::dynamic_pointer_cast<ui::ImageView>(record.source());
  auto startFrame = frameOnScreen(sourceImageView);
  // Without a thumbnail on the opener's screen to grow out of, the picture fades in.
  const bool zoom = !fade && startFrame;

  auto imageView = ui::ImageView::create();
  imageView->setUserInteractionEnabled(true);
  imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView->setClipsToBounds(true);
  cover->setClipsToBounds(true);
  cover->addSubview(imageView);
  // A start frame implies a source image view, so its picture can stand in for a missing
  // thumbnail. When fading in, the record's thumbnail is used, which may be null and then gives an
  // empty frame.
  auto image = zoom && !record.thumbnail ? sourceImageView->image()
               : photos().empty()              ? nullptr
                                               : photoAt(first).thumbnail;
  imageView->setImage(image);
  if (zoom) {
    imageView->setFrame(*startFrame);
  } else {
    imageView->setAlpha(0);
    imageView->setFrame(setMaxMinZoomScalesForCurrentBounds(image));
  }

  std::weak_ptr<PickerBrowserViewController> weak = weakSelf<PickerBrowserViewController>();
  // The browser stores this block, so it holds the browser weakly to avoid a cycle, but keeps the
  // cover and picture view alive for the closing animation.
  disMissBlock_ = [weak, cover, imageView, fade](int page) {
    auto self = weak.lock();
    if (!self) return;
    // The cover must be visible before the browser is dismissed without animation; it hides the
    // switch, and the animation then plays above the opener's screen.
    cover->setHidden(false);
    cover->setAlpha(1);
    self->dismissViewControllerAnimated(false);
    base::NotificationCenter::defaultCenter().post(kDismissPhoto);
    std::optional<ui::Rect> target;
    if (!fade) {
      // The record is fetched again for the page being closed, so the picture returns to that
      // page's thumbnail and not to the one it opened from.
      media::PickerPhoto record = self->photoAt(page);
      auto source = record.source();
      auto sourceImage = std::dynamic_pointer_cast<ui::ImageView>(source);
      auto picture = record.thumbnail ? record.thumbnail : sourceImage ? sourceImage->image() : nullptr;
      target = frameOnScreen(source);
      // Without a target the picture and cover fade out together. With one, the picture starts at
      // its fitted frame and shrinks while the cover's background turns clear.
      if (target) {
        imageView->setImage(picture);
        imageView->setFrame(setMaxMinZoomScalesForCurrentBounds(picture));
      }
    }
    ui::View::animate(
        kAnimationDuration,
        [&] {
          if (target) {
            cover->setBackgroundColor(ui::Color::white(0, 0));
            imageView->setFrame(*target);
          } else {
            imageView->setAlpha(0);
            cover->setAlpha(0);
          }
        },
        [cover, imageView](bool) {
          imageView->setAlpha(1);
          cover->setAlpha(1);
          imageView->removeFromSuperview();
          cover->removeFromSuperview();
        });
  };

  // Runs while the cover still hides the pager, so the right page is in place when the cover goes.
  reloadData();
  // The cover is hidden and not removed at the end, because disMissBlock_ shows it again for
  // closing.
  ui::View::animate(
      kAnimationDuration,
      [&] {
        if (zoom)
          imageView->setFrame(setMaxMinZoomScalesForCurrentBounds(image));
        else
          imageView->setAlpha(1);
      },
      [cover](bool) { cover->setHidden(true); });
}

ui::Rect PickerBrowserViewController::setMaxMinZoomScalesForCurrentBounds(const std::shared_ptr<const ui::Image>& image) {
  if (!image) return {};
  ui::Size size = image->size();
  if (size.width == 0 && size.height == 0) return {};
  ui::Size screen = screenSize();
  // The smallest factor wins. On a 320 x 480 screen a 640 x 480 picture gets 0.5 and the frame (0,
  // 120, 320, 240); a 40 x 40 one is held to 3 and gets (100, 180, 120, 120).
  double scale = std::min({screen.width / size.width, screen.height / size.height, kMaximumScale});
  double width = size.width * scale;
  double height = size.height * scale;
  double x = width < screen.width ? std::floor(static_cast<float>((screen.width - width) / 2)) : 0;
  double y = height < screen.height ? std::floor(static_cast<float>((screen.height - height) / 2)) : 0;
  return {x, y, width, height};
}

// Climbs from the view itself through its superviews to the first one with a controller; null if
// there is none.
std::shared_ptr<ui::View> PickerBrowserViewController::getParsentView(const std::shared_ptr<ui::View>& view) {
  for (auto next = view; next; next = next->superview())
    if (next->viewController()) return next;
  return nullptr;
}

// The first call takes the opener's index as the current page; later calls keep the page reached
// by swiping or deleting.
void PickerBrowserViewController::reloadData() {
  const int count = static_cast<int>(photos().size());
  if (!reloaded_) {
    reloaded_ = true;
    currentPage_ = currentIndexPath_.item();
  }
  // An index out of range becomes the last page. With no pictures this gives -1, which the label
  // shows as "0 / 0" and which ends the method before the pager is positioned.
  if (currentPage_ < 0 || currentPage_ >= count) currentPage_ = count - 1;
  auto pager = collectionView_.lock();
  if (!pager) return;
  pager->reloadData();

  if (auto delegate = delegate_.lock()) {
    // The delegate is asked at each reload. A zero x or width in the bar's frame is replaced by
    // the view's own, while its height and bottom position are always set here.
    if (auto bar = delegate->photoBrowserShowToolBarViewWithphotoBrowser(*this)) {
      ui::Rect own = bar->frame();
      ui::Rect bounds = view()->frame();
      bar->setFrame({own.origin.x != 0 ? own.origin.x : bounds.origin.x, bounds.size.height - kToolBarHeight,
                     own.size.width != 0 ? own.size.width : bounds.size.width, kToolBarHeight});
      view()->addSubview(bar);
    }
  }
  setPageLabelPage(currentPage_);

  if (currentPage_ < 0) return;
  // With three 320-point pictures the content is 3 * 320 + 2 * 20 = 1000 wide, so a 340-point
  // pager can scroll to 660 at most, not to the 680 where the last picture starts. Moving the
  // pager 20 points left makes up the difference. A single picture needs no shift.
  const bool last = currentPage_ == dataSourceCount() - 1 && currentPage_ > 0;
  ui::Rect frame = pager->frame();
  frame.origin.x = last ? -kGap : 0;
  pager->setFrame(frame);
  // The last page stands where a swipe brings it: the content ends a gap short of a full page.
  ui::Point offset{std::min(currentPage_ * frame.size.width, pager->maximumContentOffset().x), 0};
  pager->setContentOffset(offset);
  if (currentPage_ == count - 1 && count >= 2) {
    // Held strongly, so the browser lives at least until the delayed call has run.
    auto browser = selfAs<PickerBrowserViewController>();
    base::dispatch::after(kLastPageSettle, [browser, offset] {
      if (auto pager = browser->collectionView_.lock()) pager->setContentOffset(offset);
    });
  }
}

// Takes a zero-based page and shows it counted from one: page 0 of 3 reads "1 / 3".
void PickerBrowserViewController::setPageLabelPage(int page) {
  auto label = pageLabel_.lock();
  if (!label) return;
  char text[64];
  std::snprintf(text, sizeof text, "%ld / %ld", static_cast<long>(page + 1), static_cast<long>(photos().size()));
  label->setText(text);
}

// The cell count comes from the data source but the pictures come from photos_, so a deletion must
// reach both before the pager reloads.
int PickerBrowserViewController::numberOfItemsInSection(ui::CollectionView&, int) { return dataSourceCount(); }

std::shared_ptr<ui::CollectionViewCell> PickerBrowserViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                           const ui::IndexPath& path) {
  auto cell = view.dequeueReusableCell(kCellIdentifier, path);
  const auto& records = photos();
  if (records.empty()) return cell;
  cell->setBackgroundColor(ui::Color::clearColor());
  auto content = cell->contentView();
  // A reused cell still holds the page it showed before.
  if (!content->subviews().empty()) content->subviews().back()->removeFromSuperview();
  ui::Rect screen = ui::Screen::main().bounds();
  auto container = ui::View::create(screen);
  content->addSubview(container);
  auto page = media::PickerPhotoPage::create(screen);
  page->setBackgroundColor(ui::Color::clearColor());
  // The data source may report more items than photos_ holds; such a cell gets a page without a
  // picture.
  if (path.item() < static_cast<int>(records.size())) page->setPhoto(records[path.item()]);
  page->setDelegate(std::shared_ptr<media::PickerPhotoPageDelegate>(shared_from_this(), this));
  container->addSubview(page);
  auto delegate = delegate_.lock();
  if (delegate && delegate->takesPhotoSelection()) {
    std::weak_ptr<PickerBrowserViewController> weak = weakSelf<PickerBrowserViewController>();
    // The container owns the page and the page owns the handler, so a strong container here would
    // form a cycle.
    std::weak_ptr<ui::View> weakContainer = container;
    page->setTapHandler([weak, weakContainer, path](media::PickerPhotoPage&) {
      auto self = weak.lock();
      auto container = weakContainer.lock();
      auto delegate = self ? self->delegate_.lock() : nullptr;
      if (delegate && container) delegate->photoDidSelectView(*self, *container, path);
    });
  }
  return cell;
}

void PickerBrowserViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (&scrollView != collectionView_.lock().get()) return;
  ui::Rect frame = scrollView.frame();
  if (frame.size.width <= 0) return;
  // Adding 0.5 rounds to the nearest page, so the shift for the last page starts halfway through
  // the swipe: with three pages and a width of 340, at an offset of 510.
  const int page = static_cast<int>(scrollView.contentOffset().x / frame.size.width + 0.5);
  const int count = dataSourceCount();
  frame.origin.x = page >= count - 1 && photos().size() != 1 ? -kGap : 0;
  frame.size.width = std::max(frame.size.width, screenSize().width);
  scrollView.setFrame(frame);
}

void PickerBrowserViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != collectionView_.lock().get()) return;
  const double width = scrollView.frame().size.width;
  if (width <= 0) return;
  // With three 320-point pictures the last page rests at 660, and 660 / 340 is about 1.94.
  // Truncation gives 1, which equals count - 2, so rounding corrects it to 2; a true page 1 at 340
  // stays 1.
  const float quotient = static_cast<float>(scrollView.contentOffset().x / width);
  int page = static_cast<int>(quotient);
  const int count = static_cast<int>(photos().size());
  // The last page's offset is a gap short of a full page: it still counts as the last.
  if (page == count - 2) page = static_cast<int>(std::lround(quotient));
  currentPage_ = page;
  setPageLabelPage(currentPage_);
  if (auto delegate = delegate_.lock()) delegate->didCurrentPage(*this, currentPage_);
}

// Until viewDidAppear has built the closing block there is no cover to animate, so the browser is
// simply dismissed.
void PickerBrowserViewController::photoPageDidTap(media::PickerPhotoPage&) {
  if (!disMissBlock_) {
    dismissViewControllerAnimated(true);
    return;
  }
  if (photos().size() == 1) currentPage_ = 0;
  // The block dismisses this browser; keep both alive until it has run.
  auto self = shared_from_this();
  auto block = disMissBlock_;
  block(currentPage_);
}

void PickerBrowserViewController::deletePhoto() {
  ui::IndexPath path = ui::IndexPath::forItem(currentPage_, currentIndexPath_.section);
  // A delegate that returns false stops the deletion before the question is asked; without a
  // delegate the question always appears.
  if (auto delegate = delegate_.lock(); delegate && !delegate->willRemovePhotoAtIndexPath(*this, path)) return;
  std::shared_ptr<ui::AlertViewDelegate> self(shared_from_this(), this);
  ui::AlertView::create(pickerBrowserTexts::kDeleteQuestion, "", self, pickerBrowserTexts::kCancelTitle,
                        {pickerBrowserTexts::kConfirmTitle})
      ->show();
}

void PickerBrowserViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Button 1 is the confirming one; other buttons leave everything unchanged.
  if (buttonIndex != 1) return;
  // Fills photos_ before it is used directly, and before the delegate removes the picture, so that
  // the indexes still agree.
  photos();
  const int deleted = currentPage_;
  if (deleted < 0 || deleted >= static_cast<int>(photos_.size())) return;
  ui::IndexPath path = ui::IndexPath::forItem(deleted, currentIndexPath_.section);
  // The delegate is told while photos_ still holds the picture, so the path it receives matches
  // the list it can read from this browser.
  if (auto delegate = delegate_.lock()) delegate->removePhotoAtIndexPath(*this, path);
  photos_.erase(photos_.begin() + deleted);
  if (photos_.empty()) {
    closeAfterLastDeletion();
    return;
  }
  // The picture before the deleted one is shown next; after the first, the new first.
  currentPage_ = std::max(deleted - 1, 0);
  auto pager = collectionView_.lock();
  // The pager has not been reloaded yet, so the old path still finds the deleted picture's cell.
  // If it has no cell or no page view, the reload happens without a fade.
  auto cell = pager ? pager->cellForItemAtIndexPath(path) : nullptr;
  auto page = cell && !cell->contentView()->subviews().empty() ? cell->contentView()->subviews().back() : nullptr;
  if (!page) {
    reloadData();
    return;
  }
  auto self = selfAs<PickerBrowserViewController>();
  // The reload waits for the fade to end, since it replaces the cell's content. The completion
  // holds the browser strongly until then.
  ui::View::animate(kAnimationDuration, [&] { page->setAlpha(0); }, [self](bool) { self->reloadData(); });
}

// disMissBlock_ is bypassed because there is no picture left to return to a thumbnail, so the
// cover it would have removed has to be taken off the window here.
void PickerBrowserViewController::closeAfterLastDeletion() {
  // The cover waits hidden for a closing animation that will not run now.
  if (cover_) cover_->removeFromSuperview();
  dismissViewControllerAnimated(true);
  ui::Application::shared().setStatusBarHidden(false);
}
