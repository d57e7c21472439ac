/*
 * Builds an order's header from the model and loads the server's page for the same order number
 * beneath it. The model is read only while the page loads, so setModel must come first; a later
 * one changes nothing on screen. Frames are left to the layout pass, which also keeps free the
 * height a subclass asks for through bottomHeight.
 */
#include "Clinic/ReservationOrderPage.h"

#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace {

namespace ordersTexts = ClinicTexts::Orders;

constexpr double kMargin = 15;
constexpr double kHeaderHeight = 70;
constexpr double kStateSide = 50;

}  // namespace

void ReservationOrderPage::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ClinicTexts::Titles::kOrderDetail);
  view()->setBackgroundColor(ui::Color::whiteColor());
  orderIdLabel_ = ui::Label::create();
  orderIdLabel_->setFont(ui::Font::systemFont(14));
  orderIdLabel_->setText(ordersTexts::kNumber + model_.reservationId);
  orderTimeLabel_ = ui::Label::create();
  orderTimeLabel_->setFont(ui::Font::systemFont(14));
  orderTimeLabel_->setText(ordersTexts::kTime + model_.date + " " + model_.week + " " + model_.halfday);
  stateImageView_ = ui::ImageView::create();
  stateImageView_->setImage(ui::Image::named(model_.stateImageUrl));
  webview_ = ui::WebView::create();
  // The page owns the web view, so the delegate is weak to avoid an ownership cycle. It is set
  // before the request so that loading is reported from the start.
  webview_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<ReservationOrderPage>()));
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{orderIdLabel_, orderTimeLabel_,
                                                                          stateImageView_, webview_})
    view()->addSubview(part);
  webview_->loadRequest({.url = ClinicApi::orderDetailAddress(model_.reservationId)});
}

void ReservationOrderPage::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Layout may run before viewDidLoad has made the views. The web view is created last, so once it
  // exists the other three do too.
  if (!webview_) return;
  const ui::Rect bounds = view()->bounds();
  // The labels end where the picture begins: on a width of 320 they are 240 wide from 15, and the
  // picture starts at 255.
  const double width = bounds.width() - 2 * kMargin - kStateSide;
  orderIdLabel_->setFrame({kMargin, 12, width, 20});
  orderTimeLabel_->setFrame({kMargin, 38, width, 20});
  stateImageView_->setFrame({bounds.width() - kMargin - kStateSide, 10, kStateSide, kStateSide});
  webview_->setFrame({0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight - bottomHeight()});
}
