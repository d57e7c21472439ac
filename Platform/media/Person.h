#pragma once
// One entry of the address book: a name and the person's phone numbers.

#include <string>
#include <vector>

namespace media {

struct PhoneNumber {
  std::string label;  // "mobile", "home", ... as the entry says
  std::string number;
};

struct Person {
  std::string firstName;
  std::string lastName;
  std::vector<PhoneNumber> phones;

  // The name as the address book composes it: given name first for Latin names,
  // family name first and no space for names in other scripts; "" without either.
  std::string compositeName() const;
};

}  // namespace media
