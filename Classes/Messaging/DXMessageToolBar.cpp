/*
 * Lays out the key row, resizes the bar around what sits below it, and turns key, text, emoticon
 * and record events into delegate calls. Two paths change the height:
 * willShowInputTextViewToHeight for the row, and willShowBottomHeight for the panel or keyboard
 * space under it. Both keep the bar's lower edge fixed and report the new height. The keys and the
 * field exist only after the bar first enters a superview, so the handlers that use them rely on
 * that step.
 */
#include "Messaging/DXMessageToolBar.h"

#include <algorithm>
#include <cmath>

#include "Messaging/DXChatBarMoreView.h"
#include "Messaging/DXFaceView.h"
#include "Messaging/DXMessageToolBarDelegate.h"
#include "Messaging/DXRecordView.h"
#include "Tool/PlaceholderTextView.h"
#include "base/LocalizedStrings.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

constexpr double kKeySide = 36;
constexpr double kKeyTop = 5;
// This and kFaceRight count from the bar's right edge to a key's left side. At width 320 the more
// key spans 276 to 312, the emoticon key 232 to 268, and the field, 320 - 104 = 216 wide, 6 to
// 222.
constexpr double kMoreRight = 44;
constexpr double kFaceRight = 88;
constexpr double kFieldX = 6;
// The keys and the margins beside the field.
constexpr double kFieldSpare = 104;
constexpr double kKeyAnimation = 0.2;
constexpr double kMorePanelHeight = 80;
constexpr double kFacePanelHeight = 200;
const ui::Rect kRecordOverlay{90, 130, 140, 140};

// Caps the image so that one point in each direction is left to stretch: with left 10, an image 30
// wide gets a right cap of 19, leaving 30 - 10 - 19 = 1. The max keeps the far caps from going
// negative when the image is smaller than the near ones.
std::shared_ptr<const ui::Image> stretchable(const char* name, double left, double top) {
  auto image = ui::Image::named(name);
  if (!image || image->isEmpty()) return image;
  const ui::Size size = image->size();
  return image->resizableImage(
      {top, left, std::max(0.0, size.height - top - 1), std::max(0.0, size.width - left - 1)},
      ui::Image::ResizingMode::Stretch);
}

std::shared_ptr<ui::Button> key(const char* normal, const char* highlighted, int tag) {
  auto button = ui::Button::create(ui::Button::Type::Custom);
  button->setImage(ui::Image::named(normal), ui::Control::Normal);
  button->setImage(ui::Image::named(highlighted), ui::Control::Highlighted);
  button->setImage(ui::Image::named("chatBar_keyboard"), ui::Control::Selected);
  button->setTag(tag);
  return button;
}

}  // namespace

std::shared_ptr<DXMessageToolBar> DXMessageToolBar::create(ui::Rect frame) {
  auto bar = std::make_shared<DXMessageToolBar>(frame);
  bar->setupConfigure();
  return bar;
}

// While the base is being constructed this class's override is not yet reachable, so setFrame is
// called again here to apply the minimum height.
DXMessageToolBar::DXMessageToolBar(ui::Rect frame) : ui::View(frame) { setFrame(frame); }

DXMessageToolBar::~DXMessageToolBar() {
  base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this));
  // inputTextView() hands out shared ownership, so the field can outlive the bar and is detached
  // here. It is null if the bar never entered a superview.
  if (inputTextView_) inputTextView_->setDelegate({});
}

void DXMessageToolBar::setFrame(const ui::Rect& frame) {
  ui::Rect kept = frame;
  if (kept.height() < defaultHeight()) kept.size.height = defaultHeight();
  ui::View::setFrame(kept);
}

void DXMessageToolBar::setupConfigure() {
  backgroundImageView_ = ui::ImageView::create(bounds());
  backgroundImageView_->setBackgroundColor(ui::Color::clearColor());
  backgroundImageView_->setImage(stretchable("messageToolbarBg", 0, 10));
  addSubview(backgroundImageView_);
  toolbarView_ = ui::View::create({0, 0, bounds().width(), defaultHeight()});
  toolbarView_->setBackgroundColor(ui::Color::clearColor());
  toolbarBackgroundImageView_ = ui::ImageView::create(toolbarView_->bounds());
  toolbarBackgroundImageView_->setBackgroundColor(ui::Color::clearColor());
  toolbarView_->addSubview(toolbarBackgroundImageView_);
  addSubview(toolbarView_);
  // The block holds the bar weakly: a strong reference would keep it alive, and it is the
  // destructor that unregisters it.
  std::weak_ptr<DXMessageToolBar> weak = selfAs<DXMessageToolBar>();
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(weak.lock()), ui::Keyboard::kWillChangeFrameNotification,
      [weak](const base::Notification& note) {
        if (auto self = weak.lock()) self->keyboardWillChangeFrame(note.userInfo);
      });
}

