#pragma once
// The doctors' circle, "医圈": the real-name and the anonymous feed. So far the titled screen
// that the services tab opens, and the screen of one doctor's real-name posts that the name
// cards open ("我的实名动态" for the signed-in doctor, "…的实名动态" for another).

#include <string>

#include "Circle/CircleScreens.h"
#include "Tool/BasicViewController.h"

class DoctorGroupViewController : public BasicViewController {
 public:
  static constexpr const char* kCircleTitle = "医圈";
  static constexpr const char* kDismissPhotoNotification = CircleScreens::kDismissPhotoNotification;

  DoctorGroupViewController() = default;
  // One doctor's posts: `pid` and the name its title shows.
  DoctorGroupViewController(std::string pid, std::string nickname);
  ~DoctorGroupViewController() override;

  void setIsSelf(bool isSelf) { isSelf_ = isSelf; }
  void setIsSelfOne(bool isSelfOne) { isSelfOne_ = isSelfOne; }
  bool isSelf() const { return isSelf_; }
  bool isSelfOne() const { return isSelfOne_; }
  const std::string& pid() const { return pid_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  std::string pid_;
  std::string nickname_;
  bool isSelf_ = false;
  bool isSelfOne_ = false;
  // A screen opened over this one (a picture, a name card) closed: its next showing keeps
  // what it shows rather than loading the feed again.
  bool skipRefresh_ = false;
};
