#pragma once
// The page of one real-name circle post, "动态详情", loaded by the post's id at every
// appearance (except when a picture viewer or a name card closed over it). Its table: the
// post's head and the praise names in the first section, then one section per comment,
// page by page (pull-up for the next, pull-down for the first again). The newest post reply
// wins; a failed reload keeps the post shown, and the placeholder stands only while nothing
// is shown. The doctor praises, comments and answers in the bar at the bottom, deletes own
// comments, opens the author's card, the shared page and the pictures, asks the author for
// friendship, and deletes the own post by handing it to the feed that opened the page,
// which then closes (a page opened without such a hand-back offers no deletion).

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/CircleCommentBar.h"
#include "Circle/CircleFriends.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/ListPaging.h"
#include "Tool/RequestGeneration.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base
namespace ui {
class Button;
class ImageView;
class TableView;
class View;
}  // namespace ui
class PlaceholderTextView;
class PostPictures;
class RelaNameDetailHeaderView;

class RelaNameDetailViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public CircleCommentBarDelegate,
                                     public ui::AlertViewDelegate {
 public:
  // Hands the deleted post back to the feed that opened the page.
  using DeleteBlock = std::function<void(const RelaNameMode& post)>;
  // Taps of the praise and send buttons closer together than this act once, after the last.
  static constexpr double kTapDelay = 0.2;
  static constexpr int kDeletePostAlertTag = 1111;
  // What the table gives each comment row over its text, and each section's footer.
  static constexpr double kCommentGap = 2;
  static constexpr double kFooterHeight = 7;

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }
  const DeleteBlock& deleteThisMe() const { return deleteThisMe_; }
  void setDeleteThisMe(DeleteBlock block) { deleteThisMe_ = std::move(block); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Off screen the page lets its view go; showing it again builds it anew.
  void didReceiveMemoryWarning() override;

  // The post-detail request.
  void requestConnection();
  // A page of comments: page 1 again, or the next one (the first page arrives with the post).
  void requestcommitList(bool firstPage);

  const RelaNameDetailMode& model() const { return model_; }
  // The comment page a pull-up asks for.
  int pageOne() const { return paging_.nextPage(); }
  bool isDissPhoto() const { return isDissPhoto_; }
  const std::shared_ptr<ui::TableView>& TableView() const { return TableView_; }
  std::shared_ptr<ui::View> commitView() const { return bar_ ? bar_->view() : nullptr; }
  std::shared_ptr<PlaceholderTextView> commentTF() const { return bar_ ? bar_->input() : nullptr; }
  std::shared_ptr<ui::Button> commBtn() const { return bar_ ? bar_->send() : nullptr; }
  // The head the table shows now (kept across reloads while it has the parts the post needs).
  const std::shared_ptr<RelaNameDetailHeaderView>& backGroundView() const { return backGroundView_; }

  // The praise names row's height for `post`: none without praisers; otherwise the first six
  // names (with "等123人" from six praises on) measured within W − 26, plus 10.
  static double getPraiseCellHeight(const RelaNameDetailMode& post);
  // The height of the row of `section`: the praise names in section 0, a comment after.
  static double rowHeight(const RelaNameDetailMode& post, int section);
  // Turns the doctor's praise of `post` over, by `is_praise`: the own name out of the
  // praise names, or put first; the count one down or up.
  static void turnPraise(RelaNameDetailMode& post);

  // The head's controls.
  // Praise (1001), comment (1002), share (1003) and the bar's send button (10001).
  void btnClickAction(ui::Button& button);
  // The held-back praise: turned over at once, then sent.
  void todoSomething();
  void requestPraiseListConnection();
  // The praise as the model has it now: the head's icon and count and the row of names.
  void showPraise();
  // The top-right button: the own post's deletion, or a friend request to the author.
  void deleteButtonAction(ui::Button& button);
  // The author's photo or name: the friend's name card or the stranger's card.
  void goUserInfonMationView(ui::Button& button);
  void getFriendList();
  // The link card: the shared page.
  void tapClick();
  // "查看全文" / "收起".
  void ScanAllTextbtnClick(ui::Button& button);
  // A grid picture, by its tag: the browser over the full-size pictures.
  void imageTapAction(int tileTag);
  // The post with its first thumbnail to the share sheet; the keyboard goes down first.
  void shareAction();
  // Sends a comment on the post, or an answer to the comment `commitId` of `toUserId`.
  void commentListCommentUserTD(const std::string& userId, const std::string& toUserId, const std::string& dynamicId,
                                const std::string& content, const std::string& commitId);

  void keyboardShow(const base::Notification& notice);
  void keyboardHide(const base::Notification& notice);
  void textViewDidBeginEditing(ui::TextView& textView) override;
  void textViewDidChange(ui::TextView& textView) override;
  void commentBarSend(ui::Button& send) override { btnClickAction(send); }

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
  // A comment row: the own comment's deletion, an answer to anybody else's.
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  // A comment of his kept on the post (Circle/CircleCommentSends.h) comes back in the bar as the
  // post is shown; a bar he emptied himself as the page is left drops it.
  void offerKept();
  // The bar once the service holds what it sent: empty, writing on the post.
  void emptyBar();
  void viewWillDisappear(bool animated) override;
  void observe();
  void refresh();
  void postAnswered(RequestGeneration::Ticket ticket, const ApiAnswer<CircleApi::Detail>& answer);
  void deleteComment(const std::string& commentId);
  void openCard(const std::string& userid, const std::string& friendFlag);
  void openInput();
  void presentLogin();
  void showProfileAlert(bool praise);
  void showMessage(const std::string& message, int tag);
  void sendPrepared(bool answer);
  void openProfileEditor();
  void push(const std::shared_ptr<ui::ViewController>& screen);
  bool isShown() const { return !model_.id.empty(); }
  bool offersDeletion() const;
  bool profileIncomplete() const;

  RelaNameMode mode_;
  DeleteBlock deleteThisMe_;
  RelaNameDetailMode model_;
  bool isDissPhoto_ = false;
  RequestGeneration postRequests_;
  ListPaging paging_;
  std::shared_ptr<ui::TableView> TableView_;
  std::shared_ptr<CircleCommentBar> bar_;
  std::shared_ptr<ui::ImageView> userIcon_;
  ImageViewLoader userIconLoader_;
  std::shared_ptr<RelaNameDetailHeaderView> backGroundView_;
  std::shared_ptr<PostPictures> pictures_;
  CircleFriends::Lookup friends_;
  std::shared_ptr<base::Timer> praiseTimer_;
  std::shared_ptr<base::Timer> sendTimer_;
  // The answer being written: the comment answered and its author.
  bool isComment_ = false;
  std::string commentID_;
  std::string TouserID_;
  std::string ToUserNickName_;
  // The own comment the standing deletion prompt asks about.
  std::string DeletecommentID_;
};
