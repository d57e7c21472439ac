#pragma once
// The address-book friends screen ("通讯录朋友"): reads the phone numbers of the phone's
// contacts, asks the server which of them are colleagues, friends or people to invite,
// and lists what it says. `type` 0 looks for colleagues to add, any other value for
// people to invite.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/FriendAddressBookModel.h"
#include "Tool/BasicViewController.h"
#include "media/Person.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
class View;
}  // namespace ui

class FriendAddressBookStateViewController : public BasicViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  int type() const { return type_; }
  void setType(int type) { type_ = type; }

  // Reads the address book (asking for access when it was never asked) and sends its numbers.
  void getAddressBook();
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);

  // A number as the server wants it: without "-", no-break spaces and "+", and without
  // every "86" when it is still longer than 11 characters.
  static std::string normalizedNumber(const std::string& number);
  // One entry per number of each person, in the address book's order.
  static std::vector<FriendAddressBookModel> entries(const std::vector<media::Person>& people);
  // Each entry as name, tab, number and line feed.
  static std::string contactsText(const std::vector<FriendAddressBookModel>& entries);
  // What a row shows of the server's state in the screen's mode.
  static std::string stateText(int type, int state);

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  // The rows listed: each entry with its state at the server.
  struct State {
    std::vector<FriendAddressBookModel> addressBookStateArr;
  };
  State state() const { return {addressBookStateArr_}; }

 private:
  void showAccessRefused();
  void readContacts();
  void sendContacts(const std::string& contacts);

  int type_ = 0;
  std::vector<FriendAddressBookModel> addressBookStateArr_;
  std::weak_ptr<ui::TableView> tableView_;
  std::weak_ptr<ui::Label> label_;
  std::weak_ptr<ui::View> nodataView_;
};
