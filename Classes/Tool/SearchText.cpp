/*
 * Trims what was typed, and matches it as a plain substring, byte for byte.
 */
#include "Tool/SearchText.h"

#include "base/Text.h"

namespace SearchText {

std::string query(std::string_view typed) { return base::text::trimmingBlank(typed); }

bool finds(std::string_view candidate, std::string_view wanted) { return candidate.find(wanted) != std::string_view::npos; }

}  // namespace SearchText
