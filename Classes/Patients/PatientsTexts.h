#pragma once
// The texts, pictures, events and tags of the patients' screens, by screen. Tests write the
// texts out themselves, so a changed text is a changed test.

#include <cstddef>
#include <string>

#include "Tool/Brand.h"

namespace PatientsTexts {

// Pictures shared by several screens.
inline constexpr const char* kAvatarPlaceholder = "question_userAvatar";
inline constexpr const char* kSaveImage = "save_btn";
inline constexpr const char* kRecordEditImage = "medicalEidt";

// ManagePatientsViewController
namespace ManagePatients {
inline constexpr const char* kTitle = "患者管理";
inline constexpr const char* kMyPatients = "我的患者";
inline constexpr const char* kNewPatients = "新患者";
inline constexpr const char* kNoPatient = "暂无患者";
inline constexpr const char* kSearchPlaceholder = "搜索";
inline constexpr const char* kGroups = "分组管理";
inline constexpr const char* kAddPatients = "添加患者";
inline constexpr const char* kDrawerImage = "messageAdd";
inline constexpr const char* kAddPatientEvent = "Addpatient";
inline constexpr int kGroupsTag = 600;
inline constexpr int kAddPatientsTag = 601;
}  // namespace ManagePatients

// PatientsGroupSetViewController, AddPatientGroupViewController
namespace Groups {
inline constexpr const char* kTitle = "分组管理";
inline constexpr const char* kAddGroup = "添加分组";
inline constexpr const char* kAddTitle = "添加分组";
inline constexpr const char* kNamePlaceholder = "请填写分组名";
inline constexpr const char* kNoName = "请输入分组名称";
inline constexpr const char* kEmojiInName = "分组名称不能包含表情字符，请重新输入。";
inline constexpr const char* kAddGroupEvent = "Patientgroups";
}  // namespace Groups

// UpdateGroupViewController
namespace UpdateGroup {
inline constexpr const char* kTitle = "所在分组";
}  // namespace UpdateGroup

// PatientInfoViewController, PatientHealthViewController
namespace PatientInfo {
inline constexpr const char* kHealth = "TA的健康动态";
inline constexpr const char* kRecords = "TA的诊疗记录";
inline constexpr const char* kChat = "发消息";
inline constexpr const char* kGroup = "所在分组";
inline constexpr const char* kFemale = "女";
inline constexpr const char* kMale = "男";
// Between the sex and the age.
inline constexpr const char* kInfoGap = "       ";
inline constexpr const char* kMenuImage = "questionAreaHomeRightBg";
inline constexpr const char* kDelete = "删除患者";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kConfirm = "确定";
inline constexpr const char* kAlertTitle = "提示";
inline constexpr const char* kDeleteWarning = "删除该患者后将不会再接收到TA消息和不能给TA发送消息！";
inline constexpr const char* kDeleted = "删除成功";
inline constexpr int kDeleteAlertTag = 701;
}  // namespace PatientInfo

// MedicalRecordViewController
namespace Records {
inline constexpr const char* kTitle = "TA的诊疗记录";
inline constexpr const char* kNoRecord = "暂无诊疗记录";
inline constexpr const char* kTimeFormat = "yyyy-MM-dd HH:mm";
// What a row shows of a record's text, in UTF-16 units.
inline constexpr int kContentUnits = 20;
}  // namespace Records

// MedicalRecordInfoViewController and its cells
namespace RecordInfo {
inline constexpr const char* kTitle = "基本病情";
inline constexpr const char* kDiagnosis = "诊断";
inline constexpr const char* kCondition = "基本病情";
inline constexpr const char* kCourse = "病程记录";
inline constexpr const char* kPicture = "[图片]";
}  // namespace RecordInfo

// RecordPictures
namespace Pictures {
inline constexpr const char* kAddTile = "upLoad.png";
inline constexpr const char* kCamera = "拍照片";
inline constexpr const char* kAlbum = "从手机相册选择";
}  // namespace Pictures

// AddMedicalRecordViewController, AddMedicalRecordDetailViewController, UpdateDiagnosisViewController
namespace Writing {
inline constexpr const char* kAddRecordTitle = "添加诊疗记录";
inline constexpr const char* kCourseTitle = "病程记录";
inline constexpr const char* kDiagnosisTitle = "诊断";
inline constexpr const char* kDiagnosisPlaceholder = "填写诊断结果";
inline constexpr const char* kContentPlaceholder = "请输入治疗情况、检查结果、症状及体征等";
inline constexpr const char* kEditPlaceholder = "请填写诊断";
inline constexpr const char* kNoDiagnosis = "请填写患者的诊断结果";
inline constexpr const char* kNoContent = "请为患者填写病程记录";
inline constexpr const char* kAdded = "添加成功";
// A new record that cannot leave: the device would not keep it, for want of room, for a
// condition that lasts, or for one that may pass.
inline constexpr const char* kRecordNotKeptFull = "手机存储空间不足，病历未能保存";
inline constexpr const char* kRecordNotKeptLasting = "手机存储无法写入，病历未能保存";
inline constexpr const char* kRecordNotKeptNotNow = "手机存储暂时无法写入，请稍后重新保存";
// A record whose answer never came (no reply, a time-out, a lost connection): the service may
// hold it; offered again as the form opens with the second words.
inline constexpr const char* kRecordFateUnknown = "没有收到回复，病历可能已经保存，请稍后到患者的病历中查看";
inline constexpr const char* kRecordMayBeSaved =
    "这份病历上次保存时没有收到回复，可能已经保存，请先到患者的病历中查看，以免重复添加";
// The same record saved again after one whose answer never came: the doctor chooses.
inline constexpr const char* kRecordAskAgain = "这份病历上次保存时没有收到回复，可能已经保存，确定要再次保存吗？";
inline constexpr const char* kSaveAgain = "保存";
inline constexpr const char* kConditionHeading = "基本病情";
// Removed from a thumbnail's address for the full-size picture.
inline constexpr const char* kThumbnailPrefix = "100_100_";
inline constexpr const char* kEntryCellIdentifier = "PhotoSelectCollectionViewCell";
}  // namespace Writing

// AddPatientsViewController, AddPatientsByPhoneViewController
namespace Adding {
inline constexpr const char* kTitle = "添加患者";
inline constexpr const char* kShareImage = "share_to";
inline constexpr const char* kByPhone = "手机号码添加患者";
inline constexpr const char* kSaveTitle = "保存图片到相册?";
inline constexpr const char* kConfirm = "确定";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kSaved = "保存成功";
inline constexpr const char* kSaveFailed = "保存失败,请在'设置->隐私->照片'中开启应用访问照片的权限";
inline constexpr const char* kShareEvent = "ewmshare";
inline constexpr const char* kShareIcon = "default_share_icon";
inline constexpr const char* kScanHint = "患者扫描二维码即可添加您为TA的医生";
inline constexpr const char* kPhonePlaceholder = "请输入患者手机号";
inline constexpr const char* kSend = "发送";
inline constexpr const char* kNoPhone = "请输入手机号";
inline constexpr const char* kBadPhone = "请输入正确的手机号";
inline constexpr const char* kSent = "发送成功";
inline constexpr std::size_t kPhoneLength = 11;
inline constexpr int kQrcodeTag = 610;
// The doctor's name goes before it.
inline const std::string kShareTitleTail = Brand::text("医生的", Brand::kClinic, "诊所开通了！");
inline const std::string kShareText =
    Brand::text("我在", Brand::kMaker, "网开通了在线诊所，我们可以随时\"面对面\"聊天。");
}  // namespace Adding

// NewPatientViewController
namespace NewPatients {
inline constexpr const char* kTitle = "新患者";
inline constexpr const char* kServedButton = "服务过的患者";
inline constexpr const char* kNoData = "暂无新患者";
}  // namespace NewPatients

// ServicePatientViewController, ServicePatientTableViewCell
namespace ServicePatients {
inline constexpr const char* kTitle = "服务过的患者";
inline constexpr const char* kNoPatient = "暂无患者";
inline constexpr const char* kInvite = "邀请";
inline constexpr const char* kInvited = "已邀请";
inline constexpr const char* kSent = "发送短信成功";
inline constexpr const char* kAvatarPlaceholder = "doctor_defaultImage";
inline constexpr const char* kReuseIdentifier = "ServicePatientTableViewCell";
}  // namespace ServicePatients

}  // namespace PatientsTexts
