#pragma once
// Colours from "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" text, alpha last. A text that
// cannot be read is logged and gives opaque black.

#include <string_view>

#include "ui/Color.h"

class UIColorHelper {
 public:
  static ui::Color colorWithRGBA(std::string_view text);
  // colorWithRGBA() with its alpha replaced.
  static ui::Color colorFromRGB(std::string_view text, double alpha);
};
