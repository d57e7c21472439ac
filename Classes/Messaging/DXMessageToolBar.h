#pragma once
// The chat's input bar: a key row 46 high with a text field that grows with its text (up to
// 200), the emoticon key and the more key; below the row, the keyboard, the emoticon panel
// or the more panel, at most one of them. Its bottom edge stays put: it grows upward, and
// tells its delegate every new height so the screen can make room. Typed text goes out by
// the return key or the emoticon panel's send key. It also carries a press-to-talk mode
// (the record button and its overlay), which no key of this bar switches on.

#include <memory>
#include <string>

#include "Messaging/DXFaceDelegate.h"
#include "base/Value.h"
#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

class DXMessageToolBarDelegate;
class DXRecordView;
class PlaceholderTextView;

class DXMessageToolBar : public ui::View, public ui::TextViewDelegate, public DXFaceDelegate {
 public:
  enum KeyTag { kStyleChangeTag = 0, kFaceTag = 1, kMoreTag = 2 };
  static constexpr double kTextViewMinHeight = 36;
  static constexpr double kTextViewMaxHeight = 200;

  static double defaultHeight() { return 46; }
  static std::shared_ptr<DXMessageToolBar> create(ui::Rect frame);
  explicit DXMessageToolBar(ui::Rect frame);
  ~DXMessageToolBar() override;

  void setFrame(const ui::Rect& frame) override;
  void setDelegate(std::weak_ptr<DXMessageToolBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<DXMessageToolBarDelegate> delegate() const { return delegate_.lock(); }

  // Panels: set the more panel before the bar goes into its screen, or it makes its own.
  std::shared_ptr<ui::View> moreView() const { return moreView_; }
  void setMoreView(std::shared_ptr<ui::View> view);
  std::shared_ptr<ui::View> faceView() const { return faceView_; }
  std::shared_ptr<ui::View> recordView() const { return recordView_; }
  // The panel shown below the key row now, or null (the keyboard or nothing).
  std::shared_ptr<ui::View> activityButtomView() const { return activityButtomView_; }
  bool isShowButtomView() const { return isShowButtomView_; }

  std::shared_ptr<PlaceholderTextView> inputTextView() const { return inputTextView_; }
  std::shared_ptr<ui::View> toolbarView() const { return toolbarView_; }
  std::shared_ptr<ui::Button> moreButton() const { return moreButton_; }
  std::shared_ptr<ui::Button> faceButton() const { return faceButton_; }
  std::shared_ptr<ui::Button> styleChangeButton() const { return styleChangeButton_; }
  std::shared_ptr<ui::Button> recordButton() const { return recordButton_; }
  void setToolbarBackgroundImage(std::shared_ptr<const ui::Image> image);
  void setBackgroundImage(std::shared_ptr<const ui::Image> image);

  double maxTextInputViewHeight() const { return maxTextInputViewHeight_; }
  void setMaxTextInputViewHeight(double height);
  double previousTextViewContentHeight() const { return previousTextViewContentHeight_; }

  // Ends the text field's editing and hides whatever shows below the key row.
  void endEditing(bool force);
  // Drops a recording under way without telling the delegate (a call came in).
  void cancelTouchRecord();
  // A key press as its touch makes it.
  void buttonAction(ui::Button& button);

  // The text field.
  bool textViewShouldBeginEditing(ui::TextView& textView) override;
  void textViewDidBeginEditing(ui::TextView& textView) override;
  void textViewDidEndEditing(ui::TextView& textView) override;
  bool shouldChangeTextInRange(ui::TextView& textView, base::text::Range range, const std::string& text) override;
  void textViewDidChange(ui::TextView& textView) override;
  // The emoticon panel.
  void selectedFacialView(const std::string& face, bool isDelete) override;
  void sendFace() override;

  void layoutSubviews() override;

 protected:
  void didMoveToSuperview() override;

 private:
  void setupConfigure();
  void setupSubviews();
  void keyboardWillChangeFrame(const base::Value& userInfo);
  void willShowKeyboardFromFrame(ui::Rect begin, ui::Rect end);
  void willShowBottomHeight(double height);
  void willShowBottomView(const std::shared_ptr<ui::View>& view);
  void willShowInputTextViewToHeight(double height);
  double getTextViewContentH() const;
  // Sends the field's text to the delegate and empties it.
  void sendText();
  void showTextField();
  void recordButtonTouchDown();
  void recordButtonTouchUpOutside();
  void recordButtonTouchUpInside();
  void recordDragOutside();
  void recordDragInside();
  DXRecordView* overlay() const;

  std::weak_ptr<DXMessageToolBarDelegate> delegate_;
  double previousTextViewContentHeight_ = kTextViewMinHeight;
  double maxTextInputViewHeight_ = kTextViewMaxHeight;
  bool isShowButtomView_ = false;
  bool built_ = false;
  std::shared_ptr<ui::View> moreView_;
  std::shared_ptr<ui::View> faceView_;
  std::shared_ptr<ui::View> recordView_;
  std::shared_ptr<ui::View> activityButtomView_;
  std::shared_ptr<ui::ImageView> backgroundImageView_;
  std::shared_ptr<ui::ImageView> toolbarBackgroundImageView_;
  std::shared_ptr<ui::View> toolbarView_;
  std::shared_ptr<PlaceholderTextView> inputTextView_;
  std::shared_ptr<ui::Button> styleChangeButton_;
  std::shared_ptr<ui::Button> moreButton_;
  std::shared_ptr<ui::Button> faceButton_;
  std::shared_ptr<ui::Button> recordButton_;
};
