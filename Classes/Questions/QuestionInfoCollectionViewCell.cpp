/*
 * Stacks a picture, a name and a button in the content view and turns a touch into a notification.
 * The item has to be set with setDict before loadData, which shows it; onclickCell later reads the
 * same stored item, so a touch reports what the cell currently holds.
 */
#include "Questions/QuestionInfoCollectionViewCell.h"

#include "Questions/QuestionsKeys.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kPictureSide = 44;
constexpr double kPictureTop = 16;
constexpr double kNameHeight = 21;

}  // namespace

QuestionInfoCollectionViewCell::QuestionInfoCollectionViewCell() {
  buttonImageView_ = ui::ImageView::create();
  contentView()->addSubview(buttonImageView_);
  buttonLabel_ = ui::Label::create();
  buttonLabel_->setFont(ui::Font::systemFont(13));
  buttonLabel_->setTextAlignment(ui::TextAlignment::Center);
  buttonLabel_->setTextColor(ui::Color::darkGrayColor());
  contentView()->addSubview(buttonLabel_);
  // Added last so that it lies above the picture and the label and receives the touches over the
  // whole item.
  button_ = ui::Button::create();
  contentView()->addSubview(button_);
}

// A reused cell loads again, so the action is added just once; a second one would post twice for a
// touch.
void QuestionInfoCollectionViewCell::loadData() {
  // The button's target is the cell as a shared object, which it is only once made.
  if (button_->actionCount() == 0)
    button_->addTarget(selfAs<QuestionInfoCollectionViewCell>(), &QuestionInfoCollectionViewCell::onclickCell,
                       ui::Control::TouchUpInside);
  buttonImageView_->setImage(ui::Image::named(dict_.image));
  buttonLabel_->setText(dict_.name);
  button_->setAccessibilityLabel(dict_.name);
  setNeedsLayout();
}

void QuestionInfoCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  // In an item 100 wide the picture starts at 28, and the name below it runs from 66 to 87.
  buttonImageView_->setFrame({(content.width() - kPictureSide) / 2, kPictureTop, kPictureSide, kPictureSide});
  buttonLabel_->setFrame({0, kPictureTop + kPictureSide + 6, content.width(), kNameHeight});
  button_->setFrame(content);
}

void QuestionInfoCollectionViewCell::onclickCell() {
  // The shown name is also what identifies the item to receivers, so changing a name changes the
  // message they get.
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kAlertActionSheet, nullptr, {{"data", dict_.name}});
}
