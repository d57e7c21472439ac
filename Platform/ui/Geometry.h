#pragma once
// Plain geometry in points: the values every view, layout and hit test is made of.

#include <algorithm>
#include <string>

namespace ui {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double x() const { return origin.x; }
  double y() const { return origin.y; }
  double width() const { return size.width; }
  double height() const { return size.height; }
  double minX() const;
  double minY() const;
  double maxX() const;
  double maxY() const;
  double midX() const { return (minX() + maxX()) / 2; }
  double midY() const { return (minY() + maxY()) / 2; }
  Point center() const { return {midX(), midY()}; }

  // No area (a zero or negative width or height).
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // The same rectangle with a non-negative width and height.
  Rect standardized() const;
  // Left and top edges included, right and bottom excluded.
  bool contains(Point p) const;
  bool intersects(const Rect& other) const;
  // The common part; an empty rectangle at the origin when there is none.
  Rect intersection(const Rect& other) const;
  Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
  // Shrinks by positive insets, grows by negative ones.
  Rect inset(const EdgeInsets& insets) const;
  Rect insetBy(double dx, double dy) const { return inset({dy, dx, dy, dx}); }

  bool operator==(const Rect&) const = default;
};

// Numbers as the inspector prints them: whole numbers without decimals, others with at most two.
std::string formatNumber(double value);
// "(x,y,w,h)"
std::string toString(const Rect& rect);

// The smallest rectangle holding the four corners of `r` after `map` moved each one
// (a rectangle through a transform or into another view's coordinates).
template <typename Map>
Rect boundsOfMappedCorners(const Rect& r, Map&& map) {
  Rect s = r.standardized();
  Point corners[4] = {map(Point{s.minX(), s.minY()}), map(Point{s.maxX(), s.minY()}),
                      map(Point{s.minX(), s.maxY()}), map(Point{s.maxX(), s.maxY()})};
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace ui
