#pragma once
// What the circle's screens show: titles, segments, buttons and messages.

namespace CircleTexts {

inline constexpr const char* kCircleTitle = "医圈";
inline constexpr const char* kRealNameSegment = "实名动态";
inline constexpr const char* kAnonymousSegment = "匿名八卦";
inline constexpr const char* kMyRealNameTitle = "我的实名动态";
// With the doctor's name.
inline constexpr const char* kRealNameTitleFormat = "%s的实名动态";
inline constexpr const char* kMyAnonymousTitle = "我的匿名动态";
inline constexpr const char* kAnonymousTitleFormat = "%s的匿名动态";
inline constexpr const char* kPublishRealName = "发表实名动态";
inline constexpr const char* kPublishAnonymous = "发表匿名动态";
inline constexpr const char* kPublishAccessibility = "发表";
inline constexpr const char* kNoNetwork = "网络异常，请检查网络连接";
inline constexpr const char* kDoctorProfileNeeded = "需要完善姓名、职称、医院、科室等信息，才能发表实名动态";
inline constexpr const char* kStudentProfileNeeded = "需要完善姓名、学校、专业等信息，才能发表实名动态";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kCompleteProfile = "去完善";
inline constexpr const char* kManyUnread = "99+";
// Shared in place of an empty post.
inline constexpr const char* kEmptyShareText = "  ";

// The composer's titles.
inline constexpr const char* kRealNamePostTitle = "实名动态";
inline constexpr const char* kAnonymousPostTitle = "匿名动态";
// A post's page and the notices.
inline constexpr const char* kDetailTitle = "动态详情";
inline constexpr const char* kRealNameNoticesTitle = "我的实名通知";
inline constexpr const char* kAnonymousNoticesTitle = "我的匿名八卦";

}  // namespace CircleTexts
