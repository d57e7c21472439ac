#pragma once
// The page of one anonymous circle post, "动态详情", loaded once by the post's id when the
// page is built: the author's name and time, the whole text, the pictures and the action
// bar above the comments, each with its praise, page by page (pull-up for the next,
// pull-down for the first again). A failed load shows the placeholder while nothing is shown.
// Under the table the comment bar: the doctor writes comments and answers others under the
// identity the post's reply gives (`niMode`), and deletes own comments from their rows. The
// header's buttons praise the post, open the input and share the post. Deleting the own post
// hands it to the feed that opened the page, which then closes; without a hand-back the page
// offers no deletion.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/CircleCommentBar.h"
#include "Circle/NiMode.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base
namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui
class PhotoContainer;
class PlaceholderTextView;
class PostPictures;

class FalseReDetailViewController : public BasicViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public CircleCommentBarDelegate {
 public:
  // Hands the deleted post back to the feed that opened the page.
  using DeleteBlock = std::function<void(const RelaNameMode& post)>;
  // What a comment row adds to its text's height.
  static constexpr double kRowRoom = 56;
  // What the header adds to its text's and pictures' heights.
  static constexpr double kHeaderRoom = 75;
  // The praise and the send wait this long; a tap meanwhile starts the wait again.
  static constexpr double kActionDelay = 0.2;
  // How long "请输入0~200字" stays.
  static constexpr double kMessageSeconds = 0.5;

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }
  const DeleteBlock& deleteSecond() const { return deleteSecond_; }
  void setDeleteSecond(DeleteBlock block) { deleteSecond_ = std::move(block); }

  void viewDidLoad() override;

  void requestConnection();
  // A page of comments: page 1 again, or the next one (the first page comes with the post).
  void requestcommitList(bool firstPage);
  // Builds the comment bar under the table.
  void reloadThePicture();
  // The header's praise (1001), comment (1002) and share (1003) buttons and the comment
  // bar's send button (10001).
  void btnClickAction(ui::Button& button);
  // The post to the share sheet; the keyboard goes down first.
  void shareAction();
  // The praise of the post turned over at once and sent; turned back when refused.
  void todoSomething();

  const RelaNameDetailMode& model() const { return model_; }
  const NiMode& niMode() const { return niMode_; }
  // The comment page a pull-up asks for.
  int pageOne() const { return paging_.nextPage(); }
  // Whether the next send answers a comment.
  bool isComment() const { return isComment_; }
  const std::shared_ptr<ui::TableView>& TBTableView() const { return TBTableView_; }
  std::shared_ptr<ui::View> commitView() const { return bar_ ? bar_->view() : nullptr; }
  std::shared_ptr<PlaceholderTextView> commitTf() const { return bar_ ? bar_->input() : nullptr; }

  // The header's height for `post`: its text, its pictures and the fixed parts.
  static double headerHeight(const RelaNameDetailMode& post);

  int numberOfSections(ui::TableView&) override { return 1; }
  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
  // A comment row: the own comment's deletion, an answer to anybody else's.
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // A flick of the table takes the keyboard down.
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
  // A visitor who starts writing gets the log-in instead.
  void textViewDidBeginEditing(ui::TextView& textView) override;
  void textViewDidChange(ui::TextView& textView) override;
  void commentBarSend(ui::Button& send) override { btnClickAction(send); }

 private:
  // A comment of his kept on the post (Circle/CircleCommentSends.h) comes back in the bar as the
  // post is shown; a bar left blank drops it.
  void offerKept();
  void viewWillDisappear(bool animated) override;
  // Who writes the comment being sent and whom it answers.
  struct Writer {
    std::string userid;
    std::string nickname;
    std::string photo;
    std::string touserid;
    std::string tonickname;
    std::string commentid;
  };
  void initString();
  void refresh();
  void observeKeyboard();
  void keyboardShow(const base::Notification& notice);
  void keyboardHide(const base::Notification& notice);
  void postAnswered(const ApiAnswer<CircleApi::Detail>& answer);
  void openInput();
  void sendComment();
  // The send step: the input's text now, by `writer`, on the post shown.
  void commentListCommentUserTD(const Writer& writer);
  void commentAnswered(const Writer& writer, const CircleApi::Comment& sent, const ApiAnswer<std::string>& answer);
  void resetInput();
  void deleteComment(const std::string& commentId);
  void imageTapAction(int tileTag);
  void deleteButtonAction(ui::Button& button);

  RelaNameMode mode_;
  DeleteBlock deleteSecond_;
  RelaNameDetailMode model_;
  NiMode niMode_;
  bool shown_ = false;
  ListPaging paging_;
  std::shared_ptr<ui::TableView> TBTableView_;
  std::shared_ptr<CircleCommentBar> bar_;
  std::shared_ptr<PhotoContainer> photoC_;
  std::shared_ptr<PostPictures> pictures_;
  std::shared_ptr<base::Timer> praiseTimer_;
  std::shared_ptr<base::Timer> sendTimer_;
  // The answer being prepared: the comment, its author, and the identity writing it.
  bool isComment_ = false;
  Writer answer_;
};
