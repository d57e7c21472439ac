#pragma once
// An affine transform of a view about its centre: translate, scale, rotate and their products.

#include "ui/Geometry.h"

namespace ui {

struct Transform {
  // [a b 0; c d 0; tx ty 1], applied to row vectors: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Transform identity() { return {}; }
  static Transform translation(double tx, double ty);
  static Transform scale(double sx, double sy);
  // Counter-clockwise in radians, as on the phone (positive angles turn clockwise on screen, y pointing down).
  static Transform rotation(double angle);

  // This transform followed by `other`.
  Transform concat(const Transform& other) const;
  Transform translated(double x, double y) const { return translation(x, y).concat(*this); }
  Transform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
  Transform rotated(double angle) const { return rotation(angle).concat(*this); }
  // The inverse; the transform itself when it cannot be inverted.
  Transform inverted() const;
  bool isIdentity() const { return *this == Transform{}; }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The bounding box of the transformed rectangle.
  Rect apply(const Rect& r) const;

  bool operator==(const Transform&) const = default;
};

}  // namespace ui
