#pragma once
// The real-name feed, page 0 of the circle screen. So far what the circle screen sets and
// calls: the doctor whose posts it shows, its delegate and blocks, its modes, its table and
// comment bar, page 1 reloads and refreshes, and the counters the screen hands it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/RelaNameMode.h"
#include "Circle/messageMode.h"
#include "Circle/relaNameViewDelegate.h"
#include "ui/View.h"

namespace ui {
class TableView;
class ViewController;
}  // namespace ui

class RelaNameView : public ui::View {
 public:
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
  // Made after a publish: starts from the server, not from the kept list.
  bool isCashGroup() const { return isCashGroup_; }
  void setIsCashGroup(bool value) { isCashGroup_ = value; }
  bool isSendMessage() const { return isSendMessage_; }
  void setIsSendMessage(bool value) { isSendMessage_ = value; }
  // The refresh comes from a tap on the segment.
  bool isAction() const { return isAction_; }
  void setIsAction(bool value) { isAction_ = value; }
  int pageOne() const { return pageOne_; }
  void setPageOne(int page) { pageOne_ = page; }

  // Loads page pageOne().
  void requestConnection();
  // Refreshes from the top.
  void refshViewInforMation();
  // The counters of the circle screen's last reply.
  void reqNewInforMationViewNewNotification(const messageMode& counters) { notification_ = counters; }
  const std::optional<messageMode>& notification() const { return notification_; }
  // The feed's own counters, with the anonymous feed's newest post id.
  void reqNewInforMationViewInterestingList(const std::string& anonymousNewest) {
    interestingAnonymousNewest_ = anonymousNewest;
  }
  const std::optional<std::string>& interestingAnonymousNewest() const { return interestingAnonymousNewest_; }
  void hiddenFooterTableView();

  // The posts it shows, newest first.
  const std::vector<RelaNameMode>& rows() const { return rows_; }
  // A post deleted in its page leaves the feed.
  void deleteUserInforDynamicID(const std::string& dynamicId, const RelaNameMode& post);

  const std::shared_ptr<ui::TableView>& YTableView() const { return YTableView_; }
  const std::shared_ptr<ui::View>& commitView() const { return commitView_; }

 private:
  void build();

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
  int pageOne_ = 1;
  std::optional<messageMode> notification_;
  std::vector<RelaNameMode> rows_;
  std::optional<std::string> interestingAnonymousNewest_;
  std::shared_ptr<ui::TableView> YTableView_;
  std::shared_ptr<ui::View> commitView_;
};
