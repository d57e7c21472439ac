#pragma once
// A failure reported by a device stand-in: where it comes from, a code the caller
// can test, and texts for the user.

#include <string>

namespace media {

struct Error {
  std::string domain;
  int code = 0;
  std::string description;
  std::string recoverySuggestion;
};

}  // namespace media
