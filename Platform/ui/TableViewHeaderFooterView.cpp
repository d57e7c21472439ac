/*
 * Shows a section header or footer as a content view filling the bounds, with a label made on
 * first request. attach puts the content view in at the first textLabel call or layout that finds
 * it missing, and does nothing once it is there.
 */
#include "ui/TableViewHeaderFooterView.h"

#include "ui/Label.h"

namespace ui {

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create(std::string reuseIdentifier) {
  return std::make_shared<TableViewHeaderFooterView>(std::move(reuseIdentifier));
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : View({0, 0, 320, 22}),
      reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(View::create({0, 0, 320, 22})) {}

void TableViewHeaderFooterView::attach() {
  // Views made inside a constructor cannot take subviews yet; layout attaches them then.
  if (!weak_from_this().expired() && contentView_->superview().get() != this) insertSubview(contentView_, 0);
}

std::shared_ptr<Label> TableViewHeaderFooterView::textLabel() {
  if (!textLabel_) {
    textLabel_ = Label::create();
    textLabel_->setFont(Font::systemFont(14));
    textLabel_->setTextColor(Color::rgb255(109, 109, 114));
    contentView_->addSubview(textLabel_);
    attach();
    setNeedsLayout();
  }
  return textLabel_;
}

void TableViewHeaderFooterView::layoutSubviews() {
  attach();
  contentView_->setFrame(bounds());
  // Leaves 15 points on each side: a width of 320 gives a 290 wide label, and a width of 20 gives
  // 0, not -10.
  if (textLabel_) textLabel_->setFrame({15, 0, std::max(0.0, bounds().width() - 30), bounds().height()});
}

}  // namespace ui
