#pragma once
// The search bar of the IM lists: no bar background, and a white field with rounded
// corners inset by 8 points on every side.

#include <memory>
#include <string>

#include "ui/SearchBar.h"

class EMSearchBar : public ui::SearchBar {
 public:
  static std::shared_ptr<EMSearchBar> create(ui::Rect frame);
  explicit EMSearchBar(ui::Rect frame);

  void setCancelButtonTitle(const std::string& title);
  void layoutSubviews() override;
};
