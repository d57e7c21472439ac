#pragma once
// One page of the photo browser: a scroll view zooming its picture, fitted to the page's
// width. The first picture grows out of its thumbnail; others load with a progress view
// and a failure text. A single tap asks the browser to close (0.1 s after it is sure no
// second tap follows); a double tap zooms in or back out.

#include <memory>

#include "ui/RemoteImage.h"
#include "ui/ScrollView.h"

namespace ui {
class ImageView;
class Label;
class ProgressHUD;
class TapGestureRecognizer;
}  // namespace ui

struct BrowserPhotoItem;
class PhotoBrowserViewDelegate;

class PhotoBrowserView : public ui::ScrollView {
 public:
  static constexpr int kTagBase = 1000;
  static constexpr double kGrowDuration = 0.3;
  static constexpr double kSingleTapDelay = 0.1;

  static std::shared_ptr<PhotoBrowserView> create(ui::Rect frame = {});
  explicit PhotoBrowserView(ui::Rect frame = {});
  ~PhotoBrowserView() override;

  const std::shared_ptr<BrowserPhotoItem>& photo() const { return photo_; }
  // Shows the item (see the class comment).
  void setPhoto(std::shared_ptr<BrowserPhotoItem> photo);
  void setPhotoViewDelegate(std::weak_ptr<PhotoBrowserViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  // The progress or failure view while the picture is not shown; null otherwise.
  std::shared_ptr<ui::Label> loadingView() const { return loadingView_; }

  void photoStartLoad();
  void adjustFrame();
  void handleSingleTap();
  void hide();
  void handleDoubleTap(ui::Point point);

 protected:
  std::shared_ptr<ui::View> viewForZooming() override;
  void didMoveToSuperview() override;

 private:
  void load(std::shared_ptr<const ui::Image> placeholder);
  void photoDidFinishLoadWithImage(std::shared_ptr<const ui::Image> image);
  void installTaps();
  void removeLoadingView();

  std::shared_ptr<BrowserPhotoItem> photo_;
  std::weak_ptr<PhotoBrowserViewDelegate> delegate_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> loadingView_;
  std::shared_ptr<ui::TapGestureRecognizer> singleTap_;
  std::shared_ptr<ui::TapGestureRecognizer> doubleTap_;
  ui::RemoteImage::Handle handle_ = 0;
  bool doubleTapped_ = false;
};
