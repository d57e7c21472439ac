/*
 * Sorts IM names by prefix alone, with no lookup. The one-letter tests split all non-empty names
 * into three kinds, while the three-letter tests are stricter and decide what may be opened.
 */
#include "Messaging/ImName.h"

#include "base/Text.h"

namespace {

constexpr std::string_view kDoctorPrefix = "did_";
constexpr std::string_view kNameCardPrefix = "did";
constexpr std::string_view kPatientPagePrefix = "uid";
constexpr std::string_view kQuestionAreaPrefix = "qid";
constexpr std::size_t kKindPrefixLength = 4;
constexpr std::string_view kUnnamedPrefix = "用户";

}  // namespace

namespace ImName {

std::string doctor(std::string_view pid) {
  std::string name(kDoctorPrefix);
  name.append(pid);
  return name;
}

bool isDoctor(std::string_view name) { return name.starts_with('d'); }

bool isPatient(std::string_view name) { return name.starts_with('u'); }

bool isQuestionArea(std::string_view name) { return !name.empty() && !isDoctor(name) && !isPatient(name); }

// The assistant passes isDoctor as well, so a caller that treats it apart must ask this first. It
// fails opensNameCard, since its name starts with "doc".
bool isAssistant(std::string_view name) { return name == kAssistant; }

bool opensNameCard(std::string_view name) { return name.starts_with(kNameCardPrefix); }

bool opensPatientPage(std::string_view name) { return name.starts_with(kPatientPagePrefix); }

bool isQuestionAreaConversation(std::string_view name) { return name.starts_with(kQuestionAreaPrefix); }

std::string serverId(std::string_view name) {
  // Length is counted in UTF-16 units, not bytes. "uid_" alone has four and gives an empty
  // identifier.
  if (base::text::utf16Length(name) <= kKindPrefixLength) return {};
  return base::text::utf16Substr(name, kKindPrefixLength);
}

std::string displayName(std::string_view serverId) {
  std::string name(kUnnamedPrefix);
  name.append(serverId);
  return name;
}

}  // namespace ImName
