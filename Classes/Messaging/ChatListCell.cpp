#include "Messaging/ChatListCell.h"

#include <utility>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ShownText.h"
#include "ui/Screen.h"

namespace {

constexpr double kAvatarSide = 45;
const ui::Rect kAvatar{10, 7, kAvatarSide, kAvatarSide};
const ui::Rect kName{65, 7, 175, 20};
const ui::Rect kDotFrame{50, 2, 10, 10};
const ui::Rect kBadgeFrame{47, 1, 16, 16};
constexpr double kDotRadius = 5;
constexpr double kBadgeRadius = 8;
constexpr std::int64_t kManyFrom = 100;
constexpr const char* kMany = "99+";
// Said of the dot, which shows no text.
constexpr const char* kDotLabel = "未读";

// The badge's font by count: 13 points up to 8, 10 from 10 to 98, 8 for 9 and from 99 on.
double badgeFontSize(std::int64_t count) {
  if (count <= 8) return 13;
  if (count == 9 || count >= 99) return 8;
  return 10;
}

}  // namespace

ChatListCell::ChatListCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), screenWidth_(ui::Screen::main().bounds().width()) {
  timeLabel_ = ui::Label::create({screenWidth_ - 136, 7, 120, 16});
  timeLabel_->setTextColor(ui::Color::white(0.6));
  timeLabel_->setFont(ui::Font::systemFont(13));
  timeLabel_->setBackgroundColor(ui::Color::clearColor());
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(timeLabel_);

  unreadLabel_ = ui::Label::create();
  unreadLabel_->setBackgroundColor(ui::Color::redColor());
  unreadLabel_->setTextColor(ui::Color::whiteColor());
  unreadLabel_->setTextAlignment(ui::TextAlignment::Center);
  unreadLabel_->setFont(ui::Font::systemFont(11));
  unreadLabel_->setCornerRadius(kBadgeRadius);
  unreadLabel_->setClipsToBounds(true);
  unreadLabel_->setHidden(true);
  contentView()->addSubview(unreadLabel_);

  detailLabel_ = ui::Label::create({65, 30, screenWidth_ - 100, 20});
  detailLabel_->setBackgroundColor(ui::Color::clearColor());
  detailLabel_->setFont(ui::Font::systemFont(15));
  detailLabel_->setTextColor(ui::Color::lightGrayColor());
  contentView()->addSubview(detailLabel_);

  lineView_ = ui::View::create({0, kHeight - 1, screenWidth_ + 100, 1});
  lineView_->setBackgroundColor(ui::Color::rgba(0.8118, 0.8235, 0.8353, 0.7));
  contentView()->addSubview(lineView_);

  textLabel()->setBackgroundColor(ui::Color::clearColor());
}

ChatListCell::~ChatListCell() { ui::RemoteImage::cancel(load_); }

double ChatListCell::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kHeight; }

std::shared_ptr<ChatListCell> ChatListCell::dequeue(ui::TableView& table, const std::string& identifier, Style style) {
  if (auto cell = std::dynamic_pointer_cast<ChatListCell>(table.dequeueReusableCell(identifier))) return cell;
  return std::make_shared<ChatListCell>(style, identifier);
}

void ChatListCell::setImageURL(std::string url) {
  if (url == imageURL_) return;
  ui::RemoteImage::cancel(load_);
  load_ = 0;
  loadedImage_.reset();
  imageURL_ = std::move(url);
  setNeedsLayout();
  if (imageURL_.empty()) return;
  std::weak_ptr<ChatListCell> weak = selfAs<ChatListCell>();
  load_ = ui::RemoteImage::load(imageURL_, {kAvatarSide, kAvatarSide},
                                [weak, url = imageURL_](std::shared_ptr<const ui::Image> image) {
                                  auto cell = weak.lock();
                                  if (!cell || cell->imageURL_ != url) return;
                                  cell->load_ = 0;
                                  cell->loadedImage_ = std::move(image);
                                  cell->setNeedsLayout();
                                });
}

void ChatListCell::setPlaceholderImage(std::shared_ptr<const ui::Image> image) {
  placeholderImage_ = std::move(image);
  setNeedsLayout();
}

void ChatListCell::setName(std::string name) {
  name_ = ui::shownText(std::move(name), ui::kMaxRowTextLength);
  textLabel()->setText(name_);
  setNeedsLayout();
}

void ChatListCell::setDetailMsg(std::string detail) {
  detailMsg_ = ui::shownText(std::move(detail), ui::kMaxRowTextLength);
  setNeedsLayout();
}

void ChatListCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  setImageURL({});
}

void ChatListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  auto avatar = imageView();
  avatar->setFrame(kAvatar);
  avatar->setImage(loadedImage_ ? loadedImage_ : placeholderImage_);
  textLabel()->setFrame(kName);
  textLabel()->setText(name_);
  detailLabel_->setText(detailMsg_);
  timeLabel_->setText(time_);
  placeUnreadMark();
}

void ChatListCell::placeUnreadMark() {
  if (unreadCount_ == kDot) {
    unreadLabel_->setHidden(false);
    unreadLabel_->setFrame(kDotFrame);
    unreadLabel_->setCornerRadius(kDotRadius);
    unreadLabel_->setText({});
    unreadLabel_->setAccessibilityLabel(kDotLabel);
    contentView()->bringSubviewToFront(unreadLabel_);
    return;
  }
  unreadLabel_->setAccessibilityLabel({});
  if (unreadCount_ < 1) {
    unreadLabel_->setHidden(true);
    return;
  }
  unreadLabel_->setHidden(false);
  unreadLabel_->setFrame(kBadgeFrame);
  unreadLabel_->setBackgroundColor(ui::Color::redColor());
  unreadLabel_->setTextColor(ui::Color::whiteColor());
  unreadLabel_->setTextAlignment(ui::TextAlignment::Center);
  unreadLabel_->setCornerRadius(kBadgeRadius);
  unreadLabel_->setClipsToBounds(true);
  unreadLabel_->setText(unreadCount_ < kManyFrom ? std::to_string(unreadCount_) : std::string(kMany));
  unreadLabel_->setFont(ui::Font::systemFont(badgeFontSize(unreadCount_)));
  contentView()->bringSubviewToFront(unreadLabel_);
}
