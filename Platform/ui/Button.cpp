/*
 * Keeps titles, colours and pictures by control state and pushes those of the current state into a
 * label and an image view. Changing one of them, or the state, goes through refresh, which also
 * asks for layout. Layout then sets the picture and title side by side, picture first, using the
 * same measured sizes that sizeThatFits adds up.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"

namespace ui {

namespace {
// Matches the whole state value, then falls back to Normal. With entries for Normal and 1, state 3
// gets Normal's. The pointer leads into the map, so it is good only until that entry is erased.
template <typename Map>
auto lookup(const Map& map, unsigned state) -> const typename Map::mapped_type* {
  if (auto it = map.find(state); it != map.end()) return &it->second;
  if (auto it = map.find(Control::Normal); it != map.end()) return &it->second;
  return nullptr;
}
}  // namespace

std::shared_ptr<Button> Button::create(Type type, Rect frame) { return std::make_shared<Button>(type, frame); }

Button::Button(Type type, Rect frame)
    : Control(frame), type_(type), titleLabel_(Label::create()), imageView_(ImageView::create()) {
  titleLabel_->setFont(Font::systemFont(15));
  titleLabel_->setTextAlignment(TextAlignment::Center);
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
  if (title) {
    titles_[state] = std::move(title);
  } else {
    // Erasing lets the state take Normal's title again, whereas an empty string stays as an entry
    // and hides it.
    titles_.erase(state);
  }
  refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
  auto found = lookup(titles_, state);
  return found ? *found : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
  if (color) {
    titleColors_[state] = std::move(*color);
  } else {
    titleColors_.erase(state);
  }
  refresh();
}

Color Button::titleColorForState(unsigned state) const {
  if (auto found = lookup(titleColors_, state)) return *found;
  return type_ == Type::System ? tintColor() : Color::whiteColor();
}

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
  // A null picture is stored, not erased, so that state shows none instead of falling back to
  // Normal's.
  images_[state] = std::move(image);
  refresh();
}

std::shared_ptr<const Image> Button::imageForState(unsigned state) const {
  auto found = lookup(images_, state);
  return found ? *found : nullptr;
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
  backgrounds_[state] = std::move(image);
  refresh();
}

std::shared_ptr<const Image> Button::backgroundImageForState(unsigned state) const {
  auto found = lookup(backgrounds_, state);
  return found ? *found : nullptr;
}

void Button::stateChanged() { refresh(); }

void Button::refresh() {
  titleLabel_->setText(currentTitle());
  titleLabel_->setTextColor(currentTitleColor());
  imageView_->setImage(currentImage());
  setNeedsLayout();
}

Size Button::imageSize() const {
  auto image = currentImage();
  return image ? image->size() : Size{};
}

Size Button::titleSize() const {
  std::string title = currentTitle();
  if (title.empty()) return {};
  return TextLayout::measure(title, titleLabel_->font(), {}, 1, LineBreakMode::TruncateMiddle);
}

// For an area starting at 10 and 100 wide, a picture of 20 and a title of 50, Left gives 10, Right
// 110 - 70 = 40 and Center 10 + 30 / 2 = 25. A pair wider than the area starts before its left
// edge unless aligned Left or Fill.
double Button::pairStart(const Rect& area) const {
  double total = imageSize().width + titleSize().width;
  switch (contentHorizontalAlignment()) {
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Fill: return area.minX();
    case HorizontalAlignment::Right: return area.maxX() - total;
    case HorizontalAlignment::Center: break;
  }
  return area.minX() + (area.width() - total) / 2;
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const {
  Rect area = contentRect.inset(imageInsets_);
  Size size = imageSize();
  return {pairStart(area), area.midY() - size.height / 2, size.width, size.height};
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const {
  Rect area = contentRect.inset(titleInsets_);
  Size image = imageSize();
  Size title = titleSize();
  double x = pairStart(area) + image.width;
  // The title gets only the room after the picture: with x at 30 and the area ending at 110, a
  // title of 90 is cut to 80. The outer max keeps the width from going negative.
  double width = std::max(0.0, std::min(title.width, area.maxX() - x));
  return {x, area.midY() - title.height / 2, width, title.height};
}

// Ignores the offered size. Title and picture insets shift their parts without counting here, a
// background picture sets a minimum, and rounding up keeps the fit from falling a fraction short
// of the text.
Size Button::sizeThatFits(Size) const {
  Size image = imageSize(), title = titleSize();
  Size fit{image.width + title.width + contentInsets_.left + contentInsets_.right,
           std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom};
  if (auto background = currentBackgroundImage()) {
    fit.width = std::max(fit.width, background->size().width);
    fit.height = std::max(fit.height, background->size().height);
  }
  return {std::ceil(fit.width), std::ceil(fit.height)};
}

void Button::layoutSubviews() {
  Rect content = contentRectForBounds(bounds());
  imageView_->setFrame(imageRectForContentRect(content));
  titleLabel_->setFrame(titleRectForContentRect(content));
}

void Button::inspect(InspectorLine& line) const {
  if (auto title = titleForState(state()); title && !title->empty()) line.text(*title);
  line.image("image", currentImage());
  line.image("background", currentBackgroundImage());
  Control::inspect(line);
}

}  // namespace ui
