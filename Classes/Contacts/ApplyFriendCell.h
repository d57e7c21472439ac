/*
 * Declares the row and the delegate interface through which it reports. The cell decides nothing
 * itself: its owner fills the labels and picture through the accessors, and sets the delegate and
 * index path that a tap sends back.
 */
#pragma once
// A row of the new-friends list: the applicant's picture, name and title, department and
// hospital, and the "接受" button, which tells the delegate the row's index path.

#include <memory>

#include "Tool/ImageViewLoader.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

// Both callbacks have empty bodies, so a delegate overrides only the ones it needs.
class ApplyFriendCellDelegate {
 public:
  virtual ~ApplyFriendCellDelegate() = default;
  virtual void applyCellAddFriendAtIndexPath(const ui::IndexPath& /*path*/) {}
  virtual void applyCellRefuseFriendAtIndexPath(const ui::IndexPath& /*path*/) {}
};

class ApplyFriendCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ApplyFriendCell";
  static constexpr const char* kPlaceholder = "doctor_defaultImage";

  static std::shared_ptr<ApplyFriendCell> create();
  // Public because make_shared calls it; create() is the way to get a row whose button responds.
  ApplyFriendCell();

  // Held weakly, so a row does not keep its delegate alive.
  void setDelegate(std::weak_ptr<ApplyFriendCellDelegate> delegate) { delegate_ = std::move(delegate); }
  // Has to be set again whenever the cell is reused or its row moves, or a tap reports the wrong
  // applicant.
  void setIndexPath(ui::IndexPath path) { indexPath_ = path; }

  std::shared_ptr<ui::ImageView> headerImageView() const { return headerImageView_; }
  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_; }
  std::shared_ptr<ui::Button> addButton() const { return addButton_; }
  // The loader belongs to this cell and is returned by reference, so it must not be used after the
  // cell is gone.
  ImageViewLoader& loader() { return loader_; }

  void addFriend();
  void refuseFriend();
  void layoutSubviews() override;

 private:
  std::weak_ptr<ApplyFriendCellDelegate> delegate_;
  ui::IndexPath indexPath_{};
  std::shared_ptr<ui::ImageView> headerImageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::Button> addButton_;
  std::shared_ptr<ui::View> bottomLineView_;
  ImageViewLoader loader_;
};
