#pragma once
// The page of one news article, "资讯详情": the article's page in a web view. So far that
// page alone; the news subsystem brings its comments, praise, collection and sharing.

#include <memory>
#include <string>

#include "News/ArticleModel.h"
#include "Tool/BasicViewController.h"

namespace ui {
class WebView;
}

class ConsultDetailController : public BasicViewController {
 public:
  // Set before the page is shown.
  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model) { articleModel_ = std::move(model); }
  // The opener's copies of the article's address and id; the page works from the article.
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& themeid() const { return themeid_; }
  void setThemeid(std::string themeid) { themeid_ = std::move(themeid); }

  void viewDidLoad() override;

 private:
  ArticleModel articleModel_;
  std::string url_;
  std::string themeid_;
  std::shared_ptr<ui::WebView> webView_;
};
