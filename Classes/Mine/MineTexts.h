/*
 * Holds the wording shown by the My page and its related screens as compile-time C strings,
 * grouped in nested namespaces so that short names such as kTitle can repeat without clashing.
 * There is no logic or state here: a screen picks a constant and hands it to a label, a message or
 * a format call. Being inline, each constant is one object however many sources include the
 * header. Some strings are whole sentences, some are halves that enclose a value, and two are
 * printf formats, so the way a text is used limits how it can be edited.
 */
#pragma once
// The texts of the "我的" tab and the profile with its pickers and editors, by screen.
// Tests write them out themselves, so a changed text is a changed test.

namespace MineTexts {

// HospitalController
namespace Hospital {
inline constexpr const char* kTitle = "选择医院";
inline constexpr const char* kNoHospitalText = "暂无医院";
inline constexpr const char* kNoChoiceText = "请选择医院";
// A refused load and a failed one have separate texts: this one gives no cause, the next one
// blames the network.
inline constexpr const char* kLoadRefusedText = "对不起, 加载失败";
inline constexpr const char* kLoadFailedText = "对不起！网络原因，加载失败！";
}  // namespace Hospital

// MajorViewController
namespace Major {
inline constexpr const char* kPrompt = "请选择完整的专业信息";
}  // namespace Major

// MineViewController
namespace Mine {
// Row titles double as keys: MineViewController::openRow compares a row's title with these
// constants to choose the screen. Two rows with the same text would open the same screen.
inline constexpr const char* kCertifyTitle = "专业认证";
// Titles the student's form, not a row: students see kCertifyTitle in the menu too, and openRow
// does not look for this text.
inline constexpr const char* kStudentCertifyTitle = "学生认证";
inline constexpr const char* kClinicTitle = "我的诊所";
inline constexpr const char* kLoginFirstText = "请先登录";
// Said when a certified doctor or expert touches the certification row. The status on the row
// itself comes from the literals in MineViewController::certifyStatus, so a change here does not
// reach it.
inline constexpr const char* kCertifiedText = "已认证";
// Replaces an empty header field. It is in the label before the widths are measured, so its length
// also moves the label beside it.
inline constexpr const char* kUnfilledText = "未填写";
// For a visitor, together with the login button; the next prompt is for a logged-in user whose
// record has no name. Both go into the same label.
inline constexpr const char* kVisitorPrompt = "登录后，完善您的个人信息";
inline constexpr const char* kNoNamePrompt = "点击完善您的个人信息";
inline constexpr const char* kLoginTitle = "登录/注册";
inline constexpr const char* kHeaderLabel = "个人信息";
inline constexpr const char* kTipText = "完成专业认证，开通更多服务";
inline constexpr const char* kPatientCountCaption = "患者数";
inline constexpr const char* kRatingCaption = "综合评分";
// A printf format for exactly one double: 4.26 reads "4.3分". ratingText prints it into 32 bytes,
// so longer wording would be cut off there.
inline constexpr const char* kRatingFormat = "%.1f分";
// Row titles.
inline constexpr const char* kStationTitle = "我的小站";
inline constexpr const char* kWalletTitle = "我的钱包";
inline constexpr const char* kPointsTitle = "我的积分";
inline constexpr const char* kCollectionsTitle = "我的收藏";
inline constexpr const char* kDownloadsTitle = "我的下载";
inline constexpr const char* kCircleTitle = "我的医圈";
// Titles both the row and the screen it opens, and marks the row on which cellForRowAtIndexPath
// shows the hot icon.
inline constexpr const char* kInvitationTitle = "邀请发钱啦!";
inline constexpr const char* kSettingsTitle = "设置";
// The daily sign-in.
inline constexpr const char* kSignInRefusedText = "签到信息获取失败";
// For a request that failed; the text above is for an answer that refuses. loadSignData tests for
// the two separately.
inline constexpr const char* kSignInFailedText = "网络原因，签到信息获取失败";
}  // namespace Mine

// SettingViewController
namespace Setting {
inline constexpr const char* kAccountSecurityRow = "账号与安全";
inline constexpr const char* kMessageSettingRow = "消息设置";
inline constexpr const char* kClearCacheRow = "清理缓存";
inline constexpr const char* kFeedbackRow = "帮助与反馈";
inline constexpr const char* kAboutRow = "关于";
inline constexpr const char* kLogoutTitle = "退出登录";
inline constexpr const char* kClearedText = "清除成功";
inline constexpr const char* kClearFailedText = "对不起，清理失败";
}  // namespace Setting

// AboutMeViewController, AboutMeHtmlViewController
namespace AboutMe {
inline constexpr const char* kTitle = "关于Calyra";
// The three trailing spaces belong to the text: they are the gap before whatever is appended.
inline constexpr const char* kVersionPrefix = "版本   ";
inline constexpr const char* kServiceButton = "服务条款";
inline constexpr const char* kAboutButton = "产品介绍";
}  // namespace AboutMe

// PrivacyViewController
namespace Privacy {
inline constexpr const char* kTitle = "隐私";
}  // namespace Privacy

// MySourceController
namespace MySource {
inline constexpr const char* kTitle = "我的积分";
}  // namespace MySource

// OfficeViewController
namespace Office {
inline constexpr const char* kPrompt = "请选择完整的科室信息";
}  // namespace Office

// OutstandingController
namespace Outstanding {
// The limit of 10 is written into the sentence, so a new limit has to be entered here as well.
inline constexpr const char* kTooManyText = "最多选择10个";
inline constexpr const char* kNoneChosenText = "请选择擅长的疾病";
}  // namespace Outstanding

// PersonalProfileController
namespace PersonalProfile {
// The honours have an upper limit of 200 characters and must not be empty, while the profile text
// below asks for 20 to 200. By these texts, 12 characters will do for the honours but not for the
// profile.
inline constexpr const char* kHonourHint = "最多200字";
inline constexpr const char* kEmptyHonourText = "请输入个人荣誉";
inline constexpr const char* kLongHonourText = "请输入少于等于200字";
inline constexpr const char* kEmptyProfileText = "请输入个人简介";
inline constexpr const char* kProfileLengthText = "请输入20~200个字";
// The comma here is half-width and the one in the next text full-width. The apologies in this
// header differ in such marks, and evening them out counts as a changed text for the tests.
inline constexpr const char* kRefusedText = "对不起, 修改失败！";
inline constexpr const char* kNetworkFailureText = "对不起，网络原因，修改失败！";
}  // namespace PersonalProfile

// PersonalStyleController
namespace PersonalStyle {
inline constexpr const char* kTakePictureTitle = "拍照";
inline constexpr const char* kAlbumTitle = "相册";
inline constexpr const char* kTooManyText = "最多6张";
inline constexpr const char* kNetworkFailureText = "网络原因，上传失败！";
inline constexpr const char* kRefusedText = "对不起，上传失败";
inline constexpr const char* kCountMismatchText = "上传失败";
}  // namespace PersonalStyle

// PickerViewController
namespace Picker {
inline constexpr const char* kRefusedText = "对不起, 修改失败";
inline constexpr const char* kNetworkFailureText = "对不起！网络原因，修改失败！";
}  // namespace Picker

// ProfessController
namespace Profess {
inline constexpr const char* kNoTypeText = "请选择执业类型";
inline constexpr const char* kNoTitleText = "请选择职称类型";
}  // namespace Profess

// ProfileViewController
namespace Profile {
inline constexpr const char* kTitle = "个人信息";
// A locked field is explained by one of two texts, because certification freezes it both after it
// has passed, as here, and while it is pending, as in the next one.
inline constexpr const char* kCertifiedText = "您已认证，此项不可修改！";
inline constexpr const char* kReviewingText = "正在认证，此项不可修改！";
// Jobs are listed per profession (MineScreens::certifyJobPicker takes a profession's id), so the
// profession has to be chosen before the job.
inline constexpr const char* kChooseProfessFirstText = "请先选择执业类型";
inline constexpr const char* kChooseDateText = "请选择日期";
// The sex has this single failure text, while the birthday tells a refusal from a network failure
// with the two below.
inline constexpr const char* kSexFailureText = "修改失败";
inline constexpr const char* kBirthdayRefusedText = "对不起，修改失败！";
inline constexpr const char* kBirthdayNetworkText = "对不起！网络原因，修改失败！";
inline constexpr const char* kMale = "男";
inline constexpr const char* kFemale = "女";
// Row titles.
inline constexpr const char* kIconRow = "头像";
inline constexpr const char* kNameRow = "名字";
inline constexpr const char* kCodeRow = "二维码";
inline constexpr const char* kProfessRow = "执业类型";
inline constexpr const char* kJobRow = "职称";
inline constexpr const char* kHospitalRow = "医院";
inline constexpr const char* kOfficeRow = "科室";
inline constexpr const char* kGraduateRow = "毕业院校";
inline constexpr const char* kSchoolRow = "学校";
inline constexpr const char* kMajorRow = "专业";
inline constexpr const char* kTrainingRow = "实习医院";
inline constexpr const char* kSexRow = "性别";
inline constexpr const char* kBirthdayRow = "生日";
inline constexpr const char* kRegionRow = "地区";
inline constexpr const char* kSynopsisRow = "个人简介";
}  // namespace Profile

// ProvinceViewController
namespace Province {
inline constexpr const char* kTitle = "地区";
inline constexpr const char* kNoRegionText = "请选择地区";
}  // namespace Province

// SchoolCityController
namespace SchoolCity {
inline constexpr const char* kTitle = "毕业院校";
inline constexpr const char* kPrompt = "请选择学校";
}  // namespace SchoolCity

// TwoColumnPicker
namespace TwoColumnPicker {
}  // namespace TwoColumnPicker


// StationViewController, OtherStationController, MyWalletController, ExpertWalletViewController, SendMoneyController
namespace Station {
inline constexpr const char* kIntroductionTitle = "个人简介";
inline constexpr const char* kServicesTitle = "诊所服务";
inline constexpr const char* kReviewsTitle = "用户评价";
inline constexpr const char* kNotFilled = "未填写";
// Takes one double, like Mine::kRatingFormat. The wording is the same but the constants are
// separate, so a change to one does not reach the other.
inline constexpr const char* kScoreFormat = "%.1f分";
inline constexpr const char* kMemberPrefix = "会员：";
inline constexpr const char* kRefusedText = "对不起，获取失败！";
inline constexpr const char* kNetworkFailureText = "对不起，网络原因，获取失败！";
inline constexpr const char* kPatientsCaption = "患者数";
inline constexpr const char* kFixInfoTitle = "小站资料";
inline constexpr const char* kShareTitle = "分享名片";
// Starts with the possessive 的, so it reads correctly only directly after a name.
inline constexpr const char* kShareTitleSuffix = "的Calyra名片";
inline constexpr const char* kHospitalPrefix = "医院：";
inline constexpr const char* kDepartmentPrefix = "科室：";
inline constexpr const char* kHonourTitle = "荣誉";
}  // namespace Station

namespace Wallet {
inline constexpr const char* kTitle = "我的钱包";
inline constexpr const char* kYesterdayCaption = "昨日收入(元)";
inline constexpr const char* kBalanceCaption = "账户余额(元)";
inline constexpr const char* kNetworkFailureText = "网络连接失败";
inline constexpr const char* kExpertNetworkFailureText = "网络连接异常";
}  // namespace Wallet

namespace SendMoney {
// Prefix and suffix enclose an amount: 20 gives "一共获得20元奖励". Neither contains a space.
inline constexpr const char* kRewardPrefix = "一共获得";
inline constexpr const char* kRewardSuffix = "元奖励";
inline constexpr const char* kWalletLine = "邀请好友奖励会立即打入钱包，我的钱包";
inline constexpr const char* kWalletButton = "我的钱包";
inline constexpr const char* kFriendsPrefix = "得到了";
inline constexpr const char* kFriendsSuffix = "个好友的响应";
// The line break between the two rules is part of the string, so whatever shows it needs room for
// more than one line.
inline constexpr const char* kRules =
    "1. 好友通过您的邀请链接注册并完成认证，奖励立即打入您的钱包。\n2. 奖励可在我的钱包中查看。";
inline constexpr const char* kCopy = "拷贝";
inline constexpr const char* kCopied = "复制成功";
inline constexpr const char* kShowMore = "查看更多";
inline constexpr const char* kShareButton = "分享邀请";
inline constexpr const char* kShareSentence =
    "我正在使用Calyra，它不仅可以让我在线坐诊，还可以与医届好友共同学习讨论。";
inline constexpr const char* kShareTargetTitle = "快来跟我一块使用Calyra吧！";
}  // namespace SendMoney

// The profile editor's name editor, avatar and QR name card: ModifyNameController, ProfileViewController
namespace ModifyName {
inline constexpr const char* kTitle = "姓名";
inline constexpr const char* kEmptyText = "姓名不能为空";
// The limits count Chinese characters, not bytes: in UTF-8 a common Chinese character takes three
// bytes, so a two-character name is already six bytes long.
inline constexpr const char* kBadNameText = "姓名需要输入2~4个汉字";
inline constexpr const char* kRefusedText = "对不起, 修改失败！";
inline constexpr const char* kNetworkFailureText = "对不起！网络原因，修改失败！";
}  // namespace ModifyName

namespace ProfileAvatar {
inline constexpr const char* kTakePictureTitle = "拍照";
inline constexpr const char* kAlbumTitle = "相册";
// Three failures are kept apart here: the upload, a save that is refused, and a save that the
// network breaks off.
inline constexpr const char* kUploadFailedText = "网络原因，上传失败！";
inline constexpr const char* kSaveRefusedText = "对不起，上传失败！";
inline constexpr const char* kSaveNetworkText = "对不起，网络原因，上传失败！";
inline constexpr const char* kCardCaption = "扫一扫上面的二维图案，关注我";
}  // namespace ProfileAvatar

// Points: MySourceController, SourceCell, ScoreOverController, ScoreRuleController,
// ScoreChangeController, TradeScoreController.
namespace MySource {
// This namespace was already opened above with kTitle. The two blocks merge, so a name used in one
// cannot be defined again in the other.
inline constexpr const char* kCaption = "我的积分";
inline constexpr const char* kRuleButton = "积分规则";
inline constexpr const char* kExceedButton = "即将过期";
inline constexpr const char* kRechargeButton = "积分充值";
inline constexpr const char* kGoneMarker = "已过期";
inline constexpr const char* kNoEntriesText = "暂无积分明细";
inline constexpr const char* kSectionTitle = "积分明细";
inline constexpr const char* kNetworkFailedText = "网络连接异常";
// Three texts give the reason why a recharge is withheld: a student, a doctor without
// certification, and a user who is not logged in.
inline constexpr const char* kStudentText = "您是医学生身份，暂时不能使用积分充值功能";
inline constexpr const char* kUncertifiedText = "您还未认证，还没有积分充值功能权限";
inline constexpr const char* kLoginFirstText = "请先登录";
}  // namespace MySource

namespace ScoreOver {
inline constexpr const char* kTitle = "即将过期的积分";
inline constexpr const char* kAmountPrefix = "即将过期的积分：";
inline constexpr const char* kExpiryPrefix = "即将过期积分将在";
// Ends in a comma, so the sentence is left open for more text to follow it.
inline constexpr const char* kExpirySuffix = "过期,请及时消费,";
inline constexpr const char* kDetailCaption = "详细查看";
inline constexpr const char* kRuleButton = "积分规则";
}  // namespace ScoreOver

namespace ScoreRule {
inline constexpr const char* kTitle = "积分规则";
}  // namespace ScoreRule

namespace ScoreChange {
inline constexpr const char* kTitle = "积分充值";
inline constexpr const char* kPointsCaption = "我的积分";
inline constexpr const char* kBalanceCaption = "钱包余额";
inline constexpr const char* kPacksCaption = "积分充值";
// The exchange goes one way, from balance to points. TradeScore::kConfirmText repeats the warning,
// so the two should keep saying the same.
inline constexpr const char* kNote = "请确认是否真的要兑换积分，兑换成功之后，将不能返还到账户余额中。";
inline constexpr const char* kShortBalanceText = "钱包余额不足";
inline constexpr const char* kExchangeTitlePrefix = "充值";
}  // namespace ScoreChange

namespace TradeScore {
inline constexpr const char* kPointsRow = "充值积分：";
inline constexpr const char* kMoneyRow = "消耗余额：";
inline constexpr const char* kMoneyUnit = "元";
inline constexpr const char* kRechargeButton = "充值";
inline constexpr const char* kConfirmText = "请确认是否要兑换积分，兑换成功之后，积分将不能再兑换成金钱。";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kConfirm = "确定";
inline constexpr const char* kFingerprintReason = "请进行指纹辨别，用于兑换";
inline constexpr const char* kPanelTitle = "输入账号密码";
inline constexpr const char* kSubmit = "提交";
inline constexpr const char* kClose = "关闭";
// The plus sign belongs to the prefix, so the number goes in without one: 100 points read
// "充值成功,+100积分".
inline constexpr const char* kDonePrefix = "充值成功,+";
inline constexpr const char* kDoneSuffix = "积分";
}  // namespace TradeScore

// A profile change the service took whose copy on the phone could not be saved: the change
// shows for this run; no room, a condition that lasts, one that may pass.
namespace ProfileNotKept {
// Each of the three names the storage trouble first and then says that the profile was changed, so
// the user is not led to repeat a change the service already has.
inline constexpr const char* kFullText = "手机存储空间已满,个人资料已修改,但未能保存在手机上";
inline constexpr const char* kLastingText = "手机存储无法写入,个人资料已修改,但无法保存在手机上";
inline constexpr const char* kNotNowText = "手机存储暂时无法写入,个人资料已修改,但未能保存在手机上";
}  // namespace ProfileNotKept

}  // namespace MineTexts
