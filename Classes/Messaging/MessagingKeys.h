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
