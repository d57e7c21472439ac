/*
 * Builds an ICU percent formatter for the stored locale at each call and returns its text as
 * UTF-8.
 */
#include "base/NumberFormatter.h"

#include <cmath>
#include <memory>
#include <utility>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include "base/Locale.h"

namespace base {

// Settled once: a later change of the device's locale does not reach this formatter.
NumberFormatter::NumberFormatter(Style style, std::string locale)
    : style_(style), locale_(locale.empty() ? Locale::current() : std::move(locale)) {}

std::string NumberFormatter::stringFromNumber(double number) const {
  if (!std::isfinite(number)) return {};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(
      icu::NumberFormat::createPercentInstance(icu::Locale::createCanonical(locale_.c_str()), status));
  // An ICU failure gives the same empty string as a number that is not finite.
  if (U_FAILURE(status) || !format) return {};
  icu::UnicodeString written;
  format->format(number, written);
  std::string text;
  written.toUTF8String(text);
  return text;
}

}  // namespace base
