/*
 * Styles and measures the question detail's texts from one set of constants, so that a box from
 * `measure` matches text drawn with `spaced`.
 */
#include "Questions/QuestionTextLayout.h"

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextMeasure.h"

namespace QuestionTextLayout {

ui::Color greyText() { return ui::Color::rgba(0.2, 0.2, 0.2); }

ui::Color accent() { return ui::Color::rgb255(13, 195, 206); }

ui::AttributedString spaced(const std::string& text) {
  ui::TextAttributes attributes;
  attributes.font = ui::Font::systemFont(kFontSize);
  attributes.foregroundColor = greyText();
  attributes.lineSpacing = kLineSpacing;
  return ui::AttributedString(text, attributes);
}

ui::Size measure(const std::string& text) {
  // Empty text takes a zero box, with no measurement made.
  if (text.empty()) return {};
  return ui::TextMeasure::boundingRect(spaced(text), {kTextWidth, 0}, ui::UsesLineFragmentOrigin,
                                       ui::Font::systemFont(kFontSize))
      .size;
}

std::shared_ptr<ui::Label> textLabel() {
  auto label = ui::Label::create();
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setTextColor(greyText());
  return label;
}

std::string withoutBold(std::string text) {
  for (const char* marker : {"<b>", "</b>"}) {
    const std::string m(marker);
    // The search goes on from the cut, because the rest of the text has moved up to it:
    // "a<b>b</b>" becomes "ab</b>" in the first round and "ab" in the second.
    for (auto at = text.find(m); at != std::string::npos; at = text.find(m, at)) text.erase(at, m.size());
  }
  return text;
}

}  // namespace QuestionTextLayout
