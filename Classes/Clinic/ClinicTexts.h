#pragma once
// The texts of the online clinic's screens, by screen. Tests write them out themselves, so
// a changed text is a changed test. Texts that end on a telephone number are put together
// with the number of the settings (Tool/ServicePhones.h).

#include <string>

#include "Tool/Brand.h"

namespace ClinicTexts {

// ClinicServiceState: the labels of a service's state, as My clinic shows them.
namespace State {
inline constexpr const char* kOpen = "已开通";
inline constexpr const char* kUnderReview = "审核中";
inline constexpr const char* kRefused = "审核不通过";
inline constexpr const char* kNotOpen = "未开通";
inline constexpr const char* kNotAvailable = "不可开通";
}  // namespace State

// NewServiceViewController
namespace Service {
inline const std::string kTitle(Brand::kFullName);
// The tiles, by tag from 1000 on.
inline constexpr const char* kTiles[] = {"问题广场", "家庭医生", "预约加号", "患者管理", "电话医生",
                                         "医学资讯", "临床指南", "药典",     "检查手册", "医学文献",
                                         "医生的一天", "医圈",   "招聘",     "医学视频", "更多"};
// The circle's unread count from this many on.
inline constexpr const char* kManyUnread = "99+";

// The certification alert, with the message of the tile.
inline constexpr const char* kCertifyTitle = "您还没有进行专业认证";
inline constexpr const char* kCertifyQuestionArea = "开通问题广场，需先通过专业认证！";
inline constexpr const char* kCertifyFamilyDoctor = "开通家庭医生，需先通过专业认证！";
inline constexpr const char* kCertifyReservation = "开通预约加号，需先通过专业认证！";
inline constexpr const char* kCertifyPatients = "开通患者管理，需先通过专业认证！";
inline constexpr const char* kCertifyPhoneDoctor = "开通电话医生，需先通过专业认证！";
inline constexpr const char* kCertifyCancel = "取消";
inline constexpr const char* kCertifyGo = "去认证";

// The application alert, with the message of the tile.
inline constexpr const char* kApplyTitle = "提示";
inline constexpr const char* kApplyFamilyDoctor = "您还没有开通家庭医生,离开通家庭医生只有一步之遥了，快去申请吧";
inline constexpr const char* kApplyReservation = "您还没有开通预约加号,离开通预约加号只有一步之遥了，快去申请吧";
inline constexpr const char* kApplyPhoneDoctor = "您还没有开通电话医生,离开通电话医生只有一步之遥了，快去申请吧";
inline constexpr const char* kApplyCancel = "取消";
inline constexpr const char* kApplyGo = "去开通";

// The not-qualified messages: for the appointment slots and the question area (T1, T2) and
// for the phone doctor (T3, T4), each followed by a telephone number.
inline constexpr const char* kNotQualified =
    "抱歉！此项服务目前只针对二甲及以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：";
inline constexpr const char* kPhoneNotQualified =
    "抱歉！此项服务目前只针对二甲以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：";
// The refusal (R2, R3): this, a telephone number, then kRefusedHours.
inline constexpr const char* kRefused =
    "抱歉，您的资料未通过我们的审核 如果您有问题，可以通过意见建议给我们留言或致电管理员，联系电话：";
inline constexpr const char* kRefusedHours = "(工作日9:00-18:00)";
}  // namespace Service

// MyClinicViewController
namespace MyClinic {
inline constexpr const char* kTitle = "我的诊所";
// The rows, in their order.
inline constexpr const char* kRows[] = {"问题广场", "预约加号", "电话医生", "家庭医生"};
}  // namespace MyClinic

// The status pages of an application: under review, refused, a stored text, the weekly times.
namespace Status {
inline constexpr const char* kUnderReviewTitle = "审核中";
inline constexpr const char* kUnderReviewText = "您的申请正在审核中";
inline constexpr const char* kHollowDot = "holeCircle";
inline constexpr const char* kSolidDot = "solidCircle";
inline constexpr const char* kRefusedTitle = "申请失败";
inline constexpr const char* kRefusedText = "您的申请未通过审核";
inline constexpr const char* kApplyAgain = "重新申请";
inline constexpr const char* kWeekdays[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
}  // namespace Status

// QuestionAreaTimeViewController and SelectTimeViewController
namespace Times {
inline constexpr const char* kGridTitle = "接电话时间";
inline constexpr const char* kPeriods[] = {"上午", "下午", "晚上"};
inline constexpr const char* kTooFewDays = "至少选择4天";
inline constexpr const char* kPickerTitle = "选择时间";
inline constexpr const char* kBegin = "开始时间";
inline constexpr const char* kEnd = "结束时间";
inline constexpr const char* kSetRange = "设置时段";
inline constexpr const char* kNoTime = "请选择时间";
inline constexpr const char* kBeginNotBeforeEnd = "开始时间不能大于等于结束时间";
inline constexpr const char* kSaveImage = "save_btn";
}  // namespace Times

// ReservationPlusTreatmentRangeViewController
namespace TextEntry {
inline constexpr const char* kWords = "医生寄语";
inline constexpr const char* kSpecial = "擅长疾病";
inline constexpr const char* kWordsLength = "请输入20-50个汉字！";
inline constexpr const char* kSpecialLength = "请输入20-200个汉字！";
}  // namespace TextEntry

// ReservationPlusViewController and its order lists
namespace Orders {
inline constexpr const char* kTitle = "预约加号";
inline constexpr const char* kSettingImage = "familyDoctorSetButton";
inline constexpr const char* kNumber = "预约单号: ";
inline constexpr const char* kTime = "预约门诊时间: ";
// The state pictures.
inline constexpr const char* kWaitSure = "reservationWaitSure";
inline constexpr const char* kReceived = "reservstionHasReceive";
inline constexpr const char* kWaitAudit = "reservationWaitAudit";
inline constexpr const char* kVisited = "reservationSuccess";
inline constexpr const char* kBrokenPromise = "reservationBreakPromise";
// The decisions of the detail page: on a waiting order, then on any other.
inline constexpr const char* kRefuse = "拒绝预约";
inline constexpr const char* kAgree = "同意预约";
inline constexpr const char* kConfirmVisit = "确认就诊";
inline constexpr const char* kNoShow = "患者爽约";
// A decision that cannot leave: the device would not keep it, for want of room, for a condition
// that lasts, or for one that may pass.
inline constexpr const char* kNotKeptFull = "手机存储空间不足，预约处理未能提交";
inline constexpr const char* kNotKeptLasting = "手机存储无法写入，预约处理未能提交";
inline constexpr const char* kNotKeptNotNow = "手机存储暂时无法写入，请稍后重新提交";
// A decision whose answer never came (no reply, a time-out, a lost connection): the service may
// hold it; told again as the order's page opens with the second words.
inline constexpr const char* kFateUnknown = "没有收到回复，对预约的处理可能已经提交，请稍后到“预约加号”中查看";
inline constexpr const char* kMayBeSent =
    "对这个预约的处理上次提交时没有收到回复，可能已经提交，请先到“预约加号”中查看，以免重复处理";
// A decision on the order after one whose answer never came: the doctor chooses.
inline constexpr const char* kAskAgain = "对这个预约的处理上次提交时没有收到回复，可能已经提交，确定要再次提交吗？";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kSendAgain = "提交";
}  // namespace Orders

// ReservationPlusApplyForViewController, its grid and its option lists
namespace Apply {
inline constexpr const char* kRows[] = {"治疗范围", "可预约门诊时间", "领取挂号单方式", "就诊要求", "确认预约方式"};
// The options of "就诊要求" and of "确认预约方式", by number from 1.
inline constexpr const char* kVisitOptions[] = {"仅接收复诊患者预约", "复诊患者于新患者均可预约"};
inline constexpr const char* kConfirmOptions[] = {"必须本人确认才能生效", "委托给工作人员安排预约加号"};
inline constexpr const char* kIncomplete = "请完善您的设置！";
inline constexpr const char* kButton = "申请开通";
inline constexpr const char* kButtonImage = "loginBtnBg";
inline constexpr const char* kGridTitle = "门诊时间";
inline constexpr const char* kCheckImage = "choose_check";
}  // namespace Apply

// ServiceIntroductionPage: the introductions of the services, their apply button and the
// certification alert.
namespace Introduction {
inline constexpr const char* kApplyButton = "申请开通";
inline constexpr const char* kCertifyTitle = "提示";
inline constexpr const char* kCertifyMessage = "您还没有进行专业认证，需先通过专业认证！";
inline constexpr const char* kCertifyCancel = "取消";
inline constexpr const char* kCertifyGo = "去认证";
}  // namespace Introduction

// FamilyDoctorSettingViewController and PhoneDoctorSettingViewController: the introductions.
namespace ServiceIntroductions {
inline const std::string kFamilyDoctor = Brand::text(
    "家庭医生服务面向公立一级及以上等级医院工作的全科医生，公立二级及以上等级医院的医师、主治医生、副主任医师、主任医师，"
    "具有二级公共营养师或国家二级心理咨询师证且有相关工作经验3年以上。在健康顾问团队的协助下，通过",
    Brand::kMaker, "平台为广大用户提供个性化的健康管理与咨询服务。");
inline const std::string kPhoneDoctor = Brand::text(
    "电话医生是", Brand::kMaker, "网在一站式就医服务平台基础上增设的电话咨询服务，目的是节约医患时间成本、开启医患沟通绿色通道。");
}  // namespace ServiceIntroductions

// ReservationPlusSettingViewController, SetReservationViewController and the pages of the overview
namespace ReservationSettings {
inline const std::string kIntroduction = Brand::text(
    "预约加号是", Brand::kMaker,
    "网的一项免费预约转诊服务，通过协助专家筛选患者，把真正需要专家的重大疾病患者推荐给专家，把更多的宝贵时间留给关注的患"
    "者，提升门诊质量，保证专家可以更有效率的安排门诊工作。");
inline constexpr const char* kRows[] = {"治疗范围", "可预约门诊时间", "领取挂号单方式",
                                        "就诊要求", "确认预约方式",   "发布停诊时间"};
// The options as the overview lists them, by number from 1 ("就诊要求" reads `istrue`,
// "确认预约方式" `treatlimit`).
inline constexpr const char* kVisitOptions[] = {"复诊患者于新患者均可预约", "仅接收复诊患者预约"};
inline constexpr const char* kConfirmOptions[] = {"委托给工作人员安排预约加号", "必须本人确认才能生效"};
// The clinic types 0 to 5.
inline constexpr const char* kClinicTypes[] = {"普通", "专家", "特需", "专科", "会诊", "夜诊"};
}  // namespace ReservationSettings

// StopDiagnosisListViewController and AddStopDiagnosisViewController
namespace StopDiagnosis {
inline constexpr const char* kListTitle = "停诊通知";
inline constexpr const char* kAddImage = "messageAdd";
inline constexpr const char* kDates = "停诊日期 : ";
inline constexpr const char* kDatesBetween = " - ";
inline constexpr const char* kReason = "停诊原因 : ";
inline constexpr const char* kFormTitle = "停诊";
inline constexpr const char* kBegin = "开始日期";
inline constexpr const char* kEnd = "结束日期";
inline constexpr const char* kReasonPlaceholder = "请输入停诊原因";
inline constexpr const char* kSubmit = "提交";
inline constexpr const char* kEndBeforeBegin = "结束时间应该大于开始时间";
inline constexpr const char* kIncomplete = "请完善信息";
// A notice that cannot leave: the device would not keep it, for want of room, for a condition
// that lasts, or for one that may pass.
inline constexpr const char* kNotKeptFull = "手机存储空间不足，停诊通知未能提交";
inline constexpr const char* kNotKeptLasting = "手机存储无法写入，停诊通知未能提交";
inline constexpr const char* kNotKeptNotNow = "手机存储暂时无法写入，请稍后重新提交";
// A notice whose answer never came (no reply, a time-out, a lost connection): the service may
// hold it; offered again as the form opens with the second words.
inline constexpr const char* kFateUnknown = "没有收到回复，停诊通知可能已经提交，请稍后到“停诊通知”中查看";
inline constexpr const char* kMayBeSent =
    "这条停诊通知上次提交时没有收到回复，可能已经提交，请先到“停诊通知”中查看，以免重复提交";
// The same notice submitted again after one whose answer never came: the doctor chooses.
inline constexpr const char* kAskAgain = "这条停诊通知上次提交时没有收到回复，可能已经提交，确定要再次提交吗？";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kArrowUp = "arrowUp";
inline constexpr const char* kArrowDown = "arrowDown";
inline constexpr const char* kBackground = "home_bg";
}  // namespace StopDiagnosis

// TopImageInfoViewController
namespace TopImageInfo {
inline constexpr const char* kShareImage = "shareTopImage_normal";
}  // namespace TopImageInfo

// DoctorOneDayViewController and SecondDoctorOneDayViewController: the doctor's-day column.
namespace DoctorOneDay {
inline constexpr const char* kTitle = "中国医生的一天";
inline constexpr const char* kMenuImage = "questionAreaHomeRightBg";
// The menu's buttons, by tag from kFirstMenuTag on.
inline constexpr const char* kMenu[] = {"返回上一页", "我要投稿", "活动介绍", "关于我们"};
inline constexpr int kFirstMenuTag = 600;
inline constexpr int kBackTag = 600;
inline constexpr int kContributeTag = 601;
inline constexpr int kActivityTag = 602;
// The sub pages' titles.
inline constexpr const char* kContribute = "我要投稿";
inline constexpr const char* kActivity = "活动介绍";
inline constexpr const char* kAbout = "关于我们";
inline constexpr const char* kContributeEvent = "Contributors";
inline constexpr const char* kActivityEvent = "introduction";
}  // namespace DoctorOneDay

// ServiceSelectManage, the grid's cells and AddServiceViewController: the services.
namespace Grid {
struct Service {
  const char* name;
  const char* homeImage;
  const char* moreImage;
  const char* describe;
};
// The grid's six, in their first order; "更多" stays last.
inline constexpr Service kServices[] = {
    {"招聘", "jobService", "jobService_selected", "专注提供医疗行业好工作"},
    {"资讯", "informationService", "informationService_Selected", "热点资讯前沿时政，一站式精选"},
    {"药典", "pharmacopoeiasService", "pharmacopoeiasService_selected", "药典在手 用药不愁"},
    {"检查手册", "checkService", "checkService_selected", "参数解读不用慌 检验手册帮你忙"},
    {"临床指南", "clinicalGuide", "clinicalGuide_selected", "诊断规范先知道 临床应用效果好"},
    {"更多", "serviceMore", "", "serviceMore"},
};
inline constexpr const char* kJobs = "招聘";
inline constexpr const char* kNews = "资讯";
inline constexpr const char* kPharma = "药典";
inline constexpr const char* kCheckBook = "检查手册";
inline constexpr const char* kClinicGuide = "临床指南";
inline constexpr const char* kDeleteImage = "deleteService";
// The add-service page's seven, in order.
inline constexpr Service kAddable[] = {
    {"招聘", "", "jobService_selected", "专注提供医疗行业好工作"},
    {"医学资讯", "", "informationService_Selected", "热点资讯前沿时政，一站式精选"},
    {"药典", "", "pharmacopoeiasService_selected", "药典在手 用药不愁"},
    {"检查手册", "", "checkService_selected", "参数解读不用慌 检验手册帮你忙"},
    {"临床指南", "", "clinicalGuide_selected", "诊断规范先知道 临床应用效果好"},
    {"医学文献", "", "documentService_Selected", "专业、精准的医学文献查询平台"},
    {"医学视频", "", "video_selected", "最新、最全的医学视频在线观看"},
};
inline constexpr const char* kAddTitle = "添加服务";
inline constexpr const char* kNothingToAdd = "暂无可添加的服务";
// The one service still to come, and the badge of every other.
inline constexpr const char* kComing = "医学视频";
inline constexpr const char* kComingImage = "addservice_pleaseWait";
inline constexpr const char* kAddedImage = "addservice_hasadd";
// ServiceTopTableViewCell laid out in code.
inline constexpr const char* kDoctorDay = "医生的一天";
inline constexpr const char* kDoctorDayImage = "doctorDay";
inline constexpr const char* kCircle = "医圈";
inline constexpr const char* kCircleImage = "doctorCenter";
inline constexpr const char* kLineImage = "line";
}  // namespace Grid

// BeginEndTimeViewController: the clinic time range.
namespace TimeRange {
inline constexpr const char* kTitle = "门诊时间";
inline constexpr const char* kBegin = "开始时间";
inline constexpr const char* kEnd = "结束时间";
inline constexpr const char* kTimeFormat = "HH:mm";
inline constexpr const char* kSaveImage = "save_btn";
}  // namespace TimeRange

// ServiceViewController: the former services home.
namespace FormerHome {
inline constexpr const char* kTopButtons[] = {"问题广场", "家庭医生", "电话医生", "预约加号"};
inline constexpr int kFirstTopTag = 500;
inline constexpr int kQuestionAreaTag = 500;
inline constexpr int kFamilyDoctorTag = 501;
inline constexpr const char* kSections[] = {"医生活", "医圈"};
}  // namespace FormerHome

// The screens the tiles and alerts open, until each is built whole.
namespace Titles {
inline constexpr const char* kFamilyDoctor = "家庭医生";
inline constexpr const char* kApplyFor = "申请开通";
inline constexpr const char* kSetReservation = "预约加号设置";
inline constexpr const char* kReservationSetting = "预约加号";
inline constexpr const char* kOrderDetail = "详情";
inline constexpr const char* kSetFamilyDoctor = "设置家庭医生";
inline constexpr const char* kFamilyDoctorSetting = "家庭医生";
inline constexpr const char* kSetPhoneDoctor = "电话医生设置";
inline constexpr const char* kPhoneDoctorSetting = "电话医生";
}  // namespace Titles

// ClinicTime: the days and half-days of the clinic times.
namespace ClinicTimes {
inline constexpr const char* kWeekdays[] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
inline constexpr const char* kHalfdays[] = {"上午", "下午", "晚上"};
}  // namespace ClinicTimes

// FamilyDoctorApplyForViewController: the application for the family-doctor service.
namespace FamilyApply {
inline constexpr const char* kRows[] = {"医生寄语", "擅长疾病", "价格", "接电话时间", "折扣设置"};
inline constexpr const char* kWordsPlaceholder = "愿尽我所学为广大患者提供医疗服务，让患者远离疾病的痛苦";
inline constexpr const char* kSpecialPlaceholder = "心内科的各种常见病、多发病和疑难病的诊治。包括冠心病、心绞痛";
inline constexpr const char* kNoDiscount = "您没有权限折扣设置";
// Ends with an ASCII "!", unlike the other forms.
inline constexpr const char* kIncomplete = "请完善您的设置!";
}  // namespace FamilyApply

// FamilyDoctorSetPriceViewController: the family doctor's fee packages.
namespace FamilyPrices {
inline constexpr const char* kTitle = "价格设置";
inline constexpr const char* kWeek = "包周";
inline constexpr const char* kMonth = "包月";
inline constexpr const char* kChoosePrice = "请选择价格";
inline constexpr const char* kArrowUp = "arrowUp";
inline constexpr const char* kArrowDown = "arrowDown";
}  // namespace FamilyPrices

// SetDiscountViewController: the family doctor's free or discounted offer.
namespace Discount {
inline constexpr const char* kTitle = "折扣设置";
inline constexpr const char* kOffers[] = {"免费", "1折", "2折", "3折", "4折", "5折", "6折", "7折", "8折", "9折"};
inline constexpr const char* kPlacesPlaceholder = "请输入名额";
inline constexpr const char* kBegin = "开始时间";
inline constexpr const char* kEnd = "结束时间";
inline constexpr const char* kNoPlaces = "请先填写名额";
inline constexpr const char* kIncomplete = "请完善您的设置！";
inline constexpr const char* kEndBeforeBegin = "结束时间不能小于开始时间";
inline constexpr const char* kDone = "设置成功";
}  // namespace Discount

// FamilyDoctorSetDeskPhoneViewController
namespace DeskPhone {
inline constexpr const char* kTitle = "设置科室电话";
}  // namespace DeskPhone

// DiscountInfoViewController: the family doctor's current offer.
namespace DiscountInfo {
inline constexpr const char* kTitle = "折扣详情";
inline constexpr const char* kRows[] = {"人数", "开始时间", "结束时间", "折扣"};
inline constexpr const char* kPlacesUnit = "人";
inline constexpr const char* kDiscountUnit = "折";
}  // namespace DiscountInfo

// ChatPlusViewController: the extra-slot picker of a patient chat.
namespace ChatPlus {
inline constexpr const char* kTitle = "加号";
inline constexpr const char* kDone = "完成";
inline constexpr const char* kNoChoice = "请为患者选择加号时间";
// The display text of a choice: weekday, kGap, the date in kDateFormat, kGap, half-day.
inline constexpr const char* kGap = "  ";
inline constexpr const char* kDateFormat = "MM - dd";
}  // namespace ChatPlus

// The phone doctor's fee options and their pages.
namespace PhoneFee {
inline constexpr const char* kTitle = "服务费用";
// An option reads money, kYuan, time, kMinutes: "30元/10分钟".
inline constexpr const char* kYuan = "元/";
inline constexpr const char* kMinutes = "分钟";
}  // namespace PhoneFee

// The phone doctor's answering slots: the grid and the slot editor.
namespace PhoneTime {
inline constexpr const char* kPatientsPlaceholder = "接纳人数";
inline constexpr const char* kNotFilled = "时间或者接纳人数没有填写完!";
// A slot cell: begin, kHourRange, end, kHour; the patients, kPeople.
inline constexpr const char* kHourRange = "时--";
inline constexpr const char* kHour = "时";
inline constexpr const char* kPeople = "人";
inline constexpr const char* kGridTitle = "服务时间";
inline constexpr const char* kPeriods[] = {"上午", "中午", "下午", "晚上"};
}  // namespace PhoneTime

// The phone doctor's application and its telephone page.
namespace PhoneApply {
inline constexpr const char* kRows[] = {"接受服务电话", "服务费用", "服务时间", "服务说明"};
inline constexpr const char* kPhonePlaceholders[] = {"常用电话", "备用电话一", "备用电话二"};
inline constexpr const char* kButtonImage = "myClinicApply";
inline constexpr const char* kButtonHighlightedImage = "myClinicApply_selected";
}  // namespace PhoneApply

// FamilyDoctorViewController: the family doctor's orders and evaluations.
namespace FamilyOrders {
inline constexpr const char* kSettingImage = "familyDoctorSetButton";
inline constexpr const char* kOrdersPage = "签约订单";
inline constexpr const char* kEvaluationsPage = "用户评价";
inline constexpr const char* kInService = "服务中";
inline constexpr const char* kServed = "已服务";
// An order's payment reads kPaid, the amount, kYuan: "实付金额: 30元".
inline constexpr const char* kPaid = "实付金额: ";
inline constexpr const char* kYuan = "元";
// The rank reads kBeat, the rank, kRankEnd: "打败85%医生".
inline constexpr const char* kBeat = "打败";
inline constexpr const char* kRankEnd = "%医生";
// The order icons, by kind.
inline constexpr const char* kWeekIcon = "familyDoctorWeek";
inline constexpr const char* kMonthIcon = "familyDoctorMonth";
inline constexpr const char* kFreeIcon = "familyDoctorFree";
inline constexpr const char* kChargeIcon = "familyDoctorCharge";
inline constexpr const char* kOnceIcon = "familyDoctorOnce";
inline constexpr const char* kFullStar = "yellow_star";
inline constexpr const char* kHalfStar = "yellow_gray_star";
inline constexpr const char* kEmptyStar = "gray_star";
// When an evaluation was written: within the hour, hours ago, or its date.
inline constexpr const char* kJustNow = "刚刚";
inline constexpr const char* kHoursAgo = "%d小时前";
inline constexpr const char* kDateFormat = "yyyy年MM月dd日";
}  // namespace FamilyOrders
// CallDoctorViewController, its order lists and an order's page
namespace PhoneOrders {
inline constexpr const char* kTitle = "电话医生";
// The tab buttons of the order states 1 to 4.
inline constexpr const char* kColumns[] = {"待处理", "进行中", "已完成", "已取消"};
// A row: each caption followed by its value.
inline constexpr const char* kOrderNumber = "订单号:";
inline constexpr const char* kFee = "服务费用:";
inline constexpr const char* kTalkTime = "通话时间:";
}  // namespace PhoneOrders

}  // namespace ClinicTexts
