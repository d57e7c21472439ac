#pragma once
// The page of one news article, "资讯详情": the article's page in a web view. So far that
// page alone; the news subsystem brings its comments, praise, collection and sharing.

#include <memory>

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

  void viewDidLoad() override;

 private:
  ArticleModel articleModel_;
  std::shared_ptr<ui::WebView> webView_;
};
