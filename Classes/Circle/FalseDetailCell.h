#pragma once
// A comment row of an anonymous post: the commenter's photo, the name beside it, the text
// under the name ("回复name:" before a reply's text) and, at the right edge, the praise
// button with its count. A praise tap praises the comment or takes the praise back; the
// owner turns the comment's state over once the server has accepted it.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CommentSecondModel.h"
#include "Circle/RelaNameDetailMode.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class FalseDetailCell : public ui::TableViewCell {
 public:
  // After an accepted praise: the comment praised (its id) and its state at the tap.
  using ResumeBlock = std::function<void(const std::string& commentId, const std::string& isPraise)>;
  static constexpr const char* kIdentifier = "FalseDetailCell";
  // The room the row gives its text beside the photo and the praise button.
  static constexpr double kTextInset = 100;
  static constexpr double kRowMargin = 56;

  static std::shared_ptr<FalseDetailCell> cellWithTableView(ui::TableView& table);
  FalseDetailCell();

  void setCommitModel(CommentSecondModel comment) { commitModel_ = std::move(comment); }
  const CommentSecondModel& commitModel() const { return commitModel_; }
  void setMode(RelaNameDetailMode post) { mode_ = std::move(post); }
  void setIs_praise(std::string value) { is_praise_ = std::move(value); }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  // Fills the row from the comment it holds.
  void showComment();
  void praiseButtonAction();

  // The height of the comment's text alone within W − 100.
  static double getCellFalseHeight(const CommentSecondModel& comment);

  const std::shared_ptr<ui::Button>& nameButton() const { return nameButton_; }
  const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<ui::Button>& praiseBtn() const { return praiseBtn_; }
  const std::shared_ptr<ui::Label>& praiselabel() const { return praiselabel_; }

  void layoutSubviews() override;

 private:
  void build();

  CommentSecondModel commitModel_;
  RelaNameDetailMode mode_;
  std::string is_praise_;
  ResumeBlock resumeBlock_;
  std::shared_ptr<ui::ImageView> headImage_;
  ImageViewLoader headLoader_;
  std::shared_ptr<ui::Button> nameButton_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::Button> praiseBtn_;
  std::shared_ptr<ui::Label> praiselabel_;
};
