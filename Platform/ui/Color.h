#pragma once
// A colour as red, green, blue and alpha from 0 to 1, or a picture repeated as a pattern.

#include <memory>

namespace ui {

class Image;

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 0;
  // Set for a pattern colour: the picture tiles the area and the components stay 0.
  std::shared_ptr<const Image> pattern;

  static Color rgba(double red, double green, double blue, double alpha = 1.0) { return {red, green, blue, alpha, {}}; }
  // Components from 0 to 255, alpha from 0 to 1.
  static Color rgb255(int red, int green, int blue, double alpha = 1.0);
  static Color white(double white, double alpha = 1.0) { return {white, white, white, alpha, {}}; }
  static Color patternImage(std::shared_ptr<const Image> image);

  static Color blackColor() { return white(0.0); }
  static Color darkGrayColor() { return white(1.0 / 3); }
  static Color grayColor() { return white(0.5); }
  static Color lightGrayColor() { return white(2.0 / 3); }
  static Color whiteColor() { return white(1.0); }
  static Color clearColor() { return white(0.0, 0.0); }
  static Color redColor() { return rgba(1, 0, 0); }
  static Color greenColor() { return rgba(0, 1, 0); }
  static Color blueColor() { return rgba(0, 0, 1); }

  Color withAlpha(double a) const;
  bool isClear() const { return alpha <= 0 && !pattern; }
  bool operator==(const Color&) const = default;
};

}  // namespace ui
