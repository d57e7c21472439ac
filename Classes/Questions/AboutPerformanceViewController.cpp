/*
 * Shows one server page in a web view under a title that depends on where it was opened from.
 * create stores the origin, viewDidLoad turns it into the title and starts the load, and a load
 * error puts a placeholder over the view.
 */
#include "Questions/AboutPerformanceViewController.h"

#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsTexts.h"
#include "ui/WebView.h"

std::shared_ptr<AboutPerformanceViewController> AboutPerformanceViewController::create(int from) {
  auto screen = AllocDeallocViewController::create<AboutPerformanceViewController>();
  // Set before the screen is handed out, since viewDidLoad reads it once for the title.
  screen->indexNumber_ = from;
  return screen;
}

void AboutPerformanceViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // Only the title differs; both origins load the same address below.
  setTitle(indexNumber_ == 0 ? QuestionsTexts::Find::kPerformanceTitle : QuestionsTexts::Find::kActivityTitle);
  webView_ = ui::WebView::create(view()->bounds());
  // The delegate is in place before the request starts, so its failure is reported here.
  webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(selfAs<AboutPerformanceViewController>()));
  view()->addSubview(webView_);
  webView_->loadRequest({.url = QuestionsApi::performancePageAddress()});
}

void AboutPerformanceViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (webView_) webView_->setFrame(view()->bounds());
}

void AboutPerformanceViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
