#pragma once
// Tags, reuse identifiers, picture names and analytics events that the message screens
// and their tests share.

namespace MessagingKeys {

// The drawer's items, told apart by tag; any other tag is the invitation.
inline constexpr int kAddPatientTag = 600;
inline constexpr int kAddFriendTag = 601;
inline constexpr int kScanTag = 602;
inline constexpr int kInviteTag = 603;
// The certification alert of the add-patient item: to certify, or to see the review.
inline constexpr int kGoCertifyAlertTag = 300;
inline constexpr int kUnderReviewAlertTag = 301;

// The assistant's row picture in the main list and in the search results.
inline constexpr const char* kAssistantImage = "messageAssitant";
inline constexpr const char* kAssistantSearchImage = "message_Assitant";
inline constexpr const char* kDoctorDefaultImage = "doctor_defaultImage";

// Analytics events.
inline constexpr const char* kSearchEvent = "xxsearch";

// The setting naming the IM account whose command messages the application obeys.
inline constexpr const char* kCommandSenderSetting = "IMCommandSender";
inline constexpr const char* kAddPatientEvent = "Addpatient";
inline constexpr const char* kScanEvent = "RichScan";
inline constexpr const char* kInviteEvent = "Invite";
inline constexpr const char* kGoCertifyEvent = "gocertification";
inline constexpr const char* kCancelCertifyEvent = "cancelrz";

// The chat screen.
namespace Chat {
// Posted by a more panel's item with the panel as sender and {"data": the item's text}.
inline constexpr const char* kMoreViewNotification = "im_moreView";
inline constexpr const char* kMoreViewDataKey = "data";
// Posted by nothing in the application yet; the screens that send them come later.
inline constexpr const char* kExitGroupNotification = "ExitGroup";
inline constexpr const char* kEnterBackgroundNotification = "applicationDidEnterBackground";
// Reuse identifiers of the rows.
inline constexpr const char* kTimeCellIdentifier = "MessageCellTime";
// The picture behind the whole screen.
inline constexpr const char* kBackgroundImage = "home_bg";
}  // namespace Chat

// The chat's tools, its message actions and the location screen.
namespace ChatTools {
// More panel icons, in the order of MessagingTexts::ChatTools.
inline constexpr const char* kQuickReplyIcon = "im_quickReplyIcon";
inline constexpr const char* kClinicTimesIcon = "im_TImeIcon";
inline constexpr const char* kReservationPlusIcon = "im_ReservationIcon";
inline constexpr const char* kReportIcon = "im_reportIcon";
inline constexpr const char* kPictureIcon = "im_picIcon";
inline constexpr const char* kCameraIcon = "im_photoIcon";
// The drawer's icon by peer, and the navigation button that opens it.
inline constexpr const char* kPatientGroupIcon = "groupSet";
inline constexpr const char* kChangeDepartmentIcon = "changeDepartment_im";
inline constexpr const char* kDrawerButtonImage = "questionAreaHomeRightBg";
// The bar buttons nothing installs: a group's members, and clearing the conversation.
inline constexpr const char* kGroupDetailImage = "group_detail";
inline constexpr const char* kDeleteAllImage = "delete";
// Posted with the chatter by the older panel's call item; nothing observes it.
inline constexpr const char* kCallOutNotification = "callOutWithChatter";
// Posted by nothing in the application: clears a group conversation named by its object.
inline constexpr const char* kRemoveAllMessagesNotification = "RemoveAllMessages";
// The string table's keys of the message actions.
inline constexpr const char* kThumbnailFailKey = "message.thumImageFail";
inline constexpr const char* kDownloadingVideoKey = "message.downloadingVideo";
inline constexpr const char* kVideoFailKey = "message.videoFail";
inline constexpr const char* kNoMessageKey = "message.noMessage";
inline constexpr const char* kPromptKey = "prompt";
inline constexpr const char* kSureToDeleteKey = "sureToDelete";
inline constexpr const char* kCancelKey = "cancel";
inline constexpr const char* kOkKey = "ok";
// The setting of the static image host's base address.
inline constexpr const char* kStaticImageHostSetting = "StaticImageHostURL";
}  // namespace ChatTools

namespace Location {
inline constexpr const char* kTitleKey = "location.messageType";
inline constexpr const char* kSendKey = "send";
inline constexpr const char* kLocatingKey = "location.ongoning";
inline constexpr const char* kBackImage = "back";
}  // namespace Location

// Taps inside a chat row, handed up to the chat screen; each name is its own text.
namespace RouterEvent {
inline constexpr const char* kHeadImageTap = "kRouterEventChatHeadImageTapEventName";
inline constexpr const char* kResendButtonTap = "kResendButtonTapEventName";
inline constexpr const char* kBubbleTap = "kRouterEventChatCellBubbleTapEventName";
inline constexpr const char* kTextUrlTap = "kRouterEventTextURLTapEventName";
inline constexpr const char* kImageBubbleTap = "kRouterEventImageBubbleTapEventName";
inline constexpr const char* kVideoTap = "kRouterEventChatCellVideoTapEventName";
inline constexpr const char* kLocationBubbleTap = "kRouterEventLocationBubbleTapEventName";
inline constexpr const char* kAudioBubbleTap = "kRouterEventAudioBubbleTapEventName";
// Keys of the events' information.
inline constexpr const char* kMessageKey = "message";
inline constexpr const char* kUrlKey = "url";
inline constexpr const char* kResendCellKey = "kShouldResendCell";
}  // namespace RouterEvent

// User defaults of the new-message sound and vibration, each followed by the doctor's pid.
inline constexpr const char* kSoundKey = "Sound";
inline constexpr const char* kVibrationKey = "Vibration";
// The quiet hours that the do-not-disturb switch sets.
inline constexpr int kNoDisturbStartHour = 23;
inline constexpr int kNoDisturbEndHour = 7;

// The voice-call screen's notifications: a call message was kept (the chat shows it), and
// the screen closed. The first names the message in its user info.
namespace Call {
inline constexpr const char* kInsertCallMessageNotification = "insertCallMessage";
inline constexpr const char* kCloseNotification = "callControllerClose";
inline constexpr const char* kMessageIdKey = "messageId";
inline constexpr const char* kChatterKey = "chatter";
}  // namespace Call

}  // namespace MessagingKeys
