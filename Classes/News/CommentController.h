#pragma once
// The comments of one news article, "资讯评论": ten a page, a pull-down that reloads and a
// pull-up for the next page, under a header "共有n条评论" (the count the opener passed in)
// or "暂无评论". Under the table a strip with "写评论", which opens the comment panel, and
// "分享". A comment's reply button or one of its replies opens the one-line reply bar,
// addressed to that comment or reply; the panel writes on the article, in the doctor's
// name or anonymously, and raises the count, which the opener hears at once and whenever
// the screen goes away. The panel's text waits as the article's draft, which the article
// page shares.
//
// One load at a time: a first page (pull-down or after a send) supersedes whatever else is
// on its way, whose reply is dropped; a pull-up while a load is on its way waits for none.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/ArticleModel.h"
#include "News/CommentCell.h"
#include "News/CommentModel.h"
#include "News/NewsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class Button;
class TableView;
class TextField;
class View;
class LayoutConstraint;
}  // namespace ui
class CommentComposer;
class ShareView;

class CommentController : public BasicViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::TextViewDelegate,
                          public ui::TextFieldDelegate,
                          public CommentCellDelegate {
 public:
  static constexpr double kStripHeight = 44;
  static constexpr double kBarHeight = 44;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kKeyboardSeconds = 0.25;
  static constexpr double kCoverAlpha = 0.2;

  // Set by the opener before the screen is shown.
  int commentNums() const { return commentNums_; }
  void setCommentNums(int count) { commentNums_ = count; }
  void setBackResumeBlock(std::function<void(int count)> block) { backResumeBlock_ = std::move(block); }
  const ArticleModel& articleModel() const { return articleModel_; }
  void setArticleModel(ArticleModel model) { articleModel_ = std::move(model); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

  // Loads the page `page` names; `firstPage` starts again from page 1.
  void loadData(bool firstPage);
  // The reply bar's send.
  void commentAction(ui::Button& sender);
  // The panel's sends.
  void nameCommentAction(ui::Button& sender);
  // "写评论": opens the panel.
  void nonameCommentAction();
  // Ends editing of the bar or the panel.
  void tapsAction();
  void shareAction();

  // The rows shown.
  const std::vector<CommentModel>& comments() const { return arrComment_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range,
                               const std::string& replacement) override;
  void textViewDidChange(ui::TextView& textView) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  void commentCell(CommentCell& cell, const std::string& name, const SubListModel& reply) override;

 private:
  // Whom the reply bar answers.
  enum class Target { Article, Comment, Reply };

  void received(bool firstPage, const ApiAnswer<NewsApi::ArticlePage>& answer);
  void endRefreshing();
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void textFieldDidChange();
  void focusReplyBar(const std::string& name);
  void rowCalled(const CommentModel& comment, int flag);
  void storeDraft();
  void layoutBars();

  int commentNums_ = 0;
  std::function<void(int)> backResumeBlock_;
  ArticleModel articleModel_;

  std::string pid_;
  int page_ = 1;
  std::vector<CommentModel> arrComment_;
  Target flag_ = Target::Article;
  CommentModel commentModel_;
  SubListModel subListModel_;
  // The load whose reply counts, and whether one is on its way.
  RequestGeneration ticket_;
  bool loading_ = false;

  std::shared_ptr<ui::TableView> tbComment_;
  std::shared_ptr<ui::View> strip_;
  std::shared_ptr<ui::Button> writeBtn_;
  std::shared_ptr<ui::Button> shareBtn_;
  std::shared_ptr<ui::View> superView_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::TextField> tfComment_;
  std::shared_ptr<ui::Button> sendBtn_;
  std::shared_ptr<CommentComposer> nonameView_;
  std::shared_ptr<ui::View> cover_;
  std::shared_ptr<ui::LayoutConstraint> subCommentViewMaxY_;
  std::shared_ptr<ui::LayoutConstraint> subCommentViewH_;
  std::shared_ptr<ShareView> shareView_;
};
