#pragma once
// "验证消息": the signed-in doctor writes a short greeting to a colleague and asks him to be
// a friend. The request goes three ways in turn: the server names the colleague's IM user,
// the server records the request, and the IM service carries it with the greeting. Pushed
// by every place that offers to add a colleague; leaves by itself once the request is out.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class InputAuthViewController : public BasicViewController {
 public:
  // The greeting's longest length, in UTF-16 units.
  static constexpr std::size_t kMaxGreetingLength = 20;
  // How long the result stays before the screen acts on it.
  static constexpr double kResultSeconds = 0.5;

  // `nibName` names the interface file of old; the screen lays itself out.
  static std::shared_ptr<InputAuthViewController> initWithNibName(const std::string& nibName, const std::string& bundle,
                                                                  const std::string& pid);

  // Set by the opener before the push: a request from here announces nothing to the lists.
  void setIsSelfPerson(bool isSelfPerson) { isSelfPerson_ = isSelfPerson; }
  bool isSelfPerson() const { return isSelfPerson_; }
  const std::string& toPid() const { return toPid_; }

  void viewDidLoad() override;
  void comeBack() override;

  void getFriendList();
  // The "发送" button: checks the greeting, then runs the request.
  void RightDown();
  // Records the request for the colleague `username` on the IM service, then sends it there.
  void addFriend(const std::string& username);

 private:
  void setSending(bool sending);
  void sendToIm(const std::string& username);

  std::string toPid_;
  bool isSelfPerson_ = false;
  std::shared_ptr<ui::TextField> authTextField_;
  std::shared_ptr<ui::Button> sendButton_;
  std::vector<std::string> friendListArray_;
};
