#pragma once
// One person of the address-book friends list: the name at the left and, at the right, the
// button "添加" (a colleague to ask as a friend) or "邀请" (someone the server may invite by
// text message), or a label for a row with nothing to do. The button stays disabled while
// its invitation is under way, so a second tap sends nothing.

#include <functional>
#include <memory>
#include <string>

#include "Contacts/FriendAddressBookModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class FriendAddressBookStateTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FriendAddressBookStateTableViewCell";

  FriendAddressBookStateTableViewCell();

  const FriendAddressBookModel& friendAddressBookModel() const { return friendAddressBookModel_; }
  void setFriendAddressBookModel(const FriendAddressBookModel& model) { friendAddressBookModel_ = model; }
  int type() const { return type_; }
  void setType(int type) { type_ = type; }
  // Heard once the server has accepted an invitation from this row.
  void setInvited(std::function<void()> invited) { invited_ = std::move(invited); }

  void loadData(const FriendAddressBookModel& model);
  // "添加" opens the friend request for the row's doctor; "邀请" asks the server to invite the number.
  void onclickButton(ui::Button& sender);
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);

  // What a row shows in the mode `type` (0 add, otherwise invite) for a row in `state`.
  struct Shown {
    std::string text;
    bool button = false;  // a button with `text` as title, or a label
  };
  static Shown shownFor(int type, int state);

 private:
  void invite();

  FriendAddressBookModel friendAddressBookModel_;
  int type_ = 0;
  std::function<void()> invited_;
  // The number whose invitation is on its way; its button stays disabled until the answer.
  std::string inviting_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Button> stateButton_;
  std::shared_ptr<ui::Label> stateLabel_;
};
