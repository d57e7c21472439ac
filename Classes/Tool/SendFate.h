#pragma once
// Whether the service holds what a send took out: a draft that outlives its send (a post, a
// comment) is kept with a mark of the send from before its request leaves, so that a send
// whose answer never came (the process ended, the network lost it) is never offered again as
// unsent. The answer, or reading the doctor's own back from the service, settles the mark. A
// send is known taken only by what it made: the mark keeps the newest entry of the list it
// reads back as the mark was written, and only an entry above that one can be the send.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// What a list, newest first, says of a send whose mark kept `newest` (its newest entry's id then,
// "" for an empty list; nothing when nobody knew): taken when an entry above that one (any, for
// an empty list) holds what the send took out (`holds`); unknown when one holds it whose place
// against the mark the list does not show (the marked entry is not on it, or nobody knew it);
// otherwise not taken when the marked entry is on it or the list says so by itself
// (`tellsAlone`: the send would stand on it), else unknown. `idOf` gives an entry's id ("" for
// none, which is never the marked one).
template <typename Entry, typename IdOf, typename Holds>
SendFate fateAmong(const std::vector<Entry>& newestFirst, const std::optional<std::string>& newest, IdOf idOf,
                   Holds holds, bool tellsAlone) {
  // How many entries came after the mark, where the list shows it; and whether it shows where
  // the mark stood.
  std::optional<std::size_t> after;
  bool markShown = false;
  if (newest && newest->empty()) after = newestFirst.size();
  for (std::size_t i = 0; newest && !after && i < newestFirst.size(); ++i)
    if (idOf(newestFirst[i]) == *newest) {
      after = i;
      markShown = true;
    }
  bool placeUnknown = false;
  for (std::size_t i = 0; i < newestFirst.size(); ++i) {
    if (!holds(newestFirst[i])) continue;
    if (after && i < *after) return SendFate::Taken;
    if (!after) placeUnknown = true;
  }
  if (placeUnknown) return SendFate::Unknown;
  return markShown || tellsAlone ? SendFate::NotTaken : SendFate::Unknown;
}

// What a mark written now keeps of a list, newest first: its first entry's id, "" when it is
// empty; nothing when that entry has none.
template <typename Entry, typename IdOf>
std::optional<std::string> newestAmong(const std::vector<Entry>& newestFirst, IdOf idOf) {
  if (newestFirst.empty()) return std::string();
  std::string id = idOf(newestFirst.front());
  if (id.empty()) return std::nullopt;
  return id;
}
