#pragma once
// The page of one real-name circle post, "动态详情", loaded by the post's id at every
// appearance (except when a picture viewer or a name card closed over it): the post as its
// feed row draws it, the praise names and every comment page by page (pull-up for the next,
// pull-down for the first again). The newest post reply wins; a failed reload keeps the post
// shown, and the placeholder stands only while nothing is shown. Deleting the own post hands
// it to the feed that opened the page, which then closes.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleApi.h"
#include "Circle/RelaNameDetailMode.h"
#include "Circle/RelaNameMode.h"
#include "Circle/relaNameTableCellDelegate.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui
class PlaceholderTextView;

class RelaNameDetailViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextViewDelegate,
                                     public relaNameTableCellDelegate {
 public:
  // Hands the deleted post back to the feed that opened the page.
  using DeleteBlock = std::function<void(const RelaNameMode& post)>;
  // The first page of comments arrives with the post.
  static constexpr int kFirstCommentPage = 2;

  // Set before the page is shown.
  const RelaNameMode& mode() const { return mode_; }
  void setMode(RelaNameMode mode) { mode_ = std::move(mode); }
  const DeleteBlock& deleteThisMe() const { return deleteThisMe_; }
  void setDeleteThisMe(DeleteBlock block) { deleteThisMe_ = std::move(block); }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // The post-detail request.
  void requestConnection();
  // The comment page pageOne().
  void requestcommitList();

  const RelaNameDetailMode& model() const { return model_; }
  int pageOne() const { return pageOne_; }
  bool isDissPhoto() const { return isDissPhoto_; }
  const std::shared_ptr<ui::TableView>& TableView() const { return TableView_; }

  // The post as its feed row takes it: without the inline praise names and comments, which
  // the page shows in its own rows.
  static RelaNameMode headerPost(const RelaNameDetailMode& post);

  // What the header row asks for.
  void requestPraiseListConnection(const std::string& dynamicId, const std::string& toUserId, long index) override;
  void deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode& post) override;
  void pushAddFirendViewController(const std::string& userId) override;
  void commentListCommentUserTD(const std::string& userId, const std::string& toUserId, const std::string& dynamicId,
                                const std::string& content, const std::string& commitId, const std::string& userName,
                                long index) override;

  // The send button: the checks, then the comment or the reply prepared.
  void btnClickAction(ui::Button& button);
  const std::shared_ptr<ui::View>& commitView() const { return commitView_; }
  const std::shared_ptr<PlaceholderTextView>& commentTF() const { return commentTF_; }

  int numberOfSections(ui::TableView&) override { return 3; }
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  // A comment row: the own comment's deletion, a reply to anybody else's.
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void deleteComment(const std::string& commentId);
  void refresh();
  void postAnswered(RequestGeneration::Ticket ticket, const ApiAnswer<CircleApi::Detail>& answer);
  bool isShown() const { return !model_.id.empty(); }

  RelaNameMode mode_;
  DeleteBlock deleteThisMe_;
  RelaNameDetailMode model_;
  int pageOne_ = kFirstCommentPage;
  bool isDissPhoto_ = false;
  RequestGeneration postRequests_;
  RequestGeneration pageRequests_;
  std::shared_ptr<ui::TableView> TableView_;
  std::shared_ptr<ui::View> commitView_;
  std::shared_ptr<PlaceholderTextView> commentTF_;
  std::shared_ptr<ui::Button> commBtn_;
  // The comment answered ("" for a comment on the post) and its author.
  std::string commentID_;
  std::string TouserID_;
  std::string ToUserNickName_;

  // Sharing the post.
 public:
  // The post with its first thumbnail to the share sheet; the keyboard goes down first.
  void shareAction();
  void shareThisMessage(const RelaNameMode& post) override;
};
