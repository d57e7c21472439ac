#pragma once
// The texts, pictures, events and tags of the patients' screens, by screen. Tests write the
// texts out themselves, so a changed text is a changed test.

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

// The screens the later steps complete.
namespace Least {
inline constexpr const char* kNewPatients = "新患者";
inline constexpr const char* kAddRecord = "添加诊疗记录";
inline constexpr const char* kCourseEntry = "病程记录";
inline constexpr const char* kDiagnosis = "诊断";
}  // namespace Least

}  // namespace PatientsTexts
