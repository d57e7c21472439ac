#pragma once
// Shared by the IM client's and the loopback hub's source files only; callers include Client.h.

#include <string>
#include <utility>

#include "db/Database.h"
#include "db/StartAnew.h"
#include "services/im/Error.h"

namespace services::im {

inline Error makeError(Error::Code code, std::string description) { return Error{code, std::move(description)}; }

// What a store's open says of the phone's storage.
inline base::storage::WriteFault storageOf(db::Opening opening) {
  switch (opening) {
    case db::Opening::Full:
      return base::storage::WriteFault::NoRoom;
    case db::Opening::Lasting:
      return base::storage::WriteFault::Lasting;
    default:
      return base::storage::WriteFault::NotNow;
  }
}

// What a store's failure says of the phone's storage.
inline base::storage::WriteFault storageOf(db::Failure failure) { return storageOf(db::openingOf(failure)); }

// What the store could not keep, with what that says of the phone's storage.
inline Error notKept(std::string description, base::storage::WriteFault storage) {
  Error error = makeError(Error::Code::StoreFailure, std::move(description));
  error.storage = storage;
  return error;
}

}  // namespace services::im
