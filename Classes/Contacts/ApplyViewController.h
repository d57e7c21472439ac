#pragma once
// The new-friends list ("新朋友"): takes in the friend applications the IM service reports
// (the shared instance the application delegate feeds) and lists the pending ones of the
// signed-in IM account with what the server says of each applicant, to accept them or open
// an application's page. The name-card tab pushes a new list each time.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/ApplyEntity.h"
#include "Contacts/ApplyFriendCell.h"
#include "Contacts/ApplyFriendModel.h"
#include "Tool/RequestGeneration.h"
#include "base/Value.h"
#include "ui/TableViewController.h"

class ApplyViewController : public ui::TableViewController, public ApplyFriendCellDelegate {
 public:
  static constexpr double kRowHeight = 60;

  // The one instance the application delegate feeds, made on first use.
  static std::shared_ptr<ApplyViewController> shareController();

  // Takes in one application ("username", "applyMessage", "applyStyle", optional
  // "groupId" and "groupname"): stored for the signed-in IM account and put at the top,
  // unless that account already holds one of the same style from the same applicant.
  // Nothing is stored without a user name or without a signed-in IM account.
  void addNewApply(const base::Value& apply);

  // The stored applications of the signed-in IM account.
  const std::vector<ApplyEntity>& dataSource() const { return dataSource_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Reads the stored applications again and asks the server for their applicants.
  void loadDataSourceFromLocalDB();
  void applyCellAddFriendAtIndexPath(const ui::IndexPath& path) override;
  void applyCellRefuseFriendAtIndexPath(const ui::IndexPath& path) override;
  void back();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The doctor id of an applicant's IM user name: what follows its first four characters
  // ("did_"); empty for a shorter name.
  static std::string applicantId(const std::string& username);

 private:
  void answer(const ui::IndexPath& path, bool accept);

  std::vector<ApplyEntity> dataSource_;
  // The listed rows: each applicant the server described, with his stored application.
  std::vector<ApplyFriendModel> applyFriendArray_;
  std::vector<ApplyEntity> listedEntities_;
  std::shared_ptr<ui::View> noApplyFriendView_;
  // Counts the applicant requests sent: only the newest one's reply is applied.
  RequestGeneration listGeneration_;
  // The IM client is answering an accept or a reject: one tap makes one answer.
  bool answering_ = false;
};