void DXMessageToolBar::setToolbarBackgroundImage(std::shared_ptr<const ui::Image> image) {
  toolbarBackgroundImageView_->setImage(std::move(image));
}

void DXMessageToolBar::setBackgroundImage(std::shared_ptr<const ui::Image> image) {
  backgroundImageView_->setImage(std::move(image));
}

void DXMessageToolBar::setMoreView(std::shared_ptr<ui::View> view) {
  if (moreView_ == view) return;
  if (moreView_ && activityButtomView_ == moreView_) {
    // The panel on show gives its place to the new one.
    moreView_->removeFromSuperview();
    activityButtomView_ = nullptr;
    moreView_ = std::move(view);
    willShowBottomView(moreView_);
    return;
  }
  moreView_ = std::move(view);
}

void DXMessageToolBar::setMaxTextInputViewHeight(double height) {
  maxTextInputViewHeight_ = std::min(height, kTextViewMaxHeight);
}

void DXMessageToolBar::didMoveToSuperview() {
  // Runs on removal too, when there is no superview. Building waits for the first parent so that a
  // more panel set earlier is found and kept.
  if (superview()) setupSubviews();
}

void DXMessageToolBar::setupSubviews() {
  if (built_) return;
  built_ = true;
  const double width = bounds().width();
  auto self = selfAs<DXMessageToolBar>();
  moreButton_ = key("chatBar_more", "chatBar_moreSelected", kMoreTag);
  moreButton_->setFrame({width - kMoreRight, kKeyTop, kKeySide, kKeySide});
  faceButton_ = key("chatBar_face", "chatBar_faceSelected", kFaceTag);
  faceButton_->setFrame({width - kFaceRight, kKeyTop, kKeySide, kKeySide});
  for (const auto& button : {moreButton_, faceButton_})
    button->addTarget(self, &DXMessageToolBar::buttonAction, ui::Control::TouchUpInside);

  inputTextView_ = PlaceholderTextView::create({kFieldX, kKeyTop, width - kFieldSpare, kKeySide});
  inputTextView_->setFont(ui::Font::systemFont(16));
  inputTextView_->setReturnKeyType(ui::ReturnKeyType::Send);
  inputTextView_->setEnablesReturnKeyAutomatically(true);
  inputTextView_->setBackgroundColor(ui::Color::clearColor());
  inputTextView_->setBorderColor(ui::Color::white(0.8));
  inputTextView_->setBorderWidth(0.65);
  inputTextView_->setCornerRadius(6);
  inputTextView_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
  // The baseline for later growth, measured once the font and width are set, because
  // willShowInputTextViewToHeight applies just the difference from it.
  previousTextViewContentHeight_ = getTextViewContentH();

  recordButton_ = ui::Button::create(ui::Button::Type::Custom, {kFieldX, kKeyTop, width - kFieldSpare, kKeySide});
  recordButton_->titleLabel()->setFont(ui::Font::systemFont(15));
  recordButton_->setTitleColor(ui::Color::darkGrayColor());
  recordButton_->setBackgroundImage(stretchable("chatBar_recordBg", 10, 10), ui::Control::Normal);
  recordButton_->setBackgroundImage(stretchable("chatBar_recordSelectedBg", 10, 10), ui::Control::Highlighted);
  recordButton_->setTitle(base::localizedString("message.toolBar.record.touch"), ui::Control::Normal);
  recordButton_->setTitle(base::localizedString("message.toolBar.record.send"), ui::Control::Highlighted);
  recordButton_->setHidden(true);
  recordButton_->addTarget(self, &DXMessageToolBar::recordButtonTouchDown, ui::Control::TouchDown);
  recordButton_->addTarget(self, &DXMessageToolBar::recordButtonTouchUpOutside, ui::Control::TouchUpOutside);
  recordButton_->addTarget(self, &DXMessageToolBar::recordButtonTouchUpInside, ui::Control::TouchUpInside);
  recordButton_->addTarget(self, &DXMessageToolBar::recordDragOutside, ui::Control::TouchDragExit);
  recordButton_->addTarget(self, &DXMessageToolBar::recordDragInside, ui::Control::TouchDragEnter);

  if (!moreView_) {
    auto panel = DXChatBarMoreView::create({0, defaultHeight(), width, kMorePanelHeight}, 1);
    panel->setBackgroundColor(ui::Color::lightGrayColor());
    moreView_ = panel;
  }
  if (!faceView_) {
    auto face = DXFaceView::create({0, defaultHeight(), width, kFacePanelHeight});
    face->setDelegate(std::weak_ptr<DXFaceDelegate>(self));
    face->setBackgroundColor(ui::Color::lightGrayColor());
    faceView_ = face;
  }
  if (!recordView_) recordView_ = DXRecordView::create(kRecordOverlay);

  toolbarView_->addSubview(moreButton_);
  toolbarView_->addSubview(faceButton_);
  toolbarView_->addSubview(inputTextView_);
  toolbarView_->addSubview(recordButton_);
}

