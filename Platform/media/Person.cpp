/*
 * Joins a person's names for display, choosing order and spacing by whether they are plain ASCII.
 */
#include "media/Person.h"

#include <algorithm>

namespace media {

namespace {
bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
}  // namespace

std::string Person::compositeName() const {
  if (firstName.empty()) return lastName;
  if (lastName.empty()) return firstName;
  // Both parts must pass; a mixed pair is joined family name first.
  if (isAscii(firstName) && isAscii(lastName)) return firstName + " " + lastName;
  return lastName + firstName;
}

}  // namespace media
