#pragma once
// The comments of one news article, "资讯评论": ten a page, a pull-down that reloads and a
// pull-up for the next page, under a header "共有n条评论" (the count the opener passed in)
// or "暂无评论". Under the table a strip with "写评论", which opens the comment panel, and
// "分享". A comment's reply button or one of its replies opens the one-line reply bar,
// addressed to that comment or reply; the panel writes on the article, in the doctor's
// name or anonymously, and raises the count, which the opener hears at once and whenever
// the screen goes away. The panel's text waits as the article's draft, which the article
// page shares. The list and the bar's answers are CommentListController's.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/ArticleModel.h"
#include "News/CommentListController.h"
#include "base/Value.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class LayoutConstraint;
}  // namespace ui
class CommentComposer;
class ShareView;

class CommentController : public CommentListController, public ui::TextViewDelegate, public ui::TextFieldDelegate {
 public:
  static constexpr double kStripHeight = 44;
  static constexpr double kKeyboardSeconds = 0.25;
  static constexpr double kCoverAlpha = 0.2;

  CommentController();

  // Set by the opener before the screen is shown.
  int commentNums() const { return commentCount_; }
  void setCommentNums(int count) { commentCount_ = count; }
  void setBackResumeBlock(std::function<void(int count)> block) { backResumeBlock_ = std::move(block); }
  const ArticleModel& articleModel() const { return articleModel_; }
  std::string themeid() const override { return articleModel_.id; }
  void setArticleModel(ArticleModel model) { articleModel_ = std::move(model); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

  // The panel's sends.
  void nameCommentAction(ui::Button& sender);
  // "写评论": opens the panel.
  void nonameCommentAction();
  // Ends editing of the bar or the panel.
  void tapsAction();
  void shareAction();

  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range,
                               const std::string& replacement) override;
  void textViewDidChange(ui::TextView& textView) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

 protected:
  bool maySend(const std::string& text, const CommentTarget& target) override;
  void lowerBar() override { tapsAction(); }

 private:
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void textFieldDidChange();
  void storeDraft();
  void layoutBars();

  std::function<void(int)> backResumeBlock_;
  ArticleModel articleModel_;

  std::shared_ptr<ui::View> strip_;
  std::shared_ptr<ui::Button> writeBtn_;
  std::shared_ptr<ui::Button> shareBtn_;
  std::shared_ptr<CommentComposer> nonameView_;
  std::shared_ptr<ui::LayoutConstraint> subCommentViewMaxY_;
  std::shared_ptr<ui::LayoutConstraint> subCommentViewH_;
  std::shared_ptr<ShareView> shareView_;
  // The draft as the panel last took it from the store.
  std::string restoredDraft_;
  // Whether this screen said that its draft's comment may already be published.
  std::shared_ptr<bool> toldMayBePublished_ = std::make_shared<bool>(false);
};
