/*
 * Builds, multiplies and inverts affine matrices for row vectors, so in a product the left operand
 * acts first.
 */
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
  // A flattening transform such as scale(0, 1) has determinant 0, and dividing by it would give
  // infinities.
  if (std::fabs(det) < 1e-12) return *this;
  Transform inv{d / det, -b / det, -c / det, a / det, 0, 0};
  // Sends the old offset back through the inverted linear part: scale 2 with tx 10 gives 0.5 and
  // -5.
  inv.tx = -(tx * inv.a + ty * inv.c);
  inv.ty = -(tx * inv.b + ty * inv.d);
  return inv;
}

Rect Transform::apply(const Rect& r) const {
  return boundsOfMappedCorners(r, [this](Point p) { return apply(p); });
}

}  // namespace ui
