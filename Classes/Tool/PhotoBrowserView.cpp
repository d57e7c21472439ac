/*
 * Shows one picture fitted to the page's width, and drives its opening, loading, zooming and
 * closing. setPhoto starts everything: a first showing displays the placeholder and lets
 * adjustFrame grow it out of the thumbnail, after which photoStartLoad takes over; other showings
 * go to photoStartLoad directly. Loads end in photoDidFinishLoadWithImage, which stores the
 * picture in the item and lays it out again through adjustFrame. The item's firstShow flag picks
 * between growing and plain placement, and handle_ names the load in progress. Closing passes from
 * handleSingleTap through a short delay to hide, which a double tap can still stop.
 */
#include "Tool/PhotoBrowserView.h"

#include <algorithm>
#include <cmath>

#include "Tool/BrowserPhotoItem.h"
#include "Tool/HudHelper.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/PhotoBrowserViewDelegate.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "base/UserDefaults.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace photoBrowserViewTexts = ToolTexts::PhotoBrowserView;

// Compares the last three characters exactly: "a.gif" matches, while "a.GIF" or a name shorter
// than three characters does not.
bool endsWithGif(const std::string& name) { return name.size() >= 3 && name.compare(name.size() - 3, 3, "gif") == 0; }

}  // namespace

std::shared_ptr<PhotoBrowserView> PhotoBrowserView::create(ui::Rect frame) {
  return std::make_shared<PhotoBrowserView>(frame);
}

PhotoBrowserView::PhotoBrowserView(ui::Rect frame) : ScrollView(frame), imageView_(ui::ImageView::create()) {
  setBackgroundColor(ui::Color::clearColor());
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
}

PhotoBrowserView::~PhotoBrowserView() { ui::RemoteImage::cancel(handle_); }

std::shared_ptr<ui::View> PhotoBrowserView::viewForZooming() { return imageView_; }

// Needs a shared owner, because the tap actions hold weak pointers to the page. The constructor
// has none yet, so didMoveToSuperview and setPhoto both call this, and singleTap_ makes the later
// calls do nothing.
void PhotoBrowserView::installTaps() {
  if (singleTap_ || weak_from_this().expired()) return;
  if (imageView_->superview().get() != this) addSubview(imageView_);
  // The page owns the recognizers and they own these actions, so a strong pointer here would keep
  // the page alive for good.
  std::weak_ptr<PhotoBrowserView> weak = weakSelf<PhotoBrowserView>();
  singleTap_ = ui::TapGestureRecognizer::create(1);
  singleTap_->addAction([weak](ui::GestureRecognizer&) {
    if (auto self = weak.lock()) self->handleSingleTap();
  });
  doubleTap_ = ui::TapGestureRecognizer::create(2);
  doubleTap_->addAction([weak](ui::GestureRecognizer& recognizer) {
    auto self = weak.lock();
    if (self) self->handleDoubleTap(recognizer.locationInView(self->imageView_.get()));
  });
  // A tap that turns out to be the first of two is no single tap.
  singleTap_->requireGestureRecognizerToFail(doubleTap_);
  addGestureRecognizer(singleTap_);
  addGestureRecognizer(doubleTap_);
}

void PhotoBrowserView::didMoveToSuperview() {
  ScrollView::didMoveToSuperview();
  installTaps();
}

// Ends the previous item's load and progress view before taking the new item. A null item stops
// there and leaves the picture view as it is.
void PhotoBrowserView::setPhoto(std::shared_ptr<BrowserPhotoItem> photo) {
  ui::RemoteImage::cancel(handle_);
  handle_ = 0;
  removeLoadingView();
  photo_ = std::move(photo);
  if (!photo_) return;
  installTaps();
  if (!photo_->firstShow) {
    photoStartLoad();
    return;
  }
  imageView_->setImage(photo_->placeholder());
  // The thumbnail is blanked so that the picture seems to leave its place; the end of the growth,
  // or hide, gives it the placeholder back.
  if (auto thumbnail = photo_->srcImageView()) thumbnail->setImage(nullptr);
  // A moving picture would stall the opening; it loads once the page has grown.
  if (!endsWithGif(photo_->file.empty() ? photo_->url : photo_->file.string())) load(photo_->placeholder());
  adjustFrame();
}

// Needs a non-null photo_. A null placeholder leaves the picture now on screen in place.
void PhotoBrowserView::load(std::shared_ptr<const ui::Image> placeholder) {
  ui::RemoteImage::cancel(handle_);
  if (placeholder) imageView_->setImage(std::move(placeholder));
  std::weak_ptr<PhotoBrowserView> weak = weakSelf<PhotoBrowserView>();
  // The completion is built before its handle is known, so both share this cell, which is filled
  // when the load call returns.
  auto handle = std::make_shared<ui::RemoteImage::Handle>(0);
  auto item = photo_;
  // Decoded for the page's width: a camera photo need not be decoded whole for it.
  auto loaded = [weak, handle, item](std::shared_ptr<const ui::Image> image) {
    auto self = weak.lock();
    // Drops an answer for an item the page no longer shows or for a load that a newer one has
    // replaced.
    if (!self || self->photo_ != item || self->handle_ != *handle) return;
    self->handle_ = 0;
    self->photoDidFinishLoadWithImage(std::move(image));
  };
  const ui::Size shownAt{bounds().width(), 0};
  *handle = photo_->file.empty() ? ui::RemoteImage::load(photo_->url, shownAt, std::move(loaded))
                                 : ui::RemoteImage::loadFile(photo_->file, shownAt, std::move(loaded));
  // Answered at once from a cache: the completion has already run.
  handle_ = *handle;
  if (*handle == 0) handle_ = 0;
}

