#include "Circle/DoctorGroupViewController.h"

#include "Account/DoctorInfo.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"

DoctorGroupViewController::DoctorGroupViewController(std::string pid, std::string nickname)
    : pid_(std::move(pid)), nickname_(std::move(nickname)) {}

DoctorGroupViewController::~DoctorGroupViewController() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void DoctorGroupViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  if (pid_.empty()) {
    setTitle(kCircleTitle);
  } else if (pid_ == DoctorInfo::doctorInfo().pid) {
    setTitle("我的实名动态");
  } else {
    setTitle(base::text::format("%s的实名动态", nickname_.c_str()));
  }
  std::weak_ptr<DoctorGroupViewController> weak = weakSelf<DoctorGroupViewController>();
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(selfAs<DoctorGroupViewController>()),
                                                        kDismissPhotoNotification, [weak](const base::Notification&) {
                                                          if (auto self = weak.lock()) self->skipRefresh_ = true;
                                                        });
}

void DoctorGroupViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // The feed itself comes with the circle; until then a showing only spends the skip.
  skipRefresh_ = false;
}
