#pragma once
// A drawer that slides in from the right edge of a screen: the screen's content moves left
// by the drawer's width while the drawer comes in, and a clear cover over the rest of the
// screen closes it on a tap. The screen lays out its content and drawer by the three
// constraints; this moves them.

#include <functional>
#include <memory>
#include <string>

#include "ui/LayoutConstraint.h"
#include "ui/View.h"

namespace ui {
class Button;
}

struct SideDrawer {
  std::shared_ptr<ui::LayoutConstraint> contentLeading;
  std::shared_ptr<ui::LayoutConstraint> contentTrailing;
  std::shared_ptr<ui::LayoutConstraint> drawerTrailing;
  std::shared_ptr<ui::View> drawer;
  // Over the content while the drawer is open.
  std::shared_ptr<ui::View> cover;
  double width = 130;
  double duration = 0.3;

  bool isOpen() const { return contentLeading && contentLeading->constant() != 0; }
  // Slides the drawer in over `root`; a tap on the cover calls `onCoverTap`.
  void open(const std::shared_ptr<ui::View>& root, bool animated, std::function<void()> onCoverTap);
  // Slides it out; the drawer is hidden once out, unless it was opened again meanwhile.
  void close(const std::shared_ptr<ui::View>& root, bool animated);
  // A button of the drawer at `top`, as high as `height`: the title in white, system font 15.
  std::shared_ptr<ui::Button> addItem(const std::string& title, double top, double height) const;
  // Places `content` and the drawer within `bounds` by the constraints as they stand.
  void layout(const ui::Rect& bounds, ui::View& content) const;
  // The constraints for a drawer open or closed.
  void place(bool open) const;
};
