#pragma once
// The patient page, titled with the patient's name: avatar, name, sex and age, the patient's
// group, and the ways on to the health page, the records, the chat and the group picker; its
// right button deletes the patient. Made, given its model, then pushed. The page asks for
// the patient once, when its view loads; the group picker opens only once that has answered.

#include <memory>
#include <string>
#include <vector>

#include "Patients/PatientGroupModel.h"
#include "Patients/PatientModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class PatientInfoViewController : public BasicViewController,
                                  public ui::ActionSheetDelegate,
                                  public ui::AlertViewDelegate {
 public:
  const PatientModel& model() const { return model_; }
  void setModel(PatientModel model) { model_ = std::move(model); }

  // "女" for a sex that reads as the integer 1, "男" for any other.
  static std::string sexText(const std::string& sex);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  void loadPatient();
  void gotoHealthView();
  void gotoMedicalRecordView();
  void gotoChatVc();
  void onclickUpdateGroup();
  void showDeleteMenu();
  void deletePatient();
  void groupChosen(const PatientGroupModel& group);
  void leaveAfterDelete();

  PatientModel model_;
  std::string groupId_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> infoLabel_;
  std::shared_ptr<ui::Label> groupLabel_;
  std::vector<std::shared_ptr<ui::View>> rows_;
  ImageViewLoader avatarLoader_;
};
