#pragma once
// The name card ("详细资料") of a doctor who is no friend yet: the friend's card without chat
// or deletion, with "加为好友" leading to the friend request. Opened with a doctor of a
// colleague list (setModel) or by doctor id (setPid with setIsDcotorGroup(true)).

#include <memory>
#include <string>

#include "Contacts/DoctorCardModel.h"
#include "Contacts/DoctorCardViews.h"
#include "Contacts/SearchFriendModel.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
}  // namespace ui

class SearchFriendInfoViewController : public BasicViewController {
 public:
  // Logged when a doctor met by id is asked to be a friend.
  static constexpr const char* kAddFromIdEvent = "yqRecomAddfriends";

  void setModel(SearchFriendModel model) { model_ = std::move(model); }
  void setPid(std::string pid) { pid_ = std::move(pid); }
  void setIsDcotorGroup(bool byId) { isDcotorGroup_ = byId; }

  void viewDidLoad() override;
  // Posts "dismissPhoto", then goes back.
  void comeBack() override;

  void getUserInfo();
  void onclickAddFriendButton();
  void onclickUserCenter();

 private:
  std::string doctorId() const { return isDcotorGroup_ ? pid_ : model_.pid; }
  void fill(const DoctorCardModel& card);

  SearchFriendModel model_;
  std::string pid_;
  bool isDcotorGroup_ = false;
  std::string nameStr_;
  DoctorCardViews card_;
  std::shared_ptr<ui::Button> addfriendBtn_;
};
