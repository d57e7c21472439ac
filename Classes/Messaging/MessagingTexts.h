#pragma once
// The texts of the message tab, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace MessagingTexts {

// The message assistant's name on every row and screen that shows it.
inline constexpr const char* kAssistantName = "消息小助手";
// The empty-list views of the message tab and of a notice type.
inline constexpr const char* kNoMessage = "暂无消息";
// What this version cannot show: a question-area conversation chosen in the main list, and
// a message of a kind no chat row draws, in its row and as the message tab's last message.
inline constexpr const char* kNewFeatureText = "此为新功能,需要更新";

// MessageViewController
namespace Message {
// The badge shows this text for anything from 100 on.
inline constexpr const char* kManyUnread = "99+";
// What the picture-only right bar button is called for those who cannot see it.
inline constexpr const char* kRightButtonLabel = "添加";
inline constexpr const char* kSearchPlaceholder = "搜索";
// The drawer's items.
inline constexpr const char* kAddPatient = "添加患者";
inline constexpr const char* kAddFriend = "添加新朋友";
inline constexpr const char* kScan = "扫一扫";
inline constexpr const char* kInvite = "邀请好友";
// The gate of patient management.
inline constexpr const char* kPatientsClosedText = "您的患者管理没有开通,请联系客服";
inline constexpr const char* kCertifyTitle = "您还没有进行专业认证";
inline constexpr const char* kCertifyText = "开通患者管理，需先通过专业认证！";
inline constexpr const char* kCertifyCancel = "取消";
inline constexpr const char* kCertifyGo = "去认证";
}  // namespace Message

// MessageAssitantViewController, MessageAssistantInfoViewController
namespace Assistant {
// A notice list whose request failed.
inline constexpr const char* kNetworkErrorText = "网络异常";
}  // namespace Assistant

// UnreadCounter: the local notices of messages and friend requests.
namespace Notice {
inline constexpr const char* kAction = "查看";
// The message store was damaged and started anew.
inline constexpr const char* kStoreStartedAnewText = "聊天记录已损坏,已重新开始保存";
// The message store was damaged and could not be moved aside: nothing starts anew.
inline constexpr const char* kStoreDamagedKeptText = "聊天记录已损坏,暂时无法保存";
// The phone's storage is full: the history is kept, and shows as it stands; what arrives
// meanwhile is kept until it can be written, once there is room.
inline constexpr const char* kStoreFullText = "手机存储空间已满,聊天记录暂时无法保存";
// Read-only, refused or a link in the way: the history is kept (and shows as it stands, but
// through a link), and what arrives meanwhile is kept until it can be written, which waits for
// that to change.
inline constexpr const char* kStoreLastingText = "手机存储无法写入,聊天记录无法保存";
// Busy, locked or an I/O error: the history is kept, and opened again later; what arrives
// meanwhile is kept until it can be written.
inline constexpr const char* kStoreNotNowText = "聊天记录暂时无法读取或保存,稍后将重试";
}  // namespace Notice

// ChatViewController and its panels.
namespace Chat {
inline constexpr const char* kBlankMessage = "不能发送空白消息";
// A visitor's send, in the words the my-page menu answers him with; his text stays in the input.
inline constexpr const char* kLoginFirst = "请先登录";
// A message the phone's storage could not keep, so not sent, for a reason that may pass: its text
// goes back to the input. No room, or a condition that lasts, are told as the store's are (Notice).
inline constexpr const char* kNotKeptNotNowText = "手机存储暂时无法写入,请稍后重新发送";
// A received picture's thumbnail the phone's storage could not take, for a reason that may pass.
inline constexpr const char* kThumbnailNotKeptNotNowText = "手机存储暂时无法写入,缩略图未能保存";
inline constexpr const char* kAlertTitle = "提示";
inline constexpr const char* kAlertButton = "确定";
// The first more panel's items.
inline constexpr const char* kPicture = "图片";
inline constexpr const char* kCamera = "拍照";
// What a picture message's body is named.
inline constexpr const char* kPictureDisplayName = "displayName";
}  // namespace Chat

