#pragma once
// What an empty message list shows in its place: a picture and "暂无消息", centred.

#include <memory>

#include "ui/View.h"

class NoMessageView : public ui::View {
 public:
  static constexpr const char* kImage = "no_message";

  static std::shared_ptr<NoMessageView> create(ui::Rect frame);
  explicit NoMessageView(ui::Rect frame);

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::View> picture_;
  std::shared_ptr<ui::View> label_;
};
