#pragma once
// A one-line input bar: a text view on a light grey bar. The return key inserts no line
// break but goes to the delegate; while the text is too wide for one line the bar grows
// upwards to twice its height, and it takes its old frame again once the text fits.

#include <memory>

#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace ui {
class TextView;
}

class YcKeyBoardViewDelegate;

class YcKeyBoardView : public ui::View, public ui::TextViewDelegate {
 public:
  static std::shared_ptr<YcKeyBoardView> create(ui::Rect frame);
  explicit YcKeyBoardView(ui::Rect frame);

  std::shared_ptr<ui::TextView> textView() const { return textView_; }
  void setDelegate(std::weak_ptr<YcKeyBoardViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // The widest text that still fits on one line: the bar's width less 20 points.
  double textViewWidth() const;

  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range,
                               const std::string& replacement) override;
  void textViewDidChange(ui::TextView& textView) override;

 private:
  std::shared_ptr<ui::TextView> textView_;
  std::weak_ptr<YcKeyBoardViewDelegate> delegate_;
  // The frames before the bar grew, while it is grown.
  bool isChange_ = false;
  ui::Rect originalKey_;
  ui::Rect originalText_;
};
