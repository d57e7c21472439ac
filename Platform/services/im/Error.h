#pragma once
// What went wrong in a call to the IM service, handed to completions and delegates
// as a value: a code to branch on and a sentence for the log.

#include <ostream>
#include <string>

#include "base/Storage.h"

namespace services::im {

struct Error {
  enum class Code {
    NotRegistered,         // no application key was registered before the call
    InvalidArgument,       // a malformed application key, hour or the like
    InvalidUsername,       // empty or otherwise unusable user name
    InvalidPassword,       // empty password
    AuthenticationFailed,  // unknown account or wrong password
    AlreadyLoggedIn,
    NotLoggedIn,
    UserNotFound,          // the peer has no account on the service
    GroupNotFound,
    NotGroupMember,
    AlreadyBuddy,
    RequestNotFound,       // accept or decline of a friend request nobody sent
    Blocked,               // the peer does not take messages or requests from us
    EmptyBody,             // a message with no body
    InvalidBody,           // a body whose content cannot be sent (empty text, command without action)
    InvalidExtension,      // an extension that is not a dictionary
    AttachmentNotFound,    // a local file to send, or a remote file to fetch, is missing
    StoreFailure,          // the local store could not be read or written (a message sent: it was neither kept nor sent)
    ServiceUnavailable,    // the transport is gone
  };

  Code code;
  std::string description;
  // Of a StoreFailure: what the store's failure says of the phone's storage (base/Storage.h).
  base::storage::WriteFault storage = base::storage::WriteFault::NotNow;

  bool operator==(const Error& other) const { return code == other.code; }
};

inline std::ostream& operator<<(std::ostream& out, const Error& error) {
  return out << error.description;
}

}  // namespace services::im
