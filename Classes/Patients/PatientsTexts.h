#pragma once
// The texts of the patients' screens, by screen. Tests write them out themselves, so a
// changed text is a changed test.

namespace PatientsTexts {

// UpdateGroupViewController
namespace UpdateGroup {
inline constexpr const char* kTitle = "所在分组";
}  // namespace UpdateGroup

}  // namespace PatientsTexts
