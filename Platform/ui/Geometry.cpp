/*
 * Rectangle arithmetic that accepts negative widths and heights, and the text form of numbers and
 * rectangles. The four edge methods put each pair of edges in order, and containment, intersection
 * and insets build on them instead of on the raw origin and size.
 */
#include "ui/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }

Rect Rect::standardized() const { return {minX(), minY(), maxX() - minX(), maxY() - minY()}; }

bool Rect::contains(Point p) const {
  return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

Rect Rect::intersection(const Rect& other) const {
  double left = std::max(minX(), other.minX());
  double top = std::max(minY(), other.minY());
  double right = std::min(maxX(), other.maxX());
  double bottom = std::min(maxY(), other.maxY());
  // Rectangles that only touch share no area: a right edge at 10 against a left edge at 10 gives
  // the empty rectangle, and intersects answers false.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

Rect Rect::inset(const EdgeInsets& insets) const {
  Rect r = standardized();
  // Nothing is clamped: a width of 10 with insets of 8 and 8 becomes -6, which isEmpty reports as
  // empty.
  return {r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - insets.left - insets.right,
          r.size.height - insets.top - insets.bottom};
}

std::string formatNumber(double value) {
  // Rounding comes before the whole-number test, so 4.999 prints as "5", while 2.504 becomes
  // "2.50" and then loses its last zero.
  double rounded = std::round(value * 100) / 100;
  if (rounded == 0) rounded = 0;  // no "-0"
  char buffer[64];
  if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

std::string toString(const Rect& rect) {
  return "(" + formatNumber(rect.origin.x) + "," + formatNumber(rect.origin.y) + "," + formatNumber(rect.size.width) +
         "," + formatNumber(rect.size.height) + ")";
}

}  // namespace ui
