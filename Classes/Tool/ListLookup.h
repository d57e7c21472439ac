#pragma once
// The lookup of a kind of send that the service lists (KeptSends::Lookup), built from the list's
// reading: the list is read now, newest first; a send goes out keeping its newest entry, and is
// known taken only by an entry above that one which holds what it sent (SendFate.h): the same
// words on an earlier entry are not this send. A list that was not read tells nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Tool/KeptSends.h"
#include "Tool/SendFate.h"

namespace KeptSends {

// A list as the service gives it now, newest first.
template <typename Entry>
struct Listed {
  std::vector<Entry> newestFirst;
  // The send would stand on it, were it taken: no page follows.
  bool whole = false;
};

// How a list's entries are named: by ids of their own, or, where the service gives none, by
// what they hold, so that two entries may bear one name.
enum class Ids { Own, Content };

// Reads the list now and hands it on the main run loop; nothing when the service gave none.
template <typename Entry>
using ListRead = std::function<void(std::function<void(std::optional<Listed<Entry>> listed)> done)>;

// The lookup in the list `read` gives: `idOf` names an entry, `holds` says whether an entry is
// what a send took out. Where entries are named by what they hold, the mark's name may stand on
// the list more than once: an entry holding the send between its first and its last standing
// may be above the marked one or below it, and tells nothing.
template <typename Entry>
Lookup listLookup(ListRead<Entry> read, std::function<std::string(const Entry&)> idOf,
                  std::function<bool(const Entry&, const Send&)> holds, Ids ids = Ids::Own) {
  Lookup lookup;
  lookup.look = [read = std::move(read), idOf = std::move(idOf), holds = std::move(holds), ids](
                    const Send& send, std::function<void(Looked looked)> done) {
    read([send, idOf, holds, ids, done = std::move(done)](std::optional<Listed<Entry>> listed) {
      if (!listed) return done({});
      const std::vector<Entry>& entries = listed->newestFirst;
      const auto holdsSend = [&](const Entry& entry) { return holds(entry, send); };
      Looked looked{newestAmong(entries, idOf), fateAmong(entries, send.newest, idOf, holdsSend, listed->whole)};
      if (ids == Ids::Content && send.newest && !send.newest->empty()) {
        std::optional<std::size_t> first;
        std::size_t last = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
          if (idOf(entries[i]) == *send.newest) {
            if (!first) first = i;
            last = i;
          }
        for (std::size_t i = first.value_or(last); i < last; ++i)
          if (holdsSend(entries[i])) looked.fate = SendFate::Unknown;
      }
      done(std::move(looked));
    });
  };
  return lookup;
}

}  // namespace KeptSends
