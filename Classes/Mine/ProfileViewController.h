#pragma once
// The signed-in user's profile "个人信息": a grouped table of rows, one per field, each
// opening the editor of its field, which saves the field at once; the sex and birthday are
// chosen on panels of this screen. Rows that the certification vouches for are locked once
// a doctor is certified or under review. Right after a registration it is the window's root
// ("register" mode), and its back arrow then leads into the tab shell.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Tool/BasicViewController.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

struct ProfileInfoGroupModel;
struct ProfileInfoModel;

namespace ui {
class DatePicker;
class Image;
class PickerView;
class TableView;
}  // namespace ui

class ProfileViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::PickerViewDataSource,
                              public ui::PickerViewDelegate {
 public:
  static constexpr const char* kTitle = "个人信息";
  static constexpr const char* kRegisterFlag = "register";
  // User default written on leaving "register" mode; the next tab shell opens on "我的".
  static constexpr const char* kRegisterKey = "register";
  static constexpr const char* kDefaultIcon = "icon_default";
  static constexpr const char* kCodeIcon = "two_code";
  static constexpr const char* kCertifiedText = "您已认证，此项不可修改！";
  static constexpr const char* kReviewingText = "正在认证，此项不可修改！";
  static constexpr const char* kChooseProfessFirstText = "请先选择执业类型";
  static constexpr const char* kChooseDateText = "请选择日期";
  static constexpr const char* kSexFailureText = "修改失败";
  static constexpr const char* kBirthdayRefusedText = "对不起，修改失败！";
  static constexpr const char* kBirthdayNetworkText = "对不起！网络原因，修改失败！";
  static constexpr const char* kMale = "男";
  static constexpr const char* kFemale = "女";
  static constexpr const char* kDateFormat = "yyyy-MM-dd";
  static constexpr const char* kMinimumDate = "1800-01-01";
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kBirthdayMessageSeconds = 0.8;
  static constexpr double kPanelHeight = 206;
  static constexpr double kPanelSeconds = 0.3;
  static constexpr double kStudentPanelSeconds = 0.5;

  // Row titles.
  static constexpr const char* kIconRow = "头像";
  static constexpr const char* kNameRow = "名字";
  static constexpr const char* kCodeRow = "二维码";
  static constexpr const char* kProfessRow = "执业类型";
  static constexpr const char* kJobRow = "职称";
  static constexpr const char* kHospitalRow = "医院";
  static constexpr const char* kOfficeRow = "科室";
  static constexpr const char* kGraduateRow = "毕业院校";
  static constexpr const char* kSchoolRow = "学校";
  static constexpr const char* kMajorRow = "专业";
  static constexpr const char* kTrainingRow = "实习医院";
  static constexpr const char* kSexRow = "性别";
  static constexpr const char* kBirthdayRow = "生日";
  static constexpr const char* kRegionRow = "地区";
  static constexpr const char* kSynopsisRow = "个人简介";

  using Groups = std::vector<std::shared_ptr<ProfileInfoGroupModel>>;

  void viewDidLoad() override;

  void setFlag(const std::string& flag) { flag_ = flag; }
  const std::string& flag() const { return flag_; }
  void setPersonalInfo(const PersonalInfo& info) { personalInfo_ = info; }
  const std::optional<PersonalInfo>& personalInfo() const { return personalInfo_; }
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }

  // Leaves "register" mode: the tab shell becomes the window's root, opened on "我的".
  void overBack();
  // Sets the pending sex, builds the rows, takes the practice type and reloads.
  void loadInfoS();
  // Builds both row sets from the record.
  void loadData();

  // The "%@--%@" of two texts when both are non-empty, else "".
  static std::string joined(const std::string& first, const std::string& second);
  // "" for an empty sex, "男" for 0, "女" for 1, "" otherwise.
  static std::string sexText(const std::string& sex);

  // The sex panel's buttons, and the tap on its cover (the same as cancel).
  void chooseSexAction();
  void cancelSexAction();
  // The date panel's buttons, its value change, and the tap on its cover.
  void sureAction();
  void cancelAction();
  void dataValueChanged();
  void changeSex(const std::shared_ptr<ProfileInfoModel>& model);
  void changeBirthday(const std::shared_ptr<ProfileInfoModel>& model);

  const Groups& doctorList() const { return doctorList_; }
  const Groups& studentList() const { return studentList_; }
  // The set the table shows now.
  const Groups& shownList() const;
  int rowNum() const { return rowNum_; }
  int officeOneID() const { return officeOneID_; }
  const std::string& officeOneName() const { return officeOneName_; }
  const std::string& officeTwoName() const { return officeTwoName_; }
  const std::string& sex() const { return sex_; }
  const std::string& birthday() const { return birthday_; }
  std::shared_ptr<ui::TableView> tbInfo() const { return tbInfo_; }
  std::shared_ptr<ui::PickerView> pickView() const { return pickView_; }
  std::shared_ptr<ui::DatePicker> datePicker() const { return datePicker_; }
  bool isSexPanelUp() const { return coverViewSex_ != nullptr; }
  bool isDatePanelUp() const { return coverViewBir_ != nullptr; }

  int numberOfSections(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

 private:
  bool isRegistering() const { return flag_ == kRegisterFlag; }
  // Whether the lock rule lets the row open; says why not when it does not.
  bool mayOpen(const ProfileInfoModel& model, int section);
  void openRow(const std::shared_ptr<ProfileInfoModel>& model);
  std::shared_ptr<ProfileInfoModel> lastSectionRow(const std::string& title) const;
  void buildPanels();
  void showSexPanel();
  void showDatePanel();
  void initDatePicker();
  std::shared_ptr<ui::View> makeCover(void (ProfileViewController::*cancel)());
  void hidePanel(const std::shared_ptr<ui::View>& panel, std::shared_ptr<ui::View>& cover);
  void showMessage(const std::string& text);
  void reload();

  std::string flag_;
  std::optional<PersonalInfo> personalInfo_;
  std::shared_ptr<const ui::Image> icon_;
  Groups doctorList_;
  Groups studentList_;
  int rowNum_ = 0;
  int officeOneID_ = 0;
  std::string officeOneName_;
  std::string officeTwoName_;
  std::string sex_;
  std::string birthday_;
  std::vector<std::string> arrSex_{kFemale, kMale};
  std::shared_ptr<ui::TableView> tbInfo_;
  std::shared_ptr<ui::View> sexView_;
  std::shared_ptr<ui::PickerView> pickView_;
  std::shared_ptr<ui::View> dateView_;
  std::shared_ptr<ui::DatePicker> datePicker_;
  std::shared_ptr<ui::View> coverViewSex_;
  std::shared_ptr<ui::View> coverViewBir_;
};
