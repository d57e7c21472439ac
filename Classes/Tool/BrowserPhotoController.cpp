/*
 * Lays the pictures side by side in one paging scroll view, each fitted to the screen's width.
 * initScrollView clears and rebuilds every page from arrPhoto_, so it can be called again after
 * the list changes, but only once viewDidLoad has made the scroll view.
 */
#include "Tool/BrowserPhotoController.h"

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

void BrowserPhotoController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  scrollView_ = ui::ScrollView::create(ui::Screen::main().bounds());
  view()->addSubview(scrollView_);
  initScrollView();
}

void BrowserPhotoController::initScrollView() {
  scrollView_->removeAllSubviews();
  ui::Size screen = ui::Screen::main().bounds().size;
  for (std::size_t i = 0; i < arrPhoto_.size(); ++i) {
    const auto& image = arrPhoto_[i];
    // A null entry still takes up a page, so the pictures after it keep their places.
    ui::Size size = image ? image->size() : ui::Size{};
    // Fitted to the screen's width; a picture without width gets no height.
    double height = size.width > 0 ? size.height * screen.width / size.width : 0;
    // On a 320 wide screen the second picture starts at 320, the offset kSecond opens on, and a
    // 640 by 480 picture becomes 240 high.
    auto imageView = ui::ImageView::create(ui::Rect{static_cast<double>(i) * screen.width, 0, screen.width, height});
    imageView->setImage(image);
    imageView->setCenter({imageView->center().x, kCentreHeight * screen.height});
    scrollView_->addSubview(imageView);
  }
  if (pictureType_ == kSecond) scrollView_->setContentOffset({screen.width, scrollView_->contentOffset().y});
  scrollView_->setContentSize({static_cast<double>(arrPhoto_.size()) * screen.width, screen.height});
  scrollView_->setBackgroundColor(ui::Color::blackColor());
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
}
