#pragma once
// A scroll view that closes every open drop-down box among its own subviews when a touch
// begins on it.

#include <memory>

#include "ui/ScrollView.h"

class ComboBoxScrollView : public ui::ScrollView {
 public:
  static std::shared_ptr<ComboBoxScrollView> create(ui::Rect frame);
  explicit ComboBoxScrollView(ui::Rect frame) : ui::ScrollView(frame) {}

  // Closes them with their animation, without telling their hosts or the shared title.
  void closeAllTheComBoxView();
  void touchesBegan(const ui::Touch& touch) override;
};
