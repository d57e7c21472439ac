#pragma once
// The analytics events, search kinds and ids the reference screens share.

namespace ReferencesKeys {

// The department the guide list opens with: every guide.
inline constexpr const char* kAllDepartments = "0";
// The common search's kind for guides.
inline constexpr const char* kGuideFlag = "guide";

inline constexpr const char* kDepartmentEvent = "Departmentclassification";
inline constexpr const char* kSearchEvent = "znsearch";

}  // namespace ReferencesKeys
