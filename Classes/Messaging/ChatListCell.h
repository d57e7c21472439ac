#pragma once
// The row of a conversation, of the message assistant and of its notice types: avatar,
// name, a one-line detail, the time at the top right and the unread mark on the avatar's
// corner (a red dot, or a red badge with the count, "99+" from 100). The owner sets the
// six values; everything is placed when the row lays out.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/RemoteImage.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace ui {
class Image;
class Label;
class View;
}  // namespace ui

class ChatListCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "chatListCell";
  static constexpr double kHeight = 60;
  // The unread mark that shows as a plain dot.
  static constexpr std::int64_t kDot = -1;

  ChatListCell(Style style = Style::Value1, std::string reuseIdentifier = kReuseIdentifier);
  ~ChatListCell() override;

  static double tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path);
  // A pooled row of that identifier, or a new one of that style.
  static std::shared_ptr<ChatListCell> dequeue(ui::TableView& table, const std::string& identifier = kReuseIdentifier,
                                               Style style = Style::Value1);

  // The avatar's address, fetched through the image loader; none shows the placeholder.
  const std::string& imageURL() const { return imageURL_; }
  void setImageURL(std::string url);
  void setPlaceholderImage(std::shared_ptr<const ui::Image> image);
  const std::string& name() const { return name_; }
  // Also the text label's text, at once.
  void setName(std::string name);
  // Names and details come from peers: a row keeps a bounded prefix of them.
  void setDetailMsg(std::string detail);
  void setTime(std::string time) { time_ = std::move(time); setNeedsLayout(); }
  std::int64_t unreadCount() const { return unreadCount_; }
  // kDot a dot, below 1 no mark, else the count.
  void setUnreadCount(std::int64_t count) { unreadCount_ = count; setNeedsLayout(); }

  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::Label> detailLabel() const { return detailLabel_; }
  std::shared_ptr<ui::Label> unreadLabel() const { return unreadLabel_; }

  void prepareForReuse() override;
  void layoutSubviews() override;

 private:
  void placeUnreadMark();

  const double screenWidth_;
  std::string imageURL_;
  std::shared_ptr<const ui::Image> placeholderImage_;
  std::shared_ptr<const ui::Image> loadedImage_;
  ui::RemoteImage::Handle load_ = 0;
  std::string name_;
  std::string detailMsg_;
  std::string time_;
  std::int64_t unreadCount_ = 0;
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> unreadLabel_;
  std::shared_ptr<ui::Label> detailLabel_;
  std::shared_ptr<ui::View> lineView_;
};