// MessageSettingViewController
namespace MessageSetting {
inline constexpr const char* kTitle = "消息设置";
// The rows, one section each.
inline constexpr const char* kNotificationRow = "新消息通知";
inline constexpr const char* kSoundRow = "消息声音";
inline constexpr const char* kVibrationRow = "消息震动";
inline constexpr const char* kNoDisturbRow = "勿打扰模式";
inline constexpr const char* kAllowed = "已开启";
inline constexpr const char* kRefused = "已关闭";
inline constexpr const char* kNoDisturbFooter = "开启勿打扰模式后，晚23:00~早7：00将不能接收到推送消息";
// The do-not-disturb option the phone could not keep, and so did not send: no room, a condition
// that lasts, one that may pass.
inline constexpr const char* kNoDisturbFull = "手机存储空间已满,勿打扰模式未能保存";
inline constexpr const char* kNoDisturbLasting = "手机存储无法写入,勿打扰模式无法保存";
inline constexpr const char* kNoDisturbNotNow = "手机存储暂时无法写入,勿打扰模式未能保存,请稍后重试";
}  // namespace MessageSetting

// ChooseFriendViewController, ShareAlertView
namespace Share {
inline constexpr const char* kTitle = "选择联系人";
inline constexpr const char* kLinkText = "分享了一个链接";
// "用户" and an id: a name nobody gave.
inline constexpr const char* kUnnamedFormat = "用户%s";
inline constexpr const char* kNotePlaceholder = "捎句话吧......";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kSend = "发送";
inline constexpr const char* kCancelled = "取消分享";
inline constexpr const char* kShared = "分享成功";
inline constexpr const char* kFailed = "分享失败";
}  // namespace Share

// CallSessionViewController
namespace Call {
inline constexpr const char* kConnecting = "正在建立连接...";
inline constexpr const char* kWaiting = "等待接听...";
inline constexpr const char* kFailedStatus = "连接失败";
inline constexpr const char* kHungUpStatus = "通话已挂断";
inline constexpr const char* kTalking = "可以通话了...";
inline constexpr const char* kSilence = "静音";
inline constexpr const char* kSpeaker = "免提";
inline constexpr const char* kHangup = "挂断";
inline constexpr const char* kAnswer = "接听";
inline constexpr const char* kHangingUp = "正在挂断语音通话...";
inline constexpr const char* kAnswering = "正在初始化语音通话...";
// The call messages left in the chat.
inline constexpr const char* kFailedMessage = "语音通话失败";
inline constexpr const char* kEndedMessage = "语音通话结束";
inline constexpr const char* kBusyMessage = "对方正在通话中";
inline constexpr const char* kRejectedMessage = "对方拒接语音通话";
inline constexpr const char* kCancelledMessage = "取消语音通话";
}  // namespace Call

// ChatViewController's voice messages.
// The chat's tools, its message actions and the location screen.
namespace ChatTools {
// The more panel's items beyond the pictures.
inline constexpr const char* kQuickReply = "快捷回复";
inline constexpr const char* kClinicTimes = "门诊时间";
inline constexpr const char* kReservationPlus = "加号";
inline constexpr const char* kReport = "举报";
inline constexpr const char* kChangeDepartment = "纠正科室";
// The drawer's label by peer.
inline constexpr const char* kPatientGroup = "所在分组";
// The report sheet.
inline constexpr const char* kReportCancel = "取消";
inline constexpr const char* kReportReasons[] = {"广告内容", "无意义提问", "重复提问", "非医学类咨询", "其他理由"};
// Filled with the patient's name; each half-day follows as "%@%@;", the last as "%@%@。".
inline constexpr const char* kClinicTimesGreeting = "%s，您好！我的门诊时间是：";
// Filled with the patient's name, the day ("MM月dd日") and the half-day.
inline constexpr const char* kReservationPlusNotice =
    "%s ，您好！已经在%s%s为您加号。请准时前往门诊，直接找到我并出示本条信息作为加号凭证。";
inline constexpr const char* kReservationDayFormat = "MM月dd日";
// The menu of a long-pressed bubble.
inline constexpr const char* kCopy = "复制";
inline constexpr const char* kDelete = "删除";
// What the picture of the static image host is called for a thumbnail.
inline constexpr const char* kThumbnailPrefix = "100_100_";
// The file name a picture sent through ChatSendHelper carries.
inline constexpr const char* kSendHelperImageName = "image.jpg";
}  // namespace ChatTools

// LocationViewController
namespace Location {
inline constexpr const char* kAlertButton = "确定";
inline constexpr const char* kBackLabel = "返回";
inline constexpr const char* kInvalidPlace = "无法显示该位置";
}  // namespace Location

}  // namespace MessagingTexts
