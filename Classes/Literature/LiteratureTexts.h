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

// My collections: the menu, the lists by channel and their messages.
namespace LiteratureTexts::Collections {

inline constexpr const char* kGuides = "临床指南";
inline constexpr const char* kPills = "药典";
inline constexpr const char* kCheckBook = "检查手册";
inline constexpr const char* kConsult = "医学资讯";
inline constexpr const char* kLiterature = "医学文献";

inline constexpr const char* kBatch = "批量操作";
inline constexpr const char* kDelete = "删除";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kNoCollection = "抱歉，您暂时没有任何收藏";
inline constexpr const char* kLoadRefused = "对不起, 加载失败";
inline constexpr const char* kNoMore = "没有多余数据";
inline constexpr const char* kChooseFirst = "请选择删除项";
inline constexpr const char* kBatchRefused = "对不起, 删除失败";
inline constexpr const char* kBatchFailed = "对不起！网络原因，删除失败！";
inline constexpr const char* kRemoveRefused = "对不起！请求失败";
inline constexpr const char* kRemoveFailed = "对不起！删除失败";

}  // namespace LiteratureTexts::Collections
