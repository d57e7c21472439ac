#pragma once
// The texts the literature search shows, each named once.

namespace LiteratureTexts {

inline constexpr const char* kTitle = "医学文献";
inline constexpr const char* kSearchPlaceholder = "请输入检索内容";
inline constexpr const char* kIndexesLabel = "收录数据库";
inline constexpr const char* kBlankSearch = "不能输入空格";
inline constexpr const char* kNoMore = "没有更多了";
inline constexpr const char* kUnreachable = "网络异常，请检查网络连接";
inline constexpr const char* kRowOffline = "网络出错，请重新加载!";
// Filled with the number of matching records.
inline constexpr const char* kFoundFormat = "   共搜到%ld篇文章";
inline constexpr const char* kHistoryHeader = "   搜索历史";
inline constexpr const char* kClearHistory = "清空历史记录";
// The transparent button over the search row, for a screen reader.
inline constexpr const char* kChangeSearch = "修改检索条件";

// A result row's lines, before the record's text.
inline constexpr const char* kConferencePrefix = "会议名称：";
inline constexpr const char* kCreatorPrefix = "作者：";
inline constexpr const char* kSourcePrefix = "来源：";
inline constexpr const char* kKeyWordsPrefix = "关键词：";
inline constexpr const char* kYearPrefix = "发表年份：";

// The filter boxes.
inline constexpr const char* kAllPapers = "全部论文";
inline constexpr const char* kTime = "时间";
inline constexpr const char* kSort = "排序";
inline constexpr const char* kRelevance = "相关度";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kConfirm = "确定";
inline constexpr const char* kYearTo = "至";
// A year of the year wheels, and the confirmed range: start and end year.
inline constexpr const char* kYearFormat = "%d年";
inline constexpr const char* kYearRangeFormat = "%s年 - %s年";
inline constexpr const char* kChooseYears = "请选择起止年份";
inline constexpr const char* kYearsReversed = "初始年份不能大于结束年份";

// The PDF viewer.
inline constexpr const char* kPdfTitle = "文档详情";
inline constexpr const char* kPdfUnreadable = "文档加载失败";

}  // namespace LiteratureTexts
