/*
 * Lays out a row with a square picture, the text beside it and a thin line along the bottom, and
 * passes a long press on to a delegate. The recogniser is attached in a second step, because its
 * target is the shared object, which does not exist yet while the constructor runs. The delegate
 * is held weakly, and a press is dropped when it is gone or no index path is set.
 */
#include "Tool/BaseTableViewCell.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"

namespace {
constexpr double kLineHeight = 1;
}  // namespace

std::shared_ptr<BaseTableViewCell> BaseTableViewCell::create(Style style, std::string reuseIdentifier) {
  auto cell = std::make_shared<BaseTableViewCell>(style, std::move(reuseIdentifier));
  cell->attachLongPress();
  return cell;
}

BaseTableViewCell::BaseTableViewCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  bottomLineView_ = ui::View::create();
  bottomLineView_->setBackgroundColor(ui::Color::rgb255(207, 210, 213, 0.7));
  contentView()->addSubview(bottomLineView_);
  textLabel()->setBackgroundColor(ui::Color::clearColor());
}

void BaseTableViewCell::attachLongPress() {
  // A second call adds no second recogniser, which would report the same press twice.
  if (longPress_) return;
  longPress_ = ui::LongPressGestureRecognizer::create();
  longPress_->addTarget(selfAs<BaseTableViewCell>(), &BaseTableViewCell::headerLongPress);
  addGestureRecognizer(longPress_);
}

void BaseTableViewCell::layoutSubviews() {
  // Runs first, because the label keeps the height, width and y it has afterwards; only its x is
  // replaced, by 10 + 34 + 10 = 54.
  ui::TableViewCell::layoutSubviews();
  auto picture = imageView();
  picture->setFrame({kImageLeft, kImageTop, kImageSide, kImageSide});
  auto label = textLabel();
  ui::Rect frame = label->frame();
  frame.origin.x = picture->frame().maxX() + kTextGap;
  label->setFrame(frame);
  const ui::Rect content = contentView()->bounds();
  bottomLineView_->setFrame({0, content.height() - kLineHeight, content.width(), kLineHeight});
}

void BaseTableViewCell::headerLongPress(ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
  auto listener = delegate_.lock();
  if (listener && indexPath_) listener->cellImageViewLongPressAtIndexPath(*indexPath_);
}
