#pragma once
// The real-name feed, page 0 of the circle screen: the public list of real-name posts
// (`type` 1) or, in one-doctor mode, one doctor's posts. It builds itself when first shown,
// starts from the kept copy of its last list reply ("course.plist") and asks the server for
// page 1, pages on by pull-up and refreshes by pull-down, one request at a time (a page-1
// request replaces a pending one). Above the list stands the unread-notices banner; section
// 0 is the doctor-of-interest row, then one section per post. The rows hand it their
// actions: it praises, writes comments and replies in its comment bar (CircleCommentBar),
// deletes own comments and posts, and opens name cards, the friend request, linked pages and
// the post's page. A late answer finds its post by id and is dropped when the post has gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleCommentBar.h"
#include "Circle/CircleFeedBanner.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/RelaNameMode.h"
#include "Circle/messageMode.h"
#include "Circle/relaNameTableCellDelegate.h"
#include "Circle/relaNameViewDelegate.h"
#include "Circle/userInfoMode.h"
#include "Tool/ListPaging.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base
namespace ui {
class Button;
class TableView;
class ViewController;
}  // namespace ui
class PlaceholderTextView;

class RelaNameView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public CircleCommentBarDelegate,
                     public relaNameTableCellDelegate {
 public:
  // How long after the tap on "评论" a comment goes.
  static constexpr double kSendDelay = 0.2;
  // The newest post id it shows and the profile flag of its own counters.
  using FirstIdBlock = std::function<void(const std::string& firstId, const std::string& isDoctor)>;

  static std::shared_ptr<RelaNameView> create(ui::Rect frame);
  explicit RelaNameView(ui::Rect frame);

  const std::string& pid() const { return pid_; }
  void setPid(std::string pid) { pid_ = std::move(pid); }
  void setDelegate(std::weak_ptr<relaNameViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<relaNameViewDelegate> delegate() const { return delegate_.lock(); }
  void setVc(std::weak_ptr<ui::ViewController> vc) { vc_ = std::move(vc); }
  void setFirstID(FirstIdBlock block) { FirstID_ = std::move(block); }
  void setLoading(std::function<void()> block) { loading_ = std::move(block); }
  bool hasLoading() const { return static_cast<bool>(loading_); }

  bool isSelf() const { return isSelf_; }
  void setIsSelf(bool value) { isSelf_ = value; }
  bool isSelfOne() const { return isSelfOne_; }
  void setIsSelfOne(bool value) { isSelfOne_ = value; }
  // Made after a publish: shows nothing kept at its first cache read.
  bool isCashGroup() const { return isCashGroup_; }
  void setIsCashGroup(bool value) { isCashGroup_ = value; }
  // Made after a publish: its first load asks the server for page 1.
  bool isSendMessage() const { return isSendMessage_; }
  void setIsSendMessage(bool value) { isSendMessage_ = value; }
  // The refresh comes from a tap on the segment: requests show the window's progress overlay.
  bool isAction() const { return isAction_; }
  void setIsAction(bool value) { isAction_ = value; }
  // The page the next list request asks for; setPageOne(1) starts the list again.
  int pageOne() const { return paging_.nextPage(); }
  void setPageOne(int page) { paging_.resumeAfter(page - 1); }

  // The list request of page pageOne().
  void requestConnection();
  // The own-posts request of the doctor pid() for page pageOne().
  void requestMySelfViewConnection();
  // Shows the kept list reply, then asks for page 1 when the network is there.
  void readResoure();
  // The pull-down refresh, unless a list request is pending.
  void refshViewInforMation();
  // The circle screen's counters: the banner shows the unread real-name notices.
  void reqNewInforMationViewNewNotification(const messageMode& counters);
  const std::optional<messageMode>& notification() const { return notification_; }
  // The doctor-of-interest request, with the anonymous feed's newest post id.
  void reqNewInforMationViewInterestingList(const std::string& anonymousNewest);
  // The anonymous id of the last doctor-of-interest request.
  const std::optional<std::string>& interestingAnonymousNewest() const { return interestingAnonymousNewest_; }
  // The banner's tap: the real-name notices.
  void moreNottificationAction();
  void hiddenFooterTableView();
  // False (after the no-network alert) when the network is not there.
  bool isConnectionAvailable();

  // The posts it shows, in the server's order.
  const std::vector<RelaNameMode>& rows() const { return dataArray_; }
  // A post deleted in its page or from its row leaves the feed once the server deleted it;
  // a refusal says "删除失败".
  void deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode& post) override;

  // What the rows ask for.
  void requestPraiseListConnection(const std::string& dynamicId, const std::string& toUserId, long index) override;
  void commentListCommentUserTD(const std::string& userId, const std::string& toUserId, const std::string& dynamicId,
                                const std::string& content, const std::string& commitId, const std::string& userName,
                                long index) override;
  void deleUserCommitID(const std::string& commitId, const std::string& dynamicId, long index) override;
  void pushAddFirendViewController(const std::string& userId) override;
  void pushMySelfInfoMation() override;
  void shareThisMessage(const RelaNameMode& post) override;

  // The comment bar.
  void showApperKeyBord();
  void addKeyboardTexifiledAndSendBtn();
  void keyboardShow(const base::Notification& notice);
  void keyboardHide(const base::Notification& notice);
  void sendbtnClickAction(ui::Button& button);
  // Sends the comment as it stood at the tap on "评论", to `nikeName` when it answers one.
  void relaNameListtodoSomething(const CircleApi::Comment& comment, const std::string& nikeName);
  void textViewDidChange(ui::TextView& textView) override;
  void commentBarSend(ui::Button& send) override { sendbtnClickAction(send); }

  bool isRefshing() const { return isRefshing_; }
  const std::string& oldID() const { return oldID_; }
  const std::string& relaOldID() const { return relaOldID_; }
  const std::string& is_doctor() const { return is_doctor_; }
  bool isNUll() const { return isNUll_; }
  const userInfoMode& usermode() const { return usermode_; }

  const std::shared_ptr<ui::TableView>& YTableView() const { return YTableView_; }
  // The comment bar's view and input, once the bar has been shown.
  std::shared_ptr<ui::View> commitView() const { return bar_ ? bar_->view() : nullptr; }
  std::shared_ptr<PlaceholderTextView> commitTf() const { return bar_ ? bar_->input() : nullptr; }
  const CircleFeed::Banner& banner() const { return banner_; }

  // The height of a post's row.
  static double rowHeight(const RelaNameMode& post);
  // Turns the doctor's praise of `post` over: by `is_praise`, the own record taken out of
  // the praise names or put first.
  static void togglePraise(RelaNameMode& post);

  void didMoveToWindow() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

 private:
  void build();
  void firstLoad();
  void refresh();
  void pullDown();
  void pullUp();
  void showOverlay();
  void hideOverlay(bool action);
  // The end of every request: flag cleared, header and footer stopped.
  void endRequest();
  void listAnswered(const ListPaging::Request& request, bool action, const ApiAnswer<CircleApi::FeedPage>& answer);
  void ownAnswered(const ListPaging::Request& request, const ApiAnswer<CircleApi::FeedPage>& answer);
  void showPosts(bool hasPosts);
  void copyCounts(const messageMode& message);
  std::shared_ptr<ui::TableViewCell> interestedRow(ui::TableView& table);
  std::shared_ptr<ui::TableViewCell> postRow(ui::TableView& table, const RelaNameMode& post, long index);
  // Takes a page's posts in (page 1 replaces them); how many the page brought.
  std::size_t takePosts(const std::vector<RelaNameMode>& posts, bool firstPage);
  // The post of `id` in the list now, to change (its row is measured again), or nothing when
  // it has gone.
  RelaNameMode* postWithId(const std::string& id);
  void sendComment(const CircleApi::Comment& comment, const std::string& nikeName);
  void commentAnswered(const CircleApi::Comment& comment, const std::string& nikeName,
                       const ApiAnswer<std::string>& answer);
  // The bar once the service holds what it sent: empty, at its first frame.
  void emptyBar();
  void presentLogin();
  void pushOnVc(const std::shared_ptr<ui::ViewController>& screen);
  void openCard(const std::string& userid, const std::string& friendFlag);
  std::string pid_;
  std::weak_ptr<relaNameViewDelegate> delegate_;
  std::weak_ptr<ui::ViewController> vc_;
  FirstIdBlock FirstID_;
  std::function<void()> loading_;
  bool isSelf_ = false;
  bool isSelfOne_ = false;
  bool isCashGroup_ = false;
  bool isSendMessage_ = false;
  bool isAction_ = false;
  bool isRefshing_ = false;
  bool isRefshControl_ = false;
  bool built_ = false;
  std::string oldID_;
  std::string relaOldID_;
  std::string is_doctor_;
  std::string sunread_;
  std::string snew_;
  std::string nunread_;
  std::string nnew_;
  userInfoMode usermode_;
  // No doctor of interest until one with a `userid` has arrived.
  bool isNUll_ = true;
  std::optional<messageMode> notification_;
  std::optional<std::string> interestingAnonymousNewest_;
  RequestGeneration interestRequests_;
  std::vector<RelaNameMode> dataArray_;
  // The height of each post's row by id, measured once and again only when the post changes.
  std::unordered_map<std::string, double> heights_;
  ListPaging paging_;
  CircleFeed::LoadingOverlay overlay_;
  std::shared_ptr<ui::View> placeholder_;
  CircleFeed::Banner banner_;
  std::shared_ptr<ui::TableView> YTableView_;
  std::shared_ptr<CircleCommentBar> bar_;
  bool keyboardObserved_ = false;
  // The target of the comment being written, as its last start gave it.
  std::string userID_;
  std::string toUserID_;
  std::string dynamicid_;
  std::string commitID_;
  std::string nikeName_;
  std::shared_ptr<base::Timer> sendTimer_;
};
