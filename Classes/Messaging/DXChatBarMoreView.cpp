/*
 * Builds a panel of picture buttons and passes each tap on to a delegate, together with the panel
 * itself. create constructs the view and then lays out the buttons for the given type, which also
 * decides the panel's height. The delegate is held weakly, so a tap after it has gone does
 * nothing.
 */
#include "Messaging/DXChatBarMoreView.h"

#include <string>

#include "Messaging/DXChatBarMoreViewDelegate.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

constexpr double kRowTop = 10;
constexpr double kSecondRowTop = 80;
constexpr double kCallPanelHeight = 150;
constexpr double kPanelHeight = 80;

}  // namespace

std::shared_ptr<DXChatBarMoreView> DXChatBarMoreView::create(ui::Rect frame, int type) {
  // Two steps, because the setup needs a shared pointer to the panel, which does not exist yet
  // inside the constructor. A panel made by the constructor alone has no buttons.
  auto panel = std::make_shared<DXChatBarMoreView>(frame);
  panel->setupSubviewsForType(type);
  return panel;
}

DXChatBarMoreView::DXChatBarMoreView(ui::Rect frame) : ui::View(frame) {}

void DXChatBarMoreView::setupSubviewsForType(int type) {
  setBackgroundColor(ui::Color::clearColor());
  // Four buttons leave five equal gaps. At width 320 the gap is (320 - 240) / 5 = 16 and the
  // buttons start at 16, 92, 168 and 244. Below 240 the gap turns negative and they overlap.
  const double gap = (bounds().width() - 4 * kButtonSide) / 5;
  auto self = selfAs<DXChatBarMoreView>();
  auto button = [&](const std::string& picture, double x, double y, void (DXChatBarMoreView::*action)()) {
    auto made = ui::Button::create(ui::Button::Type::Custom, {x, y, kButtonSide, kButtonSide});
    made->setImage(ui::Image::named(picture), ui::Control::Normal);
    // The pressed picture is found by name: "chatBar_colorMore_photo" needs a
    // "chatBar_colorMore_photoSelected" beside it.
    made->setImage(ui::Image::named(picture + "Selected"), ui::Control::Highlighted);
    made->addTarget(self, action, ui::Control::TouchUpInside);
    addSubview(made);
    return made;
  };
  photoButton_ = button("chatBar_colorMore_photo", gap, kRowTop, &DXChatBarMoreView::photoAction);
  locationButton_ = button("chatBar_colorMore_location", 2 * gap + kButtonSide, kRowTop,
                           &DXChatBarMoreView::locationAction);
  takePicButton_ = button("chatBar_colorMore_camera", 3 * gap + 2 * kButtonSide, kRowTop,
                          &DXChatBarMoreView::takePicAction);
  videoButton_ = button("chatBar_colorMore_video", 4 * gap + 3 * kButtonSide, kRowTop,
                        &DXChatBarMoreView::takeVideoAction);
  ui::Rect frame = this->frame();
  // Type 0 adds a second row ending at 80 + 60 = 140, within 150; type 1 has one row ending at 70,
  // within 80. Other types keep the height they were given, and outside type 0 audioCallButton_
  // stays null.
  if (type == 0) {
    audioCallButton_ = button("chatBar_colorMore_audioCall", gap, kSecondRowTop, &DXChatBarMoreView::takeAudioCallAction);
    frame.size.height = kCallPanelHeight;
  } else if (type == 1) {
    frame.size.height = kPanelHeight;
  }
  setFrame(frame);
}

void DXChatBarMoreView::photoAction() {
  if (auto delegate = delegate_.lock()) delegate->moreViewPhotoAction(*this);
}

void DXChatBarMoreView::locationAction() {
  if (auto delegate = delegate_.lock()) delegate->moreViewLocationAction(*this);
}

void DXChatBarMoreView::takePicAction() {
  if (auto delegate = delegate_.lock()) delegate->moreViewTakePicAction(*this);
}

void DXChatBarMoreView::takeVideoAction() {
  if (auto delegate = delegate_.lock()) delegate->moreViewVideoAction(*this);
}

void DXChatBarMoreView::takeAudioCallAction() {
  if (auto delegate = delegate_.lock()) delegate->moreViewAudioCallAction(*this);
}
