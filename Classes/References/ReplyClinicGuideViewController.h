#pragma once
// "评论", the comments of one clinical guide (the news' comment list, CommentListController):
// the header counts the guide's comments as the last reply gave them, and each row praises
// as a guide comment. The bar at the bottom writes on the guide, or answers the comment or
// reply that was tapped; typing raises it over the keyboard and dims the list, and a tap on
// the dimmed list lowers it (and writes on the guide again when the field is blank). A text
// counts at most 150, each character but ASCII one, ASCII half.

#include <memory>
#include <string>

#include "News/NewsScreens.h"

class ReplyClinicGuideViewController : public CommentListController {
 public:
  static constexpr double kKeyboardSeconds = 0.25;
  static constexpr double kCoverAlpha = 0.4;
  static constexpr double kLongestText = 150;

  ReplyClinicGuideViewController();

  // The guide's id; set by the opener with the title.
  std::string themeid() const override { return themeid_; }
  void setThemeid(std::string themeid) { themeid_ = std::move(themeid); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // A tap on the dimmed list: lowers the bar; a blank field writes on the guide again.
  void coverAction();

  // The guide's count from the last reply.
  int commentNum() const { return commentCount_; }

 protected:
  bool maySend(const std::string& text, const CommentTarget& target) override;
  void lowerBar() override { coverAction(); }

 private:
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void placeBarOver(double keyboardHeight);

  std::string themeid_;
  // How high the keyboard stands under the bar (0 while the bar rests at the bottom).
  double keyboardHeight_ = 0;
};
