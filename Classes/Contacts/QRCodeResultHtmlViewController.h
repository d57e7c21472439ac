#pragma once
// A scanned web address opened as a page; one that cannot be loaded is covered by the
// network-error placeholder. Its back arrow returns to the root of the stack, past the
// stopped scanner.

#include <string>

#include "Tool/WebPageViewController.h"

class QRCodeResultHtmlViewController : public WebPageViewController {
 public:
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }

  void viewDidLoad() override;
  void comeBack() override;

 private:
  std::string url_;
};
