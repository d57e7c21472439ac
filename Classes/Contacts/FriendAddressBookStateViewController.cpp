#include "Contacts/FriendAddressBookStateViewController.h"

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/Value.h"
#include "media/AddressBook.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

namespace texts = ContactsTexts::FriendAddressBookState;

constexpr double kRowHeight = 44;

constexpr const char* kReuseIdentifier = "FriendAddressBookStateTableViewCell";
constexpr std::size_t kPhoneLength = 11;

void removeAll(std::string& text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

std::string personName(const media::Person& person) {
  std::string name = person.compositeName();
  if (!name.empty()) return name;
  return person.lastName.empty() ? person.firstName : person.firstName + person.lastName;
}

FriendAddressBookModel rowFrom(const base::Value& item) {
  FriendAddressBookModel row;
  row.name = base::stringMember(item, "name");
  row.phoneNo = base::stringMember(item, "phone");
  const base::Value& qovnid = base::member(item, "qovnid");
  row.pid = qovnid.is_null() ? std::string() : base::stringValue(qovnid);
  if (base::intValue(qovnid) != 0) {
    row.state = base::intValue(base::member(item, "isfriend")) != 0 ? FriendAddressBookModel::Friend
                                                                    : FriendAddressBookModel::Doctor;
  } else {
    row.state = base::intValue(base::member(item, "hassend")) != 0 ? FriendAddressBookModel::Invited
                                                                   : FriendAddressBookModel::NotInvited;
  }
  return row;
}

}  // namespace

void FriendAddressBookStateViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(texts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  auto self = selfAs<FriendAddressBookStateViewController>();

  auto table = ui::TableView::create(root->bounds());
  table->setDataSource(self);
  table->setDelegate(self);
  root->addSubview(table);
  tableView_ = table;

  auto refused = ui::Label::create({20, 120, root->bounds().size.width - 40, 40});
  refused->setTextAlignment(ui::TextAlignment::Center);
  refused->setText(texts::kRefusedText);
  refused->setHidden(true);
  root->addSubview(refused);
  label_ = refused;

  auto nodata = ui::Label::create({20, 120, root->bounds().size.width - 40, 40});
  nodata->setTextAlignment(ui::TextAlignment::Center);
  nodata->setText(texts::kNoDataText);
  nodata->setHidden(true);
  root->addSubview(nodata);
  nodataView_ = nodata;

  getAddressBook();
}

std::string FriendAddressBookStateViewController::normalizedNumber(const std::string& number) {
  std::string result = number;
  removeAll(result, "-");
  removeAll(result, "\u00a0");
  removeAll(result, "+");
  if (result.size() > kPhoneLength) removeAll(result, "86");
  return result;
}

std::vector<FriendAddressBookModel> FriendAddressBookStateViewController::entries(
    const std::vector<media::Person>& people) {
  std::vector<FriendAddressBookModel> result;
  for (const auto& person : people) {
    const std::string name = personName(person);
    for (const auto& phone : person.phones) {
      FriendAddressBookModel entry;
      entry.name = name;
      entry.phoneNo = normalizedNumber(phone.number);
      result.push_back(std::move(entry));
    }
  }
  return result;
}

std::string FriendAddressBookStateViewController::contactsText(const std::vector<FriendAddressBookModel>& entries) {
  std::string text;
  for (const auto& entry : entries) text += entry.name + "\t" + entry.phoneNo + "\n";
  return text;
}

std::string FriendAddressBookStateViewController::stateText(int type, int state) {
  if (type != 0) return state == FriendAddressBookModel::NotInvited ? "邀请" : "已邀请";
  switch (state) {
    case FriendAddressBookModel::Doctor:
      return "添加";
    case FriendAddressBookModel::NotInvited:
      return "邀请";
    case FriendAddressBookModel::Friend:
      return "已添加";
    default:
      return "已邀请";
  }
}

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
  if (auto table = tableView_.lock()) table->setHidden(false);
  if (auto refused = label_.lock()) refused->setHidden(true);
  const std::string contacts = contactsText(entries(media::AddressBook::shared()->people()));
  if (contacts.empty()) {
    if (auto nodata = nodataView_.lock()) nodata->setHidden(false);
    return;
  }
  sendContacts(contacts);
}

void FriendAddressBookStateViewController::sendContacts(const std::string& contacts) {
  std::weak_ptr<FriendAddressBookStateViewController> weak = weakSelf<FriendAddressBookStateViewController>();
  const auto purpose = type_ == 0 ? ContactsApi::ContactsFor::Adding : ContactsApi::ContactsFor::Inviting;
  ContactsApi::contactStatus(contacts, purpose, [weak](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->addressBookStateArr_.clear();
    for (const auto& item : answer.value()) self->addressBookStateArr_.push_back(rowFrom(item));
    if (auto table = self->tableView_.lock()) table->reloadData();
  });
}

void FriendAddressBookStateViewController::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }

int FriendAddressBookStateViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(addressBookStateArr_.size());
}

std::shared_ptr<ui::TableViewCell> FriendAddressBookStateViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& path) {
  auto cell = table.dequeueReusableCell(kReuseIdentifier);
  if (!cell) cell = ui::TableViewCell::create(ui::TableViewCell::Style::Value1, kReuseIdentifier);
  const auto& row = addressBookStateArr_.at(static_cast<std::size_t>(path.row));
  cell->textLabel()->setText(row.name);
  cell->detailTextLabel()->setText(stateText(type_, row.state));
  return cell;
}

std::optional<double> FriendAddressBookStateViewController::heightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
  return kRowHeight;
}

void FriendAddressBookStateViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}
