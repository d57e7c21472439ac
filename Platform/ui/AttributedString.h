#pragma once
// Text with attributes over ranges: colour, font, underline and paragraph line spacing.
// Ranges count UTF-16 units, as the phone's attributed strings did.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Font.h"

namespace ui {

struct TextAttributes {
  std::optional<Color> foregroundColor;
  std::optional<Font> font;
  bool underline = false;
  std::optional<double> lineSpacing;
  bool operator==(const TextAttributes&) const = default;
};

class AttributedString {
 public:
  struct Run {
    std::size_t location = 0;  // UTF-16 units
    std::size_t length = 0;
    TextAttributes attributes;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  std::size_t length() const { return length_; }
  bool empty() const { return text_.empty(); }

  // Each sets one attribute over a range (clamped to the text), keeping the others.
  void addForegroundColor(std::size_t location, std::size_t length, Color color);
  void addFont(std::size_t location, std::size_t length, Font font);
  void addUnderline(std::size_t location, std::size_t length);
  void addLineSpacing(std::size_t location, std::size_t length, double spacing);

  // The attributes in force at one UTF-16 index (empty past the end).
  TextAttributes attributesAt(std::size_t index) const;
  // The runs of equal attributes that cover the text, in order.
  std::vector<Run> runs() const;
  // The largest line spacing set anywhere, 0 when none.
  double lineSpacing() const;

  bool operator==(const AttributedString&) const = default;

 private:
  template <typename Change>
  void apply(std::size_t location, std::size_t length, Change change);

  std::string text_;
  std::size_t length_ = 0;
  // One entry per UTF-16 unit: simple, and attributed texts on screens are short.
  std::vector<TextAttributes> perUnit_;
};

}  // namespace ui
