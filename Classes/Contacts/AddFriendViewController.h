#pragma once
// The IM user search: the doctor types another account's IM user name, sees it as a row and
// sends that account a friend application with a short message through the IM client. The
// name is tested first: the own name, an application from it waiting in the new-friends
// list, an existing buddy and an application already sent each give an alert instead.
// Nothing in the application opens it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertViewDelegate.h"
#include "ui/IndexPath.h"
#include "ui/TableViewController.h"
#include "ui/TextFieldDelegate.h"

namespace ui {
class TextField;
class View;
}  // namespace ui

class AddFriendViewController : public ui::TableViewController,
                                public ui::TextFieldDelegate,
                                public ui::AlertViewDelegate {
 public:
  static constexpr double kRowHeight = 50;
  static constexpr double kHeaderHeight = 60;

  explicit AddFriendViewController(ui::TableView::Style style = ui::TableView::Style::Plain);

  void viewDidLoad() override;

  // The bar button: shows the typed name as the one row, unless a test above stops it.
  void searchAction();
  // A followed buddy of that exact name is in the IM client's cached list.
  bool didBuddyExist(const std::string& username) const;
  // An application to that exact name is still waiting in the cached list.
  bool hasSendBuddyRequest(const std::string& username) const;
  // Asks for the application's message.
  void showMessageAlertView();
  // Sends the application to the row's name; while the IM client answers, rows take no taps.
  void sendFriendApplyAtIndexPath(const ui::IndexPath& path, const std::string& message);

  bool textFieldShouldReturn(ui::TextField& field) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void back();
  void showPrompt(const std::string& title, const std::string& message) const;

  std::vector<std::string> dataSource_;
  std::shared_ptr<ui::View> headerView_;
  std::shared_ptr<ui::TextField> textField_;
  ui::IndexPath selectedIndexPath_;
  // An application is on its way: the overlay stands and the rows wait for the answer.
  bool sending_ = false;
};
