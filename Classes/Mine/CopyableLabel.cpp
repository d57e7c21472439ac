#include "Mine/CopyableLabel.h"

#include "Mine/MineTexts.h"
#include "Tool/ScreenMessage.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"

std::shared_ptr<CopyableLabel> CopyableLabel::create(ui::Rect frame) {
  auto label = std::make_shared<CopyableLabel>();
  label->setFrame(frame);
  label->attachLongPress();
  return label;
}

void CopyableLabel::attachLongPress() {
  setUserInteractionEnabled(true);
  auto press = ui::LongPressGestureRecognizer::create();
  std::weak_ptr<CopyableLabel> weak = weakSelf<CopyableLabel>();
  press->addAction([weak](ui::GestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->handleTap(recognizer);
  });
  addGestureRecognizer(press);
}

void CopyableLabel::handleTap(ui::GestureRecognizer& recognizer) {
  if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
  becomeFirstResponder();
  std::weak_ptr<CopyableLabel> weak = weakSelf<CopyableLabel>();
  auto& menu = ui::MenuController::shared();
  menu.setMenuItems({{MineTexts::SendMoney::kCopy, [weak] {
                        if (auto self = weak.lock()) self->copy();
                      }}});
  menu.setTargetRect(frame(), superview());
  menu.setMenuVisible(true, true);
}

void CopyableLabel::copy() {
  ui::Pasteboard::general().setString(text());
  ScreenMessage::showMessage(MineTexts::SendMoney::kCopied);
}
