#pragma once
// The texts of the question area, by screen. Tests write them out themselves,
// so a changed text is a changed test.

namespace QuestionsTexts {

// QuestionAreaViewController
namespace Home {
inline constexpr const char* kTitle = "问题广场";
inline constexpr const char* kRightImage = "questionAreaHomeRightBg";
inline constexpr const char* kLineImage = "line";
inline constexpr const char* kMyReplyEntry = "我的回复";
inline constexpr const char* kDiscoveryEntry = "发现";
inline constexpr const char* kDepartmentEntry = "纠正科室";
inline constexpr const char* kSettingsEntry = "设置";
// The columns whose badges count their questions.
inline constexpr const char* kAskToMeColumn = "对我提问";
inline constexpr const char* kFollowUpColumn = "对我追问";
inline constexpr const char* kMyReplyEvent = "myreply";
inline constexpr const char* kDiscoveryEvent = "discovery";
}  // namespace Home

// QuestionAreaTableView
namespace List {
inline constexpr const char* kDeletedHint = "该问题已删除";
}  // namespace List

// PhoneReplyView
namespace PhoneReply {
inline constexpr const char* kWaitingText = "有患者在等待电话解答";
inline constexpr const char* kRushTitle = "抢答";
}  // namespace PhoneReply

// QuestionAreaInfoViewController and its cells
namespace Detail {
inline constexpr const char* kTitle = "问题详情";
inline constexpr const char* kPlaceholder = "请尽可能给患者详情的解答";
inline constexpr const char* kLowBarPlaceholder = "请尽可能给患者详细的解答";
inline constexpr const char* kSendTitle = "发送";
inline constexpr const char* kPlusTitle = "+";
inline constexpr const char* kEditTitle = "修改回复";
inline constexpr const char* kClosedText = "该回复不可修改";
inline constexpr const char* kBlankAnswer = "您的输入不能为空";
inline constexpr const char* kAnswered = "回复成功";
// An answer that cannot leave: the device would not keep it, for want of room, for a condition
// that lasts, or for one that may pass.
inline constexpr const char* kNotKeptFull = "手机存储空间不足，回复未能发送";
inline constexpr const char* kNotKeptLasting = "手机存储无法写入，回复未能发送";
inline constexpr const char* kNotKeptNotNow = "手机存储暂时无法写入，请稍后重新发送";
// An answer whose reply never came (no reply, a time-out, a lost connection): the service may
// hold it; offered again as the question opens with the second words.
inline constexpr const char* kAnswerFateUnknown = "没有收到回复，您的回复可能已经发送，请稍后到“我的回复”中查看";
inline constexpr const char* kMayBeAnswered =
    "这条回复上次发送时没有收到回复，可能已经发送，请先到“我的回复”中查看，以免重复回复";
// The same answer sent again after one whose reply never came: the doctor chooses.
inline constexpr const char* kAskAgain = "这条回复上次发送时没有收到回复，可能已经发送，确定要再次发送吗？";
inline constexpr const char* kSendAgain = "发送";
// An answer or edit that names the doctor's reply before the question has loaded.
inline constexpr const char* kNotLoaded = "问题详情尚未加载，请稍后重试";
inline constexpr const char* kDepartmentCaption = "问题科室:";
inline constexpr const char* kPatientCaption = "患者信息:";
inline constexpr const char* kDescriptionCaption = "病情描述:";
inline constexpr const char* kTreatmentCaption = "曾经治疗情况和效果:";
inline constexpr const char* kWishCaption = "想得到怎样的帮助:";
// The action panel's items: their names and pictures.
inline constexpr const char* kDepartmentItem = "纠正科室";
inline constexpr const char* kDepartmentPicture = "correctDepartment";
inline constexpr const char* kQuickReplyItem = "快捷回复";
inline constexpr const char* kQuickReplyPicture = "fastReply";
inline constexpr const char* kReportItem = "举报";
inline constexpr const char* kReportPicture = "report";
inline constexpr const char* kSkipItem = "跳过";
inline constexpr const char* kSkipPicture = "skip";
inline constexpr const char* kSkipped = "跳过成功";
inline constexpr const char* kReported = "投诉成功";
// The report sheet: its reasons as the buttons show them, the one that asks for the
// doctor's own words, and the cancel button.
inline constexpr const char* kReasonButtons[] = {"广告内容", "无意义提问", "重复提问", "非医学类咨询"};
inline constexpr const char* kOtherReason = "其他理由";
inline constexpr const char* kCancel = "取消";
// The reasons as the server has always received them: the fourth differs from its button.
inline constexpr const char* kReasonsSent[] = {"广告内容", "无意义提问", "重复提问", "非医学类资讯"};
}  // namespace Detail

// UpdateMyReplyViewController
namespace UpdateMyReply {
inline constexpr const char* kTitle = "修改回复";
inline constexpr const char* kSubmitTitle = "提交";
inline constexpr const char* kUnchanged = "您还没有修改哦，修改后才能提交。";
inline constexpr const char* kUpdated = "修改成功";
}  // namespace UpdateMyReply

// MyReplyListViewController and QuestionAreaExpertsReplyViewController
namespace MyReplyList {
inline constexpr const char* kTitle = "我的回复";
inline constexpr const char* kRejectedColumn = "被驳回";
inline constexpr const char* kAdoptedColumn = "已采纳";
inline constexpr const char* kRepliedColumn = "已回复";
inline constexpr const char* kDeletedColumn = "已删除";
}  // namespace MyReplyList

// QuestionSelectDepartmentViewController
namespace SelectDepartment {
inline constexpr const char* kTitle = "纠正科室";
inline constexpr const char* kSaveImage = "save_btn";
inline constexpr const char* kMarkImage = "choose_check";
inline constexpr const char* kNoSecondLevel = "请选择二级科室";
inline constexpr const char* kSameDepartment = "纠正失败，请选择其他科室";
inline constexpr const char* kCorrected = "纠正科室成功";
}  // namespace SelectDepartment

// QuestionAreaQuickReplyViewController and AddQuickReplyViewController
namespace QuickReply {
inline constexpr const char* kTitle = "快捷回复";
inline constexpr const char* kAddImage = "medicalEidt";
inline constexpr const char* kAddTitle = "添加快捷回复";
inline constexpr const char* kPlaceholder = "请编辑快捷回复内容";
inline constexpr const char* kSaveImage = "save_btn";
}  // namespace QuickReply

// CustomReportViewController
namespace CustomReport {
inline constexpr const char* kTitle = "其他举报原因";
inline constexpr const char* kPlaceholder = "请输入您要举报的内容";
inline constexpr const char* kReportTitle = "提交";
inline constexpr const char* kCancelTitle = "取消";
inline constexpr const char* kPicture = "report";
inline constexpr const char* kEmpty = "您输入的内容不能为空";
inline constexpr const char* kTooShort = "投诉理由不得少于5个汉字！";
inline constexpr const char* kReported = "投诉成功";
// The clear strip along the top, for a screen reader.
inline constexpr const char* kCloseKeyboard = "收起键盘";
}  // namespace CustomReport

// FindViewController, AboutPerformanceViewController
namespace Find {
inline constexpr const char* kTitle = "发现";
inline constexpr const char* kPromotionTool = "晋级申请";
inline constexpr const char* kPromotionImage = "promotionApplication";
inline constexpr const char* kPerformanceTool = "答题绩效";
inline constexpr const char* kPerformanceImage = "answerJixiao";
inline constexpr const char* kPushRow = "问题推送";
inline constexpr const char* kPromotionEvent = "Promotion";
inline constexpr const char* kPerformanceEvent = "performance";
inline constexpr const char* kPerformanceTitle = "答题绩效";
inline constexpr const char* kActivityTitle = "你感兴趣的活动";
}  // namespace Find

// PromotionHomeViewController, ApplyForPromotionViewController
namespace Promotion {
inline constexpr const char* kTitle = "晋级申请";
inline constexpr const char* kCurrentCaption = "当前等级";
inline constexpr const char* kAnswersCaption = "答题数";
inline constexpr const char* kActiveCaption = "活跃数";
inline constexpr const char* kPromotionButton = "申请晋级";
inline constexpr const char* kTrackImage = "questionArea_promotionTrackImage";
inline constexpr const char* kProgressImage = "questionArea_promotionProgressImage";
// The ladders of grade badges, left to right: physicians, dietitians, counsellors.
inline constexpr const char* kPhysicianBadges[] = {"replyIden", "bronzeIden", "silverIden", "goldIden"};
inline constexpr const char* kDietitianBadges[] = {"Primarydietitian", "Intermediatedietitian", "Seniornutritionists"};
inline constexpr const char* kCounsellorBadges[] = {
    "primaryPsychologicalConsultant", "IntermediatePsychologicalConsultant", "SeniorPsychologicalConsultant"};
inline constexpr const char* kConditionsHeading = "晋级条件";
inline constexpr const char* kActiveNote = "注:每日有效回复总数 ≥ 10 即可获得1个活跃数";
inline constexpr const char* kUploadButton = "上传证件";
// "申请" followed by the next grade.
inline constexpr const char* kApplyPrefix = "申请";
// "您现在已经是最高级别的" followed by the kind of answerer.
inline constexpr const char* kHighestPrefix = "您现在已经是最高级别的";
inline constexpr const char* kPhysician = "医师";
inline constexpr const char* kDietitian = "营养师";
inline constexpr const char* kCounsellor = "心理咨询师";
inline constexpr const char* kUnderReview = "我们会在2个工作日内完成审核，请耐心等待~";
inline constexpr const char* kNotEligible = "您还不满足申请条件哦~再努力一下吧!";
inline constexpr const char* kTakePictureTitle = "拍照";
inline constexpr const char* kAlbumTitle = "相册";
}  // namespace Promotion

// QuestionAreaSettingViewController
namespace SettingIntro {
inline constexpr const char* kTitle = "问题广场";
inline constexpr const char* kIntroduction =
    "  经过专业认证的医生可以通过回复患者的提问来赚取报酬，级别越高所得报酬也越多。注：为了保证医生的真实性，"
    "让患者受到真是可靠的回复，所以需要医生进行实名认证。";
inline constexpr const char* kSetButton = "去设置";
inline constexpr const char* kCancelButton = "取消";
// The row state of My clinic that keeps the doctor out.
inline constexpr const char* kUnavailableState = "不可开通";
// Followed by the customer-service telephone number.
inline constexpr const char* kUnavailableText =
    "抱歉！此项服务目前只针对二甲及以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话"
    "：";
inline constexpr const char* kCertifyTitle = "提示";
inline constexpr const char* kCertifyText = "您还没有进行专业认证，需先通过专业认证！";
inline constexpr const char* kCertifyCancel = "取消";
inline constexpr const char* kCertifyGo = "去认证";
inline constexpr const char* kSetEvent = "wdset";
inline constexpr const char* kGoCertifyEvent = "gocertification";
inline constexpr const char* kCancelCertifyEvent = "cancelrz";
}  // namespace SettingIntro

// QuestionAreaSecondViewController
namespace Settings {
inline constexpr const char* kTitle = "设置";
inline constexpr const char* kPushRow = "问答";
inline constexpr const char* kPushDescription = "关闭后不再推送问题";
}  // namespace Settings

}  // namespace QuestionsTexts
