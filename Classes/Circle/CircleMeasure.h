#pragma once
// How the circle's rows measure text and read colours: the bounding box of a text in the
// system font within a width and 8000 points, by line fragments with the font's leading,
// the last visible line truncated, unrounded.

#include <string>

#include "ui/Color.h"
#include "ui/Geometry.h"

namespace CircleMeasure {

inline constexpr double kTallest = 8000;

ui::Size sizeWithString(const std::string& text, double fontSize, double width);
// A colour of the form "#rrggbb".
ui::Color colour(const char* hex);
double screenWidth();

}  // namespace CircleMeasure
