#pragma once
// How the question detail writes and measures its texts: grey 14-point lines 5 points
// apart within the bubbles' 236-point width, and answers shown without the server's
// "<b>" markers.

#include <memory>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Geometry.h"

namespace ui {
class Label;
}

namespace QuestionTextLayout {

inline constexpr double kTextWidth = 236;
inline constexpr double kFontSize = 14;
inline constexpr double kLineSpacing = 5;

ui::Color greyText();
ui::Color accent();
// The text in the grey font with its line spacing.
ui::AttributedString spaced(const std::string& text);
// The box the spaced text takes within the text width.
ui::Size measure(const std::string& text);
// A label for spaced text of any number of lines.
std::shared_ptr<ui::Label> textLabel();
// The text with every "<b>" and "</b>" taken out.
std::string withoutBold(std::string text);

}  // namespace QuestionTextLayout
