/*
 * Builds a web view over the screen's whole bounds and covers it with the placeholder when the
 * address is refused or the load fails.
 */
#include "Tool/WebPageViewController.h"

#include "net/Request.h"
#include "ui/WebView.h"

void WebPageViewController::loadPage(const std::string& url, double timeout) {
  auto root = view();
  webView_ = ui::WebView::create(root->bounds());
  webView_->setScalesPageToFit(true);
  // Set before the load starts, so that a failure finds its receiver.
  webView_->setDelegate(selfAs<WebPageViewController>());
  root->addSubview(webView_);
  if (net::isWebAddress(url))
    webView_->loadRequest({.url = url, .timeoutInterval = timeout});
  else
    addSubviewWithNoData(root, kNetworkErrorTag);
}

void WebPageViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
