#pragma once
// A fixed page of the doctor's-day column ("我要投稿", "活动介绍" or "关于我们", by its
// address), opened from the column's menu.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class SecondDoctorOneDayViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  // Set before the view loads.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }

  void viewDidLoad() override;

  void webViewDidStartLoad(ui::WebView&) override;
  void webViewDidFinishLoad(ui::WebView&) override;
  void didFailLoadWithError(ui::WebView&, const net::Error&) override;

 private:
  std::string url_;
  std::shared_ptr<ui::WebView> webview_;
};
