#pragma once
// The analytics events, search kinds and ids the reference screens share.

namespace ReferencesKeys {

// The department the guide list opens with: every guide.
inline constexpr const char* kAllDepartments = "0";
// The common search's kind for guides.
inline constexpr const char* kGuideFlag = "guide";

inline constexpr const char* kDepartmentEvent = "Departmentclassification";
inline constexpr const char* kSearchEvent = "znsearch";

// The guide page's events: a download asked for, a collect tapped.
inline constexpr const char* kDownloadEvent = "download";
inline constexpr const char* kCollectEvent = "zncollect";
// The picture of the guide page's menu button.
inline constexpr const char* kMenuPicture = "questionAreaHomeRightBg";
// The collections list's flag for a page it opened.
inline constexpr const char* kCollectedListFlag = "CollectedList";
// A guide's share: the mark on the shared address, the picture, the event of a share sent.
inline constexpr const char* kShareSuffix = "&share=1";
inline constexpr const char* kShareIcon = "default_share_icon";
inline constexpr const char* kShareEvent = "znshare";

// The item pages' collect button, not collected and collected, normal and pressed.
inline constexpr const char* kCollectNormal = "collected_btn_normal";
inline constexpr const char* kCollectNormalPressed = "collected_btn_norHighlight";
inline constexpr const char* kCollectSelected = "collected_btn_selected";
inline constexpr const char* kCollectSelectedPressed = "collected_btn_selHighlight";

// The drug reference and the examination handbook.
inline constexpr const char* kSearchPicture = "search_glass";
// The common search's kinds and channels for drugs and examinations.
inline constexpr const char* kPillFlag = "pill";
inline constexpr int kPillSearchChannel = 0;
inline constexpr const char* kCheckBookFlag = "checkBook";
inline constexpr int kCheckBookSearchChannel = 2;
inline constexpr const char* kPharmaEvent = "pharmacopeia";
inline constexpr const char* kCheckBookEvent = "manualcheck";
// Title buttons are tagged by place × 100, tables by place × 1000.
inline constexpr int kTitleTagStep = 100;
inline constexpr int kTableTagStep = 1000;

}  // namespace ReferencesKeys
