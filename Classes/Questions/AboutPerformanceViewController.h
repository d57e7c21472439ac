#pragma once
// The doctor's answer performance, a page the server makes, in a web view: "答题绩效" from
// the discovery page's row 0, "你感兴趣的活动" from any other. A page that fails to load
// leaves the network-error placeholder over the screen.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class AboutPerformanceViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  // `from`: the row of the discovery page that opens the page.
  static std::shared_ptr<AboutPerformanceViewController> create(int from);

  int indexNumber() const { return indexNumber_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  int indexNumber_ = 0;
  std::shared_ptr<ui::WebView> webView_;
};
