/*
 * Lets the user write a quick reply and adds it to the store that matches where the screen was
 * opened from. RightDown sends the text and saved takes the answer, leaving the screen on success.
 * The save button's enabled state is the only lock against double saving: RightDown turns it off
 * and saved turns it on again.
 */
#include "Questions/AddQuickReplyViewController.h"

#include "Questions/QuestionsTexts.h"
#include "Questions/QuickReplyStore.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"

namespace {

namespace quickReplyTexts = QuestionsTexts::QuickReply;

constexpr double kMargin = 15;
constexpr double kTextHeight = 160;

}  // namespace

void AddQuickReplyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(quickReplyTexts::kAddTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  textView_ = PlaceholderTextView::create({kMargin, kMargin, view()->bounds().width() - 2 * kMargin, kTextHeight});
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setBackgroundColor(ui::Color::whiteColor());
  textView_->setPlaceholder(quickReplyTexts::kPlaceholder);
  view()->addSubview(textView_);
  // Kept as a member, unlike a plain bar item, because the save steps switch it off and on.
  saveButton_ = ScreenButtons::barPictureButton(quickReplyTexts::kSaveImage);
  saveButton_->addTarget(selfAs<AddQuickReplyViewController>(), &AddQuickReplyViewController::RightDown,
                         ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));
}

void AddQuickReplyViewController::RightDown() {
  // Covers a call that arrives while a save is under way, when the button is already disabled.
  if (!saveButton_->isEnabled()) return;
  // Disabled before the store is called, so the answer's re-enabling always comes after it.
  saveButton_->setEnabled(false);
  std::weak_ptr<AddQuickReplyViewController> weak = weakSelf<AddQuickReplyViewController>();
  // As typed: the server judges an empty or long text.
  QuickReplyStore::add(QuickReplyStore::forOrigin(wherefrom_), textView_->text(),
                       [weak](const ApiAnswer<std::monostate>& answer) {
                         // If the screen has gone by the time the answer comes, the result is
                         // dropped without a message.
                         if (auto screen = weak.lock()) screen->saved(answer);
                       });
}

void AddQuickReplyViewController::saved(const ApiAnswer<std::monostate>& answer) {
  // Done before the outcome is examined, so a save that was not accepted can be repeated with the
  // text still in the field.
  saveButton_->setEnabled(true);
  // A refusal without words still shows its alert here, empty.
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenStack::popIfOnTop(*this);
}
