#pragma once
// How the circle's rows and pages measure text and pictures, and read colours: the bounding
// box of a text in the system font within a width and 8000 points, by line fragments with
// the font's leading, the last visible line truncated, unrounded; the room a post's pictures
// or link card take.

#include <string>

#include "Circle/RelaNameMode.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace CircleMeasure {

inline constexpr double kTallest = 8000;

ui::Size sizeWithString(const std::string& text, double fontSize, double width);
// A colour of the form "#rrggbb".
ui::Color colour(const char* hex);
double screenWidth();

// The pictures a post's grid shows (at most nine) and the room they take under the text.
int pictureCount(const RelaNameMode& post);
double pictureRoom(int count);
// What the link card or the pictures add to a post's row.
double mediaHeight(const RelaNameMode& post);

}  // namespace CircleMeasure
