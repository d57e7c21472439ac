/*
 * Keeps the access choice in memory and reads the contacts from a JSON file anew on each call.
 * people() checks that choice before it touches the file, so access must be granted first.
 * requestAccess() settles the choice on the caller's thread; only the answer travels over the
 * reply queue.
 */
#include "media/AddressBook.h"

#include "base/Activity.h"
#include "base/Dispatch.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/ReadLimits.h"
#include "base/SandboxScoped.h"
#include "base/Settings.h"
#include "base/Value.h"

namespace media {

namespace {

constexpr const char* kFileSetting = "AddressBookFile";
constexpr const char* kDefaultFile = "Library/AddressBook.json";

base::SerialQueue& replyQueue() {
  static base::SerialQueue queue("media.address-book");
  return queue;
}

}  // namespace

std::shared_ptr<AddressBook> AddressBook::shared() {
  static base::SandboxScoped<AddressBook> scoped;
  // The constructor is private, out of reach of std::make_shared, hence the plain new.
  return scoped.get([] { return std::shared_ptr<AddressBook>(new AddressBook()); });
}

void AddressBook::requestAccess(std::function<void(bool granted, std::optional<Error>)> answer) {
  // Settled even when no callback is given, so authorizationStatus() shows the choice before the
  // answer arrives.
  if (status_ == AuthorizationStatus::NotDetermined)
    status_ = answerGrants_ ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
  const bool granted = status_ == AuthorizationStatus::Authorized;
  if (!answer) return;
  // Until the receiver has handed the answer on to the main queue, it is a reply under way.
  auto underWay = base::activity::begin();
  // The outcome is captured by value: a status set after the request does not change an answer
  // under way.
  replyQueue().async([answer = std::move(answer), granted, underWay = std::move(underWay)]() mutable {
    if (granted)
      answer(true, std::nullopt);
    else
      answer(false, Error{kErrorDomain, kErrorAccessDenied, "Access to the contacts was not granted.", ""});
    base::activity::endOnMainQueue(std::move(underWay));
  });
}

std::filesystem::path AddressBook::file() const {
  std::string setting = base::Settings::shared().string(kFileSetting);
  return base::paths::home() / (setting.empty() ? std::string(kDefaultFile) : setting);
}

std::vector<Person> AddressBook::people() const {
  if (status_ != AuthorizationStatus::Authorized) return {};
  const auto path = file();
  auto bytes = base::files::read(path, base::files::SizeCap::Record);
  if (!bytes) return {};
  base::Value entries = base::parseJson(*bytes);
  if (entries.is_discarded() || !entries.is_array()) {
    // Keyed by path, since every call parses the file again and would otherwise repeat the
    // warning.
    base::logOnce(base::LogLevel::Warning, "address-book:" + path.string(),
                  "address book: " + path.string() + " is not a JSON array; no contacts");
    return {};
  }
  std::vector<Person> people;
  for (const auto& entry : entries) {
    if (!entry.is_object()) continue;
    Person person;
    person.firstName = base::stringMember(entry, "firstName");
    person.lastName = base::stringMember(entry, "lastName");
    for (const auto& phone : base::member(entry, "phones")) {
      std::string number = base::stringMember(phone, "number");
      // An entry with an empty number is dropped with its label, but the person stays: numbers ""
      // and "12" leave one phone.
      if (!number.empty()) person.phones.push_back({base::stringMember(phone, "label"), std::move(number)});
    }
    people.push_back(std::move(person));
  }
  return people;
}

}  // namespace media
