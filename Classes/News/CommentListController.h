#pragma once
// The comments written on a news article or a clinical guide, ten a page under a header
// "共有n条评论" or "暂无评论": a pull-down that starts again from page 1, a pull-up for the
// next page and "没有多余数据" after the last. Each row is the news' comment row; its reply
// button, or a reply inside it, points the screen's one-line bar at that comment, and a praise
// taken counts one more on the row without a reload. The bar's send answers whom the bar
// points at, one send at a time, and a sent text reloads the first page.
//
// The comment screens derive from it and say what differs: the board the comments are on,
// the praise, the texts, their refusals before a send, and the bar, the cover and the
// keyboard, which they build and move. One load at a time: a first page supersedes whatever
// else is on its way, whose reply is dropped; a pull-up while a load is on its way waits for none.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "News/CommentCell.h"
#include "News/CommentModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/KeptSends.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
class TextField;
class View;
}  // namespace ui

class CommentListController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public CommentCellDelegate {
 public:
  static constexpr double kMessageSeconds = 0.5;

  // What differs between the comments of an article and those of a guide.
  struct Kind {
    CommentBoard board;
    // The screen's own title; none when the opener gives it.
    const char* title;
    int praiseType;
    const char* loadRefused;
    const char* loadFailed;
    // How long a failed load's message stands.
    double loadMessageSeconds;
    // A refusal of a send that the service gave no words for.
    const char* sendRefused;
    // Whether the bar points at a comment or reply that lacks the id a send needs (and the send
    // is refused), or stays as it was.
    bool answersWithoutId;
    // Whether the loading overlay stands while a send is on its way.
    bool loadingWhileSending;
  };

  void viewDidLoad() override;
  // A bar the doctor emptied himself as the screen is left: he deleted what it offered, and it
  // goes; one the screen emptied (a reply's mode) keeps it.
  void viewWillDisappear(bool animated) override;

  // The id of what the comments are on.
  virtual std::string themeid() const = 0;
  // Loads the page after the last one taken; `firstPage` starts again from page 1.
  void loadData(bool firstPage);
  // The bar's send.
  void commentAction(ui::Button& sender);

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

  // A reply inside a comment was tapped: the bar answers its writer.
  void commentCell(CommentCell& cell, const std::string& name, const SubListModel& reply) override;

 protected:
  static constexpr double kBarHeight = 44;

  explicit CommentListController(const Kind& kind) : kind_(kind) {}

  // Whether `text` may go out from the bar to the target; a refusal has been shown when not.
  virtual bool maySend(const std::string& text, const CommentTarget& target) = 0;
  // Ends editing: after a send went through, and on a tap on the cover.
  virtual void lowerBar() = 0;

  // Shows `text` as an error for half a second, and refuses.
  static bool refuse(const std::string& text);
  // The cover over the list, hidden until the keyboard comes.
  void addCover();
  // Loads the first page and puts the pull-down and the pull-up on the table.
  void startLoading();
  // Lays the bar `superView_` at `frame`, its field and send button inside.
  void placeBar(const ui::Rect& frame);
  // A blank bar writes on what the comments are on again.
  void resetTargetIfBlank();

  const std::string& pid() const { return pid_; }

  int commentCount_ = 0;
  std::shared_ptr<ui::TableView> tbComment_;
  std::shared_ptr<ui::View> cover_;
  // The bar, the frame around its field, the field and the send button, made by the screen.
  std::shared_ptr<ui::View> superView_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::TextField> tfComment_;
  std::shared_ptr<ui::Button> sendButton_;

 private:
  void received(const ListPaging::Request& request, const ApiAnswer<CommentPage>& answer);
  void endRefreshing();
  void rowCalled(const CommentModel& comment, int flag);
  void answer(std::optional<CommentTarget> target, const std::string& name);
  void sent(const ApiAnswer<std::string>& answer);
  // Where the bar's send is kept from its tap until the service holds it (Tool/KeptSends.h), and
  // the bar offering it again, with whom it answers, as the screen opens.
  std::string sendKey() const;
  // Where the bar's send is looked up when its answer never came: the comments it was written in.
  KeptSends::Lookup lookup() const;
  void offerKept();

  const Kind& kind_;
  std::string pid_;
  std::vector<CommentModel> arrComment_;
  // Whom the bar answers: what the comments are on until a comment or a reply is chosen;
  // nothing for a chosen one that cannot be answered.
  std::optional<CommentTarget> target_ = CommentTarget::article();
  // The name of whom it answers, "" for what the comments are on.
  std::string targetName_;
  ListPaging paging_;
  // Whether a send is on its way.
  bool sending_ = false;
};
