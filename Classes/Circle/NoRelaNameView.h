#pragma once
// The anonymous feed, page 1 of the circle screen. So far what the circle screen sets and
// calls: the doctor whose posts it shows, its delegate and block, its modes, its table, page 1
// reloads and refreshes, and the counters the screen hands it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Circle/NOrelaNameViewDelegate.h"
#include "Circle/RelaNameMode.h"
#include "Circle/messageMode.h"
#include "ui/View.h"

namespace ui {
class TableView;
class ViewController;
}  // namespace ui

class NoRelaNameView : public ui::View {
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
  void refshViewInforMationFalse();
  // The counters of the circle screen's last reply.
  void reqNewInforMationViewNewNotification(const messageMode& counters) { notification_ = counters; }
  const std::optional<messageMode>& notification() const { return notification_; }

  // The posts it shows, newest first.
  const std::vector<RelaNameMode>& rows() const { return rows_; }
  // A post deleted in its page leaves the feed.
  void deleteThisMessageViewControllerRelaNameMode(const RelaNameMode& post);

  const std::shared_ptr<ui::TableView>& tableViewFalseRelaName() const { return tableViewFalseRelaName_; }

 private:
  void build();

  std::string pid_;
  std::weak_ptr<NOrelaNameViewDelegate> delegate_;
  std::weak_ptr<ui::ViewController> vc_;
  FirstIdBlock NiChangeFirst_;
  bool isFalseNameSelf_ = false;
  bool isFalseSelfOne_ = false;
  bool isCashGroup_ = false;
  bool isSendMessage_ = false;
  bool isAction_ = false;
  int pageOne_ = 1;
  std::optional<messageMode> notification_;
  std::vector<RelaNameMode> rows_;
  std::shared_ptr<ui::TableView> tableViewFalseRelaName_;
};
