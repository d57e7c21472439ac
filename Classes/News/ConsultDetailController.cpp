#include "News/ConsultDetailController.h"

#include "ui/WebView.h"

namespace {
constexpr const char* kTitle = "资讯详情";
}  // namespace

void ConsultDetailController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(kTitle);
  webView_ = ui::WebView::create(view()->bounds());
  webView_->setScalesPageToFit(true);
  view()->addSubview(webView_);
  webView_->loadRequest({.url = articleModel_.url});
}
