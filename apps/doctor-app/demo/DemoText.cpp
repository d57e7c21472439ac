/*
 * Reads request texts for the demo's routes, handing blank, trim and key rules to base::text so
 * they match the application's; it holds no state.
 */
#include "demo/DemoText.h"

#include "base/Text.h"

namespace DemoText {

std::string parameter(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

bool isBlank(std::string_view text) {
  return base::text::isBlank(text);
}

std::string query(std::string_view text) { return base::text::trimmingBlank(text); }

std::string key(std::string_view text) { return base::text::keyText(text); }

}  // namespace DemoText
