#pragma once
// The doctor-of-interest strip at the top of the real-name feed: "您可能感兴趣的人" with the
// see-all button "查看全部" at the top right; under them the suggested doctor's photo, name
// and department (or hospital) and, unless the doctor is a friend or asked already, "加好友".
// The row tests the network and, for a tap on the doctor, whether the doctor is a friend;
// every tap then ends in one of the blocks the feed sets.

#include <functional>
#include <memory>
#include <string>

#include "Circle/CircleFriends.h"
#include "Circle/userInfoMode.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

class InterestedCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "InterestedCell";
  static constexpr double kHeight = 123.5;

  // The doctor's id and relation: ask for friendship.
  using AddBlock = std::function<void(const std::string& userid, const std::string& relation)>;
  // The tapped button's tag: the whole list.
  using SenderBlock = std::function<void(int tag)>;
  // The doctor's id and "1" for a friend, "0" otherwise: the card.
  using UserInfoBlock = std::function<void(const std::string& userid, const std::string& friendFlag)>;
  using LoginBlock = std::function<void(int tag)>;

  static std::shared_ptr<InterestedCell> cellWithTableView(ui::TableView& table);
  InterestedCell();

  const userInfoMode& model() const { return model_; }
  // Fills the row from `model`.
  void setModel(userInfoMode model);
  void setAddSender(AddBlock block) { addSender_ = std::move(block); }
  void setSender(SenderBlock block) { sender_ = std::move(block); }
  void setToUserInfo(UserInfoBlock block) { toUserInfo_ = std::move(block); }
  void setGoLogin(LoginBlock block) { goLogin_ = std::move(block); }

  void addFriends(ui::Button& button);
  void nameTouserInfoMationAction(ui::Button& button);
  void touchUpScanAllButtonAction(ui::Button& button);

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& doctorInfo() const { return doctorInfo_; }
  const std::shared_ptr<ui::Button>& addFir() const { return addFir_; }

 private:
  void build();

  userInfoMode model_;
  AddBlock addSender_;
  SenderBlock sender_;
  UserInfoBlock toUserInfo_;
  LoginBlock goLogin_;
  CircleFriends::Lookup friends_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ui::ImageView> imageIcon_;
  ImageViewLoader iconLoader_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> doctorInfo_;
  std::shared_ptr<ui::Button> addFir_;
  std::shared_ptr<ui::Button> nameButton_;
  std::shared_ptr<ui::Button> scanAll_;
};
