#pragma once
// The anonymous feed, page 1 of the circle screen: the public list of anonymous posts
// (`type` "2") or, in one-doctor mode, the signed-in doctor's own. Like the real-name feed it
// builds itself when first shown, starts from its kept list reply ("courseni.plist"), pages
// by pull-up (naming the first post it lists as `noldid`) and refreshes by pull-down, one
// request at a time. One section per post, each row's height fixed by its pictures.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/CircleApi.h"
#include "Circle/CircleFeedBanner.h"
#include "Circle/CircleFeedParts.h"
#include "Circle/NOrelaNameViewDelegate.h"
#include "Circle/RelaNameMode.h"
#include "Circle/falseRelaNameDelegate.h"
#include "Circle/messageMode.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/View.h"

namespace ui {
class TableView;
class ViewController;
}  // namespace ui

class NoRelaNameView : public ui::View,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public falseRelaNameDelegate {
 public:
  // The newest post id it shows.
  using FirstIdBlock = std::function<void(const std::string& firstId)>;

  static std::shared_ptr<NoRelaNameView> create(ui::Rect frame);
  explicit NoRelaNameView(ui::Rect frame);

  const std::string& pid() const { return pid_; }
  void setPid(std::string pid) { pid_ = std::move(pid); }
  void setDelegate(std::weak_ptr<NOrelaNameViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<NOrelaNameViewDelegate> delegate() const { return delegate_.lock(); }
  void setVc(std::weak_ptr<ui::ViewController> vc) { vc_ = std::move(vc); }
  void setNiChangeFirst(FirstIdBlock block) { NiChangeFirst_ = std::move(block); }

  bool isFalseNameSelf() const { return isFalseNameSelf_; }
  void setIsFalseNameSelf(bool value) { isFalseNameSelf_ = value; }
  bool isFalseSelfOne() const { return isFalseSelfOne_; }
  void setIsFalseSelfOne(bool value) { isFalseSelfOne_ = value; }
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
  // The signed-in doctor's own anonymous posts, page pageOne().
  void requestMyselfViewConnection();
  // Shows the kept list reply, then asks the server when the network is there.
  void readResoure();
  // The pull-down refresh, unless a list request is pending.
  void refshViewInforMationFalse();
  // The circle screen's counters: the banner shows the unread anonymous notices.
  void reqNewInforMationViewNewNotification(const messageMode& counters);
  const std::optional<messageMode>& notification() const { return notification_; }
  // The banner's tap: the anonymous notices.
  void moreNottificationAction();

  // The posts it shows, in the server's order.
  const std::vector<RelaNameMode>& rows() const { return dataArrayList_; }
  // A post deleted in its page leaves the feed once the server deleted it.
  void deleteThisMessageViewControllerRelaNameMode(const RelaNameMode& post);
  // A row's share button.
  void shareaddMessage(const RelaNameMode& post) override;

  bool isSecRefshing() const { return isSecRefshing_; }
  const std::string& oldID() const { return oldID_; }
  const std::string& is_doctor() const { return is_doctor_; }

  const std::shared_ptr<ui::TableView>& tableViewFalseRelaName() const { return tableViewFalseRelaName_; }
  const CircleFeed::Banner& banner() const { return banner_; }

  void didMoveToWindow() override;

  int numberOfSections(ui::TableView&) override { return static_cast<int>(dataArrayList_.size()); }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // Turns the praise of the post `id` over: flag and count.
  void togglePraise(const std::string& id);
  void build();
  void firstLoad();
  void pullDown();
  void pullUp();
  void endRequest();
  void listAnswered(const ListPaging::Request& request, bool action, const ApiAnswer<CircleApi::FeedPage>& answer);
  void ownAnswered(const ListPaging::Request& request, const ApiAnswer<CircleApi::FeedPage>& answer);
  // The end of a reply with posts or none: placeholder, end-of-list message, next page.
  void finishPage(const ListPaging::Request& request, std::size_t kept, std::size_t brought);
  void showPosts(bool hasPosts);
  bool busyWithLaterPage();

  std::string pid_;
  std::weak_ptr<NOrelaNameViewDelegate> delegate_;
  std::weak_ptr<ui::ViewController> vc_;
  FirstIdBlock NiChangeFirst_;
  bool isFalseNameSelf_ = false;
  bool isFalseSelfOne_ = false;
  bool isCashGroup_ = false;
  bool isSendMessage_ = false;
  bool isAction_ = false;
  bool isSecRefshing_ = false;
  bool isRefshControl_ = false;
  bool built_ = false;
  std::string oldID_;
  std::string is_doctor_;
  messageMode counts_;
  std::optional<messageMode> notification_;
  std::vector<RelaNameMode> dataArrayList_;
  ListPaging paging_;
  CircleFeed::LoadingOverlay overlay_;
  std::shared_ptr<ui::View> placeholder_;
  CircleFeed::Banner banner_;
  std::shared_ptr<ui::TableView> tableViewFalseRelaName_;
};
