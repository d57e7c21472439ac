#include "demo/DemoText.h"

#include "base/Text.h"

namespace DemoText {

bool isBlank(std::string_view text) {
  return base::text::isBlank(text);
}

std::string query(std::string_view text) { return base::text::trimmingBlank(text); }

std::string key(std::string_view text) { return base::text::keyText(text); }

}  // namespace DemoText
