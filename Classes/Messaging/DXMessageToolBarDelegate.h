#pragma once
// Hears the chat's input bar: every change of its height, the texts to send, the start of
// editing and the press-to-talk gestures. All but the height are optional.

#include <string>

namespace ui {
class View;
}

class PlaceholderTextView;

class DXMessageToolBarDelegate {
 public:
  virtual ~DXMessageToolBarDelegate() = default;

  virtual void didChangeFrameToHeight(double toHeight) = 0;
  virtual void didStyleChangeToRecord(bool /*changedToRecord*/) {}
  virtual void inputTextViewWillBeginEditing(PlaceholderTextView&) {}
  virtual void inputTextViewDidBeginEditing(PlaceholderTextView&) {}
  // The return key or the emoticon panel's send key: the field's whole text. The field
  // empties unless the text was not taken (false): then it stays for the writer.
  virtual bool didSendText(const std::string& /*text*/) { return true; }
  virtual void didSendFace(const std::string& /*face*/) {}
  // The record overlay goes with each: the delegate shows it when recording starts.
  virtual void didStartRecordingVoiceAction(ui::View& /*recordView*/) {}
  virtual void didCancelRecordingVoiceAction(ui::View& /*recordView*/) {}
  virtual void didFinishRecoingVoiceAction(ui::View& /*recordView*/) {}
  virtual void didDragOutsideAction(ui::View& /*recordView*/) {}
  virtual void didDragInsideAction(ui::View& /*recordView*/) {}
};
