#pragma once
// The analytics events of the contacts screens.

namespace ContactsKeys {

// AddNewFriendViewController's menu rows, in order, and its keyword search.
inline constexpr const char* kDepartmentEvent = "department";
inline constexpr const char* kHospitalEvent = "hospital";
inline constexpr const char* kLocalEvent = "local";
inline constexpr const char* kAddressListEvent = "addresslist";
inline constexpr const char* kFriendSearchEvent = "friendsearch";

// FriendAddressBookStateTableViewCell's button.
inline constexpr const char* kAddressBookButtonEvent = "telenumberadd";

// InviteFriendViewController's rows, in order.
inline constexpr const char* kInviteWeChatEvent = "WeChat";
inline constexpr const char* kInviteQQEvent = "QQ";
inline constexpr const char* kInvitePhoneEvent = "telenumber";

}  // namespace ContactsKeys
