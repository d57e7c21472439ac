#pragma once
// The input bar's own more panel, for a screen that sets none: fixed picture buttons for
// the album, a place, the camera and a video in one row and, in panel type 0, an audio
// call below them; each tells the delegate.

#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
}

class DXChatBarMoreViewDelegate;

class DXChatBarMoreView : public ui::View {
 public:
  static constexpr double kButtonSide = 60;

  static std::shared_ptr<DXChatBarMoreView> create(ui::Rect frame, int type);
  explicit DXChatBarMoreView(ui::Rect frame);

  void setDelegate(std::weak_ptr<DXChatBarMoreViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ui::Button> photoButton() const { return photoButton_; }
  std::shared_ptr<ui::Button> takePicButton() const { return takePicButton_; }
  std::shared_ptr<ui::Button> locationButton() const { return locationButton_; }
  std::shared_ptr<ui::Button> videoButton() const { return videoButton_; }
  std::shared_ptr<ui::Button> audioCallButton() const { return audioCallButton_; }

  void photoAction();
  void locationAction();
  void takePicAction();
  void takeVideoAction();
  void takeAudioCallAction();

 private:
  void setupSubviewsForType(int type);

  std::weak_ptr<DXChatBarMoreViewDelegate> delegate_;
  std::shared_ptr<ui::Button> photoButton_;
  std::shared_ptr<ui::Button> takePicButton_;
  std::shared_ptr<ui::Button> locationButton_;
  std::shared_ptr<ui::Button> videoButton_;
  std::shared_ptr<ui::Button> audioCallButton_;
};
