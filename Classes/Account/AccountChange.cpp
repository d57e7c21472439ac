/*
 * Carries a change of the remembered log-in through a request: `of` builds it, `begin` stores it
 * before sending, and `settle` applies, drops or leaves it once the answer is known. The same
 * change must be given to `begin` and `settle`. An absent change passes through all three without
 * effect, so callers need no branch for it.
 */
#include "Account/AccountChange.h"

#include <cerrno>

#include "Account/AccountTexts.h"
#include "Account/DoctorInfo.h"
#include "Account/LoginNotKept.h"
#include "Tool/ScreenMessage.h"
#include "base/Log.h"
#include "base/Storage.h"

namespace AccountChange {

std::optional<WaitingChange> of(const std::optional<LogoutInfo>& next, const std::string& askedBy) {
  if (!next) return std::nullopt;
  WaitingChange change;
  // Assigns only the LogoutInfo part of the change; the fields WaitingChange adds are filled in
  // below.
  static_cast<LogoutInfo&>(change) = *next;
  change.pid = DoctorInfo::pidOfRecord();
  change.askedBy = askedBy.empty() ? next->phone : askedBy;
  return change;
}

std::optional<std::string> begin(const std::optional<WaitingChange>& change) {
  // Nothing is returned both for a kept change and for no change at all: in either case the
  // request may go.
  if (!change || LogoutInfo::keepPendingChange(*change)) return std::nullopt;
  // Taken before the log line is written, since logging may itself overwrite errno; `settle` does
  // the same.
  const int error = errno;
  base::logError() << "account change: what the remembered log-in is to hold was not kept; nothing is sent";
  using namespace AccountTexts;
  return base::storage::wordsFor(base::storage::writeFaultOf(error), kChangeNotKeptFullText, kChangeNotKeptText,
                                 kChangeNotKeptNowText);
}

void settle(const std::optional<WaitingChange>& change, Answer answer) {
  if (!change) return;
  switch (answer) {
    case Answer::Taken:
      switch (LogoutInfo::settleTakenChange(*change)) {
        case LogoutInfo::Settled::Done:
          return;
        case LogoutInfo::Settled::NotSaved: {
          // The next start would renew the session with the pair the service no longer takes, but
          // for the change that still waits.
          const int error = errno;
          base::logError() << "account change: the remembered log-in was not saved";
          LoginNotKept::tell(error);
          return;
        }
        case LogoutInfo::Settled::NotDropped: {
          // The remembered log-in holds the change: the spent pair that stays signs in nobody else,
          // and the doctor need not log in again.
          const int error = errno;
          base::logError() << "account change: the spent pair stays";
          using namespace AccountTexts;
          ScreenMessage::showMessage(base::storage::wordsFor(base::storage::writeFaultOf(error),
                                                             kSpentChangeStaysFullText, kSpentChangeStaysText,
                                                             kSpentChangeStaysNowText));
          return;
        }
        case LogoutInfo::Settled::NotWaiting:
          base::logWarning() << "account change: taken after another account's log-in; the remembered log-in stays";
          return;
      }
      // Keeps a Settled value outside the cases above from falling through into Refused, which
      // would drop the change.
      return;
    case Answer::Refused:
      LogoutInfo::dropPendingChange(*change);
      return;
    case Answer::Unknown:
      return;
  }
}

}  // namespace AccountChange
