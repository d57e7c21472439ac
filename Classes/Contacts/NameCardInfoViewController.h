#pragma once
// A friend's name card ("详细资料"): picture, name and title, department and hospital, the
// number of the friend's real-name posts with the way to them, the introduction, the
// send-message button and, in the right bar button, the end of the friendship. Opened with
// a friend from a list (setModel) or by doctor id (setPid with setIsDcotorGroup(true)).

#include <memory>
#include <string>

#include "Contacts/DoctorCardModel.h"
#include "Contacts/DoctorCardViews.h"
#include "Contacts/FriendModel.h"
#include "Tool/BasicViewController.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/AlertViewDelegate.h"

namespace ui {
class Button;
}  // namespace ui

class NameCardInfoViewController : public BasicViewController,
                                   public ui::ActionSheetDelegate,
                                   public ui::AlertViewDelegate {
 public:
  static constexpr int kDeleteAlertTag = 701;

  const FriendModel& model() const { return model_; }
  void setModel(FriendModel model) { model_ = std::move(model); }
  void setPid(std::string pid) { pid_ = std::move(pid); }
  void setIsDcotorGroup(bool byId) { isDcotorGroup_ = byId; }

  void viewDidLoad() override;
  // Posts "dismissPhoto", then goes back.
  void comeBack() override;

  void getUserInfo();
  void onclickSendMsgButton();
  void onclickUserCenter();
  void RightDown();
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  // The card's doctor id and IM name, by the mode.
  std::string doctorId() const;
  std::string imName() const;
  void fill(const DoctorCardModel& card);
  void removeFriend();
  void friendDel();
  void presentLogin();
  bool isVisitor() const;

  FriendModel model_;
  std::string pid_;
  bool isDcotorGroup_ = false;
  std::string nameStr_;
  std::string imageUrl_;
  // A deletion is under way: a second confirmation would remove twice.
  bool deleting_ = false;

  DoctorCardViews card_;
  std::shared_ptr<ui::Button> sendMsgBtn_;
};
