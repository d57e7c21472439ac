#pragma once
// The company page, "企业详情": the employer's web page. A link whose address ends with
// "&detail" names a job by its query parameter `id`: the job's record is asked of the
// service and its job page opens (one page for any number of touches while the request
// runs); a link without such an id, and every other link, loads in place.

#include <memory>
#include <optional>
#include <string>

#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class WebView;
}

class CompanyDetailViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  // The page at `url`, ready to be pushed.
  static std::shared_ptr<CompanyDetailViewController> withAddress(std::string url);
  // The job a link names: the value of the query parameter `id`, when there is a non-empty one.
  static std::optional<std::string> jobIdOf(const std::string& url);

  const std::string& htmlUrl() const { return htmlUrl_; }
  void setHtmlUrl(std::string url) { htmlUrl_ = std::move(url); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::WebRequest& request,
                                  NavigationType navigationType) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  void openJob(const std::string& jobId);

  std::string htmlUrl_;
  bool opening_ = false;
  std::shared_ptr<ui::WebView> webView_;
};
