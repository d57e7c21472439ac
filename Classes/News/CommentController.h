#pragma once
// The comments of one news article, "资讯评论". So far the titled screen that knows its
// article and the comment count it was opened with, and reports the count back to its
// opener when it goes away.

#include <functional>

#include "News/ArticleModel.h"
#include "Tool/BasicViewController.h"

class CommentController : public BasicViewController {
 public:
  // Set by the opener before the screen is shown.
  int commentNums() const { return commentNums_; }
  void setCommentNums(int count) { commentNums_ = count; }
  void setBackResumeBlock(std::function<void(int count)> block) { backResumeBlock_ = std::move(block); }
  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model) { articleModel_ = std::move(model); }

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

 private:
  int commentNums_ = 0;
  std::function<void(int)> backResumeBlock_;
  ArticleModel articleModel_;
};
