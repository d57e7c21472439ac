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
// What a screen reader says of a picked picture in the composer, counted from 1.
inline constexpr const char* kPictureTileFormat = "图片%zu";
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

// The feeds.
inline constexpr const char* kEndOfList = "没有更多动态了";
inline constexpr const char* kNoMoreComments = "没有更多评论了";
inline constexpr const char* kListLoaded = "动态加载完";
inline constexpr const char* kAlertTitle = "提示";
inline constexpr const char* kOk = "确定";
inline constexpr const char* kDeleteFailed = "删除失败";
// The composer's draft that the device would not take: for want of room, for a condition that
// lasts (read-only), or for one that may pass.
inline constexpr const char* kDraftNotKeptFull = "手机存储空间已满,草稿未能保存";
inline constexpr const char* kDraftNotKeptLasting = "手机存储无法写入,草稿无法保存";
inline constexpr const char* kDraftNotKeptNotNow = "手机存储暂时无法写入,草稿未能保存";
// A post that cannot leave: the device would not take the mark that it is on its way, for want
// of room, for a condition that lasts, or for one that may pass.
inline constexpr const char* kPostNotMarkedFull = "手机存储空间不足，动态未能发表";
inline constexpr const char* kPostNotMarkedLasting = "手机存储无法写入，动态未能发表";
inline constexpr const char* kPostNotMarkedNotNow = "手机存储暂时无法写入，请稍后重新发表";
// A draft whose post went out without an answer, when the service cannot be asked whether it
// holds it, or cannot tell it from an earlier post with its words: with the list of the
// doctor's own posts of its kind (kMyRealNamePosts, kMyAnonymousPosts).
inline constexpr const char* kMayBePublishedFormat =
    "这条动态上次发表时没有收到回复，可能已经发表，请先到“%s”中查看，以免重复发表";
// A post whose send's answer never came, found among the doctor's own posts made since its mark
// (at the next start, or as he sends it again): its draft goes.
inline constexpr const char* kPublishedBefore = "上次发表的动态已发表成功";
// A post whose answer never came (no reply, a time-out, a lost connection): the service may hold
// it, so it is not told failed; with the list of the doctor's own posts of its kind.
inline constexpr const char* kFateUnknownFormat = "没有收到回复，动态可能已经发表，请稍后到“%s”中查看";
inline constexpr const char* kShareFateUnknownFormat = "没有收到回复，分享可能已经成功，请稍后到“%s”中查看";
// The same post sent again after one whose answer never came, where his own posts do not show
// that the service holds it: the doctor chooses.
inline constexpr const char* kAskAgain = "这条动态上次发表时没有收到回复，可能已经发表，确定要再次发表吗？";
// A comment or reply on a post that cannot leave: the device would not keep it, for want of
// room, for a condition that lasts, or for one that may pass.
inline constexpr const char* kCommentNotKeptFull = "手机存储空间不足，评论未能发送";
inline constexpr const char* kCommentNotKeptLasting = "手机存储无法写入，评论未能发送";
inline constexpr const char* kCommentNotKeptNotNow = "手机存储暂时无法写入，请稍后重新发送";
// A comment whose answer never came (no reply, a time-out, a lost connection): the service may
// hold it; offered again in the post's bar with the second words.
inline constexpr const char* kCommentFateUnknown = "没有收到回复，评论可能已经发表，请稍后查看这条动态的评论";
inline constexpr const char* kCommentMayBeSent =
    "这条评论上次发送时没有收到回复，可能已经发表，请先查看这条动态的评论，以免重复发表";
// The same comment sent again after one whose answer never came: the doctor chooses.
inline constexpr const char* kCommentAskAgain = "这条评论上次发送时没有收到回复，可能已经发表，确定要再次发送吗？";
inline constexpr const char* kCommentSendAgain = "发送";
// A comment or reply the service refused without words of its own.
inline constexpr const char* kCommentRefused = "评论失败";
// With the count of unread notices.
inline constexpr const char* kNoticesFormat = "%s条消息通知";
inline constexpr const char* kManyNotices = "99+条消息通知";
inline constexpr const char* kOffline = "您暂处于无网状态，请开启WIFI/4G/3G网络";

// A feed post's row.
inline constexpr const char* kShowAll = "查看全文";
inline constexpr const char* kFold = "收起";
// With the number of comments.
inline constexpr const char* kAllCommentsFormat = "查看全部%d条评论";
inline constexpr const char* kDeleteMarker = "     删除";
inline constexpr const char* kFriendMarker = "     好友";
inline constexpr const char* kDeleteLabel = "删除";
inline constexpr const char* kFriendLabel = "好友";
inline constexpr const char* kPraiseLabel = "点赞";
inline constexpr const char* kCommentLabel = "评论";
inline constexpr const char* kShareLabel = "分享";
// Between a reply's author and the doctor it answers, and before a comment's text.
inline constexpr const char* kReplyWord = "回复";
inline constexpr const char* kCommentColon = "：";
// With the names and the number of praises.
inline constexpr const char* kPraisersFormat = "%s等%d人";
// With a count.
inline constexpr const char* kCountFormat = "(%s)";

// Taking part in the feeds.
inline constexpr const char* kDeletePostPrompt = "是否要删除这条动态？";
inline constexpr const char* kDeleteCommentPrompt = "是否要删除您发表的这条评论";
inline constexpr const char* kDelete = "删除";
inline constexpr const char* kDoctorPraiseProfileNeeded = "需要完善姓名、职称、医院、科室等信息，才能为实名动态点赞";
inline constexpr const char* kStudentPraiseProfileNeeded = "需要完善姓名、学校、专业等信息，才能为实名动态点赞";
inline constexpr const char* kDoctorCommentProfileNeeded = "需要完善姓名、职称、医院、科室等信息，才能评论实名动态";
inline constexpr const char* kStudentCommentProfileNeeded = "需要完善姓名、学校、专业等信息，才能评论实名动态";
// The comment bar: with the nickname of the doctor answered.
inline constexpr const char* kReplyPlaceholderFormat = "  回复%s";
inline constexpr const char* kCommentPlaceholder = "  请输入您的评论";
inline constexpr const char* kSendComment = "评论";
inline constexpr const char* kEmptyComment = "评论内容不能为空";
inline constexpr const char* kCommentTooLong = "请输入0~200字";
// The doctor-of-interest strip and the lists of doctors.
inline constexpr const char* kInterestedTitle = "您可能感兴趣的人";
inline constexpr const char* kVisitorsTitle = "TA看了我的个人资料";
inline constexpr const char* kSeeAll = "查看全部";
inline constexpr const char* kAddFriend = "加好友";

// The notices and the own circle menu.
inline constexpr const char* kOlderNotices = "查看更早的通知";
inline constexpr const char* kNoMoreNotices = "没有更多通知了";
inline constexpr const char* kGossipHeader = "吐槽八卦";
inline constexpr const char* kMyRealNamePosts = "我发布的实名动态";
inline constexpr const char* kMyRealNameNotices = "我的实名历史通知";
inline constexpr const char* kMyAnonymousPosts = "我发布的匿名动态";
inline constexpr const char* kMyGossipNotices = "我的八卦历史通知";

}  // namespace CircleTexts
