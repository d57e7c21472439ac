#pragma once
// The texts of the medical news screens, by screen. Tests write them out themselves, so a
// changed text is a changed test.

namespace NewsTexts {

// ConsultController
namespace Consult {
inline constexpr const char* kTitle = "医学资讯";
inline constexpr const char* kColumns[] = {"首页", "医学进展", "资讯头条", "最新会议",
                                           "医改政策", "医生故事", "生物医药", "考试科研"};
inline constexpr const char* kSubColumns[] = {"全部", "内科", "外科", "妇产科", "儿科", "其他"};
inline constexpr const char* kEmptyList = "网络出错，请重新加载! (C-1009)";
inline constexpr const char* kLoadFailed = "加载失败";
inline constexpr const char* kNoMoreRows = "没有多余数据";
inline constexpr const char* kOffline = "您暂处于无网状态，请开启WIFI/4G/3G网络";
// The title the row tap gives the article page until the page sets its own.
inline constexpr const char* kArticleTitle = "咨询详情";
}  // namespace Consult

// ConsultDetailController
namespace Detail {
inline constexpr const char* kTitle = "资讯详情";
inline constexpr const char* kComment = "评论";
inline constexpr const char* kMore = "更多";
inline constexpr const char* kPraise = "点赞";
inline constexpr const char* kPraised = "已赞";
inline constexpr const char* kCollect = "收藏";
inline constexpr const char* kCollected = "已收藏";
inline constexpr const char* kShare = "分享";
inline constexpr const char* kRequestFailed = "对不起！请求失败";
inline constexpr const char* kCollectDone = "收藏成功！";
inline constexpr const char* kCollectRefused = "对不起，收藏失败！";
inline constexpr const char* kCollectFailed = "对不起，网络原因，收藏失败！";
inline constexpr const char* kUncollectDone = "取消收藏成功";
inline constexpr const char* kUncollectFailed = "取消收藏失败";
inline constexpr const char* kPraiseDone = "点赞成功";
inline constexpr const char* kPraiseFailed = "对不起，网络原因，点赞失败！";
// More than 99 comments.
inline constexpr const char* kManyComments = "99+";
}  // namespace Detail

// CommentController
namespace Comments {
inline constexpr const char* kTitle = "资讯评论";
inline constexpr const char* kCountHeader = "共有%d条评论";
inline constexpr const char* kNoComments = "暂无评论";
inline constexpr const char* kPlaceholder = "请输入您的评论";
inline constexpr const char* kReplyTo = "对%s回复";
inline constexpr const char* kSend = "发送";
inline constexpr const char* kWrite = "写评论";
inline constexpr const char* kShare = "分享";
inline constexpr const char* kRealName = "实名发表";
inline constexpr const char* kAnonymous = "匿名发表";
inline constexpr const char* kCounter = "%zu/150";
inline constexpr const char* kLoadRefused = "对不起，获取失败！";
inline constexpr const char* kLoadFailed = "对不起！网络原因，获取失败！";
inline constexpr const char* kNoMoreRows = "没有多余数据";
inline constexpr const char* kSelfReply = "对不起，不能对自己评论！";
inline constexpr const char* kBlank = "对不起，评论不能为空";
inline constexpr const char* kSent = "发送成功";
// A refusal the service gave no words for.
inline constexpr const char* kSendRefused = "对不起，发送失败！";
// A comment that cannot leave: the device would not take the mark that it is on its way, for
// want of room, for a condition that lasts, or for one that may pass.
inline constexpr const char* kNotMarkedFull = "手机存储空间不足，评论未能发送";
inline constexpr const char* kNotMarked = "手机存储无法写入，评论未能发送";
inline constexpr const char* kNotMarkedNotNow = "手机存储暂时无法写入，请稍后重新发送";
// A change of a draft the device would not take: it holds for the run, and goes with the next
// change of a draft that is written.
inline constexpr const char* kDraftNotKeptFull = "手机存储空间已满,评论草稿未能保存,退出应用后可能丢失";
inline constexpr const char* kDraftNotKeptLasting = "手机存储无法写入,评论草稿无法保存,退出应用后可能丢失";
inline constexpr const char* kDraftNotKeptNotNow = "手机存储暂时无法写入,评论草稿未能保存,退出应用后可能丢失";
// The article's draft, when the comment it went out as got no answer and the service cannot
// tell (an anonymous comment names no writer; the comments could not be read, or do not show
// where the newest of them stood as it went).
inline constexpr const char* kMayBePublished =
    "这条评论上次发送时没有收到回复，可能已经发表，请先查看评论列表，以免重复发表";
// A comment whose answer never came, found among the article's comments made since its mark:
// its draft goes.
inline constexpr const char* kPublishedBefore = "上次发送的评论已发表成功";
// A comment whose answer never came (no reply, a time-out, a lost connection): the service may
// hold it, so it is not told failed.
inline constexpr const char* kFateUnknown = "没有收到回复，评论可能已经发表，请稍后查看评论列表";
// The same comment sent again after one whose answer never came, where the comments do not show
// that the service holds it: the doctor chooses.
inline constexpr const char* kAskAgain = "这条评论上次发送时没有收到回复，可能已经发表，确定要再次发送吗？";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kSendAgain = "发送";
}  // namespace Comments

// CommentCell
namespace CommentRow {
inline constexpr const char* kReplies = "回复（%zu）";
inline constexpr const char* kPraises = "赞 （%d）";
inline constexpr const char* kNoPraise = "赞（0）";
inline constexpr const char* kReplyLine = "%s 对 %s 回复";
inline constexpr const char* kPraiseDone = "点赞成功";
inline constexpr const char* kPraisedBefore = "您已经赞过了";
inline constexpr const char* kPraiseFailed = "对不起，点赞失败";
}  // namespace Comments

// SearchController
namespace Search {
inline constexpr const char* kConsultTitle = "医学资讯检索";
inline constexpr const char* kConsultPlaceholder = "请输入搜索内容";
inline constexpr const char* kEmptyQuery = "请输入搜索内容";
inline constexpr const char* kNoMoreRows = "没有多余数据";
inline constexpr const char* kNoResults = "抱歉，没有搜索到相关内容";
}  // namespace Search

// ConsultShareController
namespace Shared {
inline constexpr const char* kTitle = "分享详情";
}  // namespace Shared

}  // namespace NewsTexts
