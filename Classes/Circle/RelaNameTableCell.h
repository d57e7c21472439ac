#pragma once
// A post of the real-name feed: the author's photo, name with title and second line, the
// top-right marker ("删除" on the doctor's own post, "好友" on a stranger's), the text folded
// above five lines with "查看全文"/"收起", a link card or the picture grid, the action bar,
// and an inline table of the praise names and the latest comments, "查看全部N条评论" under
// it from six comments on. Its class functions give the heights the feed's rows rest on.

#include <memory>
#include <string>

#include "Circle/FeedActionBar.h"
#include "Circle/RelaNameMode.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui
class PhotoContainer;

class RelaNameTableCell : public ui::TableViewCell, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // Texts higher than this fold.
  static constexpr double kFoldHeight = 84;
  // A folded text's height: still more than kFoldHeight, so it tests as long.
  static constexpr double kFoldedHeight = 84.00001;
  static constexpr int kManyComments = 6;

  static std::shared_ptr<RelaNameTableCell> create();
  RelaNameTableCell();
  ~RelaNameTableCell() override;

  const RelaNameMode& model() const { return model_; }
  void setModel(RelaNameMode post) { model_ = std::move(post); }
  void setIs_doctor(std::string value) { is_doctor_ = std::move(value); }
  void setIndexPath(long index) { indexPath_ = index; }

  // Builds the row for `post`: `userName` is the author's nickname, `allStr` the name line.
  void setUpCountomCell(const RelaNameMode& post, const std::string& userName, const std::string& allStr,
                        const std::string& userid);
  // On "addFriend": the asked doctor's posts no longer offer the friend request.
  void reloadTableViewController(const base::Notification& notice);

  // The text's height as the row shows it: folded to kFoldedHeight unless unfolded.
  static double getContentTextHeight(const RelaNameMode& post);
  // The inline table's height: each comment row and its 7-point gap, the praise row and its gap.
  static double getCellHeight(const RelaNameMode& post);
  // The pictures the grid shows (at most nine) and the room they take under the text.
  static int pictureCount(const RelaNameMode& post);
  static double pictureRoom(int count);
  // What the link card or the pictures add to the row.
  static double mediaHeight(const RelaNameMode& post);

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

 private:
  // The top-right marker, set anew at every drawing.
  void drawMarker();
  double buildText(double top);
  std::shared_ptr<ui::View> buildLinkCard(double y);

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
};
