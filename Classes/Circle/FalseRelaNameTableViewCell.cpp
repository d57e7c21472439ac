#include "Circle/FalseRelaNameTableViewCell.h"

#include "Circle/CircleMeasure.h"
#include "Circle/PhotoContainer.h"
#include "Circle/RelaNameTableCell.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace {
constexpr double kEdge = 10;
constexpr double kTextHeight = 126;
constexpr double kFontSize = 14;
constexpr const char* kTextColour = "#333333";
}  // namespace

std::shared_ptr<FalseRelaNameTableViewCell> FalseRelaNameTableViewCell::create() {
  return std::make_shared<FalseRelaNameTableViewCell>();
}

FalseRelaNameTableViewCell::FalseRelaNameTableViewCell()
    : ui::TableViewCell(Style::Default, "FalseRelaNameTableViewCell") {}

double FalseRelaNameTableViewCell::heightFor(const RelaNameMode& post) {
  return kPlainHeight + RelaNameTableCell::pictureRoom(RelaNameTableCell::pictureCount(post));
}

void FalseRelaNameTableViewCell::reloadThePicture(const std::vector<std::string>& minImgs, const std::string& content,
                                                  int isPraise) {
  const double width = CircleMeasure::screenWidth();
  bar_ = FeedActionBar::make({0, kTextBottom}, isPraise == 1);
  bar_.bottomLine->setFrame({0, FeedActionBar::kHeight - 0.5, width, 0.5});
  bar_.bottomLine->setHidden(true);
  bar_.commmitButton->setEnabled(true);
  contentView()->addSubview(bar_.view);

  contentText_ = ui::Label::create({kEdge, kEdge, width - 2 * kEdge, kTextHeight});
  contentText_->setTextColor(CircleMeasure::colour(kTextColour));
  contentText_->setNumberOfLines(0);
  contentText_->setTextAlignment(ui::TextAlignment::Left);
  contentText_->setLineBreakMode(ui::LineBreakMode::CharWrap);
  contentText_->setFont(ui::Font::systemFont(kFontSize));
  contentText_->setText(content);
  contentView()->addSubview(contentText_);

  RelaNameMode pictures;
  pictures.minimgs = minImgs;
  const int count = RelaNameTableCell::pictureCount(pictures);
  if (count == 0) return;
  photoC_ = PhotoContainer::create();
  photoC_->setPicUrls(minImgs);
  const ui::Size room = PhotoContainer::sizeWithPhotosCount(count);
  photoC_->setFrame({kEdge, kTextBottom, room.width, room.height});
  contentView()->addSubview(photoC_);
  ui::Rect frame = bar_.view->frame();
  frame.origin.y = kTextBottom + RelaNameTableCell::pictureRoom(count);
  bar_.view->setFrame(frame);
}
