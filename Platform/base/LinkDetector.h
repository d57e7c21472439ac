#pragma once
// Web addresses in text, as the phone's data detector finds links for a chat bubble: an
// address that starts with "http://" or "https://" (any letter case), or with "www." (taken
// as http), at the start of a word, running over the characters an address may hold and
// leaving out punctuation that ends a sentence or closes a bracket it did not open. Text
// around it in another script (a Chinese sentence right after an address) is not part of
// it. Ranges count UTF-16 units, as the text views that show the links do. Any bytes are
// safe input; ill-formed UTF-8 ends an address.

#include <string>
#include <string_view>
#include <vector>

#include "base/Text.h"

namespace base::links {

struct Link {
  text::Range range;  // UTF-16 units of the text
  std::string url;    // as written, "http://" put before a "www." address
  bool operator==(const Link&) const = default;
};

// Every address in the text, in order, none overlapping.
std::vector<Link> find(std::string_view text);

}  // namespace base::links
