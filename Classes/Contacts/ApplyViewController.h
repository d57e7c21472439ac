#pragma once
// The new-friends list: takes in the friend applications the IM service reports and
// keeps the pending ones of the signed-in IM account. For now only the shared intake;
// the list itself is filled in with the contacts screens. Derives from the platform's
// plain screen until the contacts screens bring their table.

#include <memory>
#include <vector>

#include "Contacts/ApplyEntity.h"
#include "base/Value.h"
#include "ui/ViewController.h"

class ApplyViewController : public ui::ViewController {
 public:
  // The one instance the application delegate feeds, made on first use.
  static std::shared_ptr<ApplyViewController> shareController();

  // Takes in one application ("username", "applyMessage", "applyStyle", optional
  // "groupId" and "groupname"): stored for the signed-in IM account and put at the top,
  // unless that account already holds one of the same style from the same applicant.
  // Nothing is stored without a user name or without a signed-in IM account.
  void addNewApply(const base::Value& apply);

  // The stored applications of the signed-in IM account, newest intake first.
  const std::vector<ApplyEntity>& dataSource() const { return dataSource_; }

 private:
  std::vector<ApplyEntity> dataSource_;
};
