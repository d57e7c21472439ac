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

// The kind word of SearchController for the news.
inline constexpr const char* kConsultFlag = "consult";

}  // namespace NewsKeys
