/*
 * Builds the emoticon keyboard as plain buttons and turns their taps into delegate calls. The
 * table is read once, at construction; loadFacialView then makes a key per entry whose tag is the
 * entry's index, and selected uses that tag to find the character again. The delegate is held
 * weakly, so taps do nothing once it is gone.
 */
#include "Messaging/FacialView.h"

#include "Messaging/EmojiEmoticons.h"
#include "Messaging/FacialViewDelegate.h"
#include "base/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"

namespace {

constexpr const char* kDeleteImage = "faceDelete";
constexpr const char* kSendKey = "send";
constexpr const char* kEmojiFont = "AppleColorEmoji";
constexpr double kEmojiFontSize = 29;
// The send key sits this much inside its cell, and reaches this much into the cell on its left.
constexpr double kSendInset = 5;
constexpr double kSendReach = 10;

}  // namespace

std::shared_ptr<FacialView> FacialView::create(ui::Rect frame) { return std::make_shared<FacialView>(frame); }

FacialView::FacialView(ui::Rect frame) : ui::View(frame), faces_(EmojiEmoticons::allEmoticons()) {}

// Old keys are removed first, so a repeated call rebuilds the grid instead of stacking a second
// one. Cell sizes come from the current bounds, so a later change of size needs another call.
void FacialView::loadFacialView(int, ui::Size) {
  removeAllSubviews();
  const double a = bounds().width() / kColumns;
  const double b = bounds().height() / kRows;
  auto self = selfAs<FacialView>();

  auto deleteKey = ui::Button::create(ui::Button::Type::Custom, {a * (kColumns - 1), b * (kRows - 1), a, b});
  deleteKey->setBackgroundColor(ui::Color::clearColor());
  deleteKey->setImage(ui::Image::named(kDeleteImage));
  deleteKey->setTag(kDeleteTag);
  deleteKey->addTarget(self, &FacialView::selected, ui::Control::TouchUpInside);
  addSubview(deleteKey);

  // In a view 320 wide a cell is 40: the key starts at 240 - 10 = 230 and is 50 wide, ending at
  // 280, where the delete key begins.
  auto sendKey = ui::Button::create(ui::Button::Type::Custom, {a * (kColumns - 2) - kSendReach, b * (kRows - 1) + kSendInset,
                                                              a + kSendReach, b - 2 * kSendInset});
  sendKey->setTitle(base::localizedString(kSendKey));
  sendKey->setBackgroundColor(ui::Color::rgb255(8, 223, 220));
  sendKey->addTarget(self, &FacialView::sendAction, ui::Control::TouchUpInside);
  addSubview(sendKey);

  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>(row * kColumns + column);
      // The break leaves only the inner loop, but later rows start at higher indexes and stop at
      // once. With 35 faces the last row fills columns 0 to 2, clear of the send and delete keys.
      if (index >= faces_.size()) break;
      auto key = ui::Button::create(ui::Button::Type::Custom, {a * column, b * row, a, b});
      key->setBackgroundColor(ui::Color::clearColor());
      key->titleLabel()->setFont(ui::Font::named(kEmojiFont, kEmojiFontSize));
      key->setTitle(faces_[index]);
      key->setTag(static_cast<int>(index));
      key->addTarget(self, &FacialView::selected, ui::Control::TouchUpInside);
      addSubview(key);
    }
  }
}

void FacialView::selected(ui::Button& button) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // The delete tag is tested before the tag is read as an index; it must stay above any index of
  // the table.
  if (button.tag() == kDeleteTag) {
    delegate->deleteSelected({});
    return;
  }
  const auto index = static_cast<std::size_t>(button.tag());
  if (index < faces_.size()) delegate->selectedFacialView(faces_[index]);
}

void FacialView::sendAction(ui::Button&) {
  if (auto delegate = delegate_.lock()) delegate->sendFace();
}
