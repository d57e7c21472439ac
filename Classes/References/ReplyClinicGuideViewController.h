#pragma once
// "评论", the comments of one clinical guide: ten a page under a header "共有n条评论" (the
// guide's count from the last reply) or "暂无评论", a pull-down that starts again from page
// 1 and a pull-up for the next page; each row the news' comment row, praising as a guide
// comment. The bar at the bottom writes on the guide, or answers the comment whose reply
// button or the reply inside a comment that was tapped; typing raises it over the keyboard
// and dims the list, and a tap on the dimmed list lowers it (and writes on the guide again
// when the field is blank). A text counts at most 150, each character but ASCII one, ASCII
// half. One send at a time; a first page supersedes a load on its way.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/NewsScreens.h"
#include "References/ReferencesApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
class TextField;
class View;
}  // namespace ui

class ReplyClinicGuideViewController : public BasicViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public CommentCellDelegate {
 public:
  static constexpr double kBarHeight = 44;
  static constexpr double kKeyboardSeconds = 0.25;
  static constexpr double kCoverAlpha = 0.4;
  // How long the messages of a load and of a send stand.
  static constexpr double kLoadMessageSeconds = 0.8;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kLongestText = 150;

  // The guide's id; set by the opener with the title.
  const std::string& themeid() const { return themeid_; }
  void setThemeid(std::string themeid) { themeid_ = std::move(themeid); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Loads page `page` (1 when `firstPage`).
  void loadData(bool firstPage);
  // The bar's "发送".
  void commentAction(ui::Button& sender);
  // A tap on the dimmed list: lowers the bar; a blank field writes on the guide again.
  void coverAction();

  // The comments shown and the guide's count.
  const std::vector<CommentModel>& comments() const { return arrComment_; }
  int commentNum() const { return commentNum_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  // A reply inside a comment was tapped: the bar answers its writer.
  void commentCell(CommentCell& cell, const std::string& name, const SubListModel& reply) override;

 private:
  void buildBar();
  void received(const ApiAnswer<ReferencesApi::CommentPage>& answer);
  void endRefreshing();
  void rowCalled(const CommentModel& comment, int flag);
  void answer(const CommentTarget& target, const std::string& name);
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void placeBar(double keyboardHeight);
  void sent(const ApiAnswer<std::string>& answer);

  std::string themeid_;
  int page_ = 1;
  int commentNum_ = 0;
  std::vector<CommentModel> arrComment_;
  // Whom the bar answers: the guide itself until a comment or a reply is chosen.
  CommentTarget target_ = CommentTarget::article();
  // The load whose reply counts, and whether one is on its way; whether a send is.
  RequestGeneration ticket_;
  bool loading_ = false;
  bool sending_ = false;
  // How high the keyboard stands under the bar (0 while the bar rests at the bottom).
  double keyboardHeight_ = 0;

  std::shared_ptr<ui::TableView> tbComment_;
  std::shared_ptr<ui::View> superView_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::TextField> tfComment_;
  std::shared_ptr<ui::Button> sendButton_;
  std::shared_ptr<ui::View> cover_;
};