// Uses the item's picture if it has already arrived, perhaps while the page was growing. Otherwise
// it locks scrolling, puts up the progress view and loads, which cancels a load begun by setPhoto.
void PhotoBrowserView::photoStartLoad() {
  if (photo_->image) {
    setScrollEnabled(true);
    imageView_->setImage(photo_->image);
    adjustFrame();
    return;
  }
  setScrollEnabled(false);
  if (!loadingView_) {
    loadingView_ = ui::Label::create(bounds());
    loadingView_->setTextAlignment(ui::TextAlignment::Center);
    loadingView_->setTextColor(ui::Color::whiteColor());
    loadingView_->setUserInteractionEnabled(false);
  }
  addSubview(loadingView_);
  auto thumbnail = photo_->srcImageView();
  load(thumbnail ? thumbnail->image() : nullptr);
}

// A null image means failure. During the opening growth there is no label to write to, so the
// failure passes silently and photoStartLoad asks again afterwards.
void PhotoBrowserView::photoDidFinishLoadWithImage(std::shared_ptr<const ui::Image> image) {
  if (image) {
    setScrollEnabled(true);
    photo_->image = image;
    imageView_->setImage(image);
    removeLoadingView();
    if (auto delegate = delegate_.lock()) delegate->photoViewImageFinishLoad(*this, true);
  } else if (loadingView_) {
    loadingView_->setText(photoBrowserViewTexts::kLoadFailed);
  }
  adjustFrame();
}

void PhotoBrowserView::removeLoadingView() {
  if (!loadingView_) return;
  loadingView_->removeFromSuperview();
  loadingView_.reset();
}

void PhotoBrowserView::adjustFrame() {
  auto image = imageView_->image();
  // Without a picture to measure, firstShow stays set, so the growth waits for a later call that
  // has one.
  if (!image || image->isEmpty()) return;
  ui::Size page = bounds().size;
  ui::Size size = image->size();
  // A 640 x 480 picture on a 320 x 480 page gives a minimum of 0.5, a fitted size of 320 x 240,
  // bounds of 640 x 480 and, with y at 120, a centre of (160, 240). A picture 100 wide keeps a
  // minimum of 1 and is enlarged through its bounds instead.
  double minimum = std::min(page.width / size.width, 1.0);
  double screenScale = ui::Screen::main().scale();
  double maximum = screenScale > 0 ? 2 / screenScale : 2;
  setMaximumZoomScale(maximum);
  setMinimumZoomScale(minimum);
  ui::Size fitted{page.width, size.height * page.width / size.width};
  // At the minimum zoom the picture stands at the fitted size; zooming scales from there.
  imageView_->setTransform(ui::Transform::identity());
  imageView_->setBounds({0, 0, fitted.width / minimum, fitted.height / minimum});
  setZoomScale(minimum);
  setContentSize({0, fitted.height});
  double y = fitted.height < page.height ? std::floor((page.height - fitted.height) / 2) : 0;
  ui::Point centre{fitted.width / 2, y + fitted.height / 2};

  auto thumbnail = photo_ ? photo_->srcImageView() : nullptr;
  if (!photo_ || !photo_->firstShow) {
    imageView_->setCenter(centre);
    return;
  }
  photo_->firstShow = false;
  if (thumbnail && thumbnail->superview()) {
    ui::Rect from = thumbnail->superview()->convertRectTo(thumbnail->frame(), this);
    imageView_->setCenter({from.midX(), from.midY()});
    // Scale at which the picture is as wide as the thumbnail: with the 640-point bounds above and
    // a thumbnail 80 wide, 80 / 320 * 0.5 = 0.125, and 640 * 0.125 = 80.
    double start = fitted.width > 0 ? from.width() / fitted.width * minimum : minimum;
    imageView_->setTransform(ui::Transform::scale(start, start));
  } else {
    imageView_->setCenter(centre);
  }
  std::weak_ptr<PhotoBrowserView> weak = weakSelf<PhotoBrowserView>();
  auto item = photo_;
  ui::View::animate(
      kGrowDuration,
      [&] {
        imageView_->setTransform(ui::Transform::scale(minimum, minimum));
        imageView_->setCenter(centre);
      },
      [weak, item](bool) {
        // Comes before the check on the page, so the thumbnail gets its picture back even if the
        // page is gone or shows another item.
        if (auto thumbnail = item->srcImageView()) thumbnail->setImage(item->placeholder());
        auto self = weak.lock();
        if (self && self->photo_ == item) self->photoStartLoad();
      });
}

void PhotoBrowserView::handleSingleTap() {
  // Cleared here so that only a double tap arriving during the delay can stop hide.
  doubleTapped_ = false;
  if (base::UserDefaults::standard().boolForKey(PhotoBrowser::kNeedRemove))
    HudHelper::showMessageWaitetoView(shared_from_this());
  std::weak_ptr<PhotoBrowserView> weak = weakSelf<PhotoBrowserView>();
  base::dispatch::after(kSingleTapDelay, [weak] {
    if (auto self = weak.lock()) self->hide();
  });
}

void PhotoBrowserView::hide() {
  if (doubleTapped_) return;
  removeLoadingView();
  setContentOffset({0, 0});
  if (photo_)
    if (auto thumbnail = photo_->srcImageView()) thumbnail->setImage(photo_->placeholder());
  if (auto delegate = delegate_.lock()) delegate->photoViewDidEndZoom(this);
}

// The point is in the picture view's own coordinates, as zoomToRect is given a rectangle around it
// there. At the maximum zoom the same gesture returns to the fitted size.
void PhotoBrowserView::handleDoubleTap(ui::Point point) {
  doubleTapped_ = true;
  if (zoomScale() < maximumZoomScale())
    zoomToRect({point.x, point.y, 1, 1}, true);
  else
    setZoomScale(minimumZoomScale(), true);
}
