#pragma once
// The device's contacts. The people come from a JSON file in the sandbox (the
// setting AddressBookFile, a path under the home; Library/AddressBook.json when
// unset): an array of {"firstName", "lastName", "phones": [{"label", "number"}]}.
// Nothing is read until the user has allowed access.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "media/AuthorizationStatus.h"
#include "media/Error.h"
#include "media/Person.h"

namespace media {

class AddressBook {
 public:
  static constexpr const char* kErrorDomain = "media.AddressBook";
  static constexpr int kErrorAccessDenied = 1;

  static std::shared_ptr<AddressBook> shared();

  AuthorizationStatus authorizationStatus() const { return status_; }
  // Asks the user when access was never asked for, otherwise answers with the
  // stored choice. The answer comes on a background queue, as on the phone.
  void requestAccess(std::function<void(bool granted, std::optional<Error>)> answer);
  // Everyone, in the file's order; empty without access or when the file is missing
  // or unreadable (a damaged file is logged).
  std::vector<Person> people() const;
  std::filesystem::path file() const;

  // Settable state: the stored choice, and what the user answers when asked.
  void setAuthorizationStatus(AuthorizationStatus status) { status_ = status; }
  void setAccessRequestAnswer(bool granted) { answerGrants_ = granted; }

 private:
  AddressBook() = default;

  AuthorizationStatus status_ = AuthorizationStatus::NotDetermined;
  bool answerGrants_ = true;
};

}  // namespace media
