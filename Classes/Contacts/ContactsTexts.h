/*
 * Holds the wording of the contacts screens as compile-time strings, one nested namespace for each
 * screen or group of screens. The nesting lets names such as kTitle and kAdd repeat with different
 * texts, so a use has to name its screen. Texts ending in Format are printf-style patterns whose
 * %s places are filled by the screen. Being inline constexpr, the constants can be included in
 * many source files without duplicate definitions.
 */
#pragma once
// The texts of the contacts screens, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace ContactsTexts {

// Shared by the contacts screens' alerts.
inline constexpr const char* kAlertTitle = "提示";
// Differs from kCameraRefusedButton, the camera alert's own button text.
inline constexpr const char* kAlertButton = "确定";
inline constexpr const char* kCancel = "取消";

// FriendAddressBookStateViewController
namespace FriendAddressBookState {
inline constexpr const char* kTitle = "通讯录朋友";
inline constexpr const char* kRefusedText = "请在系统设置中允许访问通讯录";
inline constexpr const char* kNoDataText = "通讯录中没有手机号码";
inline constexpr const char* kAdd = "添加";
inline constexpr const char* kInvite = "邀请";
// State texts paired with the actions above: kInvite becomes kInvited, and kAdd becomes kAdded.
inline constexpr const char* kInvited = "已邀请";
inline constexpr const char* kAdded = "已添加";
inline constexpr const char* kInviteSent = "已向您的朋友发送邀请";
}  // namespace FriendAddressBookState

// InviteFriendViewController
namespace InviteFriend {
// The same words as NameCard::kInvite, held separately; rewording one leaves the other as it was.
inline constexpr const char* kTitle = "邀请好友";
inline constexpr const char* kWeChat = "微信中邀请";
inline constexpr const char* kQQ = "QQ邀请";
inline constexpr const char* kPhone = "手机号码邀请";
// The app's name is written out here, in kShareText and in QRCode::kCameraRefused, so a renamed
// app means changing all three.
inline constexpr const char* kShareTitle = "快来跟我一起使用Calyra吧！";
inline constexpr const char* kShareText = "正在使用Calyra，它不仅可以让我在线坐诊，还可以与医界好友共同学习交流！";
}  // namespace InviteFriend

// NameCardViewController
namespace NameCard {
inline constexpr const char* kTitle = "名片夹";
inline constexpr const char* kNewFriends = "新朋友";
inline constexpr const char* kAssistantName = "我的助理";
inline constexpr const char* kNoFriends = "暂无数据";
inline constexpr const char* kAddFriend = "添加新朋友";
inline constexpr const char* kInvite = "邀请好友";
inline constexpr const char* kScan = "扫一扫";
}  // namespace NameCard

// NameCardInfoViewController
namespace NameCardInfo {
inline constexpr const char* kTitle = "详细资料";
// Takes two strings, the first directly after the word for "user": "7" and "X" give "用户7   X". The
// three spaces are part of the layout; Apply::kUnnamedFormat has two.
inline constexpr const char* kUnnamedFormat = "用户%s   %s";
inline constexpr const char* kNameFormat = "%s   %s";
inline constexpr const char* kNoPosts = "暂无动态";
inline constexpr const char* kNoSynopsis = "这个人很懒，连个人简介都懒得写。";
inline constexpr const char* kPosts = "实名动态";
inline constexpr const char* kSendMessage = "发消息";
inline constexpr const char* kDeleteFriend = "删除好友";
// Warns that after the deletion no messages can be received from or sent to the friend.
inline constexpr const char* kDeleteWarning = "删除该好友后将不会再接收到TA消息和不能给TA发送消息！";
inline constexpr const char* kDeleted = "删除成功";
inline constexpr const char* kDeleteFailed = "删除失败";
}  // namespace NameCardInfo

// ApplyViewController and ApplyFriendWaitConfirmViewController
namespace Apply {
inline constexpr const char* kTitle = "新朋友";
inline constexpr const char* kConfirmTitle = "详细资料";
inline constexpr const char* kUnnamedFormat = "用户%s  %s";
// Two strings with two spaces between them, and no "user" prefix as in kUnnamedFormat.
inline constexpr const char* kPairFormat = "%s  %s";
inline constexpr const char* kAccept = "接受";
inline constexpr const char* kIgnore = "忽略";
inline constexpr const char* kAccepted = "已接受";
inline constexpr const char* kIgnored = "已忽略";
inline constexpr const char* kGreeting = "我们现在已经是好友了，现在可以聊天啦！";
// Takes one string, unlike the two formats above; passing "7" gives "用户7".
inline constexpr const char* kUserFormat = "用户%s";
// Says that the network connection failed, the same words as InputAuth::kNetworkFailed.
inline constexpr const char* kAddFailed = "网络连接失败";
}  // namespace Apply

// SearchFriendInfoViewController
namespace SearchFriendInfo {
inline constexpr const char* kAddFriend = "加为好友";
}  // namespace SearchFriendInfo

// FriendListTableViewCell
namespace FriendList {
inline constexpr const char* kAdd = "添加";
// Two strings separated by four spaces; an empty second string still leaves the spaces at the end.
inline constexpr const char* kPlaceFormat = "%s    %s";
}  // namespace FriendList

// AddNewFriendViewController
namespace AddNewFriend {
inline constexpr const char* kTitle = "添加新朋友";
inline constexpr const char* kAddressBook = "通讯录/导入通讯录";
inline constexpr const char* kNoResults = "无结果";
}  // namespace AddNewFriend

// SameDepartmentViewController
namespace SameDepartment {
inline constexpr const char* kDepartmentTitle = "同科室";
inline constexpr const char* kHospitalTitle = "同医院";
inline constexpr const char* kCityTitle = "同城医友";
}  // namespace SameDepartment

// InputAuthViewController
namespace InputAuth {
inline constexpr const char* kTitle = "验证消息";
inline constexpr const char* kSend = "发送";
inline constexpr const char* kPlaceholder = "请输入验证信息";
inline constexpr const char* kBlank = "给您的好友说些什么吧";
inline constexpr const char* kAlreadyFriend = "此用户已是您好友";
// The limit of 20 characters is spelled out in the text, so a changed limit needs this line
// changed with it.
inline constexpr const char* kTooLong = "验证信息不得超过20个字符";
inline constexpr const char* kNetworkFailed = "网络连接失败";
inline constexpr const char* kSent = "发送成功";
inline constexpr const char* kSendFailed = "发送失败";
// Posted, with no object, once a request went out: lists of colleagues reload.
inline constexpr const char* kAddFriendNotification = "addFriend";
}  // namespace InputAuth

// QRCodeViewController and its result screens
namespace QRCode {
inline constexpr const char* kTitle = "扫一扫";
inline constexpr const char* kHint = "将二维码放入框内，即可自动扫描";
// Names the path through the system settings, with single quotes inside the text, so it depends on
// how the system labels those pages.
inline constexpr const char* kCameraRefused = "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机";
inline constexpr const char* kCameraRefusedButton = "好";
inline constexpr const char* kResultTitle = "扫描结果";
}  // namespace QRCode

}  // namespace ContactsTexts
