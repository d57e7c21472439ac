/*
 * Reads the phone's contacts, sends them to the server as text and lists the people with the
 * states it answers. getAddressBook() settles the access question and leads to readContacts() or
 * showAccessRefused(); readContacts() passes the text to sendContacts(), whose answer fills
 * addressBookStateArr_. The same object serves the main table and the search results, the latter
 * through filterData_, which holds positions in addressBookStateArr_. An accepted invitation
 * starts the whole path again, so the new state comes from the server.
 */
#include "Contacts/FriendAddressBookStateViewController.h"

#include <algorithm>

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendAddressBookStateTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "Tool/SearchText.h"
#include "base/Dispatch.h"
#include "base/Text.h"
#include "media/AddressBook.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/SearchDisplayController.h"
#include "ui/TableView.h"

namespace {

namespace friendAddressBookStateTexts = ContactsTexts::FriendAddressBookState;

constexpr double kRowHeight = 44;
constexpr std::size_t kPhoneLength = 11;
constexpr const char* kCountryCode = "86";

// Searches again from the place of the erasure, so neighbouring copies go too. `part` must not be
// empty: an empty one is found at every position and the loop would not end.
void removeAll(std::string& text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Tabs and line breaks would split an entry of the contacts text.
std::string oneLine(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

// Falls back to first and last name joined without a space. All three may be empty, and the entry
// is then kept with an empty name.
std::string personName(const media::Person& person) {
  std::string name = person.compositeName();
  if (!name.empty()) return name;
  return person.lastName.empty() ? person.firstName : person.firstName + person.lastName;
}

}  // namespace

void FriendAddressBookStateViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(friendAddressBookStateTexts::kTitle);
  addressBookStateArr_.clear();
  filterData_.clear();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  auto self = selfAs<FriendAddressBookStateViewController>();
  const ui::Rect bounds = root->bounds();

  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  root->addSubview(searchBar_);

  // tableView_ and the two labels are weak, so the local pointers keep these views alive until the
  // root has taken them as subviews.
  auto table = ui::TableView::create(
      {0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
  table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  root->addSubview(table);
  tableView_ = table;

  auto refused = ui::Label::create({20, 120, bounds.width() - 40, 40});
  refused->setTextAlignment(ui::TextAlignment::Center);
  refused->setText(friendAddressBookStateTexts::kRefusedText);
  refused->setHidden(true);
  root->addSubview(refused);
  label_ = refused;

  auto nodata = ui::Label::create({20, 120, bounds.width() - 40, 40});
  nodata->setTextAlignment(ui::TextAlignment::Center);
  nodata->setText(friendAddressBookStateTexts::kNoDataText);
  nodata->setHidden(true);
  root->addSubview(nodata);
  nodataView_ = nodata;

  searchDisplayController_ = ui::SearchDisplayController::create(searchBar_, self);
  searchDisplayController_->setDelegate(std::weak_ptr<ui::SearchDisplayDelegate>(self));
  searchDisplayController_->setSearchResultsDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  searchDisplayController_->setSearchResultsDelegate(std::weak_ptr<ui::TableViewDelegate>(self));

  // Comes last because, with access already granted, it reads the contacts at once and shows or
  // hides the table and labels created above.
  getAddressBook();
}

void FriendAddressBookStateViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  auto table = tableView_.lock();
  if (!table || !searchBar_) return;
  const ui::Rect bounds = view()->bounds();
  searchBar_->setFrame({0, 0, bounds.width(), ui::SearchBar::kHeight});
  // The height is held at zero for a view shorter than the search bar, where the subtraction would
  // turn negative.
  table->setFrame({0, ui::SearchBar::kHeight, bounds.width(), std::max(0.0, bounds.height() - ui::SearchBar::kHeight)});
}

// "+86-100-0000-0000" first becomes "8610000000000"; with 13 characters it is longer than 11 and
// starts with "86", so "10000000000" remains. An 11-character number that happens to start with
// "86" is left whole.
std::string FriendAddressBookStateViewController::normalizedNumber(const std::string& number) {
  std::string result = number;
  removeAll(result, "-");
  removeAll(result, "\u00a0");
  removeAll(result, "+");
  // Only the country code goes: an "86" inside the number is part of it.
  if (base::text::utf16Length(result) > kPhoneLength && result.rfind(kCountryCode, 0) == 0)
    result.erase(0, std::string(kCountryCode).size());
  return result;
}

std::vector<FriendAddressBookModel> FriendAddressBookStateViewController::entries(
    const std::vector<media::Person>& people) {
  std::vector<FriendAddressBookModel> result;
  for (const auto& person : people) {
    const std::string name = oneLine(personName(person));
    // One row for each number: a person with two numbers appears twice under the same name, and
    // one without numbers does not appear.
    for (const auto& phone : person.phones) {
      FriendAddressBookModel entry;
      entry.name = name;
      entry.phoneNo = oneLine(normalizedNumber(phone.number));
      result.push_back(std::move(entry));
    }
  }
  return result;
}

std::string FriendAddressBookStateViewController::contactsText(const std::vector<FriendAddressBookModel>& entries) {
  std::string text;
  // One line per entry, name and number parted by a tab. This relies on entries() having replaced
  // tabs and line breaks inside both.
  for (const auto& entry : entries) text += entry.name + "\t" + entry.phoneNo + "\n";
  return text;
}

// Returns positions in `rows`, in ascending order, and not copies, so a result row leads back to
// its entry. A hit in either the name or the number is enough.
std::vector<std::size_t> FriendAddressBookStateViewController::filtered(const std::vector<FriendAddressBookModel>& rows,
                                                                       const std::string& text) {
  std::vector<std::size_t> kept;
  const std::string wanted = SearchText::query(text);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (SearchText::finds(rows[i].name, wanted) || SearchText::finds(rows[i].phoneNo, wanted))
      kept.push_back(i);
  }
  return kept;
}

// Runs when the screen loads and again after each accepted invitation. Only an undecided status
// asks the user; every status other than that and Authorized ends at the refusal text.
void FriendAddressBookStateViewController::getAddressBook() {
  auto book = media::AddressBook::shared();
  switch (book->authorizationStatus()) {
    case media::AuthorizationStatus::NotDetermined: {
      std::weak_ptr<FriendAddressBookStateViewController> weak = weakSelf<FriendAddressBookStateViewController>();
      book->requestAccess([weak](bool granted, std::optional<media::Error>) {
        // The answer comes on a queue of the system's choosing; the screen lives on the main one.
        base::dispatch::async(base::dispatch::mainQueue(), [weak, granted] {
          auto self = weak.lock();
          if (!self) return;
          if (granted) {
            self->readContacts();
          } else {
            self->showAccessRefused();
          }
        });
      });
      break;
    }
    case media::AuthorizationStatus::Authorized:
      readContacts();
      break;
    default:
      showAccessRefused();
  }
}

void FriendAddressBookStateViewController::showAccessRefused() {
  if (auto table = tableView_.lock()) table->setHidden(true);
  if (auto refused = label_.lock()) refused->setHidden(false);
}

void FriendAddressBookStateViewController::readContacts() {
  // Undoes showAccessRefused(), which hides the table and shows the refusal label.
  if (auto table = tableView_.lock()) table->setHidden(false);
  if (auto refused = label_.lock()) refused->setHidden(true);
  const std::string contacts = contactsText(entries(media::AddressBook::shared()->people()));
  // A rebuild reads the book afresh: numbers may have come or gone since.
  if (auto nodata = nodataView_.lock()) nodata->setHidden(!contacts.empty());
  // Every entry adds at least a tab and a line break, so an empty text means that no number was
  // found. Nothing is sent then.
  if (contacts.empty()) return;
  sendContacts(contacts);
}

void FriendAddressBookStateViewController::sendContacts(const std::string& contacts) {
  std::weak_ptr<FriendAddressBookStateViewController> weak = weakSelf<FriendAddressBookStateViewController>();
  // Type 0 asks for the states needed for adding friends, any other type for those needed for
  // inviting; the cells tell the modes apart in the same way.
  const auto purpose = type_ == 0 ? ContactsApi::ContactsFor::Adding : ContactsApi::ContactsFor::Inviting;
  const RequestGeneration::Ticket request = statusRequest_.start();
  ContactsApi::contactStatus(
      contacts, purpose, [weak, request](const ApiAnswer<std::vector<FriendAddressBookModel>>& answer) {
        auto self = weak.lock();
        // An older answer arriving after a newer request would put back the states before it.
        if (!self || !self->statusRequest_.isLatest(request)) return;
        // Stands after the ticket check, so an outdated failure shows no message. A refused answer
        // leaves the present rows in place.
        if (ScreenMessage::showNotAccepted(answer)) return;
        self->addressBookStateArr_ = answer.value();
        if (auto table = self->tableView_.lock()) table->reloadData();
        // The positions in filterData_ belong to the replaced rows, so an open search is filtered
        // again over the new ones.
        if (self->searchDisplayController_->isActive()) self->filterData(self->searchBar_->query());
      });
}

void FriendAddressBookStateViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

// Gives out copies, with the filtered positions resolved to whole entries.
FriendAddressBookStateViewController::State FriendAddressBookStateViewController::state() const {
  State shown{addressBookStateArr_, {}};
  for (auto at : filterData_) shown.filterData.push_back(addressBookStateArr_.at(at));
  return shown;
}

// Tells the tables apart by address. Until the search controller exists, every table counts as the
// main list.
bool FriendAddressBookStateViewController::isResults(const ui::TableView& table) const {
  return searchDisplayController_ && &table == searchDisplayController_->searchResultsTableView().get();
}

const FriendAddressBookModel& FriendAddressBookStateViewController::rowAt(const ui::TableView& table, int row) const {
  const auto at = static_cast<std::size_t>(row);
  // With filterData_ holding 2 and 5, row 1 of the results is entry 5, while row 1 of the main
  // table is entry 1. A row out of range, a negative one included, makes at() throw.
  return addressBookStateArr_.at(isResults(table) ? filterData_.at(at) : at);
}

int FriendAddressBookStateViewController::numberOfRowsInSection(ui::TableView& table, int) {
  return static_cast<int>(isResults(table) ? filterData_.size() : addressBookStateArr_.size());
}

std::shared_ptr<ui::TableViewCell> FriendAddressBookStateViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<FriendAddressBookStateTableViewCell>(
      table.dequeueReusableCell(FriendAddressBookStateTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<FriendAddressBookStateTableViewCell>();
  const auto& row = rowAt(table, path.row);
  cell->setFriendAddressBookModel(row);
  // Must precede loadData(), which picks button or label by the type; a reused cell would
  // otherwise keep the choice of its earlier one.
  cell->setType(type_);
  std::weak_ptr<FriendAddressBookStateViewController> weak = weakSelf<FriendAddressBookStateViewController>();
  // Held weakly, because the cell keeps this function and would otherwise keep the screen alive
  // with it.
  cell->setInvited([weak] {
    if (auto self = weak.lock()) self->getAddressBook();
  });
  cell->loadData(row);
  return cell;
}

std::optional<double> FriendAddressBookStateViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
  return kRowHeight;
}

// A tap on the row itself only clears the selection; adding and inviting go through the cell's
// button.
void FriendAddressBookStateViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}

void FriendAddressBookStateViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(true, true);
}

void FriendAddressBookStateViewController::textDidChange(ui::SearchBar&, const std::string& searchText) {
  filterData(searchText);
}

// Used while typing and after a new answer. Only the results table is reloaded, as the main list
// does not depend on the filter.
void FriendAddressBookStateViewController::filterData(const std::string& text) {
  filterData_ = filtered(addressBookStateArr_, text);
  if (searchDisplayController_) searchDisplayController_->searchResultsTableView()->reloadData();
}

void FriendAddressBookStateViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  searchBar.resignFirstResponder();
}

void FriendAddressBookStateViewController::searchBarCancelButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setText({});
  searchBar.resignFirstResponder();
  searchBar.setShowsCancelButton(false, true);
}
