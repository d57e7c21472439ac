#pragma once
// The signed-in user's profile "个人信息": a grouped table of rows, one per field, each
// opening the editor of its field, which saves the field at once; the sex and birthday are
// chosen on panels of this screen. Rows that the certification vouches for are locked once
// a doctor is certified or under review. Right after a registration it is the window's root
// ("register" mode), and its back arrow then leads into the tab shell.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Mine/MineTexts.h"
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
  static constexpr const char* kRegisterFlag = "register";

  using Groups = std::vector<std::shared_ptr<ProfileInfoGroupModel>>;

  void viewDidLoad() override;

  void setFlag(const std::string& flag) { flag_ = flag; }
  const std::string& flag() const { return flag_; }
  void setPersonalInfo(const PersonalInfo& info) { personalInfo_ = info; }
  const std::optional<PersonalInfo>& personalInfo() const { return personalInfo_; }
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }
  // Told of a new avatar chosen here; `iconChange`: one was chosen before on the opener.
  using IconChanged = std::function<void(std::shared_ptr<const ui::Image> icon)>;
  void setResumeBlock(IconChanged block) { resumeBlock_ = std::move(block); }
  const IconChanged& resumeBlock() const { return resumeBlock_; }
  void setIconChange(bool changed) { iconChange_ = changed; }
  bool iconChange() const { return iconChange_; }

  // The "%@--%@" of two texts when both are non-empty, else "".
  static std::string joined(const std::string& first, const std::string& second);
  // "" for an empty sex, "男" for 0, "女" for 1, "" otherwise.
  static std::string sexText(const std::string& sex);

  // What the screen holds besides its rows: the practice type and departments handed to
  // their pickers, and the sex and birthday the panels stand on.
  struct State {
    int rowNum = 0;
    int officeOneID = 0;
    std::string officeOneName;
    std::string officeTwoName;
    std::string sex;
    std::string birthday;
  };
  State state() const { return {rowNum_, officeOneID_, officeOneName_, officeTwoName_, sex_, birthday_}; }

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
  // Leaves "register" mode: the tab shell becomes the window's root, opened on "我的".
  void overBack();
  // Sets the pending sex, builds the rows, takes the practice type and reloads.
  void loadInfoS();
  // Builds both row sets from the record.
  void loadData();
  // The set the table shows now.
  const Groups& shownList() const;
  // The sex panel's buttons, and the tap on its cover (the same as cancel).
  void chooseSexAction();
  void cancelSexAction();
  // The date panel's buttons, its value change, and the tap on its cover.
  void sureAction();
  void cancelAction();
  void dataValueChanged();
  void changeSex(const std::shared_ptr<ProfileInfoModel>& model);
  void changeBirthday(const std::shared_ptr<ProfileInfoModel>& model);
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
  IconChanged resumeBlock_;
  bool iconChange_ = false;
  Groups doctorList_;
  Groups studentList_;
  int rowNum_ = 0;
  int officeOneID_ = 0;
  std::string officeOneName_;
  std::string officeTwoName_;
  std::string sex_;
  std::string birthday_;
  std::vector<std::string> arrSex_{MineTexts::Profile::kFemale, MineTexts::Profile::kMale};
  std::shared_ptr<ui::TableView> tbInfo_;
  std::shared_ptr<ui::View> sexView_;
  std::shared_ptr<ui::PickerView> pickView_;
  std::shared_ptr<ui::View> dateView_;
  std::shared_ptr<ui::DatePicker> datePicker_;
  std::shared_ptr<ui::View> coverViewSex_;
  std::shared_ptr<ui::View> coverViewBir_;
};
