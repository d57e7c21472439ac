#pragma once
// A half-day of the extra-slot picker: its text, orange with white letters when chosen.

#include <memory>

#include "ui/CollectionViewCell.h"

namespace ui {
class Label;
}

class ChatPlusCollectionViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ChatPlusCollectionViewCell";

  explicit ChatPlusCollectionViewCell(ui::Rect frame = {});

  std::shared_ptr<ui::Label> label() const { return label_; }
  void show(const std::string& text, bool chosen);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> label_;
};
