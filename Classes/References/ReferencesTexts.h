#pragma once
// The texts of the reference screens, by screen. Tests write them out themselves, so a
// changed text is a changed test.

#include "base/Storage.h"

namespace ReferencesTexts {

// A guide's download that the phone's storage could not take, on its list and on its page: no
// room for it; a condition that lasts until someone changes it (read-only, a link in the way, a
// name past the system's limit); one that may pass (an I/O error).
inline constexpr const char* kStorageFull = "手机存储空间不足，请清理后重新下载";
inline constexpr const char* kStorageLasting = "手机存储无法写入，文件无法下载";
inline constexpr const char* kStorageNotNow = "手机存储暂时无法写入，请稍后重新下载";
inline constexpr const char* storageText(base::storage::WriteFault fault) {
  return base::storage::wordsFor(fault, kStorageFull, kStorageLasting, kStorageNotNow);
}

// ClinicGuideViewController
namespace GuideList {
inline constexpr const char* kTitle = "临床指南";
inline constexpr const char* kDepartments = "科室分类";
inline constexpr const char* kSearchBar = "搜索";
inline constexpr const char* kSearchTitle = "临床指南检索";
inline constexpr const char* kSearchPlaceholder = "请输入搜索内容";
// The row button by task state: idle, downloading, done, failed.
inline constexpr const char* kButtonTitles[] = {"点击下载", "点击暂定", "下载完成", "点击重新下载"};
}  // namespace GuideList

// ClinicGuideSelectDepartViewController
namespace Departments {
inline constexpr const char* kTitle = "选择科室";
}  // namespace Departments

// ClinicGuideInfoViewController
namespace GuidePage {
inline constexpr const char* kTitle = "临床指南详情";
inline constexpr const char* kDownload = "下载";
inline constexpr const char* kOpen = "打开";
// A download under way: its progress.
inline constexpr const char* kProgressFormat = "%.2f";
inline constexpr const char* kPraise = "点赞";
inline constexpr const char* kPraised = "已赞";
inline constexpr const char* kCollect = "收藏";
inline constexpr const char* kCollected = "已收藏";
inline constexpr const char* kAlreadyPraised = "已经赞过了";
inline constexpr const char* kPraiseTaken = "点赞成功";
inline constexpr const char* kCollectTaken = "收藏成功";
inline constexpr const char* kMenu = "菜单";
inline constexpr const char* kShare = "分享";
}  // namespace GuidePage

// PillDetailController, CheckDetailController
namespace ItemPage {
inline constexpr const char* kRequestFailed = "对不起！请求失败";
inline constexpr const char* kCollect = "收藏";
inline constexpr const char* kCollected = "已收藏";
}  // namespace ItemPage

// PharmaController, PhaSecondaryController, CheckBookController, SecondCheckController
namespace HandbookList {
inline constexpr const char* kLoadFailed = "加载失败";
inline constexpr const char* kNoMore = "没有多余数据";
}  // namespace HandbookList

// PharmaController
namespace Pharma {
inline constexpr const char* kTitle = "药典";
inline constexpr const char* kTabs[] = {"西药", "中药"};
inline constexpr const char* kNoMore = "没有更多数据！";
inline constexpr const char* kSearchTitle = "药典项目检索";
inline constexpr const char* kSearchPlaceholder = "请输入药品名称";
}  // namespace Pharma

// CheckBookController
namespace CheckBook {
inline constexpr const char* kTitle = "检查手册";
inline constexpr const char* kTabs[] = {"化学检查", "物理检查", "化验单"};
inline constexpr const char* kSearchTitle = "检查项目检索";
inline constexpr const char* kSearchPlaceholder = "请输入检查名称";
}  // namespace CheckBook

// ReplyClinicGuideViewController (and its item "评论" in the guide page's menu)
namespace GuideComments {
inline constexpr const char* kTitle = "评论";
inline constexpr const char* kPlaceholder = "请输入您的评论";
inline constexpr const char* kSend = "发送";
inline constexpr const char* kReplyTo = "对%s回复";
inline constexpr const char* kLoadRefused = "对不起，获取失败";
inline constexpr const char* kLoadFailed = "对不起，网络原因，获取失败";
inline constexpr const char* kNoMoreRows = "没有多余数据";
inline constexpr const char* kBlank = "评论不能为空";
inline constexpr const char* kSelfReply = "对不起，不能对自己评论！";
inline constexpr const char* kTooLong = "评论字数限为150汉字";
// A refusal the service gave no words for.
inline constexpr const char* kSendRefused = "对不起，发送失败！";
}  // namespace GuideComments

}  // namespace ReferencesTexts
