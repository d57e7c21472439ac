#pragma once
// What an empty list shows in its place: a picture and "暂无数据". The question lists and
// the clinic's column tables lay it over their rows, hidden while they have any.

#include <memory>

#include "ui/View.h"

class NoDataView : public ui::View {
 public:
  static std::shared_ptr<NoDataView> create(ui::Rect frame);
  explicit NoDataView(ui::Rect frame);

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::View> picture_;
  std::shared_ptr<ui::View> text_;
};
