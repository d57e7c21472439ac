#pragma once
// The circle's composer, titled "实名动态" for a real-name post (and a share) and "匿名动态"
// for an anonymous one. So far its share mode: an item shared into the real-name feed as a
// link card (the item's picture and title) with a comment of at most
// 150 characters, sent with "发表"; "分享成功" closes the screen, "分享失败" leaves it open.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TextViewDelegate.h"

namespace ui {
class Image;
class ImageView;
}  // namespace ui
class PlaceholderTextView;

class PublishInforMationViewController : public BasicViewController, public ui::TextViewDelegate {
 public:
  static constexpr int kLongestComment = 150;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr int kSendTag = 102;

  // Set by the share sheet before the screen is shown.
  void setShareUrl(std::string url) { shareUrl_ = std::move(url); }
  void setShareTitle(std::string title) { shareTitle_ = std::move(title); }
  void setShareId(std::string id) { shareId_ = std::move(id); }
  // Kept, not shown: the card shows the picture at shareImageUrl.
  void setShareImage(std::shared_ptr<const ui::Image> image) { shareImage_ = std::move(image); }
  void setShareImageUrl(std::string url) { shareImageUrl_ = std::move(url); }
  void setIsShare(bool share) { isShare_ = share; }
  void setIsRelaNmae(bool realName) { isRelaNmae_ = realName; }
  const std::string& shareUrl() const { return shareUrl_; }
  const std::string& shareTitle() const { return shareTitle_; }
  const std::string& shareId() const { return shareId_; }
  const std::shared_ptr<const ui::Image>& shareImage() const { return shareImage_; }
  const std::string& shareImageUrl() const { return shareImageUrl_; }
  bool isShare() const { return isShare_; }
  bool isRelaNmae() const { return isRelaNmae_; }

  void viewDidLoad() override;
  // "发表": sends the comment with the card.
  void RightDown();

  void textViewDidChange(ui::TextView& textView) override;

 private:
  std::string shareUrl_;
  std::string shareTitle_;
  std::string shareId_;
  std::shared_ptr<const ui::Image> shareImage_;
  std::string shareImageUrl_;
  bool isShare_ = false;
  bool isRelaNmae_ = false;
  // The over-long notice shows once per screen.
  bool isFirstOne_ = false;
  bool sending_ = false;
  std::shared_ptr<PlaceholderTextView> textView_;
  std::shared_ptr<ui::ImageView> cardImage_;
  ImageViewLoader cardLoader_;
};
