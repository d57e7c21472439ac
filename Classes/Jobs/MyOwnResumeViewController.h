#pragma once
// The doctor's resume, "我的简历": the page the job service keeps for the doctor. An address
// that is not a web address, or a page that fails to load, leaves the network placeholder
// in place of the page.

#include <string>

#include "Tool/WebPageViewController.h"

class MyOwnResumeViewController : public WebPageViewController {
 public:
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }

  void viewDidLoad() override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  std::string url_;
};

