/*
 * Shows a badge whose picture, visibility and size are worked out anew from its value in
 * setBadgeValue, and pins it to a tab button or another view. The font has to be set before the
 * value, as setFont changes the title but does not measure again. The value in turn comes before
 * the pinning, which reads it and the frame to find the position. Tab buttons are found by
 * searching the views of the controller's tab shell.
 */
#include "Tool/BadgeValueButton.h"

#include "Tool/NSStringExtension.h"
#include "Tool/TabButtonHost.h"
#include "base/Text.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"

namespace {

constexpr const char* kBadgeImage = "main_badge_btn";
constexpr const char* kDotImage = "no_badge_btn";

// The custom tab bar laid over the shell's own bar: the first one in the tree.
std::shared_ptr<TabButtonHost> findTabBar(const std::shared_ptr<ui::View>& view) {
  // The view itself is tried before its subviews, which are searched depth first.
  if (auto bar = std::dynamic_pointer_cast<TabButtonHost>(view)) return bar;
  for (const auto& subview : view->subviews())
    if (auto bar = findTabBar(subview)) return bar;
  return nullptr;
}

}  // namespace

std::shared_ptr<BadgeValueButton> BadgeValueButton::create(ui::Rect frame) {
  return std::make_shared<BadgeValueButton>(frame);
}

BadgeValueButton::BadgeValueButton(ui::Rect frame) : ui::Button(Type::Custom, frame) {
  setHidden(true);
  setUserInteractionEnabled(false);
  titleLabel()->setFont(ui::Font::systemFont(font_));
}

void BadgeValueButton::setFont(int font) {
  font_ = font;
  titleLabel()->setFont(ui::Font::systemFont(font_));
}

void BadgeValueButton::setBadgeValue(std::optional<std::string> value) {
  badgeValue_ = std::move(value);
  // Set before the sizing, because the last case below takes its size from this picture.
  setBackgroundImage(ui::Image::named(hasCharacters() ? kBadgeImage : kDotImage));
  if (!badgeValue_) {
    setHidden(true);
    return;
  }
  setHidden(false);
  setTitle(*badgeValue_);
  const auto measured = NSStringExtension::heightForString(
      *badgeValue_, ui::Size{ui::Screen::main().bounds().size.width, 999}, ui::Font::systemFont(font_));
  const double w = measured.size.width;
  const double h = measured.size.height;
  const auto characters = base::text::utf16Length(*badgeValue_);
  auto frame = this->frame();
  // Changes the size and keeps the origin, so a badge already pinned stays in place. Without a
  // radius the corner and clipping settings are left alone.
  auto shape = [&](double width, double height, std::optional<double> radius) {
    frame.size = {width, height};
    setFrame(frame);
    if (radius) {
      setCornerRadius(*radius);
      setClipsToBounds(true);
    }
  };
  // Font 10 has sizes of its own: the empty value is hidden instead of shown as a dot, and four or
  // more characters keep the frame as it was. Two characters measuring 11 by 12 give 21 by 15.
  if (font_ == 10) {
    if (characters == 0)
      setHidden(true);
    else if (characters == 1)
      shape(w + 9, h + 3, 8);
    else if (characters <= 3)
      shape(w + 10, h + 3, 8);
    return;
  }
  if (characters == 1) {
    shape(w + 11, h + 4, 9);
  } else if (characters == 2) {
    shape(w + 11, h + 2, 8);
  } else if (characters == 3) {
    shape(w + 12, h + 4, 9);
  } else {
    // Reached by the dot, which has no characters, and by four or more characters. The picture
    // chosen above sets the size: one of 10 by 10 gives 13 by 13.
    const auto background = currentBackgroundImage()->size();
    shape(background.width + 3, background.height + 3, std::nullopt);
  }
}

void BadgeValueButton::badgeValueWithViewController(const ui::ViewController& controller, int type) {
  if (type < 0 || type > 3) return;
  auto shell = controller.tabBarController();
  if (!shell) return;
  auto bar = findTabBar(shell->view());
  if (!bar) return;
  auto button = bar->tabButtonAt(type);
  if (!button) return;
  // Positions are fractions of a quarter of the screen width. At a width of 320 a quarter is 80,
  // so a count sits at (44, 1) and a dot at (48, 5).
  const double quarter = ui::Screen::main().bounds().size.width / 4;
  auto frame = this->frame();
  frame.origin = hasCharacters() ? ui::Point{quarter * 0.55, 1} : ui::Point{quarter * 0.6, 5};
  setFrame(frame);
  button->addSubview(shared_from_this());
}

void BadgeValueButton::removeDotsWithViewController(const ui::ViewController& controller, int type) {
  auto shell = controller.tabBarController();
  if (!shell) return;
  auto bar = findTabBar(shell->view());
  auto button = bar ? bar->tabButtonAt(type) : nullptr;
  if (!button) return;
  // The list is copied first, since removing a badge changes the button's subviews during the
  // loop.
  const auto subviews = button->subviews();
  // Only a value that is present and empty equals ""; a badge without any value does not match and
  // stays.
  for (const auto& subview : subviews)
    if (auto badge = std::dynamic_pointer_cast<BadgeValueButton>(subview); badge && badge->badgeValue() == "")
      badge->removeFromSuperview();
}

void BadgeValueButton::badgeValueWithView(const std::shared_ptr<ui::View>& view, int type) {
  auto frame = this->frame();
  const double viewWidth = view->bounds().size.width;
  // Types 4 and 5 move only a badge with characters; otherwise the origin stays as it is. In a
  // view 100 wide, a badge 20 wide goes to x 78 for type 5 and to x 28 for type 4.
  if (type == 6) {
    frame.origin = {33, 7};
  } else if (type == 5 && hasCharacters()) {
    frame.origin = {viewWidth - frame.size.width - 2, 1};
  } else if (type == 4 && hasCharacters()) {
    frame.origin = {viewWidth / 2 - frame.size.width - 2, 1};
  }
  setFrame(frame);
  view->addSubview(shared_from_this());
}
