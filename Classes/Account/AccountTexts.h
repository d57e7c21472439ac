#pragma once
// The texts the account screens and the log-in sequence show: first those several of them
// share, then each screen's own. Tests write them out themselves, so a changed text is a
// changed test.

namespace AccountTexts {

// Log-in: the phone (or user name) or the password left blank.
inline constexpr const char* kNoPhoneText = "请输入手机号/用户名";
inline constexpr const char* kNoPasswordText = "请输入密码";
// A password whose UTF-8 form does not fit in one block of the RSA key cannot be sent.
inline constexpr const char* kPasswordTooLongText = "密码过长";
// The log-in request found no server.
inline constexpr const char* kRequestFailedText = "网络连接失败";
// The IM log-in failed, or the server's acceptance carried no doctor.
inline constexpr const char* kLoginFailedText = "登陆失败,请重新登陆";
// The doctor's record could not be written: the log-in holds until the application ends. For a
// condition that lasts, for want of room, or for one that may pass.
inline constexpr const char* kRecordNotKeptText = "手机存储无法写入,登录信息无法保存,退出应用后需重新登录";
inline constexpr const char* kRecordNotKeptFullText = "手机存储空间已满,登录信息无法保存,退出应用后需重新登录";
inline constexpr const char* kRecordNotKeptNowText = "手机存储暂时无法写入,登录信息未能保存,退出应用后需重新登录";
// The remembered password could not be read back (its key lost, damaged or not the
// application's own): the log-in screen asks for it again.
inline constexpr const char* kRememberedLoginUnreadableText = "登录信息无法读取,请重新输入密码登录";
// A log-out the storage took not even the mark of: nothing was removed, the doctor stays.
inline constexpr const char* kLogoutNotDoneText = "手机存储无法写入,未能退出登录";
inline constexpr const char* kLogoutNotDoneFullText = "手机存储空间已满,未能退出登录";
inline constexpr const char* kLogoutNotDoneNowText = "手机存储暂时无法写入,未能退出登录,请稍后再试";
// A session's end that could not remove all the session held: nobody is signed in, and the next
// start finishes it.
inline constexpr const char* kLogoutUnfinishedText = "手机存储无法写入,退出登录未能完成,下次打开应用时将继续完成";
inline constexpr const char* kLogoutUnfinishedFullText = "手机存储空间已满,退出登录未能完成,下次打开应用时将继续完成";
inline constexpr const char* kLogoutUnfinishedNowText = "手机存储暂时无法写入,退出登录未能完成,下次打开应用时将继续完成";
// A log-in while the last session's end cannot be finished: what it held would be the next
// account's to see, so nobody logs in yet.
inline constexpr const char* kLastLogoutUnfinishedText = "手机存储无法写入,上次退出登录未能完成,暂时无法登录";
inline constexpr const char* kLastLogoutUnfinishedFullText = "手机存储空间已满,上次退出登录未能完成,暂时无法登录";
inline constexpr const char* kLastLogoutUnfinishedNowText = "手机存储暂时无法写入,上次退出登录未能完成,请稍后再试";
// A change of the account (a phone bound, a password changed or found again) whose pair for the
// remembered log-in the storage did not keep: nothing was sent.
inline constexpr const char* kChangeNotKeptText = "手机存储无法写入,未能提交修改";
inline constexpr const char* kChangeNotKeptFullText = "手机存储空间已满,未能提交修改";
inline constexpr const char* kChangeNotKeptNowText = "手机存储暂时无法写入,未能提交修改,请稍后再试";
// A change the service took, held by the remembered log-in, whose spent pair the storage did not
// remove: he stays signed in, and the next start too.
inline constexpr const char* kSpentChangeStaysText = "手机存储无法写入,修改已生效,无需重新登录";
inline constexpr const char* kSpentChangeStaysFullText = "手机存储空间已满,修改已生效,无需重新登录";
inline constexpr const char* kSpentChangeStaysNowText = "手机存储暂时无法写入,修改已生效,无需重新登录";
// A log-in of another account while what would sign in the account before (his remembered
// password, a change of his that waits) cannot be removed: nothing of the new account is written.
inline constexpr const char* kLastLoginStaysText = "手机存储无法写入,上一账号的登录信息无法清除,暂时无法登录";
inline constexpr const char* kLastLoginStaysFullText = "手机存储空间已满,上一账号的登录信息未能清除,暂时无法登录";
inline constexpr const char* kLastLoginStaysNowText = "手机存储暂时无法写入,上一账号的登录信息未能清除,请稍后再试";
// A log-out the doctor asked for that would discard an unsent post of his, a send kept unsent
// (a comment, an answer, a notice, a record), or both: asked first.
inline constexpr const char* kLogoutDiscardsDraftTitle = "提示";
inline constexpr const char* kLogoutDiscardsDraftText = "退出登录后,未发表的医圈动态草稿将被删除";
inline constexpr const char* kLogoutDiscardsSendsText = "退出登录后,未发送的评论、回答等内容将被删除";
inline constexpr const char* kLogoutDiscardsDraftAndSendsText =
    "退出登录后,未发表的医圈动态草稿和未发送的评论、回答等内容将被删除";
inline constexpr const char* kLogoutDiscardsDraftCancel = "取消";
inline constexpr const char* kLogoutDiscardsDraftConfirm = "退出登录";
// What was kept for the doctor at an end of his session he did not ask for cannot come back to
// him now (the storage refuses its moves): it stays kept for him, and the next start tries again.
inline constexpr const char* kKeptNotBackText =
    "手机存储无法写入,为您保留的草稿和搜索记录暂时无法取回,下次打开应用时将继续";
inline constexpr const char* kKeptNotBackFullText =
    "手机存储空间已满,为您保留的草稿和搜索记录暂时无法取回,下次打开应用时将继续";
inline constexpr const char* kKeptNotBackNowText =
    "手机存储暂时无法写入,为您保留的草稿和搜索记录暂时无法取回,下次打开应用时将继续";
// What was kept for the doctor at an end of his session he did not ask for went, for the accounts
// whose were kept after his: told at his next sign-in.
inline constexpr const char* kKeptRemovedText =
    "手机已为其他账号保留内容,您上次未发表的草稿、搜索记录和未发送的内容已被删除";
// The input rules of registration, password recovery and change, and phone binding (AccountRules).
inline constexpr const char* kWrongPhoneText = "请输入正确手机号";
inline constexpr const char* kWrongPasswordText = "请输入6~16位字母、数字密码";
inline constexpr const char* kNoCodeText = "请输入验证码";

// AccountSecurityViewController
namespace AccountSecurity {
inline constexpr const char* kTitle = "账号与安全";
inline constexpr const char* kBoundText = "已绑定";
inline constexpr const char* kUnboundText = "未绑定";
}  // namespace AccountSecurity

// BindPhoneViewController
namespace BindPhone {
inline constexpr const char* kTitle = "绑定手机号";
inline constexpr const char* kBindTitle = "绑定";
inline constexpr const char* kNoPhoneText = "请输入手机号码";
inline constexpr const char* kSuccessText = "绑定成功";
}  // namespace BindPhone

// BindSuccessViewController
namespace BindSuccess {
inline constexpr const char* kTitle = "绑定手机号";
inline constexpr const char* kChangePhoneTitle = "更换手机号";
inline constexpr const char* kAddressBookTitle = "查看手机通讯录";
}  // namespace BindSuccess

// CertifyFailViewController
namespace CertifyFail {
inline constexpr const char* kTitle = "认证失败";
inline constexpr const char* kNoticeText = "很抱歉，您的学生认证未通过审核，请重新提交认证资料";
inline constexpr const char* kResetTitle = "重新认证";
}  // namespace CertifyFail

// CertifyViewController
namespace Certify {
// The add buttons show only a picture; these name them.
inline constexpr const char* kAddLicenceLabel = "添加执业证书";
inline constexpr const char* kAddCardLabel = "添加身份证";
inline constexpr const char* kTitle = "专业认证";
inline constexpr const char* kExampleTitle = "示例";
inline constexpr const char* kNextStepTitle = "下一步";
inline constexpr const char* kTakePictureTitle = "拍照";
inline constexpr const char* kAlbumTitle = "相册";
inline constexpr const char* kTwoCardsText = "身份证最多两张";
inline constexpr const char* kTooManyCardsText = "最多两张";
inline constexpr const char* kTooManyLicencesText = "最多五张";
inline constexpr const char* kRefusedText = "上传失败";
inline constexpr const char* kNetworkFailureText = "网络原因，上传失败！";
inline constexpr const char* kIncompleteText = "请上传完整的资料";
}  // namespace Certify

// CertifyingViewController
namespace Certifying {
inline constexpr const char* kTitle = "审核中";
inline constexpr const char* kExplanation = "您的认证资料已提交，我们将在1~3个工作日内完成审核，请耐心等待";
}  // namespace Certifying

// ChooseIdenViewController
namespace ChooseIden {
inline constexpr const char* kTitle = "请选择您的身份类型";
inline constexpr const char* kDoctorTitle = "我是医生";
inline constexpr const char* kStudentTitle = "我是医学生";
}  // namespace ChooseIden

// ExpertCertifyController
namespace ExpertCertify {
inline constexpr const char* kTitle = "专家认证";
inline constexpr const char* kSubmitTitle = "提交";
inline constexpr const char* kNoNameText = "请输入您的姓名";
inline constexpr const char* kBadNameText = "姓名需要输入2~4个汉字";
inline constexpr const char* kNoMobileText = "请输入您的手机号";
inline constexpr const char* kBadMobileText = "请输入正确的手机号！";
inline constexpr const char* kNoOfficePhoneText = "请输入您所在科室的科室电话";
inline constexpr const char* kBadOfficePhoneText = "请输入正确的座机号！";
inline constexpr const char* kSubmittedText = "提交成功";
inline constexpr const char* kRefusedText = "对不起，提交失败";
inline constexpr const char* kFailedText = "对不起，网络原因，提交失败";
}  // namespace ExpertCertify

// FindPwdController
namespace FindPwd {
inline constexpr const char* kTitle = "找回密码";
inline constexpr const char* kResetTitle = "重置密码";
inline constexpr const char* kNoPhoneForCodeText = "请输入手机号";
inline constexpr const char* kNoPhoneText = "请输入手机号码";
inline constexpr const char* kNoNewPasswordText = "请输入新的密码";
inline constexpr const char* kNoticeTitle = "提示:";
inline constexpr const char* kResetDoneText = "重置密码成功";
inline constexpr const char* kNetworkText = "网络异常";
}  // namespace FindPwd

// LoginForm
namespace LoginForm {
inline constexpr const char* kLoginTitle = "登录";
inline constexpr const char* kFindPwdTitle = "忘记密码";
inline constexpr const char* kRegisterTitle = "注册";
inline constexpr const char* kExperienceTitle = "随便看看";
}  // namespace LoginForm

// LoginViewController
namespace Login {}  // namespace Login

// NewLoginViewController
namespace NewLogin {
inline constexpr const char* kCloseTitle = "关闭";
inline constexpr const char* kProfileFailedText = "个人信息加载失败！";
}  // namespace NewLogin

// NextCertifyController
namespace NextCertify {
inline constexpr const char* kTitle = "个人信息";
// Row titles, in the form's order.
inline constexpr const char* kIconRow = "头像";
inline constexpr const char* kProfessRow = "执业类型";
inline constexpr const char* kJobRow = "职称";
inline constexpr const char* kHospitalRow = "医院";
inline constexpr const char* kOfficeRow = "科室";
inline constexpr const char* kBriefRow = "个人简介";
inline constexpr const char* kSpecialRow = "擅长疾病";
inline constexpr const char* kHonorRow = "荣誉（选填）";
inline constexpr const char* kStyleRow = "个人风采（选填）";
inline constexpr const char* kStyleChosen = "已选";
inline constexpr const char* kStyleNone = "未选";
inline constexpr const char* kSubmitTitle = "提交";
inline constexpr const char* kTakePictureTitle = "拍照";
inline constexpr const char* kAlbumTitle = "相册";
inline constexpr const char* kChooseProfessFirstText = "请先选择执业类型";
inline constexpr const char* kCompleteOfficeFirstText = "请先完善科室信息";
inline constexpr const char* kNoIconText = "请上传您的头像！";
inline constexpr const char* kIncompleteText = "请您上传完整的资料！";
inline constexpr const char* kUploadRefusedText = "对不起，上传失败！";
inline constexpr const char* kUploadFailedText = "对不起，网络原因，上传失败！";
inline constexpr const char* kSubmittedText = "提交成功";
inline constexpr const char* kSubmitFailedText = "提交失败";
}  // namespace NextCertify

// RegisterViewController
namespace Register {
inline constexpr const char* kTitle = "注册";
inline constexpr const char* kRegisterTitle = "注册";
inline constexpr const char* kServiceTermsTitle = "服务条款";
inline constexpr const char* kNoPhoneForCodeText = "请输入手机号";
inline constexpr const char* kNoPhoneText = "请输入手机号码";
inline constexpr const char* kNoPasswordText = "请输入密码";
inline constexpr const char* kSuccessText = "注册成功";
inline constexpr const char* kLoginFailedText = "网络连接失败";
}  // namespace Register

// ServiceTermsViewController
namespace ServiceTerms {
inline constexpr const char* kTitle = "服务条款";
}  // namespace ServiceTerms

// SmsCodeSender
namespace SmsCodeSender {
inline constexpr const char* kTitle = "获取验证码";
inline constexpr const char* kSentFormat = "短信验证码已发送至手机：%@，请在三分钟内完成验证。";
}  // namespace SmsCodeSender

// StudentCertifyDoctorViewController
namespace StudentCertifyDoctor {
inline constexpr const char* kTitle = "继续认证";
inline constexpr const char* kNoticeText = "您已通过学生认证，可继续进行医生认证";
inline constexpr const char* kContinueTitle = "医生认证";
}  // namespace StudentCertifyDoctor

// StudentCertifyViewController
namespace StudentCertify {
inline constexpr const char* kTitle = "专业认证";
inline constexpr const char* kDoctorCertifyTitle = "医生认证";
inline constexpr const char* kSubmitTitle = "提交";
inline constexpr const char* kExampleTitle = "示例";
inline constexpr const char* kTakePictureTitle = "拍照片";
inline constexpr const char* kAlbumTitle = "从手机相册选择";
inline constexpr const char* kTooManyText = "最多两张";
inline constexpr const char* kUploadRefusedText = "上传失败";
inline constexpr const char* kUploadFailedText = "网络原因，上传失败！";
inline constexpr const char* kNoIconText = "请上传您的头像！";
inline constexpr const char* kNoCardText = "请上传您的证件！";
inline constexpr const char* kSubmitFailedText = "提交失败";
inline constexpr const char* kSubmittedText = "提交成功";
}  // namespace StudentCertify

// UpdateViewController
namespace Update {
inline constexpr const char* kTitle = "修改密码";
inline constexpr const char* kConfirmTitle = "确定";
inline constexpr const char* kNoOldPasswordText = "请输入旧密码";
inline constexpr const char* kNoNewPasswordText = "请输入新密码";
inline constexpr const char* kSamePasswordText = "新旧密码不能相同";
inline constexpr const char* kSuccessText = "修改成功";
inline constexpr const char* kMismatchText = "两次输入的新密码不一致";
}  // namespace Update

}  // namespace AccountTexts
