#pragma once
// The service terms ("服务条款"): the API server's terms page in a web view; a page that
// cannot be loaded is covered by the network-error placeholder.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class ServiceTermsViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  void viewDidLoad() override;

  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  std::weak_ptr<ui::WebView> webview_;
};
