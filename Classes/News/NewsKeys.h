#pragma once
// The keys, tags, file names and analytics events of the medical news screens.

namespace NewsKeys {

// ConsultController: the pager, the empty-list view and the tables, whose tags are the
// column number × 1000; the column and sub-column buttons are tagged by their place × 100.
inline constexpr int kPagerTag = 10001;
inline constexpr int kEmptyListTag = 501;
inline constexpr int kTableTagStep = 1000;
inline constexpr int kButtonTagStep = 100;
inline constexpr int kColumnCount = 8;
inline constexpr int kSubColumnCount = 6;
// The column whose rows come by sub-column.
inline constexpr int kProgressColumn = 2;

inline constexpr const char* kSearchEvent = "zxsearch";
// Sent each time the news screen is set up, whoever opened it.
inline constexpr const char* kConsultEvent = "Medicalinformation";

// The kind words of SearchController.
inline constexpr const char* kConsultFlag = "consult";
inline constexpr const char* kPillFlag = "pill";
inline constexpr const char* kCheckBookFlag = "checkBook";
inline constexpr const char* kGuideFlag = "guide";

// ConsultDetailController: the opener's mark of the collections list, the events of the
// share service's own sheet, and the pictures of the collect icon.
inline constexpr const char* kCollectedListFlag = "CollectedList";
inline constexpr const char* kArticleShareEvent = "zxshare";
inline constexpr const char* kShareSuffix = "&share=1";
inline constexpr const char* kIconNormal = "collected_btn_normal";
inline constexpr const char* kIconNormalHighlight = "collected_btn_norHighlight";
inline constexpr const char* kIconSelected = "collected_btn_selected";
inline constexpr const char* kIconSelectedHighlight = "collected_btn_selHighlight";
inline constexpr const char* kDefaultShareIcon = "default_share_icon";
inline constexpr const char* kSharedPageIcon = "questionAreaHomeRightBg";

}  // namespace NewsKeys
