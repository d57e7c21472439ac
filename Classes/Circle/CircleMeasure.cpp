#include "Circle/CircleMeasure.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace CircleMeasure {

ui::Size sizeWithString(const std::string& text, double fontSize, double width) {
  const ui::Rect box = ui::TextMeasure::boundingRect(
      text, {width, kTallest},
      ui::UsesLineFragmentOrigin | ui::UsesFontLeading | ui::TruncatesLastVisibleLine, ui::Font::systemFont(fontSize));
  return box.size;
}

ui::Color colour(const char* hex) {
  return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::blackColor());
}

double screenWidth() { return ui::Screen::main().bounds().width(); }

}  // namespace CircleMeasure
