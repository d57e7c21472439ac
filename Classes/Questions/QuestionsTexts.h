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
}  // namespace CustomReport

// FindViewController
namespace Find {
inline constexpr const char* kTitle = "发现";
}  // namespace Find

// QuestionAreaSecondViewController
namespace Settings {
inline constexpr const char* kTitle = "设置";
}  // namespace Settings

}  // namespace QuestionsTexts
