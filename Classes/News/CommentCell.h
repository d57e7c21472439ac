#pragma once
// The row of one top-level comment: the writer's avatar and name, the date and the text,
// the block of its replies (one SubCommentView each, with a clear button over it whose tag
// is 100 × (place + 1)), a reply button "回复（n）" and a praise button "赞 （n）". The row
// sends the praise itself. It serves the news comments (praise type 0) and the clinical
// guides' comments (1), whose servers count a praise by different codes.
//
// A praise counts for the comment tapped, even when the row shows another one by the time
// the answer comes: the callback gets that comment, and the button comes back only on the
// row that still shows it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/CommentModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace ui
class CommentCell;

class CommentCellDelegate {
 public:
  virtual ~CommentCellDelegate() = default;
  // A reply in the row was tapped: the replier's name and the reply.
  virtual void commentCell(CommentCell& /*cell*/, const std::string& /*name*/, const SubListModel& /*reply*/) {}
};

// One reply of the block: "<replier> 对 <addressee> 回复" over the reply's text.
class SubCommentView : public ui::View {
 public:
  static std::shared_ptr<SubCommentView> create();
  SubCommentView();

  const CommentModel& commentModel() const { return commentModel_; }
  void setCommentModel(CommentModel model) { commentModel_ = std::move(model); }
  const SubListModel& subListModel() const { return subListModel_; }
  void setSubListModel(SubListModel model);

  static double getHeightWithModel(const SubListModel& model);

 private:
  CommentModel commentModel_;
  SubListModel subListModel_;
  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::Label> lbContent_;
};

class CommentCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CommentCell";
  static constexpr int kReplyTagStep = 100;
  // How long the praise outcomes stand.
  static constexpr double kPraiseMessageSeconds = 0.8;
  static constexpr double kGuideMessageSeconds = 0.5;
  static constexpr int kNewsPraise = 0;
  static constexpr int kGuidePraise = 1;

  // The callback's flags: the reply button, a praise counted.
  static constexpr int kPraisedFlag = 0;
  static constexpr int kReplyFlag = 1;
  using ResumeBlock = std::function<void(const CommentModel& comment, int flag)>;

  static std::shared_ptr<CommentCell> cellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<CommentCell> create();
  CommentCell();

  const CommentModel& commentModel() const { return commentModel_; }
  void setCommentModel(CommentModel model);
  int praiseType() const { return praiseType_; }
  void setPraiseType(int type) { praiseType_ = type; }
  void setResumeBlock2(ResumeBlock block) { resumeBlock2_ = std::move(block); }
  void setDelegate(std::weak_ptr<CommentCellDelegate> delegate) { delegate_ = std::move(delegate); }

  static float getCellHeightWithCommentModel(const CommentModel& model);

  // A list's row of `model`, without a selection highlight, praising by `praiseType`, telling
  // `delegate` of its replies and `block` of its reply button and praises.
  static std::shared_ptr<CommentCell> rowWithTableView(ui::TableView& tableView, const CommentModel& model,
                                                       int praiseType, std::weak_ptr<CommentCellDelegate> delegate,
                                                       ResumeBlock block);
  // The header over a list of comments, kCountHeaderHeight high: "共有n条评论" with the count
  // `count`, or "暂无评论" for none.
  static constexpr double kCountHeaderHeight = 35;
  static std::shared_ptr<ui::View> countHeader(int count);
  // Shows `count` in a header made by countHeader.
  static void showCount(ui::View& header, int count);

  void replayAction();
  void praiseAction(ui::Button& sender);
  void subReplayAction(ui::Button& sender);

  // The block of replies; null for a comment without any.
  std::shared_ptr<ui::View> repliesView() const { return replies_; }

 private:
  void layoutRow();

  CommentModel commentModel_;
  int praiseType_ = 0;
  ResumeBlock resumeBlock2_;
  std::weak_ptr<CommentCellDelegate> delegate_;
  std::vector<base::Value> arrComment_;
  // The comment whose praise is on its way.
  std::optional<int> praising_;

  std::shared_ptr<ui::ImageView> mainIcon_;
  std::shared_ptr<ui::Label> lbMainName_;
  std::shared_ptr<ui::Label> lbDate_;
  std::shared_ptr<ui::Label> lbContext_;
  std::shared_ptr<ui::Button> btnReplay_;
  std::shared_ptr<ui::Button> btnPrise_;
  std::shared_ptr<ui::View> replies_;
  ImageViewLoader loader_;
};

// A reply as a table row of its own: the replier's name over the text. No screen shows it.
class SubCommentCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SubCommentCell";

  SubCommentCell();
  void setCommentModel(const SubListModel& model);
  static double getCellHeightWithModel(const SubListModel& model);

  std::shared_ptr<ui::Label> lbName() const { return lbName_; }
  std::shared_ptr<ui::Label> lbContent() const { return lbContent_; }
  std::shared_ptr<ui::LayoutConstraint> lbContextHeight() const { return lbContextHeight_; }

 private:
  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::Label> lbContent_;
  std::shared_ptr<ui::LayoutConstraint> lbContextHeight_;
};

// A row of a second-level reply: who wrote to whom, the text and the date, with nothing of
// its own to do. No screen shows it.
class SecondReplyTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SecondReplyTableViewCell";
  SecondReplyTableViewCell();

  std::shared_ptr<ui::Label> lbFormName() const { return lbFormName_; }
  std::shared_ptr<ui::Label> lbContext() const { return lbContext_; }
  std::shared_ptr<ui::Label> lbLatterName() const { return lbLatterName_; }
  std::shared_ptr<ui::Label> lbDate() const { return lbDate_; }

 private:
  std::shared_ptr<ui::Label> lbFormName_;
  std::shared_ptr<ui::Label> lbContext_;
  std::shared_ptr<ui::Label> lbLatterName_;
  std::shared_ptr<ui::Label> lbDate_;
};
