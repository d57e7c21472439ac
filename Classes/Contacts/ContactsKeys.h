#pragma once
// The analytics events of the contacts screens.

namespace ContactsKeys {

// AddNewFriendViewController's menu rows, in order, and its keyword search.
inline constexpr const char* kDepartmentEvent = "department";
inline constexpr const char* kHospitalEvent = "hospital";
inline constexpr const char* kLocalEvent = "local";
inline constexpr const char* kAddressListEvent = "addresslist";
inline constexpr const char* kFriendSearchEvent = "friendsearch";

}  // namespace ContactsKeys
