#pragma once
// Whether the service holds what a send took out: a draft that outlives its send (a post, a
// comment) is kept with a mark of the send from before its request leaves, so that a send
// whose answer never came (the process ended, the network lost it) is never offered again as
// unsent. The answer, or reading the doctor's own back from the service, settles the mark.

#include "Tool/ApiAnswer.h"

enum class SendFate {
  // The service took it: its draft goes.
  Taken,
  // The service said no, or reading back found it missing: the draft is unsent, as before.
  NotTaken,
  // Nobody can tell (no answer, a reply that said nothing, a read-back that failed or cannot
  // tell the doctor's own from another's): the draft is offered with words that it may already
  // be published.
  Unknown,
};

// What an answer to a send says: accepted, taken; a refusal the server meant (a code, or the
// request refused as too long), not taken; a failure or a reply that did not say, unknown.
template <typename T>
SendFate sendFateOf(const ApiAnswer<T>& answer) {
  if (answer.isAccepted()) return SendFate::Taken;
  if (answer.isRefused() && !answer.isBadReply()) return SendFate::NotTaken;
  return SendFate::Unknown;
}
