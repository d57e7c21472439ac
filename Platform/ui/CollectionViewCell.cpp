/*
 * Keeps a cell's view stack in order: background at the back, selected background above it,
 * content view in front. Setters and state changes store what is wanted, and attach() makes the
 * subviews match it. Layout runs attach() first and then sizes every layer to the cell's bounds.
 */
#include "ui/CollectionViewCell.h"

#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<CollectionViewCell> CollectionViewCell::create(Rect frame) {
  return std::make_shared<CollectionViewCell>(frame);
}

CollectionViewCell::CollectionViewCell(Rect frame)
    : CollectionReusableView(frame), contentView_(View::create({0, 0, frame.width(), frame.height()})) {}

// Safe to repeat: each view is inserted only when its superview is not already this cell. The
// selected background is a subview only while the cell is selected or highlighted; it takes index
// 1 above a background, or 0 without one.
void CollectionViewCell::attach() {
  // Views made inside a constructor cannot take subviews yet; layout attaches them then.
  if (weak_from_this().expired()) return;
  if (backgroundView_ && backgroundView_->superview().get() != this) insertSubview(backgroundView_, 0);
  bool showSelected = selectedBackgroundView_ && (selected_ || highlighted_);
  if (showSelected && selectedBackgroundView_->superview().get() != this)
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  if (selectedBackgroundView_ && !showSelected && selectedBackgroundView_->superview().get() == this)
    selectedBackgroundView_->removeFromSuperview();
  if (contentView_->superview().get() != this) addSubview(contentView_);
  bringSubviewToFront(contentView_);
}

// The old view leaves at once; the new one joins at the next attach(). Null just removes the
// background.
void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  attach();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  attach();
}

void CollectionViewCell::layoutSubviews() {
  attach();
  contentView_->setFrame(bounds());
  if (backgroundView_) backgroundView_->setFrame(bounds());
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

void CollectionViewCell::inspect(InspectorLine& line) const {
  if (selected_) line.state("selected");
}

}  // namespace ui
