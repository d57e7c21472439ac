#pragma once
// The confirmation card of a share: over a dimmed screen, the item's picture and title, a
// note field ("捎句话吧......", at most 150 UTF-16 units, cut on a character boundary) and
// the buttons "取消" and "发送". The card's centre sits centerLayoutY's constant above the
// screen's centre, which the owner moves out of the keyboard's way.

#include <functional>
#include <memory>
#include <string>

#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

class PlaceholderTextView;

class ShareAlertView : public ui::View, public ui::TextViewDelegate {
 public:
  static constexpr std::size_t kMaxNoteLength = 150;
  static constexpr double kCardWidth = 270;
  static constexpr double kCardHeight = 160;
  static constexpr double kCardRadius = 5;

  static std::shared_ptr<ShareAlertView> create(ui::Rect frame);
  explicit ShareAlertView(ui::Rect frame);

  std::shared_ptr<ui::ImageView> imageView() const { return imageView_; }
  std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_; }
  std::shared_ptr<PlaceholderTextView> inputTextView() const { return inputTextView_; }
  std::shared_ptr<ui::View> contentView() const { return contentView_; }
  std::shared_ptr<ui::LayoutConstraint> centerLayoutY() const { return centerLayoutY_; }

  // Cancel is called once the card has gone from the screen. Send is called with the note
  // while the card stands: its owner takes it away once the share went out, so a failed
  // share leaves the card and the note to try again.
  std::function<void()> cancelBtnBlock;
  std::function<void(const std::string& note)> sendBtnBlock;

  void onclickCancelBtn(ui::Button& sender);
  void onclickSendBtn(ui::Button& sender);
  void textViewDidChange(ui::TextView& textView) override;
  // A passing text on the application's window.
  static void showHint(const std::string& text);

  void layoutSubviews() override;
  void touchesBegan(const ui::Touch& touch) override;

 private:
  // What the layout file would hold; made once the view is owned, so its views know their superviews.
  void buildCard();
  void awakeFromNib();

  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<PlaceholderTextView> inputTextView_;
  std::shared_ptr<ui::LayoutConstraint> centerLayoutY_;
  std::shared_ptr<ui::Button> cancel_;
  std::shared_ptr<ui::Button> send_;
};
