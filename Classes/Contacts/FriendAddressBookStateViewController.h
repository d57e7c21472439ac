#pragma once
// The address-book friends screen ("通讯录朋友"): reads the phone numbers of the phone's
// contacts, asks the server which of them are colleagues, friends or people to invite,
// and lists what it says under a search bar that filters by name, then number. `type` 0
// looks for colleagues to add, any other value for people to invite. The list is rebuilt
// after every accepted invitation; of overlapping answers only the newest request's counts.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Contacts/FriendAddressBookModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "media/Person.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class SearchBar;
class SearchDisplayController;
class TableView;
class View;
}  // namespace ui

class FriendAddressBookStateViewController : public BasicViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::SearchBarDelegate,
                                             public ui::SearchDisplayDelegate {
 public:
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int type() const { return type_; }
  void setType(int type) { type_ = type; }

  // Reads the address book (asking for access when it was never asked) and sends its numbers.
  void getAddressBook();
  // Title "提示", the text, "确定".
  void showMessage(const std::string& text);

  // A number as the server wants it: without "-", no-break spaces and "+", and without a
  // leading country code "86" when it is still longer than 11 characters.
  static std::string normalizedNumber(const std::string& number);
  // One entry per number of each person, in the address book's order; tabs and line breaks
  // of names and numbers become spaces, so that each entry stays one line of the text sent.
  static std::vector<FriendAddressBookModel> entries(const std::vector<media::Person>& people);
  // Each entry as name, tab, number and line feed.
  static std::string contactsText(const std::vector<FriendAddressBookModel>& entries);
  // The positions of the rows whose name, or failing that whose number, holds the query of
  // `text` (SearchText: blanks around it aside), in order.
  static std::vector<std::size_t> filtered(const std::vector<FriendAddressBookModel>& rows, const std::string& text);

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

  // The rows listed: each entry with its state at the server, and those the search text keeps.
  struct State {
    std::vector<FriendAddressBookModel> addressBookStateArr;
    std::vector<FriendAddressBookModel> filterData;
  };
  State state() const;

 private:
  void showAccessRefused();
  void readContacts();
  void sendContacts(const std::string& contacts);
  bool isResults(const ui::TableView& table) const;
  const FriendAddressBookModel& rowAt(const ui::TableView& table, int row) const;
  void filterData(const std::string& text);

  int type_ = 0;
  std::vector<FriendAddressBookModel> addressBookStateArr_;
  // Positions in addressBookStateArr_: a keystroke over a long book copies no rows.
  std::vector<std::size_t> filterData_;
  // Each contact-status request's number; only the answer to the latest is shown.
  RequestGeneration statusRequest_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchDisplayController_;
  std::weak_ptr<ui::TableView> tableView_;
  std::weak_ptr<ui::Label> label_;
  std::weak_ptr<ui::View> nodataView_;
};