void DXMessageToolBar::layoutSubviews() {
  backgroundImageView_->setFrame(bounds());
  toolbarBackgroundImageView_->setFrame(toolbarView_->bounds());
  if (inputTextView_) inputTextView_->setContentOffset({0, 0}, false);
}

// MARK: - Heights

double DXMessageToolBar::getTextViewContentH() const {
  // The cast to float drops tiny noise before rounding up: 36.00000001 becomes 36, not 37, while
  // 55.2 becomes 56. Without it such noise could pass for a change of height.
  const ui::Size fits = inputTextView_->sizeThatFits({inputTextView_->bounds().width(), 0});
  return std::ceil(static_cast<float>(fits.height));
}

void DXMessageToolBar::willShowInputTextViewToHeight(double height) {
  // Clamps, then moves everything by the difference from the last height. From 36 to 55 the change
  // is 19: a bar at y 500 and 46 high goes to y 481 and 65 high, its foot still at 546, while the
  // field becomes 55 high and the keys move from y 5 to 24. Shorter text gives a negative change
  // through the same steps.
  height = std::min(std::max(height, kTextViewMinHeight), maxTextInputViewHeight_);
  if (height == previousTextViewContentHeight_) return;
  const double change = height - previousTextViewContentHeight_;
  ui::Rect frame = this->frame();
  frame.origin.y -= change;
  frame.size.height += change;
  setFrame(frame);
  ui::Rect row = toolbarView_->frame();
  row.size.height += change;
  toolbarView_->setFrame(row);
  // The field grows with the row; the keys keep to its foot; a panel below moves down with it.
  ui::Rect field = inputTextView_->frame();
  field.size.height += change;
  inputTextView_->setFrame(field);
  for (const auto& button : {moreButton_, faceButton_, recordButton_}) {
    ui::Rect moved = button->frame();
    moved.origin.y += change;
    button->setFrame(moved);
  }
  if (activityButtomView_) {
    ui::Rect panel = activityButtomView_->frame();
    panel.origin.y = row.maxY();
    activityButtomView_->setFrame(panel);
  }
  inputTextView_->scrollRangeToVisible({base::text::utf16Length(inputTextView_->text()), 0});
  previousTextViewContentHeight_ = height;
  if (auto delegate = delegate_.lock()) delegate->didChangeFrameToHeight(this->frame().height());
}

void DXMessageToolBar::willShowBottomHeight(double height) {
  const ui::Rect row = toolbarView_->frame();
  if (height == 0 && this->frame().height() == row.height()) return;
  // True for the keyboard as well as for a panel; activityButtomView_ tells them apart.
  isShowButtomView_ = height > 0;
  ui::Rect frame = this->frame();
  // The lower edge is taken before the height changes: a bar 46 high at y 500, given a panel of
  // 200, becomes 246 high at y 546 - 246 = 300. The row's present height is used, so a grown field
  // keeps its size.
  const double bottom = frame.maxY();
  frame.size.height = row.height() + height;
  frame.origin.y = bottom - frame.size.height;
  setFrame(frame);
  if (auto delegate = delegate_.lock()) delegate->didChangeFrameToHeight(this->frame().height());
}

