#pragma once
// The texts the literature search shows, each named once.

#include "base/Storage.h"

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

// The record's page (MedicineViewController) and its full text (DownLoadViewController).
namespace Detail {
inline constexpr const char* kTitle = "医学文献";
inline constexpr const char* kDownload = "下载";
inline constexpr const char* kOpen = "打开";
inline constexpr const char* kOffline = "网络出错，请重新加载!";
inline constexpr const char* kCollectTaken = "收藏成功";
inline constexpr const char* kCollectRemoved = "取消收藏";
inline constexpr const char* kCollect = "收藏";
// The bibliographic lines and the abstract, filled with the record's field.
inline constexpr const char* kConferenceLine = "会议名称：%s";
inline constexpr const char* kCreatorLine = "作者：%s";
inline constexpr const char* kSourceLine = "来源：%s";
inline constexpr const char* kKeyWordsLine = "关键词：%s";
inline constexpr const char* kYearLine = "发表年份：%s";
inline constexpr const char* kAbstractLine = "摘要:%s";
// A title longer than eight characters: its first eight.
inline constexpr const char* kShortTitle = "%s...";
inline constexpr const char* kDownloadEvent = "xiazai";
inline constexpr const char* kCollectEvent = "shoucang";
}  // namespace Detail

namespace FullText {
inline constexpr const char* kTitle = "下载";
inline constexpr const char* kArticleCaption = "文献：";
inline constexpr const char* kAccount = "账号:%s";
inline constexpr const char* kAvailable = "可用积分:%s";
inline constexpr const char* kCost = "本次下载需要扣除%s积分";
inline constexpr const char* kFreeRepeat = "5分钟内再次下载本篇文献，不扣积分";
inline constexpr const char* kPointsCaption = "积分下载";
inline constexpr const char* kRecharge = "积分不足？去充值";
inline constexpr const char* kBindCaption = "若您是万方会员，也可绑定账号使用万方余额下载";
inline constexpr const char* kBoundCaption = "万方账户";
inline constexpr const char* kBind = "绑定";
inline constexpr const char* kAlreadyBound = "已绑定";
inline constexpr const char* kConfirm = "确认下载";
inline constexpr const char* kOpen = "打开";
inline constexpr const char* kUserName = "用户名";
inline constexpr const char* kPassword = "密码";
inline constexpr const char* kFormConfirm = "确定";
inline constexpr const char* kPointsRadio = "积分下载方式";
inline constexpr const char* kWanfangRadio = "万方余额下载方式";
inline constexpr const char* kGotIt = "知道了";
inline constexpr const char* kPointsShortForRow = "您的积分不足，请点击下方链接进行兑换";
inline constexpr const char* kPointsShort = "您的积分不足，请点击链接兑换积分";
inline constexpr const char* kStudent = "您是医学生身份，暂时不能使用积分充值功能。";
inline constexpr const char* kUncertified = "您还未认证，还没有积分充值功能权限";
inline constexpr const char* kBlank = "不能输入空格";
inline constexpr const char* kBindRefused = "对不起，您的身份验证失败";
inline constexpr const char* kCostFailed = "网络异常，请重新加载";
inline constexpr const char* kOffline = "网络出错，请重新加载!";
inline constexpr const char* kDownFailed = "网络异常，请返回重新下载";
inline constexpr const char* kStorageFull = "手机存储空间不足，请清理后返回重新下载";
// The phone's storage could not take the file for another reason: one that lasts until someone
// changes it (read-only, a link in the way, a name past the system's limit), or one that may pass.
inline constexpr const char* kStorageLasting = "手机存储无法写入，文件无法下载";
inline constexpr const char* kStorageNotNow = "手机存储暂时无法写入，请稍后返回重新下载";
inline constexpr const char* storageText(base::storage::WriteFault fault) {
  return base::storage::wordsFor(fault, kStorageFull, kStorageLasting, kStorageNotNow);
}
inline constexpr const char* kTransactionFailed = "交易失败,请检查万方账户是否有余额";
inline constexpr const char* kRechargeEvent = "lianjie";
inline constexpr const char* kDownloadEvent = "download";
inline constexpr const char* kChosen = "selectBlue";
inline constexpr const char* kNotChosen = "selectGray";
}  // namespace FullText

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

// My downloads: the menu, the two tabs and the unfinished rows' progress.
namespace LiteratureTexts::Downloads {

inline constexpr const char* kGuides = "临床指南";
inline constexpr const char* kLiterature = "医学文献";
inline constexpr const char* kDownloaded = "已下载";
inline constexpr const char* kDownloading = "下载中";
// The stored fraction, not a percentage.
inline constexpr const char* kProgressFormat = "%.2f";
// A guide listed again from its file alone, whose title the server's guide list has not given
// yet: by the guide's number its file is named after.
inline constexpr const char* kUntitledGuideFormat = "临床指南(编号%s)";

}  // namespace LiteratureTexts::Downloads

// What the download records and the search history found at an open or a write: one line each
// in the one alert that tells them.
namespace LiteratureTexts::Stores {

// A download store was damaged and started anew.
inline constexpr const char* kStartedAnew = "下载记录已损坏,已重新开始保存";
// A download store was damaged and could not be moved aside: nothing starts anew.
inline constexpr const char* kDamagedKept = "下载记录已损坏,暂时无法保存";
// The phone's storage is full: the records are kept, a new one waits.
inline constexpr const char* kFull = "手机存储空间已满,下载记录暂时无法保存";
// Read-only, refused or a link in the way: the records are kept, and stay unsaved until that
// changes.
inline constexpr const char* kLasting = "手机存储无法写入,下载记录无法保存";
// Busy, locked or an I/O error: the records are kept and opened again at their next use.
inline constexpr const char* kNotNow = "下载记录暂时无法读取或保存,稍后将重试";
inline constexpr const char* kHistoryStartedAnew = "搜索记录已损坏,已重新开始保存";
inline constexpr const char* kHistoryDamagedKept = "搜索记录已损坏,暂时无法保存";
inline constexpr const char* kHistoryFull = "手机存储空间已满,搜索记录暂时无法保存";
inline constexpr const char* kHistoryLasting = "手机存储无法写入,搜索记录无法保存";
inline constexpr const char* kHistoryNotNow = "搜索记录暂时无法读取或保存,稍后将重试";

}  // namespace LiteratureTexts::Stores

// The collected literature.
namespace LiteratureTexts::CollectedLiterature {

inline constexpr const char* kNoMore = "没有更多了";

}  // namespace LiteratureTexts::CollectedLiterature
