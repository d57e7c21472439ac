#pragma once
// The comment panel of the article page and of its comment list: a framed text view, the
// counter "n/150" and the two send buttons, "实名发表" (level 0) and "匿名发表" (tag 1001,
// level 2). It keeps a text to 150 UTF-16 units, cut at the last whole character, and grows
// with the text: at rest the panel, the frame and the text view are 82, 35 and 25 high;
// with w the text's measured height plus 15, they become w + 52, w + 10 and w while
// 25 < w < 75, and stay as they were outside that range.
//
// The screen that holds it places it (its bottom edge above the screen's bottom by
// `bottom()`: the keyboard's height in use, minus the panel's height at rest) and sends.

#include <cstddef>
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class TextView;
}  // namespace ui

class CommentComposer : public ui::View {
 public:
  static constexpr double kPanelHeight = 82;
  static constexpr double kBoxHeight = 35;
  static constexpr double kInputHeight = 25;
  static constexpr std::size_t kLongestText = 150;
  static constexpr int kAnonymousTag = 1001;
  static constexpr int kAnonymousLevel = 2;
  static constexpr int kRealNameLevel = 0;
  static constexpr double kGrowSeconds = 0.3;

  static std::shared_ptr<CommentComposer> create();
  CommentComposer();

  std::shared_ptr<ui::TextView> tvComment() const { return tvComment_; }
  std::shared_ptr<ui::Label> lbWords() const { return lbWords_; }
  std::shared_ptr<ui::Button> btnRealName() const { return btnRealName_; }
  std::shared_ptr<ui::Button> btnNameNone() const { return btnNameNone_; }
  // Heights of the panel, of the text's frame and of the text view.
  std::shared_ptr<ui::LayoutConstraint> nonameViewHeight() const { return nonameViewHeight_; }
  std::shared_ptr<ui::LayoutConstraint> nonameCommentViewHeight() const { return nonameCommentViewHeight_; }
  std::shared_ptr<ui::LayoutConstraint> tvCommentHeight() const { return tvCommentHeight_; }
  // How far the panel's bottom edge stands above the screen's bottom.
  std::shared_ptr<ui::LayoutConstraint> bottom() const { return bottom_; }

  // The level a send button sends.
  static int levelOf(const ui::Button& sender);
  // The comment as it goes out: the text without the blank characters at either end (the
  // one blank rule), so a pasted line break or space after the words goes nowhere.
  std::string comment() const;

  // After a change of the text: the counter, the cut at 150 and the growth.
  void textChanged();
  // Shows the counter for a text of this length.
  void showCount(std::size_t length);
  // Back to the resting heights (animated over 0.3 s when `animated`).
  void restHeights(bool animated);
  void setSendEnabled(bool enabled);
  // Where the panel stands in a view of `bounds`.
  void place(const ui::Rect& bounds);

  void layoutSubviews() override;

 private:
  void build();
  void setHeights(double panel, double box, double input);

  std::shared_ptr<ui::View> nonameCommentView_;
  std::shared_ptr<ui::TextView> tvComment_;
  std::shared_ptr<ui::Label> lbWords_;
  std::shared_ptr<ui::Button> btnRealName_;
  std::shared_ptr<ui::Button> btnNameNone_;
  std::shared_ptr<ui::LayoutConstraint> nonameViewHeight_;
  std::shared_ptr<ui::LayoutConstraint> nonameCommentViewHeight_;
  std::shared_ptr<ui::LayoutConstraint> tvCommentHeight_;
  std::shared_ptr<ui::LayoutConstraint> bottom_;
};
