#pragma once
// A post of the anonymous feed: the text in a fixed box, the picture grid under it and the
// action bar below both; no author.

#include <memory>
#include <string>
#include <vector>

#include "Circle/FeedActionBar.h"
#include "Circle/RelaNameMode.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}
class PhotoContainer;

class FalseRelaNameTableViewCell : public ui::TableViewCell {
 public:
  // The text's box ends here; the grid starts here.
  static constexpr double kTextBottom = 146;
  // The row without pictures.
  static constexpr double kPlainHeight = 183;

  static std::shared_ptr<FalseRelaNameTableViewCell> create();
  FalseRelaNameTableViewCell();

  void setMode(RelaNameMode post) { mode_ = std::move(post); }
  const RelaNameMode& mode() const { return mode_; }
  void setIs_doctor(std::string value) { is_doctor_ = std::move(value); }
  void setIndexPath(long index) { indexPath_ = index; }

  // Builds the row: the thumbnails, the text and whether the doctor praised the post.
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
};
