#pragma once
// The texts of the contacts screens, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace ContactsTexts {

// FriendAddressBookStateViewController
namespace FriendAddressBookState {
inline constexpr const char* kTitle = "通讯录朋友";
inline constexpr const char* kRefusedText = "请在系统设置中允许访问通讯录";
inline constexpr const char* kNoDataText = "通讯录中没有手机号码";
}  // namespace FriendAddressBookState

}  // namespace ContactsTexts
