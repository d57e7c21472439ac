/*
 * Turns texts, colour strings and posts into the sizes and colours that rows are laid out with. A
 * post's media height comes from its link card if it has one, otherwise from its picture count.
 */
#include "Circle/CircleMeasure.h"

#include <algorithm>

#include "Circle/PhotoContainer.h"
#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace {
constexpr double kCardShift = 77;
constexpr double kCardShiftWithoutText = 41;
}  // namespace

namespace CircleMeasure {

ui::Size sizeWithString(const std::string& text, double fontSize, double width) {
  const ui::Rect box = ui::TextMeasure::boundingRect(
      text, {width, kTallest},
      ui::UsesLineFragmentOrigin | ui::UsesFontLeading | ui::TruncatesLastVisibleLine, ui::Font::systemFont(fontSize));
  return box.size;
}

ui::Color colour(const char* hex) {
  // A string that cannot be read as a colour gives black.
  return UIColorExtension::colorWithHexString(hex).value_or(ui::Color::blackColor());
}

double screenWidth() { return ui::Screen::main().bounds().width(); }

int pictureCount(const RelaNameMode& post) {
  return static_cast<int>(std::min<std::size_t>(post.minimgs.size(), PhotoContainer::kTiles));
}

// Where a row's bar moves below its first place for the pictures.
double pictureRoom(int count) {
  // One picture has a height of its own; more go three to a row, each further row adding 65: 76,
  // 141, 206.
  if (count <= 0) return 0;
  if (count == 1) return 136;
  if (count <= 3) return 76;
  if (count <= 6) return 141;
  return 206;
}

double mediaHeight(const RelaNameMode& post) {
  // A link wins over pictures: a post with both gets room for the card alone.
  if (!post.share.share_link.empty()) return post.content.empty() ? kCardShiftWithoutText : kCardShift;
  return pictureRoom(pictureCount(post));
}

}  // namespace CircleMeasure
