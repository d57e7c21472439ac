/*
 * Watches the text view's edits to catch the return key and to switch the bar between two sizes.
 * The frames saved on growing are what shrinking puts back.
 */
#include "Tool/YcKeyBoardView.h"

#include "Tool/YcKeyBoardViewDelegate.h"
#include "ui/TextMeasure.h"
#include "ui/TextView.h"

namespace {
constexpr double kSideInset = 16;
constexpr double kTopInset = 4;
constexpr double kWidthAllowance = 20;
}  // namespace

std::shared_ptr<YcKeyBoardView> YcKeyBoardView::create(ui::Rect frame) {
  auto bar = std::make_shared<YcKeyBoardView>(frame);
  // Done here because a constructor has no shared pointer to its own object yet.
  bar->textView_->setDelegate(bar);
  return bar;
}

YcKeyBoardView::YcKeyBoardView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::rgba(0.95, 0.95, 0.95));
  textView_ = ui::TextView::create(
      {kSideInset, kTopInset, frame.width() - 2 * kSideInset, frame.height() - 2 * kTopInset});
  textView_->setFont(ui::Font::systemFont(14));
  addSubview(textView_);
}

double YcKeyBoardView::textViewWidth() const { return bounds().width() - kWidthAllowance; }

bool YcKeyBoardView::shouldChangeTextInRange(ui::TextView& textView, base::text::Range, const std::string& replacement) {
  // Only a replacement that is exactly one line break counts as the return key; longer text
  // containing breaks goes in.
  if (replacement != "\n") return true;
  if (auto delegate = delegate_.lock()) delegate->keyBoardViewHide(*this, textView);
  return false;
}

void YcKeyBoardView::textViewDidChange(ui::TextView& textView) {
  const double width = ui::TextMeasure::sizeWithFont(textView.text(), textView.font()).width;
  if (width > textViewWidth()) {
    // Saving again while grown would overwrite the original frames with the enlarged ones.
    if (isChange_) return;
    originalKey_ = frame();
    originalText_ = textView.frame();
    isChange_ = true;
    ui::Rect grown = originalKey_;
    grown.origin.y -= originalKey_.height() / 2;
    grown.size.height = originalKey_.height() * 2;
    setFrame(grown);
    ui::Rect text = originalText_;
    // A text view 36 high becomes 36 + 18 + 4 = 58.
    text.size.height += originalText_.height() / 2 + 4;
    textView.setFrame(text);
  } else if (isChange_) {
    isChange_ = false;
    setFrame(originalKey_);
    textView.setFrame(originalText_);
  }
}
