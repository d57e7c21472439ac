#pragma once
// The doctors' circle, "医圈": the real-name feed and the anonymous feed side by side in a
// pager, switched by the segment box "实名动态" / "匿名八卦" with each feed's unread badge and
// new-post dot, and the publish button whose panel opens the composer of either feed (a
// real-name post asks for a complete profile first). Opened in three modes: the circle; one
// doctor's real-name posts ("我的实名动态" or "…的实名动态"); the doctor's anonymous posts
// ("我的匿名动态" or "…的匿名动态"), the last two on their one page without the publish
// button. It opens what its feeds ask for (post pages, notices, the friend request, the
// profile editor, the share sheet) and rebuilds or reloads them when the circle's flags say a
// post went out, a comment was deleted or the profile was edited.

#include <memory>
#include <string>

#include "Circle/NOrelaNameViewDelegate.h"
#include "Circle/messageMode.h"
#include "Circle/relaNameViewDelegate.h"
#include "Circle/userInfoMode.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/RequestGeneration.h"
#include "ui/AlertViewDelegate.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class View;
}  // namespace ui
class BadgeValueButton;
class NoRelaNameView;
class RelaNameView;

class DoctorGroupViewController : public BasicViewController,
                                  public ui::ScrollViewDelegate,
                                  public relaNameViewDelegate,
                                  public NOrelaNameViewDelegate,
                                  public ui::AlertViewDelegate {
 public:
  // The feeds' tables leave this much of the screen's height.
  static constexpr double kTableInset = 45;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr int kManyUnread = 100;

  // The circle.
  DoctorGroupViewController() = default;
  // One doctor's posts: `pid` and the name its title shows; the opener sets the mode.
  DoctorGroupViewController(std::string pid, std::string nickname);
  ~DoctorGroupViewController() override;

  const std::string& pid() const { return pid_; }
  const std::string& nickName() const { return nickName_; }
  bool isSelf() const { return isSelf_; }
  void setIsSelf(bool value) { isSelf_ = value; }
  bool isSelfOne() const { return isSelfOne_; }
  void setIsSelfOne(bool value) { isSelfOne_ = value; }
  bool isFalseNameSelf() const { return isFalseNameSelf_; }
  void setIsFalseNameSelf(bool value) { isFalseNameSelf_ = value; }
  bool isFalseSelfOne() const { return isFalseSelfOne_; }
  void setIsFalseSelfOne(bool value) { isFalseSelfOne_ = value; }

  // The feeds standing now (a publish replaces one).
  const std::shared_ptr<RelaNameView>& familyDoctorOrderView() const { return familyDoctorOrderView_; }
  const std::shared_ptr<NoRelaNameView>& NOfamilyDoctorOrderView() const { return NOfamilyDoctorOrderView_; }
  // The counters of the last reply, and the doctor it suggested.
  const messageMode& model() const { return model_; }
  const userInfoMode& userMode() const { return userMode_; }
  // The newest post ids the feeds reported.
  const std::string& oldId() const { return oldId_; }
  const std::string& nOld() const { return nOld_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  // The publish button of the navigation bar (on touch down).
  void RightDown();
  // The panel's two buttons.
  void buttonClick(ui::Button& button);
  // The segments.
  void segmentClick(ui::Button& button);
  // Closes the publish panel (a tap on the dim layer).
  void closePanel();

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

  void goDeatilViewControllerForRelaNameDetailView(const RelaNameMode& post) override;
  void showAddFriendViewController(const std::string& pid) override;
  void goNottificationCenterViewController(int number) override;
  void pushUserInformationViewController() override;
  void shareTheMessage(const RelaNameMode& post) override;
  void loadingNewInforMation(const std::string& ignored) override;
  void shareMessage(const RelaNameMode& post) override;
  void goDeatilViewControllerForFalseRelaNameDetailView(const RelaNameMode& post) override;

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  bool isCircleMode() const { return !isSelf_ && !isFalseNameSelf_; }
  void observe();
  void buildPager();
  void buildPanel();
  void buildSegments();
  void buildBadges();
  std::shared_ptr<RelaNameView> makeRealNameFeed(bool afterPublish);
  std::shared_ptr<NoRelaNameView> makeAnonymousFeed(bool afterPublish);
  void replaceRealNameFeed();
  void replaceAnonymousFeed();
  void selectSegment(bool realName);
  void scrollsToTop(bool realName);
  void showRealNamePage(bool fromTap);
  void showAnonymousPage(bool fromTap);
  void showPublishedPage();
  void requestUnread();
  void applyUnread(const messageMode& counters, bool hasMessage);
  void showBadge(BadgeValueButton& badge, ui::ImageView& dot, const std::string& count, int type);
  void presentLogin();
  void showProfileAlert();
  void openProfileEditor();
  void share(const RelaNameMode& post);
  // The feeds the screen holds now, its view loaded.
  std::pair<std::shared_ptr<RelaNameView>, std::shared_ptr<NoRelaNameView>> feeds();
  void showNoNetwork();

  std::string pid_;
  std::string nickName_;
  bool isSelf_ = false;
  bool isSelfOne_ = false;
  bool isFalseNameSelf_ = false;
  bool isFalseSelfOne_ = false;

  std::shared_ptr<ui::ScrollView> familyDoctorScrollView_;
  std::shared_ptr<RelaNameView> familyDoctorOrderView_;
  std::shared_ptr<NoRelaNameView> NOfamilyDoctorOrderView_;
  std::shared_ptr<ui::View> backGview_;
  std::shared_ptr<ui::Button> sButton_;
  std::shared_ptr<ui::Button> nButton_;
  std::shared_ptr<ui::View> s_;
  std::shared_ptr<ui::View> n_;
  std::shared_ptr<BadgeValueButton> btns_;
  std::shared_ptr<BadgeValueButton> btnNI_;
  std::shared_ptr<ui::ImageView> imageView3_;
  std::shared_ptr<ui::ImageView> imageView4_;
  std::shared_ptr<ui::Button> rightButton_;
  std::shared_ptr<ui::View> panel_;
  std::shared_ptr<ui::View> dimLayer_;
  std::shared_ptr<ui::ImageView> userIcon_;
  ImageViewLoader userIconLoader_;
  bool isSelect_ = false;
  bool isDissPhoto_ = false;
  std::string oldId_;
  std::string nOld_;
  int countIndex_ = 0;
  messageMode model_;
  userInfoMode userMode_;
  // Counter requests go out on every showing, page change and feed load: the newest wins.
  RequestGeneration unreadRequests_;
};
