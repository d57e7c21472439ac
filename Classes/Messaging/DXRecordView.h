#pragma once
// The overlay that follows a press on the record button: a picture above a line that says
// how to cancel (slide up while inside, let go while outside).

#include <memory>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class DXRecordView : public ui::View {
 public:
  static std::shared_ptr<DXRecordView> create(ui::Rect frame);
  explicit DXRecordView(ui::Rect frame);

  std::shared_ptr<ui::ImageView> recordAnimationView() const { return recordAnimationView_; }
  std::shared_ptr<ui::Label> textLabel() const { return textLabel_; }
  // Whether a finger holds the record button now.
  bool isRecording() const { return recording_; }

  void recordButtonTouchDown();
  void recordButtonTouchUpInside();
  void recordButtonTouchUpOutside();
  void recordButtonDragInside();
  void recordButtonDragOutside();

 private:
  std::shared_ptr<ui::ImageView> recordAnimationView_;
  std::shared_ptr<ui::Label> textLabel_;
  bool recording_ = false;
};
