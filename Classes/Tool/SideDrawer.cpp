/*
 * Moves a screen's content and its right-hand drawer together by rewriting the constants of three
 * layout constraints. open and close set them through place, animated or at once, and then ask the
 * root view for a layout pass; layout turns the constants into frames. The constants are also the
 * state: a leading constant other than 0 means open. open lays a clear cover over the strip beside
 * the drawer, and close takes it away.
 */
#include "Tool/SideDrawer.h"

#include <utility>

#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"

std::shared_ptr<ui::Button> SideDrawer::addItem(const std::string& title, double top, double height) const {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, top, width, height});
  button->setTitle(title);
  button->setTitleColor(ui::Color::whiteColor());
  button->titleLabel()->setFont(ui::Font::systemFont(15));
  if (drawer) drawer->addSubview(button);
  return button;
}

void SideDrawer::layout(const ui::Rect& bounds, ui::View& content) const {
  const double leading = contentLeading->constant();
  // Open, with width 130 and bounds 320 wide: leading -130 and trailing 130 give x = -130 and a
  // width of 320 + 130 - 130 = 320, so the content shifts without shrinking. The drawer stands at
  // 320 - 130 - 0 = 190; closed, its trailing -130 puts it at 320, just past the edge.
  content.setFrame({leading, 0, bounds.width() - leading - contentTrailing->constant(), bounds.height()});
  if (drawer) drawer->setFrame({bounds.width() - width - drawerTrailing->constant(), 0, width, bounds.height()});
}

// Needs all three constraints set: unlike the drawer, they are used unchecked.
void SideDrawer::place(bool open) const {
  contentLeading->setConstant(open ? -width : 0);
  contentTrailing->setConstant(open ? width : 0);
  drawerTrailing->setConstant(open ? 0 : -width);
}

void SideDrawer::open(const std::shared_ptr<ui::View>& root, bool animated, std::function<void()> onCoverTap) {
  if (!root || !drawer) return;
  drawer->setHidden(false);
  // The animation works on a copy that shares the same constraints, so it does not depend on this
  // struct staying alive.
  SideDrawer moved = *this;
  auto changes = [moved, root] {
    moved.place(true);
    root->layoutIfNeeded();
  };
  if (animated)
    ui::View::animate(duration, changes);
  else
    changes();
  // A repeated open replaces the cover, so covers do not pile up and the tap runs the newest
  // onCoverTap.
  if (cover) cover->removeFromSuperview();
  const ui::Rect bounds = root->bounds();
  cover = ui::View::create({0, 0, bounds.width() - width, bounds.height()});
  cover->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addAction([onCoverTap = std::move(onCoverTap)](ui::GestureRecognizer&) {
    if (onCoverTap) onCoverTap();
  });
  cover->addGestureRecognizer(tap);
  root->addSubview(cover);
}

void SideDrawer::close(const std::shared_ptr<ui::View>& root, bool animated) {
  if (!root || !drawer) return;
  SideDrawer moved = *this;
  moved.cover.reset();
  auto changes = [moved, root] {
    moved.place(false);
    root->layoutIfNeeded();
  };
  // Weak, so that a pending hide does not by itself keep the drawer or its constraint alive.
  std::weak_ptr<ui::View> shown = drawer;
  std::weak_ptr<ui::LayoutConstraint> leading = contentLeading;
  auto hide = [shown, leading](bool) {
    // Opened again meanwhile: it stays.
    auto view = shown.lock();
    auto constraint = leading.lock();
    if (view && constraint && constraint->constant() == 0) view->setHidden(true);
  };
  if (animated) {
    ui::View::animate(duration, changes, hide);
  } else {
    changes();
    hide(true);
  }
  if (cover) cover->removeFromSuperview();
  cover.reset();
}
