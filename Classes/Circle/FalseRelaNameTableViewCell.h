#pragma once
// A post of the anonymous feed: the text in a fixed box, the picture grid under it and the
// action bar below both; no author. Its praise goes out from the row itself (held back while
// taps follow each other); its comment button opens the post's page.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Circle/FeedActionBar.h"
#include "Circle/RelaNameMode.h"
#include "Circle/falseRelaNameDelegate.h"
#include "ui/TableViewCell.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui
class PhotoContainer;
class PostPictures;

class FalseRelaNameTableViewCell : public ui::TableViewCell {
 public:
  // The text's box ends here; the grid starts here.
  static constexpr double kTextBottom = 146;
  // The row without pictures.
  static constexpr double kPlainHeight = 183;
  static constexpr double kPraiseDelay = 0.2;
  // Turns the praise of the post `dynamicId` over in the feed; a second call turns it back.
  using PraiseBlock = std::function<void(const std::string& dynamicId)>;
  // Opens the page of the post at `index`.
  using GoOnBlock = std::function<void(long index)>;

  static std::shared_ptr<FalseRelaNameTableViewCell> create();
  // A row of `table` waiting for reuse, or a new one.
  static std::shared_ptr<FalseRelaNameTableViewCell> cellWithTableView(ui::TableView& table);
  FalseRelaNameTableViewCell();

  void setMode(RelaNameMode post) { mode_ = std::move(post); }
  const RelaNameMode& mode() const { return mode_; }
  void setIs_doctor(std::string value) { is_doctor_ = std::move(value); }
  void setIndexPath(long index) { indexPath_ = index; }
  void setDelegate(std::weak_ptr<falseRelaNameDelegate> delegate) { delegate_ = std::move(delegate); }
  void setPraise(PraiseBlock block) { praise_ = std::move(block); }
  void setGoOn(GoOnBlock block) { GoOn_ = std::move(block); }

  // Praise (1001), comment (1002) and share (1003).
  void btnClickAction(ui::Button& button);
  // Sends the praise of the post `id` by `userid` and turns it over in the feed at once; a
  // praise the server did not take is turned back.
  void requestPraiseListConnection(const std::string& id, const std::string& userid);
  void imageTapAction(int tileTag);

  // Builds the row in place of what it showed before: the thumbnails, the text and whether
  // the doctor praised the post.
  void reloadThePicture(const std::vector<std::string>& minImgs, const std::string& content, int isPraise);
  // The row's height for `post`: by its pictures only.
  static double heightFor(const RelaNameMode& post);

  const std::shared_ptr<ui::Label>& contentText() const { return contentText_; }
  const FeedActionBar::Bar& bar() const { return bar_; }
  const std::shared_ptr<PhotoContainer>& photoC() const { return photoC_; }

 private:
  RelaNameMode mode_;
  std::string is_doctor_;
  long indexPath_ = 0;
  std::shared_ptr<ui::Label> contentText_;
  FeedActionBar::Bar bar_;
  std::shared_ptr<PhotoContainer> photoC_;
  std::weak_ptr<falseRelaNameDelegate> delegate_;
  PraiseBlock praise_;
  GoOnBlock GoOn_;
  std::shared_ptr<base::Timer> praiseTimer_;
  std::shared_ptr<PostPictures> pictures_;
};
