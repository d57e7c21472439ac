/*
 * Formats and parses dates through one ICU format object, built from the pattern, locale and time
 * zone kept beside it. rebuild() creates that object in the constructor and on a change of locale,
 * while a new pattern or zone is applied to the existing one. When ICU refuses the settings there
 * is no format object: formatting then gives an empty text and parsing gives nothing, until a
 * later rebuild succeeds.
 */
#include "base/DateFormatter.h"

#include <cmath>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "base/IcuSupport.h"
#include "base/Log.h"

namespace base {

namespace {

using detail::makeTimeZone;

icu::Locale makeLocale(const std::string& locale) { return icu::Locale::createCanonical(locale.c_str()); }

}  // namespace

struct DateFormatter::Impl {
  // Null while ICU refuses the current pattern and locale, so it is tested before each use.
  std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(std::string pattern, std::string locale, std::string timeZone)
    : pattern_(std::move(pattern)), locale_(std::move(locale)), timeZone_(std::move(timeZone)), impl_(std::make_unique<Impl>()) {
  if (!makeTimeZone(timeZone_)) {
    logOnce(LogLevel::Warning, "DateFormatter.timeZone." + timeZone_,
            "DateFormatter: unknown time zone \"" + timeZone_ + "\", using the process's");
    // Cleared so that timeZone() reports the process's zone, which is the one rebuild() then
    // takes.
    timeZone_.clear();
  }
  rebuild();
}

// Defaulted here because destroying the unique_ptr needs the complete Impl.
DateFormatter::~DateFormatter() = default;

DateFormatter::DateFormatter(const DateFormatter& other)
    : pattern_(other.pattern_), locale_(other.locale_), timeZone_(other.timeZone_), impl_(std::make_unique<Impl>()) {
  // The ICU object is cloned, so changing the pattern or zone of one copy leaves the other alone.
  if (other.impl_->format) impl_->format.reset(other.impl_->format->clone());
}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
  // The copy is complete before it is moved in, so a copy that throws leaves this formatter as it
  // was.
  if (this != &other) *this = DateFormatter(other);
  return *this;
}

// A moved-from formatter has no Impl and must be assigned to before it is copied, set, or asked to
// format or parse.
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

void DateFormatter::setDateFormat(std::string pattern) {
  pattern_ = std::move(pattern);
  if (impl_->format) {
    impl_->format->applyPattern(icu::UnicodeString::fromUTF8(pattern_));
  } else {
    // With no format object to change in place, the new pattern gets a full build, which may
    // succeed where the last one failed.
    rebuild();
  }
}

void DateFormatter::setLocale(std::string locale) {
  locale_ = std::move(locale);
  rebuild();
}

bool DateFormatter::setTimeZone(const std::string& identifier) {
  std::unique_ptr<icu::TimeZone> zone = makeTimeZone(identifier);
  if (!zone) return false;
  timeZone_ = identifier;
  // ICU takes ownership of the zone. Without a format object the identifier is still kept, and the
  // next rebuild() applies it.
  if (impl_->format) impl_->format->adoptTimeZone(zone.release());
  return true;
}

void DateFormatter::rebuild() {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_), makeLocale(locale_), status);
  if (U_FAILURE(status)) {
    logOnce(LogLevel::Warning, "DateFormatter.pattern." + pattern_,
            "DateFormatter: ICU refused pattern \"" + pattern_ + "\" in locale " + locale_);
    impl_->format.reset();
    return;
  }
  // Foundation's formatters read strictly; ICU's default is lenient ("2017-02-30" would pass).
  format->setLenient(false);
  if (std::unique_ptr<icu::TimeZone> zone = makeTimeZone(timeZone_)) format->adoptTimeZone(zone.release());
  impl_->format = std::move(format);
}

std::string DateFormatter::stringFromDate(Date date) const {
  const double seconds = date.timeIntervalSince1970();
  if (!impl_->format || !std::isfinite(seconds)) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out;
  // ICU counts in milliseconds: 1.5 seconds goes in as 1500.
  impl_->format->format(seconds * 1000.0, out, nullptr, status);
  std::string text;
  if (U_SUCCESS(status)) out.toUTF8String(text);
  return text;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
  if (!impl_->format || text.empty()) return std::nullopt;
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  const UDate millis = impl_->format->parse(unicode, position);
  // ICU stops quietly at the first character it can't use, so the end position is compared too:
  // "2017-02-28x" under "yyyy-MM-dd" stops at 10 of 11 and is refused. Both count UTF-16 units,
  // not the bytes of `text`.
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
  return Date(millis / 1000.0);
}

bool DateFormatter::is12HourLocale(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(makeLocale(locale), status));
  if (U_FAILURE(status) || !generator) return false;
  const icu::UnicodeString pattern = generator->getBestPattern(u"j", status);
  if (U_FAILURE(status)) return false;
  bool quoted = false;
  for (int32_t i = 0; i < pattern.length(); ++i) {
    const char16_t c = pattern.charAt(i);
    // Letters between quotes are literal text, not hour fields; a doubled quote flips the flag
    // twice and so changes nothing.
    if (c == u'\'') {
      quoted = !quoted;
    } else if (!quoted && (c == u'h' || c == u'K')) {
      return true;
    }
  }
  return false;
}

}  // namespace base
