#pragma once
// The points rules: the server's page, with the network placeholder when it cannot load.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/WebView.h"

class ScoreRuleController : public BasicViewController, public ui::WebViewDelegate {
 public:
  void viewDidLoad() override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

  std::shared_ptr<ui::WebView> webview() const { return webview_.lock(); }

 private:
  std::weak_ptr<ui::WebView> webview_;
};