void DXMessageToolBar::willShowBottomView(const std::shared_ptr<ui::View>& view) {
  // Without this exit the panel already on show would be added and then taken off again by the
  // removal below.
  if (view == activityButtomView_) return;
  if (view) {
    willShowBottomHeight(view->frame().height());
    ui::Rect frame = view->frame();
    frame.origin.y = toolbarView_->frame().maxY();
    view->setFrame(frame);
    addSubview(view);
  } else {
    willShowBottomHeight(0);
  }
  if (activityButtomView_) activityButtomView_->removeFromSuperview();
  activityButtomView_ = view;
}

void DXMessageToolBar::keyboardWillChangeFrame(const base::Value& userInfo) {
  const ui::Rect begin = ui::Keyboard::frameBegin(userInfo);
  const ui::Rect end = ui::Keyboard::frameEnd(userInfo);
  const double duration = base::doubleValue(base::member(userInfo, ui::Keyboard::kDurationKey));
  std::weak_ptr<DXMessageToolBar> weak = selfAs<DXMessageToolBar>();
  ui::View::animate(duration, [weak, begin, end] {
    if (auto self = weak.lock()) self->willShowKeyboardFromFrame(begin, end);
  });
}

void DXMessageToolBar::willShowKeyboardFromFrame(ui::Rect begin, ui::Rect end) {
  const double screenHeight = ui::Screen::main().bounds().height();
  // A keyboard whose top starts at the screen's height was out of sight. On a screen 568 high,
  // rising to y 352 with height 216 gives 216 below the row; falling back to y 568 gives 0;
  // growing from 216 to 252 while up takes the last branch and gives 252.
  if (begin.y() == screenHeight) {
    // The keyboard comes up: it takes the place of any panel.
    willShowBottomHeight(end.height());
    // Taken off by hand: willShowBottomView(nullptr) would set the height back to 0 and undo the
    // room just made for the keyboard.
    if (activityButtomView_) activityButtomView_->removeFromSuperview();
    activityButtomView_ = nullptr;
  } else if (end.y() == screenHeight) {
    willShowBottomHeight(0);
  } else {
    willShowBottomHeight(end.height());
  }
}

// MARK: - Keys

void DXMessageToolBar::showTextField() {
  std::weak_ptr<DXMessageToolBar> weak = selfAs<DXMessageToolBar>();
  ui::View::animate(kKeyAnimation, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->recordButton_->setHidden(true);
    self->inputTextView_->setHidden(false);
  });
}

void DXMessageToolBar::buttonAction(ui::Button& button) {
  // The key flips first and the cases act on its new state. Pressing more while the emoticon panel
  // is open deselects the emoticon key and swaps the panels, so with the default more panel the
  // space below goes from 200 to 80.
  button.setSelected(!button.isSelected());
  const bool selected = button.isSelected();
  const bool styleSelected = styleChangeButton_ && styleChangeButton_->isSelected();
  switch (button.tag()) {
    case kMoreTag:
      if (selected) {
        faceButton_->setSelected(false);
        if (styleSelected)
          styleChangeButton_->setSelected(false);
        else
          inputTextView_->resignFirstResponder();
        // Comes after the field resigns: a keyboard that leaves asks for height 0, and the panel's
        // height has to be the later of the two.
        willShowBottomView(moreView_);
        showTextField();
      } else {
        if (styleChangeButton_) styleChangeButton_->setSelected(false);
        // No panel is closed here: the rising keyboard removes it in willShowKeyboardFromFrame.
        inputTextView_->becomeFirstResponder();
      }
      break;
    case kFaceTag:
      if (selected) {
        moreButton_->setSelected(false);
        if (styleSelected)
          styleChangeButton_->setSelected(false);
        else
          inputTextView_->resignFirstResponder();
        willShowBottomView(faceView_);
        showTextField();
      } else if (styleSelected) {
        willShowBottomView(nullptr);
      } else {
        inputTextView_->becomeFirstResponder();
      }
      break;
    default:
      break;
  }
}

void DXMessageToolBar::endEditing(bool force) {
  ui::View::endEditing(force);
  faceButton_->setSelected(false);
  moreButton_->setSelected(false);
  // Closes a panel. With the keyboard up no panel is recorded, so this returns at once and the
  // space goes when the keyboard's own notification arrives.
  willShowBottomView(nullptr);
}

// MARK: - The text field

bool DXMessageToolBar::textViewShouldBeginEditing(ui::TextView&) {
  if (auto delegate = delegate_.lock()) delegate->inputTextViewWillBeginEditing(*inputTextView_);
  faceButton_->setSelected(false);
  if (styleChangeButton_) styleChangeButton_->setSelected(false);
  moreButton_->setSelected(false);
  return true;
}

