#pragma once
// Writes numbers the way a locale writes them, through ICU. So far the percent style: a
// fraction as a whole percentage, rounded half to even (0.372 → "37%" in zh_CN, "37 %" in
// de_DE).

#include <string>

namespace base {

class NumberFormatter {
 public:
  enum class Style { Percent };

  // In the device's locale (base::Locale::current()) unless one is given.
  explicit NumberFormatter(Style style = Style::Percent, std::string locale = {});

  Style numberStyle() const { return style_; }
  const std::string& locale() const { return locale_; }

  // "" for a number that is not finite.
  std::string stringFromNumber(double number) const;

 private:
  Style style_;
  std::string locale_;
};

}  // namespace base
