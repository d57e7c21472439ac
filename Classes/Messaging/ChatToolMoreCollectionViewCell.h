#pragma once
// One tool of the chat's more panel: its icon over its text, under a button as large as the
// cell that reads as the text. A touch posts "im_moreView" with the tool's text, sent by
// the panel the cell belongs to.

#include <memory>

#include "base/Value.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class ChatToolMoreCollectionViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ChatToolMoreCollectionViewCell";
  static constexpr double kIconSide = 48;

  static std::shared_ptr<ChatToolMoreCollectionViewCell> create();
  ChatToolMoreCollectionViewCell();

  std::shared_ptr<ui::ImageView> iconImageView() const { return iconImageView_; }
  std::shared_ptr<ui::Label> iconLabel() const { return iconLabel_; }
  std::shared_ptr<ui::Button> btn() const { return btn_; }
  const base::Value& dict() const { return dict_; }

  // The item {"icon": picture name, "text": title} shown.
  void loadData(const base::Value& item);
  void setDict(base::Value item) { dict_ = std::move(item); }
  // The panel that posts the cell's touches.
  void setPanel(const void* panel) { panel_ = panel; }
  void onclickButton();

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> iconImageView_;
  std::shared_ptr<ui::Label> iconLabel_;
  std::shared_ptr<ui::Button> btn_;
  base::Value dict_;
  const void* panel_ = nullptr;
};
