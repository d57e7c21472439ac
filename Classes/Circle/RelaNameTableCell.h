#pragma once
// A post of the real-name feed: the author's photo, name with title and second line, the
// top-right marker ("删除" on the doctor's own post, "好友" on a stranger's), the text folded
// above five lines with "查看全文"/"收起", a link card or the picture grid, the action bar,
// and an inline table of the praise names and the latest comments, "查看全部N条评论" under
// it from six comments on. Its class functions give the heights the feed's rows rest on.
// Its controls test the network, send visitors to the log-in, ask for a complete profile,
// hold back repeated praise taps and confirm deletions; the work itself goes to the feed
// through the delegate and the blocks.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleFriends.h"
#include "Circle/FeedActionBar.h"
#include "Circle/RelaNameMode.h"
#include "Circle/relaNameTableCellDelegate.h"
#include "Tool/ImageViewLoader.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
class Timer;
struct Notification;
}  // namespace base
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui
class PhotoContainer;
class PostPictures;

class RelaNameTableCell : public ui::TableViewCell,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::AlertViewDelegate {
 public:
  using ShareBlock = std::function<void(const RelaNameMode& post)>;
  // A doctor's id and "1" for a friend, "0" otherwise.
  using ResumeBlock = std::function<void(long long userid, const std::string& friendFlag)>;
  using TouserBlock = std::function<void(const std::string& userid, const std::string& friendFlag)>;
  using ScanAllBlock = std::function<void(bool isShow)>;
  using LoginBlock = std::function<void()>;
  // Praise taps closer together than this make one praise.
  static constexpr double kPraiseDelay = 0.2;

  // Texts higher than this fold.
  static constexpr double kFoldHeight = 84;
  // A folded text's height: still more than kFoldHeight, so it tests as long.
  static constexpr double kFoldedHeight = 84.00001;
  static constexpr int kManyComments = 6;

  static std::shared_ptr<RelaNameTableCell> create();
  // A row of `table` waiting for reuse, or a new one.
  static std::shared_ptr<RelaNameTableCell> cellWithTableView(ui::TableView& table);
  RelaNameTableCell();
  ~RelaNameTableCell() override;

  const RelaNameMode& model() const { return model_; }
  void setModel(RelaNameMode post) { model_ = std::move(post); }
  void setIs_doctor(std::string value) { is_doctor_ = std::move(value); }
  void setIndexPath(long index) { indexPath_ = index; }
  long indexPath() const { return indexPath_; }
  void setDelegate(std::weak_ptr<relaNameTableCellDelegate> delegate) { delegate_ = std::move(delegate); }
  void setShare(ShareBlock block) { share_ = std::move(block); }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setTouser(TouserBlock block) { touser_ = std::move(block); }
  void setScanAllBlock(ScanAllBlock block) { scanAllBlock_ = std::move(block); }
  void setGologinView(LoginBlock block) { gologinView_ = std::move(block); }

  // The author's photo (tag 20002) or name: the author's card by the friend test.
  void tgrClickAction(ui::Button& button);
  void getFriendList();
  // The top-right marker: delete the own post, or ask the author for friendship.
  void addFriendAction(ui::Button& button);
  // "查看全文" / "收起".
  void ScanAllTextbtnClick();
  // The link card.
  void tapClick();
  // A grid tile, by its tag.
  void imageTapAction(int tileTag);
  // Praise (1001), comment (1002) and share (1003).
  void btnClickAction(ui::Button& button);
  // The own comment `commitId`: its deletion, once confirmed.
  void deletecommitListUserID(const std::string& commitId);

  // Builds the row for `post` in place of what it showed before: `userName` is the author's
  // nickname, `allStr` the name line.
  void setUpCountomCell(const RelaNameMode& post, const std::string& userName, const std::string& allStr,
                        const std::string& userid);
  // On "addFriend": the asked doctor's posts no longer offer the friend request.
  void reloadTableViewController(const base::Notification& notice);

  // The text's height as the row shows it: folded to kFoldedHeight unless unfolded.
  static double getContentTextHeight(const RelaNameMode& post);
  // The inline table's height: each comment row and its 7-point gap, the praise row and its gap.
  static double getCellHeight(const RelaNameMode& post);

  const std::shared_ptr<ui::Label>& contentText() const { return contentText_; }
  const std::shared_ptr<ui::Button>& allTextButton() const { return allTextButton_; }
  const FeedActionBar::Bar& bar() const { return bar_; }
  const std::shared_ptr<ui::Button>& addFriendBtn() const { return addFriendBtn_; }
  const std::shared_ptr<ui::Button>& deletBtn() const { return deletBtn_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& moreComments() const { return moreComments_; }
  const std::shared_ptr<PhotoContainer>& photoC() const { return photoC_; }
  const std::shared_ptr<ui::View>& linkCard() const { return linkCard_; }

  void layoutSubviews() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  // The alert asking a doctor with an incomplete profile to complete it.
  void showProfileAlert(bool praise);
  // Asks to confirm the deletion of the post shown now, or of its comment ModeID_: the answer
  // goes to that post even if the row shows another by then.
  void showMessage(const std::string& message, int tag);
  void wireActions();
  // The top-right marker, set anew at every drawing.
  void drawMarker();
  double buildText(double top);

  RelaNameMode model_;
  std::string is_doctor_;
  long indexPath_ = 0;
  std::shared_ptr<ui::Button> headImage_;
  std::shared_ptr<ui::ImageView> userPhotoView_;
  ImageViewLoader photoLoader_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> jobLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> contentText_;
  std::shared_ptr<ui::Button> allTextButton_;
  std::shared_ptr<ui::Button> addFriendBtn_;
  std::shared_ptr<ui::Button> deletBtn_;
  FeedActionBar::Bar bar_;
  std::shared_ptr<PhotoContainer> photoC_;
  std::shared_ptr<ui::View> linkCard_;
  ImageViewLoader cardLoader_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> moreComments_;
  std::weak_ptr<relaNameTableCellDelegate> delegate_;
  ShareBlock share_;
  ResumeBlock resumeBlock_;
  TouserBlock touser_;
  ScanAllBlock scanAllBlock_;
  LoginBlock gologinView_;
  std::shared_ptr<ui::Button> nameZone_;
  std::shared_ptr<base::Timer> praiseTimer_;
  CircleFriends::Lookup friends_;
  // The own comment whose deletion the standing alert asks about, and the post the alert is of.
  std::string ModeID_;
  RelaNameMode alertPost_;
  std::shared_ptr<PostPictures> pictures_;
};
