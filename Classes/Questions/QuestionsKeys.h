#pragma once
// Names the question area's screens share: the notifications between its lists, home and
// detail, the column codes that change behaviour, the tags by which screens find views,
// and the user default that switches the question area off.

#include <string>

namespace QuestionsKeys {

// Notifications.
// A question changed: every question list loads its first page again.
inline constexpr const char* kReload = "reload";
// From a list to the home: {"columnName": the act, "number": the count as text}.
inline constexpr const char* kReloadBadgeView = "reloadBadgeView";
// From the question-area settings to the home: the column badges are read again.
inline constexpr const char* kSetBadegeView = "setBadegeView";
// From a touched item of the detail's action panel: {"data": the item's name}.
inline constexpr const char* kAlertActionSheet = "alert.actionSheet";

// Column codes (`act`).
inline constexpr const char* kAskToMeAct = "asktome";
inline constexpr const char* kFollowUpAct = "zhuiwen";
inline constexpr const char* kExpertFollowUpAct = "expert_zw";
inline constexpr const char* kPhoneAct = "mobileDetail";
inline constexpr const char* kDeletedAct = "del";
// The doctor's replies by state.
inline constexpr const char* kRejectedAct = "edit";
inline constexpr const char* kAdoptedAct = "agree";
inline constexpr const char* kRepliedAct = "reply";

// Tags of the home: column buttons from 100 on, the two column badges, the drawer's entries.
inline constexpr int kColumnButtonTag = 100;
inline constexpr int kAskToMeBadgeTag = 310;
inline constexpr int kFollowUpBadgeTag = 410;
inline constexpr int kMyReplyEntryTag = 600;
inline constexpr int kDiscoveryEntryTag = 601;
inline constexpr int kDepartmentEntryTag = 602;
inline constexpr int kSettingsEntryTag = 603;
// The detail's answer text view, and its button that opens the report sheet.
inline constexpr int kAnswerTextViewTag = 10;
inline constexpr int kReportButtonTag = 402;
// The department correction's first-level list.
inline constexpr int kFirstDepartmentTableTag = 200;

// The certification alerts of the question-area introduction: to the review page, to the
// doctor certification, to the expert verification form.
inline constexpr int kUnderReviewAlertTag = 100;
inline constexpr int kCertifyAlertTag = 101;
inline constexpr int kExpertVerifyAlertTag = 1101;
// The badges of the promotion carousel, from the first on.
inline constexpr int kFirstBadgeTag = 101;

// The origin that makes the quick replies the patient-chat phrases.
inline constexpr const char* kPatientOrigin = "patient";

// User default (a flag) under this followed by the doctor's pid: YES when the doctor has
// switched question pushes off; the lists then stay empty and the badges hidden.
inline constexpr const char* kOffFlagPrefix = "questionAreaSet";
inline std::string offFlagKey(const std::string& pid) { return kOffFlagPrefix + pid; }
// Whether the signed-in doctor has switched the question area off.
bool isQuestionAreaOff();

}  // namespace QuestionsKeys
