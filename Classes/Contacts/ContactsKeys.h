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

// Keys of the strings table that the IM contact list and the IM user search show.
namespace Strings {
inline constexpr const char* kSearch = "search";
inline constexpr const char* kRefreshData = "refreshData";
inline constexpr const char* kApplyTitle = "title.apply";
inline constexpr const char* kGroupTitle = "title.group";
inline constexpr const char* kPrompt = "prompt";
inline constexpr const char* kNotChatSelf = "friend.notChatSelf";
inline constexpr const char* kNotDeleteSelf = "friend.notDeleteSelf";
inline constexpr const char* kOk = "ok";
inline constexpr const char* kCancel = "cancel";
inline constexpr const char* kBlock = "friend.block";
inline constexpr const char* kAddFriendTitle = "friend.add";
inline constexpr const char* kInputName = "friend.inputNameToSearch";
inline constexpr const char* kNotAddSelf = "friend.notAddSelf";
inline constexpr const char* kRepeatInvite = "friend.repeatInvite";  // format: the applicant's name
inline constexpr const char* kRepeat = "friend.repeat";              // format: the buddy's name
inline constexpr const char* kRepeatApply = "friend.repeatApply";    // format: the name asked
inline constexpr const char* kSaySomething = "saySomething";
inline constexpr const char* kSomebodyInvite = "friend.somebodyInvite";  // format: the own name
inline constexpr const char* kSendApply = "friend.sendApply";
inline constexpr const char* kSendApplyFail = "friend.sendApplyFail";
inline constexpr const char* kSendApplySuccess = "friend.sendApplySuccess";
inline constexpr const char* kAdd = "add";
}  // namespace Strings

}  // namespace ContactsKeys