void DXMessageToolBar::textViewDidBeginEditing(ui::TextView& textView) {
  textView.becomeFirstResponder();
  if (auto delegate = delegate_.lock()) delegate->inputTextViewDidBeginEditing(*inputTextView_);
}

void DXMessageToolBar::textViewDidEndEditing(ui::TextView& textView) { textView.resignFirstResponder(); }

bool DXMessageToolBar::shouldChangeTextInRange(ui::TextView&, base::text::Range, const std::string& text) {
  // Just a lone line break counts as the return key; pasted text with a break among other
  // characters differs from it and goes in as it is.
  if (text != "\n") return true;
  // The return key sends; the line break never goes into the field.
  sendText();
  return false;
}

void DXMessageToolBar::textViewDidChange(ui::TextView&) { willShowInputTextViewToHeight(getTextViewContentH()); }

void DXMessageToolBar::sendText() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  const std::string text = inputTextView_->text();
  if (!delegate->didSendText(text)) return;
  inputTextView_->setText("");
  willShowInputTextViewToHeight(getTextViewContentH());
}

// MARK: - The emoticon panel

void DXMessageToolBar::selectedFacialView(const std::string& face, bool isDelete) {
  // Works at the end of the text, wherever the cursor is. Lengths count UTF-16 units: "Hi" plus an
  // emoticon of two units has length 4, the sequence around index 3 starts at 2, and a delete
  // keeps the first 2 units. Deleting from an empty text changes nothing, and an empty face
  // without the flag also deletes.
  std::string text = inputTextView_->text();
  if (!isDelete && !face.empty()) {
    text += face;
  } else if (const std::size_t length = base::text::utf16Length(text); length > 0) {
    // The last character goes whole: an emoticon, or any other character of two units or more.
    const base::text::Range last = base::text::rangeOfComposedCharacterSequenceAtIndex(text, length - 1);
    text = base::text::utf16Substr(text, 0, last.location);
  }
  inputTextView_->setText(text);
  willShowInputTextViewToHeight(getTextViewContentH());
}

void DXMessageToolBar::sendFace() {
  // The return key is disabled on an empty field by setEnablesReturnKeyAutomatically; the panel's
  // send key is not, so the check is made here.
  if (inputTextView_->text().empty()) return;
  sendText();
}

// MARK: - Recording

DXRecordView* DXMessageToolBar::overlay() const { return dynamic_cast<DXRecordView*>(recordView_.get()); }

void DXMessageToolBar::recordButtonTouchDown() {
  if (auto record = overlay()) record->recordButtonTouchDown();
  if (auto delegate = delegate_.lock(); delegate && recordView_) delegate->didStartRecordingVoiceAction(*recordView_);
}

void DXMessageToolBar::recordButtonTouchUpOutside() {
  // The delegate hears of a cancel while the overlay still counts as recording; on a finish the
  // overlay's flag is cleared first.
  if (auto delegate = delegate_.lock(); delegate && recordView_) delegate->didCancelRecordingVoiceAction(*recordView_);
  if (auto record = overlay()) record->recordButtonTouchUpOutside();
  if (recordView_) recordView_->removeFromSuperview();
}

void DXMessageToolBar::recordButtonTouchUpInside() {
  if (auto record = overlay()) record->recordButtonTouchUpInside();
  if (auto delegate = delegate_.lock(); delegate && recordView_) delegate->didFinishRecoingVoiceAction(*recordView_);
  if (recordView_) recordView_->removeFromSuperview();
}

void DXMessageToolBar::recordDragOutside() {
  // Leaving the button changes the hint and tells the delegate, but ends nothing: where the finger
  // lifts decides between cancel and finish.
  if (auto record = overlay()) record->recordButtonDragOutside();
  if (auto delegate = delegate_.lock(); delegate && recordView_) delegate->didDragOutsideAction(*recordView_);
}

void DXMessageToolBar::recordDragInside() {
  if (auto record = overlay()) record->recordButtonDragInside();
  if (auto delegate = delegate_.lock(); delegate && recordView_) delegate->didDragInsideAction(*recordView_);
}

void DXMessageToolBar::cancelTouchRecord() {
  if (auto record = overlay()) record->recordButtonTouchUpOutside();
  if (recordView_) recordView_->removeFromSuperview();
}
