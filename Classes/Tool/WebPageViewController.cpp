#include "Tool/WebPageViewController.h"

#include <cctype>
#include <string_view>

#include "ui/WebView.h"

bool WebPageViewController::isWebAddress(const std::string& url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

void WebPageViewController::loadPage(const std::string& url, double timeout) {
  auto root = view();
  webView_ = ui::WebView::create(root->bounds());
  webView_->setScalesPageToFit(true);
  webView_->setDelegate(selfAs<WebPageViewController>());
  root->addSubview(webView_);
  if (isWebAddress(url))
    webView_->loadRequest({.url = url, .timeoutInterval = timeout});
  else
    addSubviewWithNoData(root, kNetworkErrorTag);
}

void WebPageViewController::didFailLoadWithError(ui::WebView&, const net::Error&) {
  addSubviewWithNoData(view(), kNetworkErrorTag);
}
