#pragma once
// Hears the input bar's default more panel: each of its buttons, with the panel.

class DXChatBarMoreView;

class DXChatBarMoreViewDelegate {
 public:
  virtual ~DXChatBarMoreViewDelegate() = default;
  virtual void moreViewTakePicAction(DXChatBarMoreView& moreView) = 0;
  virtual void moreViewPhotoAction(DXChatBarMoreView& moreView) = 0;
  virtual void moreViewLocationAction(DXChatBarMoreView& moreView) = 0;
  virtual void moreViewVideoAction(DXChatBarMoreView& moreView) = 0;
  virtual void moreViewAudioCallAction(DXChatBarMoreView& moreView) = 0;
};
