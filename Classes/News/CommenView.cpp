/*
 * Builds a bordered comment bar whose text field sits in a rounded, bordered input area.
 */
#include "News/CommenView.h"

#include "Tool/UIColorExtension.h"
#include "ui/TextField.h"

namespace {

// A colour text that cannot be read falls back to gray.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::grayColor()); }

}  // namespace

// The input area joins the bar here, not in the constructor, so bars should be made through this
// function.
std::shared_ptr<CommenView> CommenView::commentView() {
  auto view = std::make_shared<CommenView>();
  view->addSubview(view->inputView_);
  return view;
}

CommenView::CommenView(ui::Rect frame) : ui::View(frame) {
  inputView_ = ui::View::create();
  inputView_->setCornerRadius(3);
  inputView_->setBorderWidth(0.5);
  inputView_->setBorderColor(hex("#333333"));
  tfComment_ = ui::TextField::create();
  inputView_->addSubview(tfComment_);
  setBorderWidth(0.5);
  setBorderColor(hex("#999999"));
}
