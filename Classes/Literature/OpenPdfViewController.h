#pragma once
// "文档详情": one downloaded PDF, read from its local path as a file address by the web
// view. The loading overlay stands while the document loads; a missing, damaged or
// unreadable file shows the centred "文档加载失败" instead, and no overlay stays.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class Label;
class WebView;
}  // namespace ui

class OpenPdfViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  static constexpr const char* kNibName = "OpenPdfViewController";

  const std::string& pdfUrl() const { return pdfUrl_; }
  // The full local path of the document; set before the viewer is pushed.
  void setPdfUrl(std::string path) { pdfUrl_ = std::move(path); }

  std::shared_ptr<ui::WebView> webView() const { return webView_.lock(); }
  std::shared_ptr<ui::Label> errorLabel() const { return errorLabel_.lock(); }

  void viewDidLoad() override;
  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  std::string pdfUrl_;
  std::weak_ptr<ui::WebView> webView_;
  std::weak_ptr<ui::Label> errorLabel_;
  bool loading_ = false;
};
