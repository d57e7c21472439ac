/*
 * Builds colours from 0 to 255 components or a picture, and copies colours with another alpha,
 * without clamping values.
 */
#include "ui/Color.h"

namespace ui {

Color Color::rgb255(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a, {}}; }

Color Color::patternImage(std::shared_ptr<const Image> image) {
  Color c{0, 0, 0, 1, std::move(image)};
  return c;
}

Color Color::withAlpha(double a) const {
  Color c = *this;
  c.alpha = a;
  return c;
}

}  // namespace ui
