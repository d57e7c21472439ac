#pragma once
// A screen that is one web page: the article and shared-link pages of several subsystems.
// Only http and https addresses load; a page that cannot be shown is covered by the
// network-error placeholder.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class WebPageViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  std::shared_ptr<ui::WebView> webView() const { return webView_; }
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 protected:
  // Fills the view with the page at `url`, given up after `timeout` seconds; called once
  // the view has loaded.
  void loadPage(const std::string& url, double timeout = 60);

 private:
  std::shared_ptr<ui::WebView> webView_;
};
