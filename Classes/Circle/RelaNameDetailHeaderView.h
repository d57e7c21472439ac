#pragma once
// The head of a real-name post's page, above its praise names and comments: the author's
// photo and name with the job, the department and time line, the button at the top right
// ("     删除" on the doctor's own post when the page may delete it, "     好友" on the post
// of a doctor not yet asked), the text (folded to 84 points with "查看全文", or whole with
// "收起", by the expand state every post page shares), the link card or else the picture
// grid, and the praise, comment and share bar. The page sets the targets of its controls.
// Hidden until the post has come (no nickname yet). A page keeps its head across reloads:
// the head shows the post anew in the views it has, so pictures already there stay.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Circle/FeedActionBar.h"
#include "Circle/RelaNameDetailMode.h"
#include "Tool/ImageViewLoader.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class PhotoContainer;

class RelaNameDetailHeaderView : public ui::View {
 public:
  // A text taller than this folds; folded it keeps a hair more, so that it still tests long.
  static constexpr double kFoldHeight = 84;
  static constexpr double kFoldedHeight = 84.00001;
  static constexpr int kControlTag = 100001;

  // The header of `post`; `offersDeletion` says whether the page can hand a deleted post
  // back to its feed, without which the own post offers no deletion.
  static std::shared_ptr<RelaNameDetailHeaderView> create(const RelaNameDetailMode& post, bool offersDeletion);
  // The head that shows `post`: `kept` (the head shown before) with what changed set anew,
  // when it has the parts the post needs (a fold switch for a long text, the same link
  // card, a picture grid); otherwise, or without one, a new head.
  static std::shared_ptr<RelaNameDetailHeaderView> showing(const std::shared_ptr<RelaNameDetailHeaderView>& kept,
                                                           const RelaNameDetailMode& post, bool offersDeletion);
  explicit RelaNameDetailHeaderView(ui::Rect frame);

  // The height the table gives the header: the text (folded unless the shared state shows
  // texts whole), its switch, the link card or the pictures and the fixed parts. It records
  // in the shared state whether the next tap on the switch expands.
  static double heightFor(const RelaNameDetailMode& post);
  // The text's height, measured within W − 20.
  static double textHeight(const std::string& content);
  // The room the picture grid takes for `thumbnails` small pictures.
  static double pictureBlockHeight(std::size_t thumbnails);

  // Shows the post's praise, its icon and count, where the head stands: a praise changes
  // nothing else of it.
  void showPraise(const RelaNameDetailMode& post);

  const std::shared_ptr<ui::ImageView>& headerImage() const { return headerImage_; }
  const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
  const std::shared_ptr<ui::Button>& nameButton() const { return nameButton_; }
  const std::shared_ptr<ui::Label>& jobLabel() const { return jobLabel_; }
  const std::shared_ptr<ui::Label>& contentText() const { return contentText_; }
  // Made only for a long text.
  const std::shared_ptr<ui::Button>& allTextButton() const { return allTextButton_; }
  const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
  const FeedActionBar::Bar& bar() const { return bar_; }
  // Made only for a post that shares a page, and the grid only for pictures without one.
  const std::shared_ptr<ui::View>& linkCard() const { return linkCard_; }
  const std::shared_ptr<PhotoContainer>& photoC() const { return photoC_; }

 private:
  // Makes the views `post` needs, then shows it in them.
  void build(const RelaNameDetailMode& post, bool offersDeletion);
  void buildAuthor();
  void buildDeleteButton();
  // Whether the views made for another post show `post` as a new head would.
  bool fits(const RelaNameDetailMode& post);
  void show(const RelaNameDetailMode& post, bool offersDeletion);
  void showAuthor(const RelaNameDetailMode& post);
  void showDeleteButton(const RelaNameDetailMode& post, bool offersDeletion);
  // The post's text as measured for the head, measured again only when the text changed.
  ui::Size measuredText(const std::string& content);

  std::shared_ptr<ui::ImageView> headerImage_;
  ImageViewLoader photoLoader_;
  std::shared_ptr<ui::Button> photoButton_;
  std::shared_ptr<ui::Button> nameButton_;
  std::shared_ptr<ui::Label> nameLine_;
  std::shared_ptr<ui::Label> jobLabel_;
  std::optional<std::string> measuredContent_;
  ui::Size measured_;
  std::shared_ptr<ui::Label> contentText_;
  std::shared_ptr<ui::Button> allTextButton_;
  std::shared_ptr<ui::Button> deleteButton_;
  FeedActionBar::Bar bar_;
  std::shared_ptr<ui::View> linkCard_;
  // What the card shows: its picture's address and its title.
  std::string cardImage_;
  std::string cardTitle_;
  ImageViewLoader cardLoader_;
  std::shared_ptr<PhotoContainer> photoC_;
};
