#pragma once
// "关于Calyra": the product's introduction, a page of the API server; a page that cannot
// be loaded is covered by the network-error placeholder, without a retry.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class AboutMeHtmlViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  // The introduction's address under the API base.
  static std::string introductionURL();

  void viewDidLoad() override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  std::weak_ptr<ui::WebView> webView_;
};
