#pragma once
// A change of the doctor's own account that the remembered log-in follows (his phone bound anew,
// his password changed, a password found again): the pair the remembered log-in holds once the
// service takes it is kept, waiting, before the request leaves, and the answer settles it, so
// that a process ended between the service's answer and the save (a kill, a power cut) leaves it
// for the next start's log-in (LogoutInfo::pendingChange). The screens that send such a change
// call these around their request.

#include <optional>
#include <string>

#include "Account/LogoutInfo.h"
#include "Tool/ApiAnswer.h"

namespace AccountChange {

// What the service's answer said of the change.
enum class Answer {
  Taken,    // accepted: the remembered log-in is `next` from now on
  Refused,  // refused, or never sent: nothing waits
  Unknown,  // no answer came: it may have been taken, and waits for the next log-in to settle
};

// What `answer` says of the change: a reply that could not be used says nothing of it.
template <typename T>
Answer answerOf(const ApiAnswer<T>& answer) {
  if (answer.isAccepted()) return Answer::Taken;
  return answer.isRefused() && !answer.isBadReply() ? Answer::Refused : Answer::Unknown;
}

// The change `next` of the account whose records stand now (of nobody's, on the log-in screen),
// whose log-in goes by `askedBy` until the service takes it ("" for next's own phone); nothing
// without `next` (the remembered log-in is not what the change touches).
std::optional<WaitingChange> of(const std::optional<LogoutInfo>& next, const std::string& askedBy = {});
// Before the request: `change` kept as the change that waits. The words to show when it could not
// be kept, and then nothing is to be sent; nothing when it is kept.
std::optional<std::string> begin(const std::optional<WaitingChange>& change);
// The answer came; a remembered log-in that could not be saved is told, as a write of the log-in
// that failed (LoginNotKept), and still waits; a spent pair that could not be dropped is told in
// words of its own (the remembered log-in holds the change). A change whose account another's
// log-in replaced meanwhile leaves the remembered log-in as it is.
void settle(const std::optional<WaitingChange>& change, Answer answer);

}  // namespace AccountChange
