/*
 * Shows a picture the asker sent as a small square in a bubble and opens it in the photo browser
 * when touched. The constructor fixes all sizes, so they don't depend on the picture; `loadData`
 * then fetches the avatar and the picture, and the tap reads the same model again for the address.
 */
#include "Questions/QuestionAreaImageTableViewCell.h"

#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kPictureSide = 60;
constexpr double kPictureInset = 5;
// The picture sits clear of the bubble's tail on the left.
constexpr double kTailWidth = 10;

}  // namespace

QuestionAreaImageTableViewCell::QuestionAreaImageTableViewCell() : QuestionBubbleCell(Side::Asker, kReuseIdentifier) {
  // Gives a bubble 10 + 60 + 2 * 5 = 80 wide and 70 high.
  placeBubble(kTailWidth + kPictureSide + 2 * kPictureInset, kPictureSide + 2 * kPictureInset);
  messageImageView_ = ui::ImageView::create({kTailWidth + kPictureInset, kPictureInset, kPictureSide, kPictureSide});
  messageImageView_->setUserInteractionEnabled(true);
  messageImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  messageImageView_->setClipsToBounds(true);
  bodyView_->addSubview(messageImageView_);
  ui::Rect frame = this->frame();
  frame.size.height = kHeight;
  setFrame(frame);
}

void QuestionAreaImageTableViewCell::loadData() {
  // The tap needs the cell as a shared object, which it is only once made.
  if (!tapInstalled_) {
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(selfAs<QuestionAreaImageTableViewCell>(), &QuestionAreaImageTableViewCell::imageTapped);
    messageImageView_->addGestureRecognizer(tap);
    // Remembered so that a cell loaded again gets no second recognizer.
    tapInstalled_ = true;
  }
  loadAvatar(questionInfoImageModel_.avatarImageUrl);
  picture_.setImageWithURL(messageImageView_, questionInfoImageModel_.imageUrl);
}

void QuestionAreaImageTableViewCell::imageTapped() { PhotoBrowser::showPicture(questionInfoImageModel_.imageUrl); }
