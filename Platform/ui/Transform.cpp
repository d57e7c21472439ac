#include "ui/Transform.h"

#include <algorithm>
#include <cmath>

namespace ui {

Transform Transform::translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
Transform Transform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
Transform Transform::rotation(double angle) {
  double cs = std::cos(angle), sn = std::sin(angle);
  return {cs, sn, -sn, cs, 0, 0};
}

Transform Transform::concat(const Transform& o) const {
  return {a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
          c * o.b + d * o.d,       tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Transform Transform::inverted() const {
  double det = a * d - b * c;
  if (std::fabs(det) < 1e-12) return *this;
  Transform inv{d / det, -b / det, -c / det, a / det, 0, 0};
  inv.tx = -(tx * inv.a + ty * inv.c);
  inv.ty = -(tx * inv.b + ty * inv.d);
  return inv;
}

Rect Transform::apply(const Rect& r) const {
  Rect s = r.standardized();
  Point corners[4] = {apply(Point{s.minX(), s.minY()}), apply(Point{s.maxX(), s.minY()}),
                      apply(Point{s.minX(), s.maxY()}), apply(Point{s.maxX(), s.maxY()})};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace ui
