#include "Account/AccountChange.h"

#include <cerrno>

#include "Account/AccountTexts.h"
#include "Account/LoginNotKept.h"
#include "base/Log.h"
#include "base/Storage.h"

namespace AccountChange {

std::optional<std::string> begin(const std::optional<LogoutInfo>& next) {
  if (!next || LogoutInfo::keepPendingChange(*next)) return std::nullopt;
  const int error = errno;
  base::logError() << "account change: what the remembered log-in is to hold was not kept; nothing is sent";
  using namespace AccountTexts;
  return base::storage::wordsFor(base::storage::writeFaultOf(error), kChangeNotKeptFullText, kChangeNotKeptText,
                                 kChangeNotKeptNowText);
}

void settle(const std::optional<LogoutInfo>& next, Answer answer) {
  if (!next) return;
  switch (answer) {
    case Answer::Taken:
      if (!LogoutInfo::settleTakenChange(*next)) {
        // The next start would renew the session with the pair the service no longer takes, but
        // for the change that still waits.
        const int error = errno;
        base::logError() << "account change: the remembered log-in was not saved";
        LoginNotKept::tell(error);
      }
      return;
    case Answer::Refused:
      LogoutInfo::dropPendingChange();
      return;
    case Answer::Unknown:
      return;
  }
}

}  // namespace AccountChange
